/*
 * Converts text between UTF-8, cp1252 and cp850. cp1252 bytes 0x80..0x9F go through kHigh, and all
 * other bytes equal their code point. cp850 bytes above 0x7F go through kCp850 to a code point and
 * then on to cp1252. Characters the target code page lacks become '?'.
 */
#include "common/Cp1252.h"

#include <array>

namespace ligora {
namespace {

// 0x80..0x9F; undefined bytes map to their C1 control.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// cp850 0x80..0xFF as code points.
constexpr std::array<char16_t, 128> kCp850 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557,
    0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB,
    0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9,
    0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0};

}  // namespace

// Encodes one code point in 1 to 4 bytes according to its range: U+00E5 gives 0xC3 0xA5.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Needs i < s.size(). The lead byte fixes the length and the payload bits it carries; each
// following byte must have the form 10xxxxxx.
char32_t DecodeUtf8(std::string_view s, size_t& i) {
  const auto c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) {
    ++i;
    return c;
  }
  size_t len = 0;
  char32_t cp = 0;
  if ((c & 0xE0) == 0xC0)
    len = 2, cp = c & 0x1F;
  else if ((c & 0xF0) == 0xE0)
    len = 3, cp = c & 0x0F;
  else if ((c & 0xF8) == 0xF0)
    len = 4, cp = c & 0x07;
  // A stray continuation byte leaves len at 0, and a sequence cut off by the end of the text
  // overruns; both are invalid.
  bool valid = len > 0 && i + len <= s.size();
  for (size_t k = 1; valid && k < len; ++k) {
    const auto cc = static_cast<unsigned char>(s[i + k]);
    valid = (cc & 0xC0) == 0x80;
    cp = (cp << 6) | (cc & 0x3F);
  }
  // Indexed by length. C0 80 decodes to 0, which is below the two-byte minimum of 0x80, so
  // overlong forms are refused.
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (valid && (cp < kMin[len] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)) valid = false;
  if (!valid) {
    // Only one byte is skipped, so each byte of a broken sequence gives its own U+FFFD.
    ++i;
    return 0xFFFD;
  }
  i += len;
  return cp;
}

char16_t cp1252ToUnicode(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0) return kHigh[byte - 0x80];
  return byte;
}

bool unicodeToCp1252(char32_t cp, unsigned char& byte) {
  // Code points below 0x80 and in 0xA0..0xFF map to the same byte. Code points 0x80..0x9F are
  // found only through the table, like every other character.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
    byte = static_cast<unsigned char>(cp);
    return true;
  }
  // A linear search over the 32 table entries.
  for (unsigned i = 0; i < kHigh.size(); ++i) {
    if (kHigh[i] == cp) {
      byte = static_cast<unsigned char>(0x80 + i);
      return true;
    }
  }
  return false;
}

std::string cp1252ToUtf8(std::string_view in) {
  std::string out;
  // Reserves extra room for multibyte characters; the string still grows past this if needed.
  out.reserve(in.size() + in.size() / 4);
  for (unsigned char c : in) AppendUtf8(out, cp1252ToUnicode(c));
  return out;
}

std::string utf8ToCp1252(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  for (size_t i = 0; i < in.size();) {
    unsigned char b = '?';
    // The U+FFFD that bad UTF-8 produces has no cp1252 byte either, so it also becomes '?'.
    if (!unicodeToCp1252(DecodeUtf8(in, i), b)) b = '?';
    out += static_cast<char>(b);
  }
  return out;
}

std::string cp850ToCp1252(std::string_view oem) {
  std::string out;
  out.reserve(oem.size());
  for (unsigned char c : oem) {
    unsigned char b = c;
    // Bytes below 0x80 pass unchanged; a cp850 character missing from cp1252 becomes '?'.
    if (c >= 0x80 && !unicodeToCp1252(kCp850[c - 0x80], b)) b = '?';
    out += static_cast<char>(b);
  }
  return out;
}

std::string cp1252ToCp850(std::string_view ansi) {
  std::string out;
  out.reserve(ansi.size());
  for (unsigned char c : ansi) {
    unsigned char b = c;
    if (c >= 0x80) {
      b = '?';
      char16_t cp = cp1252ToUnicode(c);
      // A linear search over the 128 cp850 entries for the byte's code point; the '?' stays when
      // none matches.
      for (unsigned i = 0; i < kCp850.size(); ++i) {
        if (kCp850[i] == cp) {
          b = static_cast<unsigned char>(0x80 + i);
          break;
        }
      }
    }
    out += static_cast<char>(b);
  }
  return out;
}

}  // namespace ligora
