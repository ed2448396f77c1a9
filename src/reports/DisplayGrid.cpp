/*
 * Builds the display table cell by cell. PutCell writes at the cursor (xx_, yy_) and moves one
 * column on, and EndRow moves to the start of the next row. Each write widens its column to fit
 * the padded text, measured in the grid font against a fixed-resolution image and then scaled by
 * the window scale. Readers use cell, columnWidth and totalWidth, and a read outside the grid
 * gives an empty string or zero.
 */
#include "reports/DisplayGrid.h"

#include <QImage>

#include "print/PageGeometry.h"
#include "print/ReportText.h"

namespace ligora::reports {
namespace {

// Static, so cell can return a reference that stays valid for reads outside the grid.
const std::string kEmpty;

// A 96-dpi surface, so widths do not depend on the screen the program runs on.
const QImage& MeasuringSurface() {
  static const QImage surface = [] {
    QImage img(1, 1, QImage::Format_RGB32);
    img.setDotsPerMeterX(3780);
    img.setDotsPerMeterY(3780);
    return img;
  }();
  return surface;
}

}  // namespace

DisplayGrid::DisplayGrid(std::string caption, int scale)
    : caption_(std::move(caption)),
      scale_(scale > 0 ? scale : 100),
      metrics_(Font(), &MeasuringSurface()),
      widths_(kDefaultColumns, print::RoundHalfEven(kDefaultColumnWidth * scale_ / 100.0)) {}

// Example: 150 gives round(120.0) = 120 and 60 stays 60. Zero or a negative value gives 100, the
// same fallback the constructor uses.
int DisplayGrid::WindowScale(int formScale) {
  if (formScale <= 100) return formScale > 0 ? formScale : 100;
  return print::RoundHalfEven(formScale * 8 / 10.0);
}

QFont DisplayGrid::Font() {
  QFont f(QStringLiteral("Arial"));
  f.setPointSize(kFontPointSize);
  f.setKerning(false);
  return f;
}

int DisplayGrid::TextWidth(std::string_view cp1252) const {
  return metrics_.horizontalAdvance(print::ToQString(cp1252));
}

void DisplayGrid::PutCell(std::string_view text) {
  if (rows_.size() <= static_cast<size_t>(yy_)) rows_.resize(static_cast<size_t>(yy_) + 1);
  auto& row = rows_[static_cast<size_t>(yy_)];
  if (row.size() <= static_cast<size_t>(xx_)) row.resize(static_cast<size_t>(xx_) + 1);
  std::string& cell = row[static_cast<size_t>(xx_)];
  cell.reserve(text.size() + 4);
  cell.assign(" ").append(text).append("   ");
  // Example at scale 120: a cell measuring 70 pixels becomes round(84.0) = 84. It replaces the
  // default round(76.8) = 77 only because it is wider, so widths never shrink.
  const int width = print::RoundHalfEven(TextWidth(cell) * scale_ / 100.0);
  int& current = widths_[static_cast<size_t>(xx_)];
  if (current < width) current = width;
  ++xx_;
  if (static_cast<size_t>(xx_) + 1 > widths_.size())
    widths_.resize(static_cast<size_t>(xx_) + 1,
                   print::RoundHalfEven(kDefaultColumnWidth * scale_ / 100.0));
}

void DisplayGrid::EndRow(std::string_view text) {
  if (!text.empty()) PutCell(text);
  ++yy_;
  xx_ = 0;
  if (yy_ + 1 > rowCount_) rowCount_ = yy_ + 1;
}

const std::string& DisplayGrid::cell(int column, int row) const {
  if (row < 0 || static_cast<size_t>(row) >= rows_.size() || column < 0) return kEmpty;
  const auto& r = rows_[static_cast<size_t>(row)];
  return static_cast<size_t>(column) < r.size() ? r[static_cast<size_t>(column)] : kEmpty;
}

int DisplayGrid::columnWidth(int column) const {
  return column >= 0 && column < columnCount() ? widths_[static_cast<size_t>(column)] : 0;
}

int DisplayGrid::totalWidth() const {
  int sum = 0;
  for (int w : widths_) sum += w;
  return sum;
}

}  // namespace ligora::reports
