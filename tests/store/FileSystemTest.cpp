#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "store/FileSystem.h"
#include "support/TempDir.h"
#include "support/store/MemFileSystem.h"

namespace ligora::store {
namespace {

void writeFile(FileSystem& fs, const std::string& path, const std::string& bytes) {
  std::unique_ptr<File> f;
  ASSERT_EQ(fs.Open(path, OpenMode::CreateAlways, f), 0);
  size_t written = 0;
  ASSERT_EQ(f->Write(0, bytes.data(), bytes.size(), written), 0);
  ASSERT_EQ(f->Sync(), 0);
  ASSERT_EQ(f->Close(), 0);
}

std::string readFile(FileSystem& fs, const std::string& path) {
  std::unique_ptr<File> f;
  if (fs.Open(path, OpenMode::Existing, f) != 0) return "<missing>";
  std::string bytes(64, '\0');
  size_t got = 0;
  f->Read(0, bytes.data(), bytes.size(), got);
  bytes.resize(got);
  return bytes;
}

// The same rename rules on disk and in memory: a plain rename replaces, a no-replace rename
// refuses an existing target and leaves both files as they were.
void checkRename(FileSystem& fs, const std::string& dir) {
  const std::string a = dir + "/a", b = dir + "/b", c = dir + "/c";
  writeFile(fs, a, "first");
  writeFile(fs, b, "second");
  EXPECT_EQ(fs.Rename(a, b, true), EEXIST);
  EXPECT_EQ(readFile(fs, a), "first");
  EXPECT_EQ(readFile(fs, b), "second");
  EXPECT_EQ(fs.Rename(a, c, true), 0);
  EXPECT_FALSE(fs.Exists(a));
  EXPECT_EQ(readFile(fs, c), "first");
  EXPECT_EQ(fs.Rename(c, b, false), 0);
  EXPECT_EQ(readFile(fs, b), "first");
  EXPECT_EQ(fs.Rename(c, a, false), ENOENT);
  EXPECT_EQ(fs.SyncDir(dir), 0);
}

TEST(FileSystem, RenameOnDiskAndInMemory) {
  test::TempDir dir;
  checkRename(RealFileSystem(), dir.str());
  MemFileSystem mem;
  checkRename(mem, "m");
}

}  // namespace
}  // namespace ligora::store

namespace ligora::store {
namespace {

std::unique_ptr<File> OpenMem(MemFileSystem& fs, const std::string& path,
                              OpenMode mode = OpenMode::Existing) {
  std::unique_ptr<File> f;
  EXPECT_EQ(fs.Open(path, mode, f), 0) << path;
  return f;
}

void Put(File& f, int64_t off, const std::string& bytes) {
  size_t written = 0;
  ASSERT_EQ(f.Write(off, bytes.data(), bytes.size(), written), 0);
}

// What a crash keeps of unsynced changes: seed 0 nothing, seed 1 all (but growth without a
// sync), seeds 2 and 3 tear at sector boundaries, random seeds every mix.
TEST(MemFileSystemCrash, KeepsWhatWasSyncedAndSomeOfTheRest) {
  MemFileSystem fs;
  const std::string a(1024, 'a'), b(1024, 'b');
  auto f = OpenMem(fs, "d/f", OpenMode::CreateNew);
  Put(*f, 0, a);
  ASSERT_EQ(f->Sync(), 0);
  ASSERT_EQ(fs.SyncDir("d"), 0);
  Put(*f, 256, std::string(512, 'b'));  // sectors 0 and 1, half of each
  Put(*f, 1024, b);                     // growth, not synced
  struct Case {
    uint64_t seed;
    std::string want;
  } cases[] = {
      {0, a},
      {1, a.substr(0, 256) + std::string(512, 'b') + a.substr(768)},
      {2, a.substr(0, 256) + std::string(256, 'b') + a.substr(512)},
      {3, a.substr(0, 512) + std::string(256, 'b') + a.substr(768)},
  };
  for (const auto& c : cases) EXPECT_EQ(fs.CrashImage(c.seed).at("d/f"), c.want) << c.seed;
  std::set<std::string> seen;
  for (uint64_t seed = 4; seed < 40; ++seed) seen.insert(fs.CrashImage(seed).at("d/f"));
  EXPECT_EQ(seen.size(), 4u);  // lost, whole, and both tears

  // A truncation may land before its sync; folder changes only land with their folder's sync.
  ASSERT_EQ(f->Sync(), 0);
  ASSERT_EQ(f->Truncate(10), 0);
  auto g = OpenMem(fs, "d/g", OpenMode::CreateNew);
  Put(*g, 0, "new");
  ASSERT_EQ(g->Sync(), 0);
  ASSERT_EQ(fs.Rename("d/g", "d/h", false), 0);
  ASSERT_EQ(fs.Remove("d/f"), 0);
  EXPECT_EQ(fs.CrashImage(0), (MemFileSystem::Image{{"d/f", cases[1].want + b}}));
  EXPECT_EQ(fs.CrashImage(1), (MemFileSystem::Image{{"d/h", "new"}}));
  EXPECT_EQ(fs.CrashImage(3), (MemFileSystem::Image{{"d/h", "new"}}));  // the earlier half lost
  for (uint64_t seed = 4; seed < 40; ++seed) {
    const auto image = fs.CrashImage(seed);
    EXPECT_FALSE(image.count("d/g") && image.count("d/h")) << "a rename is atomic, seed " << seed;
    if (image.count("d/f")) {
      EXPECT_TRUE(image.at("d/f") == cases[1].want + b || image.at("d/f") == a.substr(0, 10))
          << seed;
    }
  }
  ASSERT_EQ(fs.SyncDir("d"), 0);
  EXPECT_EQ(fs.CrashImage(0), (MemFileSystem::Image{{"d/h", "new"}}));
}

}  // namespace
}  // namespace ligora::store
