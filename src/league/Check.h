#pragma once
// Consistency check of the open competition: its three files record by record against their
// indexes, the counters of the classes and the competition against the teams, the matches
// left to play against a recount from the play times (GamesLeft.h), and the match slots
// against the teams' encounter lists (MatchCheck.h).
#include <string>
#include <vector>

#include "league/LeagueDb.h"

namespace ligora::league {

// One text (cp1252) per breach; empty when everything agrees. Reads only.
std::vector<std::string> CheckCompetition(LeagueDb& db);

}  // namespace ligora::league
