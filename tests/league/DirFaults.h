#pragma once
// Faults in folder operations counted as one sequence (the store's fault switch counts each
// kind on its own): wraps the fault file system and counts every creation, removal, rename and
// folder sync. The k-th one can
// fail once, or, as a crash, fail with everything after it (the wrapped fault file system
// then fails every write, truncate and sync too).
#include "store/FileSystem.h"
#include "support/store/FaultFileSystem.h"

namespace ligora::test {

class DirFaults : public store::FileSystem {
 public:
  explicit DirFaults(store::FaultFileSystem& inner) : inner_(inner) {}

  int Open(const std::string& path, store::OpenMode mode,
           std::unique_ptr<store::File>& file) override {
    if (mode != store::OpenMode::Existing)
      if (int e = check()) return e;
    return inner_.Open(path, mode, file);
  }
  int Remove(const std::string& path) override {
    if (int e = check()) return e;
    return inner_.Remove(path);
  }
  int List(const std::string& dir, std::vector<std::string>& names) override {
    return inner_.List(dir, names);
  }
  bool Exists(const std::string& path) override { return inner_.Exists(path); }
  int Rename(const std::string& from, const std::string& to, bool noReplace) override {
    if (int e = check()) return e;
    return inner_.Rename(from, to, noReplace);
  }
  int SyncDir(const std::string& dir) override {
    if (int e = check()) return e;
    return inner_.SyncDir(dir);
  }

  void FailAt(long k) { failAt_ = count_ + k; }
  void CrashAt(long k) {
    crashAt_ = count_ + k;
    crashed_ = false;
  }
  void Clear() {
    count_ = failAt_ = 0;
    crashAt_ = -1;
    crashed_ = false;
  }
  long Count() const { return count_; }

 private:
  int check() {
    if (crashed_) return EIO;
    ++count_;
    if (count_ == failAt_) return EIO;
    if (count_ == crashAt_) {
      crashed_ = true;
      inner_.CrashAfterWrites(0);
      return EIO;
    }
    return 0;
  }

  store::FaultFileSystem& inner_;
  long count_ = 0, failAt_ = 0, crashAt_ = -1;
  bool crashed_ = false;
};

}  // namespace ligora::test
