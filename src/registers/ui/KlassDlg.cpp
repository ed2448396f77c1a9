#include "registers/ui/KlassDlg.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "common/ui/FormScale.h"
#include "common/ui/QtText.h"
#include "registers/ui/FormParts.h"

namespace ligora::registers::ui {

namespace {

QWidget* WithUpDown(QWidget* parent, QLineEdit* edit, TUpDown*& ud, const char* name, int min,
                    int max) {
  auto* box = new QWidget(parent);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  edit->setParent(box);
  ud = new TUpDown(edit, min, max, box);
  ud->setObjectName(name);
  row->addWidget(edit, 1);
  row->addWidget(ud);
  return box;
}

}  // namespace

TklassDlg::TklassDlg(QWidget* owner, KlassEdit& edit, int formScale) : QDialog(owner), edit_(edit) {
  setObjectName("klassDlg");
  setWindowTitle("klass/division");

  using E = KlassEdit;
  edKlass = MakeEdit(this, "edKlass", "klass/division inomtävlingen/turneringen", E::kNameLen);
  edOmg = MakeEdit(this, "edOmg",
                   "antal omgångar i klassen (inbördes möten, normalt två, hemma och borta)",
                   E::kNumberLen);
  edWin = MakeEdit(this, "edWin", "antal poäng för vunnen match", E::kNumberLen);
  edOavg = MakeEdit(this, "edOavg", "antal poäng för ovagjord match", E::kNumberLen);
  edNummerStart =
      MakeEdit(this, "edNummerStart",
               "starta på detta nummer för lagets nummer för identifikation mm", E::kNumberLen);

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

  BitBtn1 = new QPushButton("OK", this);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setDefault(true);
  BitBtn2 = new QPushButton("Avbryt", this);
  BitBtn2->setObjectName("BitBtn2");
  BitBtn2->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);

  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName("StatusBar1");
  StatusBar1->setSizeGripEnabled(false);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);
  layout->addWidget(StatusBar1);
  layout->setContentsMargins(9, 9, 9, 0);
  setMinimumWidth(420);

  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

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

void TklassDlg::BitBtn1Click() {
  if (edit_.Ok(fields())) {
    accept();
    return;
  }
  StatusBar1->showMessage(qs(edit_.Error()));
  if (QLineEdit* c = control(edit_.Focus())) c->setFocus();
}

void TklassDlg::reject() {
  edit_.Cancel();
  QDialog::reject();
}

bool TklassDlg::event(QEvent* e) {
  if (ShowStatusTip(e, StatusBar1, qs(edit_.Error()))) return true;
  return QDialog::event(e);
}

}  // namespace ligora::registers::ui
