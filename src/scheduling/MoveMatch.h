#pragma once
// Moving matches between play times (TMoveGameForm, "matchflyttare"). A match keeps its
// number, teams and result; it takes the slot after the last match of the play time it goes
// to, and the slots after it in the play time it leaves move up one place. Both teams' entry
// of the match then names the new play time, and their lists are sorted by date again.
//
// Writes: the play time moved to, the play time moved from, the home team, the away team.
// The play times are the record of what is scheduled: a move cut short between the two play
// times leaves the match in both, and the repair (results/Repair.h) keeps the copy its teams'
// lists name.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/Messages.h"
#include "common/Progress.h"
#include "league/LeagueDb.h"
#include "league/Records.h"
#include "results/ResultEntry.h"
#include "scheduling/Mask.h"

namespace ligora {

// The six refusals, in the order they are tested, and the file faults.
extern const char* const kNoMatchChosenText;    // "Ingen match utvald för flyttning"
extern const char* const kNoMatchInSlotText;    // "Ingen match registrerad på speltiden här"
extern const char* const kNoPlayTimeFromText;   // "Ingen speltid vald att flytta från"
extern const char* const kNoPlayTimeToText;     // "Ingen speltid vald att flytta till"
extern const char* const kPlayTimeFullText;     // "Speltiden redan full flyttning ej möjlig"
extern const char* const kSamePlayTimeText;     // "Meningslöst att flytta till samma speltid"
extern const char* const kHomeTeamMissingText;  // "Fel i filerna! Kan ej finna hemmalaget!"
extern const char* const kAwayTeamMissingText;  // "Fel i filerna! Kan ej finna bortalaget!"
extern const char* const kMoveIncompleteText;   // a move cut short by a write error

// The slot a match moved to play time g takes: the one after its last match, else the first
// empty one; 0 when all 16 hold a match.
int DestinationSlot(const league::GameRec& g);

// CheckMove: "" when the match of slot `slot` (< 1: none chosen) of play time `from` may move
// to play time `to` (record numbers, 0: none chosen); else the refusal.
std::string CheckMove(int slot, int32_t fromRec, const league::GameRec& from, int32_t toRec,
                      const league::GameRec& to);

// What moving the match of slot `slot` of play time `from` to play time `to` would break
// (cp1252, one text each), for the question before the move: a team of the match that already
// plays on the date of `to` (the first 10 characters of its DateTid), named with the date, the
// play time and the opponent; a team that the mask, when given, keeps out of `to`, named with
// the pattern. A placeholder ("Ändrtid…") has no date: nothing is broken there. Empty when the
// move breaks nothing, CheckMove refuses it or the records cannot be read (MoveMatch says so).
//   "Lag 1 Alfa spelar redan 2024-09-09: 2024-09-09 19:00 mot 2 Beta."
//   "Lag 1 Alfa får inte spela 2024-09-09 19:00 enligt masken (2024-09-0?)."
std::vector<std::string> MoveClashes(league::LeagueDb& db, int32_t fromRec, int slot, int32_t toRec,
                                     const scheduling::Mask* mask);

// The question when `clashes` is not empty: the clashes and "Flytta ändå?" (caption
// "matchflyttare"), No the default. True when there is nothing to ask or the answer is Yes.
[[nodiscard]] bool ConfirmMove(Messages& messages, const std::vector<std::string>& clashes);
extern const char* const kMoveDeclinedText;  // "Matchen flyttades inte."

struct MoveOutcome {
  bool ok = false;
  std::string message;  // cp1252: the refusal or fault; empty on success
  int toSlot = 0;       // where the match went
};

// CheckMove on the stored play times, then MoveMatch. Nothing is written when a check fails
// or a team's entry of the match is missing; a failed write stops the move where it is.
MoveOutcome MoveMatch(league::LeagueDb& db, Messages& messages, Progress& progress, int32_t fromRec,
                      int slot, int32_t toRec);

// The dialog's state: two play times side by side (0 left, 1 right).
class MoveEdit {
 public:
  static constexpr int kRows = 17, kCols = 7;

  // `mask`, when given, is asked about every move (MoveClashes) and must outlive the edit.
  MoveEdit(league::LeagueDb& db, Messages& messages, Progress& progress,
           const scheduling::Mask* mask = nullptr);

  const std::vector<PlayTimeItem>& Items() const { return items_; }
  int Index(int side) const { return index_[side]; }  // -1: none chosen
  int32_t Rec(int side) const { return rec_[side]; }

  // cbSpeltider1Change / cbSpeltider2Change. False when the play time cannot be read.
  [[nodiscard]] bool Choose(int side, int index);
  std::string Cell(int side, int row, int col) const;
  bool HasMatch(int side, int row) const;

  // A double click on row `row` of side `from`: the match moves to the other side, after the
  // question of ConfirmMove when the move breaks a rule. True when moved; Message() holds the
  // refusal, kMoveDeclinedText or the fault otherwise. After a move both sides are
  // reloaded and MovedTo() is the row the match took on the other side.
  [[nodiscard]] bool Move(int from, int row);
  const std::string& Message() const { return message_; }
  int MovedTo() const { return movedTo_; }

 private:
  bool reload(int side);

  league::LeagueDb& db_;
  Messages& messages_;
  Progress& progress_;
  const scheduling::Mask* mask_;
  std::vector<PlayTimeItem> items_;
  std::array<int, 2> index_{-1, -1};
  std::array<int32_t, 2> rec_{0, 0};
  std::array<league::GameRec, 2> game_{};  // GameM
  std::array<SlotNames, 2> names_{};       // klubbar
  std::string message_;
  int movedTo_ = 0;
};

}  // namespace ligora
