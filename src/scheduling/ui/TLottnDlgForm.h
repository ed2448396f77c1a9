#pragma once
// The dialog "spelfördelning" (TLottnDlgForm): what the competition holds, the play times and
// matches per play time wanted, the orders, the repair steps, the mask and output files. Its
// rules are DrawSetup's; the file dialogs are the import/export framework's.
#include <QDialog>
#include <functional>
#include <string>

#include "scheduling/DrawCommand.h"
#include "scheduling/DrawSetup.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;

namespace ligora {
class TUpDown;
}

namespace ligora::scheduling::ui {

class TLottnDlgForm : public QDialog {
  Q_OBJECT
 public:
  // `chooser` shows the file dialogs that `files` asks for; `rememberFolder` keeps a chosen
  // file's folder for the next file dialog.
  TLottnDlgForm(QWidget* owner, DrawSettings& lrec, DrawSession& session, Messages& messages,
                ScheduleFiles& files, textfile::FileChooser& chooser,
                std::function<void(const std::string&)> rememberFolder, int formScale);

  DrawForm form() const;

  // "aktuella värden"
  QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr,
            *Edit5 = nullptr;
  // "önskade"
  QLineEdit* Edit8 = nullptr;
  ligora::TUpDown* UpDown8 = nullptr;
  QLineEdit* Edit10 = nullptr;
  ligora::TUpDown* UpDown10 = nullptr;
  // "tillåtna"
  QLineEdit *Edit11 = nullptr, *Edit12 = nullptr, *Edit13 = nullptr, *Edit14 = nullptr,
            *Edit15 = nullptr;
  // "sorteringar"
  QCheckBox* CheckBox1 = nullptr;
  QLineEdit* Edit9 = nullptr;
  ligora::TUpDown* UpDown1 = nullptr;
  QRadioButton* RadioGroup1[2] = {};
  QRadioButton* RadioGroup2[2] = {};
  QPushButton* bnMaskfil = nullptr;
  QLineEdit* Edit7 = nullptr;
  QPushButton* bnUtfil = nullptr;
  QLineEdit* Edit6 = nullptr;
  QCheckBox* CheckBoxOptimise = nullptr;  // "optimera placeringen"
  QCheckBox* CheckBoxUnplaced = nullptr;  // "lista ej placerade matcher"
  QPushButton* okButton = nullptr;
  QPushButton* cancelButton = nullptr;
  QStatusBar* StatusBar1 = nullptr;

 private:
  void Edit8Change();
  void Edit10Change();
  void bnUtfilClick();
  void bnMaskfilClick();
  void okButtonClick();
  // Couples when the user has finished typing or stepped with the arrows.
  void couple(QLineEdit* edit, void (TLottnDlgForm::*change)());
  void showCoupled(TimesAndGames tg);
  // The edit's path; a bare name is taken in the folder the dialog offered.
  std::string pathIn(const QLineEdit* e) const;
  void chooseFile(bool output, QLineEdit* e);

  DrawSettings& lrec_;
  DrawSession& session_;
  Messages& messages_;
  ScheduleFiles& files_;
  textfile::FileChooser& chooser_;
  std::function<void(const std::string&)> rememberFolder_;
  std::string folder_;  // of the output offered: where a bare file name goes
  bool updating_ = false;
};

// TLottnDlgForm as the command's dialog.
class QtDrawDialog : public DrawDialog {
 public:
  QtDrawDialog(QWidget* owner, DrawSession& session, Messages& messages, ScheduleFiles& files,
               textfile::FileChooser& chooser,
               std::function<void(const std::string&)> rememberFolder, int formScale);
  bool Run(DrawSettings& lrec) override;

 private:
  QWidget* owner_;
  DrawSession& session_;
  Messages& messages_;
  ScheduleFiles& files_;
  textfile::FileChooser& chooser_;
  std::function<void(const std::string&)> rememberFolder_;
  int formScale_;
};

}  // namespace ligora::scheduling::ui
