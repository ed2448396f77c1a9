#include "website/ui/TPublishDlg.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Cp1252.h"
#include "common/ui/FormScale.h"
#include "config/LigoraIni.h"
#include "config/SettingsPaths.h"
#include "website/Publish.h"

namespace ligora::website::ui {

TPublishDlg::TPublishDlg(QWidget* parent, const std::string& folder, bool leaders, int formScale)
    : QDialog(parent) {
  setObjectName("TPublishDlg");
  setWindowTitle("publicera webbplats");
  auto* top = new QVBoxLayout(this);
  auto* intro = new QLabel(
      QString::fromUtf8("Tävlingen som webbplats i en katalog: tabeller, spelprogram, resultat "
                        "och lagens kalendrar, för valfri webbserver. Bara ändrade filer skrivs."),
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
  top->addLayout(form);
  cbLedare = new QCheckBox(QString::fromUtf8("visa ledarnas namn"), this);
  cbLedare->setObjectName("cbLedare");
  cbLedare->setChecked(leaders);
  top->addWidget(cbLedare);

  okButton = new QPushButton("publicera", this);
  okButton->setObjectName("okButton");
  okButton->setDefault(true);
  cancelButton = new QPushButton("Avbryt", this);
  cancelButton->setObjectName("cancelButton");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(okButton);
  buttons->addWidget(cancelButton);
  top->addLayout(buttons);

  connect(bnKatalog, &QPushButton::clicked, this, &TPublishDlg::bnKatalogClick);
  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
  ApplyFormScale(this, formScale);
}

std::string TPublishDlg::folder() const {
  return edKatalog->text().trimmed().toStdString();
}

bool TPublishDlg::leaders() const {
  return cbLedare->isChecked();
}

void TPublishDlg::bnKatalogClick() {
  const QString dir =
      QFileDialog::getExistingDirectory(this, QString::fromUtf8("Välj katalog"), edKatalog->text());
  if (!dir.isEmpty()) edKatalog->setText(QDir::toNativeSeparators(dir));
}

void RunPublishCommand(QWidget* owner, league::LeagueDb& db, Messages& messages, Progress& progress,
                       Clock& clock, int formScale) {
  const auto iniFile = config::LigoraIni::PathIn(config::SettingsPaths::FromEnvironment());
  config::LigoraIni ini = config::LigoraIni::Load(iniFile);
  TPublishDlg dlg(owner, ini.publishFolder(), ini.publishLeaders(), formScale);
  if (dlg.exec() != QDialog::Accepted) return;
  ini.setPublishFolder(dlg.folder());
  ini.setPublishLeaders(dlg.leaders());
  // The choice is only a convenience for next time: a settings file that cannot be written
  // does not stop the publication.
  static_cast<void>(ini.Save(iniFile));
  const PublishResult r = PublishSite(db, messages, progress, clock,
                                      {dlg.folder(), dlg.leaders(), ini.calendarMinutes()});
  if (r.ok() || r.outcome.cancelled)
    messages.setMyMsg(r.message);
  else
    messages.ShowMessageText(200, r.message);
}

}  // namespace ligora::website::ui
