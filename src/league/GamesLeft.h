#pragma once
// Matches left to play, counted from the play times rather than kept by increments, so no
// path (results entered in halves, teams edited, a write cut short) can make the counters
// drift from what the play times record.
//
//   played match:  a slot with two teams whose two scores are results (0..9998); a match
//                  number standing in two slots counts once
//   its class:     the ClassNdx of its home team (of its away team when the home team's
//                  record is gone)
//   KlassRec.gameCount = GameCount0 - played matches of the class, never below 0
//   InfoRec.gameCount  = the sum over the classes
#include <cstdint>
#include <map>

#include "league/LeagueDb.h"
#include "league/MatchSlots.h"
#include "league/Records.h"

namespace ligora::league {

// Played matches per class record number, read straight from the open competition's files
// (the record buffers are not touched). With `pending`, play time pendingRec is counted as
// holding those slots, for a caller that stores it afterwards.
std::map<int32_t, int32_t> PlayedMatchesByClass(LeagueDb& db, int32_t pendingRec = 0,
                                                const GameRec* pending = nullptr);

// A class's matches left to play for its total and its played matches.
inline int16_t GamesLeft(int32_t total, int32_t played) {
  const int32_t left = total - played;
  return static_cast<int16_t>(left < 0 ? 0 : (left > 32767 ? 32767 : left));
}

}  // namespace ligora::league
