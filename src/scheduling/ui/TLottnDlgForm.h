#pragma once
// The dialog "spelfördelning" (TLottnDlgForm): what the competition holds, the play times and
// matches per play time wanted, the orders, the repair steps, the mask and output files. Its
// rules are DrawSetup's; the file dialogs come in through a chooser.
#include <QDialog>
#include <functional>
#include <optional>
#include <string>

#include "scheduling/DrawCommand.h"
#include "scheduling/DrawSetup.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;

namespace ligora::registers::ui {
class TUpDown;
}

namespace ligora::scheduling::ui {

// A file dialog request: the save dialog (output) or the open dialog (mask).
struct FileRequest {
  bool save = false;
  std::string startPath;   // the edit's text: the dialog starts in its folder
  std::string filter;      // "export|*.*|" or "alla|*.*|"
  std::string defaultExt;  // "lot" or "msk"
};
// The chosen path (UTF-8), or nothing when cancelled.
using FileChooserFn = std::function<std::optional<std::string>(const FileRequest&)>;

class TLottnDlgForm : public QDialog {
  Q_OBJECT
 public:
  // `rememberFolder` keeps a chosen file's folder for the next file dialog.
  TLottnDlgForm(QWidget* owner, DrawSettings& lrec, DrawSession& session, Messages& messages,
                ScheduleFiles& files, FileChooserFn chooser,
                std::function<void(const std::string&)> rememberFolder, int formScale);

  DrawForm form() const;

  // "aktuella värden"
  QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr,
            *Edit5 = nullptr;
  // "önskade"
  QLineEdit* Edit8 = nullptr;
  registers::ui::TUpDown* UpDown8 = nullptr;
  QLineEdit* Edit10 = nullptr;
  registers::ui::TUpDown* UpDown10 = nullptr;
  // "tillåtna"
  QLineEdit *Edit11 = nullptr, *Edit12 = nullptr, *Edit13 = nullptr, *Edit14 = nullptr,
            *Edit15 = nullptr;
  // "sorteringar"
  QCheckBox* CheckBox1 = nullptr;
  QLineEdit* Edit9 = nullptr;
  registers::ui::TUpDown* UpDown1 = nullptr;
  QRadioButton* RadioGroup1[2] = {};
  QRadioButton* RadioGroup2[2] = {};
  QPushButton* bnMaskfil = nullptr;
  QLineEdit* Edit7 = nullptr;
  QPushButton* bnUtfil = nullptr;
  QLineEdit* Edit6 = nullptr;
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

  DrawSettings& lrec_;
  DrawSession& session_;
  Messages& messages_;
  ScheduleFiles& files_;
  FileChooserFn chooser_;
  std::function<void(const std::string&)> rememberFolder_;
  std::string folder_;  // of the output offered: where a bare file name goes
  bool updating_ = false;
};

// TLottnDlgForm as the command's dialog.
class QtDrawDialog : public DrawDialog {
 public:
  QtDrawDialog(QWidget* owner, DrawSession& session, Messages& messages, ScheduleFiles& files,
               FileChooserFn chooser, std::function<void(const std::string&)> rememberFolder,
               int formScale);
  bool Run(DrawSettings& lrec) override;

 private:
  QWidget* owner_;
  DrawSession& session_;
  Messages& messages_;
  ScheduleFiles& files_;
  FileChooserFn chooser_;
  std::function<void(const std::string&)> rememberFolder_;
  int formScale_;
};

// The platform's file dialogs for the requests above.
std::optional<std::string> ChooseWithQtDialog(QWidget* owner, const FileRequest& request);

}  // namespace ligora::scheduling::ui
