/*
 * Wraps another FileSystem and every File it opens, so each changing or syncing call first asks
 * Check, which counts the call by kind and may return an errno instead of passing it on. A
 * FaultFile holds a reference to its FaultFileSystem, so it must not outlive it. Syncs that pass
 * Check go through Skipped, which logs their target and may turn that one sync into a no-op that
 * reports success. Size, Lock, Close, List and Exists are never counted or failed.
 */
#include "support/store/FaultFileSystem.h"

namespace ligora::store {

namespace {

class FaultFile : public File {
 public:
  FaultFile(FaultFileSystem& fs, std::unique_ptr<File> inner, std::string path)
      : fs_(fs), inner_(std::move(inner)), path_(std::move(path)) {}

  int Read(int64_t offset, void* buf, size_t n, size_t& got) override {
    // A refused read reports zero bytes read.
    got = 0;
    if (int e = fs_.Check(FaultFileSystem::Read)) return e;
    return inner_->Read(offset, buf, n, got);
  }
  int Write(int64_t offset, const void* buf, size_t n, size_t& written) override {
    written = 0;
    if (int e = fs_.Check(FaultFileSystem::Write)) return e;
    return inner_->Write(offset, buf, n, written);
  }
  int Truncate(int64_t size) override {
    if (int e = fs_.Check(FaultFileSystem::Truncate)) return e;
    return inner_->Truncate(size);
  }
  int Sync() override {
    if (int e = fs_.Check(FaultFileSystem::Sync)) return e;
    // The file's own path goes into the sync log; folder and file-system syncs log "dir " and "fs
    // " prefixes.
    if (fs_.Skipped(path_)) return 0;
    return inner_->Sync();
  }
  int Size(int64_t& size) override { return inner_->Size(size); }
  int Lock() override { return inner_->Lock(); }
  int Close() override { return inner_->Close(); }

 private:
  FaultFileSystem& fs_;
  std::unique_ptr<File> inner_;
  std::string path_;
};

}  // namespace

int FaultFileSystem::Open(const std::string& path, OpenMode mode, std::unique_ptr<File>& file) {
  // Only opens that may create are counted as Create; Existing and ReadOnly opens are never failed
  // here.
  if (mode != OpenMode::Existing && mode != OpenMode::ReadOnly) {
    if (int e = Check(Create)) return e;
  }
  std::unique_ptr<File> inner;
  if (int e = inner_.Open(path, mode, inner)) return e;
  file = std::make_unique<FaultFile>(*this, std::move(inner), path);
  return 0;
}

int FaultFileSystem::Remove(const std::string& path) {
  if (int e = Check(Delete)) return e;
  return inner_.Remove(path);
}

int FaultFileSystem::List(const std::string& dir, std::vector<std::string>& names) {
  return inner_.List(dir, names);
}

bool FaultFileSystem::Exists(const std::string& path) { return inner_.Exists(path); }

int FaultFileSystem::Rename(const std::string& from, const std::string& to, bool noReplace) {
  if (int e = Check(Move)) return e;
  return inner_.Rename(from, to, noReplace);
}

int FaultFileSystem::SyncDir(const std::string& dir) {
  if (int e = Check(DirSync)) return e;
  if (Skipped("dir " + dir)) return 0;
  return inner_.SyncDir(dir);
}

int FaultFileSystem::SyncFileSystem(const std::string& dir) {
  // File-system syncs share the Sync counter with file syncs, so FailNth(Sync, n) counts both.
  if (int e = Check(Sync)) return e;
  if (Skipped("fs " + dir)) return 0;
  return inner_.SyncFileSystem(dir);
}

void FaultFileSystem::FailNth(Op op, long n, int error) {
  // n counts from now: n 1 fails the very next call of that kind, and n 0 never fires. The errno
  // is shared by all kinds, so the last FailNth sets it for every one.
  failAt_[op] = count_[op] + n;
  failError_ = error;
}

void FaultFileSystem::CrashAfterWrites(long n) {
  crashAfter_ = n;
  mutations_ = 0;
  crashed_ = false;
}

void FaultFileSystem::CrashAt(long n) {
  // Counted from the events so far: CrashAt(0) fails the next event.
  crashAt_ = events_ + n;
  crashed_ = false;
}

void FaultFileSystem::SkipSync(long j) {
  // syncs_ grows before it is compared, so j 1 skips the next sync and j 0 none.
  skipAt_ = syncs_ + j;
}

void FaultFileSystem::Clear() {
  std::fill(std::begin(count_), std::end(count_), 0);
  std::fill(std::begin(failAt_), std::end(failAt_), 0);
  crashAfter_ = -1;
  mutations_ = 0;
  crashAt_ = -1;
  events_ = 0;
  syncs_ = 0;
  skipAt_ = 0;
  syncLog_.clear();
  crashed_ = false;
}

int FaultFileSystem::Check(Op op) {
  ++count_[op];
  // A scheduled failure fires once, ahead of any crash state; it is the only fault a read can get.
  if (failAt_[op] != 0 && count_[op] == failAt_[op]) return failError_;
  if (op == Read) return 0;
  // After the crash every call but a read fails, until Clear or a new crash setting.
  if (crashed_ && (crashAfter_ >= 0 || crashAt_ >= 0)) return EIO;
  // Compared before events_ grows, so the failing call is not itself counted as an event.
  if (crashAt_ >= 0 && events_ == crashAt_) {
    crashed_ = true;
    return EIO;
  }
  ++events_;
  // With CrashAfterWrites(2), the first two writes or truncates pass and the third fails and sets
  // crashed_; syncs before it pass and do not count.
  if (crashAfter_ >= 0 && (op == Write || op == Truncate)) {
    if (mutations_ == crashAfter_) {
      crashed_ = true;
      return EIO;
    }
    ++mutations_;
  }
  return 0;
}

bool FaultFileSystem::Skipped(const std::string& what) {
  ++syncs_;
  syncLog_.push_back(what);
  return syncs_ == skipAt_;
}

}  // namespace ligora::store
