#pragma once
// Result entry per play time (TResultForm, "resultatinmatning"): the choice of play times,
// the grid of its 16 match slots, the check of the typed scores and the save.
//
// A score is a whole number 0..9998, or -1 for none; anything else (a letter, an empty cell,
// 9999 and above, which would read as "no result", or a number that would not fit) is a
// faulty entry.
//
// Saving writes the play time first, then each changed match's two teams (their entry of the
// match and their statistics), then the matches left to play, which are counted again from
// the play times whenever a match turns played or unplayed (a half-entered result, one score
// only, counts as not played). Should a write fail, the slots on disk hold what was typed and
// "ligora-cli check N --repair" (filvård > reparera) brings the rest in step.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/Messages.h"
#include "common/Progress.h"
#include "league/LeagueDb.h"
#include "league/Records.h"

namespace ligora {

extern const char* const kResultFaultText;     // "fel i resultatinmatingen"
extern const char* const kSaveIncompleteText;  // a save cut short by a write error

// One item of a play-time choice: the key as shown ("__" when empty) and its record number.
struct PlayTimeItem {
  std::string text;  // cp1252
  int32_t rec = 0;
};

// The play times in key order (DateTid), "Vänta ... speltider" shown while they are read.
std::vector<PlayTimeItem> ListPlayTimes(league::LeagueDb& db, Progress& progress);

// The name of a slot's team in the grids: team number, a blank and the whole team name (the
// grids are as wide as their names); empty when the record cannot be read. Reads through the
// team buffer.
std::string SlotTeamName(league::LeagueDb& db, int32_t teamRec);

// The team names of a play time's slots as the grids show them ([slot][0 home, 1 away]).
using SlotNames = std::array<std::array<std::string, 2>, league::kMaxGamesPerTime + 1>;
SlotNames ReadSlotNames(league::LeagueDb& db, const league::GameRec& g);

// A cell of the result grid (also the move grids): row 0 the titles "nr", "hemmalag....",
// "-", "bortalag....", "", "-", ""; a row with a match its number (right-aligned in 4), the
// home team, "-", the away team, the home score (right-aligned in 2, -1 for none), "-" and
// the away score; a row without a match is empty.
std::string SlotGridCell(const league::GameRec& g, const SlotNames& names, int row, int col);
// Whether slot `row` holds a match (a match number of 1 or more).
bool SlotHasMatch(const league::GameRec& g, int row);

// A typed score: true with -1..9998 in `out`; blanks around the number are allowed.
bool ParseScore(const std::string& text, int16_t& out);

// Writes the slots of `after` whose scores differ from `before` (scores compared as stored:
// negative = none) into play time gameRec, then both teams and the matches left to play.
// False, with the user told, when a write failed; what was written stays written.
[[nodiscard]] bool SaveResults(league::LeagueDb& db, Messages& messages, int32_t gameRec,
                               const league::GameRec& before, const league::GameRec& after);

class ResultEdit {
 public:
  static constexpr int kRows = 17, kCols = 7;  // with the title row
  static constexpr int kHomeScoreCol = 4, kAwayScoreCol = 6;

  // FormCreate: the play times listed, item 0 chosen and loaded.
  ResultEdit(league::LeagueDb& db, Messages& messages, Progress& progress);

  const std::vector<PlayTimeItem>& Items() const { return items_; }
  int Index() const { return thelastix_; }  // the play time shown; -1 when there is none
  int32_t PlayTimeRec() const { return gameRec_; }

  // ---- The grid: row 0 titles; rows 1..16 the slots as loaded.
  static std::string Title(int col);
  std::string Cell(int row, int col) const;
  bool HasMatch(int row) const;
  // Columns 4..6 of a match row can be chosen; rows without a match are not restricted.
  bool CanSelect(int row, int col) const;
  // Only the two score cells of a match row take typing.
  bool CanEdit(int row, int col) const;
  // One score given and the other -1: an unfinished result, shown as such.
  static bool HalfEntered(const std::string& home, const std::string& away);
  // The slot with the scores last taken from the grid.
  league::TMatchSlot Slot(int row) const;

  // LoadResultTime: the play time of item `index` into the grid. False when it cannot be read.
  [[nodiscard]] bool Load(int index);

  // ReadResultGrid: the typed scores of rows 1..16 (index 0 unused). On a faulty entry:
  // beep, Error() "fel i resultatinmatingen" and the last faulty cell in ErrorRow/ErrorCol.
  using Column = std::array<std::string, kRows>;
  [[nodiscard]] bool ReadResultGrid(const Column& home, const Column& away);
  // SaveResults of what ReadResultGrid took; the loaded play time then is the saved one.
  [[nodiscard]] bool Save();
  // okButtonClick: read and save; true when the form may close.
  [[nodiscard]] bool Ok(const Column& home, const Column& away);
  // cbSpeltider1Change: read and save the play time shown, then load item `index`. On a
  // faulty entry the play time shown stays (Index() unchanged).
  [[nodiscard]] bool ChangeTo(int index, const Column& home, const Column& away);

  const std::string& Error() const { return error_; }
  int ErrorRow() const { return errorRow_; }
  int ErrorCol() const { return errorCol_; }

 private:
  league::LeagueDb& db_;
  Messages& messages_;
  std::vector<PlayTimeItem> items_;
  int thelastix_ = -1;
  int32_t gameRec_ = 0;
  league::GameRec tmpGame_;  // as loaded
  league::GameRec game_;     // with the scores taken from the grid
  SlotNames klubbar_{};
  std::string error_;
  int errorRow_ = 0, errorCol_ = 0;
};

}  // namespace ligora
