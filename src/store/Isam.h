#pragma once
// The record store: file blocks of fixed-length records with B-tree indexes and a journal
// that makes every AddRec, DeleteRec, AddKey, DeleteKey and PutRec all-or-nothing.
//
// Every operation first clears the status and reports its outcome in IsamSucceeded() and
// IsamError(); nothing is thrown. The store is single-threaded and not re-entrant.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "store/FileSystem.h"
#include "store/IsamCodes.h"

namespace ligora::store {

constexpr int MaxNrOfKeys = 100;
constexpr int MaxKeyLen = 30;
using IsamKeyStr = std::string;  // cp1252 bytes, at most 30 (longer keys are cut)

struct IndexDesc {
  int keyLen;            // 1..30
  bool allowDuplicates;
};

class FileBlock;  // opaque; owned by the store while open

class Isam {
 public:
  explicit Isam(FileSystem& fs = RealFileSystem());
  ~Isam();  // closes open blocks (ExitIsam)
  Isam(const Isam&) = delete;
  Isam& operator=(const Isam&) = delete;

  // args: the program's command-line arguments; one containing "/NET" selects network mode,
  // which changes no file access.
  bool InitIsam(const std::vector<std::string>& args = {}, int pageBuffers = 200);
  void ExitIsam();
  // The line the start-up shows in an information box when InitIsam failed (cp1252).
  std::string InitIsamFailureText() const;
  bool NetworkMode() const;

  // name: a path, or "data;index" (two paths); the extensions DAT, IX and DIA are forced.
  void CreateFileBlock(const std::string& name, int32_t recordLength,
                       const std::vector<IndexDesc>& indexes);
  FileBlock* OpenFileBlock(const std::string& name);  // nullptr on failure
  void CloseFileBlock(FileBlock*& block);             // clears the pointer
  void DeleteFileBlock(const std::string& name);

  int32_t AddRec(FileBlock* b, const void* record);  // returns the record number
  void GetRec(FileBlock* b, int32_t ref, void* record);
  // Overwrites a record; its old image goes to the journal first. A failure is rolled back and
  // keeps the file error's own code (10180 when the rollback failed).
  void PutRec(FileBlock* b, int32_t ref, const void* record);
  void DeleteRec(FileBlock* b, int32_t ref);
  int32_t FileLen(FileBlock* b);   // SlotCount + 1
  int32_t UsedRecs(FileBlock* b);  // SlotCount - FreeCount
  int32_t RecordLength(FileBlock* b);
  int NumberOfKeys(FileBlock* b);
  int32_t UsedKeys(FileBlock* b, int index);  // EntryCount of the index

  void AddKey(FileBlock* b, int index, int32_t ref, const IsamKeyStr& key);
  void DeleteKey(FileBlock* b, int index, int32_t ref, const IsamKeyStr& key);
  void FindKey(FileBlock* b, int index, int32_t& ref, const IsamKeyStr& key);
  void SearchKey(FileBlock* b, int index, int32_t& ref, IsamKeyStr& key);
  void NextKey(FileBlock* b, int index, int32_t& ref, IsamKeyStr& key);
  void ClearKey(FileBlock* b, int index);

  // Transactions. Every change made between BeginTransaction and CommitTransaction, in any open
  // block, is stored whole or not at all: each block journals its before-images once, the files
  // are written and synced once per block at the commit, and a change in more than one block is
  // made atomic by a super-journal beside the journals (Transaction.cpp). Transactions nest: an
  // inner commit only ends the inner level; a rollback at any level undoes everything and leaves
  // the outer levels to end it (their commit then fails). A changing operation that fails inside
  // a transaction rolls it all back, except a refusal that changed nothing (a key not found or
  // already there, a record number out of range), which leaves the transaction going.
  [[nodiscard]] bool BeginTransaction();
  [[nodiscard]] bool CommitTransaction();
  void RollbackTransaction();
  bool InTransaction() const;

  // Copies a file, never over an existing one (10075); deleteSource then removes the source.
  void CopyFile(const std::string& from, const std::string& to, bool deleteSource);
  // The file layer under the store, for callers that move or list whole files beside it.
  FileSystem& fileSystem();

  bool IsamSucceeded() const;
  int32_t IsamError() const;
  int IsamErrorClass() const;  // 0..4
  int32_t IsamDosFunction() const;
  int32_t IsamDosError() const;  // Win32-style number of the first failing call
  int IsamErrno() const;         // the errno behind it

  class Impl;

 private:
  friend struct IsamTestAccess;  // tests reach the page cache through it
  std::unique_ptr<Impl> impl_;
};

// One transaction for a scope: rolled back unless committed.
class Transaction {
 public:
  explicit Transaction(Isam& isam) : isam_(isam), begun_(isam.BeginTransaction()) {}
  ~Transaction() {
    if (begun_ && !ended_) isam_.RollbackTransaction();
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  [[nodiscard]] bool Commit() {
    if (!begun_ || ended_) return false;
    ended_ = true;
    return isam_.CommitTransaction();
  }
  void Rollback() {
    if (begun_ && !ended_) isam_.RollbackTransaction();
    ended_ = true;
  }

 private:
  Isam& isam_;
  bool begun_;
  bool ended_ = false;
};

// The super-journal of a transaction over several blocks: a file in the journals' folder named
// "superjournal-" and 16 hexadecimal digits.
bool IsSuperJournalName(const std::string& name);

// Forced extension: an extension after the last '/' is replaced, else one is appended.
std::string ForceExtension(const std::string& name, const std::string& ext);
// The files of a block name: data, index and journal paths.
struct BlockPaths {
  std::string data, index, journal;
};
BlockPaths BlockFileNames(const std::string& name);
// path itself when it exists, else an entry of its folder equal but for letter case, else
// path unchanged.
std::string ResolveExisting(FileSystem& fs, const std::string& path);
// The folder of a path ("" for a bare name, "/" for a file in the root).
std::string ParentDir(const std::string& path);

}  // namespace ligora::store
