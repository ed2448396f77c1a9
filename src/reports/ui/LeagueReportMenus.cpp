/*
 * Menu actions for league reports. Each action first asks for picks through a sequence of pick
 * forms, then either prints through PrintReport's printer callback or fills a display grid and
 * opens it in a grid window. For the team schedule, the window also gets a loaded league copy and
 * the picked teams for calendar export.
 */
#include "reports/ui/LeagueReportMenus.h"

#include <QApplication>
#include <QPrinter>

#include "print/ui/ReportPrint.h"
#include "registers/LeaguePicks.h"
#include "registers/ui/PickForm.h"

namespace ligora::reports::ui {

std::optional<ReportPicks> AskPickSteps(QWidget* owner, league::LeagueDb& db, int formScale,
                                        const std::vector<PickStep>& steps) {
  // With no competition open, no form is shown.
  if (!db.CompetitionOpen()) return std::nullopt;
  registers::ui::QtPickRunner runner(owner, formScale);
  ReportPicks picks;
  // Steps run in order. Cancelling any of them discards the earlier picks and returns nullopt.
  for (const PickStep& step : steps) {
    std::unique_ptr<registers::TEPick> pick;
    switch (step.kind) {
      case PickKind::Classes:
        pick = std::make_unique<registers::TKlassPick>(db);
        break;
      case PickKind::Teams:
        pick = std::make_unique<registers::TClubPick>(db);
        break;
      case PickKind::Times:
        pick = std::make_unique<registers::TGamePick>(db);
        break;
    }
    pick->Init(&runner, step.caption, 0, step.multi, false);
    if (!pick->OkExec()) return std::nullopt;
    std::vector<int32_t> recs;
    // The chosen records, in the form's order.
    for (const registers::PickItem& item : pick->eitems) recs.push_back(item.rec);
    switch (step.kind) {
      case PickKind::Classes:
        picks.classes = std::move(recs);
        picks.allClasses = pick->Alla();
        break;
      case PickKind::Teams:
        picks.teams = std::move(recs);
        break;
      case PickKind::Times:
        picks.times = std::move(recs);
        break;
    }
  }
  return picks;
}

std::optional<ReportPicks> LeagueReportMenus::AskPicks(LeagueReport r, bool display) {
  return AskPickSteps(env_.owner, env_.db, env_.formScale(), PickSteps(r, display));
}

ReportContext LeagueReportMenus::context() {
  return {env_.db, env_.messages, &env_.progress};
}

void LeagueReportMenus::Print(LeagueReport r) {
  // Nothing starts while the report writer already has a report open.
  if (env_.writer.IsOpen()) return;
  const std::optional<ReportPicks> picks = AskPicks(r, false);
  if (!picks) return;
  const print::PrintSetting setting = env_.setting();
  print::ui::PrintReport(
      env_.owner, setting,
      [&](QPrinter& printer, print::ReportProgress* progress) {
        ReportContext ctx = context();
        PrintLeagueReport(r, ctx, *picks, env_.writer, setting, &printer, progress);
      },
      false, env_.formScale());
}

void LeagueReportMenus::PrintProtocols(ProtocolLayout layout) {
  if (env_.writer.IsOpen()) return;
  const std::optional<ReportPicks> picks =
      AskPickSteps(env_.owner, env_.db, env_.formScale(), ProtocolPickSteps());
  if (!picks) return;
  const print::PrintSetting setting = env_.setting();
  print::ui::PrintReport(
      env_.owner, setting,
      [&](QPrinter& printer, print::ReportProgress* progress) {
        ReportContext ctx = context();
        // Protocols use only the picked play times.
        PrintMatchProtocols(layout, ctx, picks->times, env_.writer, setting, &printer, progress);
      },
      false, env_.formScale());
}

Tgridform* LeagueReportMenus::Show(LeagueReport r) {
  const std::optional<ReportPicks> picks = AskPicks(r, true);
  // Returns nullptr when the picks are cancelled.
  if (!picks) return nullptr;
  GridWindowEnv genv;
  genv.messages = &env_.messages;
  genv.clock = &env_.clock;
  genv.random = &env_.random;
  genv.pdfPages = &pdfPages_;
  genv.writer = &env_.writer;
  genv.setting = env_.setting();
  genv.creator = env_.creator;
  genv.exportFolder = env_.exportFolder();
  genv.exportFolderChosen = env_.exportFolderChosen;
  genv.formScale = env_.formScale();
  TimeStamp stamp;
  stamp.refresh(env_.clock);
  ReportContext ctx = context();
  // Paired with the restore below, before the window is shown.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  DisplayGrid grid = FillLeagueDisplay(r, ctx, *picks, stamp.dateTimeText(19),
                                       DisplayGrid::WindowScale(genv.formScale));
  if (r == LeagueReport::Lagspelprogram) {
    // "ical" writes the calendars of the teams shown, from the same copy of the league.
    genv.calendarData = std::make_shared<const LeagueData>(LeagueData::Load(env_.db));
    genv.calendarTeams = picks->teams;
    genv.competition = env_.db.CurrentCompetition();
  }
  QApplication::restoreOverrideCursor();
  return Tgridform::ShowDisplay(env_.owner, std::move(grid), genv);
}

}  // namespace ligora::reports::ui
