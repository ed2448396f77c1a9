/*
 * Builds the giro form dialogs and the giro register window. One base dialog lays out the form's
 * memos, edits, amount spinner and copies spinner from a GiroEdit's fields. The three kinds only
 * pass it different control names and say whether a referens control exists. OK hands the fields
 * to GiroEdit::Ok and closes only when Ok accepts them; print stores the fields and then prints
 * the stored form; cancel or closing makes the edit discard. The register form opens one dialog
 * for each form edited, picks the dialog by the edit's kind and takes its fonts from the current
 * label setting.
 */
#include "forms/ui/GiroRegForm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTextEdit>
#include <QVBoxLayout>

#include "common/ui/FormParts.h"
#include "common/ui/FormScale.h"
#include "common/ui/QtText.h"
#include "forms/GiroLayout.h"

namespace ligora::forms::ui {
namespace {

using ligora::MakeButton;
using ligora::MakeEdit;
using ligora::SetHint;

// Plain text without wrapping; the alignment goes on the document's default option, so later typed
// text keeps it, and LimitMemo caps the text at what the record field holds.
QTextEdit* MakeMemo(QWidget* parent, const char* name, const QFont& font, size_t maxStored,
                    Qt::Alignment align) {
  auto* memo = new QTextEdit(parent);
  memo->setObjectName(name);
  memo->setAcceptRichText(false);
  memo->setLineWrapMode(QTextEdit::NoWrap);
  memo->setFont(font);
  QTextOption option = memo->document()->defaultTextOption();
  option.setAlignment(align);
  memo->document()->setDefaultTextOption(option);
  LimitMemo(memo, maxStored);
  return memo;
}

QSpinBox* MakeSpin(QWidget* parent, const char* name, int min, int max, int step) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(name);
  spin->setRange(min, max);
  spin->setSingleStep(step);
  return spin;
}

}  // namespace

TGiroDlg::TGiroDlg(QWidget* owner, GiroEdit& edit, const Names& n, const GiroFonts& fonts,
                   int formScale, GiroPrint print)
    : QDialog(owner), edit_(edit), print_(std::move(print)) {
  setObjectName(n.dialog);
  setWindowTitle(QString::fromUtf8(n.caption));
  const GiroKind kind = edit.kind();

  // Each memo's cap is one below its record field constant, and LimitMemo counts line breaks twice
  // toward it.
  gtxt = MakeMemo(this, n.gtxt, fonts.medium, TGiroRec::kGtxtField - 1, Qt::AlignLeft);
  gadrtxt = MakeMemo(this, n.gadrtxt, fonts.medium, TGiroRec::kGadrtxtField - 1, Qt::AlignHCenter);
  const int len = static_cast<int>(TGiroRec::kFieldLen);
  tillG = MakeEdit(this, n.tillG, "", len);
  mottagare = MakeEdit(this, n.mottagare, "", len);
  lnr = MakeEdit(this, n.lnr, "littera: skiljer flera blanketter till samma mottagare",
                 static_cast<int>(TGiroRec::kLnrLen));
  egetKonto = MakeEdit(this, n.egetKonto, "", len);
  // Range and step come from GiroEdit for this kind, so the spinner stops out-of-range amounts
  // before Ok sees them.
  amount = MakeSpin(this, n.amount, 0, GiroEdit::AmountMax(kind), GiroEdit::AmountStep(kind));
  SpinEdit1 = MakeSpin(this, "SpinEdit1", GiroEdit::kCopiesMin, GiroEdit::kCopiesMax, 1);
  for (QWidget* w : {static_cast<QWidget*>(mottagare), static_cast<QWidget*>(lnr),
                     static_cast<QWidget*>(amount)})
    w->setFont(fonts.large);
  egetKonto->setFont(fonts.medium);
  tillG->setFont(kind == GiroKind::plusgiro ? fonts.medium : fonts.large);

  auto* form = new QFormLayout;
  form->addRow(QString::fromUtf8("Meddelande."), gtxt);
  form->addRow(QString::fromUtf8("Avsändare."), gadrtxt);
  form->addRow(QString::fromUtf8("Till konto nr:"), tillG);
  form->addRow(QString::fromUtf8("Betalningsmottagare:"), mottagare);
  form->addRow(QString::fromUtf8("littera:"), lnr);
  form->addRow(QString::fromUtf8("Eget kontonr. vid girering:"), egetKonto);
  form->addRow(QString::fromUtf8("Att betala:"), amount);
  // Only the postgiro names give a referens control; the others pass nullptr, so referens stays
  // null and every later use checks it first.
  if (n.referens) {
    referens = MakeEdit(this, n.referens, "", len);
    referens->setFont(fonts.large);
    form->addRow(QString::fromUtf8("Referens:"), referens);
  }
  form->addRow(QString::fromUtf8("kopior:"), SpinEdit1);

  okButton = MakeButton(this, "okButton", "OK", "spara aktuell blankett i  registret och återvänd");
  okButton->setDefault(true);
  cancelButton = MakeButton(this, "cancelButton", "avbryt", "avbryt utan att spara");
  printButton =
      MakeButton(this, "printButton", "utskrift",
                 "utskrift av akutell postgiroblankett till vald skrivare enligt antal kopior");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(printButton);
  buttons->addStretch(1);
  buttons->addWidget(okButton);
  buttons->addWidget(cancelButton);
  StatusBar1 = ligora::MakeStatusBar(this);
  ligora::LayOutForm(this, form, nullptr, buttons, StatusBar1);

  connect(okButton, &QPushButton::clicked, this, [this] { okClick(); });
  connect(cancelButton, &QPushButton::clicked, this, &TGiroDlg::reject);
  connect(printButton, &QPushButton::clicked, this, [this] { printClick(); });

  // The copies count is not loaded from the fields, so SpinEdit1 starts at the minimum of its
  // range.
  const GiroFields f = edit.Fields();
  gtxt->setPlainText(qs(f.gtxt));
  gadrtxt->setPlainText(qs(f.gadrtxt));
  tillG->setText(qs(f.TillG));
  mottagare->setText(qs(f.Mottagare));
  lnr->setText(qs(f.Lnr));
  egetKonto->setText(qs(f.EgetKonto));
  if (referens) referens->setText(qs(f.Referens));
  amount->setValue(f.amount);
  resize(620, 560);
  ApplyFormScale(this, formScale);
}

