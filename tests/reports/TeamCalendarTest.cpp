// Team calendars read back by a real iCalendar parser (Python's icalendar): events, UIDs,
// escaping and folding of nasty names, the length setting, and the play times left out.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "common/Cp1252.h"
#include "reports/TeamCalendar.h"
#include "store/FileSystem.h"
#include "support/Ical.h"
#include "support/TempDir.h"

namespace ligora::reports {
namespace {

using league::kNoScore;

// The fixture holds one class, a team own with five encounters, its opponent other with one
// encounter, and five game records whose play times cover the cases below.
struct TeamCalendarTest : ::testing::Test {
  test::TempDir dir;
  LeagueData data;
  league::KVRec own, other;
  // "Åkeri, IF; \ <x>" against a long name of å and ö whose letter straddles the fold.
  const std::string ownName = "Åkeri, IF; \\ <x>";
  const std::string otherName = "xöööööööööööööööööööööööööööö";
  // The fields are the competition number 3, a length of 90 minutes per event, and now. Other
  // tests vary each field in turn. With 90 minutes, a 19:00 start ends at 20:30.
  CalendarOptions options{3, 90, {2024, 8, 20, 12, 0, 0, 2}};

  // Stores a game under record rec, converting each text through ansi so the record holds cp1252.
  void Game(int32_t rec, const std::string& dateTid, const std::string& arena = {},
            const std::string& chief = {}) {
    league::GameRec g;
    g.setDateTid(ansi(dateTid));
    g.setArena(ansi(arena));
    g.setChief(ansi(chief));
    data.putGame(rec, g);
  }
  void SetUp() override {
    data.info().setArr(ansi("Korpen Östra"));
    data.info().setTvl(ansi("Badminton 2024"));
    league::KlassRec k;
    k.setBet(ansi("Herrar A; div, 1"));
    data.putClass(1, k);
    own.setKlubb(ansi(ownName));
    own.setISNr(3);
    own.setClassNdx(1);
    other.setKlubb(ansi(otherName));
    other.setISNr(12);
    other.setSnr("0012");
    other.setClassNdx(1);
    Game(1, "2024-09-02 19:00", "Hallen, bana 1;2", "Per\r\nOla \\ Co");
    // 23:30 plus 90 minutes ends at 01:00 on 2024-09-10.
    Game(2, "2024-09-09 23:30");                          // ends the next day
    Game(3, "Ändrtid031");                                // a placeholder of the draw
    Game(4, "2024-02-30 19:00");                          // no such day
    Game(5, "2024-12-31 23:00   ");                       // trailing blanks; ends in the next year
    own.setEncounter(1, {1, 2, 1, 3, 1});                 // home, 3-1
    own.setEncounter(2, {5, -2, 2, kNoScore, kNoScore});  // away
    own.setEncounter(3, {7, 2, 3, kNoScore, kNoScore});   // placeholder
    own.setEncounter(4, {8, -2, 4, kNoScore, kNoScore});  // unreadable time
    own.setEncounter(5, {9, 2, 5, kNoScore, kNoScore});
    own.setEncounterCount(5);
    // The same match 1 as seen from the other team's record.
    other.setEncounter(1, {1, -1, 1, 1, 3});
    other.setEncounterCount(1);
    data.putTeam(1, own);
    data.putTeam(2, other);
  }
  test::IcsRead Read(const league::KVRec& team, const CalendarOptions& o,
                     TeamCalendar* out = nullptr) {
    // Builds the calendar, hands it back if asked, and parses its ics text after writing it to
    // t.ics.
    TeamCalendar cal = BuildTeamCalendar(data, team, o);
    if (out) *out = cal;
    return test::ReadIcs(cal.ics, dir / "t.ics");
  }
};

TEST_F(TeamCalendarTest, EventsReadBackWithEveryTextIntact) {
  TeamCalendar cal;
  const test::IcsRead r = Read(own, options, &cal);
  EXPECT_EQ(r.errors, std::vector<std::string>{});
  EXPECT_EQ(r.version, "2.0");
  EXPECT_NE(r.prodid.find("ligora"), std::string::npos);
  EXPECT_EQ(r.calname, "spelprogram: " + ownName);
  // Five encounters give three events, because the placeholder and the impossible day are left
  // out.
  ASSERT_EQ(r.events.size(), 3u);
  EXPECT_EQ(cal.events, 3);

  const test::IcsEvent& home = r.events[0];
  // The home side is named first. For the away event below, the order turns round.
  EXPECT_EQ(home.summary, ownName + " – " + otherName);
  EXPECT_EQ(home.location, "Hallen, bana 1;2");
  EXPECT_EQ(home.description,
            "Klass: Herrar A; div, 1\nMatch: 1\nResultat: 3-1\nAnsv.ledare: Per\nOla \\ Co");
  EXPECT_EQ(home.dtstart, "2024-09-02T19:00:00");  // floating: no offset
  EXPECT_EQ(home.dtend, "2024-09-02T20:30:00");
  EXPECT_EQ(home.dtstamp.substr(home.dtstamp.size() - 6), "+00:00");  // UTC

  const test::IcsEvent& away = r.events[1];
  EXPECT_EQ(away.summary, otherName + " – " + ownName);
  EXPECT_EQ(away.location, "");
  EXPECT_EQ(away.description, "Klass: Herrar A; div, 1\nMatch: 5");  // no result yet
  EXPECT_EQ(away.dtend, "2024-09-10T01:00:00");
  EXPECT_EQ(r.events[2].dtstart, "2024-12-31T23:00:00");
  // A 23:00 start plus 90 minutes crosses into 2025 at 00:30; the trailing blanks of the play time
  // are ignored.
  EXPECT_EQ(r.events[2].dtend, "2025-01-01T00:30:00");

  // The placeholder and the day that does not exist are left out and named.
  ASSERT_EQ(cal.leftOut.size(), 2u);
  EXPECT_EQ(cal.leftOut[0].matchNr, 7);
  EXPECT_TRUE(cal.leftOut[0].placeholder);
  EXPECT_EQ(cal.leftOut[1].matchNr, 8);
  EXPECT_FALSE(cal.leftOut[1].placeholder);
  EXPECT_EQ(cp1252ToUtf8(LeftOutText(cal.leftOut[1])),
            ownName + ": match 8 \"2024-02-30 19:00\": tiden kan inte läsas");
}

TEST_F(TeamCalendarTest, TheLengthSettingSetsEveryEnd) {
  // The lengths run from one minute to a whole day (1440), and every event's end must follow the
  // setting.
  for (int minutes : {1, 45, 120, 1440}) {
    CalendarOptions o = options;
    o.minutes = minutes;
    const test::IcsRead r = Read(own, o);
    ASSERT_EQ(r.events.size(), 3u) << minutes;
    for (const test::IcsEvent& e : r.events) EXPECT_EQ(e.minutes, minutes) << e.dtstart;
  }
}

TEST_F(TeamCalendarTest, UidsAreStableAndNeverShared) {
  const auto uids = [&](const league::KVRec& team, const CalendarOptions& o) {
    std::vector<std::string> out;
    for (const test::IcsEvent& e : Read(team, o).events) out.push_back(e.uid);
    return out;
  };
  const std::vector<std::string> first = uids(own, options);
  CalendarOptions later = options;
  later.now = {2024, 10, 1, 9, 30, 0, 2};
  // Changing only now keeps every UID, so the stamp time takes no part in it.
  EXPECT_EQ(uids(own, later), first);  // another day, the same events

  std::set<std::string> all(first.begin(), first.end());
  // Within one file, no two events share a UID.
  EXPECT_EQ(all.size(), first.size());
  // The other team's file of the same match, another competition number, another competition
  // under the same number: none repeats a UID.
  CalendarOptions competition4 = options;
  competition4.competition = 4;
  // The UIDs must differ when the team, the competition number, or the competition name differs.
  // The name change is applied before the last list is taken.
  std::vector<std::vector<std::string>> others = {uids(other, options), uids(own, competition4)};
  data.info().setTvl(ansi("Badminton 2025"));
  others.push_back(uids(own, options));
  for (const auto& list : others)
    for (const std::string& uid : list) EXPECT_TRUE(all.insert(uid).second) << uid;
}

TEST(TeamCalendarPieces, PlayTimes) {
  struct Case {
    const char* text;
    bool ok;
    LocalDateTime t;
  };
  // The cases accept a one-digit hour, '.' between hour and minute, trailing blanks and 29
  // February in a leap year. They reject impossible dates, hour 24, minute 60, a missing time, a
  // sign, day-first order and the ISO 'T' separator.
  const Case cases[] = {
      {"2024-09-02 19:00", true, {2024, 9, 2, 19, 0, 0, 1}},
      {"2024-09-02 9:05", true, {2024, 9, 2, 9, 5, 0, 1}},
      {"2024-09-02 19.30  ", true, {2024, 9, 2, 19, 30, 0, 1}},
      {"2024-02-29 18:00", true, {2024, 2, 29, 18, 0, 0, 1}},
      {"2023-02-29 18:00", false, {}},
      {"2024-04-31 18:00", false, {}},
      {"2024-13-01 18:00", false, {}},
      {"2024-09-02 24:00", false, {}},
      {"2024-09-02 19:60", false, {}},
      {"2024-09-02", false, {}},
      {"2024-09-02 +9:00", false, {}},
      {"02-09-2024 19:00", false, {}},
      {"2024-09-02T19:00", false, {}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    LocalDateTime t;
    ASSERT_EQ(ParsePlayTime(c.text, t), c.ok) << c.text;
    if (c.ok) {
      // Only date, hour and minute are compared; the last field of the expected value is not
      // checked.
      EXPECT_TRUE(t.year == c.t.year && t.month == c.t.month && t.day == c.t.day &&
                  t.hour == c.t.hour && t.minute == c.t.minute)
          << c.text;
    }
  }
}

TEST(TeamCalendarPieces, FoldingNeverSplitsALetter) {
  // Letters of two and three octets at every position around each fold.
  for (size_t lead = 0; lead < 4; ++lead) {
    // Shifting the start by 0 to 3 octets moves the two- and three-octet letters across every fold
    // position.
    std::string text = "DESCRIPTION:" + std::string(lead, 'x');
    for (int i = 0; i < 60; ++i) text += i % 3 ? "å" : "–";
    const std::string folded = FoldLine(text);
    ASSERT_EQ(folded.substr(folded.size() - 2), "\r\n");
    std::vector<std::string> pieces;
    // Splits at each CRLF. Since the text ends in CRLF, the loop stops without an empty last
    // piece.
    for (size_t start = 0, end; start < folded.size(); start = end + 2) {
      end = folded.find("\r\n", start);
      pieces.push_back(folded.substr(start, end - start));
    }
    ASSERT_GT(pieces.size(), 1u);
    std::string unfolded;
    for (size_t i = 0; i < pieces.size(); ++i) {
      std::string piece = pieces[i];
      // Each piece is at most 75 octets including a leading blank. Only a three-octet letter can
      // force an earlier fold, so a piece that is not last has at least 73 octets.
      EXPECT_LE(piece.size(), 75u);
      if (i + 1 < pieces.size()) {
        EXPECT_GE(piece.size(), 73u) << "folded early";
      }
      if (i > 0) {
        ASSERT_EQ(piece[0], ' ');
        piece.erase(0, 1);
        // After the leading blank, the first octet must not be a UTF-8 continuation octet
        // (10xxxxxx).
        EXPECT_NE(static_cast<unsigned char>(piece[0]) & 0xC0, 0x80) << "split letter";
      }
      unfolded += piece;
    }
    EXPECT_EQ(unfolded, text) << lead;
  }
}

TEST(TeamCalendarPieces, TextEscapes) {
  // Comma, semicolon and backslash are escaped. CRLF, LF and a lone CR each become one \n.
  EXPECT_EQ(IcalText("a,b;c\\d\r\ne\nf\rg"), "a\\,b\\;c\\\\d\\ne\\nf\\ng");
  // Tab and control octets each become a single blank.
  EXPECT_EQ(IcalText("tab\there\x01\x7f"), "tab here  ");
  EXPECT_EQ(IcalText(cp1252ToUtf8("\x81x")), " x");  // an undefined cp1252 byte
}

TEST_F(TeamCalendarTest, OneSafeFilePerTeam) {
  // Names that would leave the folder or that other systems refuse.
  struct Case {
    std::string name;
    int16_t nr;
    std::string file;
  };
  // The four-digit number prefix comes from ISNr. Slashes, reserved characters, tabs and line
  // breaks each become '_'. Trailing dots and blanks are dropped, and letters such as Å stay.
  const Case cases[] = {
      {"../../etc/passwd", 1, "0001 .._.._etc_passwd.ics"},
      {"A:B*C?\"D\"<E>|F\\G", 2, "0002 A_B_C__D__E__F_G.ics"},
      {"Lag.. ", 3, "0003 Lag.ics"},
      {"Tab\tNy\r\nrad", 4, "0004 Tab_Ny__rad.ics"},
      {"Åby IF", 5, "0005 Åby IF.ics"},
  };
  for (const Case& c : cases) {
    league::KVRec t;
    t.setKlubb(ansi(c.name));
    t.setISNr(c.nr);
    EXPECT_EQ(CalendarFileName(data, t), c.file) << c.name;
  }

  // Two teams with the same name and number, one without a match, one that cannot be read.
  data.putTeam(3, own);
  league::KVRec idle;
  idle.setKlubb("Vilande");
  data.putTeam(4, idle);
  // Record 99 is listed with no team behind it.
  const CalendarExport e = ExportTeamCalendars(data, {1, 2, 3, 4, 99}, dir.str(), options);
  ASSERT_EQ(e.files.size(), 3u);
  EXPECT_EQ(e.files[0].path, (dir / "0003 Åkeri, IF; _ _x_.ics").string());
  EXPECT_EQ(e.files[2].path, (dir / "0003 Åkeri, IF; _ _x_ (2).ics").string());
  // Events are 3 per copy of own plus 1 for other. leftOut holds own's two left-out matches once
  // per copy.
  EXPECT_EQ(e.events, 3 + 1 + 3);
  EXPECT_EQ(e.leftOut.size(), 4u);
  EXPECT_TRUE(e.failed.empty());
  EXPECT_EQ(e.empty, std::vector<std::string>{"Vilande"});  // no file: nothing to show
  // Vilande has no number or match, so no "0000" file is written.
  EXPECT_FALSE(std::filesystem::exists(dir / "0000 Vilande.ics"));
  for (const CalendarFile& f : e.files)
    EXPECT_EQ(test::ReadIcsFile(f.path).errors, std::vector<std::string>{}) << f.path;
  EXPECT_EQ(e.files[1].events, 1);
  // No temporary file stays beside a written calendar.
  EXPECT_FALSE(std::filesystem::exists(e.files[0].path + ".tmp"));

  // A folder that cannot be written.
  const CalendarExport bad = ExportTeamCalendars(data, {1}, (dir / "saknas").string(), options);
  EXPECT_TRUE(bad.files.empty());
  ASSERT_EQ(bad.failed.size(), 1u);
}

}  // namespace
}  // namespace ligora::reports
