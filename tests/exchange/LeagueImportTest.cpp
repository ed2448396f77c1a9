#include <gtest/gtest.h>

#include <algorithm>

#include "common/TextUtils.h"
#include "exchange/ImportEnv.h"
#include "league/MatchSlots.h"
#include "support/store/FaultFileSystem.h"
#include "support/store/MemFileSystem.h"

namespace ligora::exchange::test {
namespace {

using league::FileKind;

struct LeagueImportTest : ::testing::Test {
  store::MemFileSystem mem;
  ImportEnv im{mem};
  void SetUp() override { im.start(); }
  void Base() {
    ASSERT_TRUE(im.Import(kBaseLeague)) << im.reason;
    ASSERT_TRUE(im.league.db.CompetitionOpen());
  }
  void TearDown() override {
    if (im.league.db.CompetitionOpen()) {
      EXPECT_EQ(im.Breaches(), std::vector<std::string>{});
    }
  }
  league::InfoRec& info() { return im.league.db.info(); }
};

TEST_F(LeagueImportTest, CompetitionGroupFields) {
  struct Case {
    const char* line2;
    const char* line3;
    int rounds;
    int fee;  // the default is 600
    league::Tgirotyp kind;
    bool girotom;
  } cases[] = {
      {"Serien,2", "Mott,1-2,3-4,650.00,BG,X", 2, 650, league::Tgirotyp::bankgiro1, true},
      {"Serien,0", "Mott,,,650.50,bn,x", 1, 600, league::Tgirotyp::bankgiro, true},
      {"Serien,9", "Mott,,,12345,pgbn,", 4, 600, league::Tgirotyp::postgiro1, false},
      {"Serien", "Mott,,,abc,XY,Z", 1, 600, league::Tgirotyp::plusgiro, false},
      {"Serien,3", "Mott,,,75,PN", 3, 75, league::Tgirotyp::postgiro, false},
  };
  int32_t expectedNumber = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line3);
    ASSERT_TRUE(im.Import(std::string("*Bas\nArr,Typ\n") + c.line2 + "\n" + c.line3 +
                          "\nÅsa,Gatan 1,Ort,070,\n,\nPer,,,,\n,\n"))
        << im.reason;
    ASSERT_TRUE(im.league.db.CompetitionOpen());
    EXPECT_EQ(im.league.db.CurrentCompetition(), expectedNumber++);
    EXPECT_EQ(info().Tvl(), "Serien");
    EXPECT_EQ(info().RoundCount(), c.rounds);
    EXPECT_EQ(info().giroavg(), c.fee);
    EXPECT_EQ(info().pgiromode(), c.kind);
    EXPECT_EQ(info().girotom(), c.girotom);
    EXPECT_EQ(info().Kontakt(1).lines[0], ansi("Åsa"));
    EXPECT_EQ(info().Kontakt(1).lines[3], "070");
    EXPECT_EQ(info().Kontakt(3).lines[0], "Per");
    EXPECT_EQ(im.Logged("        Avgiften \"12345\" ligger utanför 0..9999, ej använd"),
              std::string(c.line3).find("12345") != std::string::npos);
  }
}

TEST_F(LeagueImportTest, TenCompetitionsReopenThePreviousOne) {
  for (int i = 1; i <= 10; ++i) ASSERT_EQ(im.league.addCompetition("T" + std::to_string(i)), i);
  im.league.db.SelectCompetition(4);
  EXPECT_FALSE(im.Import(kBaseLeague));
  EXPECT_EQ(im.league.port.lastBoxUtf8(), "Max antal tävlingar uppnått kan ej addera!");
  EXPECT_TRUE(im.league.db.CompetitionOpen());
  EXPECT_EQ(im.league.db.CurrentCompetition(), 4);
  EXPECT_EQ(im.league.db.info().Tvl(), "T4");
}

