#pragma once
// A team's statistics, recomputed from its match list: played, won, drawn, lost, scored
// (nV), conceded (nL) and points, each starting from the team's entered starting values.
#include <cstdint>
#include <span>
#include <string>

namespace ligora {

// Highest score that is a result; anything above (10001 is stored) means "no result".
constexpr int16_t kMaxScore = 9998;
constexpr int16_t kNoScore = 10001;
// nPoints above 9998 means "not computed yet"; a computed total never goes above.
constexpr int16_t kMaxPoints = 9998;
constexpr int16_t kPointsUnset = 10001;
// Matches a team record can hold.
constexpr int32_t kMaxEncounters = 480;

struct EncounterScore {
  int32_t opponent = 0;  // record number, negated for an away match; 0 = empty slot
  int16_t own = kNoScore;
  int16_t theirs = kNoScore;
};

struct StatsStart {
  int16_t bV = 0, bL = 0, bPoints = 0;          // starting values of the team
  int16_t pointsForWin = 2, pointsForSame = 1;  // of the team's class
};

struct TeamTotals {
  int16_t nGames = 0, nWon = 0, nLost = 0, nSame = 0;
  int16_t nV = 0, nL = 0, nPoints = 0;
  // A total did not fit its 16-bit field (points: above 9998) and holds the nearest limit.
  bool clamped = false;
  friend bool operator==(const TeamTotals&, const TeamTotals&) = default;
};

// Only the first 480 entries count; a match counts when it has an opponent and both scores
// are results (0..9998).
TeamTotals ComputeTeamTotals(std::span<const EncounterScore> encounters, const StatsStart& start);

// The status text for a team whose totals were clamped (cp1252).
std::string ClampedTotalsMessage(const std::string& teamName);

}  // namespace ligora
