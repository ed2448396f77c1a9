#pragma once
// The league reports of the menu "rapporter" and the displays of the menu "visningar": the
// matches left to play, the team list, the team schedules, the series schedule and the results
// tables. A printed report goes through the report writer; a display fills a DisplayGrid, which
// the grid window shows and the exports read. The same facts, laid out for paper or for cells.
//
// Every report starts from the user's picks (record numbers in the pick lists' order). Team
// order within a class comes from the team-list builder: class and team number for the team
// list and the matches left to play, the standings for the results (which writes the places
// and class winners first). Then the competition is read once (LeagueData) and only formatted.
//
// The team schedule and the results print one report per team or class; on one device they
// follow each other in one document (ReportWriter::BeginDocument). Every loop stops as soon as
// the print job is cancelled. Texts are cp1252.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/Messages.h"
#include "common/Progress.h"
#include "league/LeagueDb.h"
#include "print/PrintSetting.h"
#include "print/ReportProgress.h"
#include "print/ReportWriter.h"
#include "reports/DisplayGrid.h"

class QPagedPaintDevice;

namespace ligora::reports {

enum class LeagueReport { Haltmatcher, Laglista, Lagspelprogram, Seriespelprogram, Resultat };

// "haltmatcher", "laglista", "lagspelprogram", "seriespelprogram", "resultat".
const char* LeagueReportName(LeagueReport r);
std::optional<LeagueReport> LeagueReportByName(const std::string& name);

// What the pick lists asked for, in each report's order: classes, teams, play times.
enum class PickKind { Classes, Teams, Times };
struct PickStep {
  PickKind kind;
  const char* caption;  // cp1252
  bool multi;
};
// The picks of a report (display: the display's captions and the results' single class).
std::vector<PickStep> PickSteps(LeagueReport r, bool display);

struct ReportPicks {
  std::vector<int32_t> classes;  // in the pick list's order
  bool allClasses = true;        // every class of the list was chosen
  std::vector<int32_t> teams;
  std::vector<int32_t> times;
};

struct ReportContext {
  league::LeagueDb& db;
  Messages& messages;
  // The counter window that runs over the teams of the team schedule; may be null.
  Progress* counter = nullptr;
  std::string programFolder = "LigoRW64";
};

// Prints the report on `device` (several reports in one document where the report prints one
// per team or class). False when nothing could be printed (no competition, no report opened).
bool PrintLeagueReport(LeagueReport r, ReportContext& ctx, const ReportPicks& picks,
                       print::ReportWriter& w, const print::PrintSetting& setting,
                       QPagedPaintDevice* device, print::ReportProgress* progress = nullptr);

// Fills a display. today: "YYYY-MM-DD" for the caption; scale: the grid window's scale.
DisplayGrid FillLeagueDisplay(LeagueReport r, ReportContext& ctx, const ReportPicks& picks,
                              const std::string& today, int scale = 100);

}  // namespace ligora::reports
