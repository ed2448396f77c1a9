// The backup ("säkerhetskopiera"): what it copies in which order, that the copy opens as the
// same competition, and that a folder is either left as it was or holds the whole backup.
#include <gtest/gtest.h>

#include <algorithm>

#include "league/Backup.h"
#include "league/Check.h"
#include "league/Season.h"
#include "shell/CompetitionCommands.h"
#include "support/CrashCheck.h"
#include "support/store/FaultFileSystem.h"
#include "support/store/MemFileSystem.h"

namespace ligora::test {
namespace {

using league::BackupCompetition;

struct Backup : ::testing::Test {
  store::MemFileSystem mem;
  store::FaultFileSystem fault{mem};
  LeagueEnv env{fault, "/data"};
  std::vector<std::string> before;
  std::vector<std::pair<std::string, std::string>> asked;  // caption, start folder

  void SetUp() override {
    BuildSeason(env);
    before = Describe(env.db);
  }
  bool Run(const std::string& folder) {
    env.port.progressBars.clear();
    return BackupCompetition(env.db, [&](const std::string& caption, const std::string& start) {
      asked.emplace_back(caption, start);
      return folder;
    });
  }
  std::vector<std::string> FilesIn(const std::string& dir) {
    std::vector<std::string> names;
    mem.List(dir, names);
    return names;
  }
  std::vector<std::string> ProgressTexts() {
    std::vector<std::string> out;
    for (const auto& [bar, text] : env.port.progressBars)
      out.push_back(std::to_string(bar) + " " + cp1252ToUtf8(text));
    return out;
  }
};

TEST_F(Backup, CopiesEveryFileInOrderAndOpensAsTheSameCompetition) {
  ASSERT_TRUE(Run("/backup/"));
  EXPECT_EQ(env.port.lastBoxUtf8(), "DuDiraRav nr.01 kopierad till /backup ..lyckad kopiering!!");
  auto line = [](int bar, const std::string& name) {
    return std::to_string(bar) + " \"/data/" + name + "\" --> \"/backup/" + name + "\" ..klart";
  };
  EXPECT_EQ(ProgressTexts(),
            (std::vector<std::string>{
                line(1, "tabora.DIA"), line(1, "tabora.DAT"),  // no index
                line(2, "klass01.IX"), line(2, "klass01.DIA"), line(2, "klass01.DAT"),
                line(3, "kv01.IX"), line(3, "kv01.DIA"), line(3, "kv01.DAT"), line(4, "game01.IX"),
                line(4, "game01.DIA"), line(4, "game01.DAT")}));
  EXPECT_EQ(env.port.progressCaptions.back(), "backup");
  ASSERT_TRUE(env.db.CompetitionOpen());
  EXPECT_EQ(env.db.CurrentCompetition(), 1);
  EXPECT_EQ(env.db.info().BackupPath(), "/backup");
  EXPECT_EQ(Describe(env.db), before);

  // The copy in an empty data directory is the same competition, its backup folder included.
  LeagueEnv copy(mem, "/backup");
  copy.start(1);
  copy.db.ReopenRemembered();
  ASSERT_TRUE(copy.db.CompetitionOpen());
  EXPECT_EQ(Describe(copy.db), before);
  EXPECT_TRUE(league::CheckCompetition(copy.db).empty());
  EXPECT_EQ(copy.db.info().BackupPath(), "/backup");

  // The next backup starts in the folder of the last one.
  Run("");
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], (std::pair<std::string, std::string>{"kopiera till...", ""}));
  EXPECT_EQ(asked[1].second, "/backup");
}

// The standings rules travel with the competition; another competition's stay behind.
TEST_F(Backup, CopiesTheStandingsRulesOfTheCompetition) {
  mem.SetContents("/data/tabellregler01.txt", "ligora-tabellregler 1\nvinster\n");
  mem.SetContents("/data/tabellregler02.txt", "ligora-tabellregler 1\ngjorda\n");
  ASSERT_TRUE(Run("/backup"));
  EXPECT_EQ(mem.Contents("/backup/tabellregler01.txt"), "ligora-tabellregler 1\nvinster\n");
  EXPECT_FALSE(mem.Exists("/backup/tabellregler02.txt"));
  EXPECT_EQ(ProgressTexts().back(),  // after the three files of the competition
            "1 \"/data/tabellregler01.txt\" --> \"/backup/tabellregler01.txt\" ..klart");
}

TEST_F(Backup, NeverReplacesAFileAndMixesNoOtherBackupIn) {
  // A file of the same name in the folder, in any letter case, or the data directory itself;
  // the progress line and the box name the file that stopped it.
  struct Case {
    const char* folder;
    const char* existing;  // put there first; empty: none
    const char* line;
    const char* there;  // the file the box names
  } const cases[] = {
      {"/b1", "kv01.DAT", "3 \"/data/kv01.DAT\" --> \"/b1/kv01.DAT\" ..error", "/b1/kv01.DAT"},
      {"/b2", "KLASS01.dat", "2 \"/data/klass01.DAT\" --> \"/b2/klass01.DAT\" ..error",
       "/b2/KLASS01.dat"},
      {"/b3", "game01.IX", "4 \"/data/game01.IX\" --> \"/b3/game01.IX\" ..error", "/b3/game01.IX"},
      {"/data", "", "1 \"/data/tabora.DIA\" --> \"/data/tabora.DIA\" ..error", "/data/tabora.DIA"},
  };
  for (const Case& c : cases) {
    const std::string folder = c.folder;
    if (*c.existing) mem.SetContents(folder + "/" + c.existing, "older backup");
    const auto image = mem.Snapshot();
    env.port.boxes.clear();
    EXPECT_FALSE(Run(folder)) << folder;
    EXPECT_EQ(env.port.lastBoxUtf8(),
              "Fel vid kopiering!! Filen \"" + std::string(c.there) + "\" finns redan.")
        << folder;
    EXPECT_EQ(ProgressTexts(), std::vector<std::string>{c.line}) << folder;
    // Nothing copied; only the competition record took the folder.
    auto after = mem.Snapshot();
    after.erase("/data/tabora.DAT");
    auto was = image;
    was.erase("/data/tabora.DAT");
    EXPECT_TRUE(after == was) << folder;
    EXPECT_TRUE(env.db.CompetitionOpen()) << folder;
  }
}

