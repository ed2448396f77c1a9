#pragma once
// A full-size league for the report benchmarks: 9 classes of 16 teams (144 teams), two rounds
// (2 160 matches), 135 play times of 16 matches, each team with a leader and five members.
// By default every match has a result; `playedTimes` leaves the later play times without.
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "common/Cp1252.h"
#include "common/Messages.h"
#include "common/TextUtils.h"
#include "league/CompetitionEdit.h"
#include "league/LeagueDb.h"
#include "registers/Encounters.h"

namespace ligora::bench {

constexpr int kFullClasses = 9, kFullTeams = 16, kFullPerTime = 16;

struct FullLeagueOptions {
  int playedTimes = std::numeric_limits<int>::max();  // play times 0.. with results
  bool rankingNumbers = false;                        // every third team gets a ranking number
  bool arenas = false;                                // play times get an arena
};

[[noreturn]] inline void FullLeagueDie(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::exit(1);
}

inline void BuildFullLeague(league::LeagueDb& db, Messages& messages,
                            const FullLeagueOptions& o = {}) {
  auto die = FullLeagueDie;
  if (!db.CreateDataFiles()) die("no data files");
  auto edit = league::CompetitionEdit::Begin(db, true);
  if (!edit) die("no competition");
  league::CompetitionForm f = edit->form();
  f.tvl = ansi("Korpen Tallby höst");
  f.omg = "2";
  if (!edit->Confirm(f).stored) die("competition not stored");
  db.info().setArr(ansi("Tallby korpförening"));
  db.info().setGemen(false);

  struct Match {
    int32_t home, away;
  };
  std::vector<Match> matches;
  for (int c = 0; c < kFullClasses; ++c) {
    db.SetKlassDefaults();
    db.klass().setBet("Division " + std::to_string(c + 1));
    db.klass().setRoundCount(2);
    if (!db.PutKlass(true)) die("class");
    const int32_t cls = db.ref(league::FileKind::Klass);
    std::vector<int32_t> teams;
    for (int t = 0; t < kFullTeams; ++t) {
      db.SetKVDefaults();
      db.kv().setKlubb(ansi("Lag ") + std::to_string(c + 1) + "-" + std::to_string(t + 1) +
                       ansi(" Företagsidrott"));
      db.kv().setClassNdx(cls);
      if (o.rankingNumbers && t % 3 == 0) db.kv().setRNr(static_cast<int16_t>(c * 20 + t + 1));
      for (int p = 0; p <= 5; ++p) {
        league::TPerson person = db.kv().Person(p);
        person.adress.lines = {ansi("Person ") + std::to_string(p) + ansi(" Åström"),
                               "Storgatan " + std::to_string(p + 1), "123 45 Tallby",
                               "070-" + std::to_string(100000 + p), ""};
        person.nr = static_cast<int16_t>(p);
        db.kv().setPerson(p, person);
      }
      if (!db.PutKV(true)) die("team");
      teams.push_back(db.ref(league::FileKind::KV));
    }
    // The circle method: 15 rounds of 8, then the same again with home and away swapped.
    for (int leg = 0; leg < 2; ++leg)
      for (int round = 0; round < kFullTeams - 1; ++round)
        for (int i = 0; i < kFullTeams / 2; ++i) {
          const int a = i == 0 ? 0 : (round + i) % (kFullTeams - 1) + 1;
          const int b = (round + kFullTeams - 1 - i) % (kFullTeams - 1) + 1;
          const Match m{teams[static_cast<size_t>(a)], teams[static_cast<size_t>(b)]};
          matches.push_back(leg ? Match{m.away, m.home} : m);
        }
  }
  // Play times of 16 matches, classes mixed, every match of a played time with a result.
  int day = 0;
  for (size_t first = 0; first < matches.size(); first += kFullPerTime, ++day) {
    db.SetGameDefaults();
    const int month = 9 + day / 28;
    db.game().setDateTid("2024-" + IntToStrZ(month, 2) + "-" + IntToStrZ(day % 28 + 1, 2) +
                         (day % 2 ? " 19:30" : " 18:00"));
    db.game().setChief(ansi("Ansvarig ") + std::to_string(day % 5));
    if (o.arenas) db.game().setArena(ansi("Hall ") + std::to_string(day % 3 + 1));
    if (!db.PutGame(true)) die("play time");
    const int32_t rec = db.ref(league::FileKind::Game);
    const league::GameRec before = db.game();
    const bool played = day < o.playedTimes;
    for (int s = 0; s < kFullPerTime && first + static_cast<size_t>(s) < matches.size(); ++s) {
      const Match& m = matches[first + static_cast<size_t>(s)];
      const league::TMatchSlot slot =
          played ? league::TMatchSlot{0, m.home, m.away, static_cast<int16_t>((s * 7 + day) % 6),
                                      static_cast<int16_t>((s * 3 + day * 5) % 5)}
                 : league::TMatchSlot{0, m.home, m.away, league::kNoScore, league::kNoScore};
      db.game().setG(s + 1, slot);
    }
    if (!registers::BringInStep(db, messages, before, db.game(), rec).ok) die("results");
    if (!db.UpdateGame()) die("play time update");
  }
}

}  // namespace ligora::bench
