#pragma once
// The file layer under the record store. Every byte the store reads or writes goes through
// these two interfaces, so tests can run the store on memory and fail any single call.
//
// Errors are errno values (0 = success); the store maps them onto its own codes.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ligora::store {

class File {
 public:
  virtual ~File() = default;
  // Reads up to n bytes at offset; got < n means the end of the file was reached.
  virtual int Read(int64_t offset, void* buf, size_t n, size_t& got) = 0;
  // Writes n bytes at offset, extending the file (a gap reads as zeros).
  virtual int Write(int64_t offset, const void* buf, size_t n, size_t& written) = 0;
  virtual int Truncate(int64_t size) = 0;
  virtual int Sync() = 0;
  virtual int Size(int64_t& size) = 0;
  // Exclusive lock for the life of this handle; EWOULDBLOCK when another handle holds one,
  // in this process or another.
  virtual int Lock() = 0;
  virtual int Close() = 0;
};

enum class OpenMode { Existing, CreateAlways, CreateNew };

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual int Open(const std::string& path, OpenMode mode, std::unique_ptr<File>& file) = 0;
  virtual int Remove(const std::string& path) = 0;
  // Names of the entries of a folder ("" is the current folder).
  virtual int List(const std::string& dir, std::vector<std::string>& names) = 0;
  virtual bool Exists(const std::string& path) = 0;
  // Moves a file. With noReplace an existing target is never replaced (EEXIST).
  virtual int Rename(const std::string& from, const std::string& to, bool noReplace) = 0;
  // Makes the folder's entries durable: files created, renamed or removed in it since.
  virtual int SyncDir(const std::string& dir) = 0;
};

// POSIX files; the lock is flock(LOCK_EX | LOCK_NB), so a second open in the same process
// is refused too.
FileSystem& RealFileSystem();

// Files in memory, with a crash model like a disk's. Each file keeps its current bytes, its
// bytes as of its last Sync and the writes and truncations since; the folders keep their
// entries as of each folder's last SyncDir and the creations, removals and renames since.
// CrashImage draws what a power cut at this moment could leave behind:
//  - every write since its file's last Sync persists whole, is lost, or persists in some of
//    the 512-byte sectors it touches (a write tears at every sector boundary it crosses);
//  - a file's length is its length at its last Sync; a truncation since may have landed or
//    not, and bytes written past the length are gone (growth is durable only by a Sync);
//  - every creation, removal and rename since its folder's last SyncDir persists or is lost,
//    each on its own (a rename is atomic: the file is under one name or the other).
class MemFileSystem : public FileSystem {
 public:
  static constexpr int SectorSize = 512;

  int Open(const std::string& path, OpenMode mode, std::unique_ptr<File>& file) override;
  int Remove(const std::string& path) override;
  int List(const std::string& dir, std::vector<std::string>& names) override;
  bool Exists(const std::string& path) override;
  int Rename(const std::string& from, const std::string& to, bool noReplace) override;
  int SyncDir(const std::string& dir) override;

  using Image = std::map<std::string, std::string>;  // path -> bytes
  // The files as they are now, or (durableOnly) as a crash that kept nothing unsynced leaves
  // them.
  Image Snapshot(bool durableOnly = false) const;
  // What a crash now could leave, drawn from seed. Seed 0 keeps nothing that was not synced,
  // seed 1 keeps every unsynced write, truncation and folder change whole; seeds 2 and 3 tear
  // every write, keeping its first, third... sector (2) or its second, fourth... (3), and keep
  // every truncation; seed 2 keeps every folder change, seed 3 loses the earlier half of them
  // and keeps the later. Any other seed decides each on its own at random.
  Image CrashImage(uint64_t seed) const;
  void Restore(const Image& image);  // replaces every file, all synced; handles must be closed
  void MarkAllDurable();
  std::string Contents(const std::string& path) const;
  void SetContents(const std::string& path, const std::string& bytes);  // synced at once
  // For every Sync and SyncDir since ClearSyncRecord: whether it had anything to make durable.
  const std::vector<bool>& SyncsWithWork() const { return *syncWork_; }
  void ClearSyncRecord() { syncWork_->clear(); }

  struct Change {
    int64_t offset;  // a write: where; a truncation: the new length
    std::string bytes;
    bool truncate;
  };
  struct Node {
    std::string data;
    std::string durable;           // the bytes as of the last Sync
    std::vector<Change> unsynced;  // writes and truncations since, in order
    bool locked = false;
    std::shared_ptr<std::vector<bool>> syncWork;  // the file system's record
  };

 private:
  struct DirOp {
    std::string dir;
    enum Kind { Add, Drop, Move } kind;
    std::string name, to;  // full paths
    std::shared_ptr<Node> node;
  };
  void Log(DirOp op) { dirOps_.push_back(std::move(op)); }

  std::map<std::string, std::shared_ptr<Node>> files_;
  std::map<std::string, std::shared_ptr<Node>> durableFiles_;  // as of each folder's SyncDir
  std::vector<DirOp> dirOps_;                                  // since
  std::shared_ptr<std::vector<bool>> syncWork_ = std::make_shared<std::vector<bool>>();
};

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
