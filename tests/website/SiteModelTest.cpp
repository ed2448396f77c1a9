// The website's model and pages from a league in memory: file names of classes, names the
// publication refuses, no personal data unless the organiser asks for leaders' names, and
// every text escaped.
#include <gtest/gtest.h>

#include "common/Cp1252.h"
#include "reports/TeamCalendar.h"
#include "website/SiteModel.h"
#include "website/SitePages.h"

namespace ligora::website {
namespace {

using league::kNoScore;

TEST(ClassSlug, LettersDigitsAndDashes) {
  const struct {
    const char* name;  // UTF-8
    const char* slug;
    const char* refused;
  } cases[] = {
      {"Herrar A", "herrar-a", ""},
      {"Damer Div. 2", "damer-div-2", ""},
      {"Åsa & Öberg  -  Mix", "asa-oberg-mix", ""},
      {"Ærø Straße", "aero-strasse", ""},
      {" Lag_1 ", "lag-1", ""},
      {"1/2-final", "12-final", "/"},
      {"A:B?", "ab", ":?"},
      {"---", "", ""},
  };
  for (const auto& c : cases) {
    std::string refused;
    EXPECT_EQ(ClassSlug(ansi(c.name), &refused), c.slug) << c.name;
    EXPECT_EQ(refused, c.refused) << c.name;
  }
}

struct SiteModelTest : ::testing::Test {
  reports::LeagueData data;
  const std::string nasty = "<script>alert(1)</script>&\"Å\"";  // 29 of the name's 30

