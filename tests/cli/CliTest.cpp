/*
 * Runs the ligora-cli binary as a child process and checks its exit status and output. Status 0 is
 * success, 1 is a command that fails on its data, and 2 is wrong usage. The tests cover help and
 * version, message texts, the settings listing, creating data files and listing competitions, pair
 * generation, and a printed test page that qpdf must accept.
 */
#include <gtest/gtest.h>

#include "support/RunCli.h"
#include "support/TempDir.h"

namespace ligora::test {
namespace {

TEST(Cli, HelpVersionAndUsageErrors) {
  CliResult help = RunCli(LIGORA_CLI, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--data KATALOG"), std::string::npos);
  EXPECT_NE(help.out.find("message N"), std::string::npos);

  CliResult version = RunCli(LIGORA_CLI, {"--version"});
  EXPECT_EQ(version.status, 0);
  // rfind with position 0 can only match at the start, so this is a prefix test.
  EXPECT_EQ(version.out.rfind("ligora-cli ", 0), 0u);

  EXPECT_EQ(RunCli(LIGORA_CLI, {}).status, 2);
  EXPECT_EQ(RunCli(LIGORA_CLI, {"no-such-command"}).status, 2);
  EXPECT_EQ(RunCli(LIGORA_CLI, {"--data"}).status, 2);
  // 2026 is not a leap year, so 30 February is refused as usage (status 2), while 28 February
  // runs.
  EXPECT_EQ(RunCli(LIGORA_CLI, {"--now", "2026-02-30 10:00:00", "settings"}).status, 2);
  EXPECT_EQ(RunCli(LIGORA_CLI, {"--now", "2026-02-28 10:00:00", "settings"}).status, 0);
}

TEST(Cli, MessageTextsAreUtf8) {
  CliResult r = RunCli(LIGORA_CLI, {"message", "10180"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "Btree: Reparationsförsöket misslyckades\n");
  EXPECT_EQ(RunCli(LIGORA_CLI, {"message", "x"}).status, 2);
}

}  // namespace
}  // namespace ligora::test

namespace ligora::test {
namespace {

// Counts lines of a text.
size_t lines(const std::string& s) {
  size_t n = 0;
  // Counts newline characters, so a last line without '\n' is not counted: "a\nb" gives 1.
  for (char c : s) n += c == '\n';
  return n;
}

TEST(Cli, SettingsFileIsCreatedWithDefaults) {
  CliResult r = RunCli(LIGORA_CLI, {"settings"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("etikettinställning\t1\tLaser 3x8\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("rapportinställning\t1\tarial.stående\n"), std::string::npos);
  EXPECT_NE(r.out.find("tävling\t0\n"), std::string::npos);
}

TEST(Cli, DataFilesCompetitionsAndChecks) {
  TempDir dir;
  // Before create-datafiles the empty folder has nothing to list, and the command fails with
  // status 1.
  EXPECT_EQ(RunCli(LIGORA_CLI, {"--data", dir.str(), "competitions"}).status, 1);
  ASSERT_EQ(RunCli(LIGORA_CLI, {"--data", dir.str(), "create-datafiles"}).status, 0);
  CliResult list = RunCli(LIGORA_CLI, {"--data", dir.str(), "competitions"});
  ASSERT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(lines(list.out), 10u);
  // The listing starts with competition 1, shown as vakant with 0.
  EXPECT_EQ(list.out.rfind("1\tvakant\t0\n", 0), 0u);
  // The store's own check accepts the competition file it wrote.
  EXPECT_EQ(RunCli(LIGORA_CLI, {"store", "check", (dir / "tabora").string()}).status, 0);
  // Asking for the teams of competition 1, the vakant one, fails with status 1 rather than
  // printing an empty list.
  EXPECT_EQ(RunCli(LIGORA_CLI, {"--data", dir.str(), "teams", "1"}).status, 1);
}

TEST(Cli, PairsAndPrintTest) {
  CliResult pairs = RunCli(LIGORA_CLI, {"pairs", "4", "--rounds", "1"});
  ASSERT_EQ(pairs.status, 0);
  // Four teams meeting once each: 4·3/2 = 6 pairs, one line per match.
  EXPECT_EQ(lines(pairs.out), 6u);  // 4 teams: 6 matches in one round
  EXPECT_EQ(RunCli(LIGORA_CLI, {"pairs", "x"}).status, 2);

  TempDir dir;
  const std::string pdf = (dir / "prov.pdf").string();
  CliResult print = RunCli(LIGORA_CLI, {"print-test", pdf});
  ASSERT_EQ(print.status, 0) << print.err;
  // qpdf --check exits 0 only when the file parses as a well-formed PDF.
  EXPECT_EQ(RunCli("/usr/bin/qpdf", {"--check", pdf}).status, 0);
}

}  // namespace
}  // namespace ligora::test
