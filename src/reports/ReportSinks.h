#pragma once
// The sinks of a report model (ReportModel.h): paper through the report writer, and the display
// grid that the grid window shows and the HTML, XML and PDF exports read. Each lays out the rows
// as that medium always has: the paper sink reserves lines (a team's block and schedule keep
// their title in the continued heading), the grid sink writes cells.
#include <string>

#include "common/Progress.h"
#include "print/PrintSetting.h"
#include "print/ReportProgress.h"
#include "print/ReportWriter.h"
#include "reports/DisplayGrid.h"
#include "reports/ReportModel.h"

class QPagedPaintDevice;

namespace ligora::reports {

// Prints the model on `device`: one report per part ("lagspelprogram", "resultat": the caller
// brackets them in one document). counter: the counter window over the team schedules; may be
// null. False when no report was opened.
[[nodiscard]] bool PrintReportModel(const ReportModel& m, print::ReportWriter& w,
                                    const print::PrintSetting& setting, QPagedPaintDevice* device,
                                    print::ReportProgress* progress = nullptr,
                                    Progress* counter = nullptr);

// The display of the model. today: "YYYY-MM-DD" for the caption; scale: the grid window's.
[[nodiscard]] DisplayGrid DisplayOfReportModel(const ReportModel& m,
                                               const std::string& programFolder,
                                               const std::string& today, int scale = 100);

}  // namespace ligora::reports
