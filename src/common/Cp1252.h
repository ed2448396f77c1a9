#pragma once
// Stored and exchanged texts are byte strings in code page 1252. These convert at the edges.
#include <cstdint>
#include <string>
#include <string_view>

namespace ligora {

// The Unicode code point of one cp1252 byte. The five undefined bytes map to the C1
// controls of the same value, so every byte has a code point and conversion round-trips.
char16_t cp1252ToUnicode(unsigned char byte);

// The cp1252 byte of a code point; false when the code page has none.
bool unicodeToCp1252(char32_t codePoint, unsigned char& byte);

std::string cp1252ToUtf8(std::string_view cp1252);
// Characters without a cp1252 byte become '?'. Invalid UTF-8 bytes become '?'.
std::string utf8ToCp1252(std::string_view utf8);

// One code point of UTF-8 text at i, moving i past it; an invalid or overlong sequence, a
// surrogate or a value past Unicode gives U+FFFD and moves one byte on.
char32_t DecodeUtf8(std::string_view utf8, size_t& i);
void AppendUtf8(std::string& out, char32_t codePoint);

// cp850, the "OEM" code page of texts written by old installations.
std::string cp850ToCp1252(std::string_view oem);
std::string cp1252ToCp850(std::string_view ansi);

}  // namespace ligora

namespace ligora {
// A program text written in UTF-8 source, as the cp1252 bytes the program works with.
inline std::string ansi(std::string_view utf8) {
  return utf8ToCp1252(utf8);
}
}  // namespace ligora
