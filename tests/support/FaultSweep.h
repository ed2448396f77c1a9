#pragma once
// Runs a league operation once cleanly on a data directory in memory, then once for every file
// operation it makes with that operation failing: once alone (one fault), and once with every
// change from it on failing too (a disk that stays failed). Each time the operation must either
// say that it failed (false, and a box or the status line told the user) or, where the store
// passed over the fault, have done its whole work; and the data directory, opened again, must
// either be right or have its check name what mends it: running the named mends (indexbygg,
// reparera) leaves a clean check.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Cp1252.h"
#include "league/LeagueDb.h"
#include "league/LeagueEnv.h"
#include "league/Rebuild.h"
#include "results/Repair.h"
#include "results/ResultCheck.h"
#include "store/FileSystem.h"
#include "support/store/FaultFileSystem.h"
#include "support/store/MemFileSystem.h"

namespace ligora::test {

struct SweepRun {
  store::FaultFileSystem fault;
  LeagueEnv env;
  SweepRun(store::MemFileSystem& mem, int32_t competition) : fault(mem), env(fault, "/data") {
    EXPECT_TRUE(env.start());
    if (competition != 0) {
      env.db.SelectCompetition(competition);
      EXPECT_TRUE(env.db.CompetitionOpen());
    }
    fault.Clear();
  }
  // Whether the user was told something since: a box that is not a question, or a new text
  // in the status line.
  bool Told(size_t boxesBefore, const std::string& statusBefore) const {
    for (size_t i = boxesBefore; i < env.port.boxes.size(); ++i)
      if (env.port.boxes[i].kind != BoxKind::Question) return true;
    return env.messages.myMsg() != statusBefore && !env.messages.myMsg().empty();
  }
};

// What the check of competition n finds once it is open again, after the mends it names have
// run; empty when it is clean. `mended` receives the mends that ran.
inline std::vector<std::string> CheckAfterNamedMends(LeagueEnv& env, int32_t n,
                                                     std::vector<std::string>* mended = nullptr) {
  env.db.SelectCompetition(n);
  if (!env.db.CompetitionOpen()) return {"tävling " + std::to_string(n) + " öppnas inte"};
  const NamedBreaches found = CheckAndName(env.db);
  if (found.breaches.empty()) return {};
  if (!found.rebuild && !found.repair) {
    std::vector<std::string> out{"inget botemedel nämns för:"};
    for (const std::string& b : found.breaches) out.push_back(cp1252ToUtf8(b));
    return out;
  }
  if (found.rebuild) {
    if (mended) mended->push_back("indexbygg");
    if (!league::RebuildIndexes(env.db)) return {"indexbygget misslyckades"};
  }
  if (found.repair) {
    if (mended) mended->push_back("reparera");
    if (!RepairCompetition(env.db, env.messages).ok) return {"reparationen misslyckades"};
  }
  std::vector<std::string> left;
  for (const std::string& b : CheckLeague(env.db)) left.push_back(cp1252ToUtf8(b));
  return left;
}

// What the check finds in every competition of the menu, unmended; empty when all are clean.
inline std::vector<std::string> BreachesOfEvery(LeagueEnv& env) {
  std::vector<std::string> found;
  const auto slots = env.db.RebuildCompetitionSlots();
  for (int32_t n = 1; n <= league::kMaxCompetitions; ++n) {
    if (!slots[static_cast<size_t>(n - 1)].enabled) continue;
    env.db.SelectCompetition(n);
    if (!env.db.CompetitionOpen()) {
      found.push_back("tävling " + std::to_string(n) + " öppnas inte");
      continue;
    }
    for (const std::string& b : CheckLeague(env.db)) found.push_back(cp1252ToUtf8(b));
  }
  return found;
}

struct FaultSweep {
  using Op = std::function<bool(LeagueEnv&)>;
  // Checks the data directory after a failed run, opened anew; `at` names the fault.
  using Verify = std::function<void(LeagueEnv&, const std::string& at)>;

  store::MemFileSystem& mem;
  int32_t competition = 1;  // opened before the operation runs; 0 = none
  // How many faulted runs there were (so a test can see the sweep reached the operation),
  // and how many of them the operation came through whole.
  int runs = 0;
  int passedOver = 0;

  // Every kind of file operation the store makes a change with.
  static constexpr store::FaultFileSystem::Op kKinds[] = {
      store::FaultFileSystem::Write,  store::FaultFileSystem::Truncate,
      store::FaultFileSystem::Sync,   store::FaultFileSystem::Create,
      store::FaultFileSystem::Delete, store::FaultFileSystem::Move,
      store::FaultFileSystem::DirSync};

  void Run(const Op& op, const Verify& verify) {
    const store::MemFileSystem::Image start = mem.Snapshot();
    long counts[store::FaultFileSystem::OpCount] = {};
    long events = 0;
    {
      SweepRun clean(mem, competition);
      ASSERT_TRUE(op(clean.env)) << clean.env.myMsg();
      for (auto kind : kKinds) counts[kind] = clean.fault.Count(kind);
      events = clean.fault.Events();
    }
    ASSERT_GT(events, 0) << "the operation changed nothing";

    auto runFaulted = [&](const std::string& at, const std::function<void(SweepRun&)>& arm) {
      mem.Restore(start);
      auto run = std::make_unique<SweepRun>(mem, competition);
      const std::string statusBefore = run->env.messages.myMsg();
      const size_t boxesBefore = run->env.port.boxes.size();
      arm(*run);
      const bool ok = op(run->env);
      ++runs;
      // A fault the store may pass over (an old file that could not be removed) may leave
      // the operation whole; then it says so and nothing is left to mend.
      if (!ok) {
        EXPECT_TRUE(run->Told(boxesBefore, statusBefore)) << at << ": nobody was told";
      }
      run.reset();  // whatever it still tries to write at the end goes with the failed disk
      SweepRun after(mem, 0);
      if (ok) {
        ++passedOver;
        EXPECT_EQ(BreachesOfEvery(after.env), std::vector<std::string>{})
            << at << ": reported as success";
      }
      verify(after.env, at);
    };
    for (auto kind : kKinds)
      for (long k = 1; k <= counts[kind]; ++k)
        runFaulted("fault " + std::to_string(kind) + "#" + std::to_string(k),
                   [&](SweepRun& r) { r.fault.FailNth(kind, k); });
    for (long e = 0; e < events; ++e)
      runFaulted("disk failed from event " + std::to_string(e),
                 [&](SweepRun& r) { r.fault.CrashAt(e); });
    mem.Restore(start);
  }
};

// The usual verification: competition n opens, and its check is clean after the mends it names.
inline FaultSweep::Verify MendedClean(int32_t n) {
  return [n](LeagueEnv& env, const std::string& at) {
    EXPECT_EQ(CheckAfterNamedMends(env, n), std::vector<std::string>{}) << at;
  };
}

}  // namespace ligora::test
