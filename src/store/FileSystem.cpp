#include "store/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace ligora::store {

namespace {

// ---------------------------------------------------------------------------------------------
// POSIX

class PosixFile : public File {
 public:
  explicit PosixFile(int fd) : fd_(fd) {}
  ~PosixFile() override {
    if (fd_ >= 0) ::close(fd_);
  }

  int Read(int64_t offset, void* buf, size_t n, size_t& got) override {
    got = 0;
    if (offset < 0) return EINVAL;
    auto* p = static_cast<char*>(buf);
    while (got < n) {
      ssize_t r = ::pread(fd_, p + got, n - got, static_cast<off_t>(offset + got));
      if (r < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      if (r == 0) break;
      got += static_cast<size_t>(r);
    }
    return 0;
  }

  int Write(int64_t offset, const void* buf, size_t n, size_t& written) override {
    written = 0;
    if (offset < 0) return EINVAL;
    const auto* p = static_cast<const char*>(buf);
    while (written < n) {
      ssize_t r = ::pwrite(fd_, p + written, n - written, static_cast<off_t>(offset + written));
      if (r < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      if (r == 0) break;
      written += static_cast<size_t>(r);
    }
    return 0;
  }

  int Truncate(int64_t size) override {
    while (::ftruncate(fd_, static_cast<off_t>(size)) != 0) {
      if (errno != EINTR) return errno;
    }
    return 0;
  }

  int Sync() override {
    // fdatasync commits the data and the file size, which is all a later read depends on.
    while (::fdatasync(fd_) != 0) {
      if (errno != EINTR) return errno;
    }
    return 0;
  }

  int Size(int64_t& size) override {
    struct stat st;
    if (::fstat(fd_, &st) != 0) return errno;
    size = st.st_size;
    return 0;
  }

  int Lock() override {
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EINTR) continue;
      return errno == EAGAIN ? EWOULDBLOCK : errno;
    }
    return 0;
  }