TEST_F(LeagueImportTest, ClassLinesFindClampAndLimit) {
  Base();
  ASSERT_TRUE(im.Import("*Klasser\ndiv 1,0,200,-3,99999\nNY,,,,\n"));
  const league::KlassRec div = im.Class("DIV 1");
  EXPECT_EQ(div.RoundCount(), 1);
  EXPECT_EQ(div.pointsforwin(), 99);
  EXPECT_EQ(div.pointsforsame(), 0);
  EXPECT_EQ(div.startsnr(), 9901);
  EXPECT_EQ(im.Class("NY").RoundCount(), 2);  // the competition's rounds
  EXPECT_EQ(im.league.db.UsedRecs(FileKind::Klass), 3);

  // Up to nine classes; the line of a tenth stops the file, which is then stored not at all.
  EXPECT_FALSE(im.Import("*Klasser\nK4\nK5\nK6\nK7\nK8\nK9\nK10\nK11\n"));
  EXPECT_EQ(im.league.db.UsedRecs(FileKind::Klass), 3);
  EXPECT_EQ(im.reason, "Max antal klasser uppnått kan ej addera!");
  EXPECT_TRUE(im.Logged("Inget ur \"/in/f1.txt\" sparades"));
  EXPECT_TRUE(im.Import("*Klasser\nK4\nK5\nK6\nK7\nK8\nK9\n"));
  EXPECT_EQ(im.league.db.UsedRecs(FileKind::Klass), 9);
}

TEST_F(LeagueImportTest, TeamNumbersAndTheClassQuestion) {
  Base();
  im.league.port.answers = {Answer::Yes, Answer::No};
  ASSERT_TRUE(
      im.Import("*Lag\n"
                "0012,Tallby IF,div 1,3,2,5,7\n"
                "0012,Dubblett,DIV 1\n"
                ",Utan nummer,DAMER\n"
                ",Utan nummer 2,DAMER\n"
                "0020,Ny klass,JUNIORER\n"
                "0021,Avböjd,OLDBOYS\n"
                "12345,För stort,DIV 1\n"
                "0022,Stort tal,DIV 1,40000\n"));
  const league::KVRec t = im.Team(12);
  EXPECT_EQ(t.Klubb(), "TALLBY IF");
  EXPECT_EQ(t.iSNr(), 12);
  EXPECT_EQ(t.RNr(), 3);
  EXPECT_EQ(t.bPoints(), 2);
  EXPECT_EQ(t.nPoints(), 2);  // standings computed from the starting values
  EXPECT_EQ(t.nV(), 7);
  // FileLen + startsnr - 1: the team file holds record 0 and team 12 when the first comes.
  EXPECT_EQ(im.Team(102).Klubb(), "UTAN NUMMER");
  EXPECT_EQ(im.Team(103).Klubb(), "UTAN NUMMER 2");
  const int32_t juniorer = im.Team(20).ClassNdx();
  im.Class("JUNIORER");
  EXPECT_EQ(juniorer, im.league.db.ref(FileKind::Klass));
  EXPECT_EQ(im.league.db.UsedRecs(FileKind::KV), 4);
  EXPECT_EQ(im.Class("DIV 1").lagCount(), 1);
  EXPECT_EQ(im.Class("DAMER").GameCount0(), 1);
  EXPECT_EQ(im.league.port.boxes[0].text, ansi("Klassen ej definierad...JUNIORER Addera person."));
  // Names are logged in their printed form (a new competition prints them capitalised).
  for (const char* line : {
           "        .passed Felaktig startnummer finns: DIV 1 dNr:  12  Dubblett    0",
           "        .added  Felaktig Klass^: JUNIORER dNr:  20  Ny Klass    0",
           "        .passed Felaktig Klass^: OLDBOYS dNr:  21  Avböjd    0",
           "        .passed Felaktig startnummer ej 0..9999: DIV 1 dNr:12345  För Stort    0",
           "        .passed Felaktig tal utanför fältet: DIV 1 dNr:  22  Stort Tal    0",
       })
    EXPECT_TRUE(im.Logged(line)) << line;
}

TEST_F(LeagueImportTest, TeamLimitStopsTheFile) {
  Base();
  std::string file = "*Lag\n";
  for (int i = 1; i <= 170; ++i)
    file += std::to_string(i) + ",Lag " + std::to_string(i) + ",DIV 1\n";
  // 16 teams fit a class for the draw, but the import's own limit is the file's.
  EXPECT_FALSE(im.Import(file));
  EXPECT_EQ(im.league.db.UsedRecs(FileKind::KV), 0);  // the file whole or not at all
  EXPECT_EQ(im.reason, "Max antal [ 160] namn uppnått kan ej addera!");
}

