/*
 * Checks that building a class's standings stores each team's place and the class winner in the
 * records. It also checks that a build leaves a dialog's record buffers and positions as they
 * were, and that it yields nothing without an open competition. The fixture opens one competition
 * with two classes. team() stores a team and runs TeamStats only when the team has results.
 * standings() orders one class, or all classes for 0, through LeagueTeamSource.
 */
#include <gtest/gtest.h>

#include "league/LeagueEnv.h"
#include "results/LeagueTeamSource.h"
#include "results/TeamStats.h"

namespace ligora {
namespace {

using league::FileKind;
using league::kByNumber;

struct LeagueStandings : ::testing::Test {
  void SetUp() override {
    env.start();
    env.createDataFiles();
    ASSERT_EQ(env.addCompetition("Serien"), 1);
    herr = env.addClass("Herr");
    dam = env.addClass("Dam");
    ASSERT_GT(dam, 0);
  }
  // A team with its results as TeamStats leaves them.
  int32_t team(int32_t cls, const char* name, std::vector<std::pair<int16_t, int16_t>> scores) {
    const int32_t rec = env.addTeam(cls, name);
    int32_t r = rec;
    EXPECT_TRUE(db.FindKV(kByNumber, "", r));
    int i = 0;
    // ++i numbers the encounters from 1, so after the loop i is also their count.
    for (auto [own, theirs] : scores) db.kv().setEncounter(++i, {1, 99, 1, own, theirs});
    db.kv().setEncounterCount(i);
    // Without results TeamStats is skipped, so the team's points stay uncomputed and it ends up
    // unranked, as Cedra shows.
    if (i > 0) TeamStats(db.kv(), db.klass());
    EXPECT_TRUE(db.UpdateKV());
    return rec;
  }
  league::KVRec teamRec(int32_t rec) {
    EXPECT_TRUE(db.FindKV(kByNumber, "", rec));
    return db.kv();
  }
  league::KlassRec classRec(int32_t rec) {
    EXPECT_TRUE(db.FindKlass(kByNumber, "", rec));
    return db.klass();
  }
  std::vector<int32_t> standings(int32_t cls) {
    LeagueTeamSource source(db);
    std::vector<int32_t> list;
    EXPECT_TRUE(builder.BuildTeamList(source, {cls, SortKind::kStandings}, list));
    return list;
  }

  test::LeagueEnv env;
  league::LeagueDb& db = env.db;
  TeamListBuilder builder{env.messages};
  int32_t herr = 0, dam = 0;
};

TEST_F(LeagueStandings, PlacesAndWinnerAreStoredInTheRecords) {
  const int32_t a = team(herr, "Alby", {{3, 1}, {0, 2}});   // 2 points, diff 0
  const int32_t b = team(herr, "Berga", {{5, 0}, {1, 1}});  // 3 points
  const int32_t c = team(herr, "Cedra", {});                // no results: not ranked
  const int32_t d = team(dam, "Dala", {{1, 0}});
  const int32_t gone = team(herr, "Ek", {{9, 0}});
  ASSERT_TRUE(db.DeleteKV(kByNumber, "", gone, true));

  // Berga's 3 points beat Alby's 2. Cedra follows unranked, and the deleted Ek is not listed.
  EXPECT_EQ(standings(herr), (std::vector<int32_t>{b, a, c}));
  EXPECT_EQ(teamRec(b).Plats(), 1);
  EXPECT_EQ(teamRec(a).Plats(), 2);
  EXPECT_EQ(teamRec(c).Plats(), kPlaceUnranked);
  EXPECT_EQ(teamRec(d).Plats(), 0);  // another class
  EXPECT_EQ(classRec(herr).SegrPoints(), 3);
  EXPECT_EQ(classRec(herr).SegrNdx(), b);
  // Only Herr has been built so far, so Dam has no winner until the all-class build below sets
  // Dala.
  EXPECT_EQ(classRec(dam).SegrPoints(), kWinnerPointsNone);

  EXPECT_EQ(standings(0), (std::vector<int32_t>{d, b, a, c}));  // "Dam" before "Herr"
  EXPECT_EQ(classRec(dam).SegrNdx(), d);
}

TEST_F(LeagueStandings, TheBuffersOfADialogSurviveABuild) {
  const int32_t a = team(herr, "Alby", {{1, 0}});
  team(dam, "Dala", {{1, 0}});
  team(herr, "Berga", {{0, 1}});

  // A dialog has Alby of Herr in its buffers with an edit not yet stored.
  int32_t r = a;
  ASSERT_TRUE(db.FindKV(kByNumber, "", r));
  db.kv().setKlubb("Alby IK");
  db.klass().setBet("Herrar");

  // Building every class moves through both files. The dialog's positions and unsaved buffers must
  // come back unchanged afterwards.
  standings(0);
  EXPECT_EQ(db.ref(FileKind::KV), a);
  EXPECT_EQ(db.ref(FileKind::Klass), herr);
  EXPECT_EQ(db.kv().Klubb(), "Alby IK");
  EXPECT_EQ(db.klass().Bet(), "Herrar");
  EXPECT_EQ(db.kv().Plats(), 0);  // the buffer is the dialog's, not the stored place
  ASSERT_TRUE(db.UpdateKV());     // the dialog's save goes to its own record
  EXPECT_EQ(teamRec(a).Klubb(), "Alby IK");
}

TEST_F(LeagueStandings, NoOpenCompetitionGivesAnEmptyList) {
  EXPECT_TRUE(db.CloseCompetition());
  EXPECT_TRUE(standings(0).empty());
}

}  // namespace
}  // namespace ligora
