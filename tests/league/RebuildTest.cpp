// The index rebuild ("indexbygg") on a season with holes in every file, and what a fault or a
// crash at any point of it leaves.
#include <gtest/gtest.h>

#include <memory>

#include "league/Check.h"
#include "league/DirFaults.h"
#include "league/Rebuild.h"
#include "league/Season.h"
#include "shell/CompetitionCommands.h"
#include "support/CrashCheck.h"
#include "support/store/FaultFileSystem.h"
#include "support/store/MemFileSystem.h"

namespace ligora::test {
namespace {

using league::RebuildIndexes;

std::vector<std::string> Breaches(league::LeagueDb& db) {
  std::vector<std::string> out;
  for (const std::string& b : league::CheckCompetition(db)) out.push_back(cp1252ToUtf8(b));
  return out;
}

// Names in the data directory that a rebuild uses.
std::vector<std::string> Leftovers(store::FileSystem& fs) {
  std::vector<std::string> names, out;
  fs.List("/data", names);
  for (const std::string& n : names)
    if (n.rfind("filetmp", 0) == 0) out.push_back(n);
  return out;
}

struct Rebuild : ::testing::Test {
  store::MemFileSystem mem;
  store::FaultFileSystem fault{mem};
  DirFaults dirs{fault};
  std::unique_ptr<LeagueEnv> env = std::make_unique<LeagueEnv>(dirs, "/data");
  Season s;
  std::vector<std::string> before, standings;

  void SetUp() override {
    s = BuildSeason(*env);
    ASSERT_EQ(Breaches(env->db), std::vector<std::string>{});
    before = Describe(env->db);
    standings = Standings(env->db);
  }

  struct Counts {
    long calls[store::FaultFileSystem::OpCount] = {};
    long folder = 0;
  };
  store::MemFileSystem::Image image;