  void SetUp() override {
    data.info().setArr(ansi("Tallby korpförening"));
    data.info().setTvl(ansi("Korpen & co <höst>"));
    AddClass(1, "Herrar A");
    AddClass(2, "Damer");
    league::KVRec a = Team(1, 101, "Tallby IF");
    league::TPerson leader = a.Person(0);
    leader.adress.lines = {"Anna Lind", "Storgatan 1", "123 45 Tallby", "070-111 22 33", ""};
    leader.email = "anna.lind@example.se";
    a.setPerson(0, leader);
    league::TPerson member = a.Person(1);
    member.adress.lines = {"Bo Ek", "Byvägen 2", "Tallby", "0611-123", ""};
    member.nr = 1;
    a.setPerson(1, member);
    league::KVRec b = Team(1, 102, nasty);
    league::GameRec g;
    g.setDateTid("2024-09-02 19:00");
    g.setArena(ansi("Hallen"));
    g.setChief(ansi("Per Ek"));
    g.setG(1, {1, 1, 2, 3, 1});
    g.setG(2, {2, 2, 1, kNoScore, kNoScore});
    data.putGame(1, g);
    a.setEncounter(1, {1, 2, 1, 3, 1});
    a.setEncounter(2, {2, -2, 1, kNoScore, kNoScore});
    a.setEncounterCount(2);
    b.setEncounter(1, {1, -1, 1, 1, 3});
    b.setEncounter(2, {2, 1, 1, kNoScore, kNoScore});
    b.setEncounterCount(2);
    a.setPlats(1);
    a.setNGames(1);
    a.setNWon(1);
    a.setNV(3);
    a.setNL(1);
    a.setNPoints(2);
    data.putTeam(1, a);
    data.putTeam(2, b);
  }
  void AddClass(int32_t rec, const std::string& name) {
    league::KlassRec k;
    k.setBet(ansi(name));
    data.putClass(rec, k);
  }
  league::KVRec Team(int32_t cls, int16_t number, const std::string& name) {
    league::KVRec t;
    t.setKlubb(ansi(name));
    t.setISNr(number);
    t.setSnr(std::to_string(number));
    t.setClassNdx(cls);
    return t;
  }
  SiteModel Build(bool leaders) {
    SiteModel m;
    std::string error;
    EXPECT_TRUE(BuildSiteModel(data, {{1, {1, 2}}, {2, {}}}, "", {1, leaders, 90}, m, error))
        << error;
    return m;
  }
  // Every page, the JSON and the calendars as the publication writes them.
  std::string Everything(const SiteModel& m) {
    const LocalDateTime t{2024, 4, 16, 19, 30, 0, 2};
    std::string all = IndexPage(m, t) + LeagueJson(m, t);
    for (size_t c = 0; c < m.classes.size(); ++c) all += ClassPage(m, static_cast<int>(c));
    for (size_t i = 0; i < m.teams.size(); ++i) {
      all += TeamPage(m, static_cast<int>(i));
      reports::CalendarOptions o{1, 90, t};
      o.chief = m.leaders;
      all += reports::BuildTeamCalendar(data, *data.team(m.teams[i].rec), o).ics;
    }
    return all;
  }
};

TEST_F(SiteModelTest, NoPersonalDataAndLeadersOnlyWhenAsked) {
  for (bool leaders : {false, true}) {
    const std::string all = Everything(Build(leaders));
    for (const char* never :
         {"Storgatan", "123 45", "070-111", "anna.lind@", "Bo Ek", "Byv", "0611-123"})
      EXPECT_EQ(all.find(never), std::string::npos) << never << " published, leaders " << leaders;
    EXPECT_EQ(all.find("Anna Lind") != std::string::npos, leaders);
    EXPECT_EQ(all.find("Per Ek") != std::string::npos, leaders);
  }
}

TEST_F(SiteModelTest, StandingsScheduleAndFileNames) {
  const SiteModel m = Build(false);
  ASSERT_EQ(m.classes.size(), 2u);
  EXPECT_EQ(m.classes[0].page, "klass-damer.html");  // by name
  EXPECT_EQ(m.classes[1].page, "klass-herrar-a.html");
  ASSERT_EQ(m.teams.size(), 2u);
  EXPECT_EQ(m.teams[0].page, "lag-0101.html");
  EXPECT_EQ(m.teams[0].calendar, "lag-0101.ics");
  const SiteClass& h = m.classes[1];
  EXPECT_EQ(h.played, 1);
  EXPECT_EQ(h.left, 1);
  ASSERT_EQ(h.table.size(), 2u);
  EXPECT_EQ(h.table[0].place, 1);
  EXPECT_EQ(h.table[0].points, 2);
  EXPECT_EQ(h.table[1].place, 0);  // no place written: none shown
  const std::string page = ClassPage(m, 1);
  EXPECT_NE(page.find("<td class=\"n\">1</td><th scope=\"row\"><a href=\"lag-0101.html\">Tallby "
                      "IF</a></th><td class=\"n\">1</td><td class=\"n\">1</td><td "
                      "class=\"n\">0</td><td class=\"n\">0</td><td class=\"n\">3-1</td><td "
                      "class=\"n\">2</td></tr>"),
            std::string::npos)
      << page;
}

TEST_F(SiteModelTest, EveryTextEscaped) {
  EXPECT_EQ(Html(ansi(nasty) + "'\x01"),
            "&lt;script&gt;alert(1)&lt;/script&gt;&amp;&quot;Å&quot;&#39; ");
  EXPECT_EQ(JsonString(ansi(nasty) + "\\"),
            "\"\\u003cscript\\u003ealert(1)\\u003c/script\\u003e\\u0026\\\"Å\\\"\\\\\"");
  const SiteModel m = Build(false);
  std::string pages = IndexPage(m, {}) + LeagueJson(m, {});
  for (int c = 0; c < 2; ++c) pages += ClassPage(m, c) + TeamPage(m, c);
  EXPECT_EQ(pages.find("<script>"), std::string::npos);
  EXPECT_NE(TeamPage(m, 1).find("<h1>&lt;script&gt;alert(1)&lt;/script&gt;&amp;&quot;Å&quot;</h1>"),
            std::string::npos);
  EXPECT_NE(IndexPage(m, {}).find("<title>Korpen &amp; co &lt;höst&gt;</title>"),
            std::string::npos);
}

TEST_F(SiteModelTest, NamesThatGiveNoFileNameAreRefused) {
  const struct {
    const char* className;  // a third class, UTF-8
    int16_t teamNumber;     // a third team's number
    const char* error;      // UTF-8
  } cases[] = {
      {"Mix 1/2", 103,
       "Klassen \"Mix 1/2\" har tecken som inte får finnas i filnamn (/): byt namn på klassen och "
       "publicera igen."},
      {"HERRAR-A", 103,
       "Klasserna \"HERRAR-A\" och \"Herrar A\" får samma filnamn (klass-herrar-a.html): byt namn "
       "på den ena."},
      {"???", 103,
       "Klassen \"???\" har tecken som inte får finnas i filnamn (?): byt namn på "
       "klassen och publicera igen."},
      {"&&", 103,
       "Klassen \"&&\" ger inget filnamn (inga bokstäver eller siffror): byt namn på "
       "klassen."},
      {"Mix", 0, "Laget \"Nytt lag\" har inget lagnummer: ge laget ett nummer."},
      {"Mix", 101, "Två lag har lagnummer 101: ge det ena ett eget nummer."},
  };
  for (const auto& c : cases) {
    reports::LeagueData d = data;
    league::KlassRec k;
    k.setBet(ansi(c.className));
    d.putClass(3, k);
    league::KVRec t = Team(3, c.teamNumber, "Nytt lag");
    d.putTeam(3, t);
    SiteModel m;
    std::string error;
    EXPECT_FALSE(BuildSiteModel(d, {}, "", {1, false, 90}, m, error)) << c.className;
    EXPECT_EQ(cp1252ToUtf8(error), c.error);
  }
}

}  // namespace
}  // namespace ligora::website
