#pragma once
// The main window's commands for labels and giro forms: "rapporter" > "etiketter" and "giro"
// (pick lists, then the run on the current label setting's printer), and the registers of
// "xregister" ("plusgiro", "postgiro", "bankgiro", "etikettregister").
#include <QWidget>
#include <functional>

#include "common/Messages.h"
#include "forms/LeagueForms.h"
#include "forms/ui/LabelPrint.h"
#include "league/LeagueDb.h"
#include "registers/ui/RegFormDlg.h"

namespace ligora::forms::ui {

class FormsMenus {
 public:
  struct Env {
    QWidget* owner;
    league::LeagueDb& db;
    Messages& messages;
    LabelPrinting printing;
    std::function<int()> formScale;
    std::function<registers::ui::RegisterPrinting()> listing;  // register listings
  };
  explicit FormsMenus(Env env) : env_(std::move(env)) {}

  // "etiketter" > "klassvis" / "lagvis" with selection 1..4.
  void PrintLabels(LabelRun run, int selection);
  // "giro" with selection 1 ("lagledare"), 2 ("alla lagmedlemmar") or 3 ("lagmedlem 1").
  void PrintFees(int selection);
  void LabelRegister();
  void GiroRegister(GiroKind kind);

 private:
  reports::ReportContext context() { return {env_.db, env_.messages}; }
  Env env_;
};

}  // namespace ligora::forms::ui
