#pragma once
// Rebuilds the data derived from the play times' slots, which are the record of what is
// scheduled and played: both teams' encounter lists, every team's statistics, the class and
// competition counters and the match counter. The store makes each record change atomic but
// not a save of several records; result entry and moving matches therefore write the play
// times first and the teams after, so whatever a cut-short save left behind, the slots hold
// what was reported saved.
//
// Slots are mended first, each mend said:
//   - a slot naming a team that is gone, or only one team, is emptied;
//   - a match number in two slots (a move cut short between its two play times) stays in the
//     slot that both teams' lists name, else the one that one list names, else the one at the
//     end of its play time (where a move puts it); the other copy is taken out and the slots
//     after it move up. Two different pairings under one number both stay: the later gets a
//     new number;
//   - a slot without a match number gets the next one; the match counter covers every number;
//   - the slot counter is the highest slot that holds a match.
// Then every team's list is made to hold exactly its slots (a list already holding them is
// left in its order; a rebuilt one is in date order), the statistics recomputed, and the
// counters recounted. Records are written in that order: play times, teams, classes,
// competition.
#include <string>
#include <vector>

#include "common/Messages.h"
#include "league/LeagueDb.h"

namespace ligora {

struct RepairOutcome {
  std::vector<std::string> done;  // what was mended, one text (cp1252) per mend
  bool ok = true;                 // false when a record could not be written (told already)
};

[[nodiscard]] RepairOutcome RepairCompetition(league::LeagueDb& db, Messages& messages);

}  // namespace ligora
