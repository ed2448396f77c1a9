#pragma once
// A competition's standings rules: points first, then an ordered list of tie-breakers. The
// list "malskillnad" (goal difference) is the default and gives the standings the program has
// always had. Kept in league::StandingsRulesFileName(n) beside the competition's files:
//
//   ligora-tabellregler 1
//   inbordes-poang,malskillnad
//
// (the second line may be empty: points alone). A missing file is the default; anything else
// that does not read as above is damaged, said so, and the default is used.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/FileSystem.h"

namespace ligora {

enum class TieBreaker {
  GoalDifference,        // overall: scored minus conceded, starting values included
  GoalsScored,           // overall: scored
  Wins,                  // overall: matches won
  FewerLosses,           // overall: matches lost, fewest first
  HeadToHeadPoints,      // among the tied teams only, with the class's points
  HeadToHeadDifference,  // among the tied teams only
  HeadToHeadScored,      // among the tied teams only
};

using StandingsRules = std::vector<TieBreaker>;

const StandingsRules& DefaultStandingsRules();
// Every tie-breaker, in the order the dialog and the usage list them.
const std::vector<TieBreaker>& AllTieBreakers();

// The plain name of the command line and the file ("malskillnad", "inbordes-poang", ...).
std::string_view TieBreakerName(TieBreaker rule);
// In words, cp1252 ("målskillnad", "inbördes poäng", ...).
std::string TieBreakerWords(TieBreaker rule);
// One short sentence for the dialog, cp1252.
std::string TieBreakerExplanation(TieBreaker rule);

// "a,b,c" of plain names (blanks around a name allowed; "" is points alone). False with
// `error` (UTF-8) for an unknown or repeated name; `out` is then left as it was.
[[nodiscard]] bool ParseStandingsRules(std::string_view text, StandingsRules& out,
                                       std::string& error);
std::string FormatStandingsRules(const StandingsRules& rules);  // "a,b,c"

// The rules in words, cp1252: "Tabellregler: poäng, målskillnad."
std::string StandingsRulesWords(const StandingsRules& rules);
// The line under a table, cp1252: "Tabellregler: poäng, inbördes poäng, målskillnad." and ""
// for the default (printouts without a choice stay as they were).
std::string StandingsRulesLine(const StandingsRules& rules);

struct StandingsRulesLoad {
  StandingsRules rules = DefaultStandingsRules();
  std::string problem;  // cp1252; set when the file is damaged or unreadable (default used)
};
// The rules of competition n of the data directory.
StandingsRulesLoad LoadStandingsRules(store::FileSystem& fs, const std::string& dataDir,
                                      int32_t competition);
// Writes them through a synced temporary and a rename; 0 or the errno of the failed step.
[[nodiscard]] int SaveStandingsRules(store::FileSystem& fs, const std::string& dataDir,
                                     int32_t competition, const StandingsRules& rules);

}  // namespace ligora
