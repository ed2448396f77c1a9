// Every league operation is one transaction: crashed at any event under the disk crash model,
// or with a file operation failing at any point (once, or a disk that stays failed), the
// competition opens again exactly as it was before the operation or after it, with a clean
// check and no repair run.
#include <gtest/gtest.h>

#include <functional>
#include <iostream>

#include "exchange/ImportEnv.h"
#include "league/Season.h"
#include "league/Transaction.h"
#include "registers/Encounters.h"
#include "registers/GameRegister.h"
#include "results/Repair.h"
#include "results/ResultCheck.h"
#include "results/ResultEntry.h"
#include "scheduling/MoveMatch.h"
#include "support/CrashCheck.h"
#include "support/store/FaultFileSystem.h"
#include "support/store/MemFileSystem.h"

namespace ligora::test {
namespace {

using league::kByNumber;

// Everything a user could see of the data directory: the competitions, and of the one opened
// every class, team and play time with their counters, lists, slots and results, the standings
// and what the check finds.
std::string Listing(LeagueEnv& e) {
  // The slot list is read back from disk and numbered from 1 by position, so a disabled slot is
  // skipped but still takes its number.
  std::string out;
  const auto slots = e.db.RebuildCompetitionSlots();
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i].enabled)
      out += "tävling " + std::to_string(i + 1) + " " + cp1252ToUtf8(slots[i].caption) + "\n";
  // If the remembered competition does not reopen, the listing ends with "stängd:" and the
  // message, which can never equal the listing of an open competition.
  e.db.ReopenRemembered();
  if (!e.db.CompetitionOpen()) return out + "stängd: " + e.myMsg();
  for (const std::string& l : Describe(e.db)) out += l + "\n";
  for (const std::string& l : Standings(e.db)) out += "tabell " + l + "\n";
  // Each breach becomes a "fel" line, so Start can require that the state after the operation has
  // none.
  for (const std::string& b : CheckLeague(e.db)) out += "fel " + cp1252ToUtf8(b) + "\n";
  return out;
}

// A fresh environment opens the disk as a restart would, with no repair run; a failed start gets
// its own text, which differs from both the before and after listings.
std::string Recover(store::MemFileSystem& disk) {
  LeagueEnv e(disk, "/data");
  if (!e.start(1)) return "startar inte: " + e.myMsg();
  return Listing(e);
}

// run performs the operation and returns whether it reported success. prepare, when set, builds
// what run needs, such as a class to delete, a second competition or a damaged list. Its result
// becomes part of the starting snapshot.
struct Operation {
  const char* what;
  std::function<bool(LeagueEnv&, const Season&)> run;
  std::function<void(LeagueEnv&, const Season&)> prepare = {};
};

// The import goes through the environment's own file system, so faults injected there reach the
// import's file operations too.
bool Import(LeagueEnv& e, const std::string& path) {
  exchange::LinesLog log;
  exchange::LeagueImport imp(
      e.db, {e.isam.fileSystem(), e.messages, e.progress, e.clock, nullptr, "ligora"}, log);
  return imp.ImportFile(path, 1, 1);
}

