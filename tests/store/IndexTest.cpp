// Index files: key order, search, splits, rotations, merges and the per-index position.
#include "common/Cp1252.h"
#include "common/TextUtils.h"
#include "store/StoreTestUtil.h"

namespace ligora::store::test {
namespace {

using Index = MemStore;

// Formats i to a width of 4 with leading zeros (K(500) is "0500", which the SearchKey case "05"
// relies on), so the keys' string order follows their number order.
std::string K(int i) { return IntToStrZ(i, 4); }

// Page p of an index file whose only index has key length L.
struct RawPage {
  // Number of items on the page, read from the page's first two bytes.
  int count;
  // Left child page; 0 on a leaf, as EmptyIndex expects of a tree of one page.
  int32_t left;
  std::vector<std::pair<std::string, int32_t>> items;  // key, ChildPage
};
// Page layout as read here: a 2-byte item count, a 4-byte left child at +2, then items from +6 of
// keyLen + 9 bytes each, holding the ChildPage at +4, the key length at +8 and the key bytes from
// +9.
RawPage ReadPage(const std::string& ix, int keyLen, int32_t p) {
  // Every page takes one row of 62 * keyLen + 564 bytes (812 for keyLen 4), and page p starts p
  // rows in, so page 1, the first one handed out, starts one row into the file.
  const size_t off = static_cast<size_t>(p) * (62 * keyLen + 564);
  RawPage r{Le16(ix, off), Le32(ix, off + 2), {}};
  for (int i = 0; i < r.count; ++i) {
    size_t it = off + 6 + i * (keyLen + 9);
    // Only as many key bytes as the stored length byte says are taken; for keyLen 4 item 1 starts
    // at off + 19, with its length byte at off + 27.
    r.items.emplace_back(ix.substr(it + 9, static_cast<unsigned char>(ix[it + 8])), Le32(ix, it + 4));
  }
  return r;
}

// Each lookup on an empty index fails with its own not-found code, and the first AddKey then makes
// page 1 the root.
TEST_F(Index, EmptyIndex) {
  FileBlock* b = CreateOpen("e", 30, {{10, false}});
  int32_t ref = 5;
  std::string key = "x";
  isam.ClearKey(b, 1);
  isam.NextKey(b, 1, ref, key);
  EXPECT_EQ(isam.IsamError(), code::NextKeyEnd);
  isam.FindKey(b, 1, ref, "x");
  EXPECT_EQ(isam.IsamError(), code::FindKeyNotFound);
  isam.SearchKey(b, 1, ref, key);
  EXPECT_EQ(isam.IsamError(), code::SearchKeyNotFound);
  isam.DeleteKey(b, 1, 1, "x");
  EXPECT_EQ(isam.IsamError(), code::DeleteKeyNotFound);
  // Still 5: none of the failed calls wrote the record number.
  EXPECT_EQ(ref, 5);
  isam.AddKey(b, 1, 4, "first");
  const BlockImage img = Inspect(mem, "e");
  EXPECT_EQ(img.indexes[0].rootPage, 1);
  EXPECT_EQ(img.indexes[0].slotCount, 1);
  RawPage root = ReadPage(mem.Contents("e.IX"), 10, 1);
  EXPECT_EQ(root.count, 1);
  EXPECT_EQ(root.left, 0);
  isam.CloseFileBlock(b);
}

TEST_F(Index, SixtyThirdAscendingKeySplitsIntoHalves) {
  FileBlock* b = CreateOpen("s", 30, {{4, false}});
  for (int i = 1; i <= 62; ++i) isam.AddKey(b, 1, i, K(i));
  EXPECT_EQ(Inspect(mem, "s").indexes[0].slotCount, 1);
  // 62 ascending keys fit on one page; the 63rd splits it, keeping K(1) to K(31) on page 1, moving
  // K(33) to K(63) to the new page 2, and lifting K(32) into a new root.
  isam.AddKey(b, 1, 63, K(63));
  ASSERT_TRUE(isam.IsamSucceeded());
  const std::string ix = mem.Contents("s.IX");
  const BlockImage img = Inspect(mem, "s");
  // The root is page 3 because the two leaves took pages 1 and 2 first.
  ASSERT_EQ(img.indexes[0].rootPage, 3);
  RawPage root = ReadPage(ix, 4, 3), left = ReadPage(ix, 4, 1), right = ReadPage(ix, 4, 2);
  ASSERT_EQ(root.count, 1);
  EXPECT_EQ(root.items[0].first, K(32));
  EXPECT_EQ(root.left, 1);
  EXPECT_EQ(root.items[0].second, 2);
  EXPECT_EQ(left.count, 31);
  EXPECT_EQ(left.items.back().first, K(31));
  EXPECT_EQ(right.count, 31);
  EXPECT_EQ(right.items.front().first, K(33));
  EXPECT_EQ(Breaches(mem, "s", false), "");

  // The next overflow of the right leaf passes items to its left neighbour first.
  for (int i = 64; i <= 94; ++i) isam.AddKey(b, 1, i, K(i));
  RawPage r2 = ReadPage(mem.Contents("s.IX"), 4, 2);
  EXPECT_EQ(r2.count, 62);
  // Page 2 is full at 62 items, but page 1 has room, so items are passed left over the separator
  // instead of splitting: the 94 keys below the root share out 47 and 47 and no page is added.
  isam.AddKey(b, 1, 95, K(95));
  const std::string ix2 = mem.Contents("s.IX");
  EXPECT_EQ(ReadPage(ix2, 4, 1).count, (31 + 64) / 2);  // 47: (n + 64) div 2 stays right
  EXPECT_EQ(ReadPage(ix2, 4, 2).count, 31 + 63 - 47);
  EXPECT_EQ(Inspect(mem, "s").indexes[0].slotCount, 3);  // no new page
  EXPECT_EQ(Breaches(mem, "s", false), "");
  isam.CloseFileBlock(b);
}

TEST_F(Index, DuplicatesAreOrderedByRecordNumber) {
  FileBlock* b = CreateOpen("d", 30, {{10, true}});
  // Added out of record order, so the order seen in Walk comes from the index and not from when
  // each key was added.
  for (int32_t r : {7, 3, 5}) isam.AddKey(b, 1, r, "same");
  isam.AddKey(b, 1, 1, "samf");
  isam.AddKey(b, 1, 9, "sama");
  using V = std::vector<std::pair<std::string, int32_t>>;
  EXPECT_EQ(Walk(b, 1), (V{{"sama", 9}, {"same", 3}, {"same", 5}, {"same", 7}, {"samf", 1}}));
  int32_t ref = 0;
  // Of the three records keyed "same", FindKey gives the lowest, 3.
  isam.FindKey(b, 1, ref, "same");
  EXPECT_EQ(ref, 3);
  std::string key = "sam";
  isam.SearchKey(b, 1, ref, key);
  EXPECT_EQ(key, "sama");
  // The exact pair (5, "same") is already stored, so the duplicate index refuses it too.
  isam.AddKey(b, 1, 5, "same");
  EXPECT_EQ(isam.IsamError(), code::KeyExists);
  // Nothing is deleted, because record 4 is not one of 3, 5 and 7.
  isam.DeleteKey(b, 1, 4, "same");
  EXPECT_EQ(isam.IsamError(), code::DeleteKeyNotFound);
  isam.DeleteKey(b, 1, 5, "same");
  EXPECT_TRUE(isam.IsamSucceeded());
  EXPECT_EQ(Walk(b, 1), (V{{"sama", 9}, {"same", 3}, {"same", 7}, {"samf", 1}}));
  isam.CloseFileBlock(b);
}

TEST_F(Index, UniqueIndexIgnoresRecordNumbers) {
  FileBlock* b = CreateOpen("u", 30, {{10, false}});
  isam.AddKey(b, 1, 1, "a");
  const auto before = mem.Snapshot();
  isam.AddKey(b, 1, 2, "a");
  EXPECT_EQ(isam.IsamError(), code::KeyExists);
  // KeyExists is reported with error class 1.
  EXPECT_EQ(isam.IsamErrorClass(), 1);
  EXPECT_TRUE(mem.Snapshot() == before);
  // Eleven characters against a key length of 10 is refused, and nothing is written.
  isam.AddKey(b, 1, 3, "01234567890");
  EXPECT_EQ(isam.IsamError(), code::KeyTooLong);
  EXPECT_TRUE(mem.Snapshot() == before);
  isam.DeleteKey(b, 1, 99, "a");  // the record number is not compared
  EXPECT_TRUE(isam.IsamSucceeded());
  EXPECT_EQ(Walk(b, 1).size(), 0u);
  isam.CloseFileBlock(b);
}

// Every third key is deleted just after NextKey returns it, so the next call must find its place
// again without the current key.
TEST_F(Index, NextKeyAfterDeletingTheCurrentKey) {
  FileBlock* b = CreateOpen("n", 30, {{4, true}});
  for (int i = 1; i <= 200; ++i) isam.AddKey(b, 1, i, K(i));
  isam.ClearKey(b, 1);
  int32_t ref = 0;
  std::string key;
  for (int i = 1; i <= 200; ++i) {
    isam.NextKey(b, 1, ref, key);
    ASSERT_EQ(key, K(i));
    if (i % 3 == 0) isam.DeleteKey(b, 1, ref, key);  // the position must be found again
  }
  isam.NextKey(b, 1, ref, key);
  EXPECT_EQ(isam.IsamError(), code::NextKeyEnd);
  // Once past the end, the position is cleared and NextKey returns the first key again.
  isam.NextKey(b, 1, ref, key);  // starts over after the end
  EXPECT_EQ(key, K(1));

  // After open the position is invalid: NextKey continues from the caller's pair.
  isam.CloseFileBlock(b);
  b = isam.OpenFileBlock("n");
  ref = 50;
  key = K(50);
  isam.NextKey(b, 1, ref, key);
  // K(51) was deleted in the loop, since 51 is a multiple of 3, so the pair after (K(50), 50) is
  // K(52).
  EXPECT_EQ(key, K(52));
  isam.CloseFileBlock(b);
}

TEST_F(Index, KeyOrderAndCutting) {
  FileBlock* b = CreateOpen("o", 30, {{30, false}});
  const std::string long31 = std::string(30, 'x') + "y";
  // Accepted: the key is stored cut to its first 30 characters, which the FindKey with a different
  // 31st character shows.
  isam.AddKey(b, 1, 1, long31);
  EXPECT_TRUE(isam.IsamSucceeded());
  int32_t ref = 0;
  isam.FindKey(b, 1, ref, std::string(30, 'x') + "z");  // cut to the same 30
  EXPECT_EQ(ref, 1);
  const std::vector<std::string> keys = {ansi("€"), "a", "B", "Ab", "A", ansi("Ö"), ansi("Å"), ansi("Ä"), ansi("ÿ"),
                                         "", "Z"};
  for (size_t i = 0; i < keys.size(); ++i) isam.AddKey(b, 1, static_cast<int32_t>(i + 10), keys[i]);
  std::vector<std::string> order;
  // Keys are converted back to UTF-8 so that they compare with the literals below.
  for (const auto& [k, r] : Walk(b, 1)) order.push_back(cp1252ToUtf8(k));
  // Upper case before lower, the empty key first, and "€" last although its cp1252 byte is below
  // the accented letters: the order follows the characters' Unicode values, not the bytes.
  const std::vector<std::string> want = {"",  "A", "Ab", "B", "Z", "a", std::string(30, 'x'),
                                         "Ä", "Å", "Ö",  "ÿ", "€"};
  EXPECT_EQ(order, want);
  isam.CloseFileBlock(b);
}

TEST_F(Index, DeletingEverythingFreesEveryPageForReuse) {
  FileBlock* b = CreateOpen("a", 30, {{6, false}, {4, true}});
  const int n = 3000;
  // 7 and 3000 share no factor, so i * 7 % n hits every value from 0 to 2999 once, in scattered
  // order; i = 1, 2 and 429 give 7, 14 and 3.
  for (int i = 1; i <= n; ++i) isam.AddKey(b, 1, i, K(i * 7 % n));
  ASSERT_TRUE(isam.IsamSucceeded());
  BlockImage img = Inspect(mem, "a");
  const int32_t pages = img.indexes[0].slotCount;
  EXPECT_EQ(Breaches(mem, "a", false), "");
  const size_t fileSize = mem.Contents("a.IX").size();
  for (int i = 1; i <= n; ++i) {
    isam.DeleteKey(b, 1, i, K(i * 7 % n));
    ASSERT_TRUE(isam.IsamSucceeded()) << i;
    // Checks the tree's shape every 250 deletions, so a bad merge is caught near where it happens.
    if (i % 250 == 0) {
      ASSERT_EQ(Breaches(mem, "a", false), "") << i;
    }
  }
  img = Inspect(mem, "a");
  // A root of 0 marks an empty tree again, and every page that was used is now on the free list.
  EXPECT_EQ(img.indexes[0].rootPage, 0);
  EXPECT_EQ(img.indexes[0].entryCount, 0);
  EXPECT_EQ(img.indexes[0].freeCount, pages);
  EXPECT_EQ(img.indexes[0].freePages.size(), static_cast<size_t>(pages));
  EXPECT_EQ(Breaches(mem, "a", false), "");
  // Ascending this time; the new pages must come from the free list, so neither the page count nor
  // the file grows.
  for (int i = 1; i <= n; ++i) isam.AddKey(b, 1, i, K(i));
  img = Inspect(mem, "a");
  EXPECT_LE(img.indexes[0].slotCount, pages);
  EXPECT_EQ(mem.Contents("a.IX").size(), fileSize);  // the file did not grow
  EXPECT_EQ(Breaches(mem, "a", false), "");
  EXPECT_EQ(img.indexes[1].slotCount, 0);  // the other index numbers its pages itself
  isam.CloseFileBlock(b);
}

TEST_F(Index, SearchKeyFindsTheSmallestKeyNotBelow) {
  FileBlock* b = CreateOpen("k", 30, {{4, false}});
  for (int i = 10; i <= 1000; i += 10) isam.AddKey(b, 1, i, K(i));
  struct Case {
    std::string from;
    std::string want;
  } cases[] = {{"", K(10)}, {K(10), K(10)}, {K(11), K(20)}, {K(999), K(1000)}, {"05", K(500)}};
  for (const auto& c : cases) {
    int32_t ref = 0;
    std::string key = c.from;
    isam.SearchKey(b, 1, ref, key);
    EXPECT_EQ(key, c.want) << c.from;
    // Each key was added with its own number as its record number, so ref formats back to the key
    // found.
    EXPECT_EQ(K(ref), c.want);
    std::string next;
    isam.NextKey(b, 1, ref, next);  // the position follows the key found
    // K(1000) is the last key and has no successor.
    if (c.want != K(1000)) {
      EXPECT_EQ(std::stoi(next), std::stoi(c.want) + 10);
    }
  }
  int32_t ref = 0;
  // Every key starts with '0' or '1', so "2" is above all of them.
  std::string key = "2";
  isam.SearchKey(b, 1, ref, key);
  EXPECT_EQ(isam.IsamError(), code::SearchKeyNotFound);
  isam.CloseFileBlock(b);
}

}  // namespace
}  // namespace ligora::store::test
