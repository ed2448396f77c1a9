#pragma once
// Team statistics and standings data on the league records.
#include "league/Records.h"
#include "results/TeamList.h"
#include "results/TeamStatistics.h"

namespace ligora {

// Recomputes nGames, nWon, nLost, nSame, nV, nL and nPoints of the team from its encounters,
// with the points per result of its class. Nothing else in the record changes. False when a
// total did not fit its field and holds the nearest limit (ClampedTotalsMessage tells the
// user).
bool TeamStats(league::KVRec& team, const league::KlassRec& klass);

// What the team-list builder reads of a team record.
TeamSortData SortDataOf(const league::KVRec& team);

}  // namespace ligora
