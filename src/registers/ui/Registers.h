#pragma once
// The register windows the main window opens: the class register ("klasser", tool button
// "klass") and the team register ("lag"). Both are modal and need an open competition; what
// they leave in the pending message (Messages::myMsg) is for the main window to show.
#include <QWidget>

#include "common/Messages.h"
#include "league/LeagueDb.h"
#include "registers/KlassRegister.h"
#include "registers/LagRegister.h"
#include "registers/ui/RegFormDlg.h"

namespace ligora::registers::ui {

// Returns at once when no competition is open.
void OpenClassRegister(QWidget* owner, league::LeagueDb& db, Messages& messages, int formScale,
                       const RegisterPrinting& printing = {});
void OpenTeamRegister(QWidget* owner, league::LeagueDb& db, Messages& messages, int formScale,
                      const RegisterPrinting& printing = {});

// The class register: TERegFormDlg on KlassRegister, edits in TklassDlg.
class TkvKLassRegForm : public TERegFormDlg, private KlassEditor {
  Q_OBJECT
 public:
  TkvKLassRegForm(QWidget* owner, league::LeagueDb& db, Messages& messages, int formScale);

 private:
  int Run(KlassEdit& edit) override;
  KlassRegister reg_;
};

// The team register: TERegFormDlg on LagRegister, edits in TLagForm.
class TkvLagRegForm : public TERegFormDlg, private LagEditor {
  Q_OBJECT
 public:
  TkvLagRegForm(QWidget* owner, league::LeagueDb& db, Messages& messages, int formScale);

 private:
  int Run(LagEdit& edit) override;
  LagRegister reg_;
};

}  // namespace ligora::registers::ui
