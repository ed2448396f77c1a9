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

// The backup folder is made when it is missing, one level only; what is not a folder, or
// cannot be made, is said and nothing is copied.
TEST(MaintenanceCli, BackupMakesItsFolder) {
  TempDir data, out;
  {
    LeagueEnv env(store::RealFileSystem(), data.str());
    BuildSeason(env);
  }
  WriteFileBytes(out / "fil", "x");
  struct Case {
    std::string dir;
    int status;
    std::string err;  // after the outcome box of a backup that ran
  } const cases[] = {
      {(out / "ny").string(), 0, ""},
      {(out / "ny2/").string(), 0, ""},
      {(out / "saknas" / "ny").string(), 1,
       "katalogen finns inte: " + (out / "saknas").string() + "\n"},
      {(out / "fil").string(), 1, (out / "fil").string() + " är ingen katalog\n"},
      {(out / "fil" / "ny").string(), 1, "katalogen finns inte: " + (out / "fil").string() + "\n"},
      {"/sys/ligora-backup", 1, "kan inte skapa katalogen /sys/ligora-backup\n"},
  };
  for (const Case& c : cases) {
    const CliResult r = RunIn(data.str(), {"backup", "1", c.dir});
    EXPECT_EQ(r.status, c.status) << c.dir << ": " << r.err;
    if (c.status == 0) {
      EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(c.dir) / "kv01.DAT")) << c.dir;
    } else {
      EXPECT_EQ(r.err, c.err) << c.dir;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(out / "saknas"));
}

// A data directory whose competition another program holds open (as a running ligora does)
// is said to be in use, in the program's words; nothing is said of a missing competition.
TEST(MaintenanceCli, ADataDirectoryInUseIsSaidToBe) {
  TempDir data, backup;
  LeagueEnv env(store::RealFileSystem(), data.str());
  BuildSeason(env);
  ASSERT_TRUE(env.db.CompetitionOpen());  // its files locked, as the window keeps them
  for (const std::vector<std::string>& args : {std::vector<std::string>{"classes", "1"},
                                               {"backup", "1", (backup / "b").string()},
                                               {"rebuild", "1"}}) {
    const CliResult r = RunIn(data.str(), args);
    EXPECT_EQ(r.status, 1) << args[0];
    EXPECT_EQ(r.err, "info: databiblioteket används av en annan ligora (" + data.str() + ")\n")
        << args[0];
  }
  EXPECT_FALSE(std::filesystem::exists(backup / "b"));
  // Closed, the same commands work.
  ASSERT_TRUE(env.db.CloseCompetition());
  EXPECT_EQ(RunIn(data.str(), {"classes", "1"}).status, 0);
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
