#pragma once
// The class register (TkvKLassRegForm) and the rules of its edit form (TklassDlg).
#include <cstdint>
#include <string>

#include "common/Messages.h"
#include "league/LeagueDb.h"
#include "registers/LeagueRegister.h"

namespace ligora::registers {

// A competition holds at most this many classes.
constexpr int kMaxClasses = 9;

// The edits of TklassDlg as typed (cp1252).
struct KlassFields {
  std::string klass;        // edKlass, at most 22
  std::string omg;          // edOmg
  std::string win;          // edWin
  std::string oavg;         // edOavg
  std::string nummerStart;  // edNummerStart
};

enum class KlassControl { None, Klass, Omg, Win, Oavg, NummerStart };

// What TklassDlg decides. Created on the current class record, which it keeps a copy of.
class KlassEdit {
 public:
  static constexpr int kNameLen = 22;
  static constexpr int kNumberLen = 8;
  // Up-down ranges; typed numbers are not held to them.
  static constexpr int kOmgMin = 1, kOmgMax = 4, kPointsMin = 0, kPointsMax = 99, kStartMin = 1,
                       kStartMax = 9901;

  KlassEdit(league::LeagueDb& db, Messages& messages, bool adding);

  bool adding() const { return adding_; }
  const league::KlassRec& tmpKlass() const { return tmpKlass_; }
  KlassFields Fields() const;  // the controls' first contents, from the current record

  // OK: true when every check passed and the current record took the fields. Otherwise the
  // dialog stays open with Error() in its status bar, the focus on Focus(), and a beep.
  [[nodiscard]] bool Ok(const KlassFields& fields);
  // Cancel: the current record as it was when the form opened.
  void Cancel();

  const std::string& Error() const { return error_; }
  KlassControl Focus() const { return focus_; }

 private:
  bool fail(std::string text, KlassControl focus);

  league::LeagueDb& db_;
  Messages& messages_;
  bool adding_;
  league::KlassRec tmpKlass_;
  std::string error_;
  KlassControl focus_ = KlassControl::None;
};

using KlassEditor = Editor<KlassEdit>;

class KlassRegister : public LeagueRegister {
 public:
  KlassRegister(league::LeagueDb& db, Messages& messages, KlassEditor* editor = nullptr);
  void SetEditor(KlassEditor* editor) { editor_ = editor; }

  std::string FormRegStr() override;
  bool CheckBeforeAdding() override;
  bool CheckBeforeDeleting() override;
  void DoTheDialog(bool add, int ix, int32_t rec) override;
  void DelRecSelect(FixtRtnTypes delRtn, const std::string& sStri, int32_t dRec,
                    bool recs) override;

 private:
  KlassEditor* editor_;
};

}  // namespace ligora::registers
