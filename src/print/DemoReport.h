#pragma once
// A demonstration report: a season's match programme over several pages in two columns, with
// closing pictures. It shows that printing works on a printer or in a PDF file.
#include "print/ReportWriter.h"

namespace ligora::print {

// The report setting of the demonstration: the defaults in two columns, all five pictures.
PrintSetting DemoPrintSetting();

// Writes the whole report (OpenReport .. CloseReport). False when it could not be opened.
bool PrintDemoReport(ReportWriter& w, const PrintSetting& setting, QPagedPaintDevice* device,
                     ReportProgress* progress = nullptr);

}  // namespace ligora::print
