#pragma once
// The "ical" export of the team schedule display: the folder the teams' calendar files go to,
// and the length of a match (stored in ligora.ini when the export runs).
#include <QDialog>
#include <string>

class QLineEdit;
class QPushButton;
class QSpinBox;

namespace ligora::reports::ui {

class TIcalDlg : public QDialog {
  Q_OBJECT
 public:
  // folder: where to start (UTF-8); minutes: the stored length.
  TIcalDlg(QWidget* parent, const std::string& folder, int minutes, int formScale);

  std::string folder() const;  // UTF-8
  int minutes() const;

  QLineEdit* edKatalog = nullptr;
  QPushButton* bnKatalog = nullptr;
  QSpinBox* edMinuter = nullptr;
  QPushButton* okButton = nullptr;
  QPushButton* cancelButton = nullptr;
};

}  // namespace ligora::reports::ui
