/*
 * Tests CheckMatches, which compares each play time's match slots with the teams' encounter lists
 * and reports each disagreement it finds as a text. The Matches fixture builds a small, consistent
 * competition on an in-memory file system. Each test then damages one record through the game or
 * team helper, which finds the record by number, edits the loaded copy and writes it back. Each
 * case names one breach text that must be among those reported; other breaches may appear beside
 * it. Texts are converted from CP1252 to UTF-8 before they are compared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "common/Cp1252.h"
#include "league/Check.h"
#include "league/LeagueEnv.h"
#include "league/MatchCheck.h"
#include "support/store/MemFileSystem.h"

namespace ligora::league {
namespace {

// Two play times and three teams of one class, with match 1 (ALFA-BETA 3-1) in slot 1 of the
// first play time and match 2 (GAMMA-ALFA, no result) in slot 1 of the second.
struct Matches {
  store::MemFileSystem files;
  test::LeagueEnv env{files, "/data"};
  LeagueDb& db = env.db;
  int32_t alfa = 0, beta = 0, gamma = 0, p1 = 0, p2 = 0;

  Matches() {
    env.start();
    env.createDataFiles();
    EXPECT_EQ(env.addCompetition("Korpen"), 1);
    const int32_t herr = env.addClass("HERRAR");
    alfa = env.addTeam(herr, "ALFA");
    beta = env.addTeam(herr, "BETA");
    gamma = env.addTeam(herr, "GAMMA");
    p1 = env.addPlayTime("2024-05-01 19:00");
    p2 = env.addPlayTime("2024-05-08 19:00");
    game(p1, [&](GameRec& g) {
      g.setG(1, {1, alfa, beta, 3, 1});
      g.setGCount(1);
    });
    game(p2, [&](GameRec& g) {
      g.setG(1, {2, gamma, alfa, kNoScore, kNoScore});
      g.setGCount(1);
    });
    team(alfa, [&](KVRec& t) {
      t.setEncounter(1, {1, beta, p1, 3, 1});
      t.setEncounter(2, {2, -gamma, p2, kNoScore, 10002});  // any "no result" score agrees
      t.setEncounterCount(2);
    });
    team(beta, [&](KVRec& t) {
      // A negative opponent marks the away side, and the scores are given from this team's side,
      // so BETA's 1-3 matches the slot's ALFA-BETA 3-1.
      t.setEncounter(1, {1, -alfa, p1, 1, 3});
      t.setEncounterCount(1);
    });
    team(gamma, [&](KVRec& t) {
      t.setEncounter(1, {2, alfa, p2, kNoScore, kNoScore});
      t.setEncounterCount(1);
    });
    // The competition's match-number counter; the case "a number never handed out" lowers it to 1
    // so that match 2 exceeds it.
    db.info().setInmCount(2);
    EXPECT_TRUE(db.SaveCompetition(1));
    EXPECT_TRUE(db.RecountGamesLeft());  // the played match 1 counts as a saved result would
  }
  // Loads the play time with record number n, lets edit change the current game record and writes
  // it back; a failed find or update shows as a test failure.
  void game(int32_t n, const std::function<void(GameRec&)>& edit) {
    int32_t r = n;
    EXPECT_TRUE(db.FindGame(kByNumber, "", r));
    edit(db.game());
    EXPECT_TRUE(db.UpdateGame());
  }
  void team(int32_t n, const std::function<void(KVRec&)>& edit) {
    int32_t r = n;
    EXPECT_TRUE(db.FindKV(kByNumber, "", r));
    edit(db.kv());
    EXPECT_TRUE(db.UpdateKV());
  }
  // Runs the match check alone, not the whole-competition check, and converts each reported text
  // to UTF-8.
  std::vector<std::string> Breaches() {
    std::vector<std::string> out;
    CheckMatches(db, out);
    for (auto& b : out) b = cp1252ToUtf8(b);
    return out;
  }
};

// The undamaged fixture must pass both the match check and the whole-competition check.
TEST(MatchCheck, AgreeingSlotsAndListsPass) {
  Matches m;
  EXPECT_TRUE(m.Breaches().empty()) << ::testing::PrintToString(m.Breaches());
  EXPECT_TRUE(CheckCompetition(m.db).empty());
}

struct Damage {
  const char* name;
  std::function<void(Matches&)> apply;
  std::string breach;
};

TEST(MatchCheck, EachDisagreementIsNamed) {
  // Each case pairs one damage with the exact breach text it must produce.
  const std::vector<Damage> cases = {
      {"an entry missing",
       [](Matches& m) { m.team(m.beta, [](KVRec& t) { t.setEncounterCount(0); }); },
       "lag \"0002\": match 1 (speltid \"2024-05-01 19:00\" plats 1) saknas i lagets lista"},
      {"the away sign lost",
       [](Matches& m) {
         m.team(m.beta, [&](KVRec& t) { t.setEncounter(1, {1, m.alfa, m.p1, 1, 3}); });
       },
       "lag \"0002\": match 1 stämmer inte med speltid \"2024-05-01 19:00\" plats 1"},
      {"another score",
       [](Matches& m) {
         m.team(m.alfa, [&](KVRec& t) { t.setEncounter(1, {1, m.beta, m.p1, 3, 2}); });
       },
       "lag \"0001\": match 1 stämmer inte med speltid \"2024-05-01 19:00\" plats 1"},
      {"one team in a slot",
       [](Matches& m) {
         m.game(m.p1, [](GameRec& g) {
           // Slot 2 gets home team 3 and away 0. Raising the slot counter to 2 puts the slot in
           // use, so it is reported as holding only one team.
           g.setG(2, {0, 3, 0, kNoScore, kNoScore});
           g.setGCount(2);
         });
       },
       "speltid \"2024-05-01 19:00\" plats 2: bara ett lag"},
      {"a match after the slot counter",
       [](Matches& m) { m.game(m.p1, [](GameRec& g) { g.setGCount(0); }); },
       "speltid \"2024-05-01 19:00\" plats 1: match efter räknaren 0"},
      {"a number never handed out",
       [](Matches& m) {
         // The lowered counter only takes effect once the competition record is saved.
         m.db.info().setInmCount(1);
         EXPECT_TRUE(m.db.SaveCompetition(1));
       },
       "speltid \"2024-05-08 19:00\" plats 1: matchnummer 2 är större än tävlingens räknare 1"},
      {"an entry no slot stands for",
       [](Matches& m) {
         m.team(m.gamma, [&](KVRec& t) {
           // Match 7 is in no slot of the first play time, so GAMMA's new entry points at a slot
           // that does not exist.
           t.setEncounter(2, {7, m.beta, m.p1, kNoScore, kNoScore});
           t.setEncounterCount(2);
         });
       },
       "lag \"0003\": match 7 finns inte på speltid \"2024-05-01 19:00\""},
      {"an entry of a play time that is gone",
       [](Matches& m) {
         m.team(m.gamma, [&](KVRec& t) {
           // No play time record with number 55 exists.
           t.setEncounter(2, {7, m.beta, 55, kNoScore, kNoScore});
           t.setEncounterCount(2);
         });
       },
       "lag \"0003\": match 7 hänvisar till speltidspost 55 som inte finns"},
      {"a team record that is gone",
       [](Matches& m) {
         // Team record 99 does not exist; away team 1 stays valid.
         m.game(m.p2, [](GameRec& g) { g.setG(1, {2, 99, 1, kNoScore, kNoScore}); });
       },
       "speltid \"2024-05-08 19:00\" plats 1: lagpost 99 finns inte"},
      {"a number in two slots",
       [](Matches& m) {
         // Match number 1 now sits in both play times.
         m.game(m.p2, [&](GameRec& g) { g.setG(1, {1, m.gamma, m.alfa, kNoScore, kNoScore}); });
       },
       "matchnummer 1 finns på flera platser"},
      {"a damaged count",
       [](Matches& m) { m.team(m.gamma, [](KVRec& t) { t.setEncounterCount(900); }); },
       "lag \"0003\": antalet matcher 900 utanför 0..480"},
  };
  // Each case starts from a fresh fixture, so one damage cannot hide or cause another case's
  // breach.
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.name);
    Matches m;
    d.apply(m);
    const auto b = m.Breaches();
    EXPECT_NE(std::find(b.begin(), b.end(), d.breach), b.end()) << ::testing::PrintToString(b);
  }
}

}  // namespace
}  // namespace ligora::league
