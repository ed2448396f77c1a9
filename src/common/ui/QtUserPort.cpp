/*
 * Puts the UserPort questions, number entry, beep and progress windows in front of the user as
 * modal Qt dialogs parented to owner_, turning cp1252 captions and texts into QStrings with qs.
 * Message boxes stay on top, carry Swedish button texts and map the button pressed back to an
 * Answer. openProgress and progressStackEmpty work as a pair: the first window of a stack disables
 * the owner and may set a wait cursor, and the empty stack undoes both.
 */
#include "common/ui/QtUserPort.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

#include "common/TextUtils.h"
#include "common/ui/CountForm.h"
#include "common/ui/FormScale.h"
#include "common/ui/QtText.h"

namespace ligora {

Answer QtUserPort::showBox(BoxKind kind, const std::string& caption, const std::string& text) {
  // owner_ is a QPointer, so an owner already destroyed leaves it null and the box opens as a
  // window of its own.
  QMessageBox box(owner_);
  box.setWindowTitle(qs(caption));
  box.setText(qs(text));
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  switch (kind) {
    case BoxKind::Question:
      box.setIcon(QMessageBox::Question);
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      box.button(QMessageBox::Yes)->setText("&Ja");
      box.button(QMessageBox::No)->setText("&Nej");
      break;
    case BoxKind::Error:
      box.setIcon(QMessageBox::Critical);
      box.setStandardButtons(QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
      box.button(QMessageBox::Abort)->setText("&Avbryt");
      box.button(QMessageBox::Retry)->setText(QString::fromUtf8("&Försök igen"));
      box.button(QMessageBox::Ignore)->setText("&Ignorera");
      break;
    case BoxKind::Info:
      box.setIcon(QMessageBox::Warning);
      box.setStandardButtons(QMessageBox::Ok);
      break;
  }
  switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Abort: return Answer::Abort;
    case QMessageBox::Retry: return Answer::Retry;
    case QMessageBox::Ignore: return Answer::Ignore;
    case QMessageBox::Ok: return Answer::Ok;
    // Any result outside the buttons set above, such as a box closed without pressing one, reads
    // as No for a question and as Cancel for every other kind.
    default: return kind == BoxKind::Question ? Answer::No : Answer::Cancel;
  }
}

Answer QtUserPort::askDefaultNo(const std::string& caption, const std::string& text) {
  QMessageBox box(owner_);
  box.setWindowTitle(qs(caption));
  box.setText(qs(text));
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  box.setIcon(QMessageBox::Question);
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  box.button(QMessageBox::Yes)->setText("&Ja");
  box.button(QMessageBox::No)->setText("&Nej");
  // Enter and Escape both land on No, so only a deliberate Ja gives Yes, and any other close also
  // returns No.
  box.setDefaultButton(QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

bool QtUserPort::askNumber(const std::string& prompt, int& value) {
  QDialog dlg(owner_);
  dlg.setObjectName("numberDialog");
  dlg.setWindowTitle("Ange nummer");
  auto* layout = new QVBoxLayout(&dlg);
  auto* label = new QLabel(qs(Cut(prompt, 79)), &dlg);
  auto* edit = new QLineEdit(QString::number(value), &dlg);
  edit->setObjectName("numberEdit");
  // Five characters and the 0..99999 validator keep typed input to a non-negative number of at
  // most five digits.
  edit->setMaxLength(5);
  edit->setValidator(new QIntValidator(0, 99999, edit));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
  buttons->button(QDialogButtonBox::Cancel)->setText("Avbryt");
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
  layout->addWidget(label);
  layout->addWidget(edit);
  layout->addWidget(buttons);
  ApplyFormScale(&dlg, formScale_);
  // With the text selected, the first key typed replaces the shown value.
  edit->selectAll();
  if (dlg.exec() != QDialog::Accepted) return false;
  bool ok = false;
  // An edit left empty is acceptable to the validator but fails toInt, so the call returns false
  // and value keeps its old number.
  int v = edit->text().toInt(&ok);
  if (!ok) return false;
  value = v;
  return true;
}

void QtUserPort::beep() { QApplication::beep(); }

std::unique_ptr<ProgressView> QtUserPort::openProgress(const std::string& caption, int bars,
                                                       bool cancellable, bool firstOfStack) {
  // Only the first window of a stack disables the owner and sets the cursor; cursorSaved_ records
  // whether a cursor was pushed, so progressStackEmpty pops it exactly once, and a cancellable
  // stack, which pushed none, pops nothing.
  if (firstOfStack) {
    if (owner_) owner_->setEnabled(false);
    if (!cancellable) {
      QApplication::setOverrideCursor(Qt::WaitCursor);
      cursorSaved_ = true;
    }
  }
  return std::make_unique<TCountForm>(owner_, qs(caption), bars, cancellable, formScale_);
}

void QtUserPort::progressStackEmpty() {
  if (owner_) owner_->setEnabled(true);
  if (cursorSaved_) {
    QApplication::restoreOverrideCursor();
    cursorSaved_ = false;
  }
}

}  // namespace ligora
