/*
 * Checks the pair order of league schedules. BasePair gives the base round-robin table for n
 * teams. PairOfMatch maps a running match number to a pair, and its options can reverse the order
 * of even rounds or swap home and away in them. The helpers build the base table and the slice of
 * one round, and expectEveryPairOnce checks that a list is a complete single round robin. Inputs
 * outside the supported team counts or match numbers give a default TeamPair.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "scheduling/PairOrder.h"

namespace ligora {
namespace {

// Index b runs 1..MatchesPerRound(n), so the result is the whole base table in order.
std::vector<TeamPair> base(int32_t n) {
  std::vector<TeamPair> v;
  for (int32_t b = 1; b <= MatchesPerRound(n); ++b) v.push_back(BasePair(n, b));
  return v;
}

// Round r covers match numbers (r-1)*m+1 through r*m; for n=5, m is 10, so round 2 is matches
// 11..20.
std::vector<TeamPair> round(int32_t n, int32_t r, const PairOptions& o) {
  std::vector<TeamPair> v;
  const int32_t m = MatchesPerRound(n);
  for (int32_t a = (r - 1) * m + 1; a <= r * m; ++a) v.push_back(PairOfMatch(n, a, o));
  return v;
}

// Writing the bound as i - from < count, not i < from + count, keeps the default SIZE_MAX from
// overflowing.
std::string text(const std::vector<TeamPair>& v, size_t from = 0, size_t count = SIZE_MAX) {
  std::ostringstream s;
  for (size_t i = from; i < v.size() && i - from < count; ++i)
    s << (i > from ? " " : "") << v[i].home << '-' << v[i].away;
  return s.str();
}

// Every unordered pair of 1..n exactly once, no team against itself.
void expectEveryPairOnce(const std::vector<TeamPair>& v, int32_t n, const std::string& what) {
  // Pairs are keyed by minmax, so 2-1 and 1-2 count as the same pair and a return match would be
  // reported as twice.
  std::set<std::pair<int32_t, int32_t>> seen;
  for (const auto& p : v) {
    EXPECT_TRUE(p.home >= 1 && p.home <= n && p.away >= 1 && p.away <= n && p.home != p.away)
        << what << ": " << p.home << '-' << p.away;
    EXPECT_TRUE(seen.insert(std::minmax(p.home, p.away)).second)
        << what << ": twice " << p.home << '-' << p.away;
  }
  // A full round robin has n*(n-1)/2 distinct pairs; for n=4 that is 6.
  EXPECT_EQ(seen.size(), static_cast<size_t>(n * (n - 1) / 2)) << what;
}

// Every combination of the values 1 and 2 for roundOrder and homeAway.
const PairOptions kAllOptions[] = {{1, 1}, {1, 2}, {2, 1}, {2, 2}};

TEST(PairOrder, BaseOrderIsARoundRobinOfDisjointMatchDays) {
  for (int32_t n = 2; n <= kMaxPairTeams; ++n) {
    SCOPED_TRACE("n=" + std::to_string(n));
    const auto v = base(n);
    expectEveryPairOnce(v, n, "base");

    const int32_t perDay = MatchesPerDay(n);
    // An even class needs n-1 match days; an odd class needs n, because one team sits out each
    // day.
    const int32_t days = n % 2 == 0 ? n - 1 : n;
    // For n=5: 2 matches a day over 5 days gives 10, the same as 5*4/2.
    ASSERT_EQ(static_cast<int32_t>(v.size()), perDay * days);
    std::vector<int> rests(static_cast<size_t>(n + 1), 0);
    for (int32_t d = 0; d < days; ++d) {
      std::set<int32_t> playing;
      for (int32_t k = 0; k < perDay; ++k) {
        const auto& p = v[static_cast<size_t>(d * perDay + k)];
        EXPECT_TRUE(playing.insert(p.home).second) << "day " << d + 1 << " team " << p.home;
        EXPECT_TRUE(playing.insert(p.away).second) << "day " << d + 1 << " team " << p.away;
      }
      // A team missing from the day's set rests that day; with an even n the loop below expects
      // zero rests.
      for (int32_t t = 1; t <= n; ++t) rests[static_cast<size_t>(t)] += playing.count(t) ? 0 : 1;
    }
    // An odd number of teams: every team rests exactly once.
    for (int32_t t = 1; t <= n; ++t)
      EXPECT_EQ(rests[static_cast<size_t>(t)], n % 2) << "team " << t;
  }
}

// Each team plays n-1 matches, so for n=6 the allowed home counts are 3 or 2.
TEST(PairOrder, HomeMatchesAreBalancedInTheFixedTables) {
  for (int32_t n = 5; n <= 12; ++n) {
    SCOPED_TRACE("n=" + std::to_string(n));
    std::vector<int> home(static_cast<size_t>(n + 1), 0);
    for (const auto& p : base(n)) ++home[static_cast<size_t>(p.home)];
    for (int32_t t = 1; t <= n; ++t) {
      const int h = home[static_cast<size_t>(t)];
      if (n % 2 == 1) {
        EXPECT_EQ(h, (n - 1) / 2) << "team " << t;
      } else {
        EXPECT_TRUE(h == n / 2 || h == n / 2 - 1) << "team " << t << ": " << h;
      }
    }
  }
}

TEST(PairOrder, CircleMethodForTwoAndThirteenToSixteen) {
  const auto v16 = base(16);
  EXPECT_EQ(text(v16, 0, 8), "1-15 2-14 3-13 4-12 5-11 6-10 7-9 8-16");
  EXPECT_EQ(text(v16, 8, 8), "1-14 15-13 2-12 3-11 4-10 5-9 6-16 7-8");
  // Index 112 is 14 days of 8 matches in, so this is the 15th and last day for 16 teams.
  EXPECT_EQ(text(v16, 112, 8), "1-2 3-15 4-14 5-13 6-12 7-11 8-10 16-9");
  EXPECT_EQ(text(base(15), 0, 7), "1-15 2-14 3-13 4-12 5-11 6-10 7-9");
  EXPECT_EQ(text(base(2)), "1-2");
  EXPECT_EQ(text(base(3)), "1-2 1-3 2-3");
  EXPECT_EQ(text(base(4)), "1-2 3-4 1-3 2-4 1-4 2-3");

  // An odd class plays the order of the next even class without the dummy's matches.
  for (int32_t odd : {13, 15}) {
    // The expected list is the table for odd+1 with every match of team odd+1 dropped.
    std::vector<TeamPair> expected;
    for (const auto& p : base(odd + 1))
      if (p.home != odd + 1 && p.away != odd + 1) expected.push_back(p);
    EXPECT_EQ(base(odd), expected) << odd;
  }
  // From 13 to 16 teams, team 1 is always the home team of its match.
  for (int32_t n = 13; n <= 16; ++n)
    for (const auto& p : base(n)) {
      if (p.home == 1 || p.away == 1) {
        EXPECT_EQ(p.home, 1) << n << ": " << p.home << '-' << p.away;
      }
    }
}

// For n=5, a=11 is the first match of round 2. roundOrder 1 starts it from the last base pair 4-2,
// and homeAway 1 swaps that pair.
TEST(PairOrder, OptionsShapeTheEvenRounds) {
  struct Case {
    int32_t n, a;
    PairOptions options;
    TeamPair expected;
  } cases[] = {
      {5, 11, {1, 2}, {2, 4}},  // first of round 2 = last of the table
      {5, 11, {1, 1}, {4, 2}},
      {5, 11, {2, 1}, {2, 1}},
      {5, 11, {2, 2}, {1, 2}},
      {2, 1, {1, 1}, {1, 2}},
      {2, 2, {1, 1}, {2, 1}},
      {2, 2, {1, 2}, {1, 2}},
      {2, 3, {1, 1}, {1, 2}},
      {16, 121, {1, 1}, {9, 16}},  // round 2 starts with the last pair, swapped
      {16, 240, {2, 2}, {16, 9}},
      // A zero-filled settings record counts as "not 1": no reversal, no swap.
      {5, 11, {0, 0}, {1, 2}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PairOfMatch(c.n, c.a, c.options), c.expected)
        << "n=" << c.n << " a=" << c.a << " options " << c.options.roundOrder << c.options.homeAway;
}

// Rounds 1 and 3 repeat the base, and round 4 repeats round 2.
TEST(PairOrder, EveryRoundIsAFullRoundRobinAndOddRoundsRepeatTheBase) {
  for (int32_t n = 2; n <= kMaxPairTeams; ++n) {
    for (const auto& o : kAllOptions) {
      SCOPED_TRACE("n=" + std::to_string(n) + " options " + std::to_string(o.roundOrder) +
                   std::to_string(o.homeAway));
      for (int32_t r = 1; r <= 4; ++r)
        expectEveryPairOnce(round(n, r, o), n, "round " + std::to_string(r));
      EXPECT_EQ(round(n, 1, o), base(n));
      EXPECT_EQ(round(n, 3, o), base(n));
      EXPECT_EQ(round(n, 4, o), round(n, 2, o));

      // The expected round 2: the base reversed when roundOrder is 1, and each pair swapped when
      // homeAway is 1.
      auto second = base(n);
      if (o.roundOrder == 1) std::reverse(second.begin(), second.end());
      if (o.homeAway == 1)
        for (auto& p : second) std::swap(p.home, p.away);
      EXPECT_EQ(round(n, 2, o), second);
    }
  }
}

// Team counts from 17 up or below 2, and match numbers below 1, all give the default pair.
TEST(PairOrder, NoPairOutsideTheSupportedRange) {
  const PairOptions o;
  for (int32_t n : {17, 20, 1000, 2147483647})
    for (int32_t a : {1, 2, 136, 1000})
      EXPECT_EQ(PairOfMatch(n, a, o), TeamPair{}) << n << ' ' << a;
  for (int32_t n : {1, 0, -5}) EXPECT_EQ(PairOfMatch(n, 1, o), TeamPair{}) << n;
  for (int32_t a : {0, -1, -2147483647 - 1}) EXPECT_EQ(PairOfMatch(6, a, o), TeamPair{}) << a;
  // For n=6 the table has 15 pairs, so 16 is one past its end.
  EXPECT_EQ(BasePair(6, 16), TeamPair{});
  EXPECT_EQ(BasePair(6, 0), TeamPair{});
  // The last match number of a large class still maps.
  EXPECT_NE(PairOfMatch(16, 2147483647, o), TeamPair{});
}

}  // namespace
}  // namespace ligora
