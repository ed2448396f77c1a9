#pragma once
// The register dialog (TERegFormDlg): the list of a register with the buttons "&Ny", "&Ändra",
// "&Radera", "S&kriv" and "&Stäng". Every rule lives in the register (TERegister); the dialog
// mirrors its list and forwards clicks.
#include <QDialog>
#include <functional>

#include "print/PrintSetting.h"
#include "registers/Register.h"

class QListWidget;
class QPushButton;
class QStatusBar;

namespace ligora::print {
class ReportWriter;
}

namespace ligora::registers::ui {

// What a register listing is printed with; without a writer "S&kriv" does nothing.
struct RegisterPrinting {
  print::ReportWriter* writer = nullptr;
  print::PrintSetting setting;
  std::string mainCaption;  // cp1252: the main window's caption, first part of the title
};

class TERegFormDlg : public QDialog {
  Q_OBJECT
 public:
  // The register must outlive the dialog; Start() fills the list once the subclass is built.
  TERegFormDlg(QWidget* owner, TERegister& reg, int formScale);

  void SetPrinting(const RegisterPrinting& printing) { printing_ = printing; }
  TERegister& Register() { return reg_; }
  int FormScale() const { return formScale_; }

  // Shows the register's list, selection and status text.
  void SyncFromRegister();

  QListWidget* ERegListBox = nullptr;
  QPushButton* newbtn = nullptr;
  QPushButton* changebtn = nullptr;
  QPushButton* deletebtn = nullptr;
  QPushButton* printbtn = nullptr;
  QPushButton* closebtn = nullptr;
  QStatusBar* StatusBar1 = nullptr;

 public slots:
  void reject() override;  // "&Stäng" is also the cancel button: it closes with OK

 protected:
  // Fills the list (hourglass cursor) and scales the form.
  void Start();
  bool event(QEvent* e) override;
  // "S&kriv" with at least one line chosen: the register listing on the report setting. A
  // register that prints otherwise (labels) overrides it.
  virtual void PrintSelected();

 private:
  void pushSelection();
  void newbtnClick();
  void changebtnClick();
  void deletebtnClick();
  void printbtnClick();
  void ERegListBoxClick();
  void ERegListBoxDblClick();

  TERegister& reg_;
  int formScale_;
  RegisterPrinting printing_;
  bool syncing_ = false;
};

}  // namespace ligora::registers::ui
