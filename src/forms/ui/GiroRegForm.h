#pragma once
// The giro registers' windows: the register (TEGiroRegForm, "giroregister") and the three form
// dialogs, which share one base and differ only in their controls' names and which fields
// they show:
//
//   field      TplusgiroDlg        TpostgiroDlg        TbankgiroDlg
//   gtxt       Memo2               Memo2               girotext
//   gadrtxt    Memo1 (centred)     Memo1               giroadress
//   TillG      Edit2               Edit2               tillgiro
//   Mottagare  Edit3               Edit3               tillnamn1
//   Lnr        Edit5               Edit5               tillnamn2
//   EgetKonto  Edit4               Edit4               frombankgiro
//   AttBetala  SpinEdit2 0..999999 step 5, 0..9999, attbetala 0..999999
//   Referens   -                   Edit1               -
//   copies     SpinEdit1 1..99 in all three
//
// Rules: TEGiroRegister and GiroEdit.
#include <QDialog>
#include <QFont>
#include <functional>

#include "forms/GiroRegister.h"
#include "forms/ui/LabelPrint.h"
#include "registers/ui/RegFormDlg.h"

class QLineEdit;
class QPushButton;
class QSpinBox;
class QStatusBar;
class QTextEdit;

namespace ligora::forms::ui {

// The label setting's fonts: large for the single-line fields and the amount, medium for the
// memos and the account fields.
struct GiroFonts {
  QFont large, medium;
};

// "utskrift": the form as stored, its kind and the copies.
using GiroPrint = std::function<void(const TGiroRec& form, GiroKind kind, int copies)>;

class TGiroDlg : public QDialog {
  Q_OBJECT
 public:
  struct Names {
    const char* dialog;
    const char* caption;
    const char *gtxt, *gadrtxt, *tillG, *mottagare, *lnr, *egetKonto, *amount, *referens;
  };
  TGiroDlg(QWidget* owner, GiroEdit& edit, const Names& names, const GiroFonts& fonts,
           int formScale, GiroPrint print);

  GiroFields fields() const;

  QTextEdit* gtxt = nullptr;
  QTextEdit* gadrtxt = nullptr;
  QLineEdit* tillG = nullptr;
  QLineEdit* mottagare = nullptr;
  QLineEdit* lnr = nullptr;
  QLineEdit* egetKonto = nullptr;
  QLineEdit* referens = nullptr;  // postgiro only
  QSpinBox* amount = nullptr;
  QSpinBox* SpinEdit1 = nullptr;  // copies
  QPushButton* okButton = nullptr;
  QPushButton* cancelButton = nullptr;
  QPushButton* printButton = nullptr;
  QStatusBar* StatusBar1 = nullptr;

 public slots:
  void reject() override;

 protected:
  bool event(QEvent* e) override;

 private:
  void okClick();
  void printClick();
  GiroEdit& edit_;
  GiroPrint print_;
};

class TplusgiroDlg : public TGiroDlg {
  Q_OBJECT
 public:
  TplusgiroDlg(QWidget* owner, GiroEdit& edit, const GiroFonts& fonts, int formScale,
               GiroPrint print);
};

class TpostgiroDlg : public TGiroDlg {
  Q_OBJECT
 public:
  TpostgiroDlg(QWidget* owner, GiroEdit& edit, const GiroFonts& fonts, int formScale,
               GiroPrint print);
};

class TbankgiroDlg : public TGiroDlg {
  Q_OBJECT
 public:
  TbankgiroDlg(QWidget* owner, GiroEdit& edit, const GiroFonts& fonts, int formScale,
               GiroPrint print);
};

class TEGiroRegForm : public registers::ui::TERegFormDlg, private GiroEditor {
  Q_OBJECT
 public:
  TEGiroRegForm(QWidget* owner, FormFile& file, Messages& messages, GiroKind kind, int formScale,
                LabelPrinting printing);
  TEGiroRegister& Forms() { return reg_; }

 private:
  int Run(GiroEdit& edit) override;
  TEGiroRegister reg_;
  Messages& messages_;
  LabelPrinting printing_;
};

// "plusgiro", "postgiro", "bankgiro" from the menu: the register of that kind in the data
// directory, its file created when missing. When it cannot be opened, "fel med girofilerna" is
// the pending message. The register's own "S&kriv" lists the chosen forms on `listing`.
void OpenGiroRegister(QWidget* owner, store::Isam& isam, const std::string& dataDir,
                      Messages& messages, GiroKind kind, int formScale,
                      const LabelPrinting& printing,
                      const registers::ui::RegisterPrinting& listing = {});

}  // namespace ligora::forms::ui