// The list is built once and shared by both tests; each test restores its snapshot per operation,
// so one operation's effects never carry into the next.
const std::vector<Operation>& Operations() {
  static const std::vector<Operation> ops = {
      {"a team added",
       [](LeagueEnv& e, const Season& s) { return e.addTeam(s.herrar, "NYTT LAG") != 0; }},
      {"a team edited (its key taken out and put back)",
       [](LeagueEnv& e, const Season& s) {
         // The delete and the put share one Transaction, and Finish receives PutKV's result, which
         // becomes the operation's result.
         league::Transaction tx(e.db);
         int32_t r = s.gamma;
         // r is passed by reference. After the delete, FindKV by number loads the record into
         // kv(), so setKlubb edits that loaded record before it is put back.
         if (!e.db.DeleteKV(kByNumber, "", r, false) || !e.db.FindKV(kByNumber, "", r))
           return false;
         e.db.kv().setKlubb(ansi("GAMMA BK"));
         return tx.Finish(e.db.PutKV(false));
       }},
      {"a team with results deleted",
       [](LeagueEnv& e, const Season& s) {
         return registers::DeleteTeam(e.db, e.messages, s.gamma);
       }},
      {"a class added", [](LeagueEnv& e, const Season&) { return e.addClass("JUNIORER") != 0; }},
      {"a class deleted",
       [](LeagueEnv& e, const Season&) {
         // The class TOM made by prepare is found by key, and the number written into r is what
         // DeleteKlass removes.
         int32_t r = 0;
         return e.db.FindKlass(league::kFindKey, "TOM", r) &&
                e.db.DeleteKlass(kByNumber, "", r, true);
       },
       [](LeagueEnv& e, const Season&) { ASSERT_GT(e.addClass("TOM"), 0); }},
      {"a play time added",
       [](LeagueEnv& e, const Season&) { return e.addPlayTime("2024-10-06 18:00") != 0; }},
      {"a play time with matches deleted",
       [](LeagueEnv& e, const Season& s) {
         registers::GameRegister reg(e.db, e.messages);
         // The success of the play-time delete is read from StoreSucceeded, not from this call.
         reg.DelRecSelect(registers::RcRtn, "", s.sep22, true);
         return reg.StoreSucceeded();
       }},
      {"a result saved",
       [](LeagueEnv& e, const Season& s) {
         // The stored game is copied and only slot 2 gets the score 2-1; SaveResults is given both
         // the old and the new record.
         const std::optional<league::GameRec> before = e.db.Game(s.sep29);
         if (!before) return false;
         league::GameRec after = *before;
         league::TMatchSlot m = after.G(2);
         m.score1 = 2;
         m.score2 = 1;
         after.setG(2, m);
         return SaveResults(e.db, e.messages, s.sep29, *before, after);
       }},
      {"a match with a result moved",
       [](LeagueEnv& e, const Season& s) {
         return MoveMatch(e.db, e.messages, e.progress, s.sep8, 1, s.sep29).ok;
       }},
      {"radera alla lag", [](LeagueEnv& e, const Season&) { return e.db.DeleteAllTeams(); }},
      {"a competition created",
       [](LeagueEnv& e, const Season&) { return e.addCompetition("Andra") == 2; }},
      {"a competition deleted",
       [](LeagueEnv& e, const Season&) {
         // The open competition 1 is closed first, then competition 2 is deleted.
         return e.db.CloseCompetition() && e.db.DeleteCompetition(2);
       },
       [](LeagueEnv& e, const Season&) {
         // Competition 2 gets a class so that deleting it removes content. Competition 1 is
         // selected again so the starting state reopens on it.
         ASSERT_EQ(e.addCompetition("Andra"), 2);
         ASSERT_GT(e.addClass("HERRAR"), 0);
         e.db.SelectCompetition(1);
         ASSERT_TRUE(e.db.CompetitionOpen());
       }},
      {"the repair of a team's list",
       [](LeagueEnv& e, const Season&) { return RepairCompetition(e.db, e.messages).ok; },
       [](LeagueEnv& e, const Season& s) {
         // Clearing encounter 1 on beta and storing the team damages its list on purpose. The last
         // assertion proves the check sees the damage, so the repair has something to change.
         std::optional<league::KVRec> t = e.db.Team(s.beta);
         ASSERT_TRUE(t);
         registers::ClearEncounter(*t, 1);
         ASSERT_TRUE(e.db.StoreTeam(s.beta, *t));
         ASSERT_FALSE(CheckLeague(e.db).empty());
       }},
      {"a file imported", [](LeagueEnv& e, const Season&) { return Import(e, "/in/fil.txt"); }},
  };
  return ops;
}

// The import text holds a class, two teams in it, a play time and one result line; SetUp stores it
// at /in/fil.txt.
constexpr char kImportFile[] =
    "*Klasser\nJUNIORER,2,2,1,1\n*Lag\n201,JUNIOR ETT,JUNIORER\n202,JUNIOR TVÅ,JUNIORER\n"
    "*Speldag\n2024-10-06 18:00,Anna\n*!201-202=2-1\n";

struct AtomicOperations : ::testing::Test {
  store::MemFileSystem mem;
  Season s;
  store::MemFileSystem::Image season;

  void SetUp() override {
    {
      LeagueEnv env(mem, "/data");
      s = BuildSeason(env);
      ASSERT_EQ(CheckLeague(env.db), std::vector<std::string>{});
    }
    mem.SetContents("/in/fil.txt", exchange::test::ImportFileBytes(kImportFile));
    // Marking everything durable makes this snapshot a base the crash model cannot roll back.
    mem.MarkAllDurable();
    season = mem.Snapshot();
  }

  // The operation's starting files, and the listings before and after it.
  void Start(const Operation& op, std::string& before, std::string& after) {
    mem.Restore(season);
    // prepare runs in its own environment and closes the competition, so its changes are on disk
    // before the new base is marked durable.
    if (op.prepare) {
      LeagueEnv env(mem, "/data");
      ASSERT_TRUE(env.start(1));
      env.db.ReopenRemembered();
      op.prepare(env, s);
      ASSERT_TRUE(env.db.CloseCompetition());
    }
    mem.MarkAllDurable();
    const store::MemFileSystem::Image start = mem.Snapshot();
    // Recover may write when it opens, so the start image is restored after each listing.
    before = Recover(mem);
    mem.Restore(start);
    {
      LeagueEnv env(mem, "/data");
      ASSERT_TRUE(env.start(1));
      env.db.ReopenRemembered();
      ASSERT_TRUE(op.run(env, s)) << op.what << ": " << env.myMsg();
    }
    after = Recover(mem);
    mem.Restore(start);
    // A run that left the listing unchanged could pass trivially, so before and after must differ.
    ASSERT_NE(before, after) << op.what;
    ASSERT_EQ(after.find("fel "), std::string::npos) << op.what << "\n" << after;
  }

