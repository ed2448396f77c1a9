// The website's model and pages from a league in memory: file names of classes, names the
// publication refuses, no personal data unless the organiser asks for leaders' names, and
// every text escaped.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "common/Cp1252.h"
#include "common/TextUtils.h"
#include "registers/GameFixture.h"
#include "reports/LeagueData.h"
#include "reports/TeamCalendar.h"
#include "support/TempDir.h"
#include "website/Publish.h"
#include "website/SiteModel.h"
#include "website/SitePages.h"

namespace ligora::website {
namespace {

using league::kNoScore;

// Slugs are lower case with letters folded to ASCII. Each run of blanks, dashes, '_' or '&'
// becomes one dash, with none kept at the ends. File-name characters such as "/", ":" and "?" are
// dropped and reported in order in refused. "---" gives an empty slug.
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
    // ansi turns the UTF-8 name into the cp1252 the model works in.
    EXPECT_EQ(ClassSlug(ansi(c.name), &refused), c.slug) << c.name;
    EXPECT_EQ(refused, c.refused) << c.name;
  }
}

struct SiteModelTest : registers::test::GameFixture {
  // The only team name with markup, used to check escaping on every page.
  const std::string nasty = "<script>alert(1)</script>&\"Å\"";  // 29 of the name's 30
  int32_t zeta = 0, t1 = 0, t2 = 0;

  void SetUp() override {
    GameFixture::SetUp();
    zeta = env.addTeam(herr, nasty);
    // The leader (person 0) gets a name, address and email; member person 1 gets a name and
    // address. None of it but the leader's name may ever be published.
    SetEntries(alfa, [](league::KVRec& t) {
      league::TPerson leader = t.Person(0);
      leader.adress.lines = {"Anna Lind", "Storgatan 1", "123 45 Tallby", "070-111 22 33", ""};
      leader.email = "anna.lind@example.se";
      t.setPerson(0, leader);
      league::TPerson member = t.Person(1);
      member.adress.lines = {"Bo Ek", ansi("Byvägen 2"), "Tallby", "0611-123", ""};
      member.nr = 1;
      t.setPerson(1, member);
    });
    ASSERT_TRUE(Add("2024-09-02 19:00", {{1, alfa, beta}, {2, gamma, zeta}}));
    ASSERT_TRUE(Add("2024-09-09 18:00", {{1, beta, alfa}, {2, zeta, epsilon}}));
    t1 = GameRecOf("2024-09-02 19:00");
    t2 = GameRecOf("2024-09-09 18:00");
    // Gives a 3-1 result to game 1 of the first time, the only one played.
    GiveResult(t1, 1, 3, 1);
    int32_t r = t1;
    ASSERT_TRUE(db.FindGame(league::kByNumber, "", r));
    // The chief's name goes with that time, so it can only appear where leaders' names are asked
    // for.
    db.game().setChief("Per Ek");
    db.game().setArena("Hallen");
    ASSERT_TRUE(db.UpdateGame());
    // An organiser text with '&' and '<' to check escaping on the start page.
    db.info().setArr(ansi("Korpen & co <höst>"));
    db.info().setGemen(false);
  }
  SiteModel Build(bool leaders) {
    const SiteReports reports = BuildSiteReports(db, env.messages);
    SiteModel m;
    std::string error;
    // The second field of the options says whether leaders' names are published.
    EXPECT_TRUE(BuildSiteModel(reports::LeagueData::Load(db), reports, {1, leaders, 90}, m, error))
        << cp1252ToUtf8(error);
    return m;
  }
  // Every page, the JSON and the calendars as the publication writes them.
  std::string Everything(const SiteModel& m) {
    const LocalDateTime t{2024, 4, 16, 19, 30, 0, 2};
    const reports::LeagueData data = reports::LeagueData::Load(db);
    std::string all = IndexPage(m, t) + LeagueJson(m, t);
    for (size_t c = 0; c < m.classes.size(); ++c) all += ClassPage(m, static_cast<int>(c));
    for (size_t i = 0; i < m.teams.size(); ++i) {
      all += TeamPage(m, static_cast<int>(i));
      reports::CalendarOptions o{1, 90, t};
      o.chief = m.leaders;
      // Calendars are built the way the publication does, with the chief included only when the
      // model has leaders.
      all += reports::BuildTeamCalendar(data, *data.team(m.teams[i].rec), o).ics;
    }
    return all;
  }
  int Team(const SiteModel& m, int32_t rec) {
    for (size_t i = 0; i < m.teams.size(); ++i)
      if (m.teams[i].rec == rec) return static_cast<int>(i);
    return -1;
  }
};