  int Close() override {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

class PosixFileSystem : public FileSystem {
 public:
  int Open(const std::string& path, OpenMode mode, std::unique_ptr<File>& file) override {
    int flags = (mode == OpenMode::ReadOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC;
    if (mode == OpenMode::CreateAlways) flags |= O_CREAT | O_TRUNC;
    if (mode == OpenMode::CreateNew) flags |= O_CREAT | O_EXCL;
    int fd;
    do {
      fd = ::open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
      ::close(fd);
      return EISDIR;
    }
    file = std::make_unique<PosixFile>(fd);
    return 0;
  }

  int Remove(const std::string& path) override { return ::unlink(path.c_str()) == 0 ? 0 : errno; }

  int List(const std::string& dir, std::vector<std::string>& names) override {
    names.clear();
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return errno;
    while (const dirent* e = ::readdir(d)) {
      if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.emplace_back(e->d_name);
    }
    ::closedir(d);
    return 0;
  }

  bool Exists(const std::string& path) override {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
  }

  int Rename(const std::string& from, const std::string& to, bool noReplace) override {
    if (!noReplace) return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // File systems without RENAME_NOREPLACE: link refuses an existing target just the same.
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    return ::unlink(from.c_str()) == 0 ? 0 : errno;
  }

  int SyncDir(const std::string& dir) override {
    int fd;
    do {
      fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno;
    int rc = 0;
    while (::fsync(fd) != 0) {
      if (errno == EINTR) continue;
      rc = errno;
      break;
    }
    ::close(fd);
    return rc;
  }
};

// ---------------------------------------------------------------------------------------------
// Memory

class MemFile : public File {
 public:
  explicit MemFile(std::shared_ptr<MemFileSystem::Node> node) : node_(std::move(node)) {}
  ~MemFile() override { release(); }

  int Read(int64_t offset, void* buf, size_t n, size_t& got) override {
    got = 0;
    if (!node_) return EBADF;
    if (offset < 0) return EINVAL;
    const std::string& d = node_->data;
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
    if (d.size() < end) d.resize(end, '\0');
    std::memcpy(d.data() + offset, buf, n);
    written = n;
    return 0;
  }

  int Truncate(int64_t size) override {
    if (!node_) return EBADF;
    if (size < 0) return EINVAL;
    node_->data.resize(static_cast<size_t>(size), '\0');
    return 0;
  }

  int Sync() override {
    if (!node_) return EBADF;
    node_->durable = node_->data;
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
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// ---------------------------------------------------------------------------------------------
// Faults

class FaultFile : public File {
 public:
  FaultFile(FaultFileSystem& fs, std::unique_ptr<File> inner) : fs_(fs), inner_(std::move(inner)) {}

  int Read(int64_t offset, void* buf, size_t n, size_t& got) override {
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
    return inner_->Sync();
  }
  int Size(int64_t& size) override { return inner_->Size(size); }
  int Lock() override { return inner_->Lock(); }
  int Close() override { return inner_->Close(); }

 private:
  FaultFileSystem& fs_;
  std::unique_ptr<File> inner_;
};

}  // namespace

FileSystem& RealFileSystem() {
  static PosixFileSystem fs;
  return fs;
}

// ---------------------------------------------------------------------------------------------

int MemFileSystem::Open(const std::string& path, OpenMode mode, std::unique_ptr<File>& file) {
  auto it = files_.find(path);
  if (mode == OpenMode::Existing || mode == OpenMode::ReadOnly) {
    if (it == files_.end()) return ENOENT;
  } else if (mode == OpenMode::CreateNew) {
    if (it != files_.end()) return EEXIST;
    it = files_.emplace(path, std::make_shared<Node>()).first;
  } else {
    if (it == files_.end()) {
      it = files_.emplace(path, std::make_shared<Node>()).first;
    } else {
      // Like POSIX: a file held by another handle is still truncated.
      it->second->data.clear();
    }
  }
  file = std::make_unique<MemFile>(it->second);
  return 0;
}

int MemFileSystem::Remove(const std::string& path) {
  return files_.erase(path) ? 0 : ENOENT;
}

int MemFileSystem::List(const std::string& dir, std::vector<std::string>& names) {
  names.clear();
  for (const auto& [path, node] : files_) {
    if (parentOf(path) == dir) names.push_back(path.substr(dir.empty() ? 0 : dir.size() + 1));
  }
  return 0;
}

bool MemFileSystem::Exists(const std::string& path) { return files_.count(path) != 0; }

int MemFileSystem::Rename(const std::string& from, const std::string& to, bool noReplace) {
  auto it = files_.find(from);
  if (it == files_.end()) return ENOENT;
  if (from == to) return 0;
  if (noReplace && files_.count(to)) return EEXIST;
  auto node = it->second;
  files_.erase(it);
  files_[to] = std::move(node);
  return 0;
}

int MemFileSystem::SyncDir(const std::string&) { return 0; }

MemFileSystem::Image MemFileSystem::Snapshot(bool durableOnly) const {
  Image image;
  for (const auto& [path, node] : files_) image[path] = durableOnly ? node->durable : node->data;
  return image;
}

void MemFileSystem::Restore(const Image& image) {
  files_.clear();
  for (const auto& [path, bytes] : image) {
    auto node = std::make_shared<Node>();
    node->data = node->durable = bytes;
    files_[path] = node;
  }
}

void MemFileSystem::MarkAllDurable() {
  for (auto& [path, node] : files_) node->durable = node->data;
}

std::string MemFileSystem::Contents(const std::string& path) const {
  auto it = files_.find(path);
  return it == files_.end() ? std::string() : it->second->data;
}

void MemFileSystem::SetContents(const std::string& path, const std::string& bytes) {
  auto& node = files_[path];
  if (!node) node = std::make_shared<Node>();
  node->data = node->durable = bytes;
}

// ---------------------------------------------------------------------------------------------

int FaultFileSystem::Open(const std::string& path, OpenMode mode, std::unique_ptr<File>& file) {
  if (crashed_ && mode != OpenMode::Existing && mode != OpenMode::ReadOnly) return EIO;
  std::unique_ptr<File> inner;
  if (int e = inner_.Open(path, mode, inner)) return e;
  file = std::make_unique<FaultFile>(*this, std::move(inner));
  return 0;
}

int FaultFileSystem::Remove(const std::string& path) {
  if (crashed_) return EIO;
  return inner_.Remove(path);
}

int FaultFileSystem::List(const std::string& dir, std::vector<std::string>& names) {
  return inner_.List(dir, names);
}

bool FaultFileSystem::Exists(const std::string& path) { return inner_.Exists(path); }

int FaultFileSystem::Rename(const std::string& from, const std::string& to, bool noReplace) {
  if (crashed_) return EIO;
  return inner_.Rename(from, to, noReplace);
}

int FaultFileSystem::SyncDir(const std::string& dir) {
  if (crashed_) return EIO;
  return inner_.SyncDir(dir);
}

void FaultFileSystem::FailNth(Op op, long n, int error) {
  failAt_[op] = count_[op] + n;
  failError_ = error;
}

void FaultFileSystem::CrashAfterWrites(long n) {
  crashAfter_ = n;
  mutations_ = 0;
  crashed_ = false;
}

void FaultFileSystem::Clear() {
  std::fill(std::begin(count_), std::end(count_), 0);
  std::fill(std::begin(failAt_), std::end(failAt_), 0);
  crashAfter_ = -1;
  mutations_ = 0;
  crashed_ = false;
}

int FaultFileSystem::Check(Op op) {
  ++count_[op];
  if (failAt_[op] != 0 && count_[op] == failAt_[op]) return failError_;
  if (crashAfter_ >= 0 && op != Read) {
    if (crashed_) return EIO;
    if (op == Write || op == Truncate) {
      if (mutations_ == crashAfter_) {
        crashed_ = true;
        return EIO;
      }
      ++mutations_;
    }
  }
  return 0;
}

}  // namespace ligora::store
