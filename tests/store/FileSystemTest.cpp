#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "store/FileSystem.h"
#include "support/TempDir.h"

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
