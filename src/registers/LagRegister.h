#pragma once
// The team register (TkvLagRegForm) and the rules of its edit form (TLagForm).
#include <cstdint>
#include <string>
#include <vector>

#include "common/Messages.h"
#include "league/LeagueDb.h"
#include "registers/LeagueRegister.h"

namespace ligora::registers {

// A competition holds at most this many teams.
constexpr int kMaxTeams = 159;

// The edits of TLagForm as typed (cp1252); the class is the text of cbKlass.
struct LagFields {
  std::string nummer;   // edNummer (udNummer 0..9999)
  std::string namn;     // edNamn, at most 30
  std::string klass;    // cbKlass, at most 22
  std::string ranking;  // edRanking, at most 8
  std::string lost;     // edLost
  std::string win;      // edWin
  std::string point;    // edPoint
};

enum class LagControl { None, Nummer, Namn, Klass, Ranking, Lost, Win, Point, Grid };

// A team without a class (cbKlass empty) is refused with this; no class is offered for adding.
inline constexpr const char* kClassMissingText = "Laget m\xE5ste ha en klass/division!";

// One entry of cbKlass.
struct ClassChoice {
  std::string text;  // the class name; "__" for an empty one
  int32_t rec = 0;
};

// What TLagForm decides. Created on the current team record, which it keeps a copy of; the
// grid cells are the person fields of the current record.
class LagEdit {
 public:
  static constexpr int kRows = 24, kCols = 6;  // with the title row and the label column
  static constexpr int kNummerLen = 5, kNamnLen = 30, kKlassLen = 22, kRankingLen = 8,
                       kValueLen = 5;
  static constexpr int kNummerMax = 9999, kValueMax = 999;

  LagEdit(league::LeagueDb& db, Messages& messages, bool adding);

  bool adding() const { return adding_; }
  const league::KVRec& tmpKV() const { return tmpKV_; }
  LagFields Fields() const;  // the controls' first contents

  // cbKlass: every class in key order, sorted as the combo box shows them.
  const std::vector<ClassChoice>& Classes() const { return classes_; }
  int ClassIndex() const;  // the entry of the team's class, -1 when none

  // The class typed or chosen in cbKlass. A name not in the class file is added on Yes to
  // the question "Klassen "X" saknas. Addera till registret". False when no class was taken
  // (No, the class file is full, no name: kClassMissingText, or a name with a comma:
  // kCommaRefusedText). While adding, the
  // proposed number follows the class.
  [[nodiscard]] bool ClassChanged(const std::string& text);
  // An entry of the combo box chosen from its list.
  [[nodiscard]] bool ClassChosen(int index);
  // The team number the up-down shows (proposed while adding).
  int Number() const { return number_; }

  // The members grid: row 0 titles, column 0 labels ("LL", then 1..22); rows 1..23 are the
  // leader and the members, columns 1..5 name, street, city, phone, e-mail.
  static std::string Title(int col);
  static std::string Label(int row);
  std::string Cell(int row, int col) const;
  // Written into the current record at once, cut to the field (22, e-mail 40). A text with a
  // comma is refused (kCommaRefusedText in Error()) and the cell keeps what it held.
  [[nodiscard]] bool SetCell(int row, int col, const std::string& text);

  // OK: true when every check passed and the current record took the fields. Otherwise the
  // form stays open with Error() (empty after a No to the class question) and Focus(); a grid
  // cell at fault is ErrorRow()/ErrorCol().
  [[nodiscard]] bool Ok(const LagFields& fields);
  // Cancel: the current team record as it was when the form opened.
  void Cancel();

  const std::string& Error() const { return error_; }
  LagControl Focus() const { return focus_; }
  int ErrorRow() const { return errorRow_; }
  int ErrorCol() const { return errorCol_; }

 private:
  bool fail(std::string text, LagControl focus, int row = 0, int col = 0);
  void propose();
  void fillClasses();
  int addChoice(const std::string& bet, int32_t rec);

  league::LeagueDb& db_;
  Messages& messages_;
  bool adding_;
  league::KVRec tmpKV_;
  std::vector<ClassChoice> classes_;
  int32_t classNdx_ = 0;
  int number_ = 0;
  std::string error_;
  LagControl focus_ = LagControl::None;
  int errorRow_ = 0, errorCol_ = 0;
};

using LagEditor = Editor<LagEdit>;

class LagRegister : public LeagueRegister {
 public:
  LagRegister(league::LeagueDb& db, Messages& messages, LagEditor* editor = nullptr);
  void SetEditor(LagEditor* editor) { editor_ = editor; }

  std::string FormRegStr() override;
  bool CheckBeforeAdding() override;
  // A team with played matches asks first: its matches leave the play times with it.
  bool CheckBeforeDeleting() override;
  void DoTheDialog(bool add, int ix, int32_t rec) override;
  // A team deleted for good takes its matches out of the play times and the opponents' lists
  // first (DeleteTeam); without `recs` only its key is removed.
  void DelRecSelect(FixtRtnTypes delRtn, const std::string& sStri, int32_t dRec,
                    bool recs) override;

 private:
  LagEditor* editor_;
};

}  // namespace ligora::registers
