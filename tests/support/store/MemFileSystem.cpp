/*
 * Keeps files in memory as shared nodes, each holding its current bytes, its bytes as of its last
 * Sync and the changes made since, and keeps per folder the name operations (add, drop, move)
 * since that folder's last SyncDir. Handles share the node, so a file removed or renamed stays
 * usable through handles already open. CrashImage rebuilds what a disk might hold after power
 * loss: the names from the durable folder listings plus a seed-chosen part of the later folder
 * operations, each file's synced bytes plus a seed-chosen part of its later changes, sector by
 * sector. Seeds 0 to 3 give fixed outcomes, larger seeds random ones.
 */
#include "support/store/MemFileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>

namespace ligora::store {

namespace {

class MemFile : public File {
 public:
  explicit MemFile(std::shared_ptr<MemFileSystem::Node> node) : node_(std::move(node)) {}
  ~MemFile() override { release(); }

  int Read(int64_t offset, void* buf, size_t n, size_t& got) override {
    got = 0;
    if (!node_) return EBADF;
    if (offset < 0) return EINVAL;
    const std::string& d = node_->data;
    // Reading at or past the end succeeds with zero bytes, as at end of file.
    if (static_cast<uint64_t>(offset) < d.size()) {
      got = std::min(n, d.size() - static_cast<size_t>(offset));
      std::memcpy(buf, d.data() + offset, got);
    }
    return 0;
  }

  int Write(int64_t offset, const void* buf, size_t n, size_t& written) override {
    written = 0;
    if (!node_) return EBADF;
    if (offset < 0) return EINVAL;
    std::string& d = node_->data;
    size_t end = static_cast<size_t>(offset) + n;
    // Writing past the end fills the gap with zero bytes.
    if (d.size() < end) d.resize(end, '\0');
    std::memcpy(d.data() + offset, buf, n);
    // Each write is also kept as its own change, so a crash image can lose or tear it apart from
    // the current data.
    node_->unsynced.push_back({offset, std::string(static_cast<const char*>(buf), n), false});
    written = n;
    return 0;
  }

  int Truncate(int64_t size) override {
    if (!node_) return EBADF;
    if (size < 0) return EINVAL;
    // Keeping the length records no change, so a later sync counts as having nothing to do.
    if (static_cast<size_t>(size) == node_->data.size()) return 0;  // no change of length
    node_->data.resize(static_cast<size_t>(size), '\0');
    node_->unsynced.push_back({size, std::string(), true});
    return 0;
  }

  int Sync() override {
    if (!node_) return EBADF;
    // When syncWork is set it gets true only if this sync had changes to make durable, so a test
    // can spot syncs that did nothing.
    if (node_->syncWork) node_->syncWork->push_back(!node_->unsynced.empty());
    node_->durable = node_->data;
    node_->unsynced.clear();
    return 0;
  }

  int Size(int64_t& size) override {
    if (!node_) return EBADF;
    size = static_cast<int64_t>(node_->data.size());
    return 0;
  }

  int Lock() override {
    if (!node_) return EBADF;
    if (locked_) return 0;
    // The lock belongs to the node: a second handle gets EWOULDBLOCK, while the handle holding it
    // may lock again.
    if (node_->locked) return EWOULDBLOCK;
    node_->locked = locked_ = true;
    return 0;
  }

  int Close() override {
    if (!node_) return EBADF;
    release();
    return 0;
  }

