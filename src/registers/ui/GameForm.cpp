/*
 * Builds the play-time edit dialog over a GameEdit, which holds the record's fields, the grid's
 * cell texts and the rules. The constructor fills four edits and the grid from the GameEdit, then
 * sizes the grid so every cell shows without scrolling. A pick by double click or key release in a
 * chooser cell goes through a PickRunner to GameEdit::PickTeam or ClearTeam, and only that row is
 * redrawn. OK hands the edits' texts to GameEdit::Ok, which either accepts or names an error and
 * the control to focus. Every other close calls GameEdit::Cancel.
 */
#include "registers/ui/GameForm.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include "common/ui/FormParts.h"
#include "common/ui/FormScale.h"
#include "common/ui/QtText.h"
#include "common/ui/RowHeight.h"
#include "registers/ui/PickForm.h"

namespace ligora::registers::ui {

namespace {

// Item data role holding GameEdit::PlainRow for the item's row; the delegate leaves such rows
// uncoloured.
constexpr int kPlainRole = Qt::UserRole + 1;  // a row without a match number

// The grid's own drawing: in rows with a match the choosers on red, names and scores on the
// tooltip colour; every text 2 pixels in from the cell's top-left corner. The cells that
// cannot be chosen are disabled, yet their texts read as plainly as the others.
class SlotDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Paints each cell itself with the Active palette, so the items made NoItemFlags in refreshRow
  // do not come out in the style's disabled colours.
  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const QPalette& pal = option.palette;
    const int row = index.row(), col = index.column();
    const bool selected = option.state & QStyle::State_Selected;
    QColor back = pal.color(QPalette::Active, QPalette::Base);
    QColor fore = pal.color(QPalette::Active, QPalette::Text);
    // Row 0 always takes button colours, even when selected. Below it, selection wins over the
    // match colouring.
    if (row == 0) {
      back = pal.color(QPalette::Active, QPalette::Button);
      fore = pal.color(QPalette::Active, QPalette::ButtonText);
    } else if (selected) {
      back = pal.color(QPalette::Active, QPalette::Highlight);
      fore = pal.color(QPalette::Active, QPalette::HighlightedText);
    } else if (!index.data(kPlainRole).toBool()) {
      if (GameEdit::IsChooser(row, col))
        back = Qt::red;
      else if (col >= 2)
        back = pal.color(QPalette::Active, QPalette::ToolTipBase);
    }
    p->save();
    p->fillRect(option.rect, back);
    p->setPen(fore);
    p->setFont(option.font);
    // The top inset comes from TextTopInset for the cell font; the right and bottom edges are
    // pulled in by 1 pixel.
    p->drawText(option.rect.adjusted(2, TextTopInset(QFontMetrics(option.font)), -1, -1),
                Qt::AlignLeft | Qt::AlignTop, index.data(Qt::DisplayRole).toString());
    p->restore();
  }
};

}  // namespace

