/*
 * Applies TeamStats to a league team record and its class. It checks that only the statistics
 * fields are rewritten, from the encounters within the stored count. It also checks that at most
 * 480 slots are read and that a clamped total makes the call return false.
 */
#include <gtest/gtest.h>

#include <memory>

#include "results/TeamStats.h"

namespace ligora {
namespace {

using league::KlassRec;
using league::KVRec;
using league::TMatchSlot;

struct Fixture {
  std::unique_ptr<KVRec> team = std::make_unique<KVRec>();
  KlassRec klass;
  Fixture() {
    team->SetDefaults(1, 1);
    klass.SetDefaults(1, 2);
  }
  // Fills encounter slot i; the calls below pass a negative opponent for an away match.
  void play(int i, int32_t opponent, int16_t own, int16_t theirs) {
    team->setEncounter(i, TMatchSlot{static_cast<int16_t>(i), opponent, 7, own, theirs});
  }
};

TEST(TeamStats, WritesOnlyTheStatisticsFields) {
  Fixture f;
  f.team->setBPoints(1);
  f.team->setBV(2);
  f.play(1, 4, 3, 1);                 // won at home
  f.play(2, -5, 2, 2);                // drawn away
  f.play(3, 6, 0, 1);                 // lost
  f.play(4, 6, 5, league::kNoScore);  // no result yet
  f.play(5, 9, 9, 0);                 // beyond the count
  f.team->setEncounterCount(4);
  const KVRec before = *f.team;

  EXPECT_TRUE(TeamStats(*f.team, f.klass));
  const KVRec& t = *f.team;
  EXPECT_EQ(t.nGames(), 3);
  EXPECT_EQ(t.nWon(), 1);
  EXPECT_EQ(t.nSame(), 1);
  EXPECT_EQ(t.nLost(), 1);
  // The starting 2 plus 3 + 2 + 0 scored; points are the starting 1 plus 2 for the win and 1 for
  // the draw.
  EXPECT_EQ(t.nV(), 2 + 5);
  EXPECT_EQ(t.nL(), 4);
  EXPECT_EQ(t.nPoints(), 1 + 3);

  // Every byte outside nGames..nPoints (offsets 50..63) is as it was.
  for (size_t i = 0; i < KVRec::kSize; ++i)
    if (i < KVRec::oNGames || i >= KVRec::oRNr) {
      ASSERT_EQ(t.data()[i], before.data()[i]) << i;
    }
}

TEST(TeamStats, ADamagedCountReadsNoMoreThan480Matches) {
  for (int32_t count : {481, 100000, -1, INT32_MIN}) {
    Fixture f;
    for (int i = 1; i <= league::kMaxEncounters; ++i) f.play(i, 2, 1, 0);
    f.team->setEncounterCount(count);
    EXPECT_TRUE(TeamStats(*f.team, f.klass));
    // Counts above 480 read as 480, and negative counts as none.
    EXPECT_EQ(f.team->nGames(), count < 0 ? 0 : 480) << count;
  }
}

TEST(TeamStats, ReportsATotalThatWasClamped) {
  Fixture f;
  for (int i = 1; i <= 10; ++i) f.play(i, 2, 9000, 0);
  f.team->setEncounterCount(10);
  EXPECT_FALSE(TeamStats(*f.team, f.klass));
  // 10 × 9000 goals exceed 32767 and are clamped; the 10 × 2 points fit, yet the call returns
  // false.
  EXPECT_EQ(f.team->nV(), 32767);
  EXPECT_EQ(f.team->nPoints(), 20);
}

}  // namespace
}  // namespace ligora
