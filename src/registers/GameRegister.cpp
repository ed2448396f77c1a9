/*
 * Backs the play-time register and its edit form. GameEdit is built on the current play-time
 * record and keeps an untouched copy of it in tmpGame_. It edits the match slots in a separate
 * array that only a successful Ok writes back into the record. Ok checks the fields and then the
 * slots in a fixed order and stops at the first failure, keeping the message, the control to focus
 * and, for a slot, its row and column. After the register has stored the record, Commit brings the
 * teams' encounter lists in step with the changed slots, and stores the record again if that
 * changed it. GameRegister runs the edit inside one change and keeps the last record number so
 * that Commit gets the number a new record received.
 */
#include "registers/GameRegister.h"

#include <optional>
#include <set>

#include "common/Clock.h"
#include "common/Cp1252.h"
#include "common/TextUtils.h"
#include "league/Records.h"
#include "league/Transaction.h"
#include "registers/Encounters.h"
#include "registers/LeagueNav.h"
#include "registers/LeaguePicks.h"

namespace ligora::registers {

using league::FileKind;
using league::TMatchSlot;

namespace {

// The double quote, used to wrap keys in error messages.
constexpr char q = '"';
// Every slot loop runs 1..kSlots; index 0 of slots_ and sides_ is unused, so grid rows map
// straight onto slot numbers.
constexpr int kSlots = league::kMaxGamesPerTime;
constexpr const char* kNotWholeText = "Speltiden kunde inte sparas: den \xE4r som f\xF6rut";

}  // namespace

// Called by Ok on the key already upper-cased and cut to 16 characters, so the check sees exactly
// what would be stored.
bool PlayTimeKeyOk(std::string_view key) {
  return IsDateTimeText(key) || league::IsPlaceholderTime(key);
}

// ---- GameEdit

GameEdit::GameEdit(league::LeagueDb& db, Messages& messages, bool adding)
    : db_(db), messages_(messages), adding_(adding), tmpGame_(db.game()) {
  // A new record has no number yet, so 0 means "no own record" in Ok's uniqueness check. When
  // editing, the current Game reference lets the record's own key pass that check.
  ownRec_ = adding_ ? 0 : db_.ref(FileKind::Game);
  // Team names and classes are cached in sides_ here, so drawing the grid and the class check in
  // Ok never read teams.
  for (int i = 1; i <= kSlots; ++i) {
    TMatchSlot s = tmpGame_.G(i);
    // A team that is gone is left out of the slot rather than shown as something it is not.
    if (s.first != 0 && !readTeam(s.first, sides_[static_cast<size_t>(i)][0])) s.first = 0;
    if (s.second != 0 && !readTeam(s.second, sides_[static_cast<size_t>(i)][1])) s.second = 0;
    // A score that IsScore rejects is held as -1, which Cell then shows as "-1".
    if (!IsScore(s.score1)) s.score1 = -1;
    if (!IsScore(s.score2)) s.score2 = -1;
    slots_[static_cast<size_t>(i)] = s;
  }
}

// The display name is Snr, a space and Klubb, cut to kNameLen (30). When the read fails, side is
// left untouched.
bool GameEdit::readTeam(int32_t rec, Side& side) {
  const std::optional<league::KVRec> read = db_.Team(rec);
  if (!read) return false;
  const league::KVRec& t = *read;
  side.klubb = Cut(t.Snr() + " " + t.Klubb(), kNameLen);
  side.klass = t.ClassNdx();
  return true;
}

// The number is formatted by IntToStrS to width 4; the other three fields come from the record as
// stored.
GameFields GameEdit::Fields() const {
  const league::GameRec& g = db_.game();
  return {IntToStrS(g.iNr(), 4), g.DateTid(), g.Chief(), g.Arena()};
}

// The index follows the grid columns: 0 match number, 1 and 3 choosers, 2 and 4 team names, 5 and
// 6 scores. Any column outside 0..6 gets an empty title.
std::string GameEdit::Title(int col) {
  static const char* const titles[kCols] = {"match",      "+",   "hemmalag..", "+",
                                            "bortalag..", ".H.", ".B."};
  return col >= 0 && col < kCols ? titles[col] : "";
}

// Names come from sides_ rather than from a fresh read, so the grid shows the slots as edited,
// before Ok has stored anything.
std::string GameEdit::Cell(int row, int col) const {
  if (row == 0) return Title(col);
  if (!validSlot(row)) return "";
  const TMatchSlot& s = slots_[static_cast<size_t>(row)];
  switch (col) {
    case 0:
      return IntToStrS(s.nr, 3);
    case kHomeCol:
    case kAwayCol:
      return "..";
    case 2:
      return sideAt(row, kHomeCol).klubb;
    case 4:
      return sideAt(row, kAwayCol).klubb;
    case 5:
      return std::to_string(s.score1);
    case 6:
      return std::to_string(s.score2);
    default:
      return "";
  }
}

// Depends only on the position, so a chooser is selectable even in a row that PlainRow draws
// plainly.
bool GameEdit::IsChooser(int row, int col) {
  return row >= 1 && row <= kSlots && (col == kHomeCol || col == kAwayCol);
}

// Rows outside the slot range count as plain, as do slots whose number is 0 or less.
bool GameEdit::PlainRow(int row) const {
  return !validSlot(row) || slots_[static_cast<size_t>(row)].nr <= 0;
}

std::string GameEdit::ChooserHint() {
  return ansi("dubbelklicka eller tryck tangent för att hämta lag, minustecken för inget lag");
}

TMatchSlot GameEdit::Slot(int row) const {
  return validSlot(row) ? slots_[static_cast<size_t>(row)] : TMatchSlot{};
}

std::string GameEdit::Klubb(int row, int col) const {
  return IsChooser(row, col) ? sideAt(row, col).klubb : std::string();
}

int32_t GameEdit::Klass(int row, int col) const {
  return IsChooser(row, col) ? sideAt(row, col).klass : 0;
}

// The row is not range-checked here, and every column other than kHomeCol maps to the away team.
// For that reason callers check IsChooser first.
int32_t& GameEdit::teamAt(int row, int col) {
  TMatchSlot& s = slots_[static_cast<size_t>(row)];
  return col == kHomeCol ? s.first : s.second;
}

// The pick opens with the slot's current team preselected. A cancelled pick, or a record number of
// 0 or less, leaves the slot as it was; otherwise the result is whatever SetTeam reports.
bool GameEdit::PickTeam(int row, int col, PickRunner* runner) {
  if (!IsChooser(row, col) || !runner) return false;
  TClubPick pick(db_);
  pick.Init(runner, ansi("välj lag"), teamAt(row, col), false, false);
  if (!pick.OkExec()) return false;  // cancelled: the slot keeps its team
  const int32_t rec = pick.GetPickData(0);
  return rec > 0 && SetTeam(row, col, rec);
}

// The team is read before anything is assigned, so a record that cannot be read changes neither
// the slot nor its cached side.
bool GameEdit::SetTeam(int row, int col, int32_t teamRec) {
  if (!IsChooser(row, col)) return false;
  Side side;
  if (!readTeam(teamRec, side)) return false;
  teamAt(row, col) = teamRec;
  sideAt(row, col) = side;
  return true;
}

// Returns whether a team was there, so clearing an empty chooser reports that nothing changed.
bool GameEdit::ClearTeam(int row, int col) {
  if (!IsChooser(row, col)) return false;
  const bool had = teamAt(row, col) != 0;
  teamAt(row, col) = 0;
  sideAt(row, col) = Side{};
  return had;
}

// Returns false so that each check can end with "return fail(...)". Row and column default to 0
// for errors outside the grid.
bool GameEdit::fail(std::string text, GameControl focus, int row, int col) {
  error_ = std::move(text);
  focus_ = focus;
  errorRow_ = row;
  errorCol_ = col;
  messages_.beep();
  return false;
}

// Starts from the current record, not tmpGame_, and passes each of the 16 slots through
// StoredSlot.
league::GameRec GameEdit::withSlots() const {
  league::GameRec g = db_.game();
  for (int i = 1; i <= kSlots; ++i) g.setG(i, StoredSlot(slots_[static_cast<size_t>(i)]));
  return g;
}

// The previous error is cleared first. The checks then run in order: number, play time, leader,
// arena, then the slot rules. The first failure wins.
bool GameEdit::Ok(const GameFields& f) {
  error_.clear();
  focus_ = GameControl::None;
  errorRow_ = errorCol_ = 0;

  int nummer = 0;
  // Refused unless ParseField succeeds and the value is at most kNummerMax; for example "10000"
  // puts the focus on the number field.
  if (!ParseField(f.nummer, nummer) || nummer > kNummerMax)
    return fail(kNumbersOnlyText, GameControl::Nummer);
  if (HasComma(f.speltid)) return fail(kCommaRefusedText, GameControl::Speltid);
  // The key as it will be stored: the field holds 16 characters.
  const std::string key = Cut(UpperSwe(f.speltid), kSpeltidLen);
  if (!PlayTimeKeyOk(key)) return fail(kPlayTimeRefusedText, GameControl::Speltid);
  int32_t other = 0;
  // When editing, the key may be found on this very record, and that is allowed. Another record
  // holding the same key refuses it.
  if (KeyInUse(db_, FileKind::Game, key, &other) && other != ownRec_)
    return fail(
        ansi("speltiden finns redan registrerad. ") + q + key + q + ansi(" Måste vara unik."),
        GameControl::Speltid);
  if (HasComma(f.ledare)) return fail(kCommaRefusedText, GameControl::Ledare);
  if (HasComma(f.arena)) return fail(kCommaRefusedText, GameControl::Arena);

  // Each slot rule is checked over all rows before the next rule starts. A half-filled slot is
  // reported before any other slot error, with the focus on its empty chooser.
  for (int r = 1; r <= kSlots; ++r) {
    const TMatchSlot& s = slots_[static_cast<size_t>(r)];
    if ((s.first != 0) != (s.second != 0))
      return fail(ansi("Två lag måste väljas för att spela match!"), GameControl::Grid, r,
                  s.first == 0 ? kHomeCol : kAwayCol);
  }
  for (int r = 1; r <= kSlots; ++r) {
    const TMatchSlot& s = slots_[static_cast<size_t>(r)];
    // The first != 0 test keeps a slot with two empty choosers from counting as a team playing
    // itself.
    if (s.first != 0 && s.first == s.second)
      return fail(ansi("Lag kan inte spela mot sig själva!"), GameControl::Grid, r, kAwayCol);
  }
  for (int r = 1; r <= kSlots; ++r) {
    const TMatchSlot& s = slots_[static_cast<size_t>(r)];
    // Compares the classes cached when the teams were picked. After the first loop, a non-zero
    // first implies a non-zero second.
    if (s.first != 0 && Klass(r, kHomeCol) != Klass(r, kAwayCol))
      return fail(ansi("Lagen måste spela i samma division/klass!!"), GameControl::Grid, r,
                  kAwayCol);
  }
  // seen collects team records across all slots. A failed insert means the team already plays at
  // this time, and the error goes to that second place: team 12 at home in slot 2 and away in slot
  // 5 selects row 5, away column.
  std::set<int32_t> seen;
  for (int r = 1; r <= kSlots; ++r)
    for (int col : {kHomeCol, kAwayCol}) {
      const int32_t t = teamAt(r, col);
      if (t != 0 && !seen.insert(t).second)
        return fail(ansi("Lag kan inte spela olika matcher på samma tid!"), GameControl::Grid, r,
                    col);
    }

  // A full encounter list refuses here, while the user can still change the slot.
  league::GameRec next = withSlots();
  // PlanEncounters compares the slots as saved (tmpGame_) with the new ones. On refusal it names a
  // slot and a team; the focus goes to the away chooser only when that team sits there, otherwise
  // to home.
  const SyncOutcome plan = PlanEncounters(db_, tmpGame_, next);
  if (!plan.ok) {
    const int row = plan.slot;
    const int col = validSlot(row) && teamAt(row, kAwayCol) == plan.team ? kAwayCol : kHomeCol;
    return fail(plan.message, GameControl::Grid, row, col);
  }

  // Only here, after every check has passed, is the record replaced, so a failed Ok leaves
  // db_.game() as it was.
  next.setINr(static_cast<int16_t>(nummer));
  next.setDateTid(key);
  next.setChief(Cut(f.ledare, kLedareLen));
  next.setArena(Cut(f.arena, kArenaLen));
  db_.game() = next;
  return true;
}

// Restores the record from the copy, then resets the walks over classes, teams and play times.
void GameEdit::Cancel() {
  db_.game() = tmpGame_;
  db_.ResetWalk(league::FileKind::Klass);
  db_.ResetWalk(league::FileKind::KV);
  db_.ResetWalk(league::FileKind::Game);
}

// Makes gameRec current, then BringInStep updates the encounters from the saved slots to the
// stored ones. The result is true only when that step succeeded and stored, and any further update
// worked.
bool GameEdit::Commit(int32_t gameRec) {
  if (!SetCurrentRef(db_, FileKind::Game, gameRec)) return false;
  const league::GameRec stored = db_.game();
  const SyncOutcome out = BringInStep(db_, messages_, tmpGame_, db_.game(), gameRec);
  // Comparing with the snapshot skips a second write when the sync left the record unchanged.
  if (db_.game() == stored) return out.ok && out.stored;
  return SetCurrentRef(db_, FileKind::Game, gameRec) && db_.UpdateGame() && out.ok && out.stored;
}

// ---- GameRegister

GameRegister::GameRegister(league::LeagueDb& db, Messages& messages, GameEditor* editor)
    : LeagueRegister(db, messages, FileKind::Game), editor_(editor) {
  Caption = "spelregister";
}

// The register shows a play time by its date-and-time key.
std::string GameRegister::FormRegStr() {
  return db_.game().DateTid();
}

// Defaults are set before the count check. Returns true once the used count reaches kMaxPlayTimes
// (4799).
bool GameRegister::CheckBeforeAdding() {
  db_.SetGameDefaults();
  return db_.UsedRecs(FileKind::Game) > kMaxPlayTimes - 1;
}

// A play time without matches is deleted without asking; otherwise the question defaults to no.
bool GameRegister::CheckBeforeDeleting() {
  if (!HasMatches(db_.game())) return true;
  return messages_.port().askDefaultNo("??", ansi("Speltillfället har matcher. Raderas")) ==
         Answer::Yes;
}

// The edit is built outside AsOneChange, so its copy of the record is taken before the dialog
// starts.
void GameRegister::DoTheDialog(bool add, int ix, int32_t rec) {
  GameEdit edit(db_, messages_, add);
  AsOneChange([&] {
    if (!DoTheDialogJob1(add, rec)) return false;
    const int ret = RunEdit(editor_, edit);
    // AddRecSelect may replace this with the number a new record received; Commit then uses
    // lastRec_.
    lastRec_ = rec;
    DoTheDialogJob2(add, ix, ret, rec);
    // A new play time has its record number only now: the encounters refer to it.
    if (ret == 1 && lastOk_ && !edit.Commit(lastRec_)) {
      lastOk_ = false;
      messages_.setMyMsg(kNotWholeText);
    }
    // An add left without OK still returns true; otherwise the result follows lastOk_.
    return (add && ret != 1) || lastOk_;
  });
}

// After the base class has stored the record, dRec holds its number. That number is kept only when
// storing succeeded.
void GameRegister::AddRecSelect(bool recs, int32_t& dRec) {
  LeagueRegister::AddRecSelect(recs, dRec);
  if (lastOk_) lastRec_ = dRec;
}

// With FindRtn, the text, cut to 30, is looked up as a key to get the record number. A miss fails
// before anything is deleted.
void GameRegister::DelRecSelect(FixtRtnTypes delRtn, const std::string& sStri, int32_t dRec,
                                bool recs) {
  int32_t n = dRec;
  if (delRtn == FindRtn && !db_.FindGame(league::kFindKey, Cut(sStri, 30), n)) {
    lastOk_ = false;
    return;
  }
  // The matches out of the teams' lists and the play time deleted, together.
  league::Transaction tx(db_);
  // When records are involved and the play time has matches, EmptyPlayTime must succeed first, or
  // nothing is deleted.
  if (recs) {
    const std::optional<league::GameRec> g = db_.Game(n);
    if (g && HasMatches(*g) && !EmptyPlayTime(db_, messages_, n)) {
      lastOk_ = false;
      return;
    }
  }
  // The delete result is passed to Finish, and lastOk_ takes whatever Finish returns.
  lastOk_ = tx.Finish(db_.DeleteGame(league::kByNumber, "", n, recs));
}

}  // namespace ligora::registers
