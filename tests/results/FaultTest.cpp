// A write that fails at any point of saving a result or moving a match: the program says so,
// the check names exactly what is out of step, and the repair brings everything back in step
// keeping what the play times hold.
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
  struct Expect {
    std::vector<std::string> breaches;  // after the failed write, before the repair
    std::vector<std::string> repaired;  // what the repair says it mended
  };
  // A write fails and the program goes on (closing the competition and opening it again),
  // or the machine stops at that write (no write after it reaches the files).
  enum class Mode { Fail, Crash };

  // Runs `op` from the present state once cleanly, then once for every write it makes with
  // that write failing. `expected` and `after(k, db)` go by the record put the write belongs
  // to (k from 1): what check finds, and the state the repair left.
  void EveryWrite(Mode mode, const std::function<bool(LeagueEnv&)>& op,
                  const std::vector<Expect>& expected,
                  const std::function<void(size_t, league::LeagueDb&)>& after) {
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
    // Each record put is journalled: the same number of writes (and resets) for every record.
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(static_cast<size_t>(writes) % expected.size(), 0u) << "writes of a clean run";
    const long perRecord = writes / static_cast<long>(expected.size());
    ASSERT_GE(perRecord, 1) << "writes of a clean run";
    for (long k = 1; k <= writes; ++k) {
      const std::string at =
          std::string(mode == Mode::Fail ? "failing" : "crash at") + " write " + std::to_string(k);
      const size_t record = static_cast<size_t>((k - 1) / perRecord);
      const Expect& want = expected[record];
      mem.Restore(start);
      auto f = std::make_unique<Faulty>(mem);
      if (mode == Mode::Fail)
        f->fault.FailNth(store::FaultFileSystem::Write, k);
      else
        f->fault.CrashAfterWrites(k - 1);
      EXPECT_FALSE(op(f->env)) << at;
      // Told: the store's own box, and what to do now.
      EXPECT_FALSE(f->env.port.boxes.empty()) << at;
      EXPECT_NE(f->env.myMsg().find("reparera"), std::string::npos) << at;
      if (mode == Mode::Fail) {
        f->fault.Clear();
        EXPECT_TRUE(f->env.db.CloseCompetition());
        f->env.db.SelectCompetition(1);
      } else {
        f.reset();  // what it still tries to write is lost
        f = std::make_unique<Faulty>(mem);
      }
      EXPECT_EQ(f->Breaches(), want.breaches) << at;

      const RepairOutcome r = RepairCompetition(f->env.db, f->env.messages);
      EXPECT_TRUE(r.ok) << at;
      std::vector<std::string> said;
      for (const std::string& d : r.done) said.push_back(cp1252ToUtf8(d));
      EXPECT_EQ(said, want.repaired) << at;
      EXPECT_TRUE(f->Breaches().empty()) << at << ": " << ::testing::PrintToString(f->Breaches());
      after(record + 1, f->env.db);
      EXPECT_TRUE(f->env.db.CloseCompetition());
    }
  }
  league::GameRec Stored(league::LeagueDb& d, int32_t n) {
    league::GameRec g;
    d.isam().GetRec(d.block(league::FileKind::Game), n, g.data());
    return g;
  }
};

