#pragma once
// The whole consistency check of a competition with results: the league database's own
// (files, indexes, counters, matches left to play, slots against encounter lists) and every
// team's statistics against a recomputation from its encounter list.
#include <string>
#include <vector>

#include "league/LeagueDb.h"
#include "league/Records.h"

namespace ligora {

// The team with its statistics recomputed from its list on the class's points. A team never
// computed (nPoints above 9998) without a played match is left as it is: it has nothing to
// show yet.
league::KVRec WithStatistics(const league::KVRec& team, const league::KlassRec& klass);

// Appends one text (cp1252) per team whose stored statistics differ from the recomputation.
void CheckStatistics(league::LeagueDb& db, std::vector<std::string>& breaches);

// CheckCompetition, then CheckStatistics. Reads only.
std::vector<std::string> CheckLeague(league::LeagueDb& db);

// CheckLeague with what mends what it found. Every operation of the program is one
// transaction, so what this finds comes from outside (a file edited, a disk error): a record
// without its key or a key without its record, which the index rebuild mends; a match on one
// side only, counters or statistics out of step, which the repair mends. Run in that order.
struct NamedBreaches {
  std::vector<std::string> breaches;  // CheckLeague's, cp1252
  bool rebuild = false;               // the index rebuild is needed ("indexbygg")
  bool repair = false;                // the repair is needed ("reparera")
};
NamedBreaches CheckAndName(league::LeagueDb& db);

// The class record a team's statistics are computed on: record n read straight from the
// class file, else a new class's defaults (2 points a win, 1 a draw).
league::KlassRec ClassForStatistics(league::LeagueDb& db, int32_t n);

}  // namespace ligora
