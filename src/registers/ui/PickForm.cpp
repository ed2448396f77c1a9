/*
 * Shows a PickForm as a modal list dialog and keeps its selection in step with the list in both
 * directions. pushSelection copies the list's selection into the PickForm, and sync copies the
 * PickForm's selection, the "all" button caption and the status text back into the widgets. The
 * syncing_ flag keeps the selection signals raised during sync from being pushed straight back. OK
 * pushes and accepts; the all button and a double click push, ask the PickForm, and then sync or
 * accept. QtPickRunner runs the dialog modally and reports whether it was accepted.
 */
#include "registers/ui/PickForm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QVBoxLayout>

#include "common/ui/FormParts.h"
#include "common/ui/FormScale.h"
#include "common/ui/QtText.h"
#include "common/ui/RowHeight.h"

namespace ligora::registers::ui {

TEPickForm::TEPickForm(QWidget* owner, PickForm& form, int formScale)
    : QDialog(owner), form_(form) {
  setObjectName("EPickForm");
  // A PickForm with an empty title gets "välj".
  setWindowTitle(form.Title().empty() ? QString::fromUtf8("välj") : qs(form.Title()));
  setSizeGripEnabled(true);

  EPickListBox = new QListWidget(this);
  EPickListBox->setObjectName("EPickListBox");
  UseTallRows(EPickListBox);               // room for Å Ä Ö
  EPickListBox->setSortingEnabled(false);  // the pick has placed the lines already
  // Extended selection (shift and control clicks) only when the pick allows many lines; otherwise
  // one line at a time.
  EPickListBox->setSelectionMode(form.Multi() ? QAbstractItemView::ExtendedSelection
                                              : QAbstractItemView::SingleSelection);
  EPickListBox->setMinimumSize(360, 300);

  okBtn = new QPushButton("OK", this);
  okBtn->setObjectName("okBtn");
  okBtn->setDefault(true);
  allbtn = new QPushButton(this);
  allbtn->setObjectName("allbtn");
  SetHint(allbtn, "väljer alla respektive ingen");
  allbtn->setEnabled(form.AllEnabled());
  // Only OK is a default button, so Enter always means OK, whichever button has focus.
  allbtn->setAutoDefault(false);
  cancelBtn = new QPushButton("Avbryt", this);
  cancelBtn->setObjectName("cancelBtn");
  SetHint(cancelBtn, "avbryt utan att fortsätta");
  cancelBtn->setAutoDefault(false);

  StatusBar1 = MakeStatusBar(this);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(okBtn);
  buttons->addWidget(allbtn);
  buttons->addStretch(1);
  buttons->addWidget(cancelBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(EPickListBox, 1);
  layout->addLayout(buttons);
  layout->addWidget(StatusBar1);
  layout->setContentsMargins(6, 6, 6, 0);

  connect(okBtn, &QPushButton::clicked, this, [this] {
    // The selection is pushed once more so the PickForm holds the list's final state when the
    // dialog closes.
    pushSelection();
    accept();
  });
  connect(cancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(allbtn, &QPushButton::clicked, this, [this] { allbtnClick(); });
  connect(EPickListBox, &QListWidget::itemSelectionChanged, this, [this] { pushSelection(); });
  connect(EPickListBox, &QListWidget::itemDoubleClicked, this, [this] { EPickListBoxDblClick(); });

  ApplyFormScale(this, formScale);
  QFont listFont("Courier New");
  listFont.setStyleHint(QFont::Monospace);
  listFont.setFixedPitch(true);
  listFont.setBold(true);
  // The font is set after scaling and takes the dialog's point size. pointSizeF is -1 when the
  // font size is given in pixels, and 10 is used then.
  listFont.setPointSizeF(font().pointSizeF() > 0 ? font().pointSizeF() : 10);
  EPickListBox->setFont(listFont);

  // Lines are added under syncing_ so selection signals during filling are not pushed back into
  // the PickForm.
  syncing_ = true;
  for (const PickForm::Line& l : form.Lines()) EPickListBox->addItem(qs(l.text));
  syncing_ = false;
  sync();
}

void TEPickForm::sync() {
  syncing_ = true;
  // Both counts bound the loop, so a list and a PickForm of different lengths never index past
  // either one.
  for (int i = 0; i < form_.Count() && i < EPickListBox->count(); ++i)
    EPickListBox->item(i)->setSelected(form_.Selected(i));
  allbtn->setText(qs(form_.AllCaption()));
  StatusBar1->showMessage(qs(form_.StatusText()));
  syncing_ = false;
}

void TEPickForm::pushSelection() {
  if (syncing_) return;
  for (int i = 0; i < form_.Count() && i < EPickListBox->count(); ++i)
    form_.SetSelected(i, EPickListBox->item(i)->isSelected());
}

void TEPickForm::allbtnClick() {
  pushSelection();
  form_.AllClick();
  sync();
}

void TEPickForm::EPickListBoxDblClick() {
  pushSelection();
  // The PickForm decides whether a double click closes the dialog; if it does not, its updated
  // state is shown.
  if (form_.DoubleClick()) {
    accept();
    return;
  }
  sync();
}

bool TEPickForm::event(QEvent* e) {
  if (e->type() == QEvent::StatusTip) {
    const QString tip = static_cast<QStatusTipEvent*>(e)->tip();
    // An empty tip, sent when the mouse leaves a control, brings back the PickForm's status text.
    StatusBar1->showMessage(tip.isEmpty() ? qs(form_.StatusText()) : tip);
    return true;
  }
  return QDialog::event(e);
}

bool QtPickRunner::Run(PickForm& form) {
  TEPickForm dialog(owner_, form, formScale_);
  // Runs modally; true only when OK or an accepting double click closed it.
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace ligora::registers::ui
