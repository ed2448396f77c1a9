// Every change of the store is all-or-nothing. A failure of any single file call is rolled back.
// A crash at any moment, whatever part of the unsynced writes, truncations and folder entries
// reached the disk (CrashCheck.h), leaves the block as it was before or after the change once it
// is opened again, with an empty journal; a change that returned survives any crash. And every
// sync that has something to make durable is needed: without it some crash breaks the rule.
#include <functional>
#include <iostream>
#include <optional>
#include <set>
#include <tuple>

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

// Records of 100 bytes: many of them cross a 512-byte sector, where a write can tear.
constexpr int32_t kRecLen = 100;
const std::string kName = "d/blk";

std::string K(int i) {
  return IntToStrZ(i, 4);
}
std::string K6(int i) {
  return IntToStrZ(i, 6);
}

std::string Full(int v) {
  return test::Full(v, kRecLen);
}

struct Op {
  enum Kind { AddRec, DeleteRec, AddKey, DeleteKey, PutRec } kind;
  int index = 0;
  int32_t ref = 0;
  std::string key;
};

// The code a rolled-back failure reports; PutRec keeps the file error's own.
int32_t Repaired(Op::Kind k) {
  switch (k) {
    case Op::AddRec:
      return code::AddRecRepaired;
    case Op::DeleteRec:
      return code::DeleteRecRepaired;
    case Op::AddKey:
      return code::AddKeyRepaired;
    case Op::DeleteKey:
      return code::DeleteKeyRepaired;
    case Op::PutRec:
      return 0;
  }
  return 0;
}

void Run(Isam& isam, FileBlock* b, const Op& op) {
  switch (op.kind) {
    case Op::AddRec:
      isam.AddRec(b, Full(op.ref).data());
      break;
    case Op::DeleteRec:
      isam.DeleteRec(b, op.ref);
      break;
    case Op::AddKey:
      isam.AddKey(b, op.index, op.ref, op.key);
      break;
    case Op::DeleteKey:
      isam.DeleteKey(b, op.index, op.ref, op.key);
      break;
    case Op::PutRec:
      isam.PutRec(b, op.ref, Full(op.ref + 500).data());
      break;
  }
}

// What the next user of the block finds: opened (and so replayed) and closed again.
std::string Recover(MemFileSystem& disk, const std::string& name = kName) {
  Isam isam(disk);
  isam.InitIsam();
  FileBlock* b = isam.OpenFileBlock(name);
  if (!b) return "error: open " + std::to_string(isam.IsamError());
  isam.CloseFileBlock(b);
  const size_t journal = disk.Contents(name + ".DIA").size();
  if (journal != 1) return "error: journal of " + std::to_string(journal) + " bytes";
  return Canonical(disk, name);
}

// Opens the block, arms the faults the case wants, runs op, closes. True when the outcome is
// final: a success, or a failure that was rolled back.
CrashCase StoreCase(const std::string& what, const Op& op,
                    std::function<void(FaultFileSystem&)> arm = {}, int buffers = 0,
                    std::string name = kName) {
  return {what,
          [=](FaultFileSystem& fs) {
            Isam isam(fs);
            isam.InitIsam();
            if (buffers) IsamTestAccess::ShrinkCache(isam, buffers);
            FileBlock* b = isam.OpenFileBlock(name);
            if (!b) return false;
            if (arm) arm(fs);
            Run(isam, b, op);
            const bool final = isam.IsamError() != code::RepairFailed;
            isam.CloseFileBlock(b);
            return final;
          },
          [=](MemFileSystem& disk) { return Recover(disk, name); },
          {}};
}

