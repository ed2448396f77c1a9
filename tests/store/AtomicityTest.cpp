// Every AddRec, DeleteRec, AddKey and DeleteKey is all-or-nothing: a failure of any single read,
// write, truncate or flush is rolled back, and a crash after any write leaves the files as they
// were before or after the change once the block is opened again.
#include <functional>

#include "common/TextUtils.h"
#include "store/StoreTestUtil.h"

namespace ligora::store::test {
namespace {

constexpr int32_t kRecLen = 32;
const char* const kName = "blk";

std::string K(int i) { return IntToStrZ(i, 4); }
std::string K6(int i) { return IntToStrZ(i, 6); }

struct Op {
  enum Kind { AddRec, DeleteRec, AddKey, DeleteKey } kind;
  int index = 0;
  int32_t ref = 0;
  std::string key;
};

int32_t Repaired(Op::Kind k) {
  switch (k) {
    case Op::AddRec: return code::AddRecRepaired;
    case Op::DeleteRec: return code::DeleteRecRepaired;
    case Op::AddKey: return code::AddKeyRepaired;
    case Op::DeleteKey: return code::DeleteKeyRepaired;
  }
  return 0;
}

void Run(Isam& isam, FileBlock* b, const Op& op) {
  switch (op.kind) {
    case Op::AddRec: isam.AddRec(b, Rec(kRecLen, 1000 + op.ref).data()); break;
    case Op::DeleteRec: isam.DeleteRec(b, op.ref); break;
    case Op::AddKey: isam.AddKey(b, op.index, op.ref, op.key); break;
    case Op::DeleteKey: isam.DeleteKey(b, op.index, op.ref, op.key); break;
  }
}

// Runs one operation from the state in mem under every single fault and every crash point.
// Returns how many fault and crash runs were made.
int CheckAtomic(MemFileSystem& mem, const Op& op, const std::string& what) {
  mem.MarkAllDurable();
  const MemFileSystem::Image before = mem.Snapshot();
  const std::string canonBefore = Canonical(mem, kName);
  FaultFileSystem fault(mem);

  // A clean run: the state after, and how many calls of each kind the operation makes.
  long calls[FaultFileSystem::OpCount];
  long mutations = 0;
  std::string canonAfter;
  {
    Isam isam(fault);
    isam.InitIsam();
    FileBlock* b = isam.OpenFileBlock(kName);
    EXPECT_NE(b, nullptr) << what;
    fault.Clear();
    Run(isam, b, op);
    EXPECT_TRUE(isam.IsamSucceeded()) << what << ": " << isam.IsamError();
    for (int i = 0; i < FaultFileSystem::OpCount; ++i) calls[i] = fault.Count(static_cast<FaultFileSystem::Op>(i));
    mutations = calls[FaultFileSystem::Write] + calls[FaultFileSystem::Truncate];
    isam.CloseFileBlock(b);
    canonAfter = Canonical(mem, kName);
    EXPECT_FALSE(SameState(canonAfter, canonBefore)) << what;
  }
  const MemFileSystem::Image after = mem.Snapshot();
  int runs = 0;

  // One failing call: the operation reports its repaired code and nothing has changed; the
  // same block then does the operation as if nothing had happened.
  for (int kind = 0; kind < FaultFileSystem::OpCount; ++kind) {
    for (long k = 1; k <= calls[kind]; ++k) {
      const std::string at = what + " failing " + "RWTS"[kind] + std::to_string(k);
      mem.Restore(before);
      Isam isam(fault);
      isam.InitIsam();
      fault.Clear();
      FileBlock* b = isam.OpenFileBlock(kName);
      fault.FailNth(static_cast<FaultFileSystem::Op>(kind), k);
      Run(isam, b, op);
      fault.Clear();
      EXPECT_FALSE(isam.IsamSucceeded()) << at;
      EXPECT_EQ(isam.IsamError(), Repaired(op.kind)) << at;
      EXPECT_EQ(isam.IsamErrorClass(), 3) << at;
      EXPECT_EQ(mem.Contents(std::string(kName) + ".DIA").size(), 1u) << at;
      EXPECT_TRUE(SameState(Canonical(mem, kName), canonBefore)) << at;
      Run(isam, b, op);
      EXPECT_TRUE(isam.IsamSucceeded()) << at << ": retry " << isam.IsamError();
      isam.CloseFileBlock(b);
      EXPECT_TRUE(SameState(Canonical(mem, kName), canonAfter)) << at << ": retry";
      ++runs;
    }
  }

  // A crash: nothing is written after the k-th write. Whether the unflushed writes reached the
  // disk or not, the next open finds the state before or after, with an empty journal.
  for (long k = 0; k < mutations; ++k) {
    mem.Restore(before);
    {
      Isam isam(fault);
      isam.InitIsam();
      fault.Clear();
      FileBlock* b = isam.OpenFileBlock(kName);
      fault.CrashAfterWrites(k);
      Run(isam, b, op);
      EXPECT_FALSE(isam.IsamSucceeded()) << what << " crash " << k;
    }
    fault.Clear();
    for (bool durableOnly : {false, true}) {
      const std::string at = what + " crash after " + std::to_string(k) + (durableOnly ? " (flushed only)" : "");
      MemFileSystem disk;
      disk.Restore(mem.Snapshot(durableOnly));
      Isam isam(disk);
      isam.InitIsam();
      FileBlock* b = isam.OpenFileBlock(kName);
      EXPECT_NE(b, nullptr) << at << ": " << isam.IsamError();
      isam.CloseFileBlock(b);
      EXPECT_EQ(disk.Contents(std::string(kName) + ".DIA").size(), 1u) << at;
      std::string canon = Canonical(disk, kName);
      EXPECT_TRUE(canon == canonBefore || SameState(canon, canonAfter)) << at;
      ++runs;
    }
  }
  mem.Restore(after);
  return runs;
}

struct Shape {
  int32_t root, slots, freePages, freeRecords;
};
Shape ShapeOf(MemFileSystem& mem) {
  BlockImage img = Inspect(mem, kName);
  return {img.indexes[0].rootPage, img.indexes[0].slotCount, img.indexes[0].freeCount, img.freeCount};
}

// Item 1 of the root of index 1 (key length 4), as a key and record number.
std::pair<std::string, int32_t> RootItem(MemFileSystem& mem) {
  BlockImage img = Inspect(mem, kName);
  const std::string ix = mem.Contents(std::string(kName) + ".IX");
  const int64_t row = img.indexes[0].pageBytes + img.indexes[1].pageBytes;
  const size_t page = static_cast<size_t>(img.indexes[0].rootPage * row);
  return {ix.substr(page + 15, static_cast<unsigned char>(ix[page + 14])), Le32(ix, page + 6)};
}

TEST(Atomicity, EveryChangeUnderEveryFaultAndCrash) {
  MemFileSystem mem;
  {
    Isam isam(mem);
    isam.InitIsam();
    isam.CreateFileBlock(kName, kRecLen, {{4, true}, {6, false}});
    FileBlock* b = isam.OpenFileBlock(kName);
    // Index 1: the even keys 2..124, one full root leaf of 62 items.
    for (int i = 1; i <= 62; ++i) {
      int32_t ref = isam.AddRec(b, Rec(kRecLen, i).data());
      isam.AddKey(b, 1, ref, K(2 * i));
      isam.AddKey(b, 2, ref, K6(i));
    }
    ASSERT_TRUE(isam.IsamSucceeded());
    isam.CloseFileBlock(b);
  }
  ASSERT_EQ(Breaches(mem, kName), "");

  // Each step: what it must do to the tree, and the operation.
  struct Step {
    const char* what;
    std::function<Op()> op;
    std::function<bool(const Shape&, const Shape&)> expect;
  };
  auto same = [](const Shape& a, const Shape& b) { return a.root == b.root && a.slots == b.slots && a.freePages == b.freePages; };
  auto freed2 = [](const Shape& a, const Shape& b) { return a.root != b.root && b.freePages == a.freePages + 2; };
  const std::vector<Step> steps = {
      {"AddRec at the end", [] { return Op{Op::AddRec, 0, 63, ""}; },
       [](const Shape& a, const Shape& b) { return a.freeRecords == 0 && b.freeRecords == 0; }},
      {"AddKey splitting the full root into new pages", [] { return Op{Op::AddKey, 1, 63, K(126)}; },
       [](const Shape& a, const Shape& b) { return b.slots == a.slots + 2 && b.freePages == 0; }},
      {"AddKey into the left leaf", [] { return Op{Op::AddKey, 1, 64, K(3)}; }, same},
      {"AddKey into the right leaf", [] { return Op{Op::AddKey, 1, 65, K(128)}; }, same},
      {"DeleteKey from a leaf", [] { return Op{Op::DeleteKey, 1, 1, K(2)}; }, same},
      {"DeleteKey with rotation", [] { return Op{Op::DeleteKey, 1, 2, K(4)}; }, same},
      {"DeleteKey with merge and root collapse", [] { return Op{Op::DeleteKey, 1, 3, K(6)}; }, freed2},
      {"DeleteRec", [] { return Op{Op::DeleteRec, 0, 10, ""}; },
       [](const Shape& a, const Shape& b) { return b.freeRecords == a.freeRecords + 1; }},
      {"DeleteRec again", [] { return Op{Op::DeleteRec, 0, 20, ""}; },
       [](const Shape& a, const Shape& b) { return b.freeRecords == a.freeRecords + 1; }},
      {"AddRec from the chain", [] { return Op{Op::AddRec, 0, 20, ""}; },
       [](const Shape& a, const Shape& b) { return b.freeRecords == a.freeRecords - 1; }},
      // The root leaf holds 62 items again: the 63rd splits it and takes both new pages from
      // the free chain in one change.
      {"AddKey splitting the root with two chain pages", [] { return Op{Op::AddKey, 1, 66, K(5)}; },
       [](const Shape& a, const Shape& b) { return a.freePages == 2 && b.freePages == 0 && b.slots == a.slots; }},
      {"DeleteKey of the root's item, merging below", nullptr, freed2},
      {"AddKey in the second index", [] { return Op{Op::AddKey, 2, 66, K6(66)}; }, nullptr},
      {"DeleteKey in the second index", [] { return Op{Op::DeleteKey, 2, 30, K6(30)}; }, nullptr},
  };
  int runs = 0;
  for (const auto& s : steps) {
    Op op;
    if (s.op) {
      op = s.op();
    } else {
      auto [key, ref] = RootItem(mem);
      op = Op{Op::DeleteKey, 1, ref, key};
    }
    const Shape a = ShapeOf(mem);
    runs += CheckAtomic(mem, op, s.what);
    const Shape b = ShapeOf(mem);
    if (s.expect) {
      EXPECT_TRUE(s.expect(a, b)) << s.what << ": the step no longer does what it is meant to";
    }
    ASSERT_EQ(Breaches(mem, kName, false).find("index 1\tsid"), std::string::npos) << s.what;
    if (::testing::Test::HasFailure()) return;
  }
  EXPECT_GT(runs, 200);
}

}  // namespace
}  // namespace ligora::store::test
