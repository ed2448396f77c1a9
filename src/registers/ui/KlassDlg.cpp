/*
 * Builds the class edit dialog over a KlassEdit: a name edit and four number edits with up-downs
 * bounded by KlassEdit's limits, filled from edit.Fields(). OK passes the five texts to
 * KlassEdit::Ok. On failure the error shows in the status bar and focus goes to the control
 * KlassEdit names. Esc or closing the window calls KlassEdit::Cancel.
 */
#include "registers/ui/KlassDlg.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStatusBar>

#include "common/ui/FormParts.h"
#include "common/ui/FormScale.h"
#include "common/ui/QtText.h"

namespace ligora::registers::ui {

TklassDlg::TklassDlg(QWidget* owner, KlassEdit& edit, int formScale) : QDialog(owner), edit_(edit) {
  setObjectName("klassDlg");
  setWindowTitle("klass/division");

  using E = KlassEdit;
  edKlass = MakeEdit(this, "edKlass", "klass/division inomtävlingen/turneringen", E::kNameLen);
  edOmg = MakeNumberEdit(this, "edOmg",
                         "antal omgångar i klassen (inbördes möten, normalt två, hemma och borta)",
                         E::kNumberLen);
  edWin = MakeNumberEdit(this, "edWin", "antal poäng för vunnen match", E::kNumberLen);
  edOavg = MakeNumberEdit(this, "edOavg", "antal poäng för ovagjord match", E::kNumberLen);
  edNummerStart = MakeNumberEdit(this, "edNummerStart",
                                 "starta på detta nummer för lagets nummer för identifikation mm",
                                 E::kNumberLen);

  auto* form = new QFormLayout;
  form->addRow(QString::fromUtf8("klass/division"), edKlass);
  form->addRow(QString::fromUtf8("omgångar"),
               WithUpDown(this, edOmg, udOmg, "udOmg", E::kOmgMin, E::kOmgMax));
  form->addRow(QString::fromUtf8("vinstpoäng"),
               WithUpDown(this, edWin, udWin, "udWin", E::kPointsMin, E::kPointsMax));
  form->addRow(QString::fromUtf8("poängoavg"),
               WithUpDown(this, edOavg, udOavg, "udOavg", E::kPointsMin, E::kPointsMax));
  form->addRow(
      QString::fromUtf8("nrstart"),
      WithUpDown(this, edNummerStart, udNummerStart, "udNummerStart", E::kStartMin, E::kStartMax));

  QHBoxLayout* buttons = OkCancelRow(this, BitBtn1, "BitBtn1", BitBtn2, "BitBtn2");
  StatusBar1 = MakeStatusBar(this);
  LayOutForm(this, form, nullptr, buttons, StatusBar1);
  setMinimumWidth(420);

  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });

  ApplyFormScale(this, formScale);
  const KlassFields f = edit.Fields();
  edKlass->setText(qs(f.klass));
  edOmg->setText(qs(f.omg));
  edWin->setText(qs(f.win));
  edOavg->setText(qs(f.oavg));
  edNummerStart->setText(qs(f.nummerStart));
}

KlassFields TklassDlg::fields() const {
  return {cp(edKlass->text()), cp(edOmg->text()), cp(edWin->text()), cp(edOavg->text()),
          cp(edNummerStart->text())};
}

// Maps KlassEdit's error focus to its edit. Any other value gives nullptr, and then focus stays
// where it is.
QLineEdit* TklassDlg::control(KlassControl c) const {
  switch (c) {
    case KlassControl::Klass:
      return edKlass;
    case KlassControl::Omg:
      return edOmg;
    case KlassControl::Win:
      return edWin;
    case KlassControl::Oavg:
      return edOavg;
    case KlassControl::NummerStart:
      return edNummerStart;
    default:
      return nullptr;
  }
}

// The dialog closes only when KlassEdit accepts the texts. Otherwise it stays open, showing the
// error and focusing the named edit, with no text selected.
void TklassDlg::BitBtn1Click() {
  if (edit_.Ok(fields())) {
    accept();
    return;
  }
  StatusBar1->showMessage(qs(edit_.Error()));
  if (QLineEdit* c = control(edit_.Focus())) c->setFocus();
}

// Cancel reaches KlassEdit before the dialog closes, so the edit hears of every close that is not
// OK.
void TklassDlg::reject() {
  edit_.Cancel();
  QDialog::reject();
}

bool TklassDlg::event(QEvent* e) {
  // A hint's status tip goes to the form's status bar. An empty tip brings back KlassEdit's
  // current error instead of blanking the bar.
  if (ShowStatusTip(e, StatusBar1, qs(edit_.Error()))) return true;
  return QDialog::event(e);
}

}  // namespace ligora::registers::ui
