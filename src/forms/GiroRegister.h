#pragma once
// The giro registers ("giroregister"): filled-in payment forms kept in "giroP" (the plusgiro
// and postgiro registers share it) or "giroB" (bankgiro), at most 199 each. The register's
// kind picks the form dialog: TplusgiroDlg, TpostgiroDlg or TbankgiroDlg, whose rules are
// GiroEdit's.
#include <string>

#include "common/Messages.h"
#include "forms/FormRecords.h"
#include "forms/FormRegister.h"

namespace ligora::forms {

constexpr int kMaxGiroForms = 199;

// The fields of a form dialog as typed. Memos use '\n' between lines.
struct GiroFields {
  std::string gtxt, gadrtxt, TillG, Mottagare, Lnr, EgetKonto, Referens;
  int amount = 0;  // whole kronor
  int copies = 1;  // for "utskrift"
};

// What the three form dialogs decide. Created on the register's current form, which it keeps
// a copy of.
class GiroEdit {
 public:
  static constexpr int kCopiesMin = 1, kCopiesMax = 99;
  // The amount's range in the dialog of a kind: plusgiro and bankgiro 0..999999, postgiro
  // 0..9999; the plusgiro arrows step 5.
  static int AmountMax(GiroKind k);
  static int AmountStep(GiroKind k) { return k == GiroKind::plusgiro ? 5 : 1; }

  GiroEdit(FormFile& file, TGiroRec& form, Messages& messages, GiroKind kind)
      : file_(file), form_(form), saved_(form), messages_(messages), kind_(kind) {}

  GiroKind kind() const { return kind_; }
  const TGiroRec& form() const { return form_; }
  // The dialog's first contents; a stored amount that is not a whole number shows as 0.
  GiroFields Fields() const;
  // OK: the key (Mottagare, "_" and Lnr) must not be another form's, and TillG and EgetKonto
  // must be empty or pass the modulus 10 check. True when the form took the fields; otherwise
  // Error() says why (the dialog stays open with a beep).
  bool Ok(const GiroFields& f);
  // "utskrift": the fields are stored as typed.
  void Store(const GiroFields& f);
  void Cancel() { form_ = saved_; }
  const std::string& Error() const { return error_; }

 private:
  FormFile& file_;
  TGiroRec& form_;
  TGiroRec saved_;
  Messages& messages_;
  GiroKind kind_;
  std::string error_;
};

using GiroEditor = registers::Editor<GiroEdit>;

class TEGiroRegister : public FormRegister<TGiroRec> {
 public:
  TEGiroRegister(FormFile& file, Messages& messages, GiroKind kind, GiroEditor* editor = nullptr);
  void SetEditor(GiroEditor* editor) { editor_ = editor; }
  GiroKind kind() const { return kind_; }

  std::string FormRegStr() override;
  bool CheckBeforeAdding() override;
  void DoTheDialog(bool add, int ix, int32_t rec) override;

 protected:
  std::string DeletedText(const TGiroRec& deleted) override;

 private:
  GiroKind kind_;
  GiroEditor* editor_;
};

// The list line of a form: TillG padded with "." to 16, a blank, the key.
std::string GiroListLine(const TGiroRec& r);
// The register file of a kind in a data directory (UTF-8).
std::string GiroFilePath(const std::string& dataDir, GiroKind kind);
// The pending message when a register's file cannot be opened.
std::string GiroFilesErrorText();

}  // namespace ligora::forms
