/*
 * Implements the store's File and FileSystem interfaces on POSIX calls. PosixFileSystem::Open
 * turns an OpenMode into open flags and wraps the descriptor in a PosixFile, which owns it and
 * closes it on Close or on destruction. Each method returns 0 or an errno value, and several calls
 * retry when interrupted by EINTR. RealFileSystem hands the same static instance to every caller.
 */
#include "store/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

  // The call loops because pread may return fewer bytes than asked. A zero return means end of
  // file, so a result of 0 with got < n reports a short file, not an error.
  int Read(int64_t offset, void* buf, size_t n, size_t& got) override {
    got = 0;
    if (offset < 0) return EINVAL;
    auto* p = static_cast<char*>(buf);
    while (got < n) {
      // offset + got moves past each partial read. For example, asking for 100 bytes at 4000 and
      // getting 60 then 40 issues preads at 4000 and then 4060.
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
      // This mirrors Read. A pwrite beyond the current end extends the file.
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
    // ftruncate is retried only on EINTR. Any other failure returns its errno.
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
    // LOCK_NB makes a held lock fail at once rather than wait. EAGAIN is reported as EWOULDBLOCK,
    // so callers test a single code.
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EINTR) continue;
      return errno == EAGAIN ? EWOULDBLOCK : errno;
    }
    return 0;
  }

  int Close() override {
    // fd_ is cleared before closing, so the destructor never closes the descriptor a second time,
    // whether or not close succeeded.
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
    // O_CLOEXEC keeps the descriptor out of programs started with exec.
    int flags = (mode == OpenMode::ReadOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC;
    // Existing opens without O_CREAT, so a missing file fails with ENOENT. CreateAlways empties an
    // existing file, and CreateNew fails with EEXIST if the file is already there.
    if (mode == OpenMode::CreateAlways) flags |= O_CREAT | O_TRUNC;
    if (mode == OpenMode::CreateNew) flags |= O_CREAT | O_EXCL;
    int fd;
    do {
      // The 0666 mode is reduced by the process umask.
      fd = ::open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno;
    struct stat st;
    // A read-only open can succeed on a folder, so folders are refused here with EISDIR.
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
      // The "." and ".." entries are left out of the names.
      if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.emplace_back(e->d_name);
    }
    ::closedir(d);
    return 0;
  }

  bool Exists(const std::string& path) override {
    struct stat st;
    // Exists is false both for folders and for any stat failure.
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
  }

  int Rename(const std::string& from, const std::string& to, bool noReplace) override {
    if (!noReplace) return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    // RENAME_NOREPLACE makes renameat2 fail with EEXIST when the target exists.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // EINVAL or ENOSYS means the flag or the call is unsupported here. Any other error is final.
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // File systems without RENAME_NOREPLACE: link refuses an existing target just the same.
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    // After the link both names refer to the file, and unlinking the source completes the move. If
    // the unlink fails, the file stays under both names.
    return ::unlink(from.c_str()) == 0 ? 0 : errno;
  }

  int SyncFileSystem(const std::string& dir) override {
    // syncfs flushes every file on the file system that holds dir, in one call.
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int rc = ::syncfs(fd) == 0 ? 0 : errno;
    ::close(fd);
    return rc;
  }

  int SyncDir(const std::string& dir) override {
    int fd;
    do {
      fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno;
    int rc = 0;
    // fsync on the folder's descriptor makes its entries durable. The descriptor is closed before
    // any error is returned.
    while (::fsync(fd) != 0) {
      if (errno == EINTR) continue;
      rc = errno;
      break;
    }
    ::close(fd);
    return rc;
  }
};

}  // namespace

FileSystem& RealFileSystem() {
  // The function-local static is constructed on the first call and lives for the rest of the
  // program.
  static PosixFileSystem fs;
  return fs;
}

}  // namespace ligora::store
