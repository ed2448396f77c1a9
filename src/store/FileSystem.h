#pragma once
// The file layer under the record store. Every byte the store reads or writes goes through
// these two interfaces, so tests can run the store on memory and fail any single call (the
// test doubles MemFileSystem and FaultFileSystem live in tests/support/store/).
//
// Errors are errno values (0 = success); the store maps them onto its own codes.
#include <cerrno>
#include <cstddef>
#include <cstdint>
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

// ReadOnly opens an existing file for reading only (an exchange file may be write-protected);
// the other modes open for reading and writing.
enum class OpenMode { Existing, CreateAlways, CreateNew, ReadOnly };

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
  // Makes the data of every file written on the file system that holds `dir` durable in one
  // step, for a writer of many small files (one sync instead of one per file). ENOTSUP where
  // there is no such step: the caller then syncs each file.
  virtual int SyncFileSystem(const std::string& /*dir*/) { return ENOTSUP; }
};

// POSIX files; the lock is flock(LOCK_EX | LOCK_NB), so a second open in the same process
// is refused too.
FileSystem& RealFileSystem();

}  // namespace ligora::store