TEST_F(LeagueImportTest, MemberLines) {
  Base();
  ASSERT_TRUE(
      im.Import("*Lag\n0001,Tallby IF,DIV 1\n"
                "*#0,Anna Lind,Byv. 2,Tallby,0611-123\n"
                "*#0,Bo Ek\n"                  // the leader again: overwritten
                "*#5,Pizzeria Rizzo,Torget\n"  // "zz" in a name is no tag
                "*#5,Carl Öst\n"               // entry 5 is named: the highest empty one
                "*#x,Fel\n"
                "0002,Utan medlemmar,DIV 1\n"
                "*#1,Dora\n"));
  league::KVRec t = im.Team(1);
  EXPECT_EQ(t.Person(0).adress.lines[0], "BO EK");
  EXPECT_EQ(t.Person(0).adress.lines[1], "");
  EXPECT_EQ(t.Person(5).adress.lines[0], "PIZZERIA RIZZO");
  EXPECT_EQ(t.Person(5).adress.lines[1], "Torget");
  EXPECT_EQ(t.Person(22).adress.lines[0], ansi("CARL ÖST"));
  EXPECT_EQ(t.Person(22).nr, 5);
  EXPECT_EQ(im.Team(2).Person(1).adress.lines[0], "DORA");
  EXPECT_TRUE(im.Logged("        felaktig adderad  \"*#x,Fel\""));

  // 22 members fill the team; the 23rd finds no entry.
  std::string file = "*Lag\n0003,Full,DIV 1\n";
  for (int m = 1; m <= 23; ++m) file += "*#" + std::to_string(m) + ",M" + std::to_string(m) + "\n";
  ASSERT_TRUE(im.Import(file));
  t = im.Team(3);
  for (int m = 1; m <= 22; ++m) EXPECT_EQ(t.Person(m).adress.lines[0], "M" + std::to_string(m));
  EXPECT_TRUE(im.Logged("        för många i lag  \"*#23,M23\""));
}

// The e-mail address is an optional sixth field of a member line, stored as the team form
// stores it (as written, and in capitals as the fifth line); the first five fields read the
// same with or without it.
TEST_F(LeagueImportTest, MemberEmailIsTheOptionalSixthField) {
  Base();
  const std::string longAddress = std::string(45, 'a') + "@x.se";
  ASSERT_TRUE(
      im.Import("*Lag\n0001,Tallby IF,DIV 1\n"
                "*#0,Anna Lind,Byv. 2,Tallby,0611-123,Anna.Lind@Example.se\n"
                "*#1,Anna Lind,Byv. 2,Tallby,0611-123\n"
                "*#2,Bo Ek,,,,\n"  // an empty sixth field is no address
                "*#3,,,,,Bara.Epost@Example.se\n"
                "*#4,Cia,,,," +
                longAddress + "\n"));
  const league::KVRec t = im.Team(1);
  const league::TPerson six = t.Person(0), five = t.Person(1);
  EXPECT_EQ(six.email, "Anna.Lind@Example.se");
  EXPECT_EQ(six.adress.lines[4], "ANNA.LIND@EXAMPLE.SE");
  EXPECT_EQ(five.email, "");
  EXPECT_EQ(five.adress.lines[4], "");
  for (size_t l = 0; l < 4; ++l) EXPECT_EQ(six.adress.lines[l], five.adress.lines[l]) << l;
  EXPECT_EQ(five.adress.lines[3], "0611-123");
  EXPECT_EQ(t.Person(2).email, "");
  EXPECT_EQ(t.Person(3).email, "Bara.Epost@Example.se");
  EXPECT_EQ(t.Person(3).adress.lines[0], "");
  EXPECT_EQ(t.Person(4).email, longAddress.substr(0, 40));
  EXPECT_EQ(t.Person(4).adress.lines[4], UpperSwe(longAddress.substr(0, 22)));
}

