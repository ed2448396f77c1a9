#include "results/TeamStatistics.h"

#include <algorithm>

#include "common/Cp1252.h"

namespace ligora {
namespace {

int16_t clampTo(int64_t v, int64_t lo, int64_t hi, bool& clamped) {
  if (v < lo || v > hi) clamped = true;
  return static_cast<int16_t>(std::clamp(v, lo, hi));
}

bool isScore(int16_t s) {
  return s >= 0 && s <= kMaxScore;
}

}  // namespace

TeamTotals ComputeTeamTotals(std::span<const EncounterScore> encounters, const StatsStart& start) {
  // Summed wide and stored clamped: a wrapped 16-bit sum would turn a big score into a loss
  // of points in the table.
  int64_t games = 0, won = 0, lost = 0, same = 0;
  int64_t scored = start.bV, conceded = start.bL, points = start.bPoints;
  const size_t n = std::min(encounters.size(), static_cast<size_t>(kMaxEncounters));
  for (size_t i = 0; i < n; ++i) {
    const EncounterScore& e = encounters[i];
    if (e.opponent == 0 || !isScore(e.own) || !isScore(e.theirs)) continue;
    ++games;
    if (e.own > e.theirs) {
      ++won;
      points += start.pointsForWin;
    } else if (e.own < e.theirs) {
      ++lost;
    } else {
      ++same;
      points += start.pointsForSame;
    }
    scored += e.own;
    conceded += e.theirs;
  }

  TeamTotals t;
  constexpr int64_t lo = INT16_MIN, hi = INT16_MAX;
  t.nGames = clampTo(games, lo, hi, t.clamped);
  t.nWon = clampTo(won, lo, hi, t.clamped);
  t.nLost = clampTo(lost, lo, hi, t.clamped);
  t.nSame = clampTo(same, lo, hi, t.clamped);
  t.nV = clampTo(scored, lo, hi, t.clamped);
  t.nL = clampTo(conceded, lo, hi, t.clamped);
  // Above 9998 would read as "no points yet" and drop the team from the table.
  t.nPoints = clampTo(points, lo, kMaxPoints, t.clamped);
  return t;
}

std::string ClampedTotalsMessage(const std::string& teamName) {
  return ansi("Lag ") + teamName +
         ansi(": summan av resultat eller poäng ryms inte, gränsvärdet är sparat");
}

}  // namespace ligora
