#pragma once
// The rows of a display: a table of text cells that the display grid window shows and that
// printing and the HTML, XML and PDF exports read. Filled cell by cell, row by row.
//
// Rules of the grid, as the window keeps them:
//   - Each cell holds the caller's text with one blank before it and three after it.
//   - The grid starts at five columns and five rows and only grows: writing column x makes at
//     least x + 2 columns, ending row y makes at least y + 2 rows, so there is always an empty
//     column and row after the last one written.
//   - A column is as wide as its widest cell in the grid font, times the window's scale; never
//     narrower than the default 64 pixels (scaled).
//   - Row 0 is the heading row: the window paints it in the fixed-cell colour, the HTML export
//     writes it as the white-on-grey header and the PDF repeats it on every page.
// Texts are cp1252.
#include <QFont>
#include <QFontMetrics>
#include <string>
#include <string_view>
#include <vector>

namespace ligora::reports {

class DisplayGrid {
 public:
  static constexpr int kDefaultColumns = 5;
  static constexpr int kDefaultRows = 5;
  static constexpr int kDefaultColumnWidth = 64;  // pixels at scale 100
  static constexpr int kFontPointSize = 8;

  // scale: the window's scale in percent (WindowScale of the program's FormScale).
  explicit DisplayGrid(std::string caption, int scale = 100);

  // The program's FormScale (100..300) as the grid window uses it: above 100 it is reduced to
  // round(scale * 8 / 10).
  static int WindowScale(int formScale);
  // The grid font: its point size is the PDF export's base size.
  static QFont Font();
  // Width of a text in the grid font, in pixels at 96 dots per inch (unscaled).
  int TextWidth(std::string_view cp1252) const;

  void PutCell(std::string_view text);
  // PutCell(text) when text is not empty, then the next row.
  void EndRow(std::string_view text = {});

  const std::string& caption() const { return caption_; }
  int scale() const { return scale_; }
  int columnCount() const { return static_cast<int>(widths_.size()); }
  int rowCount() const { return rowCount_; }
  // The cell as the grid holds it (" " + text + "   "); empty when never written.
  const std::string& cell(int column, int row) const;
  // Scaled width in pixels.
  int columnWidth(int column) const;
  // Sum of all column widths.
  int totalWidth() const;
  // The row the next cell goes to.
  int currentRow() const { return yy_; }

 private:
  std::string caption_;
  int scale_;
  QFontMetrics metrics_;  // the grid font's, held by the grid: no font object outlives the program
  std::vector<std::vector<std::string>> rows_;  // only rows and cells written
  std::vector<int> widths_;
  int rowCount_ = kDefaultRows;
  int xx_ = 0, yy_ = 0;
};

}  // namespace ligora::reports
