// Randomized test against ordered containers: records with a unique and a duplicate index,
// tens of thousands of operations, reopening in between, and the tree's shape checked as it
// goes (every page but the root at least 31 items, items ordered, counts equal).
#include <map>
#include <random>
#include <set>

#include "common/Cp1252.h"
#include "store/StoreTestUtil.h"
#include "support/store/MemFileSystem.h"

namespace ligora::store::test {
namespace {

// Key order written independently of the store: UTF-16 code units of the cp1252 bytes.
std::u16string Units(const std::string& k) {
  std::u16string u;
  // Each byte is mapped to the UTF-16 unit of its cp1252 character, so "€" sorts after "ÿ", as the
  // store's index does.
  for (unsigned char c : k) u += cp1252ToUnicode(c);
  return u;
}
// Order of index 1, the unique index.
struct KeyLess {
  bool operator()(const std::string& a, const std::string& b) const { return Units(a) < Units(b); }
};
// Order of index 2: by key, then by record number for equal keys, which is how the duplicate index
// orders them.
struct PairLess {
  bool operator()(const std::pair<std::string, int32_t>& a, const std::pair<std::string, int32_t>& b) const {
    auto ua = Units(a.first), ub = Units(b.first);
    return ua != ub ? ua < ub : a.second < b.second;
  }
};

struct Params {
  // Page buffers given to InitIsam; 8 makes the cache overflow during a change.
  int buffers;
  unsigned seed;
  int steps;
};

class Model : public ::testing::TestWithParam<Params> {};

TEST_P(Model, AgreesWithOrderedContainers) {
  const Params prm = GetParam();
  MemFileSystem mem;
  Isam isam(mem);
  // The second argument sets the number of page buffers.
  ASSERT_TRUE(isam.InitIsam({}, prm.buffers));
  const int32_t recLen = 48;
  // Index 1 is unique with key length 30; index 2 allows duplicates with key length 3.
  isam.CreateFileBlock("model", recLen, {{30, false}, {3, true}});
  FileBlock* b = isam.OpenFileBlock("model");
  ASSERT_NE(b, nullptr);

  std::mt19937 rng(prm.seed);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  // Cases and non-ASCII characters are mixed so that the order check covers the Unicode mapping in
  // Units.
  const std::string alphabet = "abcAB" + ansi("åÄÖé€Š") + std::string("\x81\x9F", 2);
  auto uniqueKey = [&] {
    std::string k;
    // 1 to 30 characters, never more than the key length, so no key is cut.
    int len = 1 + pick(30);
    for (int i = 0; i < len; ++i) k += alphabet[pick(static_cast<int>(alphabet.size()))];
    return k;
  };
  auto dupKey = [&] {
    std::string k;
    int len = pick(4);  // "" to 3 characters: a few dozen distinct keys, many duplicates
    for (int i = 0; i < len; ++i) k += "xyZ"[pick(3)];
    return k;
  };

  std::map<std::string, int32_t, KeyLess> unique;          // index 1
  std::set<std::pair<std::string, int32_t>, PairLess> dup;  // index 2
  // Maps each live record to its two keys; the first is empty when the unique index refused it.
  std::map<int32_t, std::pair<std::string, std::string>> live;
  // Lets a live record be picked at random in constant time; removal swaps with the last element.
  std::vector<int32_t> liveList;

  // Compares counts and both indexes' keys, in file order, against the containers, and checks the
  // tree's shape.
  auto checkAll = [&](int step) {
    ASSERT_EQ(Breaches(mem, "model"), "") << "step " << step;
    ASSERT_EQ(isam.UsedRecs(b), static_cast<int32_t>(live.size()));
    ASSERT_EQ(isam.UsedKeys(b, 1), static_cast<int32_t>(unique.size()));
    ASSERT_EQ(isam.UsedKeys(b, 2), static_cast<int32_t>(dup.size()));
    BlockImage img = Inspect(mem, "model");
    ASSERT_EQ(img.indexes[0].keys.size(), unique.size());
    auto it = unique.begin();
    for (const auto& e : img.indexes[0].keys) {
      ASSERT_EQ(e.key, it->first);
      ASSERT_EQ(e.ref, it->second);
      ++it;
    }
    auto jt = dup.begin();
    for (const auto& e : img.indexes[1].keys) {
      ASSERT_EQ(e.key, jt->first);
      ASSERT_EQ(e.ref, jt->second);
      ++jt;
    }
  };

  for (int step = 1; step <= prm.steps; ++step) {
    int op = pick(100);
    // Adds a record half the time, and always when there is nothing to delete.
    if (op < 50 || liveList.empty()) {
      std::string rec = Rec(recLen, step);
      int32_t ref = isam.AddRec(b, rec.data());
      ASSERT_TRUE(isam.IsamSucceeded()) << step;
      std::string k1 = uniqueKey(), k2 = dupKey();
      isam.AddKey(b, 1, ref, k1);
      // On a clash the record keeps only its duplicate key; clearing k1 makes the delete later
      // skip index 1.
      if (unique.count(k1)) {
        ASSERT_EQ(isam.IsamError(), code::KeyExists) << step;
        k1.clear();
      } else {
        ASSERT_TRUE(isam.IsamSucceeded()) << step << " " << isam.IsamError();
        unique[k1] = ref;
      }
      isam.AddKey(b, 2, ref, k2);
      ASSERT_TRUE(isam.IsamSucceeded()) << step << " " << isam.IsamError();
      dup.insert({k2, ref});
      live[ref] = {k1, k2};
      liveList.push_back(ref);
    } else if (op < 85) {
      size_t at = static_cast<size_t>(pick(static_cast<int>(liveList.size())));
      int32_t ref = liveList[at];
      liveList[at] = liveList.back();
      liveList.pop_back();
      auto [k1, k2] = live[ref];
      live.erase(ref);
      if (!k1.empty()) {
        isam.DeleteKey(b, 1, ref, k1);
        ASSERT_TRUE(isam.IsamSucceeded()) << step;
        unique.erase(k1);
      }
      isam.DeleteKey(b, 2, ref, k2);
      ASSERT_TRUE(isam.IsamSucceeded()) << step;
      dup.erase({k2, ref});
      isam.DeleteRec(b, ref);
      ASSERT_TRUE(isam.IsamSucceeded()) << step;
    } else if (op < 92) {
      // Half the time a key that is surely present, otherwise a random one that may or may not be.
      std::string k = pick(2) && !unique.empty() ? std::next(unique.begin(), pick(static_cast<int>(unique.size())))->first
                                                 : uniqueKey();
      int32_t ref = -7;
      isam.FindKey(b, 1, ref, k);
      auto it = unique.find(k);
      if (it == unique.end()) {
        ASSERT_EQ(isam.IsamError(), code::FindKeyNotFound) << step;
      } else {
        ASSERT_EQ(ref, it->second) << step;
      }
      std::string key2 = dupKey();
      isam.FindKey(b, 2, ref, key2);
      // The first pair with this key, which is also the record FindKey must return on the
      // duplicate index.
      auto lo = dup.lower_bound({key2, INT32_MIN});
      if (lo == dup.end() || lo->first != key2) {
        ASSERT_EQ(isam.IsamError(), code::FindKeyNotFound) << step;
      } else {
        ASSERT_EQ(ref, lo->second) << step;
      }
    } else if (op < 99) {
      // SearchKey, then a few NextKey steps, on the duplicate index.
      std::string k = dupKey();
      int32_t ref = 0;
      isam.SearchKey(b, 2, ref, k);
      auto it = dup.lower_bound({k, INT32_MIN});
      // The store's SearchKey then four NextKey calls are matched against the set's iterator;
      // running out is SearchKeyNotFound at the first step and NextKeyEnd later.
      for (int n = 0; n < 5; ++n) {
        if (it == dup.end()) {
          ASSERT_EQ(isam.IsamError(), n == 0 ? code::SearchKeyNotFound : code::NextKeyEnd) << step;
          break;
        }
        ASSERT_TRUE(isam.IsamSucceeded()) << step;
        ASSERT_EQ(k, it->first) << step;
        ASSERT_EQ(ref, it->second) << step;
        ++it;
        isam.NextKey(b, 2, ref, k);
      }
    } else {
      // The rest of the time, close and reopen, so that state has to come back from the files.
      isam.CloseFileBlock(b);
      ASSERT_TRUE(isam.IsamSucceeded());
      b = isam.OpenFileBlock("model");
      ASSERT_NE(b, nullptr);
    }
    if (step % 1000 == 0) checkAll(step);
    // A failed ASSERT inside checkAll returns only from the lambda, so the test stops here.
    if (::testing::Test::HasFatalFailure()) return;
  }
  checkAll(prm.steps);
  isam.CloseFileBlock(b);
}

// A large cache for a long run, and 8 buffers so that changes outgrow the cache; each run is named
// by its buffer count.
INSTANTIATE_TEST_SUITE_P(Store, Model,
                         ::testing::Values(Params{200, 1, 40000}, Params{8, 2, 15000}),
                         [](const ::testing::TestParamInfo<Params>& i) {
                           return "buffers" + std::to_string(i.param.buffers);
                         });

}  // namespace
}  // namespace ligora::store::test
