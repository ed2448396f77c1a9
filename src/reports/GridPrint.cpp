/*
 * Prints a display grid through the report writer in two passes. The first pass measures every
 * cell in the small font and takes each column's widest cell as its width. The second pass prints
 * the rows, placing each cell at the running sum of the earlier widths. The first row gets an
 * extra rule under it, which sets it apart as a header. A cancelled job stops between rows, but
 * the closing pictures and CloseReport still run.
 */
#include "reports/GridPrint.h"

#include <algorithm>
#include <vector>

namespace ligora::reports {

bool PrintGrid(print::ReportWriter& w, const DisplayGrid& g, const print::PrintSetting& setting,
               QPagedPaintDevice* device, print::ReportProgress* progress) {
  const std::string& title = g.caption();
  // When the report cannot be opened, nothing is printed and false is returned. Every later call
  // assumes an open report.
  if (!w.OpenReport(title, setting, device, progress)) return false;
  w.ShowStatus(1, title);
  w.PushFont('B');
  w.ReserveLines("", 1);
  w.PrintLine(title);
  w.PopFont();
  w.ReserveLines("", 1);
  w.PrintLine();
  w.RuleLine();

  w.PushFont('S');
  // Widths are measured in 'S', the same font the rows are printed in, so the measured widths
  // match the printed text.
  std::vector<int> widths(static_cast<size_t>(g.columnCount()), 0);
  for (int c = 0; c < g.columnCount(); ++c)
    for (int r = 0; r < g.rowCount(); ++r)
      widths[static_cast<size_t>(c)] =
          std::max(widths[static_cast<size_t>(c)], w.TextWidth(g.cell(c, r)));
  w.PopFont();

  const int rows = g.rowCount();
  for (int r = 0; r < rows && !w.IsAborted(); ++r) {
    w.ShowCount(r, rows);
    w.PushFont('S');
    w.ReserveLines("", 1);
    int x = 0;
    for (int c = 0; c < g.columnCount(); ++c) {
      const int width = widths[static_cast<size_t>(c)];
      // A column wider than the page starts its own line instead of leaving an empty one.
      if (x > 0 && x + width >= w.PrintableWidth()) {
        w.PrintLine();
        w.ReserveLines("", 1);
        x = 0;
      }
      w.MoveToX(x);
      w.PrintText(g.cell(c, r));
      // For example, widths 30, 50 and 40 put the cells at x 0, 30 and 80.
      x += width;
    }
    w.PrintLine();
    w.RuleLine();
    // Row 0 is treated as the header: it gets a second line and rule under it.
    if (r == 0) {
      w.PrintLine();
      w.RuleLine();
      w.ReserveLines("", 1);
    }
    w.PopFont();
  }
  w.PrintClosingPictures();
  w.CloseReport(false);
  return true;
}

}  // namespace ligora::reports
