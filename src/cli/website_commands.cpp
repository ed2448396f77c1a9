// The published league website from the command line, as "publicera webbplats" writes it.
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/LeagueSession.h"
#include "config/LigoraIni.h"
#include "config/SettingsPaths.h"
#include "website/Publish.h"

namespace ligora::cli {
namespace {

int usage(Context& ctx) {
  ctx.err << "användning: publish N KATALOG [--leaders] [--now \"ÅÅÅÅ-MM-DD TT:MM:SS\"]\n"
             "  --leaders: lagledarnas och de ansvariga ledarnas namn på sidorna\n";
  return 2;
}

// Parses "N DIR [--leaders] [--now TIME]", opens the competition, checks the output folder through
// OutputFolder and publishes the site there.
int publishCommand(Context& ctx, const std::vector<std::string>& args) {
  int32_t n = 0;
  // A missing or invalid competition number prints the usage text.
  if (args.empty() || !ParseCompetition({args[0]}, ctx, n)) return usage(ctx);
  std::string dir;
  bool leaders = false;
  std::optional<FixedClock> fixed;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--leaders") {
      leaders = true;
    } else if (a == "--now") {
      LocalDateTime t;
      if (i + 1 >= args.size() || !ParseDateTime(args[i + 1], t)) {
        ctx.err << "--now kräver en tid \"ÅÅÅÅ-MM-DD TT:MM:SS\"\n";
        return 2;
      }
      // --now replaces the clock for this publication only. A bad time gets its own message rather
      // than the usage text.
      fixed.emplace(t);
      ++i;
    } else if (a.rfind("--", 0) != 0 && dir.empty()) {
      // The first argument not starting with "--" is the folder. A second such argument, or any
      // unknown option, prints the usage text.
      dir = a;
    } else {
      return usage(ctx);
    }
  }
  if (dir.empty()) return usage(ctx);

  // The ini file is found from the environment's settings paths, and only its calendar minutes are
  // passed on to publishing.
  const config::LigoraIni ini =
      config::LigoraIni::Load(config::LigoraIni::PathIn(config::SettingsPaths::FromEnvironment()));
  LeagueSession session(ctx);
  if (!session.openCompetition(n)) return 1;
  if (!OutputFolder(ctx, dir)) return 1;
  Progress progress(ctx.messages);
  // fixed lives until the function returns, so this reference stays valid throughout PublishSite.
  Clock& clock = fixed ? static_cast<Clock&>(*fixed) : ctx.clock;
  const website::PublishResult r = website::PublishSite(session.db(), ctx.messages, progress, clock,
                                                        {dir, leaders, ini.calendarMinutes()});
  (r.ok() ? ctx.out : ctx.err) << U8(r.message) << '\n';
  // The message goes to stdout on success and to stderr otherwise; the exit status follows the
  // same result.
  return r.ok() ? 0 : 1;
}

const bool registered = Register(
    {"publish", "N KATALOG [--leaders] [--now TID]",
     "publicerar tävlingen som webbplats i KATALOG (sidor, liga.json och lagens kalenderfiler; "
     "bara ändrade filer skrivs)",
     publishCommand});

}  // namespace
}  // namespace ligora::cli
