// Imports a full-size league into a new data directory on the real disk and prints, per phase,
// the time taken and the synced writes: 9 classes, 144 teams with a leader and 22 members each,
// 1 200 play times, a drawn schedule of 2 160 matches with results. Then, on that league, two
// operations of the windows: the results of a full play time (16 matches) saved, and a team
// with 30 matches deleted.
//   bench_import_league [folder]   (default: a new folder under $TMPDIR or /tmp)
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "QuietImport.h"
#include "common/Clock.h"
#include "common/Messages.h"
#include "common/Progress.h"
#include "common/TextUtils.h"
#include "exchange/LeagueImport.h"
#include "league/Check.h"
#include "league/LeagueDb.h"
#include "registers/Encounters.h"
#include "results/ResultEntry.h"
#include "store/FileSystem.h"
#include "store/Isam.h"
#include "support/store/FaultFileSystem.h"

namespace {

using namespace ligora;

using bench::NullLog;
using bench::YesPort;

constexpr int kClasses = 9, kTeamsPerClass = 16, kMembers = 22, kTimes = 1200;

// Writes text to dir/name and returns the full path; a file that cannot be opened ends the program
// with status 1, and the write and close results are not checked.
std::string Write(const std::filesystem::path& dir, const char* name, const std::string& text) {
  const std::string path = (dir / name).string();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::exit(1);
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  return path;
}

// Team numbers are class × 100 + team; with at most 16 teams a class they never collide. For
// example, class 3, team 5 gives "305", the team deleted further down.
std::string Team(int c, int t) {
  return std::to_string(c * 100 + t);
}

// Play time p's date and time, one a day ("2025-01-01 19:00", ...).
std::string Key(int p) {
  // The day runs 1–28 and 336 = 12 × 28, so each p below 1 200 gives a distinct, real date. For
  // example, p = 29 gives "2025-02-02 19:00" and p = 1 199 gives "2028-07-24 19:00".
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d 19:00", 2025 + p / 336, 1 + (p / 28) % 12,
                1 + p % 28);
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const fs::path root = argc > 1
                            ? fs::path(argv[1])
                            : fs::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") /
                                  ("ligora-import-bench-" + std::to_string(::getpid()));
  fs::create_directories(root / "data");
  fs::create_directories(root / "in");

  std::vector<std::pair<const char*, std::string>> phases;
  phases.push_back(
      {"tävling",
       Write(root / "in", "bas.txt",
             "*Bas\r\nBench,badminton\r\nSerien,2\r\nMott,,,600,PL,\r\n,\r\n,\r\n,\r\n,\r\n")});
  // Each class line names the class K1…K9; the team lines below refer to these names.
  std::string classes = "*Klasser\r\n";
  for (int c = 1; c <= kClasses; ++c) classes += "K" + std::to_string(c) + ",2,2,1,1\r\n";
  phases.push_back({"klasser", Write(root / "in", "klasser.txt", classes)});
  std::string teams = "*Lag\r\n";
  for (int c = 1; c <= kClasses; ++c)
    for (int t = 1; t <= kTeamsPerClass; ++t) {
      teams += Team(c, t) + ",Lag " + Team(c, t) + ",K" + std::to_string(c) + "\r\n";
      for (int m = 0; m <= kMembers; ++m)
        teams += "*#" + std::to_string(m) + ",Person " + std::to_string(m) +
                 ",Gatan 1,123 45 Orten,070-123 45 67\r\n";
    }
  phases.push_back({"lag och medlemmar", Write(root / "in", "lag.txt", teams)});
  std::string times = "*Speldag\r\n";
  for (int p = 0; p < kTimes; ++p) times += Key(p) + ",Ledare,Hallen\r\n";
  phases.push_back({"speltider", Write(root / "in", "speldag.txt", times)});
  // Every pair of a class twice (home and away), two matches a play time; the first play time
  // is full (16 matches).
  std::vector<std::string> matches;
  // Each ordered pair of different teams in a class plays once, giving 16 × 15 = 240 matches a
  // class and 2 160 in all. The result is h % 4 against a % 3; for example, team 105 at home to
  // 106 gives "105-106=1-0".
  for (int c = 1; c <= kClasses; ++c)
    for (int h = 1; h <= kTeamsPerClass; ++h)
      for (int a = 1; a <= kTeamsPerClass; ++a)
        if (h != a)
          matches.push_back(Team(c, h) + "-" + Team(c, a) + "=" + std::to_string(h % 4) + "-" +
                            std::to_string(a % 3));
  std::string schedule = "; lottning av spelfördelning: bench\r\n*Speldag\r\n";
  size_t next = 0;
  for (int p = 0; p < kTimes && next < matches.size(); ++p) {
    // Each schedule entry is a play-time line with the same key as in speldag.txt, then a "*!"
    // line of its matches, each followed by a comma.
    schedule += Key(p) + ",Ledare\r\n*!";
    for (int k = 0; k < (p == 0 ? league::kMaxGamesPerTime : 2) && next < matches.size(); ++k)
      schedule += matches[next++] + ",";
    schedule += "\r\n";
  }
  schedule += "*Lottad\r\n";
  phases.push_back({"spelfördelning med resultat", Write(root / "in", "lottning.txt", schedule)});

