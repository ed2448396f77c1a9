/*
 * Drives TeamListBuilder::BuildTeamList against FakeSource, an in-memory source that counts reads
 * and writes. It checks the returned record order, the places and class winners written back, and
 * when an earlier list is reused. FakeSource raises its version on each add and on each write
 * attempt. Each test fills src, calls build with a class record (0 for every class) and a sort
 * kind, then inspects src. Equal places mean a shared place, and the next team skips past it, as
 * in 1, 1, 3.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/Cp1252.h"
#include "results/TeamList.h"
#include "results/TeamStatistics.h"
#include "support/ScriptedUserPort.h"

namespace ligora {
namespace {

// In-memory team and class files. Every write bumps the version, as the league database does.
class FakeSource : public TeamListSource {
 public:
  struct Class {
    std::string name;
    // A winner unlike any the builder writes in these tests, so a test can see it replaced or
    // reset.
    ClassWinner winner{1234, 77};
  };
  std::map<int32_t, TeamSortData> teams;  // absent record numbers are deleted records
  std::map<int32_t, Class> classes;
  int32_t fileLast = 0;
  uint64_t ver = 1;
  int teamReads = 0, placeWrites = 0, winnerWrites = 0;
  int failWritesAfter = -1;  // writes that succeed before the store fails

  // Appends a team at the next record number, starting at 1, and bumps the version as an insert
  // would; returns that record number.
  int32_t add(int32_t classNdx, int16_t points, int16_t scored, int16_t conceded,
              std::string name = "", int16_t plats = 0) {
    TeamSortData t;
    t.classNdx = classNdx;
    t.nPoints = points;
    t.nV = scored;
    t.nL = conceded;
    t.klubb = std::move(name);
    t.plats = plats;
    teams[++fileLast] = t;
    ++ver;
    return fileLast;
  }

  // Stays at the highest record ever added, even after an erase, so the builder scans up to it and
  // meets gaps where readTeam returns nullopt.
  int32_t lastTeamRecord() override { return fileLast; }
  std::optional<TeamSortData> readTeam(int32_t rec) override {
    ++teamReads;
    auto it = teams.find(rec);
    return it == teams.end() ? std::nullopt : std::optional(it->second);
  }
  std::optional<std::string> readClassName(int32_t rec) override {
    auto it = classes.find(rec);
    return it == classes.end() ? std::nullopt : std::optional(it->second.name);
  }
  std::optional<ClassWinner> readClassWinner(int32_t rec) override {
    auto it = classes.find(rec);
    return it == classes.end() ? std::nullopt : std::optional(it->second.winner);
  }
  bool writePlace(int32_t rec, int16_t plats) override {
    if (!writeAllowed()) return false;
    ++placeWrites;
    teams.at(rec).plats = plats;
    return true;
  }
  bool writeClassWinner(int32_t rec, const ClassWinner& w) override {
    if (!writeAllowed()) return false;
    ++winnerWrites;
    classes.at(rec).winner = w;
    return true;
  }
  uint64_t version() override { return ver; }

  int16_t plats(int32_t rec) const { return teams.at(rec).plats; }

 private:
  // Raises the version even for a refused write. Trace with failWritesAfter 1: the first call
  // passes and leaves 0, and every later call fails; -1 never fails.
  bool writeAllowed() {
    ++ver;
    if (failWritesAfter == 0) return false;
    if (failWritesAfter > 0) --failWritesAfter;
    return true;
  }
};

class TeamListTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, and messages binds to port and builder to messages, so
  // this order is needed.
  test::ScriptedUserPort port;
  Messages messages{port};
  FakeSource src;
  TeamListBuilder builder{messages};

  std::vector<int32_t> build(int32_t classRec, int32_t kind) {
    std::vector<int32_t> list;
    EXPECT_TRUE(builder.BuildTeamList(src, {classRec, kind}, list));
    return list;
  }
  std::vector<int16_t> places(const std::vector<int32_t>& recs) {
    std::vector<int16_t> v;
    for (int32_t r : recs) v.push_back(src.plats(r));
    return v;
  }
};

using V = std::vector<int32_t>;
using P = std::vector<int16_t>;

// Traced: a and b have 6 points and +4, so they share place 1 in record order. c (4 points, 0)
// gets 3, and d and e (4 points, -1) share 4. The winner is the first leader, with its 6 points.
TEST_F(TeamListTest, StandingsShareEqualPlacesAndNameTheFirstAsWinner) {
  src.classes[1] = {"Div 1"};
  const int32_t c = src.add(1, 4, 10, 10);
  const int32_t a = src.add(1, 6, 12, 8);
  const int32_t b = src.add(1, 6, 14, 10);  // same points and difference as a
  const int32_t d = src.add(1, 4, 9, 10);
  const int32_t e = src.add(1, 4, 9, 10);

  const V list = build(1, SortKind::kStandings);
  EXPECT_EQ(list, (V{a, b, c, d, e}));
  EXPECT_EQ(places(list), (P{1, 1, 3, 4, 4}));
  EXPECT_EQ(src.classes[1].winner, (ClassWinner{6, a}));
}

TEST_F(TeamListTest, TiesKeepRecordOrderWhenAllClassesAreSortedTogether) {
  // 48 teams in three classes, interleaved in the file, each class with three groups of equal
  // points and difference: a sort that is not stable reorders ties once it sorts more than 16.
  src.classes[1] = {"Herr"};
  src.classes[2] = {"Dam"};
  src.classes[3] = {"Mix"};
  // i % 3 deals classes 1, 2, 3 in turn, and (i / 3) % 3 * 2 gives each successive triple 0, 2 or
  // 4 points, so each class holds 16 teams in tied groups of five or six.
  for (int i = 0; i < 48; ++i) src.add(1 + i % 3, static_cast<int16_t>((i / 3) % 3 * 2), 5, 5);

  V want;
  for (int32_t cls : {2, 1, 3}) {  // by class name
    for (int16_t points : {4, 2, 0}) {
      // teams iterates in record-number order, so ties enter want in record order.
      for (const auto& [rec, t] : src.teams)
        if (t.classNdx == cls && t.nPoints == points) want.push_back(rec);
    }
  }
  EXPECT_EQ(build(0, SortKind::kStandings), want);
  EXPECT_EQ(src.classes[2].winner, (ClassWinner{4, want[0]}));
}

TEST_F(TeamListTest, PointsAndDifferenceOrderOverTheirWholeRange) {
  // Keys of fixed width would misorder these: 1000 points, a difference of 5000 and more.
  src.classes[1] = {"A"};
  const int32_t p2 = src.add(1, 2, 0, 0);
  const int32_t p1 = src.add(1, 1, 0, 1000);
  const int32_t big = src.add(1, 1000, 0, 0);
  const int32_t huge = src.add(1, 1000, 30000, 0);
  const int32_t neg = src.add(1, -3, 0, 0);
  const int32_t low = src.add(1, 1, 0, 30000);
  const V list = build(1, SortKind::kStandings);
  // Points decide first, then difference: huge's +30000 beats big's 0 at 1000 points, p1 (-1000)
  // stays ahead of low (-30000), and -3 points is last.
  EXPECT_EQ(list, (V{huge, big, p2, p1, low, neg}));
  EXPECT_EQ(places(list), (P{1, 2, 3, 4, 5, 6}));
}

TEST_F(TeamListTest, ExcludedAndPointlessTeamsTakeNoPlace) {
  src.classes[1] = {"A"};
  const int32_t none = src.add(1, kPointsUnset, 0, 0);
  const int32_t out = src.add(1, 9, 5, 0, "", -1);  // taken out of the table
  const int32_t second = src.add(1, 2, 1, 0);
  const int32_t first = src.add(1, 4, 1, 0);
  const int32_t none2 = src.add(1, 9999, 0, 0, "", 5);

  const V list = build(1, SortKind::kStandings);
  // out keeps its -1 and sorts ahead of the ranked teams. The 9999 points of none2 leave it
  // unranked like none, and its old place 5 is overwritten. The winner ignores out's 9 points.
  EXPECT_EQ(list, (V{out, first, second, none, none2}));
  EXPECT_EQ(places(list), (P{-1, 1, 2, kPlaceUnranked, kPlaceUnranked}));
  EXPECT_EQ(src.classes[1].winner, (ClassWinner{4, first}));
}

TEST_F(TeamListTest, AClassWithoutPointsLosesItsOldWinner) {
  src.classes[1] = {"A"};
  src.add(1, kPointsUnset, 0, 0);
  build(1, SortKind::kStandings);
  EXPECT_EQ(src.classes[1].winner, ClassWinner{});  // 9999, no team
}

TEST_F(TeamListTest, AllClassesAreRankedSeparately) {
  // Two classes with the same name, interleaved in the file, and a class listed first by name.
  src.classes[1] = {"Herr"};
  src.classes[2] = {"Dam"};
  src.classes[3] = {"Herr"};
  const int32_t h1a = src.add(1, 2, 0, 0);
  const int32_t h3a = src.add(3, 8, 0, 0);
  const int32_t d2 = src.add(2, 1, 0, 0);
  const int32_t h1b = src.add(1, 4, 0, 0);
  const int32_t h3b = src.add(3, 2, 0, 0);
  const int32_t orphan = src.add(9, 5, 0, 0);  // its class record is missing

  const V list = build(0, SortKind::kStandings);
  // orphan's class record is missing, so it sorts ahead of the named classes and is ranked alone.
  // The two Herr classes are ranked apart, class 1 before class 3, each starting again at 1.
  EXPECT_EQ(list, (V{orphan, d2, h1b, h1a, h3a, h3b}));
  EXPECT_EQ(places(list), (P{1, 1, 1, 2, 1, 2}));
  EXPECT_EQ(src.classes[1].winner, (ClassWinner{4, h1b}));
  EXPECT_EQ(src.classes[2].winner, (ClassWinner{1, d2}));
  EXPECT_EQ(src.classes[3].winner, (ClassWinner{8, h3a}));

  // One class only: the others are not touched.
  src.teams[h1a].plats = 0;
  src.teams[h3a].plats = 0;
  EXPECT_EQ(build(3, SortKind::kStandings), (V{h3a, h3b}));
  EXPECT_EQ(src.plats(h3a), 1);
  EXPECT_EQ(src.plats(h1a), 0);
}

TEST_F(TeamListTest, OtherSortKindsAreStableOnRecordNumber) {
  src.classes[1] = {"B"};
  src.classes[2] = {"A"};
  auto team = [&](int32_t cls, const char* name, int16_t snr, int16_t rnr) {
    const int32_t r = src.add(cls, 0, 0, 0, ansi(name));
    src.teams[r].iSNr = snr;
    src.teams[r].rnr = rnr;
    return r;
  };
  const int32_t t1 = team(1, "Östby IF", 3, 0);
  const int32_t t2 = team(2, "Alby", 9, 2);
  const int32_t t3 = team(1, "Alby", 1, 1);
  const int32_t t4 = team(2, "Berga", 4, 2);

  // klubb compares as Windows-1252 bytes, so Ö sorts after B; the two Alby teams keep record
  // order.
  EXPECT_EQ(build(0, SortKind::kClub), (V{t2, t3, t4, t1}));
  // t2 and t4 share rnr 2 and keep record order.
  EXPECT_EQ(build(0, SortKind::kRanking), (V{t3, t2, t4, t1}));  // 0 is last
  // Class A (record 2) comes first, and within each class iSNr ascends.
  EXPECT_EQ(build(0, SortKind::kClassAndNumber), (V{t4, t2, t3, t1}));
  EXPECT_EQ(build(0, SortKind::kRecordNumber), (V{t1, t2, t3, t4}));
  EXPECT_EQ(build(0, 4), (V{t1, t2, t3, t4}));
  EXPECT_EQ(build(1, SortKind::kClassAndNumber), (V{t3, t1}));
  EXPECT_EQ(src.placeWrites, 0);
}

TEST_F(TeamListTest, DeletedAndVanishedRecordsAreSkipped) {
  src.classes[1] = {"A"};
  EXPECT_TRUE(build(0, SortKind::kStandings).empty());  // empty team file

  const int32_t a = src.add(1, 2, 0, 0);
  const int32_t gone = src.add(1, 4, 0, 0);
  const int32_t b = src.add(1, 6, 0, 0);
  src.teams.erase(gone);  // deleted, and the version says so
  ++src.ver;
  EXPECT_EQ(build(0, SortKind::kRecordNumber), (V{a, b}));

  // Deleted behind the builder's back: the cached full list still names it.
  src.teams.erase(a);
  // readTeam returns nullopt for a, so it is dropped and b alone takes place 1.
  EXPECT_EQ(build(1, SortKind::kStandings), (V{b}));
  EXPECT_EQ(src.plats(b), 1);
}

TEST_F(TeamListTest, ReusesItsListUntilTheDataChanges) {
  src.classes[1] = {"A"};
  src.classes[2] = {"B"};
  const int32_t a = src.add(1, 2, 0, 0);
  const int32_t b = src.add(1, 4, 0, 0);
  src.add(2, 4, 0, 0);

  EXPECT_EQ(build(1, SortKind::kStandings), (V{b, a}));
  const int reads = src.teamReads;
  EXPECT_EQ(build(1, SortKind::kStandings), (V{b, a}));  // its own place writes do not count
  // The first build's place writes raised the version, yet nothing was read again: the builder
  // does not count its own writes.
  EXPECT_EQ(src.teamReads, reads);

  EXPECT_EQ(build(1, SortKind::kRecordNumber), (V{a, b}));  // another order: sorted again
  EXPECT_GT(src.teamReads, reads);

  // A result changes the points: the next list must see it.
  src.teams[a].nPoints = 6;
  // A change made in place is seen only once the version moves, as add does for c below.
  ++src.ver;
  EXPECT_EQ(build(1, SortKind::kStandings), (V{a, b}));
  EXPECT_EQ(places(V{a, b}), (P{1, 2}));

  // A new team in the register is picked up.
  const int32_t c = src.add(1, 9, 0, 0);
  EXPECT_EQ(build(1, SortKind::kStandings), (V{c, a, b}));
}

TEST_F(TeamListTest, AFailedWriteIsReportedAndRetried) {
  src.classes[1] = {"A"};
  const int32_t a = src.add(1, 2, 0, 0);
  const int32_t b = src.add(1, 4, 0, 0);
  // One write succeeds (b's place 1); a's place write fails, so the build returns false with a
  // still at 0.
  src.failWritesAfter = 1;
  std::vector<int32_t> list;
  EXPECT_FALSE(builder.BuildTeamList(src, {1, SortKind::kStandings}, list));
  EXPECT_EQ(list, (V{b, a}));  // the list itself is complete
  EXPECT_EQ(places(list), (P{1, 0}));

  src.failWritesAfter = -1;
  EXPECT_EQ(build(1, SortKind::kStandings), (V{b, a}));
  EXPECT_EQ(places(list), (P{1, 2}));
  EXPECT_EQ(src.classes[1].winner, (ClassWinner{4, b}));
}

TEST_F(TeamListTest, ShowsItsProgress) {
  Progress progress(messages);
  TeamListBuilder withProgress(messages, &progress);
  src.classes[1] = {ansi("Målvakter")};
  src.add(1, 2, 0, 0);
  std::vector<int32_t> list;
  ASSERT_TRUE(withProgress.BuildTeamList(src, {1, SortKind::kStandings}, list));
  ASSERT_FALSE(port.progressBars.empty());
  // The last bar's text is converted from Windows-1252 before comparing; depth 0 means every
  // progress level that was opened was closed.
  EXPECT_EQ(port.progressBars.front().second, "sortering");
  EXPECT_EQ(cp1252ToUtf8(port.progressBars.back().second), "Klass:Målvakter Plats:  1");
  EXPECT_EQ(progress.depth(), 0);
}

}  // namespace
}  // namespace ligora
