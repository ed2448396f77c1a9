// The competition menu commands ask the questions that destroy data (caption "??", Nej the
// default); the league database's operations ask nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "league/LeagueEnv.h"
#include "shell/CompetitionCommands.h"
#include "support/store/MemFileSystem.h"

namespace ligora::shell {
namespace {

using league::FileKind;
using test::LeagueEnv;

// Two competitions, the second open with a class and two teams.
struct Commands : ::testing::Test {
  // Two competitions are added in order and get numbers 1 and 2; the class and its two teams go to
  // competition 2, the open one.
  void SetUp() override {
    env.start();
    env.createDataFiles();
    ASSERT_EQ(env.addCompetition("Ett"), 1);
    ASSERT_EQ(env.addCompetition("Två"), 2);
    const int32_t k = env.addClass("Herr");
    ASSERT_GT(env.addTeam(k, "A"), 0);
    ASSERT_GT(env.addTeam(k, "B"), 0);
  }
  int questions() const {
    int n = 0;
    // The bool adds 0 or 1, so only question boxes are counted, not other box kinds.
    for (const auto& b : env.port.boxes) n += b.kind == BoxKind::Question;
    return n;
  }
  // mem is declared before env because members are built in declaration order and env is given mem
  // in its initializer.
  store::MemFileSystem mem;
  LeagueEnv env{mem, "/data"};
};

TEST_F(Commands, EachCommandAsksWithNejAsTheDefault) {
  struct Case {
    const char* question;  // UTF-8
    std::function<void(LeagueEnv&)> command;
    // Returns true while the data the command would destroy is still there.
    std::function<bool(LeagueEnv&)> untouched;
  } const cases[] = {
      {"KVDataBas: Ett raderas ", [](LeagueEnv& e) { MenuDeleteCompetition(e.db, e.messages, 1); },
       [](LeagueEnv& e) { return e.db.RebuildCompetitionSlots()[0].enabled; }},
      {"Alla LagData kommer att raderas Ok!",
       [](LeagueEnv& e) { EXPECT_FALSE(MenuDeleteAllTeams(e.db, e.messages)); },
       [](LeagueEnv& e) { return e.db.UsedRecs(FileKind::KV) == 2; }},
      {"Befintliga datafiler kommer att förstöras. OK?",
       [](LeagueEnv& e) { MenuCreateDataFiles(e.db, e.messages); },
       [](LeagueEnv& e) { return e.db.RebuildCompetitionSlots()[1].enabled; }},
  };
  for (const Case& c : cases) {
    const int before = questions();
    c.command(env);  // nothing answered: Nej
    // Each command must ask exactly one new question.
    ASSERT_EQ(questions(), before + 1) << c.question;
    EXPECT_EQ(env.port.boxes.back().caption, "??");
    // lastBoxUtf8 converts the box text so it can be compared with the UTF-8 literals in the
    // table.
    EXPECT_EQ(env.port.lastBoxUtf8(), c.question);
    EXPECT_TRUE(c.untouched(env)) << c.question;
    // Even after the data-file question, competition 2 must still be open and current.
    EXPECT_TRUE(env.db.CompetitionOpen()) << c.question;
    EXPECT_EQ(env.db.CurrentCompetition(), 2) << c.question;
  }
}

TEST_F(Commands, TheOperationsAskNothing) {
  // Called on the database directly, with no port answers queued, these calls still succeed and
  // record no box.
  ASSERT_TRUE(env.db.DeleteAllTeams());
  EXPECT_EQ(env.db.UsedRecs(FileKind::KV), 0);
  ASSERT_TRUE(env.db.CloseCompetition());
  ASSERT_TRUE(env.db.DeleteCompetition(1));
  EXPECT_FALSE(env.db.RebuildCompetitionSlots()[0].enabled);
  env.db.CloseDataFiles();
  ASSERT_TRUE(env.db.CreateDataFiles());
  // Creating the data files afresh leaves no competition in use.
  EXPECT_EQ(env.db.CompetitionsUsed(), 0);
  EXPECT_EQ(questions(), 0);
}

TEST_F(Commands, AYesDoesWhatWasAsked) {
  // The queue holds one Yes, used by the one question asked next.
  env.port.answers = {Answer::Yes};
  EXPECT_TRUE(MenuDeleteAllTeams(env.db, env.messages));
  EXPECT_EQ(env.db.UsedRecs(FileKind::KV), 0);
  // Nothing left to delete: no question.
  EXPECT_FALSE(MenuDeleteAllTeams(env.db, env.messages));
  // The second delete-all call returns false without asking, because no team records are left; the
  // count stays at 1.
  EXPECT_EQ(questions(), 1);

  env.port.answers = {Answer::Yes};
  MenuDeleteCompetition(env.db, env.messages, 1);
  EXPECT_FALSE(env.db.RebuildCompetitionSlots()[0].enabled);
  // Deleting competition 1 while 2 is open must leave 2 open and current.
  EXPECT_EQ(env.db.CurrentCompetition(), 2) << "the open competition comes back";
  EXPECT_TRUE(env.db.CompetitionOpen());
  // A deleted competition is not asked about again.
  MenuDeleteCompetition(env.db, env.messages, 1);
  // The second delete of competition 1 asks nothing, so the total stays at 2.
  EXPECT_EQ(questions(), 2);
}

}  // namespace
}  // namespace ligora::shell
