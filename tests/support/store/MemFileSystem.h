#pragma once
// A file system in memory for tests and benches: the store runs on it without a disk, and its
// crash model draws what a power cut could leave (src/store/README.md).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "store/FileSystem.h"

namespace ligora::store {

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

}  // namespace ligora::store