  CrashCase Case(const Operation& op) {
    return {op.what,
            [&op, this](store::FaultFileSystem& fs) {
              LeagueEnv e(fs, "/data");
              if (!e.start(1)) return false;
              e.db.ReopenRemembered();
              return op.run(e, s);
            },
            [](store::MemFileSystem& disk) { return Recover(disk); },
            {}};
  }
};

TEST_F(AtomicOperations, EveryCrashLeavesTheStateBeforeOrAfter) {
  for (const Operation& op : Operations()) {
    SCOPED_TRACE(op.what);
    std::string before, after;
    Start(op, before, after);
    // An ASSERT failing inside Start only returns from Start, so the loop stops here.
    if (HasFatalFailure()) return;
    // Three crash seeds are checked, and any breach that CheckCrashes reports fails the operation.
    const CrashResult r = CheckCrashes(mem, Case(op), CrashSeeds(3));
    EXPECT_EQ(r.breachCount, 0) << ::testing::PrintToString(r.breaches);
    std::cout << op.what << ": " << r.events << " events, " << r.syncs.size() << " syncs, "
              << r.runs << " crashes\n";
  }
}

// One file operation failing, and a disk that fails from that point on: the operation says it
// failed and everything is as before, or it came through whole.
TEST_F(AtomicOperations, AFailureAnywhereLeavesTheStateBefore) {
  constexpr store::FaultFileSystem::Op kinds[] = {
      store::FaultFileSystem::Write,  store::FaultFileSystem::Truncate,
      store::FaultFileSystem::Sync,   store::FaultFileSystem::Create,
      store::FaultFileSystem::Delete, store::FaultFileSystem::DirSync};
  for (const Operation& op : Operations()) {
    SCOPED_TRACE(op.what);
    std::string before, after;
    Start(op, before, after);
    if (HasFatalFailure()) return;
    // A first run without faults counts the calls of each kind and all events. Clear comes after
    // start, so the counts cover only the operation.
    const store::MemFileSystem::Image start = mem.Snapshot();
    long counts[store::FaultFileSystem::OpCount] = {};
    long events = 0;
    {
      store::FaultFileSystem fault(mem);
      LeagueEnv e(fault, "/data");
      ASSERT_TRUE(e.start(1));
      e.db.ReopenRemembered();
      fault.Clear();
      ASSERT_TRUE(op.run(e, s));
      for (auto k : kinds) counts[k] = fault.Count(k);
      events = fault.Events();
    }
    int failed = 0;
    // A reported success must leave exactly the after listing, and a reported failure must leave
    // the before listing and have told the user something.
    auto judge = [&](bool ok, const std::string& told, const std::string& at) {
      const std::string state = Recover(mem);
      if (ok) {
        EXPECT_EQ(state, after) << at << ": reported success";
      } else {
        ++failed;
        EXPECT_EQ(state, before) << at << ": reported failure";
        EXPECT_FALSE(told.empty()) << at << ": failed without a word";
      }
    };
    for (auto kind : kinds) {
      // k runs from 1 to the counted calls; for example, five writes give five runs, each failing
      // a different write.
      for (long k = 1; k <= counts[kind]; ++k) {
        mem.Restore(start);
        bool ok = false;
        std::string told;
        {
          store::FaultFileSystem fault(mem);
          LeagueEnv e(fault, "/data");
          ASSERT_TRUE(e.start(1));
          e.db.ReopenRemembered();
          fault.Clear();
          fault.FailNth(kind, k);
          ok = op.run(e, s);
          // "!" only marks that a message box or status message appeared.
          if (!e.port.boxes.empty() || !e.myMsg().empty()) told = "!";
        }
        judge(ok, told, "call " + std::to_string(k) + " of kind " + std::to_string(kind));
      }
    }
    // CrashAt takes events from 0, so each of the counted events is in turn the point from which
    // the disk stays failed.
    for (long k = 0; k < events; ++k) {
      mem.Restore(start);
      bool ok = false;
      std::string told;
      {
        store::FaultFileSystem fault(mem);
        LeagueEnv e(fault, "/data");
        ASSERT_TRUE(e.start(1));
        e.db.ReopenRemembered();
        fault.Clear();
        fault.CrashAt(k);
        ok = op.run(e, s);
        if (!e.port.boxes.empty() || !e.myMsg().empty()) told = "!";
      }
      judge(ok, told, "disk failed from event " + std::to_string(k));
    }
    // At least one injected fault must have made the operation report failure, which shows the
    // faults reached it.
    EXPECT_GT(failed, 0);
    mem.Restore(start);
  }
}

}  // namespace
}  // namespace ligora::test
