/*
 * Publishes the open competition. PublishSite first checks that a competition is open and that the
 * folder can be listed, then builds the three reports, loads the league data, and builds the
 * SiteModel. It then collects a list of SiteFile entries, each a file name plus a producer that
 * takes the stamp. The producers capture `model`, `data` and `request` by reference, so they are
 * only valid while PublishSite runs; WriteSite calls them inside that call. The result message is
 * chosen in this order: cancel, then error, then the closing line.
 */
#include "website/Publish.h"

#include <algorithm>

#include "common/Cp1252.h"
#include "reports/LeagueData.h"
#include "reports/ReportModel.h"
#include "reports/TeamCalendar.h"
#include "website/SiteModel.h"
#include "website/SitePages.h"

namespace ligora::website {

// Example: 1 written, 5 unchanged, 0 removed gives "webbplatsen publicerad: 1 fil skriven, 5
// oförändrade". With 2 removed, ", 2 borttagna" is appended.
std::string ClosingLine(const WriteOutcome& o) {
  std::string s = ansi("webbplatsen publicerad: ") + std::to_string(o.written) +
                  ansi(o.written == 1 ? " fil skriven, " : " filer skrivna, ") +
                  std::to_string(o.unchanged) + ansi(" oförändrade");
  if (o.removed > 0) s += ", " + std::to_string(o.removed) + " borttagna";
  return s;
}

SiteReports BuildSiteReports(league::LeagueDb& db, Messages& messages) {
  // Every class (by name), team (by number) and play time (by date and time), as the pick
  // lists order them.
  const reports::LeagueData before = reports::LeagueData::Load(db);
  reports::ReportPicks picks;
  std::vector<std::pair<std::string, int32_t>> classes, times;
  std::vector<std::pair<int, int32_t>> teams;
  // Record numbers run from 1 to the last one, and numbers with no record are skipped.
  for (int32_t r = 1; r <= before.lastClass(); ++r)
    if (const league::KlassRec* k = before.klass(r)) classes.push_back({k->Bet(), r});
  for (int32_t r = 1; r <= before.lastTeam(); ++r)
    if (const league::KVRec* t = before.team(r)) teams.push_back({t->iSNr(), r});
  for (int32_t r = 1; r <= before.lastGame(); ++r)
    if (const league::GameRec* g = before.game(r)) times.push_back({g->DateTid(), r});
  // Pairs compare by key and then by record number, so equal names, numbers or times are ordered
  // by record.
  std::stable_sort(classes.begin(), classes.end());
  std::stable_sort(teams.begin(), teams.end());
  std::stable_sort(times.begin(), times.end());
  for (const auto& c : classes) picks.classes.push_back(c.second);
  for (const auto& t : teams) picks.teams.push_back(t.second);
  for (const auto& g : times) picks.times.push_back(g.second);

  reports::ReportContext ctx{db, messages};
  SiteReports models;
  // "resultat" first: building its standings writes the places the others read.
  models.results = reports::BuildLeagueReport(reports::LeagueReport::Resultat, ctx, picks);
  models.schedules = reports::BuildLeagueReport(reports::LeagueReport::Lagspelprogram, ctx, picks);
  models.series = reports::BuildLeagueReport(reports::LeagueReport::Seriespelprogram, ctx, picks);
  return models;
}

PublishResult PublishSite(league::LeagueDb& db, Messages& messages, Progress& progress,
                          Clock& clock, const PublishRequest& request, store::FileSystem& fs) {
  PublishResult result;
  // Sets both the outcome's error and the message, and returns a copy of the result so every early
  // exit is a single statement.
  const auto fail = [&](std::string text) {
    result.outcome.error = text;
    result.message = std::move(text);
    return result;
  };
  if (!db.CompetitionOpen()) return fail(ansi("ingen tävling är öppen"));
  std::vector<std::string> names;
  // This runs before BuildSiteReports, so a missing folder stops publishing before the standings
  // are written to the database.
  if (fs.List(request.dir, names) != 0)
    return fail(ansi("katalogen finns inte: ") + utf8ToCp1252(request.dir));

  ProgressScope scope(progress, ansi("publicera webbplats"), 4, true);
  progress.setLine(2, ansi("tabeller"));
  const SiteReports models = BuildSiteReports(db, messages);
  // Loaded after the reports, so this data includes the places the standings just wrote.
  const reports::LeagueData data = reports::LeagueData::Load(db);  // for the calendars
  SiteModel model;
  std::string error;
  if (!BuildSiteModel(data, models,
                      {db.CurrentCompetition(), request.leaders, request.calendarMinutes}, model,
                      error))
    return fail(error + ansi(" Inget är publicerat."));

  std::vector<SiteFile> files;
  files.push_back({"stil.css", [](const LocalDateTime&) { return StyleSheet(); }});
  for (size_t c = 0; c < model.classes.size(); ++c)
    files.push_back({model.classes[c].page, [&model, c](const LocalDateTime&) {
                       return ClassPage(model, static_cast<int>(c));
                     }});
  for (size_t t = 0; t < model.teams.size(); ++t) {
    const SiteTeam& team = model.teams[t];
    files.push_back({team.page, [&model, t](const LocalDateTime&) {
                       return TeamPage(model, static_cast<int>(t));
                     }});
    // A team whose schedule has no real play time has no calendar name and gets no .ics file.
    if (team.calendar.empty()) continue;
    // The record pointer points into `data`, which lives until PublishSite returns, after
    // WriteSite has run every producer.
    const league::KVRec* rec = data.team(team.rec);
    files.push_back(
        {team.calendar, [&data, rec, &model, &request](const LocalDateTime& stamp) {
           reports::CalendarOptions o{model.competition, request.calendarMinutes, stamp};
           o.chief = request.leaders;
           return reports::BuildTeamCalendar(data, *rec, o).ics;
         }});
  }
  files.push_back({"liga.json",
                   [&model](const LocalDateTime& stamp) { return LeagueJson(model, stamp); },
                   true});
  files.push_back({"index.html",
                   [&model](const LocalDateTime& stamp) { return IndexPage(model, stamp); }, true});
  // The page count includes every file: style sheet, class and team pages, calendars, liga.json
  // and index.html.
  result.pages = static_cast<int>(files.size());

  // Every producer gets the same stamp, taken once from the clock. The progress callback shows
  // "fil 3 av 12" style lines, and once the user aborts it returns false, which tells WriteSite to
  // stop.
  result.outcome = WriteSite(fs, request.dir, files, clock.now(), [&](int done, int total) {
    progress.setLine(2, ansi("fil ") + std::to_string(done) + " av " + std::to_string(total));
    return !progress.aborted();
  });
  if (result.outcome.cancelled)
    result.message = ansi("publiceringen avbröts; katalogen är som förut");
  else if (!result.outcome.error.empty())
    result.message = result.outcome.error;
  else
    result.message = ClosingLine(result.outcome);
  return result;
}

}  // namespace ligora::website
