#include "results/ui/ResultForm.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/ui/FormParts.h"
#include "common/ui/FormScale.h"
#include "common/ui/QtText.h"
#include "results/ui/SlotGrid.h"

namespace ligora::ui {

using ligora::MakeStatusBar;
using ligora::SetHint;

TResultForm::TResultForm(QWidget* owner, ResultEdit& edit, int formScale)
    : QDialog(owner), edit_(edit) {
  setObjectName("ResultForm");
  setWindowTitle("resultatinmatning");

  cbSpeltider1 = new QComboBox(this);
  cbSpeltider1->setObjectName("cbSpeltider1");
  SetHint(cbSpeltider1, "välj speltid för resultatinmatning");
  for (const PlayTimeItem& item : edit_.Items()) cbSpeltider1->addItem(qs(item.text), item.rec);
  cbSpeltider1->setMinimumContentsLength(16);
  // Typed digits are scores: they never search the list and jump to another play time.
  cbSpeltider1->installEventFilter(this);
  cbSpeltider1->view()->installEventFilter(this);

  sgMatcher1 = MakeSlotGrid(this, "sgMatcher1", "mata in resultat för speltiden");
  sgMatcher1->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                              QAbstractItemView::EditKeyPressed);
  sgMatcher1->installEventFilter(this);

  okButton = new QPushButton("klar", this);
  okButton->setObjectName("okButton");
  okButton->setDefault(true);
  BitBtn1 = new QPushButton("avbryt", this);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setAutoDefault(false);
  StatusBar1 = MakeStatusBar(this);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(okButton);
  buttons->addWidget(BitBtn1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(cbSpeltider1, 0, Qt::AlignLeft);
  layout->addWidget(sgMatcher1, 1);
  layout->addLayout(buttons);
  layout->addWidget(StatusBar1);
  layout->setContentsMargins(9, 9, 9, 0);

  connect(okButton, &QPushButton::clicked, this, [this] { okButtonClick(); });
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);  // nothing unsaved is written
  connect(cbSpeltider1, &QComboBox::currentIndexChanged, this,
          [this](int i) { cbSpeltider1Change(i); });
  connect(sgMatcher1, &QTableWidget::itemChanged, this,
          [this](QTableWidgetItem* item) { markHalf(item->row()); });
  connect(sgMatcher1, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
    // The hint names the match of the row the cursor is on.
    const std::string nr = row > 0 ? edit_.Cell(row, 0) : "";
    sgMatcher1->setToolTip(nr.empty() ? QString::fromUtf8("mata in resultat för speltiden")
                                      : qs(nr).trimmed());
  });

  ApplyFormScale(this, formScale);
  {
    const QSignalBlocker block(cbSpeltider1);
    cbSpeltider1->setCurrentIndex(edit_.Index());
  }
  fillGrid();
  // The keyboard starts in the home score of the first match, ready for typing.
  sgMatcher1->setFocus();
}

void TResultForm::fillGrid() {
  FillSlotGrid(sgMatcher1, {[this](int r, int c) { return edit_.Cell(r, c); },
                            [this](int r) { return edit_.HasMatch(r); },
                            [this](int r, int c) { return edit_.CanSelect(r, c); },
                            [this](int r, int c) { return edit_.CanEdit(r, c); }});
  for (int r = 1; r < ResultEdit::kRows; ++r) markHalf(r);
  // sgMatcher1Enter: the cursor starts in the home score of the first match.
  for (int r = 1; r < ResultEdit::kRows; ++r)
    if (edit_.HasMatch(r)) {
      sgMatcher1->setCurrentCell(r, ResultEdit::kHomeScoreCol);
      break;
    }
}

void TResultForm::columns(ResultEdit::Column& home, ResultEdit::Column& away) const {
  for (int r = 1; r < ResultEdit::kRows; ++r) {
    home[static_cast<size_t>(r)] = cp(sgMatcher1->item(r, ResultEdit::kHomeScoreCol)->text());
    away[static_cast<size_t>(r)] = cp(sgMatcher1->item(r, ResultEdit::kAwayScoreCol)->text());
  }
}

void TResultForm::markHalf(int row) {
  if (row < 1 || !edit_.HasMatch(row)) return;
  SetSlotRowHalf(
      sgMatcher1, row,
      ResultEdit::HalfEntered(cp(sgMatcher1->item(row, ResultEdit::kHomeScoreCol)->text()),
                              cp(sgMatcher1->item(row, ResultEdit::kAwayScoreCol)->text())));
  sgMatcher1->viewport()->update();
}

void TResultForm::showFault() {
  StatusBar1->showMessage(qs(edit_.Error()));
  if (edit_.ErrorRow() == 0) return;
  // The cursor on the faulty cell, in editing mode; what was typed stays for correcting.
  sgMatcher1->setFocus();
  sgMatcher1->setCurrentCell(edit_.ErrorRow(), edit_.ErrorCol());
  const auto* open = sgMatcher1->viewport()->findChild<QLineEdit*>();
  if (!open || !open->isVisible())
    sgMatcher1->editItem(sgMatcher1->item(edit_.ErrorRow(), edit_.ErrorCol()));
}

void TResultForm::cbSpeltider1Change(int index) {
  if (index == edit_.Index()) return;
  ResultEdit::Column home, away;
  columns(home, away);
  if (edit_.ChangeTo(index, home, away)) {
    StatusBar1->clearMessage();
    fillGrid();
    return;
  }
  const QSignalBlocker block(cbSpeltider1);
  cbSpeltider1->setCurrentIndex(edit_.Index());
  showFault();
}

void TResultForm::okButtonClick() {
  ResultEdit::Column home, away;
  columns(home, away);
  if (edit_.Ok(home, away)) {
    accept();
    return;
  }
  showFault();
}

namespace {

// A key that would type a character (a digit, a letter, a sign), not one that moves or acts.
bool TypesText(QEvent* e) {
  if (e->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(e);
  const QString text = key->text();
  return !text.isEmpty() && text[0].isPrint() && text[0] != ' ' &&
         !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

}  // namespace

bool TResultForm::eventFilter(QObject* watched, QEvent* e) {
  // The play-time list is chosen with the arrows or the mouse only.
  if ((watched == cbSpeltider1 || watched == cbSpeltider1->view()) && TypesText(e)) return true;
  // Outside the score cells typing would search the grid and move the cursor: it does nothing.
  if (watched == sgMatcher1 && TypesText(e)) {
    const QTableWidgetItem* item = sgMatcher1->currentItem();
    if (!item || !(item->flags() & Qt::ItemIsEditable)) return true;
  }
  // Entering the grid puts the cursor in the home score column.
  if (watched == sgMatcher1 && e->type() == QEvent::FocusIn && sgMatcher1->currentColumn() != 4 &&
      sgMatcher1->currentColumn() != 6 && edit_.HasMatch(sgMatcher1->currentRow()))
    sgMatcher1->setCurrentCell(sgMatcher1->currentRow(), ResultEdit::kHomeScoreCol);
  return QDialog::eventFilter(watched, e);
}

bool TResultForm::event(QEvent* e) {
  if (ligora::ShowStatusTip(e, StatusBar1, qs(edit_.Error()))) return true;
  return QDialog::event(e);
}

void OpenResultForm(QWidget* owner, league::LeagueDb& db, Messages& messages, int formScale) {
  if (!db.CompetitionOpen()) return;
  Progress progress(messages);
  ResultEdit edit(db, messages, progress);
  TResultForm form(owner, edit, formScale);
  form.exec();
}

}  // namespace ligora::ui
