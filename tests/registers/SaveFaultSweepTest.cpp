// Saving a play time in the play-time register (its record, then both teams' lists of every
// changed slot) with a file operation failing at each point in turn: the register says the
// save failed, and what it left is right or named by the check with its mend.
#include <gtest/gtest.h>

#include "registers/GameFixture.h"
#include "support/FaultSweep.h"
#include "support/store/MemFileSystem.h"

namespace ligora::registers::test {
namespace {

using ligora::test::FaultSweep;
using ligora::test::LeagueEnv;

TEST(PlayTimeSweep, SavingAPlayTimeWithMatches) {
  store::MemFileSystem mem;
  int32_t teams[4] = {};
  {
    LeagueEnv env(mem, "/data");
    env.start();  // an empty folder: "skapa nya" makes the files
    env.createDataFiles();
    ASSERT_EQ(env.addCompetition("Korpen"), 1);
    const int32_t herr = env.addClass("HERRAR");
    int i = 0;
    for (const char* name : {"ALFA", "BETA", "GAMMA", "DELTA"})
      teams[i++] = env.addTeam(herr, name);
    ASSERT_TRUE(env.db.CloseCompetition());
  }
  FaultSweep sweep{mem};
  sweep.Run(
      [&](LeagueEnv& env) {
        ScriptedGameEditor editor;
        GameRegister reg(env.db, env.messages, &editor);
        reg.FillList();
        bool formOk = false;
        editor.script = [&](GameEdit& e) {
          EXPECT_TRUE(e.SetTeam(1, GameEdit::kHomeCol, teams[0]));
          EXPECT_TRUE(e.SetTeam(1, GameEdit::kAwayCol, teams[1]));
          EXPECT_TRUE(e.SetTeam(2, GameEdit::kHomeCol, teams[2]));
          EXPECT_TRUE(e.SetTeam(2, GameEdit::kAwayCol, teams[3]));
          GameFields f = e.Fields();
          f.speltid = "2024-10-01 19:00";
          formOk = e.Ok(f);
          return formOk ? 1 : 2;
        };
        reg.NewClick();
        return formOk && reg.StoreSucceeded();
      },
      ligora::test::MendedClean(1));
  EXPECT_GT(sweep.runs, 40);
}

}  // namespace
}  // namespace ligora::registers::test