// One failing file call at a time: the change reports its repaired code and nothing changed; the
// same block then does the change as if nothing had happened.
void CheckFaults(MemFileSystem& mem, const Op& op, const std::string& what) {
  mem.MarkAllDurable();
  const MemFileSystem::Image before = mem.Snapshot();
  const std::string canonBefore = Canonical(mem, kName);
  FaultFileSystem fault(mem);
  long calls[FaultFileSystem::OpCount];
  std::string canonAfter;
  {
    Isam isam(fault);
    isam.InitIsam();
    FileBlock* b = isam.OpenFileBlock(kName);
    ASSERT_NE(b, nullptr) << what;
    fault.Clear();
    Run(isam, b, op);
    ASSERT_TRUE(isam.IsamSucceeded()) << what << ": " << isam.IsamError();
    for (int i = 0; i < FaultFileSystem::OpCount; ++i)
      calls[i] = fault.Count(static_cast<FaultFileSystem::Op>(i));
    isam.CloseFileBlock(b);
    canonAfter = Canonical(mem, kName);
    ASSERT_FALSE(SameState(canonAfter, canonBefore)) << what;
  }
  const char* const kinds[] = {"read",   "write",  "truncate", "sync",
                               "create", "delete", "move",     "dirsync"};
  for (int kind = 0; kind < FaultFileSystem::OpCount; ++kind) {
    for (long k = 1; k <= calls[kind]; ++k) {
      const std::string at = what + " failing " + kinds[kind] + " " + std::to_string(k);
      mem.Restore(before);
      Isam isam(fault);
      isam.InitIsam();
      fault.Clear();
      FileBlock* b = isam.OpenFileBlock(kName);
      fault.FailNth(static_cast<FaultFileSystem::Op>(kind), k);
      Run(isam, b, op);
      fault.Clear();
      EXPECT_FALSE(isam.IsamSucceeded()) << at;
      if (Repaired(op.kind)) {
        EXPECT_EQ(isam.IsamError(), Repaired(op.kind)) << at;
        EXPECT_EQ(isam.IsamErrorClass(), 3) << at;
      } else {
        EXPECT_NE(isam.IsamError(), code::RepairFailed) << at;
      }
      EXPECT_EQ(mem.Contents(kName + ".DIA").size(), 1u) << at;
      EXPECT_TRUE(SameState(Canonical(mem, kName), canonBefore)) << at;
      Run(isam, b, op);
      EXPECT_TRUE(isam.IsamSucceeded()) << at << ": retry " << isam.IsamError();
      isam.CloseFileBlock(b);
      EXPECT_TRUE(SameState(Canonical(mem, kName), canonAfter)) << at << ": retry";
    }
  }
  mem.Restore(before);
}

struct Shape {
  int32_t root, slots, freePages, freeRecords;
};
Shape ShapeOf(MemFileSystem& mem) {
  BlockImage img = Inspect(mem, kName);
  return {img.indexes[0].rootPage, img.indexes[0].slotCount, img.indexes[0].freeCount,
          img.freeCount};
}

// Item 1 of the root of index 1 (key length 4), as a key and record number.
std::pair<std::string, int32_t> RootItem(MemFileSystem& mem) {
  BlockImage img = Inspect(mem, kName);
  const std::string ix = mem.Contents(kName + ".IX");
  const int64_t row = img.indexes[0].pageBytes + img.indexes[1].pageBytes;
  const size_t page = static_cast<size_t>(img.indexes[0].rootPage * row);
  return {ix.substr(page + 15, static_cast<unsigned char>(ix[page + 14])), Le32(ix, page + 6)};
}

// A crash case and the files it starts from; op when it is one change of the block. Syncs
// that this case cannot need (by number; another case needs them) are listed with the reason.
struct Scenario {
  MemFileSystem::Image start;
  CrashCase crash;
  std::optional<Op> op;
  std::set<size_t> neededElsewhere = {};
};

// The files after op was crashed just before the journal reset: every image still in the
// journal, every page and header already written.
MemFileSystem::Image LeftJournal(MemFileSystem& mem, const Op& op) {
  const MemFileSystem::Image start = mem.Snapshot();
  FaultFileSystem fault(mem);
  long events = 0;
  for (long crash : {-1L, 0L}) {
    mem.Restore(start);
    Isam isam(fault);
    isam.InitIsam();
    FileBlock* b = isam.OpenFileBlock(kName);
    fault.Clear();
    if (crash == 0) fault.CrashAt(events - 2);  // the truncation, then its sync
    Run(isam, b, op);
    events = fault.Events();
    isam.CloseFileBlock(b);
  }
  MemFileSystem::Image left = mem.Snapshot();
  mem.Restore(start);
  return left;
}

