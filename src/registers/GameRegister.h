#pragma once
// The play-time register (TkvGameRegForm, "spelregister") and the rules of its edit form
// (TGameForm): number, date and time, leader and the teams of the 16 match slots. When the
// slots change, both teams' encounter lists follow (Encounters.h).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/Messages.h"
#include "league/LeagueDb.h"
#include "registers/LeagueRegister.h"
#include "registers/Pick.h"

namespace ligora::registers {

// A competition holds at most this many play times.
constexpr int kMaxPlayTimes = 4799;

// A play time's date and time (its key) must exist as written, "YYYY-MM-DD HH:MM", unless it
// is a placeholder of the draw (it holds "Ändrtid"). The form and the import refuse any other
// key, an empty one included, with kPlayTimeRefusedText.
bool PlayTimeKeyOk(std::string_view key);
inline constexpr const char* kPlayTimeRefusedText =
    "Speltiden m\xE5ste vara ett datum och en tid som finns: \xC5\xC5\xC5\xC5-MM-DD TT:MM";

// The edits of TGameForm as typed (cp1252).
struct GameFields {
  std::string nummer;   // edNummer (udNummer 0..9999)
  std::string speltid;  // edSpeltid, at most 16
  std::string ledare;   // edLedare, at most 56
  std::string arena;    // edArena, at most 32; goes to the calendars and the website
};

enum class GameControl { None, Nummer, Speltid, Ledare, Arena, Grid };

// What TGameForm decides. Created on the current play-time record, which it keeps a copy of
// (tmpGame); the slots are edited on a working copy that OK writes into the record.
class GameEdit {
 public:
  static constexpr int kRows = 17, kCols = 7;  // with the title row
  static constexpr int kHomeCol = 1, kAwayCol = 3;
  static constexpr int kNummerLen = 5, kSpeltidLen = 16, kLedareLen = 56, kNummerMax = 9999;
  static constexpr int kArenaLen = 32;
  static constexpr int kNameLen = 30;

  GameEdit(league::LeagueDb& db, Messages& messages, bool adding);

  bool adding() const { return adding_; }
  const league::GameRec& tmpGame() const { return tmpGame_; }
  GameFields Fields() const;  // the controls' first contents

  // ---- The slot grid: row 0 titles, rows 1..16 the slots; columns: match number, home
  // chooser "..", home team, away chooser "..", away team, home score, away score.
  static std::string Title(int col);
  std::string Cell(int row, int col) const;
  // Only the chooser cells can be selected.
  static bool IsChooser(int row, int col);
  // A row without a match number is drawn plainly.
  bool PlainRow(int row) const;
  static std::string ChooserHint();  // shown while a chooser cell is being edited
  // The slot as edited; scores without a result read -1.
  league::TMatchSlot Slot(int row) const;
  std::string Klubb(int row, int col) const;  // display name of the team at a chooser
  int32_t Klass(int row, int col) const;      // its class record number

  // Double click, or Enter, Space or Tab released, on a chooser: the pick "välj lag" with the
  // slot's team preselected. True when a team was picked.
  [[nodiscard]] bool PickTeam(int row, int col, PickRunner* runner);
  // Puts the team with this record number at a chooser; false (nothing changed) when it
  // cannot be read.
  [[nodiscard]] bool SetTeam(int row, int col, int32_t teamRec);
  // The minus key: no team at that chooser.
  [[nodiscard]] bool ClearTeam(int row, int col);

  // OK: true when every check passed and the current record took the fields and slots. The
  // encounters follow in Commit, once the register has stored the record. Otherwise the form
  // stays open with Error(), Focus() and, for a slot, ErrorRow()/ErrorCol() to select.
  [[nodiscard]] bool Ok(const GameFields& fields);
  // Cancel: the current record as it was; the navigation forgets its current records.
  void Cancel();
  // After the register stored the play time as record gameRec: both teams' encounter lists
  // follow every changed slot, and the record is stored again with its match numbers.
  [[nodiscard]] bool Commit(int32_t gameRec);

  const std::string& Error() const { return error_; }
  GameControl Focus() const { return focus_; }
  int ErrorRow() const { return errorRow_; }
  int ErrorCol() const { return errorCol_; }

 private:
  struct Side {
    std::string klubb;
    int32_t klass = 0;
  };
  bool fail(std::string text, GameControl focus, int row = 0, int col = 0);
  bool validSlot(int row) const { return row >= 1 && row <= league::kMaxGamesPerTime; }
  int32_t& teamAt(int row, int col);
  Side& sideAt(int row, int col) {
    return sides_[static_cast<size_t>(row)][col == kHomeCol ? 0 : 1];
  }
  const Side& sideAt(int row, int col) const {
    return sides_[static_cast<size_t>(row)][col == kHomeCol ? 0 : 1];
  }
  // Reads a team into a side; false when it is gone.
  bool readTeam(int32_t rec, Side& side);
  league::GameRec withSlots() const;

  league::LeagueDb& db_;
  Messages& messages_;
  bool adding_;
  int32_t ownRec_ = 0;
  league::GameRec tmpGame_;
  std::array<league::TMatchSlot, league::kMaxGamesPerTime + 1> slots_{};
  std::array<std::array<Side, 2>, league::kMaxGamesPerTime + 1> sides_{};
  std::string error_;
  GameControl focus_ = GameControl::None;
  int errorRow_ = 0, errorCol_ = 0;
};

using GameEditor = Editor<GameEdit>;

class GameRegister : public LeagueRegister {
 public:
  GameRegister(league::LeagueDb& db, Messages& messages, GameEditor* editor = nullptr);
  void SetEditor(GameEditor* editor) { editor_ = editor; }

  std::string FormRegStr() override;
  bool CheckBeforeAdding() override;
  bool CheckBeforeDeleting() override;
  void DoTheDialog(bool add, int ix, int32_t rec) override;
  void AddRecSelect(bool recs, int32_t& dRec) override;  // keeps the number for Commit
  // Deleting a play time that still has matches first takes them out of the teams' lists.
  void DelRecSelect(FixtRtnTypes delRtn, const std::string& sStri, int32_t dRec,
                    bool recs) override;

 private:
  GameEditor* editor_;
  int32_t lastRec_ = 0;
};

}  // namespace ligora::registers
