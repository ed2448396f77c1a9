/*
 * Turns a label setting into plain geometry and hands out label places in column, row, sheet
 * order. LabelCursor::Next advances the column, wraps to the next row and then to a new sheet, and
 * asks LabelPlace for each place until one fits the printable area.
 */
#include "forms/LabelLayout.h"

#include <algorithm>

#include "config/Records.h"
#include "print/PageGeometry.h"

namespace ligora::forms {

LabelGeometry LabelGeometry::From(const config::LabelSetting& s) {
  LabelGeometry g;
  g.left = s.left();
  g.top = s.top();
  g.width = s.width();
  g.height = s.height();
  g.colPitch = s.colPitch();
  g.rowPitch = s.rowPitch();
  g.columns = s.columns();
  g.rows = s.rows();
  return g;
}

int LabelGeometry::usedColumns() const {
  // A setting of 0 columns uses 1 and one of 12 uses 8.
  return std::clamp<int>(columns, 1, kMaxLabelColumns);
}

int LabelGeometry::usedRows() const {
  return std::max<int>(rows, 1);
}

LabelRect LabelPlace(const LabelGeometry& g, int row, int col) {
  // Example: colPitch 700, width 640 and left margin 50 give xSpare 30, so column 2 spans
  // 50+700+30 = 780 to 50+1400-30 = 1420.
  const double xSpare = (g.colPitch - g.width) / 2.0;
  const double ySpare = (g.rowPitch - g.height) / 2.0;
  LabelRect r;
  r.left = print::RoundHalfEven(g.left + (col - 1.0) * g.colPitch + xSpare);
  r.right = print::RoundHalfEven(g.left + static_cast<double>(col) * g.colPitch - xSpare);
  r.top = print::RoundHalfEven(g.top + (row - 1.0) * g.rowPitch + ySpare);
  r.bottom = print::RoundHalfEven(g.top + static_cast<double>(row) * g.rowPitch - ySpare);
  return r;
}

LabelCursor::LabelCursor(const LabelGeometry& g, int32_t printableWidth, int32_t printableHeight)
    : g_(g), width_(printableWidth), height_(printableHeight) {}

LabelSlot LabelCursor::Next() {
  for (;;) {
    ++col_;
    // A place that did not fit forces both wraps, so the next try is row 1, column 1 of a new
    // sheet.
    if (col_ > g_.usedColumns() || !lastFit_) {
      col_ = 1;
      ++row_;
    }
    if (row_ > g_.usedRows() || !lastFit_) {
      ++sheet_;
      row_ = 1;
    }
    const LabelRect r = LabelPlace(g_, row_, col_);
    lastFit_ = Fits(r);
    // The first place of a sheet is taken even when it does not fit: nothing later would.
    if (lastFit_ || (row_ == 1 && col_ == 1)) return {sheet_, row_, col_, r};
  }
}

}  // namespace ligora::forms
