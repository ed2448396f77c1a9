/*
 * Classifies typed characters as kept, replaced or refused, applies that to a UTF-8 text and words
 * the result for the status bar. CheckTypedChar holds the rule; ApplyTypedRule and ArgToCp1252
 * walk a text through it.
 */
#include "common/TypedText.h"

#include "common/Cp1252.h"

namespace ligora {
namespace {

constexpr char32_t kInvalid = 0xFFFD;

std::string utf8Of(char32_t cp) {
  std::string out;
  AppendUtf8(out, cp);
  return out;
}

// The characters named in a message; a control shows as its code.
std::string shown(const std::u32string& chars) {
  std::string out;
  for (char32_t c : chars) {
    if (!out.empty()) out += ' ';
    // C0 and C1 controls print as U+00 and two hex digits, so 0x81 prints as U+0081; below 0xA0
    // only the low byte is needed.
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
      static const char kHex[] = "0123456789ABCDEF";
      out += "U+00";
      out += kHex[(c >> 4) & 0xF];
      out += kHex[c & 0xF];
    } else {
      out += utf8Of(c);
    }
  }
  return out;
}

void addOnce(std::u32string& set, char32_t c) {
  // Keeps the order of first appearance and each character once.
  if (set.find(c) == std::u32string::npos) set += c;
}

}  // namespace

TypedChar CheckTypedChar(char32_t c) {
  switch (c) {
    case 0x201A:
      return {TypedAction::Replace, U'\''};  // ‚ 0x82
    case 0x201E:
      return {TypedAction::Replace, U'"'};  // „ 0x84
    case 0x2018:
      return {TypedAction::Replace, U'\''};  // ‘ 0x91
    case 0x2019:
      return {TypedAction::Replace, U'\''};  // ’ 0x92
    case 0x201D:
      return {TypedAction::Replace, U'"'};  // ” 0x94
    case 0x0081:
    case 0x2020:
    case 0x017D:
    case 0x008F:
    case 0x0090:
    case 0x2122:
    case 0x0161:
      return {TypedAction::Misread, 0};  // 0x81 † Ž 0x8F 0x90 ™ š
    default:
      break;
  }
  unsigned char b = 0;
  // Anything cp1252 cannot encode, and the replacement character from bad UTF-8, is refused as
  // unstorable.
  if (c == kInvalid || !unicodeToCp1252(c, b)) return {TypedAction::Unstorable, 0};
  return {};
}

TypedText ApplyTypedRule(std::string_view utf8) {
  TypedText t;
  t.text.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const size_t start = i;
    // DecodeUtf8 moves i past the character; start marks its first byte, so a kept character is
    // copied byte for byte.
    const char32_t c = DecodeUtf8(utf8, i);
    const TypedChar k = CheckTypedChar(c);
    switch (k.action) {
      case TypedAction::Keep:
        t.text.append(utf8.substr(start, i - start));
        break;
      case TypedAction::Replace:
        t.text += utf8Of(k.replacement);
        addOnce(t.replaced, c);
        break;
      default:
        // Only the first refused character sets the reason used by the message.
        if (t.refused.empty()) t.firstRefusal = k.action;
        addOnce(t.refused, c);
        break;
    }
  }
  return t;
}

std::string TypedRuleMessage(const TypedText& t) {
  if (!t.refused.empty()) {
    const bool many = t.refused.size() > 1;
    std::string m = (many ? "tecknen " : "tecknet ") + shown(t.refused);
    // The misread wording is chosen from the first refusal, even if later ones were unstorable.
    if (t.firstRefusal == TypedAction::Misread)
      return m + (many ? " är inte tillåtna: de läses tillbaka som andra bokstäver"
                       : " är inte tillåtet: det läses tillbaka som en annan bokstav");
    return m + " kan inte sparas";
  }
  if (!t.replaced.empty()) {
    std::string m;
    for (char32_t c : t.replaced) {
      if (!m.empty()) m += ", ";
      // Each replacement is looked up again through CheckTypedChar, giving for example ’ ersattes
      // med '.
      m += utf8Of(c) + " ersattes med " + utf8Of(CheckTypedChar(c).replacement);
    }
    return m;
  }
  return {};
}

bool ArgToCp1252(std::string_view utf8, std::string& cp1252, std::string& message) {
  // The command line replaces nothing: a quote is refused like the rest.
  TypedText t;
  for (size_t i = 0; i < utf8.size();) {
    const char32_t c = DecodeUtf8(utf8, i);
    const TypedAction a = CheckTypedChar(c).action;
    if (a == TypedAction::Keep) continue;
    // A quote, which the windows would replace, counts as misread here.
    if (t.refused.empty()) t.firstRefusal = a == TypedAction::Unstorable ? a : TypedAction::Misread;
    addOnce(t.refused, c);
  }
  if (!t.refused.empty()) {
    message = TypedRuleMessage(t);
    return false;
  }
  // Conversion happens only when nothing was refused; on failure cp1252 is left as it was.
  cp1252 = utf8ToCp1252(utf8);
  message.clear();
  return true;
}

}  // namespace ligora