TEST_F(Backup, AFailedCopyTakesBackWhatItCopied) {
  fault.Clear();
  ASSERT_TRUE(Run("/clean"));
  const long writes = fault.Count(store::FaultFileSystem::Write);
  const long syncs = fault.Count(store::FaultFileSystem::Sync);
  int runs = 0;
  using Op = store::FaultFileSystem::Op;
  for (Op op : {Op::Write, Op::Sync}) {
    for (long k = 1; k <= (op == Op::Write ? writes : syncs); ++k) {
      const std::string folder = "/b" + std::to_string(op) + "-" + std::to_string(k);
      fault.Clear();
      fault.FailNth(op, k);
      const size_t boxes = env.port.boxes.size();
      const bool ok = Run(folder);
      fault.Clear();
      // The fault hit the backup (the folder is empty) or only the reopening (all of it is there).
      const size_t files = FilesIn(folder).size();
      EXPECT_TRUE(ok ? files == 11 : files == 0) << folder << ": " << files << " files";
      // A failed copy says so; a competition record that could not be saved first stops the
      // backup with the store's own message.
      if (!ok) {
        EXPECT_GT(env.port.boxes.size(), boxes) << folder;
      }
      if (!env.db.CompetitionOpen()) shell::MenuSelectCompetition(env.db, 1);
      ASSERT_TRUE(env.db.CompetitionOpen()) << folder;
      EXPECT_EQ(Describe(env.db), before) << folder;
      ++runs;
    }
  }
  EXPECT_GT(runs, 20);
}

// A crash at any event of a backup, with any part of what was not synced on the disk: the
// competition is as it was, and every file in the backup folder is whole or absent, never
// half-copied under its name; a backup that reported success is there whole.
TEST_F(Backup, ACrashLeavesTheCompetitionAndOnlyWholeCopies) {
  EXPECT_TRUE(env.db.ShutDown());
  std::string competition;
  for (const std::string& line : before) competition += line + "\n";
  CrashCase backup{"backup",
                   [](store::FaultFileSystem& fs) {
                     LeagueEnv e(fs, "/data");
                     e.start(1);
                     e.db.ReopenRemembered();
                     return BackupCompetition(e.db, [](const std::string&, const std::string&) {
                       return std::string("/backup");
                     });
                   },
                   [](store::MemFileSystem& disk) {
                     std::vector<std::string> names;
                     disk.List("/backup", names);
                     std::string copies;
                     for (const std::string& n : names)
                       if (n.find(".copytmp") == std::string::npos)
                         copies += n + (disk.Contents("/backup/" + n) == disk.Contents("/data/" + n)
                                            ? " whole\n"
                                            : " damaged\n");
                     LeagueEnv later(disk, "/data");
                     later.start(1);
                     later.db.ReopenRemembered();
                     std::string state;
                     for (const std::string& line : Describe(later.db)) state += line + "\n";
                     return state + "--\n" + copies;
                   },
                   [competition](const std::string& state) {
                     return state.rfind(competition + "--\n", 0) == 0 &&
                            state.find(" damaged") == std::string::npos;
                   }};
  const CrashResult r = CheckCrashes(mem, backup, CrashSeeds(4));
  EXPECT_EQ(r.breachCount, 0) << ::testing::PrintToString(r.breaches);
  store::MemFileSystem disk;
  disk.Restore(mem.Snapshot());
  const std::string after = backup.recover(disk);
  EXPECT_EQ(after.rfind(competition + "--\n", 0), 0u) << after;
  EXPECT_EQ(static_cast<size_t>(std::count(after.begin(), after.end(), '\n')),
            before.size() + 1 + 11)
      << after;
  EXPECT_EQ(after.find(" damaged"), std::string::npos) << after;
}

TEST(BackupWithout, ACompetitionCopiesTheCompetitionFileOnly) {
  store::MemFileSystem mem;
  LeagueEnv env(mem, "/data");
  env.start();
  env.createDataFiles();
  ASSERT_EQ(env.addCompetition("Korpen"), 1);
  EXPECT_TRUE(env.db.CloseCompetition());
  ASSERT_TRUE(
      BackupCompetition(env.db, [](const std::string&, const std::string&) { return "/b"; }));
  std::vector<std::string> names;
  mem.List("/b", names);
  EXPECT_EQ(names, (std::vector<std::string>{"tabora.DAT", "tabora.DIA"}));
  EXPECT_EQ(env.port.lastBoxUtf8(), "DuDiraRav nr.00 kopierad till /b ..lyckad kopiering!!");
}

TEST_F(Backup, CancelledFolderChoiceChangesNothing) {
  const auto image = mem.Snapshot();
  EXPECT_FALSE(Run(""));
  EXPECT_TRUE(mem.Snapshot() == image);
  EXPECT_TRUE(env.db.CompetitionOpen());
  EXPECT_TRUE(env.port.boxes.empty());
}

}  // namespace
}  // namespace ligora::test
