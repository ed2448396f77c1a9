#pragma once
// A record file of the data directory with one index of 30-character keys: the label register
// "Etikett" and the giro registers "giroP" and "giroB". Opened for the life of a register
// window (created when it cannot be opened), closed with it. Store failures are reported as the
// league's are (a box with the store's text); opening reports nothing, its caller says which
// files failed.
#include <cstdint>
#include <string>
#include <vector>

#include "common/Messages.h"
#include "registers/Register.h"
#include "store/Isam.h"

namespace ligora::forms {

class FormFile {
 public:
  // path: the file-block name, a UTF-8 path without extension.
  FormFile(store::Isam& isam, Messages& messages, std::string path, int32_t recordLength);
  ~FormFile();
  FormFile(const FormFile&) = delete;
  FormFile& operator=(const FormFile&) = delete;

  // Opens the file; when it cannot be opened, creates it and opens it. False when neither
  // worked or the file holds records of another length.
  bool Open();
  void Close();
  bool IsOpen() const { return block_ != nullptr; }
  const std::string& path() const { return path_; }
  int32_t recordLength() const { return recordLength_; }

  int32_t FileLen();   // 0 when not open
  int32_t UsedRecs();  // 0 when not open

  // A register's navigation (FixtSelect): on success the record is read into `out`.
  void Fixt(registers::FixtRtnTypes rtn, const std::string& key, int32_t& rc, bool& exst,
            bool& fileEnd, unsigned char* out);
  // Record n, when in use, into `out`.
  bool Read(int32_t n, unsigned char* out);
  // The record that holds `key`, 0 when none.
  int32_t Find(const std::string& key);

  // A new record with its key; n is its number.
  bool Add(const unsigned char* record, const std::string& key, int32_t& n);
  // Record n (in use) rewritten; with a key, the key is added too.
  bool Put(int32_t n, const unsigned char* record);
  bool AddKey(int32_t n, const std::string& key);
  // Removes the key of record n; a key already gone is no failure.
  bool DeleteKey(int32_t n, const std::string& key);
  bool DeleteRec(int32_t n);

 private:
  bool failed();  // reports the store's error; always false
  store::Isam& isam_;
  Messages& messages_;
  std::string path_;
  int32_t recordLength_;
  store::FileBlock* block_ = nullptr;
  std::string lastKey_;
  int32_t lastRef_ = 0;
};

}  // namespace ligora::forms
