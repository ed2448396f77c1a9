#pragma once
// The round-robin pairing order: which two teams of a class play its a-th match.
//
// Teams are positions 1..n in the class's team list (ordered by team number). A round holds
// M = n(n-1)/2 matches, every pair once; match a belongs to round (a-1)/M + 1. Odd rounds use
// the base order for n; even rounds may be read backwards and may swap home and away.
#include <cstdint>

namespace ligora {

// The two draw options that shape every even-numbered round.
struct PairOptions {
  int32_t roundOrder = 1;  // 1: even rounds in reverse order; 2: every round in the same order
  int32_t homeAway = 1;    // 1: home and away swapped in even rounds; 2: not swapped
};

struct TeamPair {
  int32_t home = 0;
  int32_t away = 0;
  friend bool operator==(const TeamPair&, const TeamPair&) = default;
};

constexpr int32_t kMaxPairTeams = 16;

// Matches in one round of n teams; 0 when n cannot be paired (below 2 or above 16).
constexpr int32_t MatchesPerRound(int32_t n) {
  return n < 2 || n > kMaxPairTeams ? 0 : n * (n - 1) / 2;
}

// The pair of the a-th match (1-based, over all rounds) of a class of n teams.
// (0, 0) when there is none: n below 2 or above 16, or a below 1.
TeamPair PairOfMatch(int32_t n, int32_t a, const PairOptions& options);

// The b-th pair (1..M) of the base order for n, without the options; (0, 0) when none.
TeamPair BasePair(int32_t n, int32_t b);

// The base order is a sequence of match days of disjoint pairs (n-1 days for even n, n for
// odd n, one team resting each day); a day holds n/2 matches.
constexpr int32_t MatchesPerDay(int32_t n) {
  return n / 2;
}

}  // namespace ligora
