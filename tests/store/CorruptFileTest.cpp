// Damaged files give the store's error codes, never a crash, and are never written to; a
// journal left by an interrupted change is replayed at the next open.
#include <functional>
#include <random>
#include <set>

#include "common/TextUtils.h"
#include "store/StoreTestUtil.h"
#include "support/store/FaultFileSystem.h"
#include "support/store/MemFileSystem.h"

namespace ligora::store::test {
namespace {

std::string K(int i) { return IntToStrZ(i, 4); }

void Put32(std::string& s, size_t off, int32_t v) { putLE<int32_t>(reinterpret_cast<unsigned char*>(s.data()) + off, v); }
void Put16(std::string& s, size_t off, uint16_t v) { putLE<uint16_t>(reinterpret_cast<unsigned char*>(s.data()) + off, v); }

class Corrupt : public MemStore {
 protected:
  // A block "c" of 10 records with a key each (index 1, key length 4), then 3 and 5 deleted.
  void SetUp() override {
    MemStore::SetUp();
    FileBlock* b = CreateOpen("c", 30, {{4, false}});
    for (int i = 1; i <= 100; ++i) {
      isam.AddRec(b, Rec(30, i).data());
      isam.AddKey(b, 1, i, K(i));
    }
    for (int i = 1; i <= 40; ++i) isam.DeleteKey(b, 1, i, K(i));  // frees pages
    isam.DeleteRec(b, 3);
    isam.DeleteRec(b, 5);
    isam.CloseFileBlock(b);
    ASSERT_TRUE(isam.IsamSucceeded());
    data = mem.Contents("c.DAT");
    index = mem.Contents("c.IX");
    rowSize = 62 * 4 + 564;
  }
  void Use(const std::string& d, const std::string& i) { mem.Restore({{"c.DAT", d}, {"c.IX", i}, {"c.DIA", std::string(1, '\0')}}); }

