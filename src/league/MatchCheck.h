#pragma once
// Consistency of the matches of the open competition: every match slot of a play time
// against the encounter lists of its two teams, and every encounter entry back against its
// play time. A match N of play time P, home H, away A, score h-a must read
//   P.G[slot] = {N, H, A, h, a},  H.Encounter = {N, +A, P, h, a},  A.Encounter = {N, -H, P, a, h}
// once in each place (scores compared as results: anything but 0..9998 is "none").
#include <string>
#include <vector>

#include "league/LeagueDb.h"

namespace ligora::league {

// Appends one text (cp1252) per breach. Reads the files only.
void CheckMatches(LeagueDb& db, std::vector<std::string>& breaches);

}  // namespace ligora::league
