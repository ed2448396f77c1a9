// ligora-cli backup and rebuild on real files, against the league core's own view.
#include <gtest/gtest.h>

#include <filesystem>

#include "league/Season.h"
#include "support/RunCli.h"

namespace ligora::test {
namespace {

CliResult RunIn(const std::string& dir, std::vector<std::string> args) {
  args.insert(args.begin(), {"--data", dir});
  return RunCli(LIGORA_CLI, args);
}

std::vector<std::string> DescribeIn(const std::string& dir) {
  LeagueEnv env(store::RealFileSystem(), dir);
  env.start(1);
  env.db.ReopenRemembered();
  EXPECT_TRUE(env.db.CompetitionOpen()) << dir;
  return Describe(env.db);
}

TEST(MaintenanceCli, RebuildAndBackupKeepTheSeason) {
  TempDir data, backup;
  std::vector<std::string> before;
  {
    LeagueEnv env(store::RealFileSystem(), data.str());
    BuildSeason(env);
    before = Describe(env.db);
  }

  CliResult r = RunIn(data.str(), {"rebuild", "1"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "indexbygger 01: 3 klasser, 7 lag, 3 speltider ...klart!!\n");
  r = RunIn(data.str(), {"check", "1"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(DescribeIn(data.str()), before);
  for (const auto& e : std::filesystem::directory_iterator(data.path()))
    EXPECT_NE(e.path().filename().string().rfind("filetmp", 0), 0u) << e.path();

  r = RunIn(data.str(), {"backup", "1", backup.str()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err,
            "info: DuDiraRav nr.01 kopierad till " + backup.str() + " ..lyckad kopiering!!\n");
  r = RunIn(backup.str(), {"check", "1"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(DescribeIn(backup.str()), before);

  // A second backup into the same folder is refused and leaves it as it was.
  const std::string classes = ReadFileBytes(backup / "klass01.DAT");
  r = RunIn(data.str(), {"backup", "1", backup.str()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "info: Fel vid kopiering!! Filen \"" + (backup / "tabora.DIA").string() +
                       "\" finns redan.\n");
  EXPECT_EQ(ReadFileBytes(backup / "klass01.DAT"), classes);
}

TEST(MaintenanceCli, WrongUse) {
  TempDir data;
  struct Case {
    std::vector<std::string> args;
    int status;
  } const cases[] = {
      {{"rebuild"}, 2},      {{"rebuild", "11"}, 2},
      {{"backup", "1"}, 2},  {{"backup", "1", (data / "finns-inte").string()}, 1},
      {{"rebuild", "1"}, 1},  // no data files
  };
  for (const Case& c : cases)
    EXPECT_EQ(RunIn(data.str(), c.args).status, c.status) << c.args.back();
}

}  // namespace
}  // namespace ligora::test