GiroFields TGiroDlg::fields() const {
  GiroFields f = edit_.Fields();  // what this dialog does not show stays as it is
  f.gtxt = cp(gtxt->toPlainText());
  f.gadrtxt = cp(gadrtxt->toPlainText());
  f.TillG = cp(tillG->text());
  f.Mottagare = cp(mottagare->text());
  f.Lnr = cp(lnr->text());
  f.EgetKonto = cp(egetKonto->text());
  if (referens) f.Referens = cp(referens->text());
  f.amount = amount->value();
  // Copies are read back from the dialog even though they were never loaded into it.
  f.copies = SpinEdit1->value();
  return f;
}

void TGiroDlg::okClick() {
  // When Ok refuses the fields, the dialog stays open and shows edit_'s error in the status bar so
  // the user can correct them.
  if (edit_.Ok(fields())) {
    accept();
    return;
  }
  StatusBar1->showMessage(qs(edit_.Error()));
}

void TGiroDlg::printClick() {
  const GiroFields f = fields();
  // Storing first means the print callback gets edit_.form(), the record as stored, not the raw
  // control text; in Run, copies below 1 print nothing.
  edit_.Store(f);
  if (print_) print_(edit_.form(), edit_.kind(), f.copies);
}

void TGiroDlg::reject() {
  // Esc and the window's close button also end in reject, so every path out except OK tells the
  // edit to discard.
  edit_.Cancel();
  QDialog::reject();
}

bool TGiroDlg::event(QEvent* e) {
  // ShowStatusTip sees each event first, with edit_'s current error as its text; events it takes
  // are not passed on to QDialog.
  if (ligora::ShowStatusTip(e, StatusBar1, qs(edit_.Error()))) return true;
  return QDialog::event(e);
}

TplusgiroDlg::TplusgiroDlg(QWidget* owner, GiroEdit& edit, const GiroFonts& fonts, int formScale,
                           GiroPrint print)
    : TGiroDlg(owner, edit,
               {"plusgiroDlg", "plusgiroblankett", "Memo2", "Memo1", "Edit2", "Edit3", "Edit5",
                "Edit4", "SpinEdit2", nullptr},
               fonts, formScale, std::move(print)) {}

