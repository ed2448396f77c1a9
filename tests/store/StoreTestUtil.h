#pragma once
// Helpers shared by the record store tests.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "common/Bytes.h"
#include "store/Inspect.h"
#include "store/Isam.h"
#include "store/Layout.h"
#include "support/store/MemFileSystem.h"

namespace ligora::store::test {

// A live record of the given length whose every byte after DataStatus depends on v.
inline std::string Full(int v, int32_t length) {
  std::string r(static_cast<size_t>(length), '\0');
  for (size_t i = 4; i < r.size(); ++i)
    r[i] = static_cast<char>('a' + (v + static_cast<int>(i)) % 26);
  return r;
}

// A record of the given length whose DataStatus is 0 and whose body carries v.
inline std::string Rec(int32_t length, int v) {
  std::string r(static_cast<size_t>(length), '\0');
  std::string t = "rec" + std::to_string(v);
  std::memcpy(r.data() + 4, t.data(), std::min(t.size(), r.size() - 4));
  return r;
}

inline int32_t Le32(const std::string& bytes, size_t off) {
  return getLE<int32_t>(reinterpret_cast<const unsigned char*>(bytes.data()) + off);
}
inline uint16_t Le16(const std::string& bytes, size_t off) {
  return getLE<uint16_t>(reinterpret_cast<const unsigned char*>(bytes.data()) + off);
}

// The bytes of a block that carry meaning: the header slot, every live record, the link of every
// deleted record, the key headers, the used part of every page in use and the link of every
// free page. Bytes the format leaves undefined (a deleted record's body, the unused tail of a
// page, rows and records beyond the counts) are left out, so two states compare equal exactly
// when no reader can tell them apart.
inline std::string Canonical(MemFileSystem& fs, const std::string& name) {
  BlockImage img;
  std::string msg;
  if (!InspectFileBlock(fs, name, img, msg)) return "unreadable: " + msg;
  BlockPaths p = BlockFileNames(name);
  const std::string data = fs.Contents(p.data);
  const std::string index = fs.Contents(p.index);
  std::string out;
  auto take = [&](const std::string& src, int64_t off, int64_t n) {
    if (off < 0 || n < 0 || static_cast<size_t>(off + n) > src.size()) {
      out += "<missing>";
      return;
    }
    out.append(src, static_cast<size_t>(off), static_cast<size_t>(n));
  };
  const int64_t rl = img.recordLength;
  take(data, 0, rl);
  std::set<int32_t> freeRecs(img.freeRecords.begin(), img.freeRecords.end());
  for (int32_t r = 1; r <= img.slotCount; ++r) take(data, r * rl, freeRecs.count(r) ? 4 : rl);
  int64_t rowSize = 0;
  for (const auto& ix : img.indexes) rowSize += ix.pageBytes;
  int64_t slotOffset = 0;
  for (const auto& ix : img.indexes) {
    take(index, slotOffset, KeyHeaderSize);
    std::set<int32_t> freePages(ix.freePages.begin(), ix.freePages.end());
    for (int32_t pg = 1; pg <= ix.slotCount; ++pg) {
      int64_t off = pg * rowSize + slotOffset;
      if (freePages.count(pg)) {
        take(index, off, 4);
      } else if (static_cast<size_t>(off + 2) <= index.size()) {
        take(index, off, 6 + Le16(index, static_cast<size_t>(off)) * (ix.keyLen + 9));
      } else {
        out += "<missing>";
      }
    }
    slotOffset += ix.pageBytes;
  }
  out += "|breaches:";
  for (const auto& b : img.breaches) out += b + ";";
  return out;
}

// Equal states, or where they first differ (the states themselves are too long to print).
inline ::testing::AssertionResult SameState(const std::string& a, const std::string& b) {
  if (a == b) return ::testing::AssertionSuccess();
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return ::testing::AssertionFailure() << "states differ at byte " << i << " of " << a.size() << "/" << b.size()
                                       << (a.find("|breaches:") != std::string::npos
                                               ? "; breaches " + a.substr(a.find("|breaches:")) + " / " +
                                                     b.substr(b.find("|breaches:") == std::string::npos ? b.size() : b.find("|breaches:"))
                                               : "");
}

// The breaches the inspector finds, the first few as one text (empty when the block is sound).
// Tests that add keys without records pass withRecords = false.
inline std::string Breaches(FileSystem& fs, const std::string& name, bool withRecords = true) {
  BlockImage img;
  std::string msg;
  if (!InspectFileBlock(fs, name, img, msg)) return "unreadable: " + msg;
  std::string out;
  int shown = 0;
  for (const auto& b : img.breaches) {
    if (!withRecords && b.find("nyckeln pekar p") != std::string::npos) continue;
    if (++shown <= 5) out += b + "\n";
  }
  return out;
}

inline BlockImage Inspect(FileSystem& fs, const std::string& name) {
  BlockImage img;
  std::string msg;
  EXPECT_TRUE(InspectFileBlock(fs, name, img, msg)) << msg;
  return img;
}

// A store on memory files, started.
class MemStore : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(isam.InitIsam()); }

  FileBlock* CreateOpen(const std::string& name, int32_t recLen, const std::vector<IndexDesc>& ix) {
    isam.CreateFileBlock(name, recLen, ix);
    EXPECT_TRUE(isam.IsamSucceeded()) << isam.IsamError();
    FileBlock* b = isam.OpenFileBlock(name);
    EXPECT_TRUE(isam.IsamSucceeded()) << isam.IsamError();
    return b;
  }

  // All keys of an index in NextKey order.
  std::vector<std::pair<std::string, int32_t>> Walk(FileBlock* b, int index) {
    std::vector<std::pair<std::string, int32_t>> out;
    isam.ClearKey(b, index);
    int32_t ref = 0;
    std::string key;
    for (;;) {
      isam.NextKey(b, index, ref, key);
      if (!isam.IsamSucceeded()) break;
      out.emplace_back(key, ref);
    }
    EXPECT_EQ(isam.IsamError(), code::NextKeyEnd);
    return out;
  }

  MemFileSystem mem;
  Isam isam{mem};
};

}  // namespace ligora::store::test
