#pragma once
// The commands of the menus "rapporter" and "visningar" for the league reports: the pick
// lists in the report's order (cancel ends the command), then the report on the printer of the
// current report setting, or the display in a new grid window.
#include <QWidget>
#include <functional>
#include <optional>

#include "common/Clock.h"
#include "common/Messages.h"
#include "common/Progress.h"
#include "league/LeagueDb.h"
#include "print/ReportWriter.h"
#include "reports/LeagueReports.h"
#include "reports/MatchProtocol.h"
#include "reports/ui/Tgridform.h"

namespace ligora::reports::ui {

// Runs the pick lists of `steps` in order; nothing when one was cancelled or had nothing to
// offer, or no competition is open.
std::optional<ReportPicks> AskPickSteps(QWidget* owner, league::LeagueDb& db, int formScale,
                                        const std::vector<PickStep>& steps);

class LeagueReportMenus {
 public:
  struct Env {
    QWidget* owner;
    league::LeagueDb& db;
    Messages& messages;
    Progress& progress;
    Clock& clock;
    Random& random;
    print::ReportWriter& writer;
    std::function<print::PrintSetting()> setting;  // the current report setting
    std::function<std::string()> exportFolder;  // UTF-8
    std::function<int()> formScale;
    std::string creator;  // the main window's caption, cp1252
    // Told the folder a display export wrote its file in (UTF-8), to store it; may be empty.
    std::function<void(const std::string&)> exportFolderChosen = {};
  };
  explicit LeagueReportMenus(Env env) : env_(std::move(env)) {}

  void Print(LeagueReport r);
  // "matchprotokoll": the play times, then one sheet per match on the report setting's printer.
  void PrintProtocols(ProtocolLayout layout);
  // The new window, or null when a pick list was cancelled.
  Tgridform* Show(LeagueReport r);

  // The picks of a report; nothing when a pick list was cancelled or had nothing to offer.
  std::optional<ReportPicks> AskPicks(LeagueReport r, bool display);

 private:
  ReportContext context();
  Env env_;
  PdfPageState pdfPages_;  // the page height of the last PDF export of this run
};

}  // namespace ligora::reports::ui
