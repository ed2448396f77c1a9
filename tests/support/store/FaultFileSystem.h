#pragma once
// A file system for tests that fails chosen calls of the one it wraps.
#include <cerrno>
#include <string>
#include <vector>

#include "store/FileSystem.h"

namespace ligora::store {

// Wraps another file system and fails chosen calls: the n-th call of a kind from now, or, as
// a crash, every change after a point (CrashAfterWrites, CrashAt). SkipSync turns one sync
// into a no-op that reports success, to show which test needs it.
class FaultFileSystem : public FileSystem {
 public:
  // Create: an Open that may create; Delete (Remove), Move (Rename), DirSync (SyncDir).
  enum Op { Read = 0, Write, Truncate, Sync, Create, Delete, Move, DirSync, OpCount };

  explicit FaultFileSystem(FileSystem& inner) : inner_(inner) {}
  int Open(const std::string& path, OpenMode mode, std::unique_ptr<File>& file) override;
  int Remove(const std::string& path) override;
  int List(const std::string& dir, std::vector<std::string>& names) override;
  bool Exists(const std::string& path) override;
  int Rename(const std::string& from, const std::string& to, bool noReplace) override;
  int SyncDir(const std::string& dir) override;
  // Counted and failed as a Sync.
  int SyncFileSystem(const std::string& dir) override;

  void FailNth(Op op, long n, int error = EIO);
  // Every write, truncate and sync fails after the first n writes and truncates.
  void CrashAfterWrites(long n);
  // Every call but a read fails from the n-th (0-based) event on, an event being any call that
  // changes or syncs a file or a folder: the files stay as they were at that moment.
  void CrashAt(long n);
  // The j-th (1-based) file or folder sync from now reports success and does nothing.
  void SkipSync(long j);
  void Clear();  // no faults; counters and the sync log emptied
  long Count(Op op) const { return count_[op]; }
  long Events() const { return events_; }  // since Clear
  // The file or folder ("dir " + path) of every sync since Clear, in order.
  const std::vector<std::string>& SyncLog() const { return syncLog_; }
  bool Crashed() const { return crashed_; }

  // Called by the wrapped files: 0 to go ahead, else the errno to fail with.
  int Check(Op op);
  // Called before a sync that passed Check: true when this one is to be skipped.
  bool Skipped(const std::string& what);

 private:
  FileSystem& inner_;
  long count_[OpCount] = {};
  long failAt_[OpCount] = {};
  int failError_ = EIO;
  long crashAfter_ = -1;
  long mutations_ = 0;
  long crashAt_ = -1;
  long events_ = 0;
  long syncs_ = 0;
  long skipAt_ = 0;
  std::vector<std::string> syncLog_;
  bool crashed_ = false;
};

}  // namespace ligora::store
