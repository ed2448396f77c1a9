#pragma once
// The standings order of one class under its rules, without writing anything: the builder
// (TeamList.h) writes what this returns, and the rules dialog previews it.
//
// Ranked teams (points 0..9998, place not negative) are ordered by points, then by the rules
// one after the other: a rule splits a tied group into smaller groups, and the next rule is
// applied inside each of them; head-to-head figures are counted again for each group, over the
// played matches between its own teams only (starting values do not count there). Teams equal
// on every rule share the place and keep record-number order (1, 2, 2, 4).
// A team with a negative place is out of the table: it keeps its place and stands where points,
// goal difference and record number put it among the ranked teams. Teams without points follow,
// in record-number order, with place 999.
#include <cstdint>
#include <string>
#include <vector>

#include "results/StandingsRules.h"
#include "results/TeamList.h"

namespace ligora {

struct ClassPoints {
  int16_t win = 2, draw = 1;
};

struct StandingsPlace {
  int32_t recNo = 0;
  int16_t place = 0;  // the team's own place when it is negative, 999 without points
  friend bool operator==(const StandingsPlace&, const StandingsPlace&) = default;
};

struct StandingsInput {
  int32_t recNo = 0;
  TeamSortData data;
};

// `teams` of one class in record-number order.
std::vector<StandingsPlace> OrderStandings(const std::vector<StandingsInput>& teams,
                                           const StandingsRules& rules, ClassPoints points);

// One line of a previewed table.
struct StandingsRow {
  int32_t recNo = 0;
  int16_t place = 0;  // as OrderStandings gives it
  int16_t number = 0;
  std::string name;  // cp1252
  int16_t points = 0, scored = 0, conceded = 0;
};

// One class's table under `rules`, read through the source; nothing is written.
std::vector<StandingsRow> PreviewStandings(TeamListSource& source, int32_t classRec,
                                           const StandingsRules& rules);

}  // namespace ligora
