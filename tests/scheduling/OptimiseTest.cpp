// The optimising stage on small lists whose best placement is known: chains of moves, the mask,
// the date key, the lower bound that ends the search, the time limit, cancelling, the
// placeholders made again, and the meetings of a pair put into round order.
#include <gtest/gtest.h>

#include "common/Cp1252.h"
#include "scheduling/Optimise.h"

namespace ligora::scheduling {
namespace {

SpelTid Time(const char* dateTid, std::initializer_list<TeamPair> matches) {
  SpelTid t;
  t.dateTid = dateTid;
  for (const TeamPair& m : matches) t.G[static_cast<size_t>(++t.nG)] = m;
  return t;
}

SpelTid Placeholder(int32_t number, std::initializer_list<TeamPair> matches) {
  SpelTid t = PlaceholderTime(number);
  for (const TeamPair& m : matches) t.G[static_cast<size_t>(++t.nG)] = m;
  return t;
}

// "DateTid:h-a,h-a;" per play time; placeholders with their leader.
std::string Show(const std::vector<SpelTid>& times) {
  std::string s;
  for (const SpelTid& t : times) {
    s += cp1252ToUtf8(t.placeholder ? t.Inf() : t.dateTid) + ":";
    for (int32_t j = 1; j <= t.nG; ++j) {
      const TeamPair& m = t.G[static_cast<size_t>(j)];
      s += (j > 1 ? "," : "") + std::to_string(m.home) + "-" + std::to_string(m.away);
    }
    s += ";";
  }
  return s;
}

// A clock that moves a second every time it is read.
struct TickingClock : Clock {
  LocalDateTime now() override { return {}; }
  int64_t steadyMillis() override { return millis += 1000; }
  int64_t millis = 0;
};

constexpr const char* kA = "2024-09-02 19:00";
constexpr const char* kB = "2024-09-09 19:00";

TEST(Optimise, ReachesTheKnownBestPlacement) {
  struct Case {
    const char* name;
    std::vector<SpelTid> times;
    int32_t perTime, onePerDate;
    std::vector<std::string> mask;
    const char* after;
    int32_t left, bound;
  } const cases[] = {
      {"a chain: 3-4 moves to make room on B",
       {Time(kA, {{1, 2}}), Time(kB, {{3, 4}}), Placeholder(3, {{1, 3}, {2, 4}})},
       2,
       1,
       {},
       "2024-09-02 19:00:1-2,3-4;2024-09-09 19:00:1-3,2-4;",
       0,
       0},
      {"the mask: 3-4 takes A, so 1-2 goes to B",
       {Time(kA, {{1, 2}}), Time(kB, {}), Placeholder(3, {{3, 4}})},
       1,
       1,
       {"3,2024-09-09"},
       "2024-09-02 19:00:3-4;2024-09-09 19:00:1-2;",
       0,
       0},
      {"one date, one match a team: the bound ends it; placeholders made again",
       {Time("2024-09-02 18:00", {{1, 2}}), Time("2024-09-02 19:00", {}), Placeholder(3, {}),
        Placeholder(4, {{1, 3}})},
       1,
       1,
       {},
       "2024-09-02 18:00:1-2;2024-09-02 19:00:;Ändrtid003,Ändraledare003:1-3;",
       1,
       1},
      {"one match a team per date and time: both fit",
       {Time("2024-09-02 18:00", {{1, 2}}), Time("2024-09-02 19:00", {}), Placeholder(3, {}),
        Placeholder(4, {{1, 3}})},
       1,
       0,
       {},
       "2024-09-02 18:00:1-2;2024-09-02 19:00:1-3;",
       0,
       0},
      {"a placeholder holds a team once and gamesPerTime matches",
       {Time(kA, {{1, 2}}), Placeholder(2, {{1, 3}, {1, 4}, {5, 6}})},
       2,
       1,
       {"3,2024-09-02", "4,2024-09-02", "5,2024-09-02"},
       "2024-09-02 19:00:1-2;Ändrtid002,Ändraledare002:1-3,5-6;Ändrtid003,Ändraledare003:1-4;",
       3,
       3},
  };
  for (const Case& c : cases) {
    std::vector<SpelTid> times = c.times;
    std::vector<std::string> lines;
    for (const std::string& l : c.mask) lines.push_back(ansi(l));
    const Mask mask = Mask::FromLines(lines);
    FixedClock clock{{}};
    SeededRandom rnd(7);
    const OptimiseOutcome o =
        OptimisePlacement(times, {c.perTime, c.onePerDate, &mask}, {}, clock, rnd, {10000, 100000});
    EXPECT_EQ(Show(times), c.after) << c.name;
    EXPECT_EQ(o.after, c.left) << c.name;
    EXPECT_EQ(o.lowerBound, c.bound) << c.name;
    EXPECT_LT(o.steps, 100000) << c.name << ": stops at the bound, not at the step limit";
    EXPECT_FALSE(o.cancelled) << c.name;
  }
}

// 1-3 and 2-4 fit nowhere (the mask), while the cheap bound says 0: only the time ends it.
std::vector<SpelTid> Unplaceable() {
  return {Time(kA, {}), Time(kB, {}), Placeholder(3, {{1, 3}, {2, 4}})};
}
const Mask kSplit =
    Mask::FromLines({"3,2024-09-02", "4,2024-09-02", "1,2024-09-09", "2,2024-09-09"});

TEST(Optimise, StopsAtItsTimeLimitAndKeepsTheBest) {
  std::vector<SpelTid> times = Unplaceable();
  TickingClock clock;
  SeededRandom rnd(1);
  const OptimiseOutcome o = OptimisePlacement(times, {2, 1, &kSplit}, {}, clock, rnd, {10000, 0});
  EXPECT_EQ((std::array{o.before, o.after, o.lowerBound}), (std::array{2, 2, 0}));
  EXPECT_GE(o.millis, 10000);
  EXPECT_LE(o.millis, 12000);
  EXPECT_EQ(Show(times), Show(Unplaceable()));
}

TEST(Optimise, TheProgressCallbackSeesTheBestAndCanCancel) {
  // Told at the start and at each better count; false ends the search with the best kept.
  for (const int stopAt : {1, 99}) {
    std::vector<SpelTid> times = {Time(kA, {{1, 2}}), Time(kB, {{3, 4}}),
                                  Placeholder(3, {{1, 3}, {2, 4}})};
    FixedClock clock{{}};
    SeededRandom rnd(3);
    std::vector<int32_t> told;
    const OptimiseOutcome o = OptimisePlacement(times, {2, 1, nullptr}, {}, clock, rnd, {10000, 0},
                                                [&](int32_t best, int32_t bound) {
                                                  EXPECT_EQ(bound, 0);
                                                  told.push_back(best);
                                                  return static_cast<int>(told.size()) < stopAt;
                                                });
    if (stopAt == 1) {
      EXPECT_TRUE(o.cancelled);
      EXPECT_EQ(told, std::vector<int32_t>{2});
      EXPECT_EQ(o.after, 2);
      EXPECT_EQ(Show(times),
                "2024-09-02 19:00:1-2;2024-09-09 19:00:3-4;Ändrtid003,Ändraledare003:1-3,2-4;");
    } else {
      EXPECT_FALSE(o.cancelled);
      ASSERT_FALSE(told.empty());
      EXPECT_EQ(told.front(), 2);
      EXPECT_TRUE(std::is_sorted(told.rbegin(), told.rend()));
      EXPECT_EQ(o.after, 0);
    }
  }
}

TEST(Optimise, APairsMeetingsTakeItsSlotsInRoundOrder) {
  // Pairing order: 1-2 and 3-4 in round 1, then 2-1 and 4-3 (home and away swapped).
  const std::vector<TeamPair> order = {{1, 2}, {3, 4}, {2, 1}, {4, 3}};
  std::vector<SpelTid> times = {Time(kA, {{2, 1}, {3, 4}}), Time(kB, {{1, 2}}),
                                Placeholder(3, {{4, 3}})};
  SortMeetingsIntoRoundOrder(times, order);
  EXPECT_EQ(Show(times),
            "2024-09-02 19:00:1-2,3-4;2024-09-09 19:00:2-1;Ändrtid003,Ändraledare003:4-3;");

  // A meeting that is not the pair's (another home team) leaves the pair as it was.
  std::vector<SpelTid> other = {Time(kA, {{2, 1}}), Time(kB, {{2, 1}})};
  SortMeetingsIntoRoundOrder(other, order);
  EXPECT_EQ(Show(other), "2024-09-02 19:00:2-1;2024-09-09 19:00:2-1;");

  // The stage ends with it: the second meeting after the first, the placeholder last.
  std::vector<SpelTid> drawn = {Time(kA, {{2, 1}}), Time(kB, {{3, 4}}),
                                Placeholder(3, {{1, 2}, {4, 3}})};
  FixedClock clock{{}};
  SeededRandom rnd(5);
  const OptimiseOutcome o =
      OptimisePlacement(drawn, {1, 1, nullptr}, order, clock, rnd, {10000, 100000});
  EXPECT_EQ(o.after, 2);
  EXPECT_EQ(o.lowerBound, 2);
  const std::string shown = Show(drawn);
  EXPECT_LT(shown.find("1-2"), shown.find("2-1")) << shown;
  EXPECT_LT(shown.find("3-4"), shown.find("4-3")) << shown;
}

}  // namespace
}  // namespace ligora::scheduling
