#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "shell/TextFile.h"
#include "store/FileSystem.h"
#include "support/TempDir.h"
#include "support/store/FaultFileSystem.h"
#include "support/store/MemFileSystem.h"

namespace ligora::shell {
namespace {

// Files whose writes take nothing and say so without an error, as a full device may.
class ZeroWriteFileSystem : public store::MemFileSystem {
  // Wraps a real file and passes every call through except Write. Write reports zero bytes written
  // and a success code, so only the short count shows that nothing was written.
  class File : public store::File {
   public:
    explicit File(std::unique_ptr<store::File> inner) : inner_(std::move(inner)) {}
    int Read(int64_t o, void* b, size_t n, size_t& got) override {
      return inner_->Read(o, b, n, got);
    }
    int Write(int64_t, const void*, size_t, size_t& written) override {
      written = 0;
      return 0;
    }
    int Truncate(int64_t size) override { return inner_->Truncate(size); }
    int Sync() override { return inner_->Sync(); }
    int Size(int64_t& size) override { return inner_->Size(size); }
    int Lock() override { return inner_->Lock(); }
    int Close() override { return inner_->Close(); }

   private:
    std::unique_ptr<store::File> inner_;
  };

 public:
  // Only a file that opened without error is wrapped; on error the code and the untouched pointer
  // go back as they are.
  int Open(const std::string& path, store::OpenMode mode,
           std::unique_ptr<store::File>& file) override {
    const int e = MemFileSystem::Open(path, mode, file);
    if (e == 0) file = std::make_unique<File>(std::move(file));
    return e;
  }
};

// A failed write, however it fails, keeps the old file and leaves no temporary behind.
TEST(TextFile, AFailedWriteKeepsTheOldFile) {
  // Each fault expects its own error: a failed write reports ENOSPC, while a write that takes
  // nothing and a failed sync both report EIO.
  enum Fault { None, WriteError, ZeroWrite, SyncError };
  struct Case {
    Fault fault;
    bool ok;
    int error;
  } cases[] = {{None, true, 0},
               {WriteError, false, ENOSPC},
               {ZeroWrite, false, EIO},
               {SyncError, false, EIO}};
  for (const Case& c : cases) {
    store::MemFileSystem mem;
    ZeroWriteFileSystem zero;
    // FaultFileSystem wraps the base in every case; the zero-write base is used only for the
    // ZeroWrite case.
    store::MemFileSystem& base = c.fault == ZeroWrite ? zero : mem;
    store::FaultFileSystem fs(base);
    // The old contents are put straight into the base, so no fault applies to them.
    base.SetContents("/text/lag.txt", "gammal\r\n");
    // FailNth with 1 makes the first Write call fail with the given error.
    if (c.fault == WriteError) fs.FailNth(store::FaultFileSystem::Write, 1, ENOSPC);
    if (c.fault == SyncError) fs.FailNth(store::FaultFileSystem::Sync, 1, EIO);
    std::string error;
    // The input has one bare "\n" and one "\r\n"; the expected file has "\r\n" for both, so an
    // existing CR is not doubled.
    EXPECT_EQ(WriteTextFile("/text/lag.txt",
                            "\xC5"
                            "by\nBIK\r\n",
                            error, fs),
              c.ok)
        << c.fault;
    EXPECT_EQ(base.Contents("/text/lag.txt"), c.ok ? "\xC5"
                                                     "by\r\nBIK\r\n"
                                                   : "gammal\r\n")
        << c.fault;
    // On success the error string stays empty; on failure it holds strerror of the expected code.
    EXPECT_EQ(error, c.ok ? "" : std::strerror(c.error)) << c.fault;
    // The temporary name is the target path plus ".tmp~"; no case may leave it behind.
    EXPECT_FALSE(base.Exists("/text/lag.txt.tmp~")) << c.fault;
  }
}

// Uses the overload without a file system, on real files in a temporary folder.
TEST(TextFile, RealFilesRoundTripInCp1252WithCrLf) {
  test::TempDir dir;
  const std::string path = (dir / "lag.txt").string();
  std::string error, back;
  ASSERT_TRUE(WriteTextFile(path,
                            "\xC5"
                            "by\nBIK",
                            error))
      << error;
  ASSERT_TRUE(ReadTextFile(path, back, error)) << error;
  // Reading gives back the bytes as stored, with CRLF still in place and the non-ASCII byte
  // unchanged.
  EXPECT_EQ(back,
            "\xC5"
            "by\r\nBIK");
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp~"));
}

}  // namespace
}  // namespace ligora::shell