TEST_F(SiteModelTest, NoPersonalDataAndLeadersOnlyWhenAsked) {
  for (bool leaders : {false, true}) {
    const std::string all = Everything(Build(leaders));
    // Addresses, phone numbers, email and the member's name must never appear, with or without
    // leaders.
    for (const char* never :
         {"Storgatan", "123 45", "070-111", "anna.lind@", "Bo Ek", "Byv", "0611-123"})
      EXPECT_EQ(all.find(never), std::string::npos) << never << " published, leaders " << leaders;
    // The leader's and chief's names appear exactly when leaders are asked for.
    EXPECT_EQ(all.find("Anna Lind") != std::string::npos, leaders);
    EXPECT_EQ(all.find("Per Ek") != std::string::npos, leaders);
  }
}

TEST_F(SiteModelTest, StandingsMatchesAndFileNames) {
  const SiteModel m = Build(false);
  ASSERT_EQ(m.classes.size(), 2u);
  // Classes are ordered by name, so "damer" comes before "herrar".
  EXPECT_EQ(m.classes[0].page, "klass-damer.html");  // by name
  EXPECT_EQ(m.classes[1].page, "klass-herrar.html");
  const SiteTeam& a = m.teams[static_cast<size_t>(Team(m, alfa))];
  // Team files are named by the team number, padded to 4 digits.
  EXPECT_EQ(a.page, "lag-" + IntToStrZ(a.number, 4) + ".html");
  EXPECT_EQ(a.calendar, "lag-" + IntToStrZ(a.number, 4) + ".ics");
  EXPECT_EQ(a.counts.matches, 2);
  EXPECT_EQ(a.counts.played, 1);
  const SiteClass& h = m.classes[1];
  EXPECT_EQ(h.played, 1);
  EXPECT_EQ(h.left, 3);  // gamma-zeta, beta-alfa, zeta-epsilon
  ASSERT_EQ(h.playedTimes.size(), 1u);
  EXPECT_EQ(h.playedTimes[0].date, "2024-09-02");
  EXPECT_EQ(h.playedTimes[0].time, "19:00");
  EXPECT_EQ(h.leftTimes.size(), 2u);
  ASSERT_EQ(h.table.size(), 5u);
  EXPECT_EQ(h.table[0].team, Team(m, alfa));
  EXPECT_EQ(h.table[0].place, 1);
  EXPECT_EQ(h.table[0].points, 2);
  // The row for ALFA: place 1, one played, one won, none drawn or lost, 3-1 and 2 points, with the
  // team name linking to its page.
  const std::string page = ClassPage(m, 1);
  EXPECT_NE(page.find("<td class=\"n\">1</td><th scope=\"row\"><a href=\"" + a.page +
                      "\">ALFA</a></th><td class=\"n\">1</td><td class=\"n\">1</td><td "
                      "class=\"n\">0</td><td class=\"n\">0</td><td class=\"n\">3-1</td><td "
                      "class=\"n\">2</td></tr>"),
            std::string::npos)
      << page;
  EXPECT_EQ(m.times.size(), 2u);
}

TEST_F(SiteModelTest, EveryTextEscaped) {
  // The control byte 0x01 becomes a blank, and the apostrophe becomes &#39;.
  EXPECT_EQ(Html(ansi(nasty) + "'\x01"),
            "&lt;script&gt;alert(1)&lt;/script&gt;&amp;&quot;Å&quot;&#39; ");
  EXPECT_EQ(JsonString(ansi(nasty) + "\\"),
            "\"\\u003cscript\\u003ealert(1)\\u003c/script\\u003e\\u0026\\\"Å\\\"\\\\\"");
  const SiteModel m = Build(false);
  std::string pages = IndexPage(m, {}) + LeagueJson(m, {});
  for (size_t c = 0; c < m.classes.size(); ++c) pages += ClassPage(m, static_cast<int>(c));
  for (size_t t = 0; t < m.teams.size(); ++t) pages += TeamPage(m, static_cast<int>(t));
  EXPECT_EQ(pages.find("<script>"), std::string::npos);
  EXPECT_NE(TeamPage(m, Team(m, zeta))
                .find("<h1>&lt;script&gt;alert(1)&lt;/script&gt;&amp;&quot;Å&quot;</h1>"),
            std::string::npos);
  EXPECT_NE(IndexPage(m, {}).find("<p class=\"arr\">Korpen &amp; co &lt;höst&gt;</p>"),
            std::string::npos);
}

