/*
 * Wraps one fixed-length record file of the ISAM store, with a single key, for the form records.
 * Open opens the file, or creates it only when it is missing, and checks its record length and key
 * count; every other method does nothing while no block is open. The first four bytes of a record
 * are zero while it is in use, so Read, Put and DeleteRec refuse any slot whose first field is not
 * zero, and Add and Put write the zero themselves. Before every key call, the key is cut to
 * kFormKeyLen, passed through AnsiToOemIfEnabled and cut again.
 */
#include "forms/FormFile.h"

#include <cstring>

#include "common/Bytes.h"
#include "common/MessageTable.h"
#include "common/TextUtils.h"
#include "forms/FormRecords.h"
#include "store/IsamCodes.h"

namespace ligora::forms {
namespace {

// The second cut keeps the converted text within kFormKeyLen as well.
std::string KeyText(const std::string& key) {
  return Cut(AnsiToOemIfEnabled(Cut(key, kFormKeyLen)), kFormKeyLen);
}

}  // namespace

FormFile::FormFile(store::Isam& isam, Messages& messages, std::string path, int32_t recordLength)
    : isam_(isam), messages_(messages), path_(std::move(path)), recordLength_(recordLength) {}

FormFile::~FormFile() {
  Close();
}

// Shows the store's error text as message 201 and always returns false, so callers can write
// `return failed();` or `ok || failed()`.
bool FormFile::failed() {
  messages_.ShowMessageText(201, GetMessageText(isam_.IsamError()));
  return false;
}

bool FormFile::Open() {
  // Calling Open again while a block is open keeps that block.
  if (block_) return true;
  // A name with ';' would be read by the store as two paths.
  if (path_.find(';') != std::string::npos) return false;
  block_ = isam_.OpenFileBlock(path_);
  if (!block_ || !isam_.IsamSucceeded()) {
    // Only a missing file is created: a damaged one stays as it is for the user to rescue.
    const bool missing =
        isam_.IsamErrorClass() == 1 || isam_.IsamError() == store::code::PathNotFound;
    if (block_) isam_.CloseFileBlock(block_);
    if (!missing) return false;
    // The new file gets a single key of kFormKeyLen characters, which every key call here uses as
    // key number 1.
    isam_.CreateFileBlock(path_, recordLength_, {{kFormKeyLen, true}});
    if (!isam_.IsamSucceeded()) return false;
    block_ = isam_.OpenFileBlock(path_);
    if (!block_ || !isam_.IsamSucceeded()) {
      if (block_) isam_.CloseFileBlock(block_);
      return false;
    }
  }
  // A file with another record length or with no key is refused, because every read copies
  // recordLength_ bytes and every key call uses key 1.
  if (isam_.RecordLength(block_) != recordLength_ || isam_.NumberOfKeys(block_) < 1) {
    isam_.CloseFileBlock(block_);
    return false;
  }
  // The cursor that NextRtn steps from is cleared, so it starts from an empty key and reference 0.
  lastKey_.clear();
  lastRef_ = 0;
  return true;
}

void FormFile::Close() {
  if (!block_) return;
  isam_.CloseFileBlock(block_);
  if (!isam_.IsamSucceeded()) failed();
}

int32_t FormFile::FileLen() {
  return block_ ? isam_.FileLen(block_) : 0;
}

int32_t FormFile::UsedRecs() {
  return block_ ? isam_.UsedRecs(block_) : 0;
}

// Runs one register routine against key 1 and, when it lands on a record in use, copies that
// record to out. exst says a record was read. fileEnd is set when no block is open, when NextRtn
// finds no further key, or when rc reaches FileLen. Only NextRtn moves the stored cursor; FindRtn
// and SearchRtn set rc but leave lastKey_ unchanged.
void FormFile::Fixt(registers::FixtRtnTypes rtn, const std::string& key, int32_t& rc, bool& exst,
                    bool& fileEnd, unsigned char* out) {
  exst = false;
  fileEnd = false;
  if (!block_) {
    fileEnd = true;
    return;
  }
  bool ok = true;
  switch (rtn) {
    case registers::FindRtn:
      isam_.FindKey(block_, 1, rc, KeyText(key));
      ok = isam_.IsamSucceeded();
      break;
    case registers::SearchRtn: {
      std::string k = KeyText(key);
      isam_.SearchKey(block_, 1, rc, k);
      ok = isam_.IsamSucceeded();
      break;
    }
    case registers::NextRtn: {
      std::string k = lastKey_;
      int32_t r = lastRef_;
      isam_.NextKey(block_, 1, r, k);
      ok = isam_.IsamSucceeded();
      if (ok) {
        rc = r;
        lastKey_ = k;
        lastRef_ = r;
      } else {
        fileEnd = true;
      }
      break;
    }
    case registers::ClearRtn:
      // ClearRtn resets the key position and the cursor and reports nothing read, with rc set to
      // 0.
      isam_.ClearKey(block_, 1);
      rc = 0;
      lastKey_.clear();
      lastRef_ = 0;
      ok = false;
      break;
    case registers::RcRtn:
      // RcRtn reads the record that rc already names; 0 or a negative number reads nothing.
      ok = rc > 0;
      break;
    default:
      ok = false;
      break;
  }
  // A routine that found nothing shows a message only when the store reports an error outside
  // class 1.
  if (!ok && !isam_.IsamSucceeded() && isam_.IsamErrorClass() != 1) failed();
  // Record numbers run from 1 to FileLen()-1, as Read also requires; with FileLen() 10, an rc of
  // 10 counts as the end of the file.
  if (rc >= FileLen()) fileEnd = true;
  if (!fileEnd && ok && rc != 0) exst = Read(rc, out);
}

bool FormFile::Read(int32_t n, unsigned char* out) {
  // Record 0 and numbers at or past FileLen() are refused without a message.
  if (!block_ || n < 1 || n >= FileLen()) return false;
  std::vector<unsigned char> tmp(static_cast<size_t>(recordLength_));
  isam_.GetRec(block_, n, tmp.data());
  if (!isam_.IsamSucceeded()) return failed();
  if (getLE<int32_t>(tmp.data()) != 0) return false;  // a free slot
  std::memcpy(out, tmp.data(), tmp.size());
  return true;
}

// Returns the record number for the key, or 0 when no block is open, the key is missing or it
// points at a free slot; only failures outside class 1 are shown.
int32_t FormFile::Find(const std::string& key) {
  if (!block_) return 0;
  int32_t n = 0;
  isam_.FindKey(block_, 1, n, KeyText(key));
  if (!isam_.IsamSucceeded()) {
    if (isam_.IsamErrorClass() != 1) failed();
    return 0;
  }
  std::vector<unsigned char> probe(static_cast<size_t>(recordLength_));
  return Read(n, probe.data()) ? n : 0;
}

bool FormFile::Add(const unsigned char* record, const std::string& key, int32_t& n) {
  if (!block_) return false;
  std::vector<unsigned char> tmp(record, record + recordLength_);
  putLE<int32_t>(tmp.data(), 0);  // in use
  const int32_t added = isam_.AddRec(block_, tmp.data());
  if (!isam_.IsamSucceeded()) return failed();
  if (!AddKey(added, key)) {
    isam_.DeleteRec(block_, added);  // no record without its key
    return false;
  }
  // n is set only on success, so the caller's value is left as it was when the add fails.
  n = added;
  return true;
}

bool FormFile::Put(int32_t n, const unsigned char* record) {
  if (!block_) return false;
  // Only a record in use: a free slot holds the store's chain link.
  std::vector<unsigned char> probe(static_cast<size_t>(recordLength_));
  if (!Read(n, probe.data())) return false;
  std::vector<unsigned char> tmp(record, record + recordLength_);
  // The marker is forced to zero, so the record stays in use whatever the caller's buffer holds.
  putLE<int32_t>(tmp.data(), 0);
  isam_.PutRec(block_, n, tmp.data());
  return isam_.IsamSucceeded() || failed();
}

bool FormFile::AddKey(int32_t n, const std::string& key) {
  if (!block_) return false;
  isam_.AddKey(block_, 1, n, KeyText(key));
  return isam_.IsamSucceeded() || failed();
}

bool FormFile::DeleteKey(int32_t n, const std::string& key) {
  if (!block_) return false;
  isam_.DeleteKey(block_, 1, n, KeyText(key));
  // A class 1 error counts as success here, unlike in AddKey.
  if (isam_.IsamSucceeded() || isam_.IsamErrorClass() == 1) return true;
  return failed();
}

bool FormFile::DeleteRec(int32_t n) {
  if (!block_) return false;
  std::vector<unsigned char> probe(static_cast<size_t>(recordLength_));
  // A free slot is not deleted again: Read refuses it and DeleteRec returns false.
  if (!Read(n, probe.data())) return false;
  isam_.DeleteRec(block_, n);
  return isam_.IsamSucceeded() || failed();
}

}  // namespace ligora::forms