 private:
  // Clears the node's lock only if this handle took it; afterwards every call returns EBADF. The
  // destructor calls it too, so a handle dropped without Close still unlocks.
  void release() {
    if (node_ && locked_) node_->locked = false;
    locked_ = false;
    node_.reset();
  }
  std::shared_ptr<MemFileSystem::Node> node_;
  bool locked_ = false;
};

std::string parentOf(const std::string& path) {
  size_t slash = path.rfind('/');
  // A path without a slash belongs to the folder "".
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

int MemFileSystem::Open(const std::string& path, OpenMode mode, std::unique_ptr<File>& file) {
  auto it = files_.find(path);
  if (mode == OpenMode::Existing || mode == OpenMode::ReadOnly) {
    if (it == files_.end()) return ENOENT;
  } else if (it == files_.end()) {
    // A new file gets its name only through a pending Add in its folder, so it has no durable name
    // until that folder's SyncDir.
    it = files_.emplace(path, std::make_shared<Node>()).first;
    it->second->syncWork = syncWork_;
    Log({parentOf(path), DirOp::Add, path, {}, it->second});
  } else if (mode == OpenMode::CreateNew) {
    return EEXIST;
  } else {
    // Like POSIX: a file held by another handle is still truncated.
    it->second->data.clear();
    // Truncating the file to zero is recorded as a change, so a crash image may keep or lose it.
    it->second->unsynced.push_back({0, std::string(), true});
  }
  file = std::make_unique<MemFile>(it->second);
  return 0;
}

int MemFileSystem::Remove(const std::string& path) {
  auto it = files_.find(path);
  if (it == files_.end()) return ENOENT;
  Log({parentOf(path), DirOp::Drop, path, {}, it->second});
  files_.erase(it);
  return 0;
}

int MemFileSystem::List(const std::string& dir, std::vector<std::string>& names) {
  names.clear();
  for (const auto& [path, node] : files_) {
    // Only direct children are listed; with dir "" the whole path is the name.
    if (parentOf(path) == dir) names.push_back(path.substr(dir.empty() ? 0 : dir.size() + 1));
  }
  return 0;
}

bool MemFileSystem::Exists(const std::string& path) { return files_.count(path) != 0; }

int MemFileSystem::Rename(const std::string& from, const std::string& to, bool noReplace) {
  auto it = files_.find(from);
  if (it == files_.end()) return ENOENT;
  // Renaming a file to itself does nothing, even with noReplace.
  if (from == to) return 0;
  if (noReplace && files_.count(to)) return EEXIST;
  auto node = it->second;
  files_.erase(it);
  // A replaced target's node only loses its name; handles open on it keep working.
  files_[to] = node;
  // A rename within one folder is a single Move, so a crash image keeps or loses it as a whole.
  if (parentOf(from) == parentOf(to)) {
    Log({parentOf(from), DirOp::Move, from, to, node});
  } else {
    // Each folder keeps its half of the move.
    Log({parentOf(from), DirOp::Drop, from, {}, node});
    Log({parentOf(to), DirOp::Add, to, {}, node});
  }
  return 0;
}

int MemFileSystem::SyncDir(const std::string& dir) {
  // syncWork gets true only if this folder had pending name operations.
  syncWork_->push_back(
      std::any_of(dirOps_.begin(), dirOps_.end(), [&](const DirOp& op) { return op.dir == dir; }));
  // The folder's durable listing is replaced by its current one; subfolders are untouched, as
  // parentOf must match exactly.
  for (auto it = durableFiles_.begin(); it != durableFiles_.end();) {
    if (parentOf(it->first) == dir)
      it = durableFiles_.erase(it);
    else
      ++it;
  }
  for (const auto& [path, node] : files_)
    if (parentOf(path) == dir) durableFiles_[path] = node;
  std::erase_if(dirOps_, [&](const DirOp& op) { return op.dir == dir; });
  return 0;
}

MemFileSystem::Image MemFileSystem::Snapshot(bool durableOnly) const {
  // Seed 0 keeps no pending folder operation or unsynced change, which leaves only the durable
  // state.
  if (durableOnly) return CrashImage(0);
  Image image;
  for (const auto& [path, node] : files_) image[path] = node->data;
  return image;
}

MemFileSystem::Image MemFileSystem::CrashImage(uint64_t seed) const {
  std::mt19937_64 rng(seed);
  // Seed 0 keeps nothing, seeds 1 to 3 keep every pending truncate and folder operation (seed 3
  // picks its folder operations itself), larger seeds toss a coin for each.
  auto keep = [&] { return (seed >= 1 && seed <= 3) || (seed != 0 && (rng() & 1) != 0); };

  std::map<std::string, std::shared_ptr<Node>> entries = durableFiles_;
  for (size_t i = 0; i < dirOps_.size(); ++i) {
    const DirOp& op = dirOps_[i];
    // Seed 3 loses the earlier half and keeps the later, as a disk that reorders them may.
    if (seed == 3 ? i < dirOps_.size() / 2 : !keep()) continue;
    auto it = entries.find(op.name);
    // same is true only when the name still refers to this operation's node, so a Drop or Move
    // never removes a file that another operation put under that name.
    const bool same = it != entries.end() && it->second == op.node;
    switch (op.kind) {
      case DirOp::Add:
        entries[op.name] = op.node;
        break;
      case DirOp::Drop:
        if (same) entries.erase(it);
        break;
      case DirOp::Move:
        // A move that landed names the file under its new name, whether or not its creation did.
        if (same) entries.erase(it);
        entries[op.to] = op.node;
        break;
    }
  }

  // Caches the crashed bytes per node, so a file reachable under two names gets a single outcome
  // and the random draws are made once for it.
  std::map<const Node*, std::string> bytesOf;
  auto crashed = [&](const Node& node) {
    std::string bytes = node.durable;
    for (const Change& c : node.unsynced) {
      if (c.truncate) {
        if (keep()) bytes.resize(static_cast<size_t>(c.offset), '\0');
        continue;
      }
      // 0 lost, 1 whole, 2 torn: each sector on its own.
      const int how = seed == 0 ? 0 : seed == 1 ? 1 : seed <= 3 ? 2 : static_cast<int>(rng() % 3);
      if (how == 0) continue;
      const int64_t end = c.offset + static_cast<int64_t>(c.bytes.size());
      // Seed 2 starts false and flips to true, landing the first, third and every other odd sector
      // of each write; seed 3 lands the second, fourth and so on.
      bool land = seed != 2;  // flipped before each sector
      for (int64_t pos = c.offset; pos < end;) {
        // next ends the current piece at the sector boundary or at the end of the write, so a
        // write starting mid-sector has a short first piece.
        const int64_t next = std::min<int64_t>(end, (pos / SectorSize + 1) * SectorSize);
        land = seed <= 3 ? !land : (rng() & 1) != 0;
        if (how == 1 || land) {
          // Past the length the file had at its last sync nothing lands.
          const int64_t stop = std::min<int64_t>(next, static_cast<int64_t>(bytes.size()));
          if (pos < stop)
            std::memcpy(bytes.data() + pos, c.bytes.data() + (pos - c.offset),
                        static_cast<size_t>(stop - pos));
        }
        pos = next;
      }
    }
    return bytes;
  };
  Image image;
  for (const auto& [path, node] : entries) {
    auto it = bytesOf.find(node.get());
    // Each node is crashed once, the first time one of its names is met.
    if (it == bytesOf.end()) it = bytesOf.emplace(node.get(), crashed(*node)).first;
    image[path] = it->second;
  }
  return image;
}

void MemFileSystem::Restore(const Image& image) {
  // Every file in the image becomes durable under its name and every pending operation is dropped;
  // the nodes are new, so handles opened earlier no longer see these files.
  files_.clear();
  durableFiles_.clear();
  dirOps_.clear();
  for (const auto& [path, bytes] : image) {
    auto node = std::make_shared<Node>();
    node->data = node->durable = bytes;
    node->syncWork = syncWork_;
    files_[path] = durableFiles_[path] = node;
  }
}

void MemFileSystem::MarkAllDurable() {
  for (auto& [path, node] : files_) {
    node->durable = node->data;
    node->unsynced.clear();
  }
  // The durable listing takes the same node pointers as the current one.
  durableFiles_ = files_;
  dirOps_.clear();
}

std::string MemFileSystem::Contents(const std::string& path) const {
  auto it = files_.find(path);
  // A missing file reads as empty.
  return it == files_.end() ? std::string() : it->second->data;
}

void MemFileSystem::SetContents(const std::string& path, const std::string& bytes) {
  auto& node = files_[path];
  // An existing node is reused, so handles already open see the new bytes; name and bytes become
  // durable at once, with no folder operation logged.
  if (!node) node = std::make_shared<Node>();
  node->syncWork = syncWork_;
  node->data = node->durable = bytes;
  node->unsynced.clear();
  durableFiles_[path] = node;
}

}  // namespace ligora::store
