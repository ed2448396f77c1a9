#include "website/Publish.h"

#include "common/Cp1252.h"
#include "reports/LeagueData.h"
#include "reports/TeamCalendar.h"
#include "results/LeagueTeamSource.h"
#include "results/StandingsRules.h"
#include "results/TeamList.h"
#include "website/SiteModel.h"
#include "website/SitePages.h"

namespace ligora::website {

std::string ClosingLine(const WriteOutcome& o) {
  std::string s = ansi("webbplatsen publicerad: ") + std::to_string(o.written) +
                  ansi(o.written == 1 ? " fil skriven, " : " filer skrivna, ") +
                  std::to_string(o.unchanged) + ansi(" oförändrade");
  if (o.removed > 0) s += ", " + std::to_string(o.removed) + " borttagna";
  return s;
}

PublishResult PublishSite(league::LeagueDb& db, Messages& messages, Progress& progress,
                          Clock& clock, const PublishRequest& request, store::FileSystem& fs) {
  PublishResult result;
  const auto fail = [&](std::string text) {
    result.outcome.error = text;
    result.message = std::move(text);
    return result;
  };
  if (!db.CompetitionOpen()) return fail(ansi("ingen tävling är öppen"));
  std::vector<std::string> names;
  if (fs.List(request.dir, names) != 0)
    return fail(ansi("katalogen finns inte: ") + utf8ToCp1252(request.dir));

  ProgressScope scope(progress, ansi("publicera webbplats"), 4, true);
  progress.setLine(2, ansi("tabeller"));
  // The standings first: building them writes the places the pages show.
  std::vector<std::pair<int32_t, std::vector<int32_t>>> standings;
  {
    TeamListBuilder builder(messages);
    LeagueTeamSource source(db);
    std::vector<int32_t> classes;
    for (int32_t r = 1; r < db.FileLen(league::FileKind::Klass); ++r) classes.push_back(r);
    for (int32_t cls : classes) {
      std::vector<int32_t> list;
      // A place that could not be written has been told; the table still shows the order.
      static_cast<void>(builder.BuildTeamList(source, {cls, SortKind::kStandings}, list));
      standings.emplace_back(cls, std::move(list));
    }
  }
  const std::string rulesLine = StandingsRulesLine(
      LoadStandingsRules(db.isam().fileSystem(), db.dataDir(), db.CurrentCompetition()).rules);
  const reports::LeagueData data = reports::LeagueData::Load(db);
  SiteModel model;
  std::string error;
  if (!BuildSiteModel(data, standings, rulesLine,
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
    if (team.calendar.empty()) continue;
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
  result.pages = static_cast<int>(files.size());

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
