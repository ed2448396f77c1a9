#pragma once
// Row heights of the grids and lists that show Swedish names. In common fonts the ring of Å
// and the dots of Ä and Ö reach above the font's ascent, so a row as tall as the font (a
// list's own choice) clips them; these heights leave room for them.
#include <QAbstractItemView>
#include <QFontMetrics>
#include <QStyledItemDelegate>
#include <algorithm>

namespace ligora {

// Pixels above the baseline that the tallest Swedish capitals need.
inline int InkAscent(const QFontMetrics& fm) {
  return std::max(fm.ascent(), -fm.tightBoundingRect(QString::fromUtf8("ÅÄÖÉ")).top());
}

// How far below a text's top a grid that draws its texts top-aligned must put them for Å Ä Ö
// to start `inset` pixels in.
inline int TextTopInset(const QFontMetrics& fm, int inset = 2) {
  return inset + InkAscent(fm) - fm.ascent();
}

// A grid row: 1.5 times the text height, and never less than Å Ä Ö and the descenders need
// with 2 pixels above and below.
inline int RowHeight(const QFontMetrics& fm) {
  return std::max(fm.boundingRect("gX").height() * 3 / 2, InkAscent(fm) + fm.descent() + 4);
}

// A list's rows, each tall enough for Å Ä Ö (the list keeps its own drawing).
class TallRowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    const QFontMetrics fm(option.font);
    s.setHeight(std::max(s.height(), InkAscent(fm) + fm.descent() + 4));
    return s;
  }
};

inline void UseTallRows(QAbstractItemView* view) {
  view->setItemDelegate(new TallRowDelegate(view));
}

}  // namespace ligora
