/*
 * Checks ComputeTeamTotals, which folds encounter scores into games, wins, draws, losses, goals
 * for and against, and points, starting from a StatsStart. Read the cases as follows: an
 * EncounterScore is opponent, own score, their score; a StatsStart is for, against, points, points
 * per win, points per draw; TeamTotals is games, won, drawn, lost, for, against, points.
 */
#include <gtest/gtest.h>

#include <vector>

#include "results/TeamStatistics.h"

namespace ligora {
namespace {

// Traced first case: 3-1, 2-2 and 0-4 give one of each, 5 for and 7 against, and 2 + 1 points from
// the 2/1 of an empty StatsStart.
TEST(TeamStatistics, CountsOnlyMatchesWithBothScores) {
  struct Case {
    const char* name;
    std::vector<EncounterScore> matches;
    StatsStart start;
    TeamTotals expected;
  } cases[] = {
      {"win, draw, loss with 2/1 points",
       {{5, 3, 1}, {-6, 2, 2}, {7, 0, 4}},
       {},
       {3, 1, 1, 1, 5, 7, 3}},
      {"starting values only", {}, {10, 4, 3, 2, 1}, {0, 0, 0, 0, 10, 4, 3}},
      {"starting values plus a win", {{2, 6, 1}}, {10, 4, 3, 3, 1}, {1, 1, 0, 0, 16, 5, 6}},
      {"one score missing counts for nothing",
       {{5, 3, kNoScore}, {5, 9999, 0}, {-5, kNoScore, kNoScore}},
       {},
       {}},
      {"empty slot (no opponent) counts for nothing", {{0, 3, 1}}, {}, {}},
      {"9998 is a score", {{3, 9998, 0}}, {}, {1, 1, 0, 0, 9998, 0, 2}},
      {"a negative score is no result", {{3, -1, 0}, {3, 0, -4}}, {}, {}},
      {"other points per result", {{1, 1, 0}, {1, 1, 1}}, {0, 0, 0, 3, 1}, {2, 1, 0, 1, 2, 1, 4}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ComputeTeamTotals(c.matches, c.start), c.expected) << c.name;
}

TEST(TeamStatistics, OnlyTheFirst480MatchesCount) {
  std::vector<EncounterScore> matches(500, EncounterScore{1, 1, 0});
  const TeamTotals t = ComputeTeamTotals(matches, {});
  // 480 wins at 2 points each.
  EXPECT_EQ(t.nGames, 480);
  EXPECT_EQ(t.nPoints, 960);
}

TEST(TeamStatistics, TotalsOutsideTheirFieldsAreClampedAndFlagged) {
  // 480 matches of 9998-0 sum to 4.8 million: kept at the field's limit, not wrapped into a
  // negative number.
  std::vector<EncounterScore> big(480, EncounterScore{1, 9998, 0});
  TeamTotals t = ComputeTeamTotals(big, {});
  EXPECT_TRUE(t.clamped);
  EXPECT_EQ(t.nV, 32767);
  EXPECT_EQ(t.nL, 0);
  EXPECT_EQ(t.nGames, 480);
  EXPECT_EQ(t.nPoints, 960);

  std::vector<EncounterScore> lost(480, EncounterScore{1, 0, 9998});
  t = ComputeTeamTotals(lost, {0, -32768, 0, 2, 1});
  EXPECT_TRUE(t.clamped);
  EXPECT_EQ(t.nL, 32767);

  // Points above 9998 would read as "not computed": they stop at 9998.
  t = ComputeTeamTotals(std::vector<EncounterScore>(100, EncounterScore{1, 1, 0}),
                        {0, 0, 0, 100, 1});
  EXPECT_TRUE(t.clamped);
  // 100 wins at 100 points each would reach 10000.
  EXPECT_EQ(t.nPoints, kMaxPoints);

  t = ComputeTeamTotals(std::vector<EncounterScore>(10, EncounterScore{1, 1, 0}),
                        {0, 0, -32768, -1, 0});
  EXPECT_TRUE(t.clamped);
  // Starting at -32768, each win's -1 point goes below the field.
  EXPECT_EQ(t.nPoints, -32768);

  EXPECT_FALSE(
      ComputeTeamTotals(std::vector<EncounterScore>(10, EncounterScore{1, 3000, 0}), {}).clamped);
  // 10 × 3000 = 30000 fits, while 11 × 3000 = 33000 exceeds 32767.
  EXPECT_TRUE(
      ComputeTeamTotals(std::vector<EncounterScore>(11, EncounterScore{1, 3000, 0}), {}).clamped);
}

}  // namespace
}  // namespace ligora