TEST_F(FaultTest, SavingAResult) {
  const std::string at = " stämmer inte med speltid \"2024-09-02 19:00\" plats 1";
  const std::string herrLeft =
      "klass \"HERRAR\": gameCount 12 men omräkningen från speltiderna ger 11";
  const std::string herrMended = "klass \"HERRAR\": matcher kvar att spela 12 blir 11";
  const std::string sumMended = "tävlingen: matcher kvar att spela 12 blir 11";
  std::vector<Expect> expected = {
      {{}, {}},  // the play time: nothing written at all
      {{herrLeft, "lag \"0001\": match 1" + at, "lag \"0002\": match 1" + at},
       {"lag \"0001\": matchlistan återskapad från speltiderna (1 matcher)",
        "lag \"0001\": statistiken omräknad",
        "lag \"0002\": matchlistan återskapad från speltiderna (2 matcher)",
        "lag \"0002\": statistiken omräknad", herrMended, sumMended}},
      {{herrLeft, "lag \"0002\": match 1" + at},
       {"lag \"0002\": matchlistan återskapad från speltiderna (2 matcher)",
        "lag \"0002\": statistiken omräknad", herrMended, sumMended}},
      {{herrLeft}, {herrMended, sumMended}},  // the class
      // The competition: kept in memory, it is written when the competition closes.
      {{}, {}},
  };
  auto op = [&](LeagueEnv& e) {
    ResultEdit edit(e.db, e.messages, e.progress);
    ResultEdit::Column h, a;
    Columns(edit, h, a);
    h[1] = "3";
    a[1] = "1";
    return edit.Ok(h, a);
  };
  // Once the play time is written the result stands; before, nothing changed.
  auto after = [&](size_t k, league::LeagueDb& d) {
    const TMatchSlot want =
        k == 1 ? TMatchSlot{1, alfa, beta, kNoScore, kNoScore} : TMatchSlot{1, alfa, beta, 3, 1};
    EXPECT_EQ(Stored(d, p1).G(1), want) << "write " << k;
    EXPECT_EQ(ClassForStatistics(d, herr).gameCount(), k == 1 ? 12 : 11) << "write " << k;
  };
  EXPECT_TRUE(db.CloseCompetition());
  const store::MemFileSystem::Image start = mem.Snapshot();
  EveryWrite(Mode::Fail, op, expected, after);
  mem.Restore(start);
  // Stopped at the competition's record, its sum stays behind on disk.
  expected[4] = {{"tävlingen: gameCount 12 men klassernas summa är 11"}, {sumMended}};
  EveryWrite(Mode::Crash, op, expected, after);
}

TEST_F(FaultTest, MovingAMatch) {
  ASSERT_TRUE(Enter(kP1, 1, "3", "1"));
  const std::string p3 = "speltid \"2024-09-16 19:00\" plats 1";
  const std::vector<Expect> expected = {
      {{}, {}},  // the play time moved to
      // The play time moved from: the match stands in both, the lists name the first.
      {{"matchnummer 1 finns på flera platser", "lag \"0001\": match 1 stämmer inte med " + p3,
        "lag \"0002\": match 1 stämmer inte med " + p3},
       {"match 1 fanns på " + p3 +
            " och speltid \"2024-09-02 19:00\" plats 1: behålls på "
            "speltid \"2024-09-02 19:00\", som lagens listor anger; resultat 3-1",
        "speltid \"2024-09-16 19:00\": räknaren 1 blir 0"}},
      {{"lag \"0001\": match 1 stämmer inte med " + p3,
        "lag \"0002\": match 1 stämmer inte med " + p3},
       {"lag \"0001\": matchlistan återskapad från speltiderna (1 matcher)",
        "lag \"0002\": matchlistan återskapad från speltiderna (2 matcher)"}},
      {{"lag \"0002\": match 1 stämmer inte med " + p3},
       {"lag \"0002\": matchlistan återskapad från speltiderna (2 matcher)"}},
  };
  auto op = [&](LeagueEnv& e) {
    return MoveMatch(e.db, e.messages, e.progress, p1, 1, this->p3).ok;
  };
  // Cut short before the play time moved from was written, the move is undone; after it,
  // done. The result goes along either way.
  auto after = [&](size_t k, league::LeagueDb& d) {
    EXPECT_EQ(Stored(d, k <= 2 ? p1 : this->p3).G(1), (TMatchSlot{1, alfa, beta, 3, 1}))
        << "write " << k;
    EXPECT_EQ(ClassForStatistics(d, herr).gameCount(), 11) << "write " << k;
  };
  EXPECT_TRUE(db.CloseCompetition());
  const store::MemFileSystem::Image start = mem.Snapshot();
  EveryWrite(Mode::Fail, op, expected, after);
  mem.Restore(start);
  EveryWrite(Mode::Crash, op, expected, after);
}

}  // namespace
}  // namespace ligora::test
