// libFuzzer target: arbitrary bytes imported as a file into a competition that holds classes,
// teams and a drawn schedule; after each input the program must not have crashed and the
// consistency check must find nothing. Built with -DLIGORA_FUZZ=ON under clang; run by
// scripts/fuzz-import.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../QuietImport.h"
#include "common/Clock.h"
#include "common/Messages.h"
#include "common/Progress.h"
#include "exchange/LeagueImport.h"
#include "league/Check.h"
#include "league/LeagueDb.h"
#include "store/FileSystem.h"
#include "store/Isam.h"
#include "support/store/MemFileSystem.h"

namespace {

using namespace ligora;

// Says yes to every question, so the schedule reset runs too; the Cancel button is never
// pressed.
using bench::NullLog;
using bench::YesPort;

constexpr char kSeason[] =
    "*Bas\r\nArr,Typ\r\nSerien,2\r\nMott,,,600,PL,\r\n,\r\n,\r\n,\r\n,\r\n"
    "*Klasser\r\nDIV 1,2,2,1,1\r\nDAMER,1,3,0,101\r\n"
    "*Lag\r\n1,A,DIV 1\r\n*#0,Ledare\r\n2,B,DIV 1\r\n3,C,DIV 1\r\n101,E,DAMER\r\n102,F,DAMER\r\n"
    "*Speldag\r\n2024-10-01 19:00,X\r\n*!1-2=3-1,101-102,\r\n2024-10-08 19:00\r\n*!2-3,\r\n"
    "*Lottad\r\n";

struct World {
  store::MemFileSystem mem;
  store::MemFileSystem::Image season;
  YesPort port;
  Messages messages{port};
  Progress progress{messages};
  FixedClock clock{LocalDateTime{2024, 4, 16, 19, 30, 5, 2}};

  World() {
    store::Isam isam(mem);
    league::LeagueDb db(isam, messages, progress, clock);
    if (!db.StartUp("/data", 0) || !db.CreateDataFiles()) std::abort();
    mem.SetContents("/in/season.txt", kSeason);
    NullLog log;
    exchange::LeagueImport imp(db, {mem, messages, progress, clock, nullptr, "ligora"}, log);
    if (!imp.ImportFile("/in/season.txt", 1, 1) || !db.ShutDown()) std::abort();
    season = mem.Snapshot();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World* world = new World;
  World& w = *world;
  w.mem.Restore(w.season);
  w.mem.SetContents("/in/f.txt", std::string(reinterpret_cast<const char*>(data), size));
  store::Isam isam(w.mem);
  league::LeagueDb db(isam, w.messages, w.progress, w.clock);
  if (!db.StartUp("/data", 0)) std::abort();
  db.CheckDataFiles();
  db.SelectCompetition(1);
  NullLog log;
  exchange::LeagueImport imp(db, {w.mem, w.messages, w.progress, w.clock, nullptr, "ligora"}, log);
  // A file refused or ended early is fine; only what it left behind is checked.
  const bool imported = imp.ImportFile("/in/f.txt", 1, 1);
  static_cast<void>(imported);
  // Whatever competition the file left open (a "*Bas" group opens a new one) must agree with
  // itself, and so must the first one.
  for (int n : {db.CurrentCompetition(), 1}) {
    if (n == 0) continue;
    db.SelectCompetition(n);
    if (!db.CompetitionOpen()) continue;
    const auto breaches = league::CheckCompetition(db);
    if (!breaches.empty()) {
      for (const auto& b : breaches) std::fprintf(stderr, "check: %s\n", b.c_str());
      std::abort();
    }
  }
  if (!db.ShutDown()) std::abort();
  return 0;
}
