// Which encounter entries make a team's schedule, on a league built in memory.
#include <gtest/gtest.h>

#include <limits>

#include "reports/TeamSchedule.h"

namespace ligora::reports {
namespace {

TEST(TeamScheduleTest, TakesEveryReadableEntryWhateverTheCount) {
  LeagueData data;
  league::KVRec own, opponent;
  own.setKlubb("ALFA");
  opponent.setKlubb("BETA");
  opponent.setSnr("0002");
  data.putTeam(2, opponent);
  league::GameRec game;
  game.setDateTid("2024-09-02 18:00");
  data.putGame(1, game);

  const int32_t lowest = std::numeric_limits<int32_t>::min();
  struct Entry {
    int index;
    league::TMatchSlot slot;
  };
  const Entry entries[] = {
      {1, {1, 2, 1, 3, 1}},                                 // home, played
      {2, {2, 0, 1, 0, 0}},                                 // no opponent
      {3, {3, 7, 1, 0, 0}},                                 // opponent cannot be read
      {4, {4, -2, 9, 0, 0}},                                // play time cannot be read
      {5, {5, lowest, 1, 0, 0}},                            // names no team
      {6, {6, -2, 1, league::kNoScore, league::kNoScore}},  // away, unplayed
      {league::kMaxEncounters, {9, -2, 1, 1, 4}},           // past the count: still there
  };
  for (const Entry& e : entries) own.setEncounter(e.index, e.slot);
  own.setEncounterCount(6);

  const TeamSchedule s = BuildTeamSchedule(data, own);
  ASSERT_EQ(s.matches(), 3);
  EXPECT_EQ(s.played, 2);
  EXPECT_EQ(s.unplayed, 1);
  EXPECT_EQ(s.rows[0].numberText(), "  1 H");
  EXPECT_EQ(s.rows[0].resultText(), " 3- 1");
  EXPECT_EQ(s.rows[1].numberText(), "  6 B");
  EXPECT_EQ(s.rows[1].resultText(), "");
  EXPECT_EQ(s.rows[2].numberText(), "  9 B");
  EXPECT_EQ(s.rows[2].resultText(), " 4- 1");  // the home side's score first
  EXPECT_EQ(s.rows[2].opponentName, "BETA");
  EXPECT_EQ(s.rows[2].dateTid, "2024-09-02 18:00");
}

}  // namespace
}  // namespace ligora::reports
