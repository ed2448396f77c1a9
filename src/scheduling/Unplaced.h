#pragma once
// The matches a draw left in placeholder play times ("Ändrtid031"), per class, each with the
// reason it found no real play time: the organiser's list of what to move by hand.
//
// The reason is worked out from the final result list, under the draw's own rules. A team is
// free at a real play time when it has no match in that play time's date block and the mask
// lets it play there. Then, for a match, the first that holds of:
//   1. a team is free at no play time: "Lag 12 Smashers har inget ledigt datum kvar" (both
//      teams named when neither has one);
//   2. no play time is free for both teams: "lagen har inget gemensamt ledigt datum";
//   3. every play time free for both is full (gamesPerTime matches):
//      "alla gemensamma lediga datum är fulla";
//   4. one has room: "kan flyttas till 2024-09-02 19:00", the first such play time. The repair
//      stages leave none of these; a draw without repair steps may.
// The list is in class order (the draw's class entries), within a class in the order of the
// result list. A reason looks at the match alone: two matches of one team may both be offered
// the same free play time.
#include <cstdint>
#include <string>
#include <vector>

#include "scheduling/Draw.h"

namespace ligora::scheduling {

enum class UnplacedReason { NoFreeDate, NoCommonDate, DatesFull, Room };

struct UnplacedTeam {
  int32_t number = 0;  // iSNr
  std::string name;    // cp1252, as the reports print it; empty for a team the classes lack
};

struct UnplacedMatch {
  int32_t klass = 0;      // class entry 1..classCount; 0 when the classes hold neither team
  std::string className;  // cp1252
  std::string playTime;   // the placeholder's DateTid
  UnplacedTeam home, away;
  UnplacedReason reason = UnplacedReason::NoFreeDate;
  bool homeHasNoDate = false, awayHasNoDate = false;  // NoFreeDate: which team(s)
  std::string roomAt;                                 // Room: the play time's DateTid
};

// The placeholder matches of `times` with their reasons; `classes[c - 1]` is class entry c
// (names and numbers as ReadDrawData gives them).
std::vector<UnplacedMatch> ListUnplaced(const std::vector<SpelTid>& times,
                                        const std::vector<DrawClass>& classes,
                                        const RepairRules& rules);

// "12 Smashers" (the number alone for a team without a name); cp1252.
std::string TeamText(const UnplacedTeam& team);
// The reason in words (rules above); cp1252.
std::string ReasonText(const UnplacedMatch& m);
// "Alla matcher fick en speltid." or "3 matcher fick ingen speltid."; cp1252.
std::string UnplacedSummary(size_t count);

}  // namespace ligora::scheduling
