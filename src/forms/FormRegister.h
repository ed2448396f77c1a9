#pragma once
// The base of the label register and the giro registers: a register (TERegister) over one
// FormFile, with the current record in memory. A record's key is Rec::key(); the list line,
// the limit, the edit dialog and the text after a deletion are the subclass's.
#include <cstdint>
#include <string>

#include "common/Messages.h"
#include "forms/FormFile.h"
#include "registers/Register.h"

namespace ligora::forms {

template <class Rec>
class FormRegister : public registers::TERegister {
 public:
  FormRegister(FormFile& file, Messages& messages) : TERegister(messages), file_(file) {}

  Rec& current() { return current_; }
  FormFile& file() { return file_; }

  void FixtSelect(registers::FixtRtnTypes rtn, const std::string& sStri, int32_t& Rc, bool& Exst,
                  bool& FileEnd) override {
    file_.Fixt(rtn, sStri, Rc, Exst, FileEnd, current_.data());
  }
  void PutRecSelect(int32_t dRec) override { lastOk_ = file_.Put(dRec, current_.data()); }
  void AddRecSelect(bool recs, int32_t& dRec) override {
    if (recs)
      lastOk_ = file_.Add(current_.data(), current_.key(), dRec);
    else
      lastOk_ = file_.Put(dRec, current_.data()) && file_.AddKey(dRec, current_.key());
  }
  // The key removed is the one stored with the record, whatever the buffer holds now.
  void DelRecSelect(registers::FixtRtnTypes delRtn, const std::string& sStri, int32_t dRec,
                    bool recs) override {
    if (delRtn == registers::FindRtn) dRec = file_.Find(sStri);
    Rec stored;
    lastOk_ = file_.Read(dRec, stored.data()) && file_.DeleteKey(dRec, stored.key());
    if (!lastOk_ || !recs) return;
    lastOk_ = file_.DeleteRec(dRec);
    if (!lastOk_) {
      file_.AddKey(dRec, stored.key());  // the record stays findable
      return;
    }
    messages_.ShowMessageText(0, DeletedText(stored));
  }
  bool StoreSucceeded() override { return lastOk_; }

 protected:
  // The pending message after a record was deleted.
  virtual std::string DeletedText(const Rec& deleted) = 0;

  FormFile& file_;
  Rec current_;
  bool lastOk_ = true;
};

}  // namespace ligora::forms
