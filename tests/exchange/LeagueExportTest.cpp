/*
 * Each export kind of the league that BuildExportLeague makes is checked against a fixture file,
 * byte for byte, with a per-line view so that a failure names the line. The fixture class keeps an
 * in-memory file system and a league environment. Build fills competition 1, and Export writes one
 * kind and returns the bytes. Further tests cover the lower-case option and the undrawn schedule,
 * the menu command with its file dialog, folder and cancel, and stored commas that are written as
 * blanks and named.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "common/TextUtils.h"
#include "exchange/ExportLeague.h"
#include "exchange/LeagueExport.h"
#include "support/TempDir.h"
#include "support/store/MemFileSystem.h"
#include "textfile/TextFileEnv.h"

namespace ligora::exchange::test {
namespace {

// Splits on CR LF and converts each line from cp1252 to UTF-8, so the expected strings can be
// written as UTF-8.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t p; (p = bytes.find("\r\n", start)) != std::string::npos; start = p + 2)
    out.push_back(cp1252ToUtf8(bytes.substr(start, p - start)));
  // A tail with no CR LF is kept but marked, so a missing final line end shows as a differing
  // line: "a\r\nb" gives {"a", "<no CR LF> b"}.
  if (start < bytes.size()) out.push_back("<no CR LF> " + cp1252ToUtf8(bytes.substr(start)));
  return out;
}

// Compares line by line, so a failure names the line.
void ExpectFixture(const std::string& bytes, const std::string& fixture) {
  const std::string expected =
      ligora::test::ReadFileBytes(std::string(LIGORA_FIXTURES) + "/exchange/" + fixture);
  // An empty result means the fixture could not be read, and stopping here avoids reporting every
  // exported line as extra.
  ASSERT_FALSE(expected.empty()) << fixture;
  const auto got = Lines(bytes), want = Lines(expected);
  // Runs to the longer list, so each unmatched line shows as "<missing>" or "<extra>" next to its
  // counterpart.
  for (size_t i = 0; i < std::max(got.size(), want.size()); ++i)
    EXPECT_EQ(i < got.size() ? got[i] : "<missing>", i < want.size() ? want[i] : "<extra>")
        << fixture << " line " << i + 1;
  // The line view only locates a difference; this comparison is the final check of the exact file.
  EXPECT_EQ(bytes, expected) << fixture;
}

struct LeagueExportTest : ::testing::Test {
  store::MemFileSystem files;
  ligora::test::LeagueEnv league{files, "/data"};

  void Build(bool gemen, bool lottad) { BuildExportLeague(league, gemen, lottad); }
  // No chooser is given, so the export goes straight to the same path on every call and the bytes
  // are read back from memory.
  std::string Export(ExportKind kind) {
    const textfile::IxportEnv env{files,        league.messages, league.progress,
                                  league.clock, nullptr,         "LigoRW64.2024 240416"};
    EXPECT_TRUE(ExportLeagueToFile(league.db, env, kind, "/exp/out.kvw"));
    return files.Contents("/exp/out.kvw");
  }
};

TEST_F(LeagueExportTest, EachExportWritesItsLines) {
  Build(/*gemen=*/false, /*lottad=*/true);
  struct Case {
    ExportKind kind;
    const char* fixture;
  } cases[] = {
      {ExportKind::Tavling, "tavling.kvw"},   {ExportKind::Klasser, "klasser.kvw"},
      {ExportKind::Lag, "lag.kvw"},           {ExportKind::Spelmoten, "spelmoten.kvw"},
      {ExportKind::Resultat, "resultat.kvw"},
  };
  for (const Case& c : cases) ExpectFixture(Export(c.kind), c.fixture);
}

TEST_F(LeagueExportTest, LowerCaseOptionAndUndrawnSchedule) {
  Build(/*gemen=*/true, /*lottad=*/false);
  ExpectFixture(Export(ExportKind::Lag), "lag_gemen.kvw");
  const auto lines = Lines(Export(ExportKind::Spelmoten));
  EXPECT_EQ(lines.back(), "*!0002-0001");  // no "*Lottad" at the end
}
TEST_F(LeagueExportTest, MenuCommandDialogFolderAndCancel) {
  Build(/*gemen=*/false, /*lottad=*/true);
  textfile::test::ScriptedChooser chooser;
  const textfile::IxportEnv env{files,        league.messages, league.progress,
                                league.clock, &chooser,        "LigoRW64.2024 240416"};
  std::string folder = "/exp";
  // With no answer queued the dialog counts as cancelled, so the export fails and the folder is
  // left as it was. The one recorded request shows what the dialog was offered.
  EXPECT_FALSE(RunLeagueExport(league.db, env, ExportKind::Lag, folder));
  EXPECT_EQ(folder, "/exp");
  ASSERT_EQ(chooser.requests.size(), 1u);
  EXPECT_EQ(chooser.requests[0].folder, "/exp");
  EXPECT_EQ(chooser.requests[0].fileName, "lag.kvw");
  EXPECT_EQ(chooser.requests[0].defaultExt, "kvw");
  EXPECT_EQ(chooser.requests[0].mode, textfile::Mode::Create);

  // A chosen path moves the folder to that path's directory, "/ut", for the next dialog.
  chooser.answers.push_back("/ut/lagen.kvw");
  EXPECT_TRUE(RunLeagueExport(league.db, env, ExportKind::Lag, folder));
  EXPECT_EQ(folder, "/ut");
  ExpectFixture(files.Contents("/ut/lagen.kvw"), "lag.kvw");
  // The line count is right-aligned in four places, followed by the elapsed time.
  EXPECT_EQ(league.myMsg(), "Import/export av   12 rader 000:00");
  EXPECT_EQ(league.port.progressCaptions.back(), "/ut/lagen.kvw");

  // Cancel after the first team: the lines written so far are kept, and the export does not
  // count as done.
  league.port.abortAfterPolls = 0;
  EXPECT_FALSE(ExportLeagueToFile(league.db, env, ExportKind::Lag, "/ut/avbrutet.kvw"));
  const auto lines = Lines(files.Contents("/ut/avbrutet.kvw"));
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[4], "0001,tallby if,DIV 1,3,2,5,7");
  EXPECT_EQ(lines[8], "*#7,carl öst,,Tallby,");
  EXPECT_TRUE(league.port.boxes.empty());  // no comma met
}