  // Passes every call through to the real disk and counts them by kind; Clear() before each
  // measured step makes the counts per phase.
  store::FaultFileSystem counting(store::RealFileSystem());  // no faults: counts the calls
  YesPort port;
  Messages messages(port);
  Progress progress(messages);
  SystemClock clock;
  store::Isam isam(counting);
  league::LeagueDb db(isam, messages, progress, clock);
  // The data files must exist before any import; without them the program stops with status 1.
  if (!db.StartUp((root / "data").string(), 0) || !db.CreateDataFiles()) {
    std::fprintf(stderr, "datafilerna kunde inte skapas\n");
    return 1;
  }
  NullLog log;
  exchange::LeagueImport imp(db, {counting, messages, progress, clock, nullptr, "bench"}, log);

  std::printf("%-30s %9s %9s %9s\n", "fas", "sekunder", "syncar", "skrivn.");
  double total = 0;
  long totalSyncs = 0;
  // The files are imported in the order pushed, since each later file names classes, teams or play
  // times made by an earlier one. A failed import is reported on its row but does not stop the
  // run.
  for (size_t i = 0; i < phases.size(); ++i) {
    counting.Clear();
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = imp.ImportFile(phases[i].second, int(i + 1), int(phases.size()));
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    total += s;
    // Only syncs are summed for the total row; writes are shown per phase only.
    totalSyncs += counting.Count(store::FaultFileSystem::Sync);
    std::printf("%-30s %9.3f %9ld %9ld%s\n", phases[i].first, s,
                counting.Count(store::FaultFileSystem::Sync),
                counting.Count(store::FaultFileSystem::Write), ok ? "" : "  (slutade i förtid)");
  }
  std::printf("%-30s %9.3f %9ld\n", "totalt", total, totalSyncs);

  // Two operations of the windows on the full league.
  auto timed = [&](const char* what, const std::function<bool()>& op) {
    counting.Clear();
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = op();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%-30s %9.3f %9ld %9ld%s\n", what, s, counting.Count(store::FaultFileSystem::Sync),
                counting.Count(store::FaultFileSystem::Write), ok ? "" : "  (misslyckades)");
  };
  int32_t fullTime = 0;
  // Key(0) is the play time that got the full set of matches.
  if (!db.FindGame(league::kFindKey, Key(0), fullTime)) return 1;
  const league::GameRec before = db.game();
  league::GameRec after = before;
  // Slots with nr 0 hold no match and are left alone, so only scheduled matches count as changed.
  for (int i = 1; i <= league::kMaxGamesPerTime; ++i) {
    league::TMatchSlot m = after.G(i);
    if (m.nr == 0) continue;
    m.score1 = static_cast<int16_t>(m.score1 + 1);  // every result changed
    after.setG(i, m);
  }
  // SaveResults gets both the old and the new record of the play time.
  timed("resultat, 16 matcher", [&] { return SaveResults(db, messages, fullTime, before, after); });
  int32_t team = 0;
  if (!db.FindKV(league::kFindKey, IntToStrZ(305, 4), team)) return 1;
  // The match count is read before the team is deleted, for the label.
  const int encounters = db.kv().encounterCount();
  timed(("lag raderat, " + std::to_string(encounters) + " matcher").c_str(),
        [&] { return registers::DeleteTeam(db, messages, team); });
  // The member-row figure is computed from the constants, not read from the database; the team and
  // play-time counts are read after the deletion.
  std::printf("lag %d, medlemsrader %d, speltider %d, matcher %zu, matchnummer %d\n",
              db.UsedRecs(league::FileKind::KV), kClasses * kTeamsPerClass * (kMembers + 1),
              db.UsedRecs(league::FileKind::Game), matches.size(), db.info().inmCount());
  const auto breaches = league::CheckCompetition(db);
  // Only the first breach found is printed.
  std::printf("kontroll: %s\n", breaches.empty() ? "inga fel" : breaches.front().c_str());
  if (!db.ShutDown()) std::fprintf(stderr, "tävlingen kunde inte sparas\n");
  // Only a folder this program made is removed; a folder given on the command line is kept.
  if (argc <= 1) fs::remove_all(root);
  return 0;
}
