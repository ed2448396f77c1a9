// Team calendars from the command line: one iCalendar file per team into a folder, as the
// team schedule display's "ical" writes them.
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/LeagueSession.h"
#include "config/LigoraIni.h"
#include "config/SettingsPaths.h"
#include "reports/LeagueData.h"
#include "reports/TeamCalendar.h"

namespace ligora::cli {
namespace {

// Status 2 marks wrong usage, following the exit codes of the command table.
int usage(Context& ctx) {
  ctx.err << "användning: ical N [--teams X,Y] [--minutes M] KATALOG\n"
             "  --minutes: matchens längd i minuter (1..1440), sparas som ny inställning\n";
  return 2;
}

int icalCommand(Context& ctx, const std::vector<std::string>& args) {
  int32_t n = 0;
  // The competition number must come first; it is passed on its own so the options after it do not
  // fail the one-argument check.
  if (args.empty() || !ParseCompetition({args[0]}, ctx, n)) return usage(ctx);
  std::string teams, dir;
  bool teamsGiven = false;
  int minutes = 0;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    // An option given as the last argument, with no value after it, falls through to the usage
    // branch.
    if ((a == "--teams" || a == "--minutes") && i + 1 < args.size()) {
      const std::string& v = args[++i];
      if (a == "--teams") {
        teams = v;
        teamsGiven = true;
      } else if (!config::ParseMinutes(v, minutes)) {
        ctx.err << "--minutes: 1..1440\n";
        return 2;
      }
    } else if (a.rfind("--", 0) != 0 && dir.empty()) {
      dir = a;
    } else {
      return usage(ctx);
    }
  }
  if (dir.empty()) return usage(ctx);

  const std::filesystem::path iniFile =
      config::LigoraIni::PathIn(config::SettingsPaths::FromEnvironment());
  config::LigoraIni ini = config::LigoraIni::Load(iniFile);
  // The length is saved only when it was given and differs from the stored one; the export then
  // reads it back from ini. This happens before the competition is opened, so a later failure
  // keeps the new value.
  if (minutes > 0 && minutes != ini.calendarMinutes()) {
    ini.setCalendarMinutes(minutes);
    // Save returns an errno value, zero on success, which is why strerror describes it.
    if (const int e = ini.Save(iniFile)) {
      ctx.err << "kan inte spara " << iniFile.string() << ": " << std::strerror(e) << '\n';
      return 1;
    }
  }

  LeagueSession session(ctx);
  if (!session.openCompetition(n)) return 1;
  std::vector<int32_t> picked;
  if (!PickTeamNumbers(ctx, session.db(), teams, teamsGiven, picked)) return 1;
  if (!OutputFolder(ctx, dir)) return 1;
  const reports::LeagueData data = reports::LeagueData::Load(session.db());
  const reports::CalendarOptions options{n, ini.calendarMinutes(), ctx.clock.now()};
  const reports::CalendarExport e = reports::ExportTeamCalendars(data, picked, dir, options);
  for (const reports::CalendarFile& f : e.files)
    ctx.out << f.path << '\t' << U8(f.team) << '\t' << f.events << '\n';
  for (const reports::LeftOutMatch& m : e.leftOut)
    ctx.out << "utelämnad\t" << U8(m.team) << '\t' << m.matchNr << '\t' << U8(m.dateTid) << '\t'
            << (m.placeholder ? "platshållare" : "tiden kan inte läsas") << '\n';
  for (const std::string& team : e.empty) ctx.out << "inga matcher\t" << U8(team) << '\n';
  for (const std::string& f : e.failed) ctx.err << "kan inte skriva " << f << '\n';
  // Left-out matches and teams without matches are reported on stdout but do not change the
  // status; only files that could not be written give 1.
  return e.failed.empty() ? 0 : 1;
}

const bool registered = Register(
    {"ical", "N [--teams X,Y] [--minutes M] KATALOG",
     "skriver lagens spelprogram som kalenderfiler (iCalendar, en .ics per lag) i KATALOG, som "
     "skapas om den saknas",
     icalCommand});

}  // namespace
}  // namespace ligora::cli
