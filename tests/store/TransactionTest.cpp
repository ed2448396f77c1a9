// Transactions over several changes and blocks: under the disk crash model every transaction
// leaves all its blocks as they were before it or after it, a failed call anywhere leaves them
// as before with the failure reported, every sync with work is needed, and a damaged journal or
// super-journal is never followed: the block stays shut and no file changes.
#include <functional>
#include <iostream>
#include <set>

#include "common/TextUtils.h"
#include "store/IsamTestAccess.h"
#include "store/StoreTestUtil.h"
#include "support/CrashCheck.h"
#include "support/store/FaultFileSystem.h"
#include "support/store/MemFileSystem.h"

namespace ligora::store::test {
namespace {

using ligora::test::CheckCrashes;
using ligora::test::CrashCase;
using ligora::test::CrashResult;
using ligora::test::CrashSeeds;

constexpr int32_t kRecLen = 100;
const std::string kA = "d/a", kB = "d/b";

std::string K(int i) { return IntToStrZ(i, 4); }

std::string Full(int v) {
  return test::Full(v, kRecLen);
}

// Two blocks of 100 records keyed K(2i), so new keys land in different leaves.
MemFileSystem::Image Start() {
  MemFileSystem mem;
  Isam isam(mem);
  EXPECT_TRUE(isam.InitIsam());
  for (const std::string& name : {kA, kB}) {
    isam.CreateFileBlock(name, kRecLen, {{4, true}});
    FileBlock* b = isam.OpenFileBlock(name);
    for (int i = 1; i <= 100; ++i) isam.AddKey(b, 1, isam.AddRec(b, Full(i).data()), K(2 * i));
    EXPECT_TRUE(isam.IsamSucceeded());
    isam.CloseFileBlock(b);
  }
  mem.MarkAllDurable();
  return mem.Snapshot();
}

// Record and key changes of every kind in both blocks; true when all of them went in.
bool ChangeBoth(Isam& isam, FileBlock* a, FileBlock* b, int salt) {
  bool ok = true;
  auto step = [&] { ok = ok && isam.IsamSucceeded(); };
  isam.AddKey(a, 1, isam.AddRec(a, Full(salt).data()), K(3 + salt));
  step();
  isam.PutRec(a, 5, Full(salt + 5).data());
  step();
  isam.DeleteKey(a, 1, 7, K(14));
  isam.DeleteRec(a, 7);
  step();
  // The slot just freed comes back from the chain, and is written again in the same change.
  const int32_t again = isam.AddRec(a, Full(salt + 7).data());
  isam.AddKey(a, 1, again, K(15 + salt));
  isam.PutRec(a, again, Full(salt + 8).data());
  step();
  for (int i = 0; i < 3; ++i) {
    isam.AddKey(b, 1, isam.AddRec(b, Full(salt + 20 + i).data()), K(61 + 40 * i + salt));
    step();
  }
  isam.PutRec(b, 2, Full(salt + 30).data());
  isam.DeleteKey(b, 1, 3, K(6));
  isam.DeleteRec(b, 3);
  step();
  return ok;
}

std::string Recover(MemFileSystem& disk, bool bFirst = false) {
  Isam isam(disk);
  isam.InitIsam();
  std::string out;
  std::vector<FileBlock*> open;
  for (const std::string& name : bFirst ? std::vector{kB, kA} : std::vector{kA, kB}) {
    FileBlock* b = isam.OpenFileBlock(name);
    if (!b) return "error: open " + name + " " + std::to_string(isam.IsamError());
    open.push_back(b);
  }
  for (FileBlock* b : open) isam.CloseFileBlock(b);
  for (const std::string& name : {kA, kB}) {
    const size_t journal = disk.Contents(name + ".DIA").size();
    if (journal != 1) out += "error: journal of " + name + " " + std::to_string(journal) + " bytes\n";
    // A digest keeps failures readable; the breaches stay in clear.
    const std::string c = Canonical(disk, name);
    out += name + " " + std::to_string(std::hash<std::string>()(c)) + c.substr(c.find("|breaches:")) + "\n";
  }
  return out;
}

std::vector<std::string> SuperJournals(FileSystem& fs) {
  std::vector<std::string> names, out;
  fs.List("d", names);
  for (const auto& n : names)
    if (IsSuperJournalName(n)) out.push_back(n);
  return out;
}

// A transaction run by a case: opens both blocks, optionally with 3 page buffers, and reports
// whether the commit succeeded.
using Body = std::function<bool(Isam&, FileBlock*, FileBlock*)>;

CrashCase TxCase(const std::string& what, Body body, int buffers = 0, bool bFirst = false) {
  return {what,
          [=](FaultFileSystem& fs) {
            Isam isam(fs);
            isam.InitIsam();
            if (buffers) IsamTestAccess::ShrinkCache(isam, buffers);
            FileBlock* a = isam.OpenFileBlock(kA);
            FileBlock* b = isam.OpenFileBlock(kB);
            if (!a || !b) return false;
            const bool ok = body(isam, a, b);
            isam.CloseFileBlock(a);
            isam.CloseFileBlock(b);
            return ok;
          },
          [=](MemFileSystem& disk) { return Recover(disk, bFirst); },
          {}};
}

bool BothInOne(Isam& isam, FileBlock* a, FileBlock* b, int salt) {
  Transaction tx(isam);
  return ChangeBoth(isam, a, b, salt) && tx.Commit();
}

struct Scenario {
  CrashCase crash;
  std::set<size_t> neededElsewhere = {};
};

std::vector<Scenario> Scenarios() {
  std::vector<Scenario> out;
  // After the commit point the journals name a super-journal that is gone: their resets (syncs
  // 10 and 11) matter only to the next transaction in the block (the case after these).
  out.push_back({TxCase("a transaction over two blocks",
                        [](Isam& i, FileBlock* a, FileBlock* b) { return BothInOne(i, a, b, 0); }),
                 {10, 11}});
  // Recovered in the other order: the super-journal must wait for the second journal.
  out.push_back({TxCase("a transaction over two blocks, recovered from the second",
                        [](Isam& i, FileBlock* a, FileBlock* b) { return BothInOne(i, a, b, 0); },
                        0, true),
                 {10, 11}});
  // The next transactions are shorter and in one block each: their journals are written over
  // the first one's, whose tails must be gone. Record 5 lies across a sector boundary.
  {
    auto one = [](Isam& isam, FileBlock* blk) {
      Transaction tx(isam);
      isam.PutRec(blk, 5, Full(99).data());
      return isam.IsamSucceeded() && tx.Commit();
    };
    MemFileSystem mem;
    mem.Restore(Start());
    std::set<std::string> between;
    for (int steps = 1; steps <= 2; ++steps) {
      mem.Restore(Start());
      Isam isam(mem);
      isam.InitIsam();
      FileBlock* a = isam.OpenFileBlock(kA);
      FileBlock* b = isam.OpenFileBlock(kB);
      EXPECT_TRUE(BothInOne(isam, a, b, 0));
      if (steps == 2) {
        EXPECT_TRUE(one(isam, a));
      }
      isam.CloseFileBlock(a);
      isam.CloseFileBlock(b);
      between.insert(Recover(mem));
    }
    CrashCase c = TxCase("three transactions, the last two in one block each",
                         [one](Isam& isam, FileBlock* a, FileBlock* b) {
                           return BothInOne(isam, a, b, 0) && one(isam, a) && one(isam, b);
                         });
    c.alsoAllowed = [between](const std::string& s) { return between.count(s) > 0; };
    out.push_back({c});
  }
  // Pages leave the cache in the middle of the transaction, each after its journal is synced.
  out.push_back({TxCase("a transaction over two blocks outgrowing 3 page buffers",
                        [](Isam& i, FileBlock* a, FileBlock* b) { return BothInOne(i, a, b, 0); },
                        3),
                 {11, 12}});
  // One block: no super-journal, the commit of a single change.
  out.push_back({TxCase("a transaction in one block", [](Isam& isam, FileBlock* a, FileBlock*) {
    Transaction tx(isam);
    isam.PutRec(a, 5, Full(50).data());
    isam.AddKey(a, 1, isam.AddRec(a, Full(51).data()), K(51));
    isam.DeleteKey(a, 1, 8, K(16));
    isam.DeleteRec(a, 8);
    return isam.IsamSucceeded() && tx.Commit();
  })});
  return out;
}

TEST(Transaction, EveryTransactionUnderEveryCrash) {
  const int seeds = CrashSeeds(24);
  for (const Scenario& s : Scenarios()) {
    MemFileSystem mem;
    mem.Restore(Start());
    const CrashResult r = CheckCrashes(mem, s.crash, seeds);
    EXPECT_EQ(r.breachCount, 0) << s.crash.what << "\n" << ::testing::PrintToString(r.breaches);
    EXPECT_GT(r.events, 10) << s.crash.what;
  }
}

// The syncs of a transaction over two blocks: a handful, none of them per record or key.
TEST(Transaction, SyncsOncePerFileAtTheCommit) {
  MemFileSystem mem;
  mem.Restore(Start());
  FaultFileSystem fault(mem);
  Isam isam(fault);
  isam.InitIsam();
  FileBlock* a = isam.OpenFileBlock(kA);
  FileBlock* b = isam.OpenFileBlock(kB);
  fault.Clear();
  ASSERT_TRUE(BothInOne(isam, a, b, 0));
  const std::vector<std::string> expected = {
      "", "dir d",  // the super-journal and its name
      "d/a.DIA", "d/b.DIA", "d/a.IX", "d/a.DAT", "d/b.IX", "d/b.DAT",
      "dir d",  // its removal: the commit point
      "d/a.DIA", "d/b.DIA"};
  std::vector<std::string> got = fault.SyncLog();
  ASSERT_EQ(got.size(), expected.size()) << ::testing::PrintToString(got);
  for (size_t i = 0; i < got.size(); ++i) {
    if (expected[i].empty()) {
      EXPECT_TRUE(IsSuperJournalName(got[i].substr(2))) << got[i];
    } else {
      EXPECT_EQ(got[i], expected[i]);
    }
  }
  EXPECT_EQ(SuperJournals(mem), std::vector<std::string>{});
  isam.CloseFileBlock(a);
  isam.CloseFileBlock(b);
}

TEST(Transaction, EverySyncIsNeeded) {
  const int seeds = CrashSeeds(12);
  const bool table = std::getenv("LIGORA_SYNC_TABLE") != nullptr;
  // A sync is needed when some case breaks without it; each is looked for in every case.
  std::map<std::string, bool> caught;  // sync by case-independent name and order
  for (const Scenario& s : Scenarios()) {
    MemFileSystem mem;
    mem.Restore(Start());
    const CrashResult clean = CheckCrashes(mem, s.crash, 2);
    ASSERT_EQ(clean.syncs.size(), clean.syncWork.size()) << s.crash.what;
    for (size_t j = 1; j <= clean.syncs.size(); ++j) {
      if (!clean.syncWork[j - 1]) continue;
      mem.Restore(Start());
      const CrashResult r = CheckCrashes(mem, s.crash, seeds, static_cast<long>(j));
      const bool broke = r.breachCount > 0;
      if (table)
        std::cout << s.crash.what << "\tsync " << j << "\t" << clean.syncs[j - 1] << "\t"
                  << (broke ? r.breaches.front().substr(0, 160) : "not caught") << "\n";
      if (!s.neededElsewhere.count(j)) {
        EXPECT_TRUE(broke) << s.crash.what << ": sync " << j << " of " << clean.syncs[j - 1]
                           << " can be left out and no crash notices";
      }
    }
  }
}

// One failing call at a time, anywhere in the transaction: everything as before, the failure
// reported, no super-journal left; the same transaction then goes through.
TEST(Transaction, AFailedCallAnywhereLeavesAllAsBefore) {
  MemFileSystem mem;
  mem.Restore(Start());
  const MemFileSystem::Image start = mem.Snapshot();
  const std::string before = Recover(mem);
  FaultFileSystem fault(mem);
  long calls[FaultFileSystem::OpCount];
  std::string after;
  {
    Isam isam(fault);
    isam.InitIsam();
    FileBlock* a = isam.OpenFileBlock(kA);
    FileBlock* b = isam.OpenFileBlock(kB);
    fault.Clear();
    ASSERT_TRUE(BothInOne(isam, a, b, 0));
    for (int i = 0; i < FaultFileSystem::OpCount; ++i)
      calls[i] = fault.Count(static_cast<FaultFileSystem::Op>(i));
    isam.CloseFileBlock(a);
    isam.CloseFileBlock(b);
    after = Recover(mem);
  }
  ASSERT_NE(before, after);
  int failures = 0;
  for (int kind = 0; kind < FaultFileSystem::OpCount; ++kind) {
    for (long k = 1; k <= calls[kind]; ++k) {
      SCOPED_TRACE("kind " + std::to_string(kind) + " call " + std::to_string(k));
      mem.Restore(start);
      Isam isam(fault);
      isam.InitIsam();
      fault.Clear();
      FileBlock* a = isam.OpenFileBlock(kA);
      FileBlock* b = isam.OpenFileBlock(kB);
      fault.FailNth(static_cast<FaultFileSystem::Op>(kind), k);
      const bool ok = BothInOne(isam, a, b, 0);
      fault.Clear();
      if (ok) continue;  // a failed read of a record the store already held, say
      ++failures;
      EXPECT_NE(isam.IsamError(), code::RepairFailed);
      EXPECT_EQ(SuperJournals(mem), std::vector<std::string>{});
      // The blocks go on: the same transaction again, in the same session.
      EXPECT_TRUE(BothInOne(isam, a, b, 0)) << isam.IsamError();
      isam.CloseFileBlock(a);
      isam.CloseFileBlock(b);
      EXPECT_EQ(Recover(mem), after);
    }
  }
  EXPECT_GT(failures, 20);
  // And the rolled-back state itself, without the retry.
  mem.Restore(start);
  {
    Isam isam(fault);
    isam.InitIsam();
    fault.Clear();
    FileBlock* a = isam.OpenFileBlock(kA);
    FileBlock* b = isam.OpenFileBlock(kB);
    fault.FailNth(FaultFileSystem::Write, calls[FaultFileSystem::Write] - 2);
    EXPECT_FALSE(BothInOne(isam, a, b, 0));
    fault.Clear();
    isam.CloseFileBlock(a);
    isam.CloseFileBlock(b);
  }
  EXPECT_EQ(Recover(mem), before);
}

TEST(Transaction, RollbackRefusalsAndNesting) {
  MemFileSystem mem;
  mem.Restore(Start());
  const std::string before = Recover(mem);
  Isam isam(mem);
  isam.InitIsam();
  FileBlock* a = isam.OpenFileBlock(kA);
  FileBlock* b = isam.OpenFileBlock(kB);
  {
    Transaction tx(isam);
    ASSERT_TRUE(ChangeBoth(isam, a, b, 0));
    // The transaction's own records and keys are seen inside it.
    int32_t ref = 0;
    isam.FindKey(a, 1, ref, K(15));
    EXPECT_TRUE(isam.IsamSucceeded());
    std::string rec(kRecLen, '\0');
    isam.GetRec(a, ref, rec.data());
    EXPECT_EQ(rec, Full(8));
  }  // not committed: rolled back
  isam.CloseFileBlock(a);
  isam.CloseFileBlock(b);
  EXPECT_EQ(Recover(mem), before);

  a = isam.OpenFileBlock(kA);
  b = isam.OpenFileBlock(kB);
  {
    Transaction tx(isam);
    isam.PutRec(a, 5, Full(77).data());
    // Refusals that change nothing leave the transaction going.
    isam.DeleteKey(a, 1, 5, K(999));
    EXPECT_EQ(isam.IsamError(), code::DeleteKeyNotFound);
    isam.AddKey(b, 1, 4, K(8));
    isam.AddKey(b, 1, 4, K(8));
    EXPECT_EQ(isam.IsamError(), code::KeyExists);
    {
      Transaction inner(isam);
      isam.PutRec(b, 6, Full(78).data());
      EXPECT_TRUE(inner.Commit());  // only ends the inner level
    }
    EXPECT_TRUE(tx.Commit());
  }
  {
    // An inner rollback undoes the whole, and the outer commit then fails.
    Transaction tx(isam);
    isam.PutRec(a, 5, Full(90).data());
    { Transaction inner(isam); }
    isam.PutRec(a, 6, Full(91).data());
    EXPECT_FALSE(isam.IsamSucceeded());
    EXPECT_FALSE(tx.Commit());
  }
  isam.CloseFileBlock(a);
  isam.CloseFileBlock(b);
  MemFileSystem expect;
  expect.Restore(Start());
  {
    Isam e(expect);
    e.InitIsam();
    FileBlock* ea = e.OpenFileBlock(kA);
    FileBlock* eb = e.OpenFileBlock(kB);
    e.PutRec(ea, 5, Full(77).data());
    e.AddKey(eb, 1, 4, K(8));
    e.PutRec(eb, 6, Full(78).data());
    e.CloseFileBlock(ea);
    e.CloseFileBlock(eb);
  }
  EXPECT_EQ(Recover(mem), Recover(expect));
}

// ---------------------------------------------------------------------------------------------
// Damaged journals and super-journals

// The files a crash at the commit point leaves: every file written, both journals naming the
// super-journal, which is still there.
MemFileSystem::Image AtCommitPoint(std::string& superName) {
  MemFileSystem mem;
  mem.Restore(Start());
  const MemFileSystem::Image start = mem.Snapshot();
  FaultFileSystem fault(mem);
  long events = 0;
  {
    Isam isam(fault);
    isam.InitIsam();
    FileBlock* a = isam.OpenFileBlock(kA);
    FileBlock* b = isam.OpenFileBlock(kB);
    fault.Clear();
    EXPECT_TRUE(BothInOne(isam, a, b, 0));
    events = fault.Events();
  }
  for (long k = events - 1; k >= 0; --k) {
    mem.Restore(start);
    Isam isam(fault);
    isam.InitIsam();
    FileBlock* a = isam.OpenFileBlock(kA);
    FileBlock* b = isam.OpenFileBlock(kB);
    fault.Clear();
    fault.CrashAt(k);
    (void)BothInOne(isam, a, b, 0);
    const auto supers = SuperJournals(mem);
    if (supers.size() == 1 && mem.Contents(kA + ".DIA").size() > 1 && mem.Contents(kB + ".DIA").size() > 1 &&
        mem.Contents(kA + ".DIA").find(supers[0]) != std::string::npos &&
        mem.Contents(kB + ".DIA").find(supers[0]) != std::string::npos) {
      superName = supers[0];
      return mem.Snapshot();
    }
  }
  ADD_FAILURE() << "no crash left both journals naming a super-journal";
  return start;
}

// A journal whose super-journal entry names `name` instead.
std::string WithSuperName(const std::string& journal, const std::string& oldName, const std::string& name) {
  const size_t at = journal.rfind(oldName);
  std::string out = journal.substr(0, at - SuperEntryHead);
  unsigned char h[4];
  putLE<uint16_t>(h, SuperEntryType);
  putLE<uint16_t>(h + 2, static_cast<uint16_t>(name.size()));
  out.append(reinterpret_cast<char*>(h), 4);
  out += name;
  putLE<uint16_t>(h, static_cast<uint16_t>(name.size()));
  putLE<uint16_t>(h + 2, SuperEntryType);
  out.append(reinterpret_cast<char*>(h), 4);
  return out;
}

TEST(Transaction, DamagedJournalsAreNeverFollowed) {
  std::string super;
  const MemFileSystem::Image crashed = AtCommitPoint(super);
  ASSERT_FALSE(super.empty());
  {
    // Undamaged, the crash is undone and the super-journal goes with the last journal.
    MemFileSystem disk;
    disk.Restore(crashed);
    MemFileSystem fresh;
    fresh.Restore(Start());
    EXPECT_EQ(Recover(disk), Recover(fresh));
    EXPECT_EQ(SuperJournals(disk), std::vector<std::string>{});
  }
  const std::string sp = "d/" + super;
  const std::string aj = kA + ".DIA";
  struct Damage {
    const char* what;
    std::function<void(MemFileSystem::Image&)> make;
  };
  const std::string other = "superjournal-0123456789abcdef";
  const Damage damages[] = {
      {"a name outside the folder",
       [&](MemFileSystem::Image& im) {
         im[aj] = WithSuperName(im[aj], super, "../" + super);
         im[super] = im[sp];  // a file of that name where it points
       }},
      {"a name of another kind",
       [&](MemFileSystem::Image& im) { im[aj] = WithSuperName(im[aj], super, "b.DAT"); }},
      {"a super-journal that does not name the journal back",
       [&](MemFileSystem::Image& im) {
         im[aj] = WithSuperName(im[aj], super, other);
         im["d/" + other] = "ligora-superjournal 1\nb.DIA\nend\n";
       }},
      {"a cut super-journal", [&](MemFileSystem::Image& im) { im[sp] = im[sp].substr(0, im[sp].size() - 3); }},
      {"a super-journal naming itself",
       [&](MemFileSystem::Image& im) { im[sp] = "ligora-superjournal 1\na.DIA\n" + super + "\nend\n"; }},
      {"a journal entry of no known type",
       [&](MemFileSystem::Image& im) {
         std::string j = im[aj];
         j[1] = static_cast<char>(0x88);
         j[2] = static_cast<char>(0x13);  // 5000
         im[aj] = j;
       }},
      {"a super-journal entry with a wrong closing",
       [&](MemFileSystem::Image& im) { im[aj][im[aj].size() - 1] = 0x7F; }},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    MemFileSystem::Image image = crashed;
    d.make(image);
    MemFileSystem disk;
    disk.Restore(image);
    Isam isam(disk);
    isam.InitIsam();
    FileBlock* a = isam.OpenFileBlock(kA);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(isam.IsamError(), code::RepairFailed);
    EXPECT_TRUE(disk.Snapshot() == image) << "a file was changed or removed";
    if (a) isam.CloseFileBlock(a);
  }
}

}  // namespace
}  // namespace ligora::store::test
