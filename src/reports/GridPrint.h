#pragma once
// A display grid printed through the report writer: the caption as title, then each row in the
// small font with its columns at their printed widths, wrapping to a new line where a column
// would reach past the printable width, a rule under every row.
#include "print/ReportWriter.h"
#include "reports/DisplayGrid.h"

class QPagedPaintDevice;

namespace ligora::reports {

// False when the report could not be opened.
bool PrintGrid(print::ReportWriter& w, const DisplayGrid& grid, const print::PrintSetting& setting,
               QPagedPaintDevice* device, print::ReportProgress* progress = nullptr);

}  // namespace ligora::reports
