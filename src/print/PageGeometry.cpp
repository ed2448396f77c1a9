/*
 * Turns a PrintSetting's margins and column count into device-pixel geometry. ComputeGeometry
 * converts each margin with MarginToPixels, which rounds through RoundHalfEven, clamps the column
 * count with ColumnCount and derives the gap, printable width and height, and column width.
 */
#include "print/PageGeometry.h"

#include <cmath>
#include <initializer_list>
#include <limits>

namespace ligora::print {

int RoundHalfEven(double value) {
  if (!std::isfinite(value)) return 0;
  // Only exact halves go to the even neighbour: 2.5 gives 2*round(1.25) = 2, -2.5 gives -2, and
  // all other values use std::round.
  double r = value - std::floor(value) == 0.5 ? 2.0 * std::round(value / 2.0) : std::round(value);
  constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  // Results outside the int range are clamped to its limits; non-finite input gave 0 above.
  return static_cast<int>(r < lo ? lo : r > hi ? hi : r);
}

int MarginToPixels(int32_t margin, bool hundredthsOfMm, double dpi) {
  if (dpi <= 0) return 0;
  double unit = hundredthsOfMm ? 2540.0 : 1000.0;
  // For example, 500 hundredths of a millimetre at 600 dpi: 600/2540*500 = 118.1, which rounds to
  // 118.
  return RoundHalfEven(dpi / unit * margin);
}

int ColumnCount(const PrintSetting& setting) {
  return setting.columns < 1 ? 1 : setting.columns > 9 ? 9 : setting.columns;
}

PageGeometry ComputeGeometry(int pageWidth, int pageHeight, double dpiX, double dpiY,
                             const PrintSetting& s) {
  PageGeometry g;
  g.columns = ColumnCount(s);
  bool mm = (s.pageSetupFlags & PrintSetting::kMarginsInHundredthsOfMm) != 0;
  if (s.printQuality > 0) {
    g.left = MarginToPixels(s.marginLeft, mm, dpiX);
    g.top = MarginToPixels(s.marginTop, mm, dpiY);
    g.right = MarginToPixels(s.marginRight, mm, dpiX);
    g.bottom = MarginToPixels(s.marginBottom, mm, dpiY);
  }
  // A margin off the paper or margins that leave no room come from a damaged setting; the
  // report is still readable without them.
  for (int* m : {&g.left, &g.top, &g.right, &g.bottom})
    if (*m < 0) *m = 0;
  // If either pair leaves no room, all four margins are dropped together, not only the pair that
  // overflows.
  if (g.left + g.right >= pageWidth || g.top + g.bottom >= pageHeight)
    g.left = g.top = g.right = g.bottom = 0;
  if (g.columns > 1 && g.right == 0) g.right = RoundHalfEven(0.05 * (pageWidth - g.left));
  // Worked example: width 4800, left 118, right 24, 2 columns gives gap 12, width 4670, and column
  // width 2335. Integer division leaves any remainder pixels unused.
  g.gap = RoundHalfEven(static_cast<double>(g.right) / g.columns);
  g.width = pageWidth - g.left - g.gap;
  g.height = pageHeight - g.top - g.bottom;
  g.columnWidth = g.width / g.columns;
  return g;
}

}  // namespace ligora::print
