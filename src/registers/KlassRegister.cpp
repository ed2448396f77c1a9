/*
 * Backs the class register and its edit dialog. KlassEdit keeps a copy of the current class record
 * and checks the typed fields in order. It writes them into the record only when all the checks
 * pass, and Cancel restores the copy. KlassRegister runs the edit inside one change, and when an
 * edited class's round count changed, it recounts the class games.
 */
#include "registers/KlassRegister.h"

#include <algorithm>

#include "common/Cp1252.h"
#include "common/TextUtils.h"
#include "league/Recount.h"
#include "registers/LeagueNav.h"

namespace ligora::registers {

using league::FileKind;

namespace {
constexpr char q = '"';
}

// ---- KlassEdit

KlassEdit::KlassEdit(league::LeagueDb& db, Messages& messages, bool adding)
    : db_(db), messages_(messages), adding_(adding), tmpKlass_(db.klass()) {}

KlassFields KlassEdit::Fields() const {
  const league::KlassRec& k = db_.klass();
  return {k.Bet(), std::to_string(k.RoundCount()), std::to_string(k.pointsforwin()),
          std::to_string(k.pointsforsame()), std::to_string(k.startsnr())};
}

bool KlassEdit::fail(std::string text, KlassControl focus) {
  error_ = std::move(text);
  focus_ = focus;
  messages_.beep();
  return false;
}

// The name is upper-cased and cut to 30 for the message, then cut to kNameLen (22) for the
// uniqueness check and for storage.
bool KlassEdit::Ok(const KlassFields& f) {
  error_.clear();
  focus_ = KlassControl::None;
  if (HasComma(f.klass)) return fail(kCommaRefusedText, KlassControl::Klass);
  const std::string typed = Cut(UpperSwe(f.klass), 30);
  // Checked as it will be stored: cut to the field, an empty name written as "XXX".
  std::string name = Cut(typed, kNameLen);
  // An empty name is checked as "XXX".
  if (name.empty()) name = "XXX";
  if (KeyInUse(db_, FileKind::Klass, name))
    return fail(ansi("Klassen/divisionen finns redan registrerad. ") + q + typed + q +
                    ansi(" Måste vara unik, ändra namnet."),
                KlassControl::Klass);
  // Numbers are not held to the up-down ranges; they are narrowed to int16_t when stored.
  int omg = 0, oavg = 0, win = 0, start = 0;
  if (!ParseField(f.omg, omg)) return fail(kNumbersOnlyText, KlassControl::Omg);
  if (!ParseField(f.oavg, oavg)) return fail(kNumbersOnlyText, KlassControl::Oavg);
  if (!ParseField(f.win, win)) return fail(kNumbersOnlyText, KlassControl::Win);
  if (!ParseField(f.nummerStart, start)) return fail(kNumbersOnlyText, KlassControl::NummerStart);
  league::KlassRec& k = db_.klass();
  k.setBet(Cut(typed, kNameLen));
  k.setRoundCount(static_cast<int16_t>(omg));
  // The win field goes to points for a win and the oavg field to points for a draw, in that
  // crossed order of the field list.
  k.setPointsforwin(static_cast<int16_t>(win));
  k.setPointsforsame(static_cast<int16_t>(oavg));
  k.setStartsnr(static_cast<int16_t>(start));
  return true;
}

void KlassEdit::Cancel() {
  db_.klass() = tmpKlass_;
}

// ---- KlassRegister

KlassRegister::KlassRegister(league::LeagueDb& db, Messages& messages, KlassEditor* editor)
    : LeagueRegister(db, messages, FileKind::Klass), editor_(editor) {
  Caption = "register klass/division";
}

std::string KlassRegister::FormRegStr() {
  return db_.klass().Bet();
}

// Returns true once the used count reaches kMaxClasses (9).
bool KlassRegister::CheckBeforeAdding() {
  db_.SetKlassDefaults();
  return db_.UsedRecs(FileKind::Klass) > kMaxClasses - 1;
}

// A class that still has teams is refused with a message and no question.
bool KlassRegister::CheckBeforeDeleting() {
  const league::KlassRec& k = db_.klass();
  if (k.lagCount() == 0) return true;
  messages_.setMyMsg(ansi("Klassen ") + q + k.Bet() + q + ansi(" är inte utan deltagare!"));
  return false;
}

void KlassRegister::DoTheDialog(bool add, int ix, int32_t rec) {
  KlassEdit edit(db_, messages_, add);
  // The round count is read before the dialog so that only an edit that changes it triggers
  // RecountClassGames; adding never recounts.
  const int16_t rounds = db_.klass().RoundCount();
  AsOneChange([&] {
    if (!DoTheDialogJob1(add, rec)) return false;
    const int ret = RunEdit(editor_, edit);
    DoTheDialogJob2(add, ix, ret, rec);
    if (ret == 1 && lastOk_ && !add && db_.klass().RoundCount() != rounds)
      lastOk_ = league::RecountClassGames(db_);
    return (add && ret != 1) || lastOk_;
  });
}

void KlassRegister::DelRecSelect(FixtRtnTypes delRtn, const std::string& sStri, int32_t dRec,
                                 bool recs) {
  // FindRtn looks the text up as a key; any other return deletes record dRec by number.
  const int mode = delRtn == FindRtn ? league::kFindKey : league::kByNumber;
  lastOk_ = db_.DeleteKlass(mode, Cut(sStri, 30), dRec, recs);
}

}  // namespace ligora::registers
