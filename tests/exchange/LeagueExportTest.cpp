#include <gtest/gtest.h>

#include "exchange/ExchangeEnv.h"
#include "exchange/ExportLeague.h"
#include "exchange/LeagueExport.h"
#include "support/TempDir.h"

namespace ligora::exchange::test {
namespace {

std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t p; (p = bytes.find("\r\n", start)) != std::string::npos; start = p + 2)
    out.push_back(cp1252ToUtf8(bytes.substr(start, p - start)));
  if (start < bytes.size()) out.push_back("<no CR LF> " + cp1252ToUtf8(bytes.substr(start)));
  return out;
}

// Compares line by line, so a failure names the line.
void ExpectFixture(const std::string& bytes, const std::string& fixture) {
  const std::string expected =
      ligora::test::ReadFileBytes(std::string(LIGORA_FIXTURES) + "/exchange/" + fixture);
  ASSERT_FALSE(expected.empty()) << fixture;
  const auto got = Lines(bytes), want = Lines(expected);
  for (size_t i = 0; i < std::max(got.size(), want.size()); ++i)
    EXPECT_EQ(i < got.size() ? got[i] : "<missing>", i < want.size() ? want[i] : "<extra>")
        << fixture << " line " << i + 1;
  EXPECT_EQ(bytes, expected) << fixture;
}

struct LeagueExportTest : ::testing::Test {
  store::MemFileSystem files;
  ligora::test::LeagueEnv league{files, "/data"};

  void Build(bool gemen, bool lottad) { BuildExportLeague(league, gemen, lottad); }
  std::string Export(ExportKind kind) {
    const IxportEnv env{files,        league.messages, league.progress,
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
  ScriptedChooser chooser;
  const IxportEnv env{files,        league.messages, league.progress,
                      league.clock, &chooser,        "LigoRW64.2024 240416"};
  std::string folder = "/exp";
  EXPECT_FALSE(RunLeagueExport(league.db, env, ExportKind::Lag, folder));
  EXPECT_EQ(folder, "/exp");
  ASSERT_EQ(chooser.requests.size(), 1u);
  EXPECT_EQ(chooser.requests[0].folder, "/exp");
  EXPECT_EQ(chooser.requests[0].fileName, "lag.kvw");
  EXPECT_EQ(chooser.requests[0].defaultExt, "kvw");
  EXPECT_EQ(chooser.requests[0].mode, Mode::Create);

  chooser.answers.push_back("/ut/lagen.kvw");
  EXPECT_TRUE(RunLeagueExport(league.db, env, ExportKind::Lag, folder));
  EXPECT_EQ(folder, "/ut");
  ExpectFixture(files.Contents("/ut/lagen.kvw"), "lag.kvw");
  EXPECT_EQ(league.myMsg(), "Import/export av   11 rader 000:00");
  EXPECT_EQ(league.port.progressCaptions.back(), "/ut/lagen.kvw");

  // Cancel after the first team: the lines written so far are kept, and the export does not
  // count as done.
  league.port.abortAfterPolls = 0;
  EXPECT_FALSE(ExportLeagueToFile(league.db, env, ExportKind::Lag, "/ut/avbrutet.kvw"));
  const auto lines = Lines(files.Contents("/ut/avbrutet.kvw"));
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[4], "0001,tallby if,DIV 1,3,2,5,7");
  EXPECT_EQ(lines[7], "*#7,carl öst,,Tallby,");
}

}  // namespace
}  // namespace ligora::exchange::test
