/*
 * Converts and formats cp1252 byte strings: it detects and converts cp850 text, maps case for
 * Swedish letters, writes HTML entities, pads numbers, trims, checks Luhn digits and parses typed
 * whole numbers. The functions keep no state except the OEM storage flag, which only
 * AnsiToOemIfEnabled reads.
 */
#include "common/TextUtils.h"

#include <cmath>
#include <cstdio>

#include "common/Cp1252.h"

namespace ligora {
namespace {

// cp850 bytes of Å Ä Ö å ä ö, then É é Ü ü Æ æ.
constexpr unsigned char kOemLetters[12] = {143, 142, 153, 134, 132, 148, 144, 130, 154, 129, 146, 145};
constexpr size_t kOemMax = 1024;  // AnsiToOemIfEnabled only
constexpr size_t kShortMax = 255;

bool oemStorage = false;

// A number at least as wide as width keeps all its digits. Otherwise width - len pad characters
// come first, one of them replaced by the sign: IntToStrZ(-5, 4) gives "-005", and IntToStrS(-5,
// 4) gives "  -5".
std::string pad(std::string digits, bool negative, int width, char padChar) {
  int len = static_cast<int>(digits.size());
  if (len >= width) return negative ? "-" + digits : digits;
  std::string padding(static_cast<size_t>(width - len), padChar);
  if (negative) {
    // Zero padding keeps the sign in front; blank padding keeps it next to the digits.
    if (padChar == '0') padding[0] = '-';
    else padding.back() = '-';
  }
  return padding + digits;
}

}  // namespace

bool HasOemLetters(std::string_view text, bool allTwelve) {
  // Without allTwelve, only the first six table entries count.
  const size_t n = allTwelve ? 12 : 6;
  for (unsigned char c : text)
    for (size_t i = 0; i < n; ++i)
      if (c == kOemLetters[i]) return true;
  return false;
}

bool LooksLikeOem(std::string_view text, bool allTwelve) {
  for (unsigned char c : text)
    if (c >= 0xC0) return false;
  return HasOemLetters(text, allTwelve);
}

std::string OemToAnsiIfNeeded(std::string_view text) {
  // Here all twelve letters count.
  if (!LooksLikeOem(text)) return std::string(text);
  return cp850ToCp1252(text);
}

bool OemStorageEnabled() { return oemStorage; }
void SetOemStorage(bool on) { oemStorage = on; }

std::string AnsiToOemIfEnabled(std::string_view text) {
  if (!oemStorage) return std::string(text);
  // When the flag is on, only the first 1024 bytes are converted.
  return cp1252ToCp850(text.substr(0, kOemMax));
}

std::string UpperSwe(std::string_view text) {
  std::string out(text.substr(0, kShortMax));
  for (char& ch : out) {
    auto c = static_cast<unsigned char>(ch);
    // ASCII letters move by 32. Accented small letters that have a cp1252 capital get it, and the
    // rest become the plain ASCII capital, so 0xE8 becomes E.
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 32);
    else switch (c) {
      case 0xE0: case 0xE1: case 0xE2: c = 'A'; break;
      case 0xE4: c = 0xC4; break;  // ä
      case 0xE5: c = 0xC5; break;  // å
      case 0xE6: c = 0xC6; break;  // æ
      case 0xE7: c = 0xC7; break;  // ç
      case 0xE8: case 0xEA: case 0xEB: c = 'E'; break;
      case 0xE9: c = 0xC9; break;  // é
      case 0xEC: case 0xED: case 0xEE: case 0xEF: c = 'I'; break;
      case 0xF1: c = 0xD1; break;  // ñ
      case 0xF2: case 0xF3: case 0xF4: c = 'O'; break;
      case 0xF6: c = 0xD6; break;  // ö
      case 0xF9: case 0xFA: case 0xFB: c = 'U'; break;
      case 0xFC: c = 0xDC; break;  // ü
      case 0xFF: c = 'Y'; break;
      default: break;
    }
    ch = static_cast<char>(c);
  }
  return out;
}

std::string LowerSwe(std::string_view text) {
  std::string out(text.substr(0, kShortMax));
  for (char& ch : out) {
    auto c = static_cast<unsigned char>(ch);
    // Only ASCII capitals and the eight listed accented capitals move up by 32; other bytes stay
    // as they are.
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c + 32);
    else switch (c) {
      case 0xC4: case 0xC5: case 0xC6: case 0xC7: case 0xC9: case 0xD1: case 0xD6: case 0xDC:
        c = static_cast<unsigned char>(c + 32);
        break;
      default: break;
    }
    ch = static_cast<char>(c);
  }
  return out;
}