// This is the only dialog with a referens control (Edit1), and Run uses it for both postgiro
// kinds.
TpostgiroDlg::TpostgiroDlg(QWidget* owner, GiroEdit& edit, const GiroFonts& fonts, int formScale,
                           GiroPrint print)
    : TGiroDlg(owner, edit,
               {"postgiroDlg", "postgiroblankett", "Memo2", "Memo1", "Edit2", "Edit3", "Edit5",
                "Edit4", "SpinEdit2", "Edit1"},
               fonts, formScale, std::move(print)) {}

// Run uses this dialog for both bankgiro kinds.
TbankgiroDlg::TbankgiroDlg(QWidget* owner, GiroEdit& edit, const GiroFonts& fonts, int formScale,
                           GiroPrint print)
    : TGiroDlg(owner, edit,
               {"bankgiroDlg", "bankgiro", "girotext", "giroadress", "tillgiro", "tillnamn1",
                "tillnamn2", "frombankgiro", "attbetala", nullptr},
               fonts, formScale, std::move(print)) {}

// ---- TEGiroRegForm

TEGiroRegForm::TEGiroRegForm(QWidget* owner, FormFile& file, Messages& messages, GiroKind kind,
                             int formScale, LabelPrinting printing)
    : TERegFormDlg(owner, reg_, formScale),
      reg_(file, messages, kind, this),
      messages_(messages),
      printing_(std::move(printing)) {
  // Base classes are built before members, so the base receives reg_ before reg_ exists; Start
  // runs here, when reg_ is fully constructed.
  setObjectName("EGiroRegForm");
  Start();
}

int TEGiroRegForm::Run(GiroEdit& edit) {
  GiroFonts fonts;
  // Without a label setting the controls keep the default fonts; otherwise they use the printer's
  // large and medium fonts.
  if (printing_.job) {
    const LabelJob job = printing_.job();
    fonts = {DialogFont(job.printer.large), DialogFont(job.printer.medium)};
  }
  // The callback prints through this form's printing setting and messages; a copy count below 1
  // prints nothing.
  GiroPrint print = [this](const TGiroRec& form, GiroKind kind, int copies) {
    if (copies < 1) return;
    PrintOnLabels(this, printing_, messages_, FormScale(),
                  [&](LabelHost& host) { PrintGiroCopies(host, form, kind, copies); });
  };
  std::unique_ptr<TGiroDlg> dlg;
  // Postgiro1 and bankgiro1 reuse the postgiro and bankgiro dialogs.
  switch (edit.kind()) {
    case GiroKind::plusgiro:
      dlg = std::make_unique<TplusgiroDlg>(this, edit, fonts, FormScale(), print);
      break;
    case GiroKind::postgiro:
    case GiroKind::postgiro1:
      dlg = std::make_unique<TpostgiroDlg>(this, edit, fonts, FormScale(), print);
      break;
    case GiroKind::bankgiro:
    case GiroKind::bankgiro1:
      dlg = std::make_unique<TbankgiroDlg>(this, edit, fonts, FormScale(), print);
      break;
  }
  // Returns 1 for an accepted dialog and 2 for any other ending.
  return dlg->exec() == QDialog::Accepted ? 1 : 2;
}

void OpenGiroRegister(QWidget* owner, store::Isam& isam, const std::string& dataDir,
                      Messages& messages, GiroKind kind, int formScale,
                      const LabelPrinting& printing,
                      const registers::ui::RegisterPrinting& listing) {
  // The file and the form are locals that live only for the modal exec below.
  FormFile file(isam, messages, GiroFilePath(dataDir, kind), TGiroRec::kSize);
  if (!file.Open()) {
    messages.ShowMessageText(0, GiroFilesErrorText());
    return;
  }
  TEGiroRegForm form(owner, file, messages, kind, formScale, printing);
  // The listing is set after construction, so Start in the constructor runs before the listing is
  // available.
  form.SetPrinting(listing);
  form.exec();
}

}  // namespace ligora::forms::ui
