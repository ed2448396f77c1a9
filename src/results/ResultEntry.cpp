/*
 * Backs result entry: it lists play times, builds grid cells from a play time's slots and team
 * names, parses typed scores, and saves changed scores into the play time and both teams inside
 * one transaction. ResultEdit keeps two copies of the loaded play time: tmpGame_ as loaded, which
 * the grid shows and which Save passes as "before", and game_, which ReadResultGrid fills with the
 * parsed scores. Calls go Load, ReadResultGrid, Save, and Save reloads the same play time so both
 * copies again match the record. With thelastix_ at -1 the grid is empty and reading or saving
 * does nothing.
 */
#include "results/ResultEntry.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "common/Cp1252.h"
#include "common/TextUtils.h"
#include "league/GamesLeft.h"
#include "league/Transaction.h"
#include "results/TeamStats.h"

namespace ligora {

using league::FileKind;
using league::GameRec;
using league::TMatchSlot;

const char* const kResultFaultText = "fel i resultatinmatingen";
const char* const kSaveIncompleteText =
    "Resultaten kunde inte sparas: speltiden \xE4r som f\xF6rut";

namespace {

constexpr int kSlots = league::kMaxGamesPerTime;

// Shown scores: none is -1.
int16_t Shown(int16_t s) {
  return league::IsResultScore(s) ? s : -1;
}

// Writes one side of a match into its team: the entry of the match as the slot has it, the
// statistics recomputed. A team that cannot be read, or without an entry of the match, is
// left as it is. False only when the write failed.
bool StoreSide(league::LeagueDb& db, int32_t team, const TMatchSlot& entry) {
  std::optional<league::KVRec> read = db.Team(team);
  if (!read) return true;
  league::KVRec& t = *read;
  // The clamp keeps a damaged count from reading past the encounter list.
  const int count = std::clamp<int32_t>(t.encounterCount(), 0, league::kMaxEncounters);
  int k = 1;
  while (k <= count && t.Encounter(k).nr != entry.nr) ++k;
  if (k > count) return true;
  t.setEncounter(k, entry);
  league::KlassRec defaults;
  defaults.SetDefaults(0, 0);
  const std::optional<league::KlassRec> cls = db.Klass(t.ClassNdx());
  // A class that cannot be read gives the default points.
  TeamStats(t, cls ? *cls : defaults);
  return db.StoreTeam(team, t);
}

}  // namespace

std::vector<PlayTimeItem> ListPlayTimes(league::LeagueDb& db, Progress& progress) {
  std::vector<PlayTimeItem> items;
  ProgressScope window(progress, "speltider", 3, false);
  progress.setLine(2, ansi("Vänta ... speltider"));
  int32_t ref = 0;
  db.ResetWalk(league::FileKind::Game);
  while (db.FindGame(league::kNextKey, "", ref)) {
    const std::string key = db.game().DateTid();
    // A play time with an empty key still gets an item, shown as "__".
    items.push_back({key.empty() ? "__" : key, ref});
  }
  return items;
}

std::string SlotTeamName(league::LeagueDb& db, int32_t teamRec) {
  const std::optional<league::KVRec> t = db.Team(teamRec);
  return t ? t->Snr() + " " + t->Klubb() : "";
}

SlotNames ReadSlotNames(league::LeagueDb& db, const GameRec& g) {
  SlotNames names;
  for (int i = 1; i <= kSlots; ++i) {
    const TMatchSlot s = g.G(i);
    auto& n = names[static_cast<size_t>(i)];
    n[0] = s.first > 0 ? SlotTeamName(db, s.first) : "";
    n[1] = s.second > 0 ? SlotTeamName(db, s.second) : "";
  }
  return names;
}

bool SlotHasMatch(const GameRec& g, int row) {
  return row >= 1 && row <= kSlots && g.G(row).nr >= 1;
}

std::string SlotGridCell(const GameRec& g, const SlotNames& names, int row, int col) {
  static const char* const kTitles[] = {"nr", "hemmalag....", "-", "bortalag....", "", "-", ""};
  if (col < 0 || col >= ResultEdit::kCols) return "";
  // Row 0 gives the titles whatever g holds.
  if (row == 0) return kTitles[col];
  if (!SlotHasMatch(g, row)) return "";
  const TMatchSlot s = g.G(row);
  const auto& n = names[static_cast<size_t>(row)];
  switch (col) {
    case 0:
      return IntToStrS(s.nr, 4);
    case 1:
      return n[0];
    case 3:
      return n[1];
    case ResultEdit::kHomeScoreCol:
      return IntToStrS(Shown(s.score1), 2);
    case ResultEdit::kAwayScoreCol:
      return IntToStrS(Shown(s.score2), 2);
    // Columns 2 and 5 are the "-" between names and between scores.
    default:
      return "-";
  }
}

bool ParseScore(const std::string& text, int16_t& out) {
  const size_t from = text.find_first_not_of(' ');
  if (from == std::string::npos) return false;
  // Blanks on both sides are cut, so " 12 " becomes "12".
  const std::string s = text.substr(from, text.find_last_not_of(' ') + 1 - from);
  // "-1" is the only negative accepted; "-2" fails the digit test below.
  if (s == "-1") {
    out = -1;
    return true;
  }
  // At most four digits, so atoi cannot overflow; "0099" reads as 99, and 9999 is refused next.
  if (s.size() > 4 || s.find_first_not_of("0123456789") != std::string::npos) return false;
  const int v = std::atoi(s.c_str());
  if (v > 9998) return false;
  out = static_cast<int16_t>(v);
  return true;
}

bool SaveResults(league::LeagueDb& db, Messages& messages, int32_t gameRec, const GameRec& before,
                 const GameRec& after) {
  std::array<bool, kSlots + 1> changed{};
  bool any = false, playedChanged = false;
  for (int i = 1; i <= kSlots; ++i) {
    const TMatchSlot o = league::WithStoredScores(before.G(i)),
                     n = league::WithStoredScores(after.G(i));
    changed[i] = !(o == n);
    any = any || changed[i];
    // Set when any slot turns played or unplayed; only then are the matches left counted again.
    playedChanged = playedChanged || league::IsPlayed(o) != league::IsPlayed(n);
  }
  if (!any) return true;

  // The play time, both teams of every changed match and the counters, as one change.
  league::Transaction tx(db);
  // Every later failure goes through here: rollback, the user told, false returned.
  auto failed = [&] {
    static_cast<void>(tx.Finish(false));  // rolled back
    messages.ShowMessageText(0, kSaveIncompleteText);
    return false;
  };
  // The play time is read again and only the two scores of changed slots are copied in, so teams
  // and match numbers come from disk, not from the grid's copy.
  std::optional<GameRec> read = db.Game(gameRec);
  if (!read) return failed();
  GameRec& stored = *read;
  for (int i = 1; i <= kSlots; ++i) {
    if (!changed[i]) continue;
    TMatchSlot s = stored.G(i);
    const TMatchSlot n = league::WithStoredScores(after.G(i));
    s.score1 = n.score1;
    s.score2 = n.score2;
    stored.setG(i, s);
  }
  if (!db.StoreGame(gameRec, stored)) return failed();

  for (int i = 1; i <= kSlots; ++i) {
    const TMatchSlot s = stored.G(i);
    // Runs after the play time is stored; a slot without a match number has no team entries to
    // update.
    if (!changed[i] || s.nr < 1) continue;
    // The home entry keeps the slot's score order and the away entry has it swapped: a 3-1 slot
    // gives the home team 3,1 and the away team 1,3; the away entry names the opponent as
    // -s.first.
    if (!StoreSide(db, s.first, {s.nr, s.second, gameRec, s.score1, s.score2}) ||
        !StoreSide(db, s.second, {s.nr, -s.first, gameRec, s.score2, s.score1}))
      return failed();
  }
  if (playedChanged && !db.RecountGamesLeft()) return failed();
  // A failed commit also goes through failed, so nothing of this save stays.
  if (!tx.Commit()) return failed();
  return true;
}

// ---- ResultEdit

ResultEdit::ResultEdit(league::LeagueDb& db, Messages& messages, Progress& progress)
    : db_(db), messages_(messages), items_(ListPlayTimes(db, progress)) {
  // A first play time that cannot be read (told) leaves none loaded: the grid stays empty.
  if (!items_.empty() && !Load(0)) thelastix_ = -1;
}

std::string ResultEdit::Title(int col) {
  const GameRec none;  // a named record: clang 14 cannot compile this temporary under ASan
  const SlotNames names;
  return SlotGridCell(none, names, 0, col);
}

TMatchSlot ResultEdit::Slot(int row) const {
  // Reads game_, the copy with the parsed scores; an empty slot when out of range or nothing is
  // loaded.
  if (row < 1 || row > kSlots || thelastix_ < 0) return {};
  return game_.G(row);
}

bool ResultEdit::HasMatch(int row) const {
  return thelastix_ >= 0 && SlotHasMatch(tmpGame_, row);
}

bool ResultEdit::CanSelect(int row, int col) const {
  // Column 5, the "-" between scores, can be chosen but not typed into.
  return !HasMatch(row) || (col >= kHomeScoreCol && col <= kAwayScoreCol);
}

bool ResultEdit::CanEdit(int row, int col) const {
  return HasMatch(row) && (col == kHomeScoreCol || col == kAwayScoreCol);
}

bool ResultEdit::HalfEntered(const std::string& home, const std::string& away) {
  int16_t h = 0, a = 0;
  if (!ParseScore(home, h) || !ParseScore(away, a)) return false;
  // Exactly one score -1: "3" and "-1" give true; an unparseable cell gives false.
  return (h < 0) != (a < 0);
}

std::string ResultEdit::Cell(int row, int col) const {
  if (row != 0 && thelastix_ < 0) return "";
  return SlotGridCell(tmpGame_, klubbar_, row, col);
}

bool ResultEdit::Load(int index) {
  // On any failure the members stay as they were, so the shown play time is unchanged.
  if (index < 0 || index >= static_cast<int>(items_.size())) return false;
  const int32_t r = items_[static_cast<size_t>(index)].rec;
  const std::optional<GameRec> read = db_.Game(r);
  if (!read) return false;
  const GameRec g = *read;
  klubbar_ = ReadSlotNames(db_, g);
  thelastix_ = index;
  gameRec_ = r;
  tmpGame_ = g;
  game_ = g;
  error_.clear();
  return true;
}

bool ResultEdit::ReadResultGrid(const Column& home, const Column& away) {
  error_.clear();
  errorRow_ = errorCol_ = 0;
  if (thelastix_ < 0) return true;
  // Each read starts again from the loaded copy, so scores parsed earlier are dropped.
  game_ = tmpGame_;
  for (int row = 1; row <= kSlots; ++row) {
    if (!HasMatch(row)) continue;
    TMatchSlot s = game_.G(row);
    const struct {
      const std::string& text;
      int col;
      int16_t& score;
    } cells[] = {{away[static_cast<size_t>(row)], kAwayScoreCol, s.score2},
                 {home[static_cast<size_t>(row)], kHomeScoreCol, s.score1}};
    for (const auto& c : cells) {
      int16_t v = 0;
      if (ParseScore(c.text, v)) {
        c.score = v;
      } else {
        errorRow_ = row;
        errorCol_ = c.col;
      }
    }
    game_.setG(row, s);
  }
  if (errorRow_ == 0) return true;
  messages_.beep();
  error_ = kResultFaultText;
  return false;
}

bool ResultEdit::Save() {
  if (thelastix_ < 0) return true;
  if (!SaveResults(db_, messages_, gameRec_, tmpGame_, game_)) {
    // The message just shown is kept as the form's error.
    error_ = messages_.myMsg();
    return false;
  }
  // A save that succeeds but cannot be reloaded still returns false.
  return Load(thelastix_);
}

bool ResultEdit::Ok(const Column& home, const Column& away) {
  return ReadResultGrid(home, away) && Save();
}

bool ResultEdit::ChangeTo(int index, const Column& home, const Column& away) {
  if (!ReadResultGrid(home, away)) return false;
  // A save cut short keeps the play time shown, so the user sees what stands.
  if (!Save()) return false;
  // After a successful save, a failed load keeps the saved play time shown.
  return Load(index);
}

}  // namespace ligora