// The changes of the store, each from the state the one before left: records at the end and
// from the chain, deletions, keys into leaves and with splits, deletions with rotation, merge and
// root collapse, overwrites; then the block's life around them: creation, a first change with a
// new journal, a journal replayed at open, rollbacks, deletion.
std::vector<Scenario> Scenarios() {
  MemFileSystem mem;
  {
    Isam isam(mem);
    isam.InitIsam();
    isam.CreateFileBlock(kName, kRecLen, {{4, true}, {6, false}});
    FileBlock* b = isam.OpenFileBlock(kName);
    // Index 1: the even keys 2..124, one full root leaf of 62 items.
    for (int i = 1; i <= 62; ++i) {
      int32_t ref = isam.AddRec(b, Full(i).data());
      isam.AddKey(b, 1, ref, K(2 * i));
      isam.AddKey(b, 2, ref, K6(i));
    }
    EXPECT_TRUE(isam.IsamSucceeded());
    isam.CloseFileBlock(b);
  }
  EXPECT_EQ(Breaches(mem, kName), "");

  struct Step {
    const char* what;
    std::optional<Op> op;  // none: delete the root's first item
    std::function<bool(const Shape&, const Shape&)> expect;
  };
  auto same = [](const Shape& a, const Shape& b) {
    return a.root == b.root && a.slots == b.slots && a.freePages == b.freePages;
  };
  auto freed2 = [](const Shape& a, const Shape& b) {
    return a.root != b.root && b.freePages == a.freePages + 2;
  };
  const std::vector<Step> steps = {
      {"AddRec at the end", Op{Op::AddRec, 0, 63, ""},
       [](const Shape& a, const Shape& b) { return a.freeRecords == 0 && b.freeRecords == 0; }},
      {"AddKey splitting the full root into new pages", Op{Op::AddKey, 1, 63, K(126)},
       [](const Shape& a, const Shape& b) { return b.slots == a.slots + 2 && b.freePages == 0; }},
      {"AddKey into the left leaf", Op{Op::AddKey, 1, 64, K(3)}, same},
      {"AddKey into the right leaf", Op{Op::AddKey, 1, 65, K(128)}, same},
      {"DeleteKey from a leaf", Op{Op::DeleteKey, 1, 1, K(2)}, same},
      {"DeleteKey with rotation", Op{Op::DeleteKey, 1, 2, K(4)}, same},
      {"DeleteKey with merge and root collapse", Op{Op::DeleteKey, 1, 3, K(6)}, freed2},
      {"DeleteRec", Op{Op::DeleteRec, 0, 10, ""},
       [](const Shape& a, const Shape& b) { return b.freeRecords == a.freeRecords + 1; }},
      {"DeleteRec again", Op{Op::DeleteRec, 0, 20, ""},
       [](const Shape& a, const Shape& b) { return b.freeRecords == a.freeRecords + 1; }},
      {"AddRec from the chain", Op{Op::AddRec, 0, 20, ""},
       [](const Shape& a, const Shape& b) { return b.freeRecords == a.freeRecords - 1; }},
      // The root leaf holds 62 items again: the 63rd splits it and takes both new pages from
      // the free chain in one change.
      {"AddKey splitting the root with two chain pages", Op{Op::AddKey, 1, 66, K(5)},
       [](const Shape& a, const Shape& b) {
         return a.freePages == 2 && b.freePages == 0 && b.slots == a.slots;
       }},
      {"DeleteKey of the root's item, merging below", std::nullopt, freed2},
      {"AddKey in the second index", Op{Op::AddKey, 2, 66, K6(66)}, nullptr},
      {"DeleteKey in the second index", Op{Op::DeleteKey, 2, 30, K6(30)}, nullptr},
      // Record 5 lies across bytes 512 of the data file: a torn write shows.
      {"PutRec across a sector boundary", Op{Op::PutRec, 0, 5, ""}, nullptr},
  };
  std::vector<Scenario> out;
  for (const auto& s : steps) {
    Op op;
    if (s.op) {
      op = *s.op;
    } else {
      auto [key, ref] = RootItem(mem);
      op = Op{Op::DeleteKey, 1, ref, key};
    }
    const Shape a = ShapeOf(mem);
    out.push_back({mem.Snapshot(), StoreCase(s.what, op), op});
    Isam isam(mem);
    isam.InitIsam();
    FileBlock* b = isam.OpenFileBlock(kName);
    Run(isam, b, op);
    EXPECT_TRUE(isam.IsamSucceeded()) << s.what;
    isam.CloseFileBlock(b);
    const Shape b2 = ShapeOf(mem);
    if (s.expect) {
      EXPECT_TRUE(s.expect(a, b2)) << s.what << ": the step no longer does what it is meant to";
    }
    EXPECT_EQ(Breaches(mem, kName, false).find("index 1\tsid"), std::string::npos) << s.what;
  }
  const MemFileSystem::Image settled = mem.Snapshot();

  // A block whose journal file is not there yet: the open makes it, then a change follows.
  {
    MemFileSystem::Image start = settled;
    start.erase(kName + ".DIA");
    out.push_back({start, StoreCase("first change with a new journal", Op{Op::AddRec, 0, 70, ""}),
                   std::nullopt});
  }
  // A journal left by a crash is replayed at open; then a change with a shorter journal follows,
  // written over the old one: unless the replay's reset was synced, the old journal's tail
  // still follows the new entries.
  out.push_back(
      {LeftJournal(mem, Op{Op::AddKey, 2, 71, K6(75)}),
       StoreCase("replay of a key change at open, then a change", Op{Op::AddKey, 1, 72, K(9)}),
       std::nullopt});
  out.push_back(
      {LeftJournal(mem, Op{Op::PutRec, 0, 15, ""}),
       StoreCase("replay of a PutRec at open, then a change", Op{Op::AddRec, 0, 80, ""}),
       std::nullopt});
  out.push_back(
      {LeftJournal(mem, Op{Op::DeleteRec, 0, 30, ""}),
       StoreCase("replay of a DeleteRec at open, then a change", Op{Op::AddKey, 1, 72, K(9)}),
       std::nullopt,
       // The change's longer journal covers the old one whole.
       {3}});
  // Failures rolled back: a page write, and the sync of the journal reset (its images must go
  // back into the journal before the replay). A crash on the way may also leave the change
  // done, as it would without the failure.
  {
    const Op op{Op::AddKey, 1, 73, K(11)};
    MemFileSystem done;
    done.Restore(settled);
    Isam isam(done);
    isam.InitIsam();
    FileBlock* b = isam.OpenFileBlock(kName);
    Run(isam, b, op);
    isam.CloseFileBlock(b);
    const std::string applied = Recover(done);
    // After the failed page write the journal is rewritten with the images it already holds:
    // either of its two syncs (1, 2) keeps them, the other case needs the rewrite's. The
    // rollback's final reset (5, 6) matters only to a later change (the replay cases need it).
    for (auto [what, kind, n, elsewhere] :
         {std::tuple{"AddKey rolled back after a failed page write", FaultFileSystem::Write, 2,
                     std::set<size_t>{1, 2, 5}},
          std::tuple{"AddKey rolled back after its journal reset failed", FaultFileSystem::Sync, 3,
                     std::set<size_t>{6}}}) {
      CrashCase c = StoreCase(what, op, [kind, n](FaultFileSystem& fs) { fs.FailNth(kind, n); });
      c.alsoAllowed = [applied](const std::string& state) { return state == applied; };
      out.push_back({settled, c, std::nullopt, elsewhere});
    }
  }

  // A new block, over an old one whose journal still holds a change.
  {
    MemFileSystem::Image start = settled;
    for (const auto& [path, bytes] : LeftJournal(mem, Op{Op::AddKey, 1, 74, K(13)}))
      if (path.rfind(kName, 0) == 0) start["d/new" + path.substr(kName.size())] = bytes;
    CrashCase create{"CreateFileBlock over a block with a journal",
                     [](FaultFileSystem& fs) {
                       Isam isam(fs);
                       isam.InitIsam();
                       isam.CreateFileBlock("d/new", kRecLen, {{4, true}, {6, false}});
                       return isam.IsamSucceeded();
                     },
                     [](MemFileSystem& disk) { return Recover(disk, "d/new"); },
                     // A creation cut short leaves no block that opens.
                     [](const std::string& state) { return state.rfind("error:", 0) == 0; }};
    out.push_back({start, create, std::nullopt});
  }
  {
    CrashCase remove{
        "DeleteFileBlock",
        [](FaultFileSystem& fs) {
          Isam isam(fs);
          isam.InitIsam();
          isam.DeleteFileBlock(kName);
          return isam.IsamSucceeded();
        },
        [](MemFileSystem& disk) {
          std::vector<std::string> names;
          disk.List("d", names);
          std::string all;
          for (const auto& n : names) all += n + ";";
          return all;
        },
        // Cut short, it may leave a part, but never the data without the journal.
        [](const std::string& state) { return state.find("blk.DAT") == std::string::npos; }};
    out.push_back({settled, remove, std::nullopt});
  }

  // A file copy, into the same folder or another, keeping or deleting the source: the copy
  // never shows half-written under its name, and a returned copy (and deletion) stays.
  {
    std::string bytes(3000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('A' + i % 53);
    for (auto [to, move] : {std::pair{"d/copy.DAT", false}, std::pair{"d/copy.DAT", true},
                            std::pair{"e/copy.DAT", true}}) {
      const std::string from = "d/src.DAT", dest = to;
      auto look = [from, dest, bytes](MemFileSystem& disk) {
        auto one = [&](const std::string& p) {
          return !disk.Exists(p)             ? std::string("absent")
                 : disk.Contents(p) == bytes ? "whole"
                                             : "damaged";
        };
        return "source " + one(from) + ", copy " + one(dest);
      };
      CrashCase copy{std::string("CopyFile to ") + to + (move ? ", deleting the source" : ""),
                     [from, dest, move = move](FaultFileSystem& fs) {
                       Isam isam(fs);
                       isam.InitIsam();
                       isam.CopyFile(from, dest, move);
                       return isam.IsamSucceeded();
                     },
                     look,
                     // Copied, the source not yet gone.
                     [](const std::string& state) { return state == "source whole, copy whole"; }};
      out.push_back({{{from, bytes}}, copy, std::nullopt});
    }
  }

  // A change that outgrows the page cache writes a dirty page before it ends, each after the
  // journal that holds its image is synced: the first key change on the way that syncs the
  // journal twice.
  {
    MemFileSystem grown;
    grown.Restore(settled);
    std::optional<Scenario> found;
    for (int i = 200; i < 400 && !found; i += 2) {
      const Op op{Op::AddKey, 1, i, K(i)};
      grown.MarkAllDurable();
      const MemFileSystem::Image start = grown.Snapshot();
      FaultFileSystem fault(grown);
      Isam isam(fault);
      isam.InitIsam();
      IsamTestAccess::ShrinkCache(isam, 3);
      FileBlock* b = isam.OpenFileBlock(kName);
      fault.Clear();
      Run(isam, b, op);
      EXPECT_TRUE(isam.IsamSucceeded()) << isam.IsamError();
      isam.CloseFileBlock(b);
      const auto& log = fault.SyncLog();
      if (log.size() >= 2 && log[0] == kName + ".DIA" && log[1] == kName + ".DIA")
        found =
            Scenario{start, StoreCase("AddKey outgrowing 3 page buffers", op, {}, 3), std::nullopt};
    }
    EXPECT_TRUE(found.has_value()) << "no change outgrew the page buffers";
    if (found) out.push_back(*found);
  }
  return out;
}

TEST(Atomicity, EveryChangeUnderEveryFaultAndCrash) {
  const int seeds = CrashSeeds(24);
  long runs = 0;
  for (const Scenario& s : Scenarios()) {
    MemFileSystem mem;
    mem.Restore(s.start);
    if (s.op) CheckFaults(mem, *s.op, s.crash.what);
    const CrashResult r = CheckCrashes(mem, s.crash, seeds);
    EXPECT_EQ(r.breachCount, 0) << s.crash.what << "\n" << ::testing::PrintToString(r.breaches);
    runs += r.runs;
  }
  EXPECT_GT(runs, 5000);
}

// Every sync that has something to make durable is skipped in turn: some crash must then break
// the rule. LIGORA_SYNC_TABLE=1 prints which sync each case needs.
TEST(Atomicity, EverySyncIsNeeded) {
  const int seeds = CrashSeeds(12);
  const bool table = std::getenv("LIGORA_SYNC_TABLE") != nullptr;
  int needed = 0;
  for (const Scenario& s : Scenarios()) {
    MemFileSystem mem;
    mem.Restore(s.start);
    const CrashResult clean = CheckCrashes(mem, s.crash, 2);
    ASSERT_EQ(clean.syncs.size(), clean.syncWork.size()) << s.crash.what;
    for (size_t j = 1; j <= clean.syncs.size(); ++j) {
      if (!clean.syncWork[j - 1]) {
        if (table)
          std::cout << s.crash.what << "\tsync " << j << "\t" << clean.syncs[j - 1]
                    << "\tnothing to sync\n";
        continue;
      }
      mem.Restore(s.start);
      const CrashResult r = CheckCrashes(mem, s.crash, seeds, static_cast<long>(j));
      if (s.neededElsewhere.count(j)) {
        if (table)
          std::cout << s.crash.what << "\tsync " << j << "\t" << clean.syncs[j - 1]
                    << "\tneeded elsewhere\n";
        continue;
      }
      EXPECT_GT(r.breachCount, 0) << s.crash.what << ": sync " << j << " of " << clean.syncs[j - 1]
                                  << " can be left out and no crash notices";
      if (table)
        std::cout << s.crash.what << "\tsync " << j << "\t" << clean.syncs[j - 1] << "\t"
                  << (r.breaches.empty() ? "NOT CAUGHT" : r.breaches.front().substr(0, 160))
                  << "\n";
      ++needed;
    }
  }
  EXPECT_GT(needed, 40);
}

}  // namespace
}  // namespace ligora::store::test
