#pragma once
// The counters of the classes and the competition recounted from the records themselves:
// teams from the teams' ClassNdx, matches from lagCount and RoundCount, matches left to play
// from the play times' slots.
//
//   lagCount   = live teams whose ClassNdx is the class
//   GameCount0 = lagCount * (lagCount - 1) * RoundCount / 2
//   gameCount  = GameCount0 - finished matches of the class, kept within 0..GameCount0
// A finished match is a slot with two teams and two results (0..9998); it counts in the class
// of its home team (of the away team when the home team is gone), as result entry counts it,
// and a match number standing in two slots counts once (league/GamesLeft.h has the same rule).
// The competition's counters are the sums over its classes.
#include <cstdint>
#include <map>

#include "league/Records.h"

namespace ligora::league {

class LeagueDb;

struct ClassCounters {
  int32_t lagCount = 0;
  int32_t gameCount0 = 0;
  int32_t gameCount = 0;
  bool operator==(const ClassCounters&) const = default;
};

struct Recounted {
  std::map<int32_t, ClassCounters> classes;  // by class record number
  ClassCounters total;                       // the competition's sums
};

// Whether a slot holds a finished match.
bool IsFinished(const TMatchSlot& s);

// Records by record number, live ones only.
Recounted RecountCounters(const std::map<int32_t, KlassRec>& classes,
                          const std::map<int32_t, KVRec>& teams,
                          const std::map<int32_t, GameRec>& games);

// After the class in the class buffer changed its rounds: its match count and the competition's
// follow, matches already played staying played. The class is updated and the competition saved;
// false when either write failed (reported).
[[nodiscard]] bool RecountClassGames(LeagueDb& db);

}  // namespace ligora::league