  // A rebuild of the competition as saved in `image`, with a fault or crash armed just before;
  // `after` looks at it while it is still open.
  void RebuildFrom(const std::function<void()>& arm,
                   const std::function<void(LeagueEnv&, bool)>& after = {}) {
    mem.Restore(image);
    LeagueEnv e(dirs, "/data");
    e.start(1);
    e.db.ReopenRemembered();
    fault.Clear();
    dirs.Clear();
    arm();
    const bool ok = RebuildIndexes(e.db);
    if (after) after(e, ok);
  }
  // The calls of a clean rebuild; from here on the season lives in `image`.
  Counts Measure() {
    env.reset();
    mem.MarkAllDurable();
    image = mem.Snapshot();
    Counts c;
    RebuildFrom([] {},
                [&](LeagueEnv&, bool ok) {
                  EXPECT_TRUE(ok);
                  for (int op = 0; op < store::FaultFileSystem::OpCount; ++op)
                    c.calls[op] = fault.Count(store::FaultFileSystem::Op(op));
                  c.folder = dirs.Count();
                });
    return c;
  }
};

TEST_F(Rebuild, RenumbersDenselyAndKeepsEveryMatchResultAndStanding) {
  league::LeagueDb& db = env->db;
  // Counters out of step: the matches left to play reset to the full total, the competition's
  // team count wrong.
  int32_t r = s.herrar;
  ASSERT_TRUE(db.FindKlass(kByNumber, "", r));
  db.klass().setGameCount(db.klass().GameCount0());
  ASSERT_TRUE(db.UpdateKlass());
  db.info().setLagCount(99);
  ASSERT_TRUE(db.SaveCompetition(1));

  ASSERT_TRUE(RebuildIndexes(db)) << env->myMsg();
  EXPECT_EQ(env->myMsg(), "indexbygger 01: 3 klasser, 7 lag, 3 speltider ...klart!!");
  ASSERT_TRUE(db.CompetitionOpen());
  EXPECT_EQ(db.CurrentCompetition(), 1);
  EXPECT_EQ(Describe(db), before);
  EXPECT_EQ(Standings(db), standings);
  EXPECT_EQ(Breaches(db), std::vector<std::string>{});
  EXPECT_EQ(Leftovers(mem), std::vector<std::string>{});
  for (FileKind k : {FileKind::Klass, FileKind::KV, FileKind::Game})
    EXPECT_EQ(db.UsedRecs(k), db.FileLen(k) - 1);

  // Old class 11 (past the first ten) is now 2, and its teams say so.
  r = 0;
  ASSERT_TRUE(db.FindKlass(league::kFindKey, "HERRAR", r));
  EXPECT_EQ(r, 2);
  EXPECT_EQ(db.klass().Lnr(), "02");
  int teams = 0;
  for (const auto& [n, t] : LiveRecords<league::KVRec>(db, FileKind::KV)) {
    EXPECT_EQ(t.dNr(), n);
    if (t.ClassNdx() == 2) ++teams;
  }
  EXPECT_EQ(teams, 3);
  EXPECT_EQ(env->port.progressCaptions.back(), "indexbygger");
}

// The standings rules lie beside the competition's files and are no file of the rebuild's.
TEST_F(Rebuild, KeepsTheStandingsRulesFile) {
  const std::string rules = "ligora-tabellregler 1\ninbordes-poang,malskillnad\n";
  mem.SetContents("/data/tabellregler01.txt", rules);
  ASSERT_TRUE(RebuildIndexes(env->db)) << env->myMsg();
  EXPECT_EQ(mem.Contents("/data/tabellregler01.txt"), rules);
  EXPECT_EQ(Describe(env->db), before);
}

TEST(RebuildRefusal, WithoutDataFilesOrOpenCompetition) {
  struct Case {
    bool dataFiles;
    const char* text;
  } const cases[] = {
      {false, "Databas ej vald/ datafiler saknas!"},
      {true, "Kan ej bygga ytterligare index om inte \"ZuVez\" vald!"},
  };
  for (const Case& c : cases) {
    store::MemFileSystem mem;
    LeagueEnv env(mem, "/data");
    env.start();
    if (c.dataFiles) env.createDataFiles();
    EXPECT_FALSE(RebuildIndexes(env.db));
    EXPECT_EQ(env.myMsg(), c.text);
  }
}

TEST_F(Rebuild, RefusesWhileAnEarlierRebuildLeftAFile) {
  // The old installation's temporary block, and an old file moved aside with no record of
  // what became of the rest: neither is the recovery's to decide.
  for (const char* name : {"filetmp.dat", "FILETMP.IX", "filetmp-kv01.DAT"}) {
    const std::string path = std::string("/data/") + name;
    mem.SetContents(path, "old");
    const auto image = mem.Snapshot();
    EXPECT_FALSE(RebuildIndexes(env->db)) << name;
    EXPECT_EQ(env->myMsg(),
              "Indexbygget görs inte, kvar från ett tidigare indexbygge: \"" + path + "\"");
    EXPECT_TRUE(mem.Snapshot() == image) << name;
    EXPECT_TRUE(env->db.CompetitionOpen()) << name;
    mem.Remove(path);
  }
}

TEST_F(Rebuild, CancelLeavesTheFilesAsTheyWere) {
  const auto image = mem.Snapshot();
  env->port.abortAfterPolls = 4;
  EXPECT_FALSE(RebuildIndexes(env->db));
  EXPECT_EQ(env->myMsg(), "Indexbygget avbrutet; filerna är som förut");
  EXPECT_TRUE(mem.Snapshot() == image);
  EXPECT_TRUE(env->db.CompetitionOpen());
}

// A fault in any one call of the rebuild: the rebuild then either finished or left the old
// files, and the competition is open with every match where it was.
TEST_F(Rebuild, AFaultAnywhereLosesNothing) {
  const Counts clean = Measure();
  int runs = 0, finished = 0;
  auto run = [&](const std::string& at, const std::function<void()>& arm) {
    RebuildFrom(arm, [&](LeagueEnv& e, bool ok) {
      fault.Clear();
      dirs.Clear();
      finished += ok;
      ++runs;
      ASSERT_TRUE(e.db.CompetitionOpen()) << at << ": " << e.myMsg();
      EXPECT_EQ(Describe(e.db), before) << at << ": " << e.myMsg();
      EXPECT_EQ(Breaches(e.db), std::vector<std::string>{}) << at;
      EXPECT_EQ(Leftovers(mem), std::vector<std::string>{}) << at;
      EXPECT_EQ(ok, e.myMsg().rfind("indexbygger 01", 0) == 0) << at << ": " << e.myMsg();
    });
  };
  using Op = store::FaultFileSystem::Op;
  for (Op op : {Op::Write, Op::Truncate, Op::Sync})
    for (long k = 1; k <= clean.calls[op]; ++k)
      run("fault " + std::string(1, "RWTS"[op]) + std::to_string(k), [&] { fault.FailNth(op, k); });
  for (long k = 1; k <= clean.folder; ++k)
    run("folder fault " + std::to_string(k), [&] { dirs.FailAt(k); });
  EXPECT_GT(runs, 100);
  EXPECT_GT(finished, 0);
  EXPECT_LT(finished, runs);
}

// A crash at any event of the rebuild, with any part of what was not synced on the disk (the
// crash model of MemFileSystem): the next start opens the same competition, consistent, with
// nothing of the rebuild left, whether it finished it or undid it.
TEST_F(Rebuild, ACrashAnywhereIsFinishedOrUndoneByTheNextStart) {
  env.reset();
  int forward = 0;
  CrashCase rebuild{
      "rebuild",
      [](store::FaultFileSystem& fs) {
        LeagueEnv e(fs, "/data");
        e.start(1);
        e.db.ReopenRemembered();
        return RebuildIndexes(e.db);
      },
      [&](store::MemFileSystem& disk) {
        forward += disk.Exists("/data/filetmp-01.klar");
        LeagueEnv later(disk, "/data");
        later.start(1);
        later.db.ReopenRemembered();
        if (!later.db.CompetitionOpen()) return "closed: " + later.myMsg();
        std::string state;
        for (const auto& v : {Describe(later.db), Breaches(later.db), Leftovers(disk)})
          for (const std::string& line : v) state += line + "\n";
        return state;
      },
      {}};
  const CrashResult r = CheckCrashes(mem, rebuild, CrashSeeds(4));
  EXPECT_EQ(r.breachCount, 0) << ::testing::PrintToString(r.breaches);
  // The state before and after is the competition as it was, and nothing else.
  std::string same;
  for (const std::string& line : before) same += line + "\n";
  store::MemFileSystem disk;
  disk.Restore(mem.Snapshot());
  EXPECT_EQ(rebuild.recover(disk), same);
  // Some crashes came after the commit, so the next start had to go forward.
  EXPECT_GT(forward, 0);
}

// Files between the old set and the new are never opened: while the rebuild cannot be
// finished the competition stays closed, and it opens once the rebuild is done.
TEST_F(Rebuild, AnUnfinishedRebuildKeepsTheCompetitionClosed) {
  env.reset();
  image = mem.Snapshot();
  bool mixed = false;
  for (long k = 1; !mixed && k < 100; ++k) {
    RebuildFrom([&] { dirs.CrashAt(k); });
    mixed = mem.Exists("/data/filetmp-01.klar") && mem.Exists("/data/filetmp-klass01.DAT") &&
            mem.Exists("/data/filetmp-ny-kv01.DAT");
    fault.Clear();
    dirs.Clear();
  }
  ASSERT_TRUE(mixed);

  LeagueEnv later(dirs, "/data");
  dirs.CrashAt(1);  // nothing can be moved
  later.start(1);
  later.db.ReopenRemembered();
  EXPECT_FALSE(later.db.CompetitionOpen());
  EXPECT_EQ(later.myMsg(), "Tävling 01: indexbygget är inte slutfört, filerna öppnas inte");
  EXPECT_EQ(later.port.lastBoxUtf8().rfind("Indexbygget av tävling 01 är inte slutfört: ", 0), 0u);

  fault.Clear();
  dirs.Clear();
  shell::MenuSelectCompetition(later.db, 1);
  ASSERT_TRUE(later.db.CompetitionOpen());
  EXPECT_EQ(later.port.lastBoxUtf8(), "Indexbygget av tävling 01 avbröts och har nu slutförts.");
  EXPECT_EQ(Describe(later.db), before);
  EXPECT_EQ(Leftovers(mem), std::vector<std::string>{});
}

}  // namespace
}  // namespace ligora::test