// Each case adds a class to a copy of good reports, with a name the model must refuse. "herrar."
// loses its dot and clashes with HERRAR's file name. Number -1 sets zeta's number to 0, which is
// refused as no number.
TEST_F(SiteModelTest, NamesThatGiveNoFileNameAreRefused) {
  const struct {
    const char* className;  // UTF-8
    int16_t number;         // given to team zeta; 0 keeps its own
    const char* error;      // UTF-8
  } cases[] = {
      {"Mix 1/2", 0,
       "Klassen \"Mix 1/2\" har tecken som inte får finnas i filnamn (/): byt namn på klassen och "
       "publicera igen."},
      {"herrar.", 0,
       "Klasserna \"HERRAR\" och \"herrar.\" får samma filnamn (klass-herrar.html): byt namn på "
       "den "
       "ena."},
      {"&&", 0,
       "Klassen \"&&\" ger inget filnamn (inga bokstäver eller siffror): byt namn på klassen."},
      {"Mix", -1,
       "Laget \"<script>alert(1)</script>&\"Å\"\" har inget lagnummer: ge laget ett "
       "nummer."},
  };
  const SiteReports good = BuildSiteReports(db, env.messages);
  for (const auto& c : cases) {
    SiteReports reports = good;
    reports::ReportPart extra;
    extra.cls.rec = 99;
    extra.cls.name = ansi(c.className);
    reports.results.parts.push_back(extra);
    for (reports::ReportPart& p : reports.schedules.parts)
      if (p.team.rec == zeta && c.number) p.team.number = c.number < 0 ? 0 : c.number;
    SiteModel m;
    std::string error;
    EXPECT_FALSE(BuildSiteModel(reports::LeagueData::Load(db), reports, {1, false, 90}, m, error))
        << c.className;
    EXPECT_EQ(cp1252ToUtf8(error), c.error);
  }
}

// The whole publication on real files: entering one result rewrites the pages it shows up on
// (its class, both teams' pages and calendars, liga.json and the start page), not the rest.
TEST_F(SiteModelTest, EnteringOneResultRewritesOnlyThePagesItShowsOn) {
  test::TempDir out;
  const auto folder = [&] {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(out.path()))
      files[e.path().filename().string()] = test::ReadFileBytes(e.path());
    return files;
  };
  const PublishRequest request{out.str(), false, 90};
  PublishResult r =
      PublishSite(db, env.messages, env.progress, env.clock, request, store::RealFileSystem());
  ASSERT_TRUE(r.ok()) << cp1252ToUtf8(r.message);
  // stil.css, index, liga.json, 2 classes, 6 teams with a page each and 5 with a calendar.
  EXPECT_EQ(cp1252ToUtf8(r.message), "webbplatsen publicerad: 16 filer skrivna, 0 oförändrade");
  const auto before = folder();

  GiveResult(t2, 2, 1, 1);  // zeta - epsilon
  env.clock.set({2024, 4, 17, 8, 0, 0, 3});
  // The clock has moved on, yet the 9 pages the result does not touch stay byte for byte the same.
  r = PublishSite(db, env.messages, env.progress, env.clock, request, store::RealFileSystem());
  ASSERT_TRUE(r.ok()) << cp1252ToUtf8(r.message);
  EXPECT_EQ(cp1252ToUtf8(r.message), "webbplatsen publicerad: 7 filer skrivna, 9 oförändrade");
  const SiteModel m = Build(false);
  const auto& z = m.teams[static_cast<size_t>(Team(m, zeta))];
  const auto& e = m.teams[static_cast<size_t>(Team(m, epsilon))];
  std::set<std::string> changed;
  for (const auto& [name, bytes] : folder())
    if (before.at(name) != bytes) changed.insert(name);
  // The manifest changes as well, though it is not counted among the 7 written.
  EXPECT_EQ(changed, (std::set<std::string>{"index.html", "liga.json", "klass-herrar.html", z.page,
                                            z.calendar, e.page, e.calendar, kManifestName}));

  r = PublishSite(db, env.messages, env.progress, env.clock, request, store::RealFileSystem());
  // Publishing with nothing changed rewrites no file.
  EXPECT_EQ(cp1252ToUtf8(r.message), "webbplatsen publicerad: 0 filer skrivna, 16 oförändrade");
}

}  // namespace
}  // namespace ligora::website
