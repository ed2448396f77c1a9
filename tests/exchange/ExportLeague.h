#pragma once
// A small competition built through the league database, holding every case the exports treat
// apart: names in lower case, a named leader with an e-mail address, a person with only an
// e-mail, an empty person,
// a deleted team, a class name shorter than 22, scheduled and played matches, a slot whose team
// is gone and a "no result" score.
#include <gtest/gtest.h>

#include "league/LeagueEnv.h"

namespace ligora::exchange::test {

inline league::TPerson Person(int16_t nr, const char* name, const char* street = "",
                              const char* city = "", const char* phone = "",
                              const char* email = "") {
  league::TPerson p;
  p.nr = nr;
  p.adress.lines = {ansi(name), ansi(street), ansi(city), ansi(phone), ""};
  p.email = ansi(email);
  return p;
}

// Starts the environment on an empty data directory and builds competition 1 in it; the
// competition stays open.
inline void BuildExportLeague(ligora::test::LeagueEnv& env, bool gemen, bool lottad) {
  league::LeagueDb& db = env.db;
  env.start();
  env.createDataFiles();
  ASSERT_EQ(env.addCompetition("Korpserien 2024", 2), 1);
  league::InfoRec& i = db.info();
  i.setArr(ansi("Tallby Korpförening"));
  i.setTyp("badminton");
  i.setRoundCount(2);
  i.setBetMottagare(ansi("Tallby Korpen"));
  i.setPGiroNr("12 34 56-6");
  i.setBGiroNr("5050-1055");
  i.setGiroavg(650);
  i.setPgiromode(league::Tgirotyp::bankgiro);
  i.setGirotom(true);
  i.setGemen(gemen);
  i.setLottad(lottad);
  league::TAdress k1;
  k1.lines = {ansi("Åsa Berg"), ansi("Storgatan 1"), "123 45 Tallby", "070-111 22 33", "rad fem"};
  i.setKontakt(1, k1);
  league::TAdress k3;
  k3.lines = {"Per Ek", "", "", "", ""};
  i.setKontakt(3, k3);
  ASSERT_TRUE(db.SaveCompetition(1));

  const int32_t div1 = env.addClass("DIV 1", 2);
  const int32_t damer = env.addClass("DAMER", 1);
  int32_t r = damer;
  ASSERT_TRUE(db.FindKlass(league::kByNumber, "", r));
  db.klass().setStartsnr(101);
  db.klass().setPointsforwin(3);
  db.klass().setPointsforsame(0);
  ASSERT_TRUE(db.UpdateKlass());

  const int32_t t1 = env.addTeam(div1, "tallby if");
  const int32_t t2 = env.addTeam(div1, "ifk öster");
  const int32_t gone = env.addTeam(div1, "NEDLAGT LAG");
  const int32_t t3 = env.addTeam(damer, "BOLAGET");
  ASSERT_TRUE(t1 && t2 && gone && t3);
  auto edit = [&](int32_t ref, auto change) {
    int32_t r = ref;
    ASSERT_TRUE(db.FindKV(league::kByNumber, "", r));
    change(db.kv());
    ASSERT_TRUE(db.UpdateKV());
  };
  edit(t1, [](league::KVRec& t) {
    t.setRNr(3);
    t.setBPoints(2);
    t.setBL(5);
    t.setBV(7);
    t.setPerson(0, Person(0, "anna lind", "Byv. 2", "Tallby", "0611-123", "Anna.Lind@Example.se"));
    t.setPerson(1, Person(1, "BO EK"));
    t.setPerson(2, Person(2, "", "", "", "", "bara@epost.se"));  // only the sixth field
    t.setPerson(5, Person(7, "carl öst", "", "Tallby"));         // an entry keeps its own number
  });
  edit(t3,
       [](league::KVRec& t) { t.setPerson(0, Person(0, "", "", "", "070-9")); });  // a phone only
  ASSERT_TRUE(db.DeleteKV(league::kByNumber, "", gone, true));

  const int32_t p1 = env.addPlayTime("2024-10-01 19:00");
  const int32_t p2 = env.addPlayTime("2024-09-24 18:30");
  ASSERT_TRUE(p1 && p2);
  auto setSlots = [&](int32_t ref, const char* chief, const char* arena,
                   std::vector<league::TMatchSlot> g) {
    int32_t r = ref;
    ASSERT_TRUE(db.FindGame(league::kByNumber, "", r));
    db.game().setChief(ansi(chief));
    db.game().setArena(ansi(arena));
    for (size_t s = 0; s < g.size(); ++s) db.game().setG(static_cast<int>(s + 1), g[s]);
    db.game().setGCount(static_cast<int16_t>(g.size()));
    ASSERT_TRUE(db.UpdateGame());
  };
  setSlots(p1, "anna lind", "Tallbyhallen",
        {{1, t1, t2, 3, 1}, {2, t2, gone, 2, 2}, {3, t2, t1, 10001, 10001}});
  setSlots(p2, "", "", {{4, t2, t1, 9999, 0}, {5, t1, t2, 0, 0}});
}

}  // namespace ligora::exchange::test
