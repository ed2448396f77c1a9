/*
 * Tests the message table and the Messages class. The table is looked up by number and returns
 * cp1252 text; numbers it does not know get a fallback text with the number right-aligned, and
 * every text is at most 100 bytes. Messages shows a numbered message through a scripted user port.
 * Depending on the number, the message goes only to the status text (`myMsg`), to a question box
 * whose answer becomes the return value, to an info box or to an error box. Text passed in OEM
 * form is shown in its ANSI form, and status text is cut to 160 characters.
 */
#include <gtest/gtest.h>

#include "common/Cp1252.h"
#include "common/MessageTable.h"
#include "common/Messages.h"
#include "support/ScriptedUserPort.h"

namespace ligora {
namespace {

// Unknown numbers pad to seven characters after "=": 7 becomes six spaces and "7", -16 becomes
// four spaces and "-16". The "errornr=" texts pad to six: "  9600", " 10125".
TEST(MessageTable, LookupsAndFallbacks) {
  struct Case {
    int32_t number;
    const char* utf8;
  } cases[] = {
      {-15, "Ogiltigt drivrutinnummer"},
      {0, "Inget fel!"},
      {7, "Okänt nummer i msgtextanrop=      7"},
      {-16, "Okänt nummer i msgtextanrop=    -16"},
      {324, "Datafiler saknas/ ej i aktuellt bibliotek"},
      {518, "Kan ej \"Rename\" fil "},
      {9500, "Btree: IOresult=  0"},
      {9600, "Btree: errornr=  9600"},
      {9903, "Btree: Filen ej funnen"},
      {10125, "Btree: errornr= 10125"},
      {10150, "Btree: Ogiltigt \"opening mode\""},
      {10180, "Btree: Reparationsförsöket misslyckades"},
      {10500, "Okänt nummer i msgtextanrop=  10500"},
  };
  for (const auto& c : cases) EXPECT_EQ(cp1252ToUtf8(GetMessageText(c.number)), c.utf8) << c.number;
  // Adding or removing a text changes this count.
  EXPECT_EQ(MessageTableSize(), 279u);
}

TEST(MessageTable, TextsAreCp1252AndAtMost100) {
  // "Läsfel" is stored with the cp1252 byte for ä.
  EXPECT_EQ(GetMessageText(161), std::string("L\xE4sfel"));
  // Every number from -20 to 10499 is checked, fallback texts included.
  for (int32_t n = -20; n < 10500; ++n) EXPECT_LE(GetMessageText(n).size(), 100u);
}

TEST(Messages, BoxKindsAndSpecialCodes) {
  test::ScriptedUserPort port;
  Messages m(port);

  m.setMyMsg("hej");
  // A status-line message leaves an earlier `myMsg` in place.
  EXPECT_TRUE(m.ShowMessageNo(1));  // kind 0: status line only
  EXPECT_TRUE(port.boxes.empty());
  EXPECT_EQ(m.myMsg(), "hej");

  EXPECT_TRUE(m.ShowMessageNo(31));
  EXPECT_EQ(m.myMsg(), ansi("Filerna öppna...."));

  // Answering No makes `ShowMessageNo` return false.
  port.answers = {Answer::No};
  EXPECT_FALSE(m.ShowMessageNo(101));
  ASSERT_EQ(port.boxes.size(), 1u);
  EXPECT_EQ(port.boxes[0].kind, BoxKind::Question);
  EXPECT_EQ(port.boxes[0].caption, "??");

  EXPECT_TRUE(m.ShowMessageNo(239));
  EXPECT_EQ(port.boxes[1].kind, BoxKind::Info);
  EXPECT_EQ(port.lastBoxUtf8(), "Databas ej vald/ datafiler saknas!");

  // Abort on an error box also returns false.
  port.answers = {Answer::Abort};
  EXPECT_FALSE(m.ShowMessageNo(301));
  EXPECT_EQ(port.boxes[2].caption, "error");

  // Message 34 clears the status text.
  m.setMyMsg("x");
  m.ShowMessageNo(34);
  EXPECT_EQ(m.myMsg(), "");
}

TEST(Messages, OemTextIsShownAsAnsiAndCutTo160) {
  test::ScriptedUserPort port;
  Messages m(port);
  m.ShowMessageText(201, std::string("p\x86 g\x86ng"));  // OEM å
  EXPECT_EQ(port.lastBoxUtf8(), "på gång");
  m.ShowMessageText(201, ansi("på gång"));
  EXPECT_EQ(port.lastBoxUtf8(), "på gång");
  // Number 0 puts the text on the status line, where 300 characters are cut to 160.
  m.ShowMessageText(0, std::string(300, 'x'));
  EXPECT_EQ(m.myMsg().size(), 160u);
}

}  // namespace
}  // namespace ligora
