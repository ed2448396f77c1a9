#pragma once
// A small league for the mailings: class "Herrar A" with three teams, persons with addresses,
// two play times and the encounters of team "Åkeri <IF>" (one match played 3-1 at home, one
// away without result).
#include <gtest/gtest.h>

#include "league/LeagueEnv.h"
#include "league/Records.h"

namespace ligora::mail::test {

struct MailingFixture : ::testing::Test {
  ligora::test::LeagueEnv env;
  league::LeagueDb& db = env.db;
  int32_t klass = 0, akeri = 0, berga = 0, tomma = 0, time1 = 0, time2 = 0;

  static league::TPerson P(int16_t nr, const std::string& name, const std::string& email,
                           const std::string& street = {}) {
    league::TPerson p;
    p.nr = nr;
    p.adress.lines[0] = ansi(name);
    p.adress.lines[1] = ansi(street);
    p.email = ansi(email);
    return p;
  }
  void Edit(int32_t team, const std::function<void(league::KVRec&)>& f) {
    int32_t r = team;
    ASSERT_TRUE(db.FindKV(league::kByNumber, "", r));
    f(db.kv());
    ASSERT_TRUE(db.UpdateKV());
  }
  void SetUp() override {
    env.start();
    env.createDataFiles();
    ASSERT_EQ(env.addCompetition("Korpen <Vår> 2024"), 1);
    db.info().setArr(ansi("Korpen Östra"));
    db.info().setGemen(false);
    league::TAdress contact;
    contact.lines[0] = ansi("Eva Ek");
    contact.lines[3] = "08-123 45";
    db.info().setKontakt(2, contact);
    klass = env.addClass("Herrar A");
    akeri = env.addTeam(klass, "Åkeri <IF>");
    berga = env.addTeam(klass, "Berga BK");
    tomma = env.addTeam(klass, "Tomma");
    time1 = env.addPlayTime("2024-09-02 19:00");
    time2 = env.addPlayTime("2024-09-09 20:00");
    int32_t g = time1;
    ASSERT_TRUE(db.FindGame(league::kByNumber, "", g));
    db.game().setChief(ansi("Per & Co"));
    ASSERT_TRUE(db.UpdateGame());
    Edit(akeri, [&](league::KVRec& t) {
      t.setPerson(0, P(0, "Lena Ledare", "lena@lag.se", "Storgatan 1"));
      t.setPerson(1, P(1, "Anna Åberg", "anna@lag.se"));
      t.setPerson(2, P(2, "Anna igen", " ANNA@lag.se "));  // the same address: one message
      t.setPerson(3, P(3, "Utan Adress", ""));
      t.setPerson(4, P(4, "Fel\r\nBcc: x@evil.se", "refuse@lag.se"));
      t.setRNr(7);
      t.setEncounter(1, {1, berga, time1, 3, 1});
      t.setEncounter(2, {4, -berga, time2, league::kNoScore, league::kNoScore});
      t.setEncounter(3, {9, 9999, time1, 0, 0});  // opponent that cannot be read
      t.setEncounterCount(3);
    });
    Edit(berga, [&](league::KVRec& t) { t.setPerson(1, P(1, "Bo Berg", "bo@berga.se")); });
    env.messages.clearMyMsg();
  }
};

}  // namespace ligora::mail::test
