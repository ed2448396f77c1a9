/*
 * Edits one team record as a modal dialog on top of a LagEdit, which holds the rules, the values
 * and the error text. The constructor builds the fields and the members grid, connects them, loads
 * the values from edit.Fields() and fills the class list and the grid. A class choice, a typed
 * class or a grid cell goes to LagEdit as soon as it is made. OK hands every field text to
 * LagEdit::Ok, then either accepts or shows LagEdit's error and moves focus to the control it
 * names. filling_ makes the handlers ignore changes the form makes itself, and validatedClass_
 * keeps the same typed class from being sent to LagEdit twice.
 */
#include "registers/ui/LagForm.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include "common/ui/FormParts.h"
#include "common/ui/FormScale.h"
#include "common/ui/QtText.h"
#include "common/ui/RowHeight.h"

namespace ligora::registers::ui {

namespace {

// Cell editors hold no more than the person field takes.
class MemberDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
    // Only line-edit editors get a limit: column 5, the email column in the grid's hint, takes 40
    // characters and every other column takes 22.
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setMaxLength(index.column() == 5 ? 40 : 22);
    return w;
  }
};

}  // namespace

TLagForm::TLagForm(QWidget* owner, LagEdit& edit, int formScale) : QDialog(owner), edit_(edit) {
  setObjectName("LagForm");
  setWindowTitle("lag");
  using E = LagEdit;

  edNummer = MakeNumberEdit(this, "edNummer", "lagnummer", E::kNummerLen);
  edNamn = MakeEdit(this, "edNamn", "lagnamnet", E::kNamnLen);
  cbKlass = new QComboBox(this);
  cbKlass->setObjectName("cbKlass");
  cbKlass->setEditable(true);
  // Typed text never becomes a list item here; a class added by LagEdit only appears when
  // fillClasses rebuilds the list.
  cbKlass->setInsertPolicy(QComboBox::NoInsert);
  cbKlass->lineEdit()->setMaxLength(E::kKlassLen);
  SetHint(cbKlass, "klasstillhörighet");
  edRanking = MakeNumberEdit(this, "edRanking", "rankingnummer", E::kRankingLen);
  edLost = MakeNumberEdit(this, "edLost", "ingående värde: förlorad målskillnad", E::kValueLen);
  edWin = MakeNumberEdit(this, "edWin", "ingående värde: vunnen målskillnad", E::kValueLen);
  edPoint = MakeNumberEdit(this, "edPoint", "ingående värde: antal poäng", E::kValueLen);

  auto* left = new QFormLayout;
  // The up-down on the team number runs from 0 to kNummerMax, and each value field on the right
  // runs from 0 to kValueMax.
  left->addRow("lagnummer", WithUpDown(this, edNummer, udNummer, "udNummer", 0, E::kNummerMax));
  left->addRow("lagnamn", edNamn);
  left->addRow("klass", cbKlass);
  left->addRow("ranking", edRanking);
  auto* right = new QFormLayout;
  right->addRow(QString::fromUtf8("förlorad"),
                WithUpDown(this, edLost, udLost, "udLost", 0, E::kValueMax));
  right->addRow("vunnen", WithUpDown(this, edWin, udWin, "udWin", 0, E::kValueMax));
  right->addRow(QString::fromUtf8("poäng"),
                WithUpDown(this, edPoint, udPoint, "udPoint", 0, E::kValueMax));
  auto* top = new QHBoxLayout;
  top->addLayout(left, 3);
  top->addLayout(right, 2);

  // The grid has LagEdit's kRows by kCols cells: row 0 and column 0 hold the titles and row
  // labels, and the rest hold the person fields.
  sgLagMedl = new QTableWidget(E::kRows, E::kCols, this);
  sgLagMedl->setObjectName("sgLagMedl");
  SetHint(
      sgLagMedl,
      "övre raden lagledare, 1:a namn, 2:a adress, 3:e adress, 4: adress, 5:e email kontaktadress");
  // The titles and the row labels ("LL", 1..22) stand in the headers, so they stay in view
  // however far the grid is scrolled; row 0 and column 0 keep them as cells, hidden.
  sgLagMedl->horizontalHeader()->setSectionsClickable(false);
  sgLagMedl->verticalHeader()->setSectionsClickable(false);
  sgLagMedl->verticalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
  sgLagMedl->setItemDelegate(new MemberDelegate(sgLagMedl));
  sgLagMedl->setSelectionMode(QAbstractItemView::SingleSelection);
  // Any key typed on a cell starts editing it, as do a double click and the edit key.
  sgLagMedl->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);

  QHBoxLayout* buttons = OkCancelRow(this, okButton, "okButton", cancelButton, "cancelButton");
  SetHint(okButton, "spara inmatningen");
  SetHint(cancelButton, "avbryt och spara inget");
  StatusBar1 = MakeStatusBar(this);
  LayOutForm(this, top, sgLagMedl, buttons, StatusBar1);

  connect(okButton, &QPushButton::clicked, this, [this] { okButtonClick(); });
  connect(cbKlass, &QComboBox::activated, this, [this](int i) { cbKlassSelect(i); });
  connect(cbKlass->lineEdit(), &QLineEdit::editingFinished, this, [this] { cbKlassEdited(); });
  connect(sgLagMedl, &QTableWidget::cellChanged, this,
          [this](int r, int c) { sgLagMedlChanged(r, c); });

  // The values load after the signals are connected; fillClasses and fillGrid set filling_, so the
  // cellChanged signals raised by their own setItem calls do not reach LagEdit.
  const LagFields f = edit.Fields();
  edNummer->setText(qs(f.nummer));
  edNamn->setText(qs(f.namn));
  edRanking->setText(qs(f.ranking));
  edLost->setText(qs(f.lost));
  edWin->setText(qs(f.win));
  edPoint->setText(qs(f.point));
  fillClasses();
  // Starting from the loaded class means leaving the combo without changing its text asks LagEdit
  // nothing.
  validatedClass_ = cbKlass->currentText();

  // The grid is filled and sized after the form is scaled, so its widths and heights come from
  // whatever font the table has at that point.
  resize(920, 640);
  ApplyFormScale(this, formScale);
  fillGrid();
  layOutGrid();
}

