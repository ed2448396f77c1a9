#pragma once
// Text helpers on cp1252 byte strings.
#include <cstdint>
#include <string>
#include <string_view>

namespace ligora {

// Texts written by old DOS installations are in cp850. A text is taken for cp850 when it holds
// one of the twelve bytes cp850 uses for the Nordic letters (0x81 0x82 0x84 0x86 0x8E 0x8F 0x90
// 0x91 0x92 0x94 0x99 0x9A) and no byte of 0xC0..0xFF: such a byte is a cp1252 letter (Å Ä Ö
// å ä ö é ...), so a text holding one is cp1252 already, whatever else it holds. Only a text
// taken for cp850 is converted, and then the whole of it.
bool HasOemLetters(std::string_view text, bool allTwelve = true);
bool LooksLikeOem(std::string_view text, bool allTwelve = true);
std::string OemToAnsiIfNeeded(std::string_view text);

// The OEM storage flag is off and nothing in the program sets it; it exists so a build for an
// old DOS reader could store cp850.
bool OemStorageEnabled();
void SetOemStorage(bool on);
std::string AnsiToOemIfEnabled(std::string_view text);

// Swedish-aware case mapping, one byte at a time, texts of at most 255 characters.
std::string UpperSwe(std::string_view text);
std::string LowerSwe(std::string_view text);

// Nordic letters as HTML entities; the result is cut to 255 characters.
std::string HtmlEntities(std::string_view text);
// Text (UTF-8) safe in HTML content and quoted attributes: & < > " ' as entities.
std::string EscapeMarkup(std::string_view utf8);

// Fixed-width numbers: zero padded (IntToStrZ) or right-aligned in blanks (IntToStrS).
// Never cut: a wider number keeps all its digits.
std::string IntToStrZ(int64_t value, int width);
std::string IntToStrS(int64_t value, int width);
std::string RealToStrZ(double value, int width);  // 2 decimals
std::string RealToStrS(double value, int width);  // 2 decimals

std::string Replicate(char c, int count);
std::string PadRight(std::string_view text, char c, int width);
std::string TrimRight(std::string_view text);

// Luhn (modulus 10) test of a digit text; non-digits are skipped, an empty text passes.
bool LuhnOk(std::string_view text);
// What every place a giro number is typed says of one that fails LuhnOk (cp1252).
inline constexpr char kGiroNumberError[] = "fel p\xE5 gironummer";

// The comma separates the fields of the import/export files, so no text written there as a field
// may hold one: the dialogs refuse it with kCommaRefusedText (cp1252).
inline bool HasComma(std::string_view text) {
  return text.find(',') != std::string_view::npos;
}
inline constexpr const char* kCommaRefusedText =
    "Kommatecken kan inte anv\xE4ndas h\xE4r: det skiljer f\xE4lten \xE5t i import/exportfilerna";

// Cut to at most n bytes.
inline std::string Cut(std::string_view text, size_t n) {
  return std::string(text.substr(0, n));
}

// The complaint when a number field holds anything else.
extern const char* const kNumbersOnlyText;  // "fel vid inmatning, endast numerer tillåtna"
// Whole numbers typed into a dialog: blanks around, an optional sign, digits; an empty text
// is 0. False when the text is no number or the value is outside lo..hi.
[[nodiscard]] bool ParseWhole(const std::string& text, int& value, int lo = -32768, int hi = 32767);

}  // namespace ligora
