#include "results/ui/SlotGrid.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

#include "common/ui/QtText.h"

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
    p->drawText(option.rect.adjusted(2, 2, -2, -1), align, index.data(Qt::DisplayRole).toString());
    p->restore();
  }
};

void LayOut(QTableWidget* grid) {
  const QFontMetrics fm(grid->font());
  const auto xs = [&](int n) { return fm.horizontalAdvance(QString(n, 'X')); };
  const int widths[kCols] = {xs(4), xs(16), xs(1), xs(16), xs(4), xs(1), xs(4)};
  int total = 0;
  for (int c = 0; c < kCols; ++c) {
    grid->setColumnWidth(c, widths[c]);
    total += widths[c];
  }
  const int h = fm.boundingRect("gX").height() * 3 / 2;
  for (int r = 0; r < kRows; ++r) grid->setRowHeight(r, h);
  const int frame = 2 * grid->frameWidth() + 2;
  grid->setMinimumSize(total + frame, h * kRows + frame);
}

}  // namespace

QTableWidget* MakeSlotGrid(QWidget* parent, const char* name, const char* hint) {
  auto* grid = new QTableWidget(kRows, kCols, parent);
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
