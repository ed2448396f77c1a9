/*
 * Gives the pairing for a match number and team count. Each team count from 2 up to kMaxPairTeams
 * has one base round of matches, built once: a fixed text order for 3 to 12 teams and the circle
 * method otherwise. PairOfMatch maps a running match number to a round and a position in the base
 * round. PairOptions can reverse the order of even rounds or swap home and away in them.
 */
#include "scheduling/PairOrder.h"

#include <array>
#include <cstdlib>
#include <utility>
#include <vector>

namespace ligora {
namespace {

// Hand-made orders for 3 to 12 teams, home-away, match days separated by '/'. From 5 teams on
// they spread the home matches evenly over the teams.
constexpr const char* kFixedOrders[] = {
    /* 3 */ "1-2 / 1-3 / 2-3",
    /* 4 */ "1-2 3-4 / 1-3 2-4 / 1-4 2-3",
    /* 5 */ "1-2 3-4 / 5-1 2-3 / 4-5 1-3 / 5-2 4-1 / 3-5 2-4",
    /* 6 */ "1-6 5-2 3-4 / 2-1 6-3 4-5 / 3-2 6-4 1-5 / 4-1 5-3 2-6 / 1-3 2-4 6-5",
    /* 7 */
    "2-1 3-4 5-6 / 7-1 2-3 4-5 / 6-7 1-4 5-2 / 3-7 4-6 1-5 / 7-4 3-1 6-2 / 5-3 1-6 2-7 / "
    "4-2 6-3 7-5",
    /* 8 */
    "1-2 3-4 5-6 7-8 / 4-1 8-3 5-2 7-6 / 1-5 3-7 2-4 6-8 / 5-3 1-7 2-8 4-6 / 8-5 7-4 3-2 6-1 / "
    "4-8 5-7 2-6 1-3 / 4-5 7-2 8-1 6-3",
    /* 9 */
    "2-7 6-3 5-9 4-8 / 6-1 8-5 7-4 9-3 / 8-2 4-9 1-7 5-6 / 3-1 2-4 9-8 7-5 / 6-2 8-7 5-3 1-9 / "
    "4-5 2-1 9-6 3-8 / 7-9 1-4 6-8 2-3 / 8-1 5-2 4-6 3-7 / 9-2 7-6 1-5 3-4",
    /* 10 */
    "1-10 2-8 3-9 4-6 5-7 / 10-3 8-4 9-5 7-1 6-2 / 5-10 7-4 1-6 3-8 2-9 / "
    "8-1 6-3 10-2 9-7 4-5 / 1-3 2-5 6-9 10-4 7-8 / 9-1 5-6 8-10 3-7 4-2 / "
    "1-4 2-7 3-5 6-10 8-9 / 4-3 7-6 2-1 10-9 5-8 / 1-5 3-2 9-4 6-8 7-10",
    /* 11 */
    "2-7 3-11 9-5 4-8 10-6 / 8-1 7-10 6-3 11-9 5-4 / 6-2 1-5 9-8 10-11 4-7 / "
    "5-10 11-1 3-7 2-9 8-6 / 1-4 10-2 7-8 11-6 9-3 / 7-5 3-1 8-10 2-11 4-9 / "
    "10-3 1-2 6-9 11-4 5-8 / 9-7 2-4 6-1 8-11 3-5 / 4-10 5-2 3-8 9-1 7-6 / "
    "11-5 10-9 2-3 6-4 1-7 / 8-2 4-3 5-6 7-11 1-10",
    /* 12 */
    "1-10 8-2 3-12 9-11 4-7 6-5 / 12-1 10-3 2-4 7-8 11-6 5-9 / 1-7 8-12 4-11 2-6 3-5 9-10 / "
    "5-1 7-3 6-9 10-2 12-4 11-8 / 4-6 9-12 8-10 2-11 1-3 7-5 / 10-12 8-9 5-2 11-7 3-4 6-1 / "
    "10-5 12-2 4-8 9-3 1-11 7-6 / 2-1 3-8 5-4 6-12 7-9 11-10 / 1-9 2-7 3-11 10-4 12-5 8-6 / "
    "4-1 9-2 6-3 5-8 7-10 11-12 / 3-2 4-9 1-8 5-11 10-6 12-7",
};

// Any non-digit moves the cursor on. Each number starts a pair, so "1-2 / 5-1" gives {1,2} then
// {5,1}.
std::vector<TeamPair> parseOrder(const char* text) {
  std::vector<TeamPair> pairs;
  for (const char* p = text; *p;) {
    if (*p < '0' || *p > '9') {
      ++p;
      continue;
    }
    char* end = nullptr;
    TeamPair pair;
    pair.home = static_cast<int32_t>(std::strtol(p, &end, 10));
    // The away number is read one character past the home number, so the text must keep a single
    // separator between the two numbers.
    pair.away = static_cast<int32_t>(std::strtol(end + 1, &end, 10));  // skip the '-'
    pairs.push_back(pair);
    p = end;
  }
  return pairs;
}

// Circle method: team 1 stays put, the others turn one place clockwise after each day. With
// an odd n a dummy team N = n + 1 is added and its matches are byes.
std::vector<TeamPair> circleOrder(int32_t n) {
  // With an odd n the extra team's number exceeds n, and the filter in the day loop drops its
  // pairings.
  const int32_t teams = n % 2 == 0 ? n : n + 1;
  const int32_t half = teams / 2;
  std::vector<int32_t> top(static_cast<size_t>(half)), bottom(static_cast<size_t>(half));
  for (int32_t i = 0; i < half; ++i) {
    top[static_cast<size_t>(i)] = i + 1;
    // The bottom row counts down from teams - 1 and its last place is then set to the highest
    // team. For n = 4 that gives top {1,2} and bottom {3,4}, so day 1 is 1-3 and 2-4.
    bottom[static_cast<size_t>(i)] = teams - 1 - i;
  }
  bottom[static_cast<size_t>(half - 1)] = teams;

  std::vector<TeamPair> pairs;
  for (int32_t day = 1; day < teams; ++day) {
    for (int32_t i = 0; i < half; ++i) {
      const TeamPair pair{top[static_cast<size_t>(i)], bottom[static_cast<size_t>(i)]};
      if (pair.home <= n && pair.away <= n) pairs.push_back(pair);
    }
    if (half < 2) break;  // two teams: a single day
    // Rotation keeps top[0], moves bottom[0] up to the top and moves the last top team down. For n
    // = 4 the days become 1-4, 3-2 and then 1-2, 4-3, which covers all six pairings.
    std::vector<int32_t> newTop{top[0], bottom[0]};
    for (int32_t i = 1; i < half - 1; ++i) newTop.push_back(top[static_cast<size_t>(i)]);
    std::vector<int32_t> newBottom(bottom.begin() + 1, bottom.end());
    newBottom.push_back(top[static_cast<size_t>(half - 1)]);
    top = std::move(newTop);
    bottom = std::move(newBottom);
  }
  return pairs;
}

const std::vector<TeamPair>& baseOrder(int32_t n) {
  // Built on the first call only. Entries 0 and 1 stay empty, and baseOrder does no range check of
  // its own, so callers test n first.
  static const auto orders = [] {
    std::array<std::vector<TeamPair>, kMaxPairTeams + 1> all;
    for (int32_t k = 2; k <= kMaxPairTeams; ++k)
      all[static_cast<size_t>(k)] =
          k >= 3 && k <= 12 ? parseOrder(kFixedOrders[k - 3]) : circleOrder(k);
    return all;
  }();
  return orders[static_cast<size_t>(n)];
}

}  // namespace

TeamPair BasePair(int32_t n, int32_t b) {
  // Any out-of-range argument yields a default TeamPair instead of indexing the table.
  if (n < 2 || n > kMaxPairTeams || b < 1 || b > MatchesPerRound(n)) return {};
  return baseOrder(n)[static_cast<size_t>(b - 1)];
}

TeamPair PairOfMatch(int32_t n, int32_t a, const PairOptions& options) {
  if (n < 2 || n > kMaxPairTeams || a < 1) return {};
  const int32_t m = MatchesPerRound(n);
  // With m = 6, a = 8 is round 2 and b = 2; roundOrder 1 reverses b to 5 in that even round.
  const int32_t round = (a - 1) / m + 1;
  int32_t b = (a - 1) % m + 1;
  const bool evenRound = round % 2 == 0;
  if (evenRound && options.roundOrder == 1) b = m - b + 1;
  TeamPair pair = BasePair(n, b);
  if (evenRound && options.homeAway == 1) std::swap(pair.home, pair.away);
  return pair;
}

}  // namespace ligora