TGameForm::TGameForm(QWidget* owner, GameEdit& edit, int formScale, PickRunner* picks)
    : QDialog(owner), edit_(edit), picks_(picks) {
  setObjectName("GameForm");
  setWindowTitle("speltid");
  // With no runner from the caller, the form creates and owns a QtPickRunner in ownPicks_, so it
  // lives as long as the form. All picks use picks_ either way.
  if (!picks_) {
    ownPicks_ = std::make_unique<QtPickRunner>(this, formScale);
    picks_ = ownPicks_.get();
  }
  using E = GameEdit;

  edNummer = MakeNumberEdit(this, "edNummer", "matchnummer", E::kNummerLen);
  edSpeltid = MakeEdit(this, "edSpeltid", "matchens speldatum och tid", E::kSpeltidLen);
  edLedare = MakeEdit(this, "edLedare", "matchledare", E::kLedareLen);
  edArena = MakeEdit(this, "edArena", "hall eller plan där matcherna spelas", E::kArenaLen);
  auto* fieldsForm = new QFormLayout;
  fieldsForm->addRow(QString::fromUtf8("matchnumm."),
                     WithUpDown(this, edNummer, udNummer, "udNummer", 0, E::kNummerMax));
  fieldsForm->addRow(QString::fromUtf8("match datum tid"), edSpeltid);
  fieldsForm->addRow(QString::fromUtf8("spelledare, domare, ansvarig, mm"), edLedare);
  fieldsForm->addRow("Arena", edArena);

  sgGame = new QTableWidget(E::kRows, E::kCols, this);
  sgGame->setObjectName("sgGame");
  sgGame->horizontalHeader()->hide();
  sgGame->verticalHeader()->hide();
  // The chooser columns are narrower than a header section would allow by default.
  sgGame->horizontalHeader()->setMinimumSectionSize(1);
  sgGame->verticalHeader()->setMinimumSectionSize(1);
  sgGame->setItemDelegate(new SlotDelegate(sgGame));
  sgGame->setSelectionMode(QAbstractItemView::SingleSelection);
  sgGame->setEditTriggers(QAbstractItemView::NoEditTriggers);  // typing changes nothing here
  sgGame->setTabKeyNavigation(true);
  sgGame->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The form sees the grid's key events before the table handles them; see eventFilter.
  sgGame->installEventFilter(this);

  QHBoxLayout* buttons = OkCancelRow(this, okButton, "okButton", cancelButton, "cancelButton");
  StatusBar1 = MakeStatusBar(this);
  LayOutForm(this, fieldsForm, sgGame, buttons, StatusBar1);

  connect(okButton, &QPushButton::clicked, this, [this] { okButtonClick(); });
  connect(sgGame, &QTableWidget::cellDoubleClicked, this,
          [this](int r, int c) { sgGameDblClick(r, c); });
  connect(sgGame, &QTableWidget::currentCellChanged, this,
          [this](int r, int c, int, int) { sgGameSelectCell(r, c); });

  // The edits are filled only here. Their later changes reach GameEdit only through fields() when
  // OK is pressed.
  const GameFields f = edit.Fields();
  edNummer->setText(qs(f.nummer));
  edNummer->setAlignment(Qt::AlignRight);
  edSpeltid->setText(qs(f.speltid));
  edLedare->setText(qs(f.ledare));
  edArena->setText(qs(f.arena));

  // Scaling comes before the measuring below, so the width limit and the grid sizes see whatever
  // fonts the scale sets.
  ApplyFormScale(this, formScale);
  // A number of four digits needs no more room than this.
  edNummer->setMaximumWidth(QFontMetrics(edNummer->font()).horizontalAdvance(QString(8, 'X')));
  fillGrid();
  layOutGrid();
}

TGameForm::~TGameForm() = default;

void TGameForm::fillGrid() {
  // Blocking signals keeps item creation and setCurrentCell from running sgGameSelectCell while
  // the form is still being built.
  const QSignalBlocker block(sgGame);
  for (int r = 0; r < GameEdit::kRows; ++r) {
    for (int c = 0; c < GameEdit::kCols; ++c) sgGame->setItem(r, c, new QTableWidgetItem);
    refreshRow(r);
  }
  // Row 0 is drawn as a button row, so the cursor starts on row 1 in column kHomeCol.
  sgGame->setCurrentCell(1, GameEdit::kHomeCol);
}

