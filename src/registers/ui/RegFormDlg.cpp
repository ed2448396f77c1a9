/*
 * Shows a register as a list with buttons and leaves every decision to the register. The
 * constructor only builds and connects widgets, because the register may be a subclass member not
 * yet built. Start, called by the subclass once it is, sets the title and selection mode, fills
 * the register's list under a wait cursor, scales the form and mirrors the list. Each button
 * pushes the list's selection into the register, calls the register's matching click method and
 * mirrors the register back with SyncFromRegister. Printing goes through PrintReport, with a
 * report host attached to the register only while it prints.
 */
#include "registers/ui/RegFormDlg.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QVBoxLayout>

#include "common/ui/FormParts.h"
#include "common/ui/FormScale.h"
#include "common/ui/QtText.h"
#include "common/ui/RowHeight.h"
#include "print/ReportWriter.h"
#include "print/ui/ReportPrint.h"
#include "registers/RegisterPrint.h"

namespace ligora::registers::ui {

TERegFormDlg::TERegFormDlg(QWidget* owner, TERegister& reg, int formScale)
    : QDialog(owner), reg_(reg), formScale_(formScale) {
  setObjectName("ERegFormDlg");
  // `reg` may still be under construction (a subclass member): nothing here reads it.
  setSizeGripEnabled(true);

  ERegListBox = new QListWidget(this);
  ERegListBox->setObjectName("ERegListBox");
  UseTallRows(ERegListBox);               // room for Å Ä Ö
  ERegListBox->setSortingEnabled(false);  // the register keeps the line order
  SetHint(ERegListBox, "dubbelklicka för att ändra vald registerpost");
  ERegListBox->setMinimumSize(440, 320);

  newbtn = MakeButton(this, "newbtn", "&Ny", "lägg in en ny registerpost");
  changebtn = MakeButton(this, "changebtn", "&Ändra", "ändra den valda  registerposten");
  deletebtn = MakeButton(this, "deletebtn", "&Radera", "radera den valda registerposten");
  printbtn = MakeButton(this, "printbtn", "S&kriv", "skriv ut valda etiketter");
  closebtn = MakeButton(this, "closebtn", "&Stäng", "stäng och återgå");
  // Close is the default button, so Enter closes the register unless a button with focus takes it.
  closebtn->setDefault(true);

  StatusBar1 = MakeStatusBar(this);

  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {newbtn, changebtn, deletebtn, printbtn}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(closebtn);
  auto* body = new QHBoxLayout;
  body->addWidget(ERegListBox, 1);
  body->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body, 1);
  layout->addWidget(StatusBar1);
  layout->setContentsMargins(6, 6, 6, 0);

