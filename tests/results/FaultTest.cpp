// A write that fails at any point of saving a result or moving a match: the program says so
// and nothing of it is stored; the check is clean and the repair has nothing to mend.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "results/Repair.h"
#include "results/ResultFixture.h"
#include "scheduling/MoveMatch.h"
#include "support/store/FaultFileSystem.h"
#include "support/store/MemFileSystem.h"

namespace ligora::test {
namespace {

using league::kNoScore;
using league::TMatchSlot;

// The competition of ResultFixture, reopened on a file system that fails a chosen write.
struct Faulty {
  store::FaultFileSystem fault;
  LeagueEnv env;
  explicit Faulty(store::MemFileSystem& files) : fault(files), env(fault, "/data") {
    env.start();
    env.db.SelectCompetition(1);
    EXPECT_TRUE(env.db.CompetitionOpen());
    fault.Clear();
  }
  std::vector<std::string> Breaches() {
    std::vector<std::string> out;
    for (const std::string& b : CheckLeague(env.db)) out.push_back(cp1252ToUtf8(b));
    return out;
  }
};

struct FaultTest : ResultFixture {
  // A write fails and the program goes on (closing the competition and opening it again),
  // or the machine stops at that write (no write after it reaches the files).
  enum class Mode { Fail, Crash };

  // Runs `op` from the present state once cleanly, then once for every write it makes with
  // that write failing. A failed operation says so (the store's box and `told` in the status
  // line) and leaves everything as before (`state(false, db)`); one that came through is whole
  // (`state(true, db)`). Either way the check is clean and the repair finds nothing to mend.
  void EveryWrite(Mode mode, const std::function<bool(LeagueEnv&)>& op, const char* told,
                  const std::function<void(bool, league::LeagueDb&, const std::string&)>& state) {
    EXPECT_TRUE(db.CloseCompetition());
    const store::MemFileSystem::Image start = mem.Snapshot();
    long writes = 0;
    {
      Faulty f(mem);
      ASSERT_TRUE(op(f.env)) << f.env.myMsg();
      // A crash can also fall on a journal's reset, which is a truncation.
      writes = f.fault.Count(store::FaultFileSystem::Write);
      if (mode == Mode::Crash) writes += f.fault.Count(store::FaultFileSystem::Truncate);
      EXPECT_TRUE(f.Breaches().empty()) << ::testing::PrintToString(f.Breaches());
    }
    ASSERT_GT(writes, 0);
    int failed = 0;
    for (long k = 1; k <= writes; ++k) {
      const std::string at =
          std::string(mode == Mode::Fail ? "failing" : "crash at") + " write " + std::to_string(k);
      mem.Restore(start);
      auto f = std::make_unique<Faulty>(mem);
      if (mode == Mode::Fail)
        f->fault.FailNth(store::FaultFileSystem::Write, k);
      else
        f->fault.CrashAfterWrites(k - 1);
      const bool ok = op(f->env);
      if (!ok) {
        ++failed;
        EXPECT_FALSE(f->env.port.boxes.empty()) << at;
        EXPECT_EQ(f->env.myMsg(), cp1252ToUtf8(told)) << at;
      }
      if (mode == Mode::Fail) {
        f->fault.Clear();
        EXPECT_TRUE(f->env.db.CloseCompetition());
        f->env.db.SelectCompetition(1);
      } else {
        f.reset();  // what it still tries to write is lost
        f = std::make_unique<Faulty>(mem);
      }
      EXPECT_EQ(f->Breaches(), std::vector<std::string>{}) << at;
      state(ok, f->env.db, at);
      const RepairOutcome r = RepairCompetition(f->env.db, f->env.messages);
      EXPECT_TRUE(r.ok) << at;
      EXPECT_EQ(r.done, std::vector<std::string>{}) << at;
      EXPECT_TRUE(f->env.db.CloseCompetition());
    }
    EXPECT_GT(failed, 0);
  }
  league::GameRec Stored(league::LeagueDb& d, int32_t n) {
    league::GameRec g;
    d.isam().GetRec(d.block(league::FileKind::Game), n, g.data());
    return g;
  }
};

TEST_F(FaultTest, SavingAResult) {
  auto op = [&](LeagueEnv& e) {
    ResultEdit edit(e.db, e.messages, e.progress);
    ResultEdit::Column h, a;
    Columns(edit, h, a);
    h[1] = "3";
    a[1] = "1";
    return edit.Ok(h, a);
  };
  auto state = [&](bool saved, league::LeagueDb& d, const std::string& at) {
    const TMatchSlot want =
        saved ? TMatchSlot{1, alfa, beta, 3, 1} : TMatchSlot{1, alfa, beta, kNoScore, kNoScore};
    EXPECT_EQ(Stored(d, p1).G(1), want) << at;
    EXPECT_EQ(ClassForStatistics(d, herr).gameCount(), saved ? 11 : 12) << at;
  };
  EXPECT_TRUE(db.CloseCompetition());
  const store::MemFileSystem::Image start = mem.Snapshot();
  EveryWrite(Mode::Fail, op, kSaveIncompleteText, state);
  mem.Restore(start);
  EveryWrite(Mode::Crash, op, kSaveIncompleteText, state);
}

TEST_F(FaultTest, MovingAMatch) {
  ASSERT_TRUE(Enter(kP1, 1, "3", "1"));
  auto op = [&](LeagueEnv& e) {
    return MoveMatch(e.db, e.messages, e.progress, p1, 1, this->p3).ok;
  };
  // The result goes along, or nothing moves.
  auto holds = [&](league::LeagueDb& d, int32_t game) {
    for (int i = 1; i <= league::kMaxGamesPerTime; ++i)
      if (Stored(d, game).G(i) == TMatchSlot{1, alfa, beta, 3, 1}) return true;
    return false;
  };
  auto state = [&](bool moved, league::LeagueDb& d, const std::string& at) {
    EXPECT_EQ(holds(d, this->p3), moved) << at;
    EXPECT_EQ(holds(d, p1), !moved) << at;
    EXPECT_EQ(ClassForStatistics(d, herr).gameCount(), 11) << at;
  };
  EXPECT_TRUE(db.CloseCompetition());
  const store::MemFileSystem::Image start = mem.Snapshot();
  EveryWrite(Mode::Fail, op, kMoveIncompleteText, state);
  mem.Restore(start);
  EveryWrite(Mode::Crash, op, kMoveIncompleteText, state);
}

}  // namespace
}  // namespace ligora::test
