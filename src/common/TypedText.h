#pragma once
// What happens to a character the user types or pastes into a text of the program.
//
// Every stored and exchanged text is cp1252, and a text is read back from cp850 when it holds one
// of the twelve bytes old DOS files used for the Nordic letters (TextUtils.h, OemToAnsiIfNeeded).
// A character on one of those bytes would come back as another letter, so:
//   1. a character cp1252 has no byte for cannot be stored: refused;
//   2. the typographic quotes ‚ „ ‘ ’ ” (0x82 0x84 0x91 0x92 0x94) become ' and ";
//   3. the other characters on those bytes († Ž ™ š and the controls U+0081 U+008F U+0090) are
//      refused.
// The windows apply all three and say so in the status bar (common/ui/TypedTextGuard.h). The
// command line replaces nothing: a quote is refused there like the rest (ArgToCp1252).
#include <string>
#include <string_view>

namespace ligora {

enum class TypedAction {
  Keep,
  Replace,     // a typographic quote: replaced by its plain form
  Misread,     // refused: read back as another letter
  Unstorable,  // refused: cp1252 has no byte for it
};

struct TypedChar {
  TypedAction action = TypedAction::Keep;
  char32_t replacement = 0;  // with Replace
};

TypedChar CheckTypedChar(char32_t c);

// A typed or pasted text (UTF-8) with the rule applied.
struct TypedText {
  std::string text;         // UTF-8: quotes replaced, refused characters left out
  std::u32string replaced;  // the characters replaced, each once, in order of appearance
  std::u32string refused;   // the characters left out, each once
  TypedAction firstRefusal = TypedAction::Keep;  // why the first refused character was
  bool changed() const { return !replaced.empty() || !refused.empty(); }
};
// Invalid UTF-8 bytes are refused as unstorable U+FFFD.
TypedText ApplyTypedRule(std::string_view utf8);

// The text for the status bar (UTF-8): names what was refused, else what was replaced; empty
// when nothing was.
std::string TypedRuleMessage(const TypedText& t);

// A text from the command line (UTF-8) as cp1252. False, with the message (UTF-8), when it holds
// a character that cannot be stored or would be read back as another letter (quotes included).
bool ArgToCp1252(std::string_view utf8, std::string& cp1252, std::string& message);

}  // namespace ligora