TEST_F(LeagueImportTest, TagsAndCommentsAndEndsOfFile) {
  // Without a competition every tag but "*Bas" ends the file.
  EXPECT_FALSE(im.Import("; hej\n*Lag\n0001,X,DIV 1\n"));
  EXPECT_EQ(im.reason, "Databas ej vald/ datafiler saknas!");
  EXPECT_TRUE(im.Logged("; hej"));
  Base();
  EXPECT_FALSE(im.Import("*Klasser\nA\n*Okänd\nB\n"));
  EXPECT_EQ(im.league.port.lastBoxUtf8(), "Okänd identifierare! Rad:    3");
  EXPECT_EQ(im.league.db.UsedRecs(FileKind::Klass), 2);  // "A" went with the file
  // The group of "*Bas" is 7 lines: a class tag in the middle drops the incomplete group, and
  // the competition closed by the tag is opened again.
  EXPECT_FALSE(im.Import("*Bas\nA,B\nC,2\n*Klasser\nX\n"));
  EXPECT_EQ(im.league.db.CurrentCompetition(), 1);
  EXPECT_TRUE(im.league.db.CompetitionOpen());
}

TEST_F(LeagueImportTest, PlayTimesAddAndChange) {
  Base();
  ASSERT_TRUE(im.Import("*Speldag\n2024-10-01 19:00,Anna,Tallbyhallen\n2024-10-08 19:00\n"));
  ASSERT_TRUE(
      im.Import("*Speldag\n2024-10-01 19:00,Bo\n2024-10-08 19:00 och mer text,,Hallen\n,\n"));
  EXPECT_EQ(im.league.db.UsedRecs(FileKind::Game), 2);
  const league::GameRec g = im.Time("2024-10-01 19:00");
  EXPECT_EQ(g.Chief(), "Bo");
  EXPECT_EQ(g.Arena(), "Tallbyhallen");  // an empty field keeps the value
  EXPECT_EQ(im.Time("2024-10-08 19:00").Arena(), "Hallen");
  // An empty key is no date and time (it was stored as "XXX").
  EXPECT_TRUE(
      im.Logged("        Speltiden måste vara ett datum och en tid som finns: "
                "ÅÅÅÅ-MM-DD TT:MM \",\""));
  EXPECT_TRUE(im.Logged("Adderade:   0 Modifierade:   2 Rader:   4"));
}

