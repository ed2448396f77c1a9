/*
 * Builds the modal dialog of the grid window's "ical" export: a folder row and a match length in
 * minutes. The caller runs exec and, once it is accepted, reads folder() and minutes() from the
 * widgets.
 */
#include "reports/ui/TIcalDlg.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "common/ui/FormParts.h"
#include "common/ui/FormScale.h"
#include "config/LigoraIni.h"

namespace ligora::reports::ui {

TIcalDlg::TIcalDlg(QWidget* parent, const std::string& folder, int minutes, int formScale)
    : QDialog(parent) {
  setObjectName("TIcalDlg");
  setWindowTitle("ical");
  auto* top = new QVBoxLayout(this);
  auto* intro = new QLabel(QString::fromUtf8("Lagens spelprogram som kalenderfiler (.ics), en fil "
                                             "per lag, för kalenderprogram och telefoner."),
                           this);
  intro->setWordWrap(true);
  top->addWidget(intro);

  auto* form = new QFormLayout;
  form->addRow("katalog", FolderRow(this, folder, edKatalog, bnKatalog));
  edMinuter = new QSpinBox(this);
  edMinuter->setObjectName("edMinuter");
  // A stored length outside 1 to kMaxCalendarMinutes is pulled into that range by the spin box
  // when it is set below.
  edMinuter->setRange(1, config::kMaxCalendarMinutes);
  edMinuter->setValue(minutes);
  edMinuter->setSuffix(" min");
  form->addRow(QString::fromUtf8("matchens längd"), edMinuter);
  top->addLayout(form);

  top->addLayout(OkCancelRow(this, okButton, "okButton", cancelButton, "cancelButton", "OK"));
  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
  ApplyFormScale(this, formScale);
}

std::string TIcalDlg::folder() const {
  // Trimmed so that stray spaces around a typed path do not count. A field of only blanks gives an
  // empty string, which the export click refuses as a missing folder.
  return edKatalog->text().trimmed().toStdString();
}

int TIcalDlg::minutes() const {
  return edMinuter->value();
}

}  // namespace ligora::reports::ui
