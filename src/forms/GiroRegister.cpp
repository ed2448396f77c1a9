/*
 * Holds the giro form dialog's rules and the giro register. GiroEdit turns the register's current
 * record into dialog fields and checks an OK against the file. It then writes the fields back into
 * that same record, keeping a copy for Cancel. TEGiroRegister supplies the list line, the limit
 * check, the deletion text and the dialog run.
 */
#include "forms/GiroRegister.h"

#include <algorithm>

#include "common/Cp1252.h"
#include "common/TextUtils.h"
#include "league/LeagueDb.h"

namespace ligora::forms {
namespace {
constexpr char q = '"';
}

// ---- GiroEdit

int GiroEdit::AmountMax(GiroKind k) {
  return k == GiroKind::postgiro || k == GiroKind::postgiro1 ? 9999 : 999999;
}

GiroFields GiroEdit::Fields() const {
  GiroFields f;
  f.gtxt = FromCrLf(form_.gtxt());
  f.gadrtxt = FromCrLf(form_.gadrtxt());
  f.TillG = form_.TillG();
  f.Mottagare = form_.Mottagare();
  f.Lnr = form_.Lnr();
  f.EgetKonto = form_.EgetKonto();
  f.Referens = form_.Referens();
  int amount = 0;
  const std::string stored = form_.AttBetala();
  // Only digits and blanks count: "12.50" or a value over 999999 leaves the amount at 0.
  if (stored.find_first_not_of("0123456789 ") == std::string::npos &&
      ParseWhole(stored, amount, 0, 999999))
    f.amount = amount;
  return f;
}

void GiroEdit::Store(const GiroFields& f) {
  // One byte below each field size keeps room for the terminating zero, and the cut comes after CR
  // LF has lengthened the text.
  form_.setGtxt(Cut(ToCrLf(f.gtxt), TGiroRec::kGtxtField - 1));
  form_.setGadrtxt(Cut(ToCrLf(f.gadrtxt), TGiroRec::kGadrtxtField - 1));
  form_.setTillG(f.TillG);
  form_.setMottagare(f.Mottagare);
  form_.setLnr(f.Lnr);
  form_.setEgetKonto(f.EgetKonto);
  form_.setReferens(f.Referens);
  // 12000 on postgiro is stored as "9999", and 0 is stored as an empty AttBetala.
  const int amount = std::clamp(f.amount, 0, AmountMax(kind_));
  form_.setAttBetala(amount > 0 ? std::to_string(amount) : std::string());
}

bool GiroEdit::Ok(const GiroFields& f) {
  error_.clear();
  // The key is built from fields cut to their stored lengths, so it equals the key the record will
  // get.
  const std::string key =
      TGiroRec::GiroKey(Cut(f.Mottagare, TGiroRec::kFieldLen), Cut(f.Lnr, TGiroRec::kLnrLen));
  // The form's own key was taken out before the dialog opened: only another form counts.
  if (file_.Find(key) != 0) {
    error_ = ansi("Mottagare och littera finns redan registrerad. ") + q + key + q +
             ansi(" Måste vara unik.");
  } else if (!LuhnOk(f.TillG) || !LuhnOk(f.EgetKonto)) {
    error_ = kGiroNumberError;
  }
  if (!error_.empty()) {
    messages_.beep();
    return false;
  }
  Store(f);
  return true;
}

// ---- TEGiroRegister

TEGiroRegister::TEGiroRegister(FormFile& file, Messages& messages, GiroKind kind,
                               GiroEditor* editor)
    : FormRegister(file, messages), kind_(kind), editor_(editor) {
  Caption = "giroregister";
}

std::string GiroListLine(const TGiroRec& r) {
  std::string line = PadRight(r.TillG(), '.', 16) + " " + r.Mottagare();
  if (!r.Lnr().empty()) line += "_" + r.Lnr();
  return line;
}

std::string TEGiroRegister::FormRegStr() {
  return GiroListLine(current_);
}

bool TEGiroRegister::CheckBeforeAdding() {
  current_.clear();
  // True once the file holds 199 or more records; current_ is emptied either way.
  return file_.UsedRecs() > kMaxGiroForms - 1;
}

void TEGiroRegister::DoTheDialog(bool add, int ix, int32_t rec) {
  GiroEdit edit(file_, current_, messages_, kind_);
  if (!DoTheDialogJob1(add, rec)) return;
  const int ret = registers::RunEdit(editor_, edit);
  DoTheDialogJob2(add, ix, ret, rec);
}

std::string TEGiroRegister::DeletedText(const TGiroRec& deleted) {
  return "Girot " + std::string(1, q) + deleted.key() + q + ", raderad...";
}

std::string GiroFilePath(const std::string& dataDir, GiroKind kind) {
  return league::DataFilePath(dataDir, GiroFileName(kind));
}

std::string GiroFilesErrorText() {
  return "fel med girofilerna";
}

}  // namespace ligora::forms
