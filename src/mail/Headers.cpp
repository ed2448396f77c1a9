/*
 * Turns outside text into header pieces. OneLine and TrimAddress clean raw text, and CheckAddress
 * accepts or refuses an address. EncodeText and Mailbox turn a subject or display name into header
 * text, falling back to RFC 2047 encoded words that EncodedWords builds from Base64. Base64Lines
 * wraps the same encoding for message bodies. No state is shared between calls.
 */
#include "mail/Headers.h"

#include <algorithm>
#include <cstring>

namespace ligora::mail {

namespace {

constexpr char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

bool PrintableAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

// RFC 5322 atext, plus the blank between words of a phrase.
bool PhraseChar(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return c == ' ' || std::strchr("!#$%&'*+-/=?^_`{|}~", c) != nullptr;
}

// Length of the UTF-8 sequence that starts with `lead` (1 for stray bytes).
size_t SeqLen(unsigned char lead) {
  if (lead >= 0xf0 && lead < 0xf8) return 4;
  if (lead >= 0xe0) return lead < 0xf0 ? 3 : 1;
  if (lead >= 0xc0) return 2;
  return 1;
}

// Encoded words of at most 75 characters, never splitting a character between two words.
std::string EncodedWords(std::string_view utf8, size_t used) {
  std::string out;
  size_t i = 0;
  // Byte budget of the first word. The 12 fixed characters of the =?UTF-8?B?...?= wrapper plus
  // `used` leave 76-used-12 base64 characters, rounded down to whole groups of four and turned
  // into raw bytes. For example, used 9 gives (76-21)/4*3 = 39 bytes, and a line already at 64 or
  // more still gets 3.
  size_t room = used + 12 < 76 ? (76 - used - 12) / 4 * 3 : 3;
  while (i < utf8.size()) {
    size_t take = 0;
    while (i + take < utf8.size()) {
      // n is clipped so a cut-off final sequence never reads past the end. The break needs take >
      // 0, so each word holds at least one character even when that character alone exceeds room.
      const size_t n =
          std::min(SeqLen(static_cast<unsigned char>(utf8[i + take])), utf8.size() - i - take);
      if (take + n > room && take > 0) break;
      take += n;
    }
    if (!out.empty()) out += "\r\n ";
    out += "=?UTF-8?B?" + Base64(utf8.substr(i, take)) + "?=";
    i += take;
    room = 45;  // 60 base64 characters: a word of 72 on its own folded line
  }
  return out;
}

}  // namespace

std::string OneLine(std::string_view text) {
  std::string s(text);
  std::replace(s.begin(), s.end(), '\r', ' ');
  std::replace(s.begin(), s.end(), '\n', ' ');
  return s;
}

std::string TrimAddress(std::string_view a) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!a.empty() && blank(a.front())) a.remove_prefix(1);
  while (!a.empty() && blank(a.back())) a.remove_suffix(1);
  return std::string(a);
}

std::string CheckAddress(std::string_view address) {
  const std::string a = TrimAddress(address);
  const std::string refused = "Invalid e-mail address: \"" + OneLine(a) + "\"";
  const size_t at = a.rfind('@');
  // Refuses an empty address, one without '@', one with nothing before or after the last '@', or
  // one longer than 254 characters. The refusal text is built first and shows the address on one
  // line.
  if (a.empty() || at == std::string::npos || at == 0 || at + 1 == a.size() || a.size() > 254)
    return refused;
  for (char c : a) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7f || std::strchr("<>()[],;:\\\"", c)) return refused;
  }
  const std::string local = a.substr(0, at), domain = a.substr(at + 1);
  // Since `at` is the last '@', any other '@' would sit in the local part. Refusing it here keeps
  // exactly one '@'.
  if (local.find('@') != std::string::npos || local.size() > 64) return refused;
  // Neither side may start or end with a dot or hold two dots in a row. Both sides are non-empty,
  // which the '@' check above already ensures.
  for (const std::string& part : {local, domain})
    if (part.front() == '.' || part.back() == '.' || part.find("..") != std::string::npos)
      return refused;
  return {};
}

std::string Base64(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const uint32_t v = static_cast<unsigned char>(bytes[i]) << 16 |
                       static_cast<unsigned char>(bytes[i + 1]) << 8 |
                       static_cast<unsigned char>(bytes[i + 2]);
    for (int s = 18; s >= 0; s -= 6) out += kB64[(v >> s) & 63];
  }
  if (i < bytes.size()) {
    uint32_t v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += kB64[(v >> 18) & 63];
    out += kB64[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kB64[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string Base64Lines(std::string_view bytes) {
  const std::string b = Base64(bytes);
  std::string out;
  out.reserve(b.size() + b.size() / 76 * 2 + 2);
  for (size_t i = 0; i < b.size(); i += 76) out.append(b, i, 76).append("\r\n");
  return out;
}

std::string EncodeText(std::string_view utf8, size_t used) {
  const std::string text = OneLine(utf8);
  // Text stays unencoded only if it fits the 998-character line limit and holds no "=?", which a
  // reader could take for the start of an encoded word.
  if (PrintableAscii(text) && used + text.size() <= 998 && text.find("=?") == std::string::npos)
    return text;
  return EncodedWords(text, used);
}

std::string Mailbox(std::string_view name, std::string_view address) {
  const std::string n = OneLine(name);
  const std::string a = TrimAddress(address);
  if (n.find_first_not_of(' ') == std::string::npos) return a;
  std::string phrase;
  if (!PrintableAscii(n) || n.find("=?") != std::string::npos) {
    phrase = EncodedWords(n, 0);
  } else if (std::all_of(n.begin(), n.end(), PhraseChar)) {
    phrase = n;
  } else {
    phrase = "\"";
    for (char c : n) {
      if (c == '"' || c == '\\') phrase += '\\';
      phrase += c;
    }
    phrase += '"';
  }
  return phrase + " <" + a + ">";
}

}  // namespace ligora::mail