  connect(newbtn, &QPushButton::clicked, this, [this] { newbtnClick(); });
  connect(changebtn, &QPushButton::clicked, this, [this] { changebtnClick(); });
  connect(deletebtn, &QPushButton::clicked, this, [this] { deletebtnClick(); });
  connect(printbtn, &QPushButton::clicked, this, [this] { printbtnClick(); });
  // Closing always reports Accepted; reject does the same, so Esc and the close box count as
  // closing too.
  connect(closebtn, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
  connect(ERegListBox, &QListWidget::itemSelectionChanged, this, [this] { pushSelection(); });
  connect(ERegListBox, &QListWidget::clicked, this, [this] { ERegListBoxClick(); });
  connect(ERegListBox, &QListWidget::itemDoubleClicked, this, [this] { ERegListBoxDblClick(); });
}

void TERegFormDlg::Start() {
  setWindowTitle(qs(reg_.Caption));
  reg_.multi = true;
  ERegListBox->setSelectionMode(reg_.multi ? QAbstractItemView::ExtendedSelection
                                           : QAbstractItemView::SingleSelection);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The wait cursor is set just around FillList and always restored after it; the list widget
  // itself is filled later, by SyncFromRegister.
  reg_.FillList();
  QApplication::restoreOverrideCursor();
  ApplyFormScale(this, formScale_);
  // The list font is set after scaling and takes the dialog's point size, or 10 when the size is
  // given in pixels and pointSizeF returns -1.
  QFont listFont("Courier New");
  listFont.setStyleHint(QFont::Monospace);
  listFont.setFixedPitch(true);
  listFont.setBold(true);
  listFont.setPointSizeF(font().pointSizeF() > 0 ? font().pointSizeF() : 10);
  ERegListBox->setFont(listFont);
  SyncFromRegister();
}

void TERegFormDlg::SyncFromRegister() {
  syncing_ = true;
  // The list is rebuilt from scratch on each sync, so line text, order and selection come from the
  // register alone.
  ERegListBox->clear();
  for (const RegLine& line : reg_.Lines()) ERegListBox->addItem(qs(line.text));
  for (int i = 0; i < reg_.Count(); ++i) ERegListBox->item(i)->setSelected(reg_.Selected(i));
  if (reg_.ItemIndex() >= 0) {
    // NoUpdate moves the current row without changing the selection just copied in, and the row is
    // scrolled into view.
    ERegListBox->setCurrentRow(reg_.ItemIndex(), QItemSelectionModel::NoUpdate);
    ERegListBox->scrollToItem(ERegListBox->item(reg_.ItemIndex()));
  }
  StatusBar1->showMessage(qs(reg_.Status()));
  syncing_ = false;
}

void TERegFormDlg::pushSelection() {
  // clear and setSelected in SyncFromRegister raise itemSelectionChanged; syncing_ keeps those
  // from being written back half-done.
  if (syncing_) return;
  for (int i = 0; i < ERegListBox->count() && i < reg_.Count(); ++i)
    reg_.SetSelected(i, ERegListBox->item(i)->isSelected());
  // currentRow is -1 when no row is current, and that is passed on unchanged.
  reg_.SetItemIndex(ERegListBox->currentRow());
}

void TERegFormDlg::reject() {
  done(QDialog::Accepted);
}

bool TERegFormDlg::event(QEvent* e) {
  if (e->type() == QEvent::StatusTip) {
    // Hints while the mouse is over a control; the register's text again when it leaves.
    const QString tip = static_cast<QStatusTipEvent*>(e)->tip();
    StatusBar1->showMessage(tip.isEmpty() ? qs(reg_.Status()) : tip);
    return true;
  }
  return QDialog::event(e);
}

void TERegFormDlg::newbtnClick() {
  pushSelection();
  reg_.NewClick();
  SyncFromRegister();
}

void TERegFormDlg::changebtnClick() {
  pushSelection();
  reg_.ChangeClick();
  SyncFromRegister();
}

void TERegFormDlg::deletebtnClick() {
  pushSelection();
  reg_.DeleteClick();
  SyncFromRegister();
}

void TERegFormDlg::ERegListBoxClick() {
  pushSelection();
  reg_.ListClick();
  // A single click only refreshes the status text; the list itself is not rebuilt.
  StatusBar1->showMessage(qs(reg_.Status()));
}

void TERegFormDlg::ERegListBoxDblClick() {
  pushSelection();
  // A double click does the same as "&Ändra" on the line clicked.
  reg_.ChangeClick();
  SyncFromRegister();
}

void TERegFormDlg::printbtnClick() {
  pushSelection();
  // Nothing is printed, and nothing is redisplayed, when no line is selected after the push.
  if (reg_.SelCount() == 0) return;
  PrintSelected();
}

void TERegFormDlg::PrintSelected() {
  if (!printing_.writer) {
    reg_.PrintClick();  // no report writer: StartPrint declines
    SyncFromRegister();
    return;
  }
  print::ui::PrintReport(
      this, printing_.setting,
      [this](QPrinter& printer, print::ReportProgress* progress) {
        // The host lives on the stack of this callback, and the register holds it only while
        // PrintClick runs. It is cleared afterwards so the register keeps no pointer to it.
        WriterReportHost host(*printing_.writer, printing_.setting, &printer, progress,
                              printing_.mainCaption);
        reg_.SetReportHost(&host);
        reg_.PrintClick();
        reg_.SetReportHost(nullptr);
      },
      false, formScale_);
  // The register's list and status are shown again after printing, whatever the outcome.
  SyncFromRegister();
}

}  // namespace ligora::registers::ui
