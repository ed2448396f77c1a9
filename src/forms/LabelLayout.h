#pragma once
// Where labels go on a sheet: the geometry of a label setting and the order in which places
// are filled. Pure arithmetic in tenths of a millimetre, measured from the page's top left
// corner (y downwards), so every place is testable as numbers.
//
// Place (row r, column c, both from 1), each edge rounded half to even:
//   left   = left margin + (c - 1) * column pitch + (column pitch - width) / 2
//   right  = left margin + c * column pitch - (column pitch - width) / 2
//   top    = top margin + (r - 1) * row pitch + (row pitch - height) / 2
//   bottom = top margin + r * row pitch - (row pitch - height) / 2
// so a label sits centred in its pitch cell.
//
// Order: columns 1..min(columns, 8) of a row, then the next row, then after the last row a new
// sheet. A place fits when its top is within the printable height and its left within the
// printable width; a place that does not fit sends the next label to a new sheet.
#include <cstdint>

namespace ligora::config {
class LabelSetting;
}

namespace ligora::forms {

// Labels per row are never more than this, whatever the setting says.
constexpr int kMaxLabelColumns = 8;

struct LabelRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  int32_t width() const { return right - left; }
  int32_t height() const { return bottom - top; }
  // Moved by (dx, dy).
  LabelRect shifted(int32_t dx, int32_t dy) const {
    return {left + dx, top + dy, right + dx, bottom + dy};
  }
  bool operator==(const LabelRect&) const = default;
};

struct LabelGeometry {
  int32_t left = 0, top = 0;  // margins of the first column and row
  int32_t width = 0, height = 0;
  int32_t colPitch = 0, rowPitch = 0;
  int32_t columns = 1, rows = 1;

  static LabelGeometry From(const config::LabelSetting& s);
  // The columns used: 1..8.
  int usedColumns() const;
  int usedRows() const;  // at least 1
};

LabelRect LabelPlace(const LabelGeometry& g, int row, int col);

struct LabelSlot {
  int sheet = 1, row = 1, col = 1;
  LabelRect rect;
  bool operator==(const LabelSlot&) const = default;
};

// Hands out the places of a label job one after another.
class LabelCursor {
 public:
  LabelCursor() = default;
  // printableWidth/Height: the printable area in tenths of a millimetre.
  LabelCursor(const LabelGeometry& g, int32_t printableWidth, int32_t printableHeight);

  // The next place that fits. When even the first place of a fresh sheet does not fit, that
  // place is handed out all the same (every further label then starts a sheet of its own), so
  // a setting that leaves no room never sends a job round forever.
  LabelSlot Next();
  // The place Next() would hand out, without taking it.
  LabelSlot Peek() const {
    LabelCursor c(*this);
    return c.Next();
  }
  // The next place is the first of a fresh sheet (nothing changes before the first place).
  void NewSheet() {
    if (col_ > 0) lastFit_ = false;
  }

  bool Fits(const LabelRect& r) const { return r.top <= height_ && r.left <= width_; }
  // Wholly inside the printable area.
  bool Inside(const LabelRect& r) const {
    return r.left >= 0 && r.top >= 0 && r.right <= width_ && r.bottom <= height_;
  }

 private:
  LabelGeometry g_;
  int32_t width_ = 0, height_ = 0;
  int sheet_ = 1, row_ = 1, col_ = 0;
  bool lastFit_ = true;
};

}  // namespace ligora::forms
