#include "results/ui/SlotGrid.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <algorithm>
#include <vector>

#include "common/ui/QtText.h"
#include "common/ui/RowHeight.h"

namespace ligora::ui {

namespace {

constexpr int kRows = 17, kCols = 7;
constexpr int kMatchRole = Qt::UserRole + 1;
constexpr int kHalfRole = Qt::UserRole + 2;

bool ScoreColumn(int col) {
  return col == 4 || col == 6;
}

// Names, numbers and dashes of a match row on the tooltip colour, the scores plainly (or in
// the warning colour of an unfinished result), each text 2 pixels in.
class SlotGridDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const QPalette& pal = option.palette;
    const int row = index.row(), col = index.column();
    QColor back = pal.color(QPalette::Active, QPalette::Base);
    QColor fore = pal.color(QPalette::Active, QPalette::Text);
    if (row == 0) {
      back = pal.color(QPalette::Active, QPalette::Button);
      fore = pal.color(QPalette::Active, QPalette::ButtonText);
    } else if (option.state & QStyle::State_Selected) {
      back = pal.color(QPalette::Active, QPalette::Highlight);
      fore = pal.color(QPalette::Active, QPalette::HighlightedText);
    } else if (index.data(kMatchRole).toBool()) {
      if (!ScoreColumn(col))
        back = pal.color(QPalette::Active, QPalette::ToolTipBase);
      else if (index.data(kHalfRole).toBool())
        back = QColor(255, 190, 110);
    }
    p->save();
    p->fillRect(option.rect, back);
    p->setPen(fore);
    p->setFont(option.font);
    const Qt::Alignment align =
        (row > 0 && (col == 0 || ScoreColumn(col)) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
    p->drawText(option.rect.adjusted(2, TextTopInset(QFontMetrics(option.font)), -2, -1), align,
                index.data(Qt::DisplayRole).toString());
    p->restore();
  }

  // Score cells take a whole number or -1 as they are typed; the check at "klar" stays.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* e = qobject_cast<QLineEdit*>(w); e && ScoreColumn(index.column())) {
      static const QRegularExpression score(" *-?[0-9]{0,4} *");
      e->setValidator(new QRegularExpressionValidator(score, e));
    }
    return w;
  }
};

// Tab and Shift+Tab step from one cell that takes typing to the next (home score, away score,
// the next match's home score); past the last one the focus leaves the grid. A grid without
// such cells steps as any table does.
class SlotTable : public QTableWidget {
 public:
  using QTableWidget::QTableWidget;

 protected:
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
    if (action != MoveNext && action != MovePrevious)
      return QTableWidget::moveCursor(action, modifiers);
    std::vector<QModelIndex> cells;
    for (int r = 0; r < rowCount(); ++r)
      for (int c = 0; c < columnCount(); ++c)
        if (const QTableWidgetItem* i = item(r, c); i && (i->flags() & Qt::ItemIsEditable))
          cells.push_back(model()->index(r, c));
    if (cells.empty()) return QTableWidget::moveCursor(action, modifiers);
    const QModelIndex cur = currentIndex();
    const auto before = [](const QModelIndex& a, const QModelIndex& b) {
      return a.row() < b.row() || (a.row() == b.row() && a.column() < b.column());
    };
    if (action == MoveNext) {
      for (const QModelIndex& i : cells)
        if (!cur.isValid() || before(cur, i)) return i;
    } else {
      for (auto i = cells.rbegin(); i != cells.rend(); ++i)
        if (cur.isValid() && before(*i, cur)) return *i;
    }
    return {};  // none left: the focus moves on
  }
};

// Wide enough for the longest text of the column in the grid's font.
int WidestText(const QTableWidget* grid, int col, const QFontMetrics& fm) {
  int w = 0;
  for (int r = 0; r < grid->rowCount(); ++r)
    if (const QTableWidgetItem* i = grid->item(r, col))
      w = std::max(w, fm.horizontalAdvance(i->text()));
  return w;
}

void LayOut(QTableWidget* grid) {
  const QFontMetrics fm(grid->font());
  const auto xs = [&](int n) { return fm.horizontalAdvance(QString(n, 'X')); };
  // The team columns hold the whole names: as wide as the longest, 16 "X" at least.
  const int padding = 2 + 2 + 2;  // the text's inset on both sides and a little air
  const int home = std::max(xs(16), WidestText(grid, 1, fm) + padding);
  const int away = std::max(xs(16), WidestText(grid, 3, fm) + padding);
  const int widths[kCols] = {xs(4), home, xs(1), away, xs(4), xs(1), xs(4)};
  int total = 0;
  for (int c = 0; c < kCols; ++c) {
    grid->setColumnWidth(c, widths[c]);
    total += widths[c];
  }
  const int h = RowHeight(fm);
  for (int r = 0; r < kRows; ++r) grid->setRowHeight(r, h);
  const int frame = 2 * grid->frameWidth() + 2;
  grid->setMinimumSize(total + frame, h * kRows + frame);
}

}  // namespace

QTableWidget* MakeSlotGrid(QWidget* parent, const char* name, const char* hint) {
  auto* grid = new SlotTable(kRows, kCols, parent);
  grid->setObjectName(name);
  grid->setToolTip(QString::fromUtf8(hint));
  grid->setStatusTip(QString::fromUtf8(hint));
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->hide();
  grid->horizontalHeader()->setMinimumSectionSize(1);
  grid->verticalHeader()->setMinimumSectionSize(1);
  grid->setItemDelegate(new SlotGridDelegate(grid));
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) grid->setItem(r, c, new QTableWidgetItem);
  return grid;
}

void FillSlotGrid(QTableWidget* grid, const SlotGridRules& rules) {
  const QSignalBlocker block(grid);
  for (int r = 0; r < kRows; ++r) {
    const bool match = r > 0 && rules.match(r);
    for (int c = 0; c < kCols; ++c) {
      QTableWidgetItem* item = grid->item(r, c);
      item->setText(qs(rules.cell(r, c)));
      item->setData(kMatchRole, match);
      item->setData(kHalfRole, false);
      Qt::ItemFlags flags = Qt::ItemIsEnabled;
      if (r > 0 && rules.selectable && rules.selectable(r, c)) flags |= Qt::ItemIsSelectable;
      if (r > 0 && rules.editable && rules.editable(r, c)) flags |= Qt::ItemIsEditable;
      item->setFlags(flags);
    }
  }
  LayOut(grid);
}

void SetSlotRowHalf(QTableWidget* grid, int row, bool half) {
  const QSignalBlocker block(grid);
  for (int c : {4, 6})
    if (QTableWidgetItem* item = grid->item(row, c)) item->setData(kHalfRole, half);
}

}  // namespace ligora::ui
