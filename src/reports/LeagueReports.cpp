/*
 * Maps each league report to its name and back, and lists the pick steps each report's pick lists
 * run. Printing and displays both go through the report model: BuildLeagueReport gathers the facts
 * for the picks, then PrintReportModel or DisplayOfReportModel formats them. For the reports that
 * print one report per team or class, printing wraps them in one writer document on the device.
 */
#include "reports/LeagueReports.h"

#include "common/Cp1252.h"
#include "reports/ReportModel.h"
#include "reports/ReportSinks.h"

namespace ligora::reports {

const char* LeagueReportName(LeagueReport r) {
  switch (r) {
    case LeagueReport::Haltmatcher:
      return "haltmatcher";
    case LeagueReport::Laglista:
      return "laglista";
    case LeagueReport::Lagspelprogram:
      return "lagspelprogram";
    case LeagueReport::Seriespelprogram:
      return "seriespelprogram";
    case LeagueReport::Resultat:
      return "resultat";
  }
  // Gives an empty text for a value outside the enumeration. LeagueReportByName never matches an
  // empty text.
  return "";
}

std::optional<LeagueReport> LeagueReportByName(const std::string& name) {
  for (LeagueReport r :
       {LeagueReport::Haltmatcher, LeagueReport::Laglista, LeagueReport::Lagspelprogram,
        LeagueReport::Seriespelprogram, LeagueReport::Resultat})
    if (name == LeagueReportName(r)) return r;
  return std::nullopt;
}

std::vector<PickStep> PickSteps(LeagueReport r, bool display) {
  // The captions are static so that the c_str pointers stored in PickStep stay valid after the
  // call returns. ansi gives the cp1252 form of each literal.
  static const std::string classes = ansi("Välj Klass^(er)");
  static const std::string classesDisplay = ansi("Välj Klass(er)");
  static const std::string oneClass = ansi("Välj Klass");
  static const std::string times = ansi("Välj speltid(er)");
  static const std::string teams = ansi("Välj lag");
  switch (r) {
    case LeagueReport::Haltmatcher:
      // Haltmatcher uses the printed caption for both print and display.
      return {{PickKind::Classes, classes.c_str(), true}};
    case LeagueReport::Laglista:
      return {{PickKind::Classes, (display ? classesDisplay : classes).c_str(), true}};
    case LeagueReport::Lagspelprogram:
      return {{PickKind::Teams, teams.c_str(), true}};
    case LeagueReport::Seriespelprogram:
      return {{PickKind::Classes, (display ? classesDisplay : classes).c_str(), true},
              {PickKind::Times, times.c_str(), true}};
    case LeagueReport::Resultat:
      // The results display picks a single class (multi is false) under its own caption. Printing
      // allows several classes.
      return {{PickKind::Classes, (display ? oneClass : classes).c_str(), !display},
              {PickKind::Times, times.c_str(), true}};
  }
  return {};
}

bool PrintLeagueReport(LeagueReport r, ReportContext& ctx, const ReportPicks& picks,
                       print::ReportWriter& w, const print::PrintSetting& setting,
                       QPagedPaintDevice* device, print::ReportProgress* progress) {
  // Without an open competition or a device, no document is begun and false is returned.
  if (!ctx.db.CompetitionOpen() || !device) return false;
  const ReportModel m = BuildLeagueReport(r, ctx, picks);
  // The team schedules and the results print one report per team or class: one document.
  const bool document = r == LeagueReport::Lagspelprogram || r == LeagueReport::Resultat;
  if (document) w.BeginDocument(device);
  const bool ok = PrintReportModel(m, w, setting, device, progress, ctx.counter);
  // EndDocument is evaluated first, so a begun document is ended even when printing failed. The
  // result is true only when both succeed.
  return document ? w.EndDocument() && ok : ok;
}

DisplayGrid FillLeagueDisplay(LeagueReport r, ReportContext& ctx, const ReportPicks& picks,
                              const std::string& today, int scale) {
  ReportPicks shown = picks;
  // The results display shows one class: the first picked (and only its places are written).
  if (r == LeagueReport::Resultat && shown.classes.size() > 1) shown.classes.resize(1);
  return DisplayOfReportModel(BuildLeagueReport(r, ctx, shown), ctx.programFolder, today, scale);
}

}  // namespace ligora::reports
