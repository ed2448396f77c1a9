#include "reports/ui/TIcalDlg.h"

#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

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
  edKatalog = new QLineEdit(QString::fromStdString(folder), this);
  edKatalog->setObjectName("edKatalog");
  edKatalog->setMinimumWidth(320);
  bnKatalog = new QPushButton(QString::fromUtf8("välj..."), this);
  bnKatalog->setObjectName("bnKatalog");
  auto* folderRow = new QHBoxLayout;
  folderRow->addWidget(edKatalog, 1);
  folderRow->addWidget(bnKatalog);
  form->addRow("katalog", folderRow);
  edMinuter = new QSpinBox(this);
  edMinuter->setObjectName("edMinuter");
  edMinuter->setRange(1, config::kMaxCalendarMinutes);
  edMinuter->setValue(minutes);
  edMinuter->setSuffix(" min");
  form->addRow(QString::fromUtf8("matchens längd"), edMinuter);
  top->addLayout(form);

  okButton = new QPushButton("OK", this);
  okButton->setObjectName("okButton");
  okButton->setDefault(true);
  cancelButton = new QPushButton("Avbryt", this);
  cancelButton->setObjectName("cancelButton");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(okButton);
  buttons->addWidget(cancelButton);
  top->addLayout(buttons);

  connect(bnKatalog, &QPushButton::clicked, this, &TIcalDlg::bnKatalogClick);
  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
  ApplyFormScale(this, formScale);
}

std::string TIcalDlg::folder() const {
  return edKatalog->text().trimmed().toStdString();
}

int TIcalDlg::minutes() const {
  return edMinuter->value();
}

void TIcalDlg::bnKatalogClick() {
  const QString dir =
      QFileDialog::getExistingDirectory(this, QString::fromUtf8("Välj katalog"), edKatalog->text());
  if (!dir.isEmpty()) edKatalog->setText(QDir::toNativeSeparators(dir));
}

}  // namespace ligora::reports::ui
