/*
 * Turns a team record's encounter slots into the match list that both ComputeTeamTotals and the
 * team-list builder read. TeamStats writes the resulting totals back into the record's count
 * fields and reports whether any of them was clamped. SortDataOf copies the team's identity, place
 * and totals together with that same match list.
 */
#include "results/TeamStats.h"

#include <algorithm>
#include <vector>

namespace ligora {

bool TeamStats(league::KVRec& team, const league::KlassRec& klass) {
  // A damaged header count must not read past the array.
  const int32_t count = std::clamp(team.encounterCount(), 0, league::kMaxEncounters);
  std::vector<EncounterScore> matches;
  matches.reserve(static_cast<size_t>(count));
  // Encounter slots are numbered from 1, so slot `count` is the last one read; a count of 0 gives
  // an empty match list.
  for (int32_t i = 1; i <= count; ++i) {
    const league::TMatchSlot s = team.Encounter(i);
    matches.push_back({s.first, s.score1, s.score2});
  }
  // The team's bV, bL and bPoints go in alongside the class's pointsforwin and pointsforsame, so
  // the totals depend on which class record the caller passes.
  const TeamTotals t = ComputeTeamTotals(
      matches, {team.bV(), team.bL(), team.bPoints(), klass.pointsforwin(), klass.pointsforsame()});
  team.setNGames(t.nGames);
  team.setNWon(t.nWon);
  team.setNLost(t.nLost);
  team.setNSame(t.nSame);
  team.setNV(t.nV);
  team.setNL(t.nL);
  team.setNPoints(t.nPoints);
  // True means every total fit its field.
  return !t.clamped;
}

TeamSortData SortDataOf(const league::KVRec& team) {
  TeamSortData d;
  d.classNdx = team.ClassNdx();
  d.klubb = team.Klubb();
  d.iSNr = team.iSNr();
  d.rnr = team.RNr();
  d.plats = team.Plats();
  d.nPoints = team.nPoints();
  d.nV = team.nV();
  d.nL = team.nL();
  d.nWon = team.nWon();
  d.nLost = team.nLost();
  // This is the same clamp as in TeamStats, so the builder sees exactly the slots the totals were
  // computed from.
  const int32_t count = std::clamp(team.encounterCount(), 0, league::kMaxEncounters);
  d.matches.reserve(static_cast<size_t>(count));
  for (int32_t i = 1; i <= count; ++i) {
    const league::TMatchSlot s = team.Encounter(i);
    d.matches.push_back({s.first, s.score1, s.score2});
  }
  return d;
}

}  // namespace ligora
