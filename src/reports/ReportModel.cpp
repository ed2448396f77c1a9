#include "reports/ReportModel.h"

namespace ligora::reports {

ReportModel BuildLeagueReport(LeagueReport r, ReportContext&, const ReportPicks& picks) {
  ReportModel m;
  m.report = r;
  m.allClasses = picks.allClasses;
  return m;
}

}  // namespace ligora::reports
