// "publicera webbplats" on a full-size league: 9 classes of 16 teams (144 teams), 2 160
// matches, half of the play times with results. Prints the time of building the standings the
// first time (places written), of a first publication into an empty folder, of a second one with
// nothing changed (which must write no file), and of one after a single result was entered, with
// the files written, unchanged and removed.
//
//   bench_website_publish [FOLDER]     (default: a new folder in /tmp, removed afterwards)
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>

#include "FullLeague.h"
#include "QuietPort.h"
#include "common/Clock.h"
#include "common/Messages.h"
#include "common/Progress.h"
#include "league/LeagueDb.h"
#include "registers/Encounters.h"
#include "store/Isam.h"
#include "website/Publish.h"

namespace {

using namespace ligora;
using Steady = std::chrono::steady_clock;

double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Each file's modification time and inode: a file written anew changes one of them.
std::map<std::string, std::pair<long, ino_t>> Stamps(const std::filesystem::path& dir) {
  std::map<std::string, std::pair<long, ino_t>> out;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    struct stat st {};
    if (::stat(e.path().c_str(), &st) == 0)
      out[e.path().filename()] = {st.st_mtim.tv_sec * 1000000000L + st.st_mtim.tv_nsec, st.st_ino};
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const bool own = argc < 2;
  const std::filesystem::path dir = own ? std::filesystem::temp_directory_path() /
                                              ("ligora-bench-webb-" + std::to_string(getpid()))
                                        : std::filesystem::path(argv[1]);
  std::filesystem::create_directories(dir / "data");
  std::filesystem::create_directories(dir / "webb");

  bench::QuietPort port;
  Messages messages(port);
  Progress progress(messages);
  FixedClock clock({2024, 4, 16, 19, 30, 0, 2});
  store::Isam isam;
  league::LeagueDb db(isam, messages, progress, clock);
  if (!db.StartUp((dir / "data").string(), 0) || !db.SetDataDir((dir / "data").string()))
    bench::FullLeagueDie("store");
  bench::FullLeagueOptions o;
  o.playedTimes = 68;
  o.arenas = true;
  BuildFullLeague(db, messages, o);
  std::printf("league: %d teams, %d play times\n", db.UsedRecs(league::FileKind::KV),
              db.UsedRecs(league::FileKind::Game));

  // The places of a league whose tables were never built are written once (journalled
  // record writes of the store), as printing "resultat" would; timed on their own.
  {
    const auto t0 = Steady::now();
    static_cast<void>(website::BuildSiteReports(db, messages));
    std::printf("%-34s %8.0f ms wall (the store writes every place once)\n",
                "standings built for the first time",
                std::chrono::duration<double, std::milli>(Steady::now() - t0).count());
  }

  const website::PublishRequest request{(dir / "webb").string(), false, 90};
  bool ok = true;
  const auto publish = [&](const char* what) {
    const auto t0 = Steady::now();
    const double c0 = CpuMs();
    const website::PublishResult r = website::PublishSite(db, messages, progress, clock, request);
    const double wall = std::chrono::duration<double, std::milli>(Steady::now() - t0).count();
    std::printf("%-34s %8.0f ms wall %8.0f ms cpu   %4d written %4d unchanged %3d removed\n", what,
                wall, CpuMs() - c0, r.outcome.written, r.outcome.unchanged, r.outcome.removed);
    if (!r.ok()) {
      std::printf("  %s\n", r.message.c_str());
      ok = false;
    }
    return r;
  };

  const website::PublishResult first = publish("first publication");
  uintmax_t bytes = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir / "webb")) bytes += e.file_size();
  std::printf("  %d files, %.1f MB\n", first.pages, bytes / 1e6);

  const auto before = Stamps(dir / "webb");
  clock.set({2024, 4, 17, 8, 0, 0, 3});
  const website::PublishResult again = publish("again, nothing changed");
  int touched = 0;
  for (const auto& [name, stamp] : Stamps(dir / "webb")) touched += before.at(name) != stamp;
  std::printf("  files touched on disk: %d\n", touched);
  if (again.outcome.written != 0 || touched != 0) ok = false;

  // One result entered in a play time without results.
  int32_t rec = 69;
  if (db.FindGame(league::kByNumber, "", rec)) {
    const league::GameRec old = db.game();
    league::TMatchSlot s = old.G(1);
    s.score1 = 3;
    s.score2 = 1;
    db.game().setG(1, s);
    if (!registers::BringInStep(db, messages, old, db.game(), rec).ok || !db.UpdateGame())
      bench::FullLeagueDie("result");
  }
  publish("after one result");

  if (own) std::filesystem::remove_all(dir);
  return ok ? 0 : 1;
}
