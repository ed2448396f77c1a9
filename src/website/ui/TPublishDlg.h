#pragma once
// "publicera webbplats": the folder the website goes to and whether leaders' names are shown
// (off unless the organiser ticks it), then the publication with its progress window.
#include <QDialog>
#include <string>

#include "common/Clock.h"
#include "common/Messages.h"
#include "common/Progress.h"
#include "league/LeagueDb.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace ligora::website::ui {

class TPublishDlg : public QDialog {
  Q_OBJECT
 public:
  TPublishDlg(QWidget* parent, const std::string& folder, bool leaders, int formScale);

  std::string folder() const;  // UTF-8
  bool leaders() const;

  QLineEdit* edKatalog = nullptr;
  QPushButton* bnKatalog = nullptr;
  QCheckBox* cbLedare = nullptr;
  QPushButton* okButton = nullptr;
  QPushButton* cancelButton = nullptr;
};

// The menu command: the dialog (folder and tick kept in ligora.ini), then PublishSite. The
// closing line or the reason goes to MyMsg; a failure is also shown in a box.
void RunPublishCommand(QWidget* owner, league::LeagueDb& db, Messages& messages, Progress& progress,
                       Clock& clock, int formScale);

}  // namespace ligora::website::ui
