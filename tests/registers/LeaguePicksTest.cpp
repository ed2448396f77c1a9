/*
 * Runs the league's class, team and play-time pick lists against a small competition: ALFA in
 * HERRAR, with BETA and GAMMA in DAMER. ScriptedPickRunner records the lines shown and how many
 * came preselected. Its script plays the user's part before OkExec reads the choice back.
 */
#include <gtest/gtest.h>

#include "common/Cp1252.h"
#include "registers/FakeRegister.h"
#include "registers/LeagueFixture.h"
#include "registers/LeaguePicks.h"

namespace ligora::registers {
namespace {

struct LeaguePicks : test::LeagueFixture {
  test::ScriptedPickRunner runner;
  int32_t herr = 0, dam = 0, a = 0, b = 0, c = 0;

  void SetUp() override {
    LeagueFixture::SetUp();
    herr = env.addClass("HERRAR");
    dam = env.addClass("DAMER");
    a = env.addTeam(herr, "ALFA");
    b = env.addTeam(dam, "BETA");
    c = env.addTeam(dam, "GAMMA");
    // Only BETA has an e-mail address, on its last member.
    int32_t r = b;
    // Loads BETA into the team buffer, so the person edited below is written back by UpdateKV.
    ASSERT_TRUE(db.FindKV(league::kByNumber, "", r));
    league::TPerson p = db.kv().Person(22);
    p.email = "m@x.se";
    db.kv().setPerson(22, p);
    ASSERT_TRUE(db.UpdateKV());
  }
};

TEST_F(LeaguePicks, ClassPickPreselectsByParamAndLoadsThePickedClass) {
  TKlassPick pick(db);
  runner.script = [](PickForm& f) {
    EXPECT_EQ(f.SelCount(), 1);
    EXPECT_TRUE(f.Selected(1));  // HERRAR after DAMER
    return true;
  };
  pick.Init(&runner, "klasser", herr, false, true);
  EXPECT_EQ(runner.shownLines, (std::vector<std::string>{"DAMER", "HERRAR"}));
  ASSERT_TRUE(pick.OkExec());
  EXPECT_EQ(pick.GetPickData(0), herr);
  // OkExec leaves the picked class loaded in the database's class buffer.
  EXPECT_EQ(db.klass().Bet(), "HERRAR");
  EXPECT_EQ(pick.CheckPickStr("herrar"), -1);  // keys are upper case
  EXPECT_EQ(pick.CheckPickStr("HERRAR"), 0);
}

TEST_F(LeaguePicks, ClubPickShowsNumberAndNameAndCanOfferOnlyTeamsWithEmail) {
  TClubPick all(db);
  all.InitC(&runner, "lag", false, true);
  EXPECT_EQ(runner.preselected, 0);
  ASSERT_EQ(runner.shownLines.size(), 3u);
  int32_t r = a;
  ASSERT_TRUE(db.FindKV(league::kByNumber, "", r));
  // Each team line is its number, a space and its name.
  EXPECT_EQ(runner.shownLines[0], db.kv().Snr() + " ALFA");

  TClubPick mail(db);
  runner.script = [](PickForm& f) {
    f.AllClick();
    return true;
  };
  // With the e-mail flag set, only BETA is offered; selecting all picks just BETA, and GAMMA is
  // not among the picks.
  mail.InitC(&runner, "lag", true, true);
  EXPECT_EQ(mail.nitems, 1);
  ASSERT_EQ(mail.Antal(), 1);
  EXPECT_TRUE(mail.Alla());
  EXPECT_EQ(mail.GetPickData(0), b);
  EXPECT_EQ(mail.CheckPickItem(c), -1);
}

TEST_F(LeaguePicks, PlayTimePickAndAnEmptyFile) {
  TGamePick empty(db);
  // An empty file opens no dialog and yields no pick.
  empty.Init(&runner, "speltider", 0, true, true);
  EXPECT_EQ(runner.runs, 0);
  EXPECT_FALSE(empty.OkExec());

  env.addPlayTime("2024-05-02 18:00");
  const int32_t first = env.addPlayTime("2024-05-01 18:00");
  TGamePick pick(db);
  // Lines come sorted by time although the later play time was added first, and the param
  // preselects one line.
  pick.Init(&runner, "speltider", first, true, true);
  EXPECT_EQ(runner.shownLines, (std::vector<std::string>{"2024-05-01 18:00", "2024-05-02 18:00"}));
  EXPECT_EQ(runner.preselected, 1);
  EXPECT_EQ(pick.CheckPickStr("2024-05-01 18:00"), 0);
}

}  // namespace
}  // namespace ligora::registers
