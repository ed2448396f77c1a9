// League operations that change several records (a team put, edit and delete, a result save,
// a match moved), crashed at every event under the disk crash model: whatever the crash left,
// the check either finds the competition as it was before or after the operation, or names
// the damage and the repair that mends it; that repair, and only it, brings back the state
// before or after with nothing else lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <set>
#include <sstream>

#include "league/Rebuild.h"
#include "league/Season.h"
#include "results/Repair.h"
#include "results/ResultCheck.h"
#include "results/ResultEntry.h"
#include "scheduling/MoveMatch.h"
#include "support/CrashCheck.h"
#include "support/store/FaultFileSystem.h"
#include "support/store/MemFileSystem.h"

namespace ligora::test {
namespace {

// Every team, every match and the standings, by names only: a rebuild renumbers records.
std::string Listing(league::LeagueDb& db) {
  const auto teams = LiveRecords<league::KVRec>(db, FileKind::KV);
  const auto classes = LiveRecords<league::KlassRec>(db, FileKind::Klass);
  const auto games = LiveRecords<league::GameRec>(db, FileKind::Game);
  auto name = [&](int32_t t) {
    const auto it = teams.find(t);
    return it == teams.end() ? "?" + std::to_string(t) : it->second.Snr();
  };
  auto score = [](int16_t v) { return v >= 0 && v <= 9998 ? std::to_string(v) : std::string("*"); };
  std::vector<std::string> lines;
  for (const auto& [n, t] : teams) {
    const auto k = classes.find(t.ClassNdx());
    lines.push_back("lag " + t.Snr() + " " + t.Klubb() + " i " +
                    (k == classes.end() ? "-" : k->second.Bet()));
  }
  for (const auto& [n, g] : games)
    for (int i = 1; i <= league::kMaxGamesPerTime; ++i) {
      const league::TMatchSlot m = g.G(i);
      if (m.first != 0 || m.second != 0)
        lines.push_back("match " + g.DateTid() + " " + name(m.first) + "-" + name(m.second) + " " +
                        score(m.score1) + "-" + score(m.score2));
    }
  std::sort(lines.begin(), lines.end());
  for (const std::string& s : Standings(db)) lines.push_back("tabell " + s);
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

std::set<std::string> LinesStarting(const std::string& state, const std::string& prefix) {
  std::set<std::string> out;
  std::istringstream in(state);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) out.insert(line);
  return out;
}

struct Tally {
  int clean = 0, rebuilt = 0, repaired = 0;
};

struct CrashRepair : ::testing::Test {
  store::MemFileSystem mem;
  Season s;
  Tally tally;

  void SetUp() override {
    LeagueEnv env(mem, "/data");
    s = BuildSeason(env);
    ASSERT_EQ(CheckLeague(env.db), std::vector<std::string>{});
  }

