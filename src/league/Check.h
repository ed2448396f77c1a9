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

// The part of CheckCompetition that compares each file's records with its index: a record
// without its key, a key without its record or naming another record, the counts of both.
// These are what the index rebuild ("indexbygg", Rebuild.h) mends; the rest of the check
// concerns data derived from the play times, which the repair mends.
std::vector<std::string> CheckIndexes(LeagueDb& db);

}  // namespace ligora::league
