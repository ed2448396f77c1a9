/*
 * Builds the publish dialog and runs the menu command around it. RunPublishCommand fills the
 * dialog from ligora.ini. Only after OK does it write the folder and the tick back there, then
 * hand them, with the ini's calendar length, to PublishSite. A cancelled dialog returns before
 * anything is saved or published. The dialog's folder() and leaders() are read after exec returns,
 * while the dialog object still exists.
 */
#include "website/ui/TPublishDlg.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Cp1252.h"
#include "common/ui/FormParts.h"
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
  // FolderRow is handed edKatalog and bnKatalog, and folder() later reads the line edit through
  // edKatalog.
  form->addRow("katalog", FolderRow(this, folder, edKatalog, bnKatalog));
  top->addLayout(form);
  cbLedare = new QCheckBox(QString::fromUtf8("visa ledarnas namn"), this);
  cbLedare->setObjectName("cbLedare");
  cbLedare->setChecked(leaders);
  top->addWidget(cbLedare);

  top->addLayout(
      OkCancelRow(this, okButton, "okButton", cancelButton, "cancelButton", "publicera"));
  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
  // Scaling runs last, after every widget of the dialog has been added.
  ApplyFormScale(this, formScale);
}

std::string TPublishDlg::folder() const {
  // Blanks typed around the path are dropped, and toStdString gives the UTF-8 that the header
  // promises.
  return edKatalog->text().trimmed().toStdString();
}

bool TPublishDlg::leaders() const {
  return cbLedare->isChecked();
}

void RunPublishCommand(QWidget* owner, league::LeagueDb& db, Messages& messages, Progress& progress,
                       Clock& clock, int formScale) {
  const auto iniFile = config::LigoraIni::PathIn(config::SettingsPaths::FromEnvironment());
  config::LigoraIni ini = config::LigoraIni::Load(iniFile);
  TPublishDlg dlg(owner, ini.publishFolder(), ini.publishLeaders(), formScale);
  // Cancel returns here, so ligora.ini and the website folder stay as they were.
  if (dlg.exec() != QDialog::Accepted) return;
  ini.setPublishFolder(dlg.folder());
  ini.setPublishLeaders(dlg.leaders());
  // The choice is only a convenience for next time: a settings file that cannot be written
  // does not stop the publication.
  static_cast<void>(ini.Save(iniFile));
  const PublishResult r = PublishSite(db, messages, progress, clock,
                                      {dlg.folder(), dlg.leaders(), ini.calendarMinutes()});
  // A cancelled publication is reported like a successful one, on the message line only. Any other
  // failure goes through ShowMessageText with its reason.
  if (r.ok() || r.outcome.cancelled)
    messages.setMyMsg(r.message);
  else
    messages.ShowMessageText(200, r.message);
}

}  // namespace ligora::website::ui
