/*
 * Tests the rule applied to typed or command-line text before it is stored as cp1252. Typographic
 * quotes become plain ones, characters that would read back as other letters are dropped, and
 * characters cp1252 cannot hold are dropped. ApplyTypedRule returns the kept text and what
 * changed, TypedRuleMessage words that in Swedish, and ArgToCp1252 refuses any argument the rule
 * would alter.
 */
#include <gtest/gtest.h>

#include "common/TypedText.h"

namespace ligora {
namespace {

TEST(TypedText, WindowsReplaceQuotesAndRefuseMisreadCharacters) {
  struct Case {
    std::string typed, kept, message;
  } cases[] = {
      {"Åke Öberg", "Åke Öberg", ""},
      {"O’Neil", "O'Neil", "’ ersattes med '"},
      {"„lag”", "\"lag\"", "„ ersattes med \", ” ersattes med \""},
      {"‚a‘", "'a'", "‚ ersattes med ', ‘ ersattes med '"},
      {"Bolag™", "Bolag", "tecknet ™ är inte tillåtet: det läses tillbaka som en annan bokstav"},
      {"Š†š’Ž", "Š'", "tecknen † š Ž är inte tillåtna: de läses tillbaka som andra bokstäver"},
      {"a\u0081b\u008Fc\u0090", "abc",
       "tecknen U+0081 U+008F U+0090 är inte tillåtna: de läses tillbaka som andra bokstäver"},
      {"snö ☃", "snö ", "tecknet ☃ kan inte sparas"},
      {"€ œ ž Ÿ", "€ œ ž Ÿ", ""},  // cp1252's other upper bytes are safe
      {std::string("a\xFF"
                   "b"),
       "ab", "tecknet \uFFFD kan inte sparas"},
  };
  for (const Case& c : cases) {
    const TypedText t = ApplyTypedRule(c.typed);
    EXPECT_EQ(t.text, c.kept) << c.typed;
    EXPECT_EQ(TypedRuleMessage(t), c.message) << c.typed;
    // changed() is true exactly when the rule produces a message.
    EXPECT_EQ(t.changed(), !c.message.empty()) << c.typed;
  }
}

TEST(TypedText, CommandLineRefusesEverythingThatWouldChange) {
  std::string out, message;
  EXPECT_TRUE(ArgToCp1252("Örebro", out, message));
  EXPECT_EQ(out, "\xD6rebro");
  EXPECT_TRUE(message.empty());
  // A refused argument leaves out untouched.
  for (std::string arg : {"O’Neil", "Bolag™", "snö ☃"}) {
    out = "unchanged";
    EXPECT_FALSE(ArgToCp1252(arg, out, message)) << arg;
    EXPECT_EQ(out, "unchanged");
  }
  ArgToCp1252("O’Neil", out, message);
  EXPECT_EQ(message, "tecknet ’ är inte tillåtet: det läses tillbaka som en annan bokstav");
  // When a character that cannot be saved is present, the quote is listed with it under that
  // message instead of getting the read-back message.
  ArgToCp1252("snö ☃ ’", out, message);
  EXPECT_EQ(message, "tecknen ☃ ’ kan inte sparas");
}

}  // namespace
}  // namespace ligora
