#pragma once
// The list of unplaced matches as a report of the report writer ("ej placerade matcher"): the
// competition, the schedule file it belongs to, then per class a heading and two lines a
// match (placeholder, home team, away team; the reason below them), and the count at the end.
#include <string>
#include <vector>

#include "print/ReportWriter.h"
#include "scheduling/Unplaced.h"

class QPagedPaintDevice;

namespace ligora::scheduling {

struct UnplacedReport {
  std::string arr, tvl;  // the organiser and the competition, cp1252
  std::string outFile;   // the schedule file drawn, cp1252
  std::string drawn;     // when, "yyyy-mm-dd hh:mm"
  std::vector<UnplacedMatch> matches;
};

// The report on `device` (OpenReport .. CloseReport); false when the writer could not open it.
bool PrintUnplaced(print::ReportWriter& w, const print::PrintSetting& setting,
                   QPagedPaintDevice* device, print::ReportProgress* progress,
                   const UnplacedReport& report);

}  // namespace ligora::scheduling
