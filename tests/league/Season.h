/*
 * Builds a fixed test competition with deleted records among the live ones, and renders a
 * competition and its standings as text lines that tests can compare. LiveRecords reads a file
 * record by record and feeds both Standings and Describe. Describe turns every record-number
 * reference into a name through its lambdas, then sorts the lines after the header. BuildSeason
 * starts the LeagueEnv itself, creates classes, teams and play times, deletes some, enters matches
 * through PutMatch, builds the standings and returns the record numbers in a Season.
 */
#pragma once
// A season with holes in every file, for the maintenance commands: classes, teams and play
// times deleted between live ones, more than ten class records handed out, matches entered
// through the play times with and without results, and the standings built. Describe() lists
// the competition by names only, so two competitions compare equal when every class, team,
// match, result and standing reads the same whatever the record numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "league/LeagueEnv.h"
#include "registers/Encounters.h"
#include "results/LeagueTeamSource.h"
#include "results/TeamList.h"

namespace ligora::test {

using league::FileKind;
using league::kByNumber;

// Live records of an open file by number.
template <typename R>
std::map<int32_t, R> LiveRecords(league::LeagueDb& db, FileKind kind) {
  // Keyed by record number, so iteration runs in ascending record order; the caller gets copies of
  // the records.
  std::map<int32_t, R> out;
  store::FileBlock* b = db.block(kind);
  // One buffer is reused for every read; emplace copies it, so later reads do not change entries
  // already stored.
  R r;
  // Record 0 is never read: the scan starts at 1 and stops before FileLen. A failed read or a
  // record not in use is skipped, so deleted records leave gaps in the keys.
  for (int32_t n = 1, len = db.isam().FileLen(b); n < len; ++n) {
    db.isam().GetRec(b, n, r.data());
    if (db.isam().IsamSucceeded() && r.inUse()) out.emplace(n, r);
  }
  return out;
}

// The standings of all classes: class, team number, place, points (builds them, so places
// and class winners are stored).
inline std::vector<std::string> Standings(league::LeagueDb& db) {
  std::vector<int32_t> list;
  {
    LeagueTeamSource source(db);
    TeamListBuilder builder(db.messages());
    EXPECT_TRUE(builder.BuildTeamList(source, {0, SortKind::kStandings}, list));
  }
  const auto teams = LiveRecords<league::KVRec>(db, FileKind::KV);
  const auto classes = LiveRecords<league::KlassRec>(db, FileKind::Klass);
  std::vector<std::string> out;
  // list holds team record numbers in standings order. at() throws std::out_of_range if one is not
  // a live team, and a team whose class record is not live prints "-" as its class.
  for (int32_t t : list) {
    const league::KVRec& r = teams.at(t);
    const auto c = classes.find(r.ClassNdx());
    out.push_back((c == classes.end() ? "-" : c->second.Bet()) + " " + r.Snr() + " plats " +
                  std::to_string(r.Plats()) + " " + std::to_string(r.nPoints()) + "p");
  }
  return out;
}

// The first line holds the competition's counts. Every later line names records by their text
// instead of their numbers, and those lines are sorted, so the output depends on content only.
inline std::vector<std::string> Describe(league::LeagueDb& db) {
  const auto classes = LiveRecords<league::KlassRec>(db, FileKind::Klass);
  const auto teams = LiveRecords<league::KVRec>(db, FileKind::KV);
  const auto games = LiveRecords<league::GameRec>(db, FileKind::Game);
  // Team references keep their sign: 0 gives "0", a live record gives "+" or "-" before its Snr,
  // and a missing one gives "?" with the signed number. For example, -4 with record 4 deleted
  // gives "?-4".
  auto team = [&](int32_t n) {
    if (n == 0) return std::string("0");
    const auto it = teams.find(n < 0 ? -n : n);
    return it == teams.end() ? "?" + std::to_string(n) : (n < 0 ? "-" : "+") + it->second.Snr();
  };
  auto klass = [&](int32_t n) {
    const auto it = classes.find(n);
    return n == 0                ? std::string("0")
           : it == classes.end() ? "?" + std::to_string(n)
                                 : it->second.Bet();
  };
  auto game = [&](int32_t n) {
    const auto it = games.find(n);
    return n == 0              ? std::string("0")
           : it == games.end() ? "?" + std::to_string(n)
                               : it->second.DateTid();
  };
  // A slot renders as " [nr a b score1-score2]"; an unset score prints as whatever number kNoScore
  // holds.
  auto slot = [](const league::TMatchSlot& s, const std::string& a, const std::string& b) {
    return " [" + std::to_string(s.nr) + " " + a + " " + b + " " + std::to_string(s.score1) + "-" +
           std::to_string(s.score2) + "]";
  };
  std::vector<std::string> out;
  const league::InfoRec& i = db.info();
  out.push_back("tävling " + i.Tvl() + " lag " + std::to_string(i.lagCount()) + " matcher " +
                std::to_string(i.GameCount0()) + " kvar " + std::to_string(i.gameCount()) + " nr " +
                std::to_string(i.inmCount()));
  for (const auto& [n, k] : classes)
    out.push_back("klass " + k.Bet() + " start " + std::to_string(k.startsnr()) + " lag " +
                  std::to_string(k.lagCount()) + " omg " + std::to_string(k.RoundCount()) +
                  " matcher " + std::to_string(k.GameCount0()) + " kvar " +
                  std::to_string(k.gameCount()) + " segrare " + team(k.SegrNdx()) + " " +
                  std::to_string(k.SegrPoints()));
  for (const auto& [n, t] : teams) {
    std::string line = "lag " + t.Snr() + " " + t.Klubb() + " i " + klass(t.ClassNdx()) +
                       " plats " + std::to_string(t.Plats()) + " " + std::to_string(t.nGames()) +
                       "/" + std::to_string(t.nWon()) + "/" + std::to_string(t.nSame()) + "/" +
                       std::to_string(t.nLost()) + " " + std::to_string(t.nV()) + "-" +
                       std::to_string(t.nL()) + " " + std::to_string(t.nPoints()) + "p";
    // The clamp caps the loop at 480 and runs it zero times for a negative count.
    for (int e = 1; e <= std::clamp(t.encounterCount(), 0, 480); ++e) {
      const league::TMatchSlot s = t.Encounter(e);
      // In an encounter slot, first is a signed team and second a play-time record, unlike the
      // play-time slots below, which hold two teams.
      line += slot(s, team(s.first), game(s.second));
    }
    out.push_back(line);
  }
  for (const auto& [n, g] : games) {
    std::string line = "tid " + g.DateTid() + " " + g.Arena() + " " + std::to_string(g.gCount());
    for (int s = 1; s <= league::kMaxGamesPerTime; ++s) {
      const league::TMatchSlot m = g.G(s);
      // Slots with neither team set are left out, so empty rows do not change the line.
      if (m.first != 0 || m.second != 0) line += slot(m, team(m.first), team(m.second));
    }
    out.push_back(line);
  }
  // Sorting from the second element keeps the info line first; the class, team and play-time lines
  // then fall into groups by their prefixes.
  std::sort(out.begin() + 1, out.end());
  return out;
}

struct Season {
  // Record numbers handed out by BuildSeason; a zero field was never set.
  int32_t damer = 0, herrar = 0, veteraner = 0;
  int32_t alfa = 0, beta = 0, gamma = 0, delta = 0, eps = 0, vet1 = 0, vet2 = 0;
  int32_t sep8 = 0, sep22 = 0, sep29 = 0;
};

// A match in slot `row` of a play time, entered as the play-time register enters it.
inline void PutMatch(LeagueEnv& env, int32_t game, int row, int32_t home, int32_t away,
                     int16_t h = league::kNoScore, int16_t a = league::kNoScore) {
  league::LeagueDb& db = env.db;
  // FindGame takes the number by reference, so the copy in r leaves game untouched for the
  // register call below.
  int32_t r = game;
  ASSERT_TRUE(db.FindGame(kByNumber, "", r));
  // The copy is taken before setG, so BringInStep sees the play time both as it was and as edited;
  // taken after, both would be equal.
  const league::GameRec before = db.game();
  // The slot's leading field is left 0. With the default scores, the match is stored with no
  // result.
  db.game().setG(row, {0, home, away, h, a});
  // The register step runs before UpdateGame writes the play time. Each ASSERT returns from this
  // function at the first failure.
  ASSERT_TRUE(registers::BringInStep(db, env.messages, before, db.game(), game).ok);
  ASSERT_TRUE(db.UpdateGame());
}

// Competition 1 "Korpen": live classes at records 2 (DAMER), 11 (HERRAR) and 12 (VETERANER);
// live teams at 2, 4..9; live play times at 2, 4 and 5; six matches, four with results.
inline Season BuildSeason(LeagueEnv& env) {
  Season s;
  league::LeagueDb& db = env.db;
  env.start();
  env.createDataFiles();
  EXPECT_EQ(env.addCompetition("Korpen"), 1);
  std::vector<int32_t> gone;
  // Ten classes are added, and all but the second are deleted only after HERRAR and VETERANER
  // exist, so those two get record numbers above a run of freed ones.
  for (int i = 1; i <= 10; ++i) {
    const int32_t k = env.addClass(i == 2 ? "DAMER" : "X" + std::to_string(i));
    if (i == 2)
      s.damer = k;
    else
      gone.push_back(k);
  }
  s.herrar = env.addClass("HERRAR");
  s.veteraner = env.addClass("VETERANER", 1);
  for (int32_t k : gone) EXPECT_TRUE(db.DeleteKlass(kByNumber, "", k, true));

  // Teams are added across the three classes in mixed order, and the two BORT teams are deleted
  // afterwards, leaving holes among the live team records.
  const int32_t bort1 = env.addTeam(s.herrar, "BORT ETT");
  s.delta = env.addTeam(s.damer, "DELTA");
  const int32_t bort2 = env.addTeam(s.veteraner, "BORT TVÅ");
  s.beta = env.addTeam(s.herrar, "BETA");
  s.vet1 = env.addTeam(s.veteraner, "VETERAN ETT");
  s.gamma = env.addTeam(s.herrar, "GAMMA");
  s.vet2 = env.addTeam(s.veteraner, "VETERAN TVÅ");
  s.eps = env.addTeam(s.damer, "EPSILON");
  s.alfa = env.addTeam(s.herrar, "ALFA");
  EXPECT_TRUE(db.DeleteKV(kByNumber, "", bort1, true));
  EXPECT_TRUE(db.DeleteKV(kByNumber, "", bort2, true));

  // Five play times are added and the first and third deleted, so the live ones are not
  // consecutive records.
  const int32_t sep1 = env.addPlayTime("2024-09-01 18:00");
  s.sep8 = env.addPlayTime("2024-09-08 18:00");
  const int32_t sep15 = env.addPlayTime("2024-09-15 18:00");
  s.sep22 = env.addPlayTime("2024-09-22 18:00");
  s.sep29 = env.addPlayTime("2024-09-29 18:00");
  EXPECT_TRUE(db.DeleteGame(kByNumber, "", sep1, true));
  EXPECT_TRUE(db.DeleteGame(kByNumber, "", sep15, true));

  // The second and sixth matches are entered without scores.
  PutMatch(env, s.sep8, 1, s.beta, s.gamma, 3, 1);
  PutMatch(env, s.sep8, 2, s.delta, s.eps);
  PutMatch(env, s.sep22, 1, s.vet1, s.vet2, 2, 2);
  PutMatch(env, s.sep22, 3, s.gamma, s.alfa, 0, 2);
  PutMatch(env, s.sep29, 1, s.eps, s.delta, 1, 0);
  PutMatch(env, s.sep29, 2, s.alfa, s.beta);
  // Building the standings stores places and class winners; the returned lines are not needed
  // here. The messages left behind are cleared so tests start without any.
  Standings(db);
  env.messages.clearMyMsg();
  return s;
}

}  // namespace ligora::test