  std::string data, index;
  size_t rowSize = 0;
};

TEST_F(Corrupt, HeadersThatCannotOpen) {
  struct Case {
    const char* what;
    std::function<void(std::string&, std::string&)> damage;
    int32_t code;
  } cases[] = {
      {"data header cut short", [](std::string& d, std::string&) { d.resize(15); }, code::ShortRead},
      {"empty data file", [](std::string& d, std::string&) { d.clear(); }, code::ShortRead},
      {"OpenMark set", [](std::string& d, std::string&) { d[20] = 1; }, code::IndexOpenFailed},
      {"key header cut short", [](std::string&, std::string& i) { i.resize(20); }, code::ShortRead},
      {"index file missing", [](std::string&, std::string& i) { i = "<none>"; }, code::IndexOpenFailed},
      {"PageBytes not a page", [](std::string&, std::string& i) { Put32(i, 12, 700); }, code::BadPageSize},
      {"PageBytes of key length 31", [](std::string&, std::string& i) { Put32(i, 12, 62 * 31 + 564); },
       code::KeyLengthRange},
      {"PageBytes zero", [](std::string&, std::string& i) { Put32(i, 12, 0); }, code::BadPageSize},
      {"PageBytes negative", [](std::string&, std::string& i) { Put32(i, 12, -812); }, code::BadPageSize},
      {"ItemsPerPage 63", [](std::string&, std::string& i) { Put16(i, 26, 63); }, code::TooManyItems},
      {"pages too small for 62 items", [](std::string&, std::string& i) {
         Put16(i, 26, 31);
         Put32(i, 12, 31 * 13 + 6);
       }, code::BadPageSize},
      {"SlotCount negative", [](std::string& d, std::string&) { Put32(d, 8, -4); }, code::ChainRange},
  };
  for (const auto& c : cases) {
    std::string d = data, i = index;
    c.damage(d, i);
    if (i == "<none>")
      mem.Restore({{"c.DAT", d}});
    else
      mem.Restore({{"c.DAT", d}, {"c.IX", i}});
    const auto before = mem.Snapshot();
    EXPECT_EQ(isam.OpenFileBlock("c"), nullptr) << c.what;
    EXPECT_EQ(isam.IsamError(), c.code) << c.what;
    EXPECT_TRUE(mem.Snapshot() == before) << c.what << ": something was written";
  }
  // A stored ItemsPerPage of 0 reads as 62.
  std::string i = index;
  Put16(i, 26, 0);
  Use(data, i);
  FileBlock* b = isam.OpenFileBlock("c");
  EXPECT_NE(b, nullptr);
  isam.AddKey(b, 1, 1, K(1));
  EXPECT_TRUE(isam.IsamSucceeded());
  isam.CloseFileBlock(b);
  EXPECT_EQ(Le16(mem.Contents("c.IX"), 26), 0);  // kept as stored
}

TEST_F(Corrupt, BrokenChainsRefuseToHandOutSlots) {
  struct Case {
    const char* what;
    std::function<void(std::string&, std::string&)> damage;
    bool keyChain;
  } cases[] = {
      {"record chain loop", [](std::string& d, std::string&) { Put32(d, 3 * 30, 5); }, false},
      {"record chain head above SlotCount", [](std::string& d, std::string&) { Put32(d, 0, 101); }, false},
      {"record chain link 0", [](std::string& d, std::string&) { Put32(d, 5 * 30, 0); }, false},
      {"record chain link above SlotCount", [](std::string& d, std::string&) { Put32(d, 5 * 30, 500); }, false},
      {"record head set, count 0", [](std::string& d, std::string&) { Put32(d, 4, 0); }, false},
      {"page chain loop", [](std::string&, std::string& i) {
         int32_t head = Le32(i, 0);
         Put32(i, static_cast<size_t>(head) * (62 * 4 + 564), head);
       }, true},
      {"page chain head above SlotCount", [](std::string&, std::string& i) { Put32(i, 0, 999); }, true},
  };
  for (const auto& c : cases) {
    std::string d = data, i = index;
    c.damage(d, i);
    Use(d, i);
    FileBlock* b = isam.OpenFileBlock("c");
    ASSERT_NE(b, nullptr) << c.what;  // records and keys can still be read and rebuilt
    int32_t ref = 0;
    isam.FindKey(b, 1, ref, K(50));
    EXPECT_EQ(ref, 50) << c.what;
    const auto before = mem.Snapshot();
    if (c.keyChain) {
      // Fill the root leaf until a split needs a page from the chain.
      for (int k = 101; k <= 200 && isam.IsamSucceeded(); ++k) {
        const auto pre = mem.Snapshot();
        isam.AddKey(b, 1, k, K(k));
        if (!isam.IsamSucceeded()) {
          EXPECT_TRUE(mem.Snapshot() == pre) << c.what;
        }
      }
    } else {
      isam.AddRec(b, Rec(30, 99).data());
      EXPECT_TRUE(mem.Snapshot() == before) << c.what;
    }
    EXPECT_EQ(isam.IsamError(), code::ChainRange) << c.what;
    EXPECT_NE(Breaches(mem, "c", false), "") << c.what;
    isam.CloseFileBlock(b);
  }
}

TEST_F(Corrupt, DamagedPagesAreErrorsNotCrashes) {
  const int32_t root = Le32(index, 16);
  const size_t rootOff = static_cast<size_t>(root) * rowSize;
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
  } cases[] = {
      {"root ItemCount 200", [&](std::string& i) { Put16(i, rootOff, 200); }},
      {"root points to itself", [&](std::string& i) { Put32(i, rootOff + 2, root); }},
      {"child beyond SlotCount", [&](std::string& i) { Put32(i, rootOff + 2, 77777); }},
      {"RootPage beyond SlotCount", [&](std::string& i) { Put32(i, 16, 900); }},
      {"rows missing", [&](std::string& i) { i.resize(rowSize * 2); }},
  };
  for (const auto& c : cases) {
    std::string i = index;
    c.damage(i);
    Use(data, i);
    FileBlock* b = isam.OpenFileBlock("c");
    ASSERT_NE(b, nullptr) << c.what;
    // Every operation either works or fails without writing; the damage shows somewhere.
    int failures = 0;
    auto attempt = [&](const std::function<void()>& op) {
      const auto pre = mem.Snapshot();
      op();
      if (!isam.IsamSucceeded()) {
        ++failures;
        EXPECT_TRUE(mem.Snapshot() == pre) << c.what << ": a failed operation wrote";
      }
    };
    int32_t ref = 0;
    std::string key = K(60);
    attempt([&] { isam.FindKey(b, 1, ref, K(60)); });
    attempt([&] { isam.FindKey(b, 1, ref, K(41)); });
    isam.ClearKey(b, 1);
    attempt([&] {
      for (int n = 0; n < 200 && isam.IsamSucceeded(); ++n) isam.NextKey(b, 1, ref, key);
    });
    attempt([&] { isam.AddKey(b, 1, 300, "zzzz"); });
    attempt([&] { isam.AddKey(b, 1, 301, "0000"); });
    attempt([&] { isam.DeleteKey(b, 1, 60, K(60)); });
    EXPECT_GT(failures, 0) << c.what;
    isam.CloseFileBlock(b);
    EXPECT_NE(Breaches(mem, "c", false), "") << c.what;
  }
}

// Random bytes changed, or the file cut short: every operation works or fails with a code of
// damage or of its own "not found" kind, and a failing one writes nothing at all.
TEST_F(Corrupt, RandomDamageFailsCleanly) {
  const std::set<int32_t> allowed = {
      // damage
      code::ShortRead, code::IndexOpenFailed, code::TooManyIndexesInFile, code::BadRecordLength,
      code::BadPageSize, code::KeyLengthRange, code::TooManyItems, code::General, code::ChainRange,
      code::RepairFailed, code::DeleteRecRange,
      // a short read in a change is a read failure, rolled back
      code::AddRecRepaired, code::DeleteRecRepaired, code::AddKeyRepaired, code::DeleteKeyRepaired,
      // the operations' own outcomes
      code::NextKeyEnd, code::KeyExists, code::DeleteKeyNotFound};
  FaultFileSystem fault(mem);
  Isam damaged(fault);
  ASSERT_TRUE(damaged.InitIsam());
  std::mt19937 rng(7);
  int failures = 0, opened = 0;
  for (int round = 0; round < 300; ++round) {
    std::string d = data, i = index;
    std::string& target = round % 3 == 0 ? d : i;
    for (int n = 0; n < 1 + static_cast<int>(rng() % 4); ++n)
      target[rng() % target.size()] = static_cast<char>(rng() % 256);
    if (round % 10 == 0) target.resize(rng() % target.size());
    Use(d, i);
    const std::string at = "round " + std::to_string(round);
    // Runs one operation; when it fails, its code must be one of the above and nothing written.
    auto attempt = [&](const char* what, const std::function<void()>& op) {
      const auto before = mem.Snapshot();
      fault.Clear();
      op();
      if (damaged.IsamSucceeded()) return;
      ++failures;
      EXPECT_TRUE(allowed.count(damaged.IsamError()))
          << at << " " << what << ": " << damaged.IsamError();
      EXPECT_EQ(fault.Count(FaultFileSystem::Write) + fault.Count(FaultFileSystem::Truncate) +
                    fault.Count(FaultFileSystem::Create),
                0)
          << at << " " << what;
      EXPECT_TRUE(mem.Snapshot() == before) << at << " " << what;
    };
    FileBlock* b = nullptr;
    attempt("open", [&] { b = damaged.OpenFileBlock("c"); });
    if (!b) continue;
    ++opened;
    int32_t ref = 0;
    std::string key;
    damaged.ClearKey(b, 1);
    for (int n = 0; n < 100 && damaged.IsamSucceeded(); ++n)
      attempt("NextKey", [&] { damaged.NextKey(b, 1, ref, key); });
    attempt("AddKey", [&] { damaged.AddKey(b, 1, 7, K(static_cast<int>(rng() % 200))); });
    attempt("DeleteKey", [&] { damaged.DeleteKey(b, 1, 70, K(70)); });
    int32_t r = 0;
    attempt("AddRec", [&] { r = damaged.AddRec(b, Rec(30, 1).data()); });
    if (r) attempt("DeleteRec", [&] { damaged.DeleteRec(b, r); });
    damaged.CloseFileBlock(b);
    std::string msg;
    BlockImage img;
    InspectFileBlock(mem, "c", img, msg);
  }
  // The damage is felt, and most blocks still open.
  EXPECT_GT(failures, 50);
  EXPECT_GT(opened, 150);
}

TEST_F(Corrupt, LeftOverJournalIsReplayedAtOpen) {
  // Keys are added until one changes at least two pages and the key header; that change is then
  // crashed at its last write, the journal reset, which leaves all its images behind.
  Use(data, index);
  FaultFileSystem fault(mem);
  auto addKey = [&](int k, long crashAfter) {
    Isam s(fault);
    s.InitIsam();
    FileBlock* b = s.OpenFileBlock("c");
    fault.Clear();
    if (crashAfter >= 0) fault.CrashAfterWrites(crashAfter);
    s.AddKey(b, 1, k, K(k));
    long writes = fault.Count(FaultFileSystem::Write) + fault.Count(FaultFileSystem::Truncate);
    s.CloseFileBlock(b);
    fault.Clear();
    return writes;
  };
  auto entries = [](const std::string& journal, int& pages, int& headers) {
    pages = headers = 0;
    for (size_t pos = 1; pos + 2 <= journal.size();) {
      int t = Le16(journal, pos);
      if (t >= 1 && t <= 62) {
        // type, key number, the items, page number, left child
        EXPECT_EQ(Le16(journal, pos + 2), 1);
        const size_t items = static_cast<size_t>(t * (4 + 9));
        EXPECT_GE(Le32(journal, pos + 4 + items), 1);
        ++pages;
        pos += 4 + items + 8;
      } else {
        EXPECT_EQ(t, 1000);
        ++headers;
        pos += 36;
      }
    }
  };
  MemFileSystem::Image filled;
  std::string canonFilled;
  int pages = 0, headers = 0;
  for (int k = 101; k <= 300 && pages < 2; ++k) {
    filled = mem.Snapshot();
    canonFilled = Canonical(mem, "c");
    long writes = addKey(k, -1);
    const auto after = mem.Snapshot();
    mem.Restore(filled);
    addKey(k, writes - 1);
    entries(mem.Contents("c.DIA"), pages, headers);
    if (pages < 2) mem.Restore(after);
  }
  ASSERT_GE(pages, 2);
  EXPECT_EQ(headers, 1);
  EXPECT_FALSE(SameState(Canonical(mem, "c"), canonFilled));  // the pages were written

  FileBlock* b = isam.OpenFileBlock("c");
  ASSERT_NE(b, nullptr) << isam.IsamError();
  isam.CloseFileBlock(b);
  EXPECT_EQ(mem.Contents("c.DIA").size(), 1u);  // reset after the replay
  EXPECT_TRUE(SameState(Canonical(mem, "c"), canonFilled));

  // An entry of an unknown type: the replay fails and so does the open.
  mem.Restore(filled);
  std::string bad(1, '\0');
  bad += std::string("\x07\x04", 2) + std::string(40, '\0');
  mem.SetContents("c.DIA", bad);
  EXPECT_EQ(isam.OpenFileBlock("c"), nullptr);
  EXPECT_EQ(isam.IsamError(), code::RepairFailed);
  // A journal of its one byte, whatever its value, is no change.
  mem.Restore(filled);
  mem.SetContents("c.DIA", "\x5A");
  b = isam.OpenFileBlock("c");
  EXPECT_NE(b, nullptr);
  isam.CloseFileBlock(b);
  EXPECT_TRUE(mem.Snapshot() == [&] {
    auto f = filled;
    f["c.DIA"] = "\x5A";
    return f;
  }());
}

}  // namespace
}  // namespace ligora::store::test
