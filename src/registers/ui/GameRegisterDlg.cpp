/*
 * Wires the play-time register window. The form hands its own GameRegister to TERegFormDlg and
 * acts as that register's editor, running a TGameForm for each edit.
 */
#include "registers/ui/GameRegisterDlg.h"

#include "registers/ui/GameForm.h"
#include "registers/ui/GameRegisters.h"

namespace ligora::registers::ui {

TkvGameRegForm::TkvGameRegForm(QWidget* owner, league::LeagueDb& db, Messages& messages,
                               int formScale, PickRunner* picks)
    : TERegFormDlg(owner, reg_, formScale), reg_(db, messages, this), picks_(picks) {
  setObjectName("kvGameRegForm");
  Start();
}

int TkvGameRegForm::Run(GameEdit& edit) {
  TGameForm form(this, edit, FormScale(), picks_);
  // Maps the dialog result onto the Editor protocol: 1 when accepted, 2 for any other close.
  return form.exec() == QDialog::Accepted ? 1 : 2;
}

void OpenGameRegister(QWidget* owner, league::LeagueDb& db, Messages& messages, int formScale,
                      const RegisterPrinting& printing) {
  if (!db.CompetitionOpen()) return;
  TkvGameRegForm form(owner, db, messages, formScale);
  form.SetPrinting(printing);
  form.exec();
}

}  // namespace ligora::registers::ui
