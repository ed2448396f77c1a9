/*
 * Provides the class and team register windows and the two functions that open them. Each window
 * is a TERegFormDlg on its own register member, and it also serves that register as its editor: it
 * passes `this` to the register and opens the edit dialog in Run. Run returns 1 when the edit
 * dialog is accepted and 2 otherwise. The open functions do nothing without an open competition;
 * otherwise they build the window, give it the printing setup and run it modally.
 */
#include "registers/ui/Registers.h"

#include "registers/ui/KlassDlg.h"
#include "registers/ui/LagForm.h"

namespace ligora::registers::ui {

TkvKLassRegForm::TkvKLassRegForm(QWidget* owner, league::LeagueDb& db, Messages& messages,
                                 int formScale)
    : TERegFormDlg(owner, reg_, formScale), reg_(db, messages, this) {
  setObjectName("kvKLassRegForm");
  Start();
}

int TkvKLassRegForm::Run(KlassEdit& edit) {
  TklassDlg dialog(this, edit, FormScale());
  // 1 means the edit was saved with OK, 2 that it was left any other way.
  return dialog.exec() == QDialog::Accepted ? 1 : 2;
}

TkvLagRegForm::TkvLagRegForm(QWidget* owner, league::LeagueDb& db, Messages& messages,
                             int formScale)
    : TERegFormDlg(owner, reg_, formScale), reg_(db, messages, this) {
  setObjectName("kvLagRegForm");
  Start();
}

int TkvLagRegForm::Run(LagEdit& edit) {
  TLagForm form(this, edit, FormScale());
  return form.exec() == QDialog::Accepted ? 1 : 2;
}

void OpenClassRegister(QWidget* owner, league::LeagueDb& db, Messages& messages, int formScale,
                       const RegisterPrinting& printing) {
  // Without an open competition nothing is shown and no message is set.
  if (!db.CompetitionOpen()) return;
  TkvKLassRegForm form(owner, db, messages, formScale);
  form.SetPrinting(printing);
  form.exec();
}

void OpenTeamRegister(QWidget* owner, league::LeagueDb& db, Messages& messages, int formScale,
                      const RegisterPrinting& printing) {
  if (!db.CompetitionOpen()) return;
  TkvLagRegForm form(owner, db, messages, formScale);
  form.SetPrinting(printing);
  form.exec();
}

}  // namespace ligora::registers::ui
