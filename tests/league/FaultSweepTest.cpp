// "radera alla lag", deleting and creating a competition with a file operation failing at each
// point in turn: the failure is reported, and what is left is either right or named by the
// check with the mend that brings it back.
#include <gtest/gtest.h>

#include "league/CompetitionEdit.h"
#include "league/Season.h"
#include "support/FaultSweep.h"
#include "support/store/MemFileSystem.h"

namespace ligora::test {
namespace {

struct LeagueSweep : ::testing::Test {
  store::MemFileSystem mem;
  Season season;

  void SetUp() override {
    LeagueEnv env(mem, "/data");
    season = BuildSeason(env);
    ASSERT_TRUE(env.db.CloseCompetition());
  }
  // Every competition the menu offers opens, and is clean once the mends its check names ran.
  static void EveryCompetitionMendable(LeagueEnv& env, const std::string& at) {
    const auto slots = env.db.RebuildCompetitionSlots();
    for (int32_t n = 1; n <= league::kMaxCompetitions; ++n) {
      if (!slots[static_cast<size_t>(n - 1)].enabled) continue;
      EXPECT_EQ(CheckAfterNamedMends(env, n), std::vector<std::string>{})
          << at << ", competition " << n;
    }
  }
};

TEST_F(LeagueSweep, RaderaAllaLag) {
  FaultSweep sweep{mem};
  sweep.Run([](LeagueEnv& env) { return env.db.DeleteAllTeams(); },
            [](LeagueEnv& env, const std::string& at) {
              std::vector<std::string> mended;
              EXPECT_EQ(CheckAfterNamedMends(env, 1, &mended), std::vector<std::string>{}) << at;
              // Whatever was left, no play time names a team a new one would take over.
              int32_t team = env.addTeam(1, "NY");
              if (team == 0) return;
              EXPECT_TRUE(env.db.FindKV(league::kByNumber, "", team));
              EXPECT_EQ(env.db.kv().encounterCount(), 0) << at;
            });
  EXPECT_GT(sweep.runs, 20);
}

TEST_F(LeagueSweep, DeletingACompetition) {
  {
    LeagueEnv env(mem, "/data");
    ASSERT_TRUE(env.start());
    ASSERT_EQ(env.addCompetition("Andra"), 2);
    ASSERT_GT(env.addClass("HERRAR"), 0);
    ASSERT_TRUE(env.db.CloseCompetition());
  }
  FaultSweep sweep{mem, /*competition=*/0};
  sweep.Run([](LeagueEnv& env) { return env.db.DeleteCompetition(2); },
            [](LeagueEnv& env, const std::string& at) {
              EveryCompetitionMendable(env, at);
              // Deleted or not, competition 1 is untouched and a new one gets working files.
              if (env.db.ReadCompetition(league::kByNumber, "", 2) == 0) {
                EXPECT_EQ(env.addCompetition("Ny"), 2) << at;
                EXPECT_EQ(CheckAfterNamedMends(env, 2), std::vector<std::string>{}) << at;
              }
            });
}

TEST_F(LeagueSweep, CreatingACompetition) {
  FaultSweep sweep{mem, /*competition=*/1};
  std::string status;
  sweep.Run(
      [&](LeagueEnv& env) {
        const bool created = env.addCompetition("Andra") == 2;
        status = env.myMsg();
        return created;
      },
      [&](LeagueEnv& env, const std::string& at) {
        // A record kept without its files is deleted, as the status line said.
        if (env.db.RebuildCompetitionSlots()[1].enabled) {
          env.db.SelectCompetition(2);
          if (!env.db.CompetitionOpen()) {
            EXPECT_NE(status.find("radera den"), std::string::npos) << at << ": " << status;
            EXPECT_TRUE(env.db.DeleteCompetition(2)) << at;
            EXPECT_FALSE(env.db.RebuildCompetitionSlots()[1].enabled) << at;
          }
        }
        EveryCompetitionMendable(env, at);
        EXPECT_EQ(CheckAfterNamedMends(env, 1), std::vector<std::string>{}) << at;
      });
}

}  // namespace
}  // namespace ligora::test


