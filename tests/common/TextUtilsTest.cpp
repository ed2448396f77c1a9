/*
 * Tests the shared text helpers: fixed-width number texts, Swedish case mapping, HTML entities,
 * OEM/ANSI conversion, the Luhn check, cp1252 round trips, time stamps and date parsing, the comma
 * check, the sorter and the progress stack. Literals are turned into cp1252 bytes with ansi() and
 * results are shown as UTF-8 with cp1252ToUtf8, so expectations stay readable. Sort and Progress
 * report through a ScriptedUserPort, and the assertions read the boxes, bars and stack events it
 * records.
 */
#include <gtest/gtest.h>

#include "common/Clock.h"
#include "common/Cp1252.h"
#include "common/Progress.h"
#include "common/Sort.h"
#include "common/TextUtils.h"
#include "support/ScriptedUserPort.h"

namespace ligora {
namespace {

// Z pads with zeros and S with spaces, and the width is only a minimum: 123 at width 2 stays
// "123". The sign counts in the width, so -5 at 3 gives "-05". Reals get two decimals: 3.14159 at
// width 7 is "3.14" zero-padded to "0003.14", and 12345.678 at width 3 grows to "12345.68".
TEST(TextUtils, NumberTexts) {
  struct Case {
    std::string got, want;
  } cases[] = {
      {IntToStrZ(5, 2), "05"},
      {IntToStrS(7, 3), "  7"},
      {IntToStrZ(123, 2), "123"},
      {IntToStrZ(-5, 3), "-05"},
      {IntToStrZ(-5, 1), "-5"},
      {IntToStrS(-7, 4), "  -7"},
      {IntToStrZ(0, 0), "0"},
      {RealToStrZ(3.14159, 7), "0003.14"},
      {RealToStrS(-2.5, 7), "  -2.50"},
      {RealToStrS(12345.678, 3), "12345.68"},
      {PadRight("ab", '.', 4), "ab.."},
      {TrimRight("ab  "), "ab"},
      {Replicate('-', 3), "---"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(TextUtils, SwedishCase) {
  // Only some accented letters change case: å ä ö é ü map across, à loses its accent and becomes
  // A, and õ is left as it is.
  EXPECT_EQ(cp1252ToUtf8(UpperSwe(ansi("åäöéü abc õ àç"))), "ÅÄÖÉÜ ABC õ AÇ");
  EXPECT_EQ(cp1252ToUtf8(LowerSwe(ansi("ÅÄÖÉÜ ABC Õ Ñ"))), "åäöéü abc Õ ñ");
  // The result is capped at 255 characters, so 300 'a' come back as 255.
  EXPECT_EQ(UpperSwe(std::string(300, 'a')).size(), 255u);
}

TEST(TextUtils, HtmlEntities) {
  // Swedish letters become named entities, while a bare '&' is passed through unescaped.
  EXPECT_EQ(HtmlEntities(ansi("Åke Öberg & Ärla")), "&Aring;ke &Ouml;berg & &Auml;rla");
  // Each å would grow to seven characters, but the output is still held to 255.
  EXPECT_LE(HtmlEntities(std::string(200, '\xE5')).size(), 255u);
}

TEST(TextUtils, OemConversion) {
  // cp850 "Göteborg" (ö = 148) becomes cp1252; an ANSI text is left alone.
  EXPECT_EQ(cp1252ToUtf8(OemToAnsiIfNeeded("G\x94teborg")), "Göteborg");
  EXPECT_EQ(OemToAnsiIfNeeded(ansi("Göteborg")), ansi("Göteborg"));
  // A cp1252 letter (0xC0..0xFF) says the text is cp1252 already, whatever else it holds.
  EXPECT_EQ(OemToAnsiIfNeeded(ansi("Åke’s „lag”")), ansi("Åke’s „lag”"));
  // Without one, a cp1252 quote still reads as an OEM letter (cp850 0x92 is Æ).
  EXPECT_EQ(cp1252ToUtf8(OemToAnsiIfNeeded(ansi("O’Neil"))), "OÆNeil");
  // Long texts are converted whole.
  EXPECT_EQ(OemToAnsiIfNeeded(std::string(2000, 'a') + "\x94"), std::string(2000, 'a') + "\xF6");
  EXPECT_EQ(AnsiToOemIfEnabled(ansi("Göteborg")), ansi("Göteborg"));
  SetOemStorage(true);
  EXPECT_EQ(AnsiToOemIfEnabled(ansi("Göteborg")), "G\x94teborg");
  // OEM storage is global state, so it is switched back off here so later tests are not affected.
  SetOemStorage(false);
}

// An empty text passes. Spaces and dashes are skipped. Changing the last digit from 3 to 0 breaks
// the check, and "0" passes because its sum is zero.
TEST(TextUtils, Luhn) {
  EXPECT_TRUE(LuhnOk(""));
  EXPECT_TRUE(LuhnOk("79927398713"));
  EXPECT_TRUE(LuhnOk("7992-7398 713"));
  EXPECT_FALSE(LuhnOk("79927398710"));
  EXPECT_TRUE(LuhnOk("0"));
}

TEST(Cp1252, RoundTripOfEveryByte) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  // Every byte from 1 up survives the round trip, including those in cp1252's upper control range.
  EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(all)), all);
  EXPECT_EQ(cp1252ToUtf8("\x80\x8A\x9A"), "€Šš");
  // A character that cp1252 lacks and an invalid UTF-8 byte each become one '?'.
  EXPECT_EQ(utf8ToCp1252("漢\xFF"), "??");
}

TEST(TimeStamp, CodesCutFromTheStamp) {
  // The last field is the weekday, with Monday as 1. The 2 here matches Tuesday, 2024-04-02.
  FixedClock clock({2024, 4, 2, 9, 5, 7, 2});
  TimeStamp ts;
  ts.refresh(clock);
  EXPECT_EQ(cp1252ToUtf8(ts.text()), "Tisdag  2024-04-02 09:05:07");
  // Each code cuts a different piece from the same stamp: the date alone, the date and time, a
  // compact six-digit date, or the padded weekday name.
  EXPECT_EQ(ts.dateTimeText(19), "2024-04-02");
  EXPECT_EQ(ts.dateTimeText(21), "2024-04-02 09:05:07");
  EXPECT_EQ(ts.dateTimeText(13), "240402");
  EXPECT_EQ(ts.dateTimeText(22), "Tisdag  ");
}

// The weekday runs from Monday 1 to Sunday 7, so Sunday 2026-12-13 gives 7. Seconds are optional.
// A date alone, trailing text, hour 24 and 29 February in a non-leap year are all refused.
TEST(Clock, ParseDateTimeGivesTheWeekdayAndRefusesNonDays) {
  struct Case {
    const char* text;
    bool ok;
    int weekday;
  } const cases[] = {
      {"2026-12-13 10:20:30", true, 7}, {"2024-02-29 00:00", true, 4}, {"2023-02-29 00:00:00", false, 0},
      {"2026-13-01 00:00:00", false, 0}, {"2026-12-13 24:00:00", false, 0}, {"2026-12-13", false, 0},
      {"2026-12-13 10:20:30x", false, 0}, {"", false, 0},
  };
  for (const Case& c : cases) {
    LocalDateTime t;
    ASSERT_EQ(ParseDateTime(c.text, t), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(t.weekday, c.weekday) << c.text;
    }
  }
  LocalDateTime t;
  ASSERT_TRUE(ParseDateTime("2026-12-13 10:20:30", t));
  // Folds the date into one number so it can be compared in a single check.
  EXPECT_EQ(t.year * 10000 + t.month * 100 + t.day, 20261213);
  EXPECT_EQ(t.hour * 3600 + t.minute * 60 + t.second, 10 * 3600 + 20 * 60 + 30);
}

// Stricter than ParseDateTime: the text must be exactly zero-padded "YYYY-MM-DD HH:MM" with no
// seconds, in years 1900 to 9999. 1900-02-29 fails (a century that is not a leap year) while
// 2000-02-29 passes.
TEST(Clock, DateTimeTextIsAMinuteThatExists) {
  struct Case {
    const char* text;
    bool ok;
  } const cases[] = {
      {"2025-03-10 19:00", true},     {"2024-02-29 00:00", true},  {"2000-02-29 23:59", true},
      {"1900-01-01 00:00", true},     {"9999-12-31 23:59", true},  {"2025-12-31 12:30", true},
      {"2025-13-45 25:99", false},    {"2023-02-29 10:00", false}, {"1900-02-29 10:00", false},
      {"2025-04-31 10:00", false},    {"2025-00-10 10:00", false}, {"2025-03-00 10:00", false},
      {"2025-03-10 24:00", false},    {"2025-03-10 19:60", false}, {"1899-12-31 10:00", false},
      {"2025-03-10 19.00", false},    {"2025-03-10 9:00", false},  {"2025-3-10 19:00", false},
      {"2025-03-10 19:00:00", false}, {"2025-03-10", false},       {"", false},
      {"2025-03-1x 19:00", false},    {"+025-03-10 19:00", false}, {"2025-03-10T19:00", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsDateTimeText(c.text), c.ok) << c.text;
}

TEST(TextUtils, CommaTextAndCheck) {
  EXPECT_TRUE(HasComma("R\xE4nna, T\xE5 & Co"));
  EXPECT_TRUE(HasComma(","));
  EXPECT_FALSE(HasComma("R\xE4nna T\xE5 & Co"));
  EXPECT_FALSE(HasComma(""));
  // The refusal text is stored as cp1252 and is compared here through UTF-8.
  EXPECT_EQ(cp1252ToUtf8(kCommaRefusedText),
            "Kommatecken kan inte användas här: det skiljer fälten åt i import/exportfilerna");
}

// The level opened for 3 items drops the fourth add. The order seen is "B", then "b", then "Ä".
TEST(Sort, OrderLimitsAndMessages) {
  test::ScriptedUserPort port;
  Messages m(port);
  SortLevels s(m);
  ASSERT_TRUE(s.open(3));
  s.add(1, "b");
  s.add(2, ansi("Ä"));
  s.add(3, "B");
  s.add(4, "ignored beyond capacity");
  s.sort();
  EXPECT_EQ(s.next().value, 3);
  EXPECT_EQ(s.next().value, 1);
  EXPECT_EQ(s.next().value, 2);
  // Once the items are used up, next() returns value 0 with an empty key.
  SortItem end = s.next();
  EXPECT_EQ(end.value, 0);
  EXPECT_EQ(end.key, "");

  // The refused open does not use up a level.
  EXPECT_FALSE(s.open(8193));
  EXPECT_EQ(port.lastBoxUtf8(), "Antal element för stort! Max: 8192");
  // With the first level still open, four more make five, and the sixth is refused.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(s.open(1));
  EXPECT_FALSE(s.open(1));
  EXPECT_EQ(port.lastBoxUtf8(), "För många olika sorteringar pågående under samma tid. Max: 5");
}

TEST(Sort, PrefixSortsFirstAndManyEqualKeys) {
  test::ScriptedUserPort port;
  Messages m(port);
  SortLevels s(m);
  ASSERT_TRUE(s.open(8192));
  // Fills the largest allowed level with three keys, each a prefix of the next, so many keys are
  // equal and the check must see "a" < "ab" < "abc".
  for (int i = 0; i < 8192; ++i) s.add(i, i % 3 == 0 ? "ab" : (i % 3 == 1 ? "a" : "abc"));
  s.sort();
  std::string prev;
  for (int i = 0; i < 8192; ++i) {
    SortItem it = s.next();
    EXPECT_LE(prev, it.key);
    prev = it.key;
  }
}

TEST(Progress, StackLinesAndCancel) {
  test::ScriptedUserPort port;
  Messages m(port);
  Progress p(m);
  ASSERT_TRUE(p.open("lag", 6, true));
  EXPECT_EQ(port.progressBarCounts.back(), 4);
  p.setLine(2, "rad 2");
  p.setLine(5, "rad 5");
  p.setLine(10, "rad 10");
  p.setLine(3, "p\x86");  // OEM å is shown as ANSI
  ASSERT_EQ(port.progressBars.size(), 4u);
  EXPECT_EQ(port.progressBars[0], (std::pair<int, std::string>{1, "rad 2"}));
  EXPECT_EQ(port.progressBars[1].first, 4);
  EXPECT_EQ(port.progressBars[2].first, 1);
  EXPECT_EQ(port.progressBars[3].second, "p\xE5");

  // Three more opens reach a depth of four, and a fifth is refused.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(p.open("x", 10, false));
  EXPECT_FALSE(p.open("fifth", 4, false));
  EXPECT_EQ(p.depth(), 4);
  for (int i = 0; i < 3; ++i) p.close();
  // One level is still open, so the stack has not been emptied yet.
  EXPECT_EQ(port.stacksEmptied, 0);

  // The first poll answers false and the next one true.
  port.abortAfterPolls = 1;
  EXPECT_FALSE(p.aborted());
  EXPECT_TRUE(p.aborted());
  size_t before = port.progressBars.size();
  // After an abort, line updates no longer reach the port.
  p.setLine(2, "after abort");
  EXPECT_EQ(port.progressBars.size(), before);
  p.close();
  EXPECT_EQ(port.stacksEmptied, 1);
}

// Empty or blank text counts as 0. Surrounding spaces and a sign are allowed. The default range
// accepts 32767 but refuses 32768 and -32769.
TEST(ParseWhole, AcceptsWholeNumbersInRangeAndEmptyAsZero) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  } cases[] = {{"", true, 0},          {"  ", true, 0},     {"7", true, 7},
               {" 42 ", true, 42},     {"-3", true, -3},    {"+5", true, 5},
               {"32767", true, 32767}, {"32768", false, 0}, {"-32769", false, 0},
               {"1a", false, 0},       {"-", false, 0},     {"1 2", false, 0},
               {"99999999", false, 0}, {"1.5", false, 0}};
  for (const Case& c : cases) {
    // Starting at -1 shows that an accepted empty text really writes 0.
    int v = -1;
    EXPECT_EQ(ParseWhole(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  int v = 0;
  EXPECT_FALSE(ParseWhole("10000", v, 0, 9999));
  // An empty text reads as 0, which is below the minimum of 1, so it is refused.
  EXPECT_FALSE(ParseWhole("", v, 1, 9));
}

}  // namespace
}  // namespace ligora
