#pragma once
// The label register window (TEEtikettRegForm, "etikettregister") and its edit form
// (TEtikettDlg, "etikett"). Rules: TEEtikettRegister and EtikettEdit.
#include <QDialog>
#include <QFont>

#include "forms/LabelRegister.h"
#include "forms/ui/LabelPrint.h"
#include "registers/ui/RegFormDlg.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTextEdit;

namespace ligora {
class TUpDown;
}

namespace ligora::forms::ui {

class TEtikettDlg : public QDialog {
  Q_OBJECT
 public:
  // memoFont: the label setting's medium font. print: "S&kriv" with the text and copies.
  TEtikettDlg(QWidget* owner, EtikettEdit& edit, const QFont& memoFont, int formScale,
              std::function<void(const std::string& text, int copies)> print);

  // The memo's text (cp1252, lines separated by '\n').
  std::string memoText() const;
  int copies() const;
  // A picture file was chosen (the file dialog, or a test).
  void choosePicture(const std::string& file);

  QTextEdit* etikettMemo = nullptr;
  QLabel* Image1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  ligora::TUpDown* UpDown1 = nullptr;
  QPushButton* printbtn = nullptr;
  QPushButton* okButton = nullptr;
  QPushButton* cancelButton = nullptr;
  QStatusBar* StatusBar1 = nullptr;

 public slots:
  void accept() override;
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  bool event(QEvent* e) override;

 private:
  void showPicture();
  EtikettEdit& edit_;
  std::function<void(const std::string&, int)> print_;
  QString status_;
};

class TEEtikettRegForm : public registers::ui::TERegFormDlg, private EtikettEditor {
  Q_OBJECT
 public:
  TEEtikettRegForm(QWidget* owner, FormFile& file, Messages& messages, int formScale,
                   LabelPrinting printing);
  TEEtikettRegister& Labels() { return reg_; }

 protected:
  void PrintSelected() override;

 private:
  int Run(EtikettEdit& edit) override;
  void printText(const std::string& text, int copies);
  TEEtikettRegister reg_;
  Messages& messages_;
  LabelPrinting printing_;
};

// "etikettregister" from the menu: the register of the data directory, its file created when
// missing. When it cannot be opened, "fel med Etikettfilerna" is the pending message.
void OpenLabelRegister(QWidget* owner, store::Isam& isam, const std::string& dataDir,
                       Messages& messages, int formScale, const LabelPrinting& printing);

}  // namespace ligora::forms::ui
