#pragma once
// A display grid printed through the report writer: the caption as title, then each row in the
// small font with its columns at their printed widths, wrapping to a new line where a column
// would reach past the printable width, a rule under every row.
#include "reports/DisplayGrid.h"
#include "reports/ReportWriter.h"

class QPagedPaintDevice;

namespace ligora::reports {

// False when the report could not be opened.
bool PrintGrid(ReportWriter& w, const DisplayGrid& grid, const PrintSetting& setting,
               QPagedPaintDevice* device, ReportProgress* progress = nullptr);

}  // namespace ligora::reports