std::string HtmlEntities(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    switch (c) {
      case 0xC4: out += "&Auml;"; break;
      case 0xC5: out += "&Aring;"; break;
      case 0xC6: out += "&AElig;"; break;
      case 0xC9: out += "&Eacute;"; break;
      case 0xD6: out += "&Ouml;"; break;
      case 0xDC: out += "&Uuml;"; break;
      case 0xE4: out += "&auml;"; break;
      case 0xE5: out += "&aring;"; break;
      case 0xE6: out += "&aelig;"; break;
      case 0xE9: out += "&eacute;"; break;
      case 0xF6: out += "&ouml;"; break;
      case 0xFC: out += "&uuml;"; break;
      default: out += static_cast<char>(c); break;
    }
    // Stops once 255 bytes are reached; the resize then trims an entity that went past.
    if (out.size() >= kShortMax) break;
  }
  if (out.size() > kShortMax) out.resize(kShortMax);
  return out;
}

std::string EscapeMarkup(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c; break;
    }
  }
  return out;
}

std::string IntToStrZ(int64_t value, int width) {
  // The magnitude is taken in unsigned arithmetic, so the most negative int64 needs no negation
  // that overflows.
  uint64_t mag = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  return pad(std::to_string(mag), value < 0, width, '0');
}

std::string IntToStrS(int64_t value, int width) {
  uint64_t mag = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  return pad(std::to_string(mag), value < 0, width, ' ');
}

static std::string realDigits(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", std::fabs(value));
  return buf;
}

std::string RealToStrZ(double value, int width) {
  // The sign is added only when the rounded digits are not 0.00, so -0.001 prints without a minus;
  // RealToStrZ(-1.5, 6) gives "-01.50".
  return pad(realDigits(value), value < 0 && realDigits(value) != "0.00", width, '0');
}

std::string RealToStrS(double value, int width) {
  return pad(realDigits(value), value < 0 && realDigits(value) != "0.00", width, ' ');
}

// A count of zero or below gives an empty text.
std::string Replicate(char c, int count) { return count > 0 ? std::string(static_cast<size_t>(count), c) : std::string(); }

std::string PadRight(std::string_view text, char c, int width) {
  std::string out(text);
  // A longer text is kept whole.
  if (static_cast<int>(out.size()) < width) out.append(static_cast<size_t>(width) - out.size(), c);
  return out;
}

std::string TrimRight(std::string_view text) {
  size_t n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  return std::string(text.substr(0, n));
}

bool LuhnOk(std::string_view text) {
  int sum = 0;
  int weight = 1;
  // Digits are read from the right with weights 1, 2, 1, ...; skipped characters do not switch the
  // weight. For "18": 8 + 2 = 10, which passes.
  for (size_t i = text.size(); i-- > 0;) {
    char c = text[i];
    if (c < '0' || c > '9') continue;
    int p = (c - '0') * weight;
    // A doubled digit above 9 counts as the sum of its digits: 7 * 2 = 14 counts 5.
    if (p > 9) p -= 9;
    sum += p;
    weight = 3 - weight;
  }
  return sum % 10 == 0;
}

const char* const kNumbersOnlyText = "fel vid inmatning, endast numerer till\xE5tna";

bool ParseWhole(const std::string& text, int& value, int lo, int hi) {
  size_t i = 0, end = text.size();
  while (i < end && text[i] == ' ') ++i;
  while (end > i && text[end - 1] == ' ') --end;
  if (i == end) {
    // A blank text is 0 and is accepted only when 0 lies in lo..hi.
    if (0 < lo || 0 > hi) return false;
    value = 0;
    return true;
  }
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') {
    negative = text[i] == '-';
    ++i;
  }
  // A lone sign is no number.
  if (i == end) return false;
  long long v = 0;
  for (; i < end; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
    // Stopping above 1000000000 keeps the value within int.
    if (v > 1000000000LL) return false;
  }
  if (negative) v = -v;
  if (v < lo || v > hi) return false;
  value = static_cast<int>(v);
  return true;
}

}  // namespace ligora
