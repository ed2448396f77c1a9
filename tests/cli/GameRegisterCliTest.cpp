// ligora-cli's match listings and check on play times edited through the play-time register.
#include <gtest/gtest.h>

#include <functional>

#include "league/LeagueEnv.h"
#include "registers/GameRegister.h"
#include "cli/CliGames.h"
#include "support/RunCli.h"

namespace ligora::test {
namespace {

// A match is made with Alfa home against Beta, then changed so Gamma is away. The CLI's listings
// and check must agree with the lists the register rebuilt.
TEST(GameRegisterCli, MatchesAndEncountersAsTheRegisterLeftThem) {
  TempDir dir;
  {
    LeagueEnv env(store::RealFileSystem(), dir.str());
    env.start();
    env.createDataFiles();
    ASSERT_EQ(env.addCompetition("Tallby höst"), 1);
    const int32_t herr = env.addClass("Herrar");
    const int32_t a = env.addTeam(herr, "Alfa"), b = env.addTeam(herr, "Beta");
    const int32_t c = env.addTeam(herr, "Gamma");
    ScriptedGameForm editor;
    registers::GameRegister reg(env.db, env.messages, &editor);
    reg.FillList();
    using registers::GameEdit;
    // The play time is given only when the match is created. It is cleared before the change, and
    // the listings still show 19:00, so the change keeps the existing time.
    editor.speltid = "2024-09-02 19:00";
    editor.edits = [&](GameEdit& e) {
      ASSERT_TRUE(e.SetTeam(1, GameEdit::kHomeCol, a));
      ASSERT_TRUE(e.SetTeam(1, GameEdit::kAwayCol, b));
    };
    reg.NewClick();
    // Gamma takes Beta's place.
    editor.speltid.clear();
    editor.edits = [&](GameEdit& e) { ASSERT_TRUE(e.SetTeam(1, GameEdit::kAwayCol, c)); };
    // Row 0 must be selected before `ChangeClick`, which edits the selected match.
    reg.SetSelected(0, true);
    reg.ChangeClick();
    ASSERT_TRUE(env.db.CloseCompetition());
  }
  CliResult r = RunIn(dir, {"check", "1"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  r = RunIn(dir, {"matches", "1"});
  EXPECT_EQ(r.status, 0) << r.err;
  // Fields in order: match 1, its play time, then home "0001" and away "0003". Beta no longer
  // appears.
  EXPECT_EQ(r.out, "1\t2024-09-02 19:00\t1\t1\t0001\t0003\t\t\n");
  r = RunIn(dir, {"encounters", "1"});
  EXPECT_EQ(r.status, 0) << r.err;
  // Each team's own list holds the match once, seen from its side ("hemma" or "borta") with the
  // opponent's number.
  EXPECT_EQ(r.out,
            "0001\t1\t1\themma\t0003\t2024-09-02 19:00\t\t\n"
            "0003\t1\t1\tborta\t0001\t2024-09-02 19:00\t\t\n");

  // A list that no longer agrees with its play time is named by the check.
  {
    LeagueEnv env(store::RealFileSystem(), dir.str());
    env.start();
    env.db.SelectCompetition(1);
    // Team record 3 is Gamma. Zeroing its encounter count empties its list while the play time
    // still holds match 1, so check reports status 1, names that match, and prints the repair
    // hint.
    int32_t r3 = 3;
    ASSERT_TRUE(env.db.FindKV(league::kByNumber, "", r3));
    env.db.kv().setEncounterCount(0);
    ASSERT_TRUE(env.db.UpdateKV());
    ASSERT_TRUE(env.db.CloseCompetition());
  }
  r = RunIn(dir, {"check", "1"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "lag \"0003\": match 1 (speltid \"2024-09-02 19:00\" plats 1) saknas i lagets lista\n"
            "åtgärd\tligora-cli check 1 --repair (arkiv > filvård > reparera): bygger om "
            "matchlistor, statistik och räknare ur speltiderna\n");
}

}  // namespace
}  // namespace ligora::test