// Rewrites one row's texts, plain flag and item flags from GameEdit. It runs after each successful
// pick or clear.
void TGameForm::refreshRow(int row) {
  const bool plain = edit_.PlainRow(row);
  for (int c = 0; c < GameEdit::kCols; ++c) {
    QTableWidgetItem* item = sgGame->item(row, c);
    if (!item) continue;
    item->setText(qs(edit_.Cell(row, c)));
    // Stored on every cell of the row, so the delegate can read it from whichever cell it paints.
    item->setData(kPlainRole, plain);
    // Only the choosers take the cursor; the rest cannot be selected.
    item->setFlags(GameEdit::IsChooser(row, c) ? Qt::ItemIsEnabled | Qt::ItemIsSelectable
                                               : Qt::NoItemFlags);
    if (c == 0 && row > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
}

void TGameForm::layOutGrid() {
  const QFontMetrics fm(sgGame->font());
  const auto xs = [&](int n) { return fm.horizontalAdvance(QString(n, 'X')); };
  // Widths are counts of 'X' in the grid font, so they follow the font and the form scale. total
  // sums them for the minimum width.
  const int widths[GameEdit::kCols] = {xs(5), xs(2), xs(33), xs(2), xs(33), xs(4), xs(4)};
  int total = 0;
  for (int c = 0; c < GameEdit::kCols; ++c) {
    sgGame->setColumnWidth(c, widths[c]);
    total += widths[c];
  }
  const int h = RowHeight(fm);
  for (int r = 0; r < GameEdit::kRows; ++r) sgGame->setRowHeight(r, h);
  // The whole grid fits: no scroll bars to hide a column or a slot.
  const int frame = 2 * sgGame->frameWidth() + 2;
  // For example, frameWidth 1 gives frame 4, which is added to the width sum and to kRows times
  // the row height.
  sgGame->setMinimumSize(total + frame, h * GameEdit::kRows + frame);
}

void TGameForm::sgGameSelectCell(int row, int col) {
  // Only chooser cells change the status bar; moving onto any other cell keeps the message that is
  // showing.
  if (GameEdit::IsChooser(row, col)) StatusBar1->showMessage(qs(GameEdit::ChooserHint()));
}

// Double clicks outside choosers do nothing. Afterwards the current cell is put back on the
// chooser, whether or not a team was picked.
void TGameForm::sgGameDblClick(int row, int col) {
  if (!GameEdit::IsChooser(row, col)) return;
  if (edit_.PickTeam(row, col, picks_)) refreshRow(row);
  sgGame->setCurrentCell(row, col);
}

void TGameForm::sgGameKeyUp(QKeyEvent* key) {
  // The cell is read at key release, after any move the key press made. With tab navigation on, a
  // Tab acts on the cell it moved to, provided that cell is a chooser.
  const int row = sgGame->currentRow(), col = sgGame->currentColumn();
  if (!GameEdit::IsChooser(row, col)) return;
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Tab:
      if (edit_.PickTeam(row, col, picks_)) refreshRow(row);
      break;
    // Minus clears the chooser's team, and the row is redrawn only when ClearTeam reports a
    // change.
    case Qt::Key_Minus:
      if (edit_.ClearTeam(row, col)) refreshRow(row);
      break;
    // Any other key only repeats the chooser hint.
    default:
      StatusBar1->showMessage(qs(GameEdit::ChooserHint()));
      break;
  }
}

bool TGameForm::eventFilter(QObject* watched, QEvent* e) {
  if (watched == sgGame) {
    if (e->type() == QEvent::KeyRelease) {
      auto* key = static_cast<QKeyEvent*>(e);
      // Auto-repeat releases are skipped, so a held key picks once, on its real release.
      if (!key->isAutoRepeat()) sgGameKeyUp(key);
    } else if (e->type() == QEvent::KeyPress) {
      // Enter picks a team here; it does not close the form by the default button.
      const int k = static_cast<QKeyEvent*>(e)->key();
      if (k == Qt::Key_Return || k == Qt::Key_Enter) return true;
    }
  }
  return QDialog::eventFilter(watched, e);
}

// The edit texts are converted with cp, in the order GameFields lists its fields.
GameFields TGameForm::fields() const {
  return {cp(edNummer->text()), cp(edSpeltid->text()), cp(edLedare->text()), cp(edArena->text())};
}

// The dialog closes only when GameEdit accepts. Otherwise the error goes to the status bar and the
// control GameEdit names gets focus, with its text selected for number and date.
void TGameForm::okButtonClick() {
  if (edit_.Ok(fields())) {
    accept();
    return;
  }
  StatusBar1->showMessage(qs(edit_.Error()));
  switch (edit_.Focus()) {
    case GameControl::Nummer:
      edNummer->setFocus();
      edNummer->selectAll();
      break;
    case GameControl::Speltid:
      edSpeltid->setFocus();
      edSpeltid->selectAll();
      break;
    case GameControl::Ledare:
      edLedare->setFocus();
      break;
    case GameControl::Arena:
      edArena->setFocus();
      break;
    case GameControl::Grid:
      sgGame->setFocus();
      // Moving the cursor to the error cell fires sgGameSelectCell, which shows the chooser hint,
      // so the error is shown once more after it.
      sgGame->setCurrentCell(edit_.ErrorRow(), edit_.ErrorCol());
      StatusBar1->showMessage(qs(edit_.Error()));  // over the chooser's hint
      break;
    default:
      break;
  }
}

// Esc and closing the window both come here, so GameEdit hears of every close that is not OK
// before the dialog goes.
void TGameForm::reject() {
  edit_.Cancel();
  QDialog::reject();
}

bool TGameForm::event(QEvent* e) {
  // Hints of the edits go to the form's status bar. An empty tip brings back the current error.
  if (ShowStatusTip(e, StatusBar1, qs(edit_.Error()))) return true;
  return QDialog::event(e);
}

}  // namespace ligora::registers::ui