void TLagForm::fillClasses() {
  // The combo is cleared and refilled, and filling_ stays set meanwhile so cbKlassSelect ignores
  // any signal this raises. Each item carries its record (c.rec) as item data.
  filling_ = true;
  cbKlass->clear();
  for (const ClassChoice& c : edit_.Classes()) cbKlass->addItem(qs(c.text), c.rec);
  cbKlass->setCurrentIndex(edit_.ClassIndex());
  // A class index below zero leaves no item chosen and an empty edit text.
  if (edit_.ClassIndex() < 0) cbKlass->setEditText(QString());
  filling_ = false;
}

void TLagForm::fillGrid() {
  filling_ = true;
  // Fixed cells keep only ItemIsEnabled, so they can be neither selected nor edited, and they take
  // the palette's button colour to stand apart.
  const QColor fixed = palette().color(QPalette::Button);
  for (int r = 0; r < LagEdit::kRows; ++r)
    for (int c = 0; c < LagEdit::kCols; ++c) {
      auto* item = new QTableWidgetItem(qs(edit_.Cell(r, c)));
      if (r == 0 || c == 0) {
        item->setFlags(Qt::ItemIsEnabled);
        item->setBackground(fixed);
        if (c == 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      }
      sgLagMedl->setItem(r, c, item);
    }
  // The headers repeat row 0 and column 0. Those two are then hidden, so the labels scroll with
  // nothing and each cell still keeps its LagEdit coordinates.
  QStringList titles, labels;
  for (int c = 0; c < LagEdit::kCols; ++c) titles << qs(edit_.Cell(0, c));
  for (int r = 0; r < LagEdit::kRows; ++r) labels << qs(edit_.Cell(r, 0));
  sgLagMedl->setHorizontalHeaderLabels(titles);
  sgLagMedl->setVerticalHeaderLabels(labels);
  sgLagMedl->setRowHidden(0, true);
  sgLagMedl->setColumnHidden(0, true);
  filling_ = false;
}

void TLagForm::layOutGrid() {
  const QFontMetrics fm(sgLagMedl->font());
  // Widths are counted in 'X' widths of the grid font: 6 for column 0 and the row labels, 25 for
  // each of columns 1 to 4 and 43 for column 5. The minimum size is 60 Xs wide and ten rows high.
  sgLagMedl->setColumnWidth(0, fm.horizontalAdvance(QString(6, 'X')));
  sgLagMedl->verticalHeader()->setFixedWidth(fm.horizontalAdvance(QString(6, 'X')));
  for (int c = 1; c <= 4; ++c) sgLagMedl->setColumnWidth(c, fm.horizontalAdvance(QString(25, 'X')));
  sgLagMedl->setColumnWidth(5, fm.horizontalAdvance(QString(43, 'X')));
  const int h = RowHeight(fm);
  for (int r = 0; r < LagEdit::kRows; ++r) sgLagMedl->setRowHeight(r, h);
  sgLagMedl->horizontalHeader()->setFixedHeight(h);
  sgLagMedl->setMinimumSize(fm.horizontalAdvance(QString(60, 'X')), h * 10);
}

void TLagForm::showNumber() {
  // The number field is refreshed only while a new team is being added, because that is when the
  // number can follow the class.
  if (edit_.adding()) edNummer->setText(QString::number(edit_.Number()));
}

void TLagForm::cbKlassSelect(int index) {
  // fillClasses sets filling_, so a signal raised while the list is rebuilt is skipped here.
  if (filling_) return;
  StatusBar1->clearMessage();
  // A class that could not be taken says why, as a typed one does.
  if (!edit_.ClassChosen(index)) StatusBar1->showMessage(qs(edit_.Error()));
  // The chosen text counts as already asked about, so the editingFinished that follows does not
  // send it again as a typed class.
  validatedClass_ = cbKlass->currentText();
  showNumber();
}

void TLagForm::cbKlassEdited() {
  // editingFinished comes both on Enter and on leaving the field; text that matches the last one
  // asked about returns at once.
  if (filling_ || cbKlass->currentText() == validatedClass_) return;
  // The text is marked as asked about before LagEdit is called, so an editingFinished raised
  // during the call returns early.
  validatedClass_ = cbKlass->currentText();
  const QString typed = cbKlass->currentText();
  // The typed text is kept first because fillClasses clears the edit text.
  const bool taken = edit_.ClassChanged(cp(typed));
  StatusBar1->showMessage(qs(edit_.Error()));
  fillClasses();  // a class may have been added
  // A class that was not taken is put back as typed so it can be corrected; a taken one shows as
  // the list's chosen item.
  if (!taken) cbKlass->setEditText(typed);
  validatedClass_ = cbKlass->currentText();
  showNumber();
}

void TLagForm::sgLagMedlChanged(int row, int col) {
  if (filling_) return;
  QTableWidgetItem* item = sgLagMedl->item(row, col);
  if (!item) return;
  // LagEdit may refuse or change the text. The cell is then set to what LagEdit actually stored,
  // under filling_, so that setText does not come back here through cellChanged.
  if (!edit_.SetCell(row, col, cp(item->text()))) StatusBar1->showMessage(qs(edit_.Error()));
  const QString stored = qs(edit_.Cell(row, col));
  if (item->text() != stored) {
    filling_ = true;
    item->setText(stored);
    filling_ = false;
  }
}

// The class is read as the combo's current text, whether it was picked from the list or typed.
LagFields TLagForm::fields() const {
  LagFields f;
  f.nummer = cp(edNummer->text());
  f.namn = cp(edNamn->text());
  f.klass = cp(cbKlass->currentText());
  f.ranking = cp(edRanking->text());
  f.lost = cp(edLost->text());
  f.win = cp(edWin->text());
  f.point = cp(edPoint->text());
  return f;
}

// Maps a LagEdit focus target to its widget; Grid and any other value give nullptr, and the
// callers treat those on their own.
QWidget* TLagForm::control(LagControl c) const {
  switch (c) {
    case LagControl::Nummer:
      return edNummer;
    case LagControl::Namn:
      return edNamn;
    case LagControl::Klass:
      return cbKlass;
    case LagControl::Ranking:
      return edRanking;
    case LagControl::Lost:
      return edLost;
    case LagControl::Win:
      return edWin;
    case LagControl::Point:
      return edPoint;
    default:
      return nullptr;
  }
}

void TLagForm::okButtonClick() {
  // A cell still being edited is written first.
  if (QWidget* fw = QApplication::focusWidget(); fw && sgLagMedl->isAncestorOf(fw))
    sgLagMedl->setFocus();
  // Kept because fillClasses clears the edit text when a failure reloads the list.
  const QString typed = cbKlass->currentText();
  const bool ok = edit_.Ok(fields());
  if (ok) {
    accept();
    return;
  }
  StatusBar1->showMessage(qs(edit_.Error()));
  fillClasses();
  // Only when LagEdit holds no class index is the typed text put back; otherwise the list item it
  // chose stands.
  if (edit_.ClassIndex() < 0) cbKlass->setEditText(typed);
  validatedClass_ = cbKlass->currentText();
  if (edit_.Focus() == LagControl::Grid) {
    // A grid error selects the cell LagEdit reports, by its row and column in LagEdit's own grid.
    sgLagMedl->setCurrentCell(edit_.ErrorRow(), edit_.ErrorCol());
    sgLagMedl->setFocus();
  } else if (QWidget* c = control(edit_.Focus())) {
    c->setFocus();
    // The whole number is selected so a new one can be typed straight over it.
    if (c == edNummer) edNummer->selectAll();
  }
}

void TLagForm::reject() {
  // LagEdit is told first, then QDialog closes the dialog; Esc and the window's close button also
  // reach this method.
  edit_.Cancel();
  QDialog::reject();
}

bool TLagForm::event(QEvent* e) {
  // Status-tip events go first to ShowStatusTip along with LagEdit's current error text; if it
  // returns true the event is consumed, and otherwise QDialog handles it.
  if (ShowStatusTip(e, StatusBar1, qs(edit_.Error()))) return true;
  return QDialog::event(e);
}

}  // namespace ligora::registers::ui
