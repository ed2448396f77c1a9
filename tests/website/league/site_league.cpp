// Writes the small league of the browser test (tests/website/browser_test.py) into a data
// directory: two classes, a team and a competition named to break pages that do not escape,
// leaders with address, telephone and e-mail (which no page may show), played and unplayed
// matches, and a placeholder play time of the draw.
//
//   website_league DATAKATALOG
#include <cstdio>
#include <string>
#include <vector>

#include "common/Clock.h"
#include "common/Cp1252.h"
#include "common/Messages.h"
#include "common/Progress.h"
#include "league/CompetitionEdit.h"
#include "league/LeagueDb.h"
#include "registers/Encounters.h"
#include "store/Isam.h"
#include "support/ScriptedUserPort.h"

namespace {

using namespace ligora;

// Prints the reason to stderr after a "website_league:" prefix and returns 1, so `main` can pass
// it straight on as the exit status.
int Die(const char* what) {
  std::fprintf(stderr, "website_league: %s\n", what);
  return 1;
}

// A score of -1 (the default) marks an unplayed match; it becomes `league::kNoScore` when the slot
// is filled.
struct Match {
  int home, away;  // indexes into the teams
  int h = -1, a = -1;
};

}  // namespace

int main(int argc, char** argv) {
  // Exactly one argument is taken, the data directory.
  if (argc != 2) return Die("användning: website_league DATAKATALOG");
  test::ScriptedUserPort port;
  Messages messages(port);
  Progress progress(messages);
  FixedClock clock({2024, 4, 16, 19, 30, 0, 2});
  store::Isam isam;
  league::LeagueDb db(isam, messages, progress, clock);
  // Start-up, choosing the directory and creating the files must happen in this order; the first
  // failure stops the chain and the program.
  if (!db.StartUp(argv[1], 0) || !db.SetDataDir(argv[1]) || !db.CreateDataFiles())
    return Die("no data files");
  auto edit = league::CompetitionEdit::Begin(db, true);
  if (!edit) return Die("no competition");
  league::CompetitionForm f = edit->form();
  // The name mixes markup, an ampersand, quotes and a non-ASCII letter, so a page that does not
  // escape it breaks visibly.
  f.tvl = ansi("<script>alert(1)</script> & \"Å\"");
  f.omg = "1";
  if (!edit->Confirm(f).stored) return Die("competition");
  db.info().setArr(ansi("Tallby korpförening"));
  db.info().setGemen(false);

  const std::vector<std::pair<const char*, std::vector<const char*>>> classes = {
      {"Herrar A", {"Tallby IF", "IFK Öster", "<script>alert(1)</script>&\"Å\"", "Bolaget"}},
      {"Damer", {"Ränna & Co", "Östra BK", "Åkeri"}}};
  std::vector<int32_t> teams;
  std::vector<std::vector<int>> byClass;
  for (const auto& [name, names] : classes) {
    db.SetKlassDefaults();
    db.klass().setBet(ansi(name));
    db.klass().setRoundCount(1);
    if (!db.PutKlass(true)) return Die("class");
    // The reference of the class just stored becomes the class index of each of its teams.
    const int32_t cls = db.ref(league::FileKind::Klass);
    byClass.emplace_back();
    for (const char* team : names) {
      db.SetKVDefaults();
      db.kv().setKlubb(ansi(team));
      db.kv().setClassNdx(cls);
      // `n` is the team's position in `teams`: Herrar A gets 0 to 3 and Damer gets 4 to 6, which
      // the match indexes below rely on.
      const int n = static_cast<int>(teams.size());
      for (int p = 0; p <= 2; ++p) {
        league::TPerson person = db.kv().Person(p);
        // Each value is made unique per team and person. For example, team 3 person 1 gets "Medlem
        // 31", "Hemliga gatan 4" and "070-555003".
        person.adress.lines = {ansi(p == 0 ? "Ledare " : "Medlem ") + std::to_string(n * 10 + p),
                               ansi("Hemliga gatan ") + std::to_string(n + 1), "123 45 Tallby",
                               "070-55500" + std::to_string(n), ""};
        person.email = "person" + std::to_string(n) + "@hemlig.example";
        person.nr = static_cast<int16_t>(p);
        db.kv().setPerson(p, person);
      }
      if (!db.PutKV(true)) return Die("team");
      byClass.back().push_back(n);
      teams.push_back(db.ref(league::FileKind::KV));
    }
  }
  // Every pair of a class once; the first two play times with results.
  const std::vector<std::pair<std::string, std::vector<Match>>> times = {
      {"2024-09-02 19:00", {{0, 1, 3, 1}, {2, 3, 2, 2}, {4, 5, 0, 4}}},
      {"2024-09-09 18:30", {{0, 2, 1, 0}, {1, 3, 5, 3}, {5, 6, 2, 1}}},
      {"2024-09-16 20:00", {{0, 3}, {1, 2}}},
      {ansi("Ändrtid001"), {{4, 6}}},
  };
  int day = 0;
  for (const auto& [when, matches] : times) {
    db.SetGameDefaults();
    db.game().setDateTid(when);
    // The arena alternates by play time: even ones get Tallbyhallen, odd ones get Östra hallen.
    db.game().setArena(ansi(day % 2 ? "Östra hallen" : "Tallbyhallen"));
    db.game().setChief(ansi("Hemlig Ansvarig"));
    if (!db.PutGame(true)) return Die("play time");
    const int32_t rec = db.ref(league::FileKind::Game);
    // Copies the play time before its matches are set, so `BringInStep` receives both the old and
    // the new state.
    const league::GameRec before = db.game();
    for (size_t s = 0; s < matches.size(); ++s) {
      const Match& m = matches[s];
      // Match slots are numbered from 1, so slot s+1 holds the s-th match.
      db.game().setG(static_cast<int>(s) + 1,
                     {0, teams[static_cast<size_t>(m.home)], teams[static_cast<size_t>(m.away)],
                      static_cast<int16_t>(m.h < 0 ? league::kNoScore : m.h),
                      static_cast<int16_t>(m.a < 0 ? league::kNoScore : m.a)});
    }
    if (!registers::BringInStep(db, messages, before, db.game(), rec).ok) return Die("results");
    // The play time is updated only after its results have been brought in.
    if (!db.UpdateGame()) return Die("play time update");
    ++day;
  }
  return db.ShutDown() ? 0 : Die("shut down");
}
