/*
 * Moves one match from a slot of one play-time record to a free slot of another, and keeps both
 * teams' match lists pointing at it. CheckMove decides whether a move is possible, MoveClashes
 * lists the same-date matches and mask rules the move would break, ConfirmMove asks about them,
 * and MoveMatch writes both play times and both team lists in one transaction. MoveEdit holds the
 * two sides the user picks, each a record with its grid and names, runs these steps in that order,
 * and reloads both sides after every attempt.
 */
#include "scheduling/MoveMatch.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>

#include "common/Cp1252.h"
#include "common/TextUtils.h"
#include "league/GamesLeft.h"
#include "league/Records.h"
#include "league/Transaction.h"
#include "results/SortEncounters.h"

namespace ligora {

using league::FileKind;
using league::GameRec;
using league::TMatchSlot;

const char* const kNoMatchChosenText = "Ingen match utvald f\xF6r flyttning";
const char* const kNoMatchInSlotText = "Ingen match registrerad p\xE5 speltiden h\xE4r";
const char* const kNoPlayTimeFromText = "Ingen speltid vald att flytta fr\xE5n";
const char* const kNoPlayTimeToText = "Ingen speltid vald att flytta till";
const char* const kPlayTimeFullText = "Speltiden redan full flyttning ej m\xF6jlig";
const char* const kSamePlayTimeText = "Meningsl\xF6st att flytta till samma speltid";
const char* const kHomeTeamMissingText = "Fel i filerna! Kan ej finna hemmalaget!";
const char* const kAwayTeamMissingText = "Fel i filerna! Kan ej finna bortalaget!";
const char* const kMoveIncompleteText =
    "Flyttningen kunde inte sparas: matchen st\xE5r kvar d\xE4r den stod";
const char* const kMoveDeclinedText = "Matchen flyttades inte.";

namespace {

constexpr int kSlots = league::kMaxGamesPerTime;

bool EmptySlot(const TMatchSlot& s) {
  // A slot counts as empty only with no match number and neither team set; a partly filled slot
  // counts as taken.
  return s.nr < 1 && s.first == 0 && s.second == 0;
}

void SetSlotCounter(GameRec& g) {
  // The counter is the highest taken slot, not the number taken: with slots 1 and 3 taken it is 3.
  int16_t highest = 0;
  for (int i = 1; i <= kSlots; ++i)
    if (!EmptySlot(g.G(i))) highest = static_cast<int16_t>(i);
  g.setGCount(highest);
}

// The entry of match nr in play time game in the team's list; 0 when there is none.
int EntryOf(const league::KVRec& t, int16_t nr, int32_t game) {
  // The stored count is clamped to 0..kMaxEncounters before it bounds the loop.
  const int count = std::clamp<int32_t>(t.encounterCount(), 0, league::kMaxEncounters);
  for (int k = 1; k <= count; ++k) {
    const TMatchSlot e = t.Encounter(k);
    // Both the match number and the play-time record must agree, so the same number at another
    // play time is not found.
    if (e.nr == nr && e.second == game) return k;
  }
  return 0;
}

// The team's entry of the match names play time `to`, and the list is in date order again.
bool RepointTeam(league::LeagueDb& db, Messages& messages, int32_t team, int16_t nr, int32_t from,
                 int32_t to) {
  std::optional<league::KVRec> read = db.Team(team);
  // A missing team or a missing entry gives false without storing anything.
  if (!read) return false;
  league::KVRec& t = *read;
  const int k = EntryOf(t, nr, from);
  if (k == 0) return false;
  TMatchSlot e = league::WithStoredScores(t.Encounter(k));
  e.second = to;
  t.setEncounter(k, e);
  // A list left unsorted (out of memory, told) still names the right play time: it is stored,
  // and the move reports that it was not made whole.
  const bool sorted = SortEncounters(db, messages, t);
  return db.StoreTeam(team, t) && sorted;
}

}  // namespace

// Prefers the slot after the last taken one, so moved matches go to the end; only when slot kSlots
// is taken is the first gap reused. Slots 1 and 3 taken give 4; all but slot 5 taken give 5; all
// taken give 0.
int DestinationSlot(const GameRec& g) {
  int last = 0;
  for (int i = 1; i <= kSlots; ++i)
    if (!EmptySlot(g.G(i))) last = i;
  if (last < kSlots) return last + 1;
  for (int i = 1; i <= kSlots; ++i)
    if (EmptySlot(g.G(i))) return i;
  return 0;
}

std::string CheckMove(int slot, int32_t fromRec, const GameRec& from, int32_t toRec,
                      const GameRec& to) {
  // An out-of-range slot is reported as no match chosen.
  if (slot < 1 || slot > kSlots) return kNoMatchChosenText;
  // In this order: with no play time chosen to move from, its grid is empty, so the slot
  // holds no match and that is what the user is told first.
  const TMatchSlot s = from.G(slot);
  if (s.nr < 1 || s.first == 0 || s.second == 0) return kNoMatchInSlotText;
  if (fromRec == 0) return kNoPlayTimeFromText;
  if (toRec == 0) return kNoPlayTimeToText;
  if (DestinationSlot(to) == 0) return kPlayTimeFullText;
  // A full play time is reported before a move to itself, so moving within a full play time says
  // it is full.
  if (fromRec == toRec) return kSamePlayTimeText;
  return "";
}

std::vector<std::string> MoveClashes(league::LeagueDb& db, int32_t fromRec, int slot, int32_t toRec,
                                     const scheduling::Mask* mask) {
  std::vector<std::string> clashes;
  const std::optional<GameRec> fromRead = db.Game(fromRec), toRead = db.Game(toRec);
  if (!fromRead || !toRead) return clashes;
  const GameRec& from = *fromRead;
  const GameRec& to = *toRead;
  if (!CheckMove(slot, fromRec, from, toRec, to).empty()) return clashes;
  const std::string toTime = to.DateTid();
  // A move to a placeholder play time never yields a clash, neither a same-date match nor a mask
  // rule.
  if (league::IsPlaceholderTime(toTime)) return clashes;
  // Clashes compare only the first ten characters of each DateTid.
  const std::string date = toTime.substr(0, 10);
  const TMatchSlot m = from.G(slot);
  const bool gemen = db.info().gemen();
  auto teamText = [&](int32_t rec, league::KVRec& out) {
    // Team references are read by absolute value; an unreadable team gives an empty text, and the
    // team is then skipped.
    const std::optional<league::KVRec> read = db.Team(std::abs(rec));
    if (!read) return std::string();
    out = *read;
    return std::to_string(out.iSNr()) + " " + league::PrintedName(out.Klubb(), gemen);
  };
  for (const int32_t teamRec : {m.first, m.second}) {
    league::KVRec team;
    const std::string name = teamText(teamRec, team);
    if (name.empty()) continue;
    const int count = std::clamp<int32_t>(team.encounterCount(), 0, league::kMaxEncounters);
    for (int k = 1; k <= count; ++k) {
      const TMatchSlot e = team.Encounter(k);
      // Entries without an opponent and the moving match itself are skipped; any other match of
      // the team on the same date, at any play time, is listed.
      if (e.first == 0 || (e.nr == m.nr && e.second == fromRec)) continue;
      const std::optional<GameRec> there = db.Game(e.second);
      if (!there) continue;
      const std::string when = there->DateTid();
      if (league::IsPlaceholderTime(when) || when.substr(0, 10) != date) continue;
      league::KVRec opponent;
      const std::string against = teamText(e.first, opponent);
      clashes.push_back("Lag " + name + " spelar redan " + date + ": " + TrimRight(when) +
                        (against.empty() ? std::string() : " mot " + against) + ".");
    }
    // The mask is tested with the team's number against the whole destination DateTid; a null mask
    // tests nothing. A match of the two teams with each other on that date is listed once for each
    // team.
    if (mask)
      if (const scheduling::Mask::Rule* rule = mask->Forbidding(team.iSNr(), toTime))
        clashes.push_back("Lag " + name + " f\xE5r inte spela " + TrimRight(toTime) +
                          " enligt masken (" + rule->pattern + ").");
  }
  return clashes;
}

bool ConfirmMove(Messages& messages, const std::vector<std::string>& clashes) {
  // With no clashes nothing is asked; otherwise each clash is one line and the question defaults
  // to No.
  if (clashes.empty()) return true;
  std::string text;
  for (const std::string& c : clashes) text += c + "\n";
  text += "\nFlytta \xE4nd\xE5?";
  return messages.port().askDefaultNo("matchflyttare", text) == Answer::Yes;
}

MoveOutcome MoveMatch(league::LeagueDb& db, Messages& messages, Progress& progress, int32_t fromRec,
                      int slot, int32_t toRec) {
  MoveOutcome out;
  GameRec from, to;
  // An unreadable record is treated as none chosen, so CheckMove reports it with the same texts as
  // an empty choice.
  if (const std::optional<GameRec> g = fromRec != 0 ? db.Game(fromRec) : std::nullopt)
    from = *g;
  else
    fromRec = 0;
  if (const std::optional<GameRec> g = toRec != 0 ? db.Game(toRec) : std::nullopt)
    to = *g;
  else
    toRec = 0;
  out.message = CheckMove(slot, fromRec, from, toRec, to);
  if (!out.message.empty()) return out;

  try {
    ProgressScope window(progress, "matchflyttare", 3, false);
    progress.setLine(2, "V\xE4nta!! Sorterar in flyttningen..");
    const auto started = std::chrono::steady_clock::now();
    auto done = [&](std::string message) {
      const double seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      char tid[32];
      std::snprintf(tid, sizeof tid, "Tid: %.2f s", seconds);
      progress.setLine(3, tid);
      out.message = std::move(message);
      out.ok = out.message.empty();
      if (!out.ok) messages.ShowMessageText(0, out.message);
      return out;
    };

    for (int i = 1; i <= kSlots; ++i) {
      from.setG(i, league::WithStoredScores(from.G(i)));
      to.setG(i, league::WithStoredScores(to.G(i)));
    }
    const TMatchSlot m = from.G(slot);
    // Both teams must know the match where it is before anything is written.
    for (const auto& [team, text] :
         {std::pair{m.first, kHomeTeamMissingText}, std::pair{m.second, kAwayTeamMissingText}}) {
      const std::optional<league::KVRec> t = db.Team(team);
      // Nothing has been written yet, so a team without an entry for this match ends the move with
      // both records unchanged.
      if (!t || EntryOf(*t, m.nr, fromRec) == 0) return done(text);
    }

    const int d = DestinationSlot(to);
    to.setG(d, m);
    SetSlotCounter(to);
    // Later slots shift down one to close the gap and the last is cleared: moving slot 2 of four
    // taken slots leaves the old 3 and 4 in slots 2 and 3, with counter 3.
    for (int i = slot; i < kSlots; ++i) from.setG(i, from.G(i + 1));
    from.setG(kSlots, TMatchSlot{});
    SetSlotCounter(from);

    // Both play times and both teams' entries, as one change.
    league::Transaction tx(db);
    // The && chain stops at the first failed store and Finish gets that result; the move is then
    // reported as not saved.
    if (!tx.Finish(db.StoreGame(toRec, to) && db.StoreGame(fromRec, from) &&
                   RepointTeam(db, messages, m.first, m.nr, fromRec, toRec) &&
                   RepointTeam(db, messages, m.second, m.nr, fromRec, toRec)))
      return done(kMoveIncompleteText);
    // toSlot is set only on success, so MoveEdit's movedTo_ stays 0 after a failure.
    out.toSlot = d;
    return done("");
  } catch (const std::bad_alloc&) {
    out.ok = false;
    out.message = "Minnet slut kan ej sortera in flyttningen!";
    messages.ShowMessageText(0, out.message);
    return out;
  }
}

// ---- MoveEdit

MoveEdit::MoveEdit(league::LeagueDb& db, Messages& messages, Progress& progress,
                   const scheduling::Mask* mask)
    : db_(db),
      messages_(messages),
      progress_(progress),
      mask_(mask),
      items_(ListPlayTimes(db, progress)) {}

bool MoveEdit::reload(int side) {
  // A side with nothing chosen keeps its old grid and gives false; a record that can no longer be
  // read clears the side.
  if (index_[side] < 0) return false;
  const std::optional<GameRec> read = db_.Game(rec_[side]);
  if (!read) {
    index_[side] = -1;
    rec_[side] = 0;
    return false;
  }
  game_[side] = *read;
  names_[side] = ReadSlotNames(db_, *read);
  return true;
}

bool MoveEdit::Choose(int side, int index) {
  if (side < 0 || side > 1 || index < 0 || index >= static_cast<int>(items_.size())) return false;
  index_[side] = index;
  rec_[side] = items_[static_cast<size_t>(index)].rec;
  // Choosing a new source clears the last destination slot.
  if (side == 0) movedTo_ = 0;
  return reload(side);
}

std::string MoveEdit::Cell(int side, int row, int col) const {
  // Row 0 is filled even when nothing is chosen on that side; its other rows are blank.
  if (row != 0 && index_[side] < 0) return "";
  return SlotGridCell(game_[side], names_[side], row, col);
}

bool MoveEdit::HasMatch(int side, int row) const {
  return index_[side] >= 0 && SlotHasMatch(game_[side], row);
}

bool MoveEdit::Move(int from, int row) {
  const int to = 1 - from;
  // The cached records serve only this check; MoveMatch reads both again from the database.
  message_ = CheckMove(row, rec_[from], game_[from], rec_[to], game_[to]);
  if (!message_.empty()) {
    messages_.beep();
    return false;
  }
  // A declined move sets a message but does not beep, unlike a refused or failed one.
  if (!ConfirmMove(messages_, MoveClashes(db_, rec_[from], row, rec_[to], mask_))) {
    message_ = kMoveDeclinedText;
    return false;
  }
  const MoveOutcome out = MoveMatch(db_, messages_, progress_, rec_[from], row, rec_[to]);
  // Both sides are reloaded after success or failure, so the grids show what is stored.
  reload(0);
  reload(1);
  message_ = out.message;
  movedTo_ = out.ok ? out.toSlot : 0;
  if (!out.ok) messages_.beep();
  return out.ok;
}

}  // namespace ligora