// A play time's date and time must exist; the draw's placeholders pass. A refused line is
// logged with its text, and the match after it, which has no play time to go to, is not read.
TEST(LeagueImportPlayTimes, MustExistOrBePlaceholders) {
  struct Case {
    const char* key;
    bool taken;
  } const cases[] = {
      {"2024-02-29 19:00", true},  {"Ändrtid031", true},
      {"ÄNDRTID7", true},          {"2025-13-45 25:99", false},
      {"2023-02-29 19:00", false}, {"2024-10-01 24:00", false},
      {"2024-10-01 19.00", false}, {"2024-10-01", false},
      {"Måndag 19:00", false},     {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    store::MemFileSystem mem;
    ImportEnv im{mem};
    im.start();
    ASSERT_TRUE(im.Import(std::string(kBaseLeague) + "*Lag\n1,A,DIV 1\n2,B,DIV 1\n"));
    const std::string line = std::string(c.key) + ",Ledare";
    ASSERT_TRUE(im.Import("*Speldag\n2024-09-01 19:00\n" + line + "\n*!1-2\n"));
    EXPECT_EQ(im.Time("2024-09-01 19:00").gCount(), 0);
    EXPECT_EQ(im.league.db.UsedRecs(FileKind::Game), c.taken ? 2 : 1);
    EXPECT_EQ(im.league.db.info().inmCount(), c.taken ? 1 : 0);
    EXPECT_EQ(im.Logged("        Speltiden måste vara ett datum och en tid som finns: "
                        "ÅÅÅÅ-MM-DD TT:MM \"" +
                        line + "\""),
              !c.taken);
    if (c.taken) {
      EXPECT_EQ(im.Time(ansi(c.key)).gCount(), 1);
    }
    EXPECT_EQ(im.Breaches(), std::vector<std::string>{});
  }
}

// A play time stored before the form refused such a text is no new play time: a file naming it
// (the draw's schedule file does) changes it and its matches come.
TEST(LeagueImportPlayTimes, AStoredPlayTimeIsTakenAsItIs) {
  store::MemFileSystem mem;
  ImportEnv im{mem};
  im.start();
  ASSERT_TRUE(im.Import(std::string(kBaseLeague) + "*Lag\n1,A,DIV 1\n2,B,DIV 1\n"));
  ASSERT_TRUE(im.league.addPlayTime("VECKA 38") > 0);
  ASSERT_TRUE(im.Import("*Speldag\nVECKA 38,Ny ledare\n*!1-2\n"));
  const league::GameRec g = im.Time("VECKA 38");
  EXPECT_EQ(g.Chief(), "Ny ledare");
  EXPECT_EQ(g.gCount(), 1);
  EXPECT_EQ(im.league.db.UsedRecs(FileKind::Game), 1);
  EXPECT_EQ(im.Breaches(), std::vector<std::string>{});
}

// Found by fuzzing: a play-time key whose cut dropped the one letter (0xD7) that kept its OEM
// byte (0x84) from being converted on reading; the index then held another key than the record.
// Such a key is no date and is refused now; a team name still reads back as stored.
TEST_F(LeagueImportTest, TextsReadBackAsStored) {
  Base();
  const std::string bytes =
      ligora::test::ReadFileBytes(std::string(LIGORA_FIXTURES) + "/exchange/fuzz_oem_key.txt");
  ASSERT_FALSE(bytes.empty());
  im.Import(cp1252ToUtf8(bytes));
  const int32_t timesBefore = im.league.db.UsedRecs(FileKind::Game);
  ASSERT_TRUE(im.Import("*Speldag\n2„024-09-24 18:30×,Chef\n*Lag\n5,„Citat,DIV 1\n"));
  EXPECT_EQ(im.league.db.UsedRecs(FileKind::Game), timesBefore);
  EXPECT_TRUE(
      im.Logged("        Speltiden måste vara ett datum och en tid som finns: "
                "ÅÅÅÅ-MM-DD TT:MM \"2„024-09-24 18:30×,Chef\""));
  EXPECT_EQ(im.Team(5).Klubb(), ansi("ÄCITAT"));
  // Found by fuzzing: in capitals "ì" becomes "I", and what is left (0x94) reads as OEM "ö".
  im.league.port.answers = {Answer::Yes};
  ASSERT_TRUE(im.Import("*Klasser\nì”k\n*Lag\n6,ì”,à”\n")) << im.reason;
  EXPECT_EQ(im.Class("IÖK").Bet(), ansi("IÖK"));
  EXPECT_EQ(im.Class("AÖ").Bet(), ansi("AÖ"));
  EXPECT_EQ(im.Team(6).Klubb(), ansi("IÖ"));
  // The fuzzer's own input (a class made by the team question); the check after the test holds.
  im.league.port.answers = {Answer::Yes, Answer::Yes, Answer::Yes};
  im.Import(cp1252ToUtf8(ligora::test::ReadFileBytes(std::string(LIGORA_FIXTURES) +
                                                     "/exchange/fuzz_upper_oem.txt")));
}

// A schedule file as the draw writes it: numbers without zeros, several matches a line.
constexpr char kTeams[] =
    "*Lag\n1,A,DIV 1\n2,B,DIV 1\n3,C,DIV 1\n4,D,DIV 1\n101,E,DAMER\n102,F,DAMER\n";
constexpr char kSchedule[] =
    "; lottning av spelfördelning: ligora\n*Speldag\n2024-10-01 19:00,Anna\n*!1-2,3-4,\n"
    "2024-10-08 19:00,Bo\n*!2-1,4-3,101-102,\n2024-10-15 19:00,\n*Lottad\n";

TEST_F(LeagueImportTest, ScheduleFileFillsSlotsAndLists) {
  Base();
  ASSERT_TRUE(im.Import(kTeams));
  ASSERT_TRUE(im.Import(kSchedule)) << im.reason;
  EXPECT_TRUE(info().Lottad());
  EXPECT_EQ(info().inmCount(), 5);
  const league::GameRec g = im.Time("2024-10-08 19:00");
  ASSERT_EQ(g.gCount(), 3);
  const league::KVRec a = im.Team(1), b = im.Team(2);
  const int32_t ta = a.dNr(), tb = b.dNr();
  EXPECT_EQ(g.G(1), (league::TMatchSlot{3, tb, ta, league::kNoScore, league::kNoScore}));
  EXPECT_EQ(a.encounterCount(), 2);
  EXPECT_EQ(a.Encounter(2).first, -b.dNr());
  EXPECT_EQ(im.Time("2024-10-15 19:00").gCount(), 0);
  // The same file again asks before it replaces the schedule; No ends the file untouched.
  im.league.port.answers = {Answer::No};
  EXPECT_FALSE(im.Import(kSchedule));
  EXPECT_EQ(im.league.port.lastBoxUtf8(),
            "Filen innehåller spelfördelning. Den gamla lottningen förstörs. OK?");
  EXPECT_EQ(info().inmCount(), 5);
  // Yes: the schedule is replaced and nothing is added.
  im.league.port.answers = {Answer::Yes};
  ASSERT_TRUE(im.Import(kSchedule));
  EXPECT_EQ(info().inmCount(), 5);
  EXPECT_EQ(im.Team(1).encounterCount(), 2);
}

TEST_F(LeagueImportTest, MatchTextErrors) {
  Base();
  ASSERT_TRUE(im.Import(kTeams));
  ASSERT_TRUE(im.Import("*Klasser\nDIV 1,1\n"));  // one meeting per pair
  struct Case {
    const char* text;
    const char* error;  // "" when none
    bool taken;         // a result error keeps the match, without its result
  } cases[] = {
      {"1-2=3", "Syntaxfel (resultat)! (-)", true},
      {"3-4=x-1", "Otillåtna tecken (resultat), numerer!", true},
      {"2-3=10001-3", "Resultat utanför 0..9998!", true},
      {"1-3=2-0", "", true},
      {"12", "Syntaxfel (lagnummer)! (-)", false},
      {"a-2", "Otillåtna tecken (lagnummer), numerer!", false},
      {"1-9", "Hittar ej lag enligt nummer!", false},
      {"1-99999", "Hittar ej lag enligt nummer!", false},
      {"1-1", "Lag inte spela mot sig själv!", false},
      {"1-101", "Olika klasser!", false},
      {"2-1", "Alla borta- och hemmamatcher förekommer redan!", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const int before = info().inmCount(), left = info().gameCount();
    ASSERT_TRUE(im.Import(std::string("*Speldag\n2024-10-01 19:00\n*!") + c.text + "\n"));
    EXPECT_EQ(info().inmCount(), before + (c.taken ? 1 : 0));
    EXPECT_EQ(info().gameCount(), left - (c.taken && !*c.error ? 1 : 0));
    if (*c.error) {
      EXPECT_TRUE(im.Logged(std::string("        ") + c.error + " \"" + c.text + "\""));
    }
    EXPECT_EQ(im.Breaches(), std::vector<std::string>{});
  }
}

TEST_F(LeagueImportTest, ResultsCountOnceAndSlotsAreReused) {
  Base();
  ASSERT_TRUE(im.Import(kTeams));
  const int left = info().gameCount();
  ASSERT_TRUE(im.Import("*Speldag\n2024-10-01 19:00\n*!1-2,3-4\n"));
  EXPECT_EQ(info().gameCount(), left);
  ASSERT_TRUE(im.Import("*Speldag\n2024-10-01 19:00\n*!1-2=3-1\n"));
  EXPECT_EQ(info().gameCount(), left - 1);
  EXPECT_EQ(im.Class("DIV 1").gameCount(), im.Class("DIV 1").GameCount0() - 1);
  ASSERT_TRUE(im.Import("*Speldag\n2024-10-01 19:00\n*!1-2=3-1,3-4\n"));
  EXPECT_EQ(info().gameCount(), left - 1);
  const league::GameRec g = im.Time("2024-10-01 19:00");
  EXPECT_EQ(g.gCount(), 2);
  EXPECT_EQ(g.G(1).score1, 3);
  EXPECT_EQ(info().inmCount(), 2);
  const league::KVRec a = im.Team(1);
  EXPECT_EQ(a.nWon(), 1);
  EXPECT_EQ(a.Encounter(1).score2, 1);
}

TEST_F(LeagueImportTest, SixteenSlotsAPlayTime) {
  Base();
  std::string teams = "*Klasser\nSTOR,4\n*Lag\n";
  for (int i = 1; i <= 9; ++i)
    teams += "20" + std::to_string(i) + ",L" + std::to_string(i) + ",STOR\n";
  ASSERT_TRUE(im.Import(teams));
  std::string line = "*Speldag\n2024-10-01 19:00\n*!";
  int matches = 0;
  for (int h = 1; h <= 9 && matches < 17; ++h)
    for (int a = h + 1; a <= 9 && matches < 17; ++a, ++matches)
      line += "20" + std::to_string(h) + "-20" + std::to_string(a) + ",";
  ASSERT_TRUE(im.Import(line + "\n"));
  EXPECT_EQ(im.Time("2024-10-01 19:00").gCount(), 16);
  EXPECT_EQ(info().inmCount(), 16);
  EXPECT_TRUE(im.Logged("        Speltiden har redan 16 matcher! \"203-205\""));
  EXPECT_EQ(im.Team(203).encounterCount(), 3);  // with 201, 202 and 204; not 205
  EXPECT_EQ(im.Team(205).encounterCount(), 2);
}

TEST_F(LeagueImportTest, ReplacingTheScheduleResetsStatisticsAndCounters) {
  Base();
  ASSERT_TRUE(im.Import(kTeams));
  ASSERT_TRUE(im.Import(
      "*Speldag\n2024-10-01 19:00\n*!1-2=3-0,3-4=1-1\n2024-10-08 19:00\n*!101-102=2-1\n*Lottad\n"));
  ASSERT_EQ(im.Team(1).nWon(), 1);
  im.league.port.answers = {Answer::Yes};
  ASSERT_TRUE(im.Import("*Speldag\n2024-10-08 19:00\n*!2-1\n"));
  EXPECT_EQ(info().inmCount(), 1);
  EXPECT_EQ(im.Time("2024-10-01 19:00").gCount(), 0);
  const league::KVRec a = im.Team(1);
  EXPECT_EQ(a.nWon(), 0);
  EXPECT_EQ(a.nPoints(), 0);
  EXPECT_EQ(a.encounterCount(), 1);
  EXPECT_EQ(im.Team(101).nGames(), 0);
  EXPECT_EQ(info().gameCount(), info().GameCount0());
  EXPECT_EQ(im.Class("DAMER").gameCount(), im.Class("DAMER").GameCount0());
}

// Replacing a schedule that holds results says how many go, and keeps it unless Ja is given:
// the question's default is No, and the log says what No did.
TEST_F(LeagueImportTest, ReplacingAScheduleWithResultsSaysHowManyAreLost) {
  const std::string question =
      "Filen innehåller spelfördelning. Den gamla lottningen förstörs. OK?";
  struct Text {
    int32_t results;
    std::string want;
  } const texts[] = {{0, question},
                     {1, question + "\n1 inmatat resultat går förlorat."},
                     {2, question + "\n2 inmatade resultat går förlorade."}};
  for (const Text& t : texts) EXPECT_EQ(cp1252ToUtf8(ReplaceScheduleQuestion(t.results)), t.want);

  Base();
  ASSERT_TRUE(im.Import(kTeams));
  ASSERT_TRUE(im.Import(
      "*Speldag\n2024-10-01 19:00\n*!1-2=3-0,3-4=1-1\n2024-10-08 19:00\n*!101-102\n*Lottad\n"));
  const auto snapshot = mem.Snapshot();
  // No answer given: the default, No.
  EXPECT_FALSE(im.Import(kSchedule));
  EXPECT_EQ(im.league.port.lastBoxUtf8(), texts[2].want);
  const std::string kept = "Lottningen lämnades som den var: filens matcher importerades inte.";
  EXPECT_EQ(im.reason, kept);
  EXPECT_EQ(im.league.messages.myMsg(), ansi(kept));
  const std::vector<std::string> log = im.Log();
  const auto at = std::find(log.begin(), log.end(), "        " + kept);
  ASSERT_NE(at, log.end()) << ::testing::PrintToString(log);
  EXPECT_EQ(log.back(), "IMPORT KLAR!");
  EXPECT_EQ(im.Time("2024-10-01 19:00").G(1).score1, 3);
  EXPECT_EQ(im.Team(1).nWon(), 1);
  for (const char* file : {"/data/kv01.DAT", "/data/klass01.DAT"})
    EXPECT_EQ(mem.Contents(file), snapshot.at(file)) << file;

  im.league.port.answers = {Answer::Yes};
  ASSERT_TRUE(im.Import(kSchedule)) << im.reason;
  EXPECT_FALSE(league::IsPlayed(im.Time("2024-10-01 19:00").G(1)));
  EXPECT_EQ(im.Team(1).nWon(), 0);
}

TEST_F(LeagueImportTest, SameFilesTwiceAddNothing) {
  Base();
  const std::string teams = std::string(kTeams) + "*#0,Ledare\n*#3,Medlem\n";
  ASSERT_TRUE(im.ImportAll({teams, kSchedule}));
  const auto snapshot = mem.Snapshot();
  im.league.port.answers = {Answer::Yes};
  ASSERT_TRUE(
      im.ImportAll({teams, "*Speldag\n2024-10-01 19:00,Anna\n2024-10-08 19:00,Bo\n", kSchedule}));
  EXPECT_EQ(im.league.db.UsedRecs(FileKind::KV), 6);
  EXPECT_EQ(im.league.db.UsedRecs(FileKind::Game), 3);
  EXPECT_EQ(im.Team(102).Person(0).adress.lines[0], "LEDARE");
  EXPECT_EQ(info().inmCount(), 5);
  for (const char* file : {"/data/kv01.DAT", "/data/game01.DAT", "/data/klass01.DAT"})
    EXPECT_EQ(mem.Contents(file), snapshot.at(file)) << file;
}

TEST_F(LeagueImportTest, LogListingOverSeveralFiles) {
  Base();
  ASSERT_TRUE(im.ImportAll({"*Klasser\nA\n", "*Klasser\nB\n"}));
  const std::vector<std::string> log = im.Log();
  EXPECT_EQ(im.log.title, "importlogg");
  EXPECT_FALSE(im.log.running);
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log[0], "LOGGLISTA IMPORT");
  EXPECT_EQ(log[2], std::string(28, '='));
  EXPECT_EQ(log[3], "importerar \"/in/f1.txt\"");
  EXPECT_EQ(log.back(), "IMPORT KLAR!");
  EXPECT_EQ(std::count(log.begin(), log.end(), "importerar \"*Klasser\""), 2);
  EXPECT_EQ(std::count(log.begin(), log.end(), "IMPORT KLAR!"), 1);

  // Cancel ends the listing and skips the files after it.
  im.league.port.abortAfterPolls = 0;
  EXPECT_FALSE(im.ImportAll({"*Klasser\nC\nD\n", "*Klasser\nE\n"}));
  EXPECT_TRUE(im.Logged("<< avbrutet >>"));
  EXPECT_EQ(im.Log().back(), "IMPORT KLAR!");
  int32_t r = 0;
  EXPECT_FALSE(im.league.db.FindKlass(league::kFindKey, "E", r));
}

}  // namespace
}  // namespace ligora::exchange::test

namespace ligora::exchange::test {
namespace {

// Every write of a schedule import failed in turn: whichever write fails, the play times and
// the teams' lists still agree and the counters follow them.
TEST(LeagueImportFaults, AFailedWriteLeavesTheLeagueConsistent) {
  constexpr char kResults[] =
      "*Speldag\n2024-10-01 19:00\n*!1-2=3-1,3-4\n2024-10-08 "
      "19:00\n*!2-1=0-0,4-3=2-2,101-102=1-0\n";
  for (long n = 1;; ++n) {
    SCOPED_TRACE(n);
    store::MemFileSystem mem;
    store::FaultFileSystem faults(mem);
    ImportEnv im(faults);
    im.inputs = &mem;
    im.start();
    ASSERT_TRUE(im.Import(std::string(kBaseLeague) + kTeams));
    faults.Clear();
    faults.FailNth(store::FaultFileSystem::Write, n);
    const bool complete = im.Import(kResults);
    faults.Clear();
    EXPECT_EQ(im.Breaches(), std::vector<std::string>{});
    if (complete) break;  // the n-th write came after the last one
    ASSERT_LT(n, 400) << "the import never completes";
  }
}

}  // namespace
}  // namespace ligora::exchange::test