  // Opens what a crash left, checks it, runs exactly the repairs the check names, and lists
  // the competition, with whatever the check still finds afterwards.
  std::string Recover(store::MemFileSystem& disk) {
    LeagueEnv e(disk, "/data");
    e.start(1);
    e.db.ReopenRemembered();
    if (!e.db.CompetitionOpen()) return "stängd: " + e.myMsg();
    const NamedBreaches found = CheckAndName(e.db);
    std::string out;
    if (found.breaches.empty()) ++tally.clean;
    if (found.rebuild) {
      ++tally.rebuilt;
      if (!league::RebuildIndexes(e.db)) out += "indexbygg misslyckades: " + e.myMsg() + "\n";
    }
    if (found.repair) {
      ++tally.repaired;
      if (!RepairCompetition(e.db, e.messages).ok) out += "reparera misslyckades\n";
    }
    for (const std::string& b : CheckLeague(e.db)) out += "kvar " + cp1252ToUtf8(b) + "\n";
    if (!out.empty())  // what was found, to show why
      for (const std::string& b : found.breaches) out += "fanns " + cp1252ToUtf8(b) + "\n";
    return out + Listing(e.db);
  }
};

struct Operation {
  const char* what;
  std::function<bool(LeagueEnv&, const Season&)> run;
  bool partial;  // a team delete may stop with part of the team's matches taken out
};

TEST_F(CrashRepair, EveryCrashIsNamedAndTheNamedRepairLosesNothing) {
  using league::kByNumber;
  const Operation operations[] = {
      {"a team added",
       [](LeagueEnv& e, const Season& s) { return e.addTeam(s.herrar, "NYTT LAG") != 0; }, false},
      {"a team edited (its key taken out and put back)",
       [](LeagueEnv& e, const Season& s) {
         int32_t r = s.gamma;
         if (!e.db.DeleteKV(kByNumber, "", r, false) || !e.db.FindKV(kByNumber, "", r))
           return false;
         e.db.kv().setKlubb(ansi("GAMMA BK"));
         return e.db.PutKV(false);
       },
       false},
      {"a team with results deleted",
       [](LeagueEnv& e, const Season& s) {
         return registers::DeleteTeam(e.db, e.messages, s.gamma);
       },
       true},
      {"a result saved",
       [](LeagueEnv& e, const Season& s) {
         int32_t r = s.sep29;
         if (!e.db.FindGame(kByNumber, "", r)) return false;
         const league::GameRec before = e.db.game();
         league::GameRec after = before;
         league::TMatchSlot m = after.G(2);
         m.score1 = 2;
         m.score2 = 1;
         after.setG(2, m);
         return SaveResults(e.db, e.messages, s.sep29, before, after);
       },
       false},
      {"a match with a result moved",
       [](LeagueEnv& e, const Season& s) {
         return MoveMatch(e.db, e.messages, e.progress, s.sep8, 1, s.sep29).ok;
       },
       false},
  };
  const store::MemFileSystem::Image start = mem.Snapshot();
  int rebuilt = 0;
  for (const Operation& op : operations) {
    SCOPED_TRACE(op.what);
    mem.Restore(start);
    tally = {};
    std::string before, after;
    CrashCase c{op.what,
                [&](store::FaultFileSystem& fs) {
                  LeagueEnv e(fs, "/data");
                  e.start(1);
                  e.db.ReopenRemembered();
                  return op.run(e, s);
                },
                [&](store::MemFileSystem& disk) { return Recover(disk); },
                // Between the two: the team and the others as before or after, its matches
                // fewer than before but no other match gone.
                [&](const std::string& state) {
                  if (!op.partial || before.empty()) return false;
                  const auto matches = LinesStarting(state, "match ");
                  const auto was = LinesStarting(before, "match ");
                  const auto is = LinesStarting(after, "match ");
                  const auto teams = LinesStarting(state, "lag ");
                  return std::includes(was.begin(), was.end(), matches.begin(), matches.end()) &&
                         std::includes(matches.begin(), matches.end(), is.begin(), is.end()) &&
                         (teams == LinesStarting(before, "lag ") ||
                          teams == LinesStarting(after, "lag ")) &&
                         LinesStarting(state, "kvar ").empty();
                }};
    // The states before and after, for the partial delete.
    before = Recover(mem);
    mem.Restore(start);
    {
      store::FaultFileSystem fs(mem);
      ASSERT_TRUE(c.run(fs));
    }
    after = Recover(mem);
    mem.Restore(start);
    tally = {};
    const CrashResult r = CheckCrashes(mem, c, CrashSeeds(3));
    EXPECT_EQ(r.breachCount, 0) << ::testing::PrintToString(r.breaches);
    EXPECT_NE(before, after);
    EXPECT_EQ(LinesStarting(after, "kvar "), std::set<std::string>{});
    // The crashes reached states that needed mending.
    EXPECT_GT(tally.repaired, 0);
    rebuilt += tally.rebuilt;
    std::cout << op.what << ": " << r.events << " events, " << r.runs << " crashes, " << tally.clean
              << " clean, " << tally.rebuilt << " rebuilt, " << tally.repaired << " repaired\n";
  }
  EXPECT_GT(rebuilt, 0);  // a record without its key, or a key without its record
}

}  // namespace
}  // namespace ligora::test
