#pragma once
// Page geometry of a report in device pixels: margins from the page-setup record, the column
// gap and the printable area. Pure arithmetic, so the layout rules are tested without a printer.
#include <cstdint>

#include "print/PrintSetting.h"

namespace ligora::print {

// Rounds halves to the even neighbour, as the layouts were always computed (2.5 -> 2, 3.5 -> 4).
int RoundHalfEven(double value);

// A page-setup margin in device pixels: round(dpi / unit * margin), the unit being 2540 per inch
// for hundredths of a millimetre and 1000 per inch for thousandths of an inch. 0 when dpi <= 0.
int MarginToPixels(int32_t margin, bool hundredthsOfMm, double dpi);

struct PageGeometry {
  int left = 0, top = 0, right = 0, bottom = 0;  // L, T, right margin, B
  int gap = 0;                                   // G: right margin / columns
  int width = 0;                                 // W: page width - L - G
  int height = 0;                                // H: page height - T - B
  int columns = 1;                               // n
  int columnWidth = 0;                           // CW: W div n

  // x of the left edge of column k (1-based).
  int columnLeft(int k) const { return left + (k - 1) * (columnWidth + gap); }
};

// pageWidth/pageHeight: the device's printable area; dpiX/dpiY: its resolution. A print quality
// of 0 or less in the setting gives zero margins. Several columns with no right margin get a
// right margin of 5% of (page width - L), so the columns keep a gap.
PageGeometry ComputeGeometry(int pageWidth, int pageHeight, double dpiX, double dpiY,
                             const PrintSetting& setting);

// The column count of a setting, kept to 1..9.
int ColumnCount(const PrintSetting& setting);

}  // namespace ligora::print
