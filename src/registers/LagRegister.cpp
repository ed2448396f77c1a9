/*
 * Backs the team register and its edit form. LagEdit works directly on the current team record,
 * keeping a copy for Cancel, and reads all classes into a sorted choice list when it is built.
 * Choosing or typing a class resolves it to a class record, and a class that does not exist can be
 * added after a question. Ok checks the number, name, class, numbers and grid in order, then
 * writes the fields, normalises every person row and recomputes the statistics. LagRegister hooks
 * the edit into the register's dialog and deletes teams through DeleteTeam when records are
 * involved.
 */
#include "registers/LagRegister.h"

#include <algorithm>

#include "common/Cp1252.h"
#include "common/Progress.h"
#include "common/TextUtils.h"
#include "registers/Encounters.h"
#include "registers/KlassRegister.h"
#include "registers/LeagueNav.h"
#include "results/ResultCheck.h"

namespace ligora::registers {

using league::FileKind;

namespace {

constexpr char q = '"';
// Grid row r shows Person(r - 1): row 1 is the leader and the following rows are the members.
constexpr int kPersonRows = league::kMaxPersons + 1;  // the leader and 22 members
constexpr size_t kLineLen = league::TAdress::kLineLen;
constexpr size_t kEmailLen = 40;

// Columns 1..4 are address lines and column 5 the e-mail; column 0 holds the row labels.
bool ValidCell(int row, int col) {
  return row >= 1 && row <= kPersonRows && col >= 1 && col <= 5;
}

}  // namespace

// ---- LagEdit

LagEdit::LagEdit(league::LeagueDb& db, Messages& messages, bool adding)
    : db_(db), messages_(messages), adding_(adding), tmpKV_(db.kv()) {
  // When adding, the proposed number goes into the record at once. In both cases Snr is rebuilt
  // from iSNr with width 4.
  league::KVRec& t = db_.kv();
  classNdx_ = t.ClassNdx();
  if (adding_) {
    propose();
    t.setISNr(static_cast<int16_t>(number_));
  } else {
    number_ = t.iSNr();
  }
  t.setSnr(IntToStrZ(t.iSNr(), 4));
  fillClasses();
  // The team's class in the class buffer; one that cannot be read is not offered (OK asks).
  if (int32_t r = classNdx_; r > 0 && !db_.FindKlass(league::kByNumber, "", r)) classNdx_ = 0;
}

// The team file length plus the class's starting number minus one, clamped to 0..kNummerMax. For
// example, 12 records and start 101 give 112. It reads the current class record, so it is
// recomputed whenever the class changes.
void LagEdit::propose() {
  const int32_t n = db_.FileLen(FileKind::KV) + db_.klass().startsnr() - 1;
  number_ = std::clamp<int32_t>(n, 0, kNummerMax);
}

// The class walk starts from a cleared position and steps with NextRtn until the file ends,
// skipping gaps; the guard caps it at 100000 steps. Progress lines are written only when the
// window opened.
void LagEdit::fillClasses() {
  classes_.clear();
  Progress progress(messages_);
  const int32_t total = db_.UsedRecs(FileKind::Klass);
  const bool shown = progress.open("klasser", 4, false);
  if (shown) progress.setLine(2, ansi("Vänta ... klasser"));
  int32_t rc = 0;
  bool exst = false, fileEnd = false;
  LeagueFixt(db_, FileKind::Klass, ClearRtn, "", rc, exst, fileEnd);
  int count = 0;
  for (int guard = 0; guard < 100000; ++guard) {
    LeagueFixt(db_, FileKind::Klass, NextRtn, "", rc, exst, fileEnd);
    if (fileEnd) break;
    if (!exst) continue;
    addChoice(db_.klass().Bet(), rc);
    ++count;
    if (shown)
      progress.setLine(3, "Antal " + std::to_string(count) + " [" + std::to_string(total) + "]");
  }
  if (shown) progress.close();
}

// An empty name is listed as "__". ListPos gives the sorted insert position, and the returned
// index is where the entry landed.
int LagEdit::addChoice(const std::string& bet, int32_t rec) {
  ClassChoice c{bet.empty() ? "__" : bet, rec};
  auto at = ListPos(classes_, c.text);
  const int pos = static_cast<int>(at - classes_.begin());
  classes_.insert(at, std::move(c));
  return pos;
}

// Returns -1 when the team has no class or its record is not in the list.
int LagEdit::ClassIndex() const {
  if (classNdx_ <= 0) return -1;
  for (size_t i = 0; i < classes_.size(); ++i)
    if (classes_[i].rec == classNdx_) return static_cast<int>(i);
  return -1;
}

LagFields LagEdit::Fields() const {
  const league::KVRec& t = db_.kv();
  LagFields f;
  f.nummer = std::to_string(number_);
  // A new record holds the default name in the OEM code page.
  f.namn = adding_ ? OemToAnsiIfNeeded(t.Klubb()) : t.Klubb();
  const int ci = ClassIndex();
  f.klass = ci >= 0 ? classes_[static_cast<size_t>(ci)].text : std::string();
  f.ranking = std::to_string(t.RNr());
  f.lost = std::to_string(t.bL());
  f.win = std::to_string(t.bV());
  f.point = std::to_string(t.bPoints());
  return f;
}

// When the listed class can no longer be read by number, its text is handled as typed, so
// ClassChanged may find it by name or offer to add it.
bool LagEdit::ClassChosen(int index) {
  if (index < 0 || index >= static_cast<int>(classes_.size())) return false;
  const ClassChoice& c = classes_[static_cast<size_t>(index)];
  int32_t r = c.rec;
  if (!db_.FindKlass(league::kByNumber, "", r)) return ClassChanged(c.text);
  classNdx_ = c.rec;
  db_.kv().setClassNdx(classNdx_);
  if (adding_) propose();
  return true;
}

// Every refusal leaves the team with class 0. A refused question or a failed store sets only the
// focus, with no message or beep.
bool LagEdit::ClassChanged(const std::string& text) {
  error_.clear();
  focus_ = LagControl::None;
  errorRow_ = errorCol_ = 0;
  if (HasComma(text)) {
    classNdx_ = 0;
    db_.kv().setClassNdx(0);
    return fail(kCommaRefusedText, LagControl::Klass);
  }
  const std::string name = Cut(UpperSwe(text), 30);
  // No class typed: nothing to offer for adding (a class without a name helps nobody).
  if (name.find_first_not_of(' ') == std::string::npos) {
    classNdx_ = 0;
    db_.kv().setClassNdx(0);
    return fail(kClassMissingText, LagControl::Klass);
  }
  int32_t rec = 0;
  if (db_.FindKlass(league::kFindKey, name, rec)) {
    classNdx_ = rec;
    db_.kv().setClassNdx(rec);
    if (adding_) propose();
    return true;
  }
  classNdx_ = 0;
  db_.kv().setClassNdx(0);
  // The class register's own limit holds here too.
  if (db_.UsedRecs(FileKind::Klass) >= kMaxClasses)
    return fail(ansi("maxantalet uppnått kan ej addera registerpost!"), LagControl::Klass);
  const std::string question =
      ansi("Klassen") + q + name + q + " saknas.\r\n" + ansi("Addera till registret");
  if (messages_.port().showBox(BoxKind::Question, "??", question) != Answer::Yes) {
    focus_ = LagControl::Klass;
    return false;
  }
  // The new class gets the defaults and the name cut to 22, and is stored as a new record. Its
  // number is then taken from the class reference.
  db_.SetKlassDefaults();
  db_.klass().setBet(Cut(name, KlassEdit::kNameLen));
  if (!db_.PutKlass(true)) {
    focus_ = LagControl::Klass;
    return false;
  }
  classNdx_ = db_.ref(FileKind::Klass);
  addChoice(db_.klass().Bet(), classNdx_);
  db_.kv().setClassNdx(classNdx_);
  if (adding_) propose();
  return true;
}

std::string LagEdit::Title(int col) {
  static const char* const titles[kCols] = {"rad",       "namn.....", "gata.....",
                                            "ort......", "telefon..", "mail....."};
  return col >= 0 && col < kCols ? titles[col] : "";
}

// Row 1 is "LL"; the following rows are numbered from 1, two wide.
std::string LagEdit::Label(int row) {
  if (row == 1) return "LL";
  return row >= 2 && row <= kPersonRows ? IntToStrS(row - 1, 2) : "";
}

std::string LagEdit::Cell(int row, int col) const {
  if (row == 0) return Title(col);
  if (col == 0) return Label(row);
  if (!ValidCell(row, col)) return "";
  const league::TPerson p = db_.kv().Person(row - 1);
  return col == 5 ? p.email : p.adress.lines[static_cast<size_t>(col - 1)];
}

// A comma is refused at its cell. E-mail is cut to 40 and address lines to kLineLen. The record
// changes at once, so only Cancel's copy undoes an edit.
bool LagEdit::SetCell(int row, int col, const std::string& text) {
  if (!ValidCell(row, col)) return false;
  if (HasComma(text)) return fail(kCommaRefusedText, LagControl::Grid, row, col);
  league::KVRec& t = db_.kv();
  league::TPerson p = t.Person(row - 1);
  if (col == 5)
    p.email = Cut(text, kEmailLen);
  else
    p.adress.lines[static_cast<size_t>(col - 1)] = Cut(text, kLineLen);
  t.setPerson(row - 1, p);
  return true;
}

bool LagEdit::fail(std::string text, LagControl focus, int row, int col) {
  error_ = std::move(text);
  focus_ = focus;
  errorRow_ = row;
  errorCol_ = col;
  messages_.beep();
  return false;
}

bool LagEdit::Ok(const LagFields& f) {
  error_.clear();
  focus_ = LagControl::None;
  errorRow_ = errorCol_ = 0;
  int nummer = 0;
  // Besides the range 0..kNummerMax, any sign character is refused, so "+5" fails even if
  // ParseWhole accepts it.
  if (!ParseWhole(f.nummer, nummer, 0, kNummerMax) ||
      f.nummer.find_first_of("+-") != std::string::npos)
    return fail(kNumbersOnlyText, LagControl::Nummer);
  const std::string snr = IntToStrZ(nummer, 4);
  // The key checked is the four-wide text that Snr will hold.
  if (KeyInUse(db_, FileKind::KV, snr))
    return fail(
        ansi("lagnumret finns redan registrerad. ") + q + snr + q + ansi(" Måste vara unik."),
        LagControl::Nummer);
  if (HasComma(f.namn)) return fail(kCommaRefusedText, LagControl::Namn);

  // The class shown is still the one taken before: no need to ask again.
  const int ci = ClassIndex();
  bool classOk = false;
  // The class already resolved is reused only while the shown text still matches it and its record
  // is readable. Otherwise ClassChanged resolves the text, perhaps adding a class, and keeps its
  // own error.
  if (ci >= 0 && classes_[static_cast<size_t>(ci)].text == f.klass) {
    int32_t r = classNdx_;
    classOk = db_.FindKlass(league::kByNumber, "", r);
  }
  if (!classOk && !ClassChanged(f.klass)) {
    focus_ = LagControl::Klass;
    return false;
  }

  int lost = 0, win = 0, point = 0, ranking = 0;
  if (!ParseField(f.lost, lost)) return fail(kNumbersOnlyText, LagControl::Lost);
  if (!ParseField(f.win, win)) return fail(kNumbersOnlyText, LagControl::Win);
  if (!ParseField(f.point, point)) return fail(kNumbersOnlyText, LagControl::Point);
  if (!ParseField(f.ranking, ranking)) return fail(kNumbersOnlyText, LagControl::Ranking);
  // A comma stored before the cells refused one is refused here, at its cell.
  for (int r = 1; r <= kPersonRows; ++r)
    for (int c = 1; c <= 5; ++c)
      if (HasComma(Cell(r, c))) return fail(kCommaRefusedText, LagControl::Grid, r, c);

  league::KVRec& t = db_.kv();
  t.setISNr(static_cast<int16_t>(nummer));
  t.setSnr(snr);
  t.setKlubb(Cut(UpperSwe(f.namn), kNamnLen));
  t.setRNr(static_cast<int16_t>(ranking));
  t.setClassNdx(classNdx_);
  t.setBL(static_cast<int16_t>(lost));
  t.setBV(static_cast<int16_t>(win));
  t.setBPoints(static_cast<int16_t>(point));
  for (int i = 0; i < kPersonRows; ++i) {
    league::TPerson p = t.Person(i);
    for (size_t l = 0; l < 4; ++l) p.adress.lines[l] = Cut(UpperSwe(p.adress.lines[l]), kLineLen);
    // The fifth line mirrors the e-mail column; the address itself keeps its case.
    p.adress.lines[4] = Cut(UpperSwe(p.email), kLineLen);
    p.email = Cut(p.email, kEmailLen);
    t.setPerson(i, p);
  }
  // New starting values count at once, as a result would: the table must not wait for the
  // next match. A team never computed and without results stays so.
  t = WithStatistics(t, ClassForStatistics(db_, classNdx_));
  // The chosen class is the current class record; its name as the combo box shows it, in
  // memory only (storing the team reads the class afresh).
  db_.klass().setBet(Cut(f.klass, KlassEdit::kNameLen));
  return true;
}

// The record, including grid edits, returns to the copy taken when the form opened.
void LagEdit::Cancel() {
  db_.kv() = tmpKV_;
  // The navigation forgets its current class and team: the next read loads them afresh.
  db_.ResetWalk(league::FileKind::Klass);
  db_.ResetWalk(league::FileKind::KV);
}

// ---- LagRegister

LagRegister::LagRegister(league::LeagueDb& db, Messages& messages, LagEditor* editor)
    : LeagueRegister(db, messages, FileKind::KV), editor_(editor) {
  Caption = "lagregister";
}

// The class is read only when the team has one, and reuses the current class record when it is
// already that class. An unreadable class leaves the name empty, giving for example "0012  "
// followed by the team name.
std::string LagRegister::FormRegStr() {
  const league::KVRec& t = db_.kv();
  std::string bet;
  const int32_t cls = t.ClassNdx();
  if (cls > 0) {
    int32_t r = cls;
    if (db_.ref(FileKind::Klass) == cls || db_.FindKlass(league::kByNumber, "", r))
      bet = db_.klass().Bet();
  }
  return t.Snr() + " " + bet + " " + league::PrintedName(t.Klubb(), db_.info().gemen());
}

// Returns true once the used count reaches kMaxTeams.
bool LagRegister::CheckBeforeAdding() {
  db_.SetKVDefaults();
  return db_.UsedRecs(FileKind::KV) > kMaxTeams - 1;
}

void LagRegister::DoTheDialog(bool add, int ix, int32_t rec) {
  LagEdit edit(db_, messages_, add);
  AsOneChange([&] {
    if (!DoTheDialogJob1(add, rec)) return false;
    const int ret = RunEdit(editor_, edit);
    DoTheDialogJob2(add, ix, ret, rec);
    return (add && ret != 1) || lastOk_;
  });
}

// Only a team with played matches needs the question, which defaults to no.
bool LagRegister::CheckBeforeDeleting() {
  const league::KVRec& t = db_.kv();
  if (!HasPlayedMatches(t)) return true;
  const std::string question = ansi("Laget ") + q + t.Snr() + " " + t.Klubb() + q +
                               ansi(" har matcher. Matcherna tas bort ur spelmötena. Raderas?");
  return messages_.port().askDefaultNo("??", question) == Answer::Yes;
}

void LagRegister::DelRecSelect(FixtRtnTypes delRtn, const std::string& sStri, int32_t dRec,
                               bool recs) {
  int32_t n = dRec;
  // With FindRtn, the text, cut to 30, is looked up as a key; a miss fails without deleting.
  if (delRtn == FindRtn && !db_.FindKV(league::kFindKey, Cut(sStri, 30), n)) {
    lastOk_ = false;
    return;
  }
  // When records are involved, DeleteTeam does the deletion; otherwise the team is deleted by
  // number alone.
  lastOk_ = recs ? DeleteTeam(db_, messages_, n) : db_.DeleteKV(league::kByNumber, "", n, false);
}

}  // namespace ligora::registers