// Texts stored before the dialogs refused a comma: each comma is written as a blank, so every
// line keeps its fields, and the closing text and an information box name the records.
TEST_F(LeagueExportTest, StoredCommasAreWrittenAsBlanksAndNamed) {
  Build(/*gemen=*/false, /*lottad=*/false);
  league::LeagueDb& db = league.db;
  league::InfoRec& i = db.info();
  i.setTvl(ansi("Korpserien, 2024"));
  i.setBGiroNr("5050,1055");
  league::TAdress k = i.Kontakt(1);
  k.lines[2] = "123 45 Tallby, Norr";
  k.lines[4] = "fem, rader";  // not exported
  i.setKontakt(1, k);
  ASSERT_TRUE(db.SaveCompetition(1));
  ASSERT_TRUE(league.addClass("HERRAR, B") > 0);
  int32_t r = 0;
  ASSERT_TRUE(db.FindKV(league::kFindKey, "0001", r));
  db.kv().setKlubb(ansi("Ränna, Tå & Co"));
  league::TPerson p = db.kv().Person(1);
  p.adress.lines[1] = "Byv, 3";
  p.email = "bo,ek@x.se";
  db.kv().setPerson(1, p);
  ASSERT_TRUE(db.UpdateKV());
  ASSERT_TRUE(db.FindKV(league::kFindKey, "0002", r));
  p = db.kv().Person(3);
  p.nr = 3;
  p.adress.lines[0] = "Eva, Ek";
  db.kv().setPerson(3, p);
  ASSERT_TRUE(db.UpdateKV());
  ASSERT_TRUE(db.FindGame(league::kFindKey, "2024-09-24 18:30", r));
  db.game().setChief("Anna, Bo");
  db.game().setArena("Hall A,B");
  ASSERT_TRUE(db.UpdateGame());

  struct Case {
    ExportKind kind;
    std::vector<std::string> lines;  // lines the file holds
    // The texts the closing message and the box name, one per record with a comma, in the order
    // met. Team 0001 is named once although its name, street and e-mail all hold commas, and team
    // 0002 is named for its member 3.
    std::vector<std::string> records;
  } const cases[] = {
      {ExportKind::Tavling,
       {"Korpserien  2024,2", "Tallby Korpen,12 34 56-6,5050 1055,650.00,BN,X",
        "Åsa Berg,Storgatan 1,123 45 Tallby  Norr,070-111 22 33,"},
       {"tävling Korpserien, 2024"}},
      {ExportKind::Klasser, {PadRight("HERRAR  B", ' ', 22) + ",2,2,1,0001"}, {"klass HERRAR, B"}},
      {ExportKind::Lag,
       {"0001,Ränna  Tå & Co,DIV 1,3,2,5,7", "*#1,BO EK,Byv  3,,,bo ek@x.se", "*#3,Eva  Ek,,,"},
       {"lag 0001 Ränna, Tå & Co", "lag 0002 ifk öster"}},
      {ExportKind::Spelmoten, {"2024-09-24 18:30,Anna  Bo,Hall A B"}, {"speltid 2024-09-24 18:30"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    // Cleared for each case so that only this export's box is counted.
    league.port.boxes.clear();
    const auto lines = Lines(Export(c.kind));
    for (const std::string& want : c.lines)
      EXPECT_NE(std::find(lines.begin(), lines.end(), want), lines.end()) << want;
    // The status line joins the records with "; ", while the box puts each on its own line under a
    // heading. The team case gives "lag 0001 Ränna, Tå & Co; lag 0002 ifk öster".
    std::string list, box = "Kommatecken skrivna som blanksteg i:";
    for (const std::string& rec : c.records) {
      list += (list.empty() ? "" : "; ") + rec;
      box += "\n" + rec;
    }
    // The count is the number of lines actually read back, padded to four places as in "  12".
    EXPECT_EQ(league.myMsg(), "Import/export av " +
                                  IntToStrS(static_cast<int64_t>(lines.size()), 4) +
                                  " rader 000:00, kommatecken skrivna som blanksteg i: " + list);
    ASSERT_EQ(league.port.boxes.size(), 1u);
    EXPECT_EQ(league.port.boxes[0].kind, BoxKind::Info);
    EXPECT_EQ(cp1252ToUtf8(league.port.boxes[0].text), box);
  }
}

}  // namespace
}  // namespace ligora::exchange::test
