#pragma once
// The teams' encounter lists kept in step with the match slots of a play time. A match N of
// play time P with home team H, away team A and the score h-a stands in three places:
//   P.G[slot] = {N, H, A, h, a}
//   H.Encounter[i] = {N, +A, P, h, a}
//   A.Encounter[j] = {N, -H, P, a, h}
// Changing a slot clears the entries of the teams that left it (by the slot's match number),
// then writes the entries of the teams now in it; a new match takes InfoRec.inmCount + 1.
// Each team changed gets its statistics recomputed and is stored; the matches left to play
// of the classes follow a finished match that leaves or enters a slot.
//
// Rules that keep the three places agreeing:
//   1. A slot holds two teams or none; one left without its partner empties the slot, and an
//      empty slot keeps no match number and no scores.
//   2. A team record that cannot be read (gone, deleted) is left out, never read.
//   3. The competition's match counter is stored before any team, so a crash can skip a
//      number but never hand one out twice.
//   4. The slot counter G[0] is the highest slot that holds a match.
#include <cstdint>
#include <string>

#include "common/Messages.h"
#include "league/LeagueDb.h"
#include "league/Records.h"

namespace ligora::registers {

extern const char* const kEncountersFullText;  // "Får ej plats med fler matcher i lagfilen!"
extern const char* const kMatchNumbersOutText;

// Whether a result score: 0..9998.
inline bool IsScore(int s) {
  return s >= 0 && s <= 9998;
}
// A slot as it is stored: "no result" scores as 10001, an empty slot all cleared.
league::TMatchSlot StoredSlot(const league::TMatchSlot& s);
inline bool HasTeam(const league::TMatchSlot& s) {
  return s.first != 0 || s.second != 0;
}
// Whether a play time holds a match (its counter, or a slot with a team when the counter lies).
bool HasMatches(const league::GameRec& g);

// One team's list: entries 1..count, a damaged count read as 0..480.
int EncounterCount(const league::KVRec& t);
// The entry with match number nr (> 0), 0 when none.
int FindEncounter(const league::KVRec& t, int16_t nr);
// The first cleared entry, else the one after the count; 0 when the list is full.
int FreeEncounter(const league::KVRec& t);
// Clears entry i (scores 10001); cleared entries at the end leave the count.
void ClearEncounter(league::KVRec& t, int i);

struct SyncOutcome {
  bool ok = true;
  int slot = 0;         // the first slot that could not be written (1..16)
  int32_t team = 0;     // and its team
  std::string message;  // cp1252, why
  int newMatches = 0;
  bool stored = true;  // every team, class and competition write succeeded (failures reported)
};

// Whether every team of the changed slots has room, reading only. `after` is not changed.
[[nodiscard]] SyncOutcome PlanEncounters(league::LeagueDb& db, const league::GameRec& before,
                                         const league::GameRec& after);

// Brings the lists in step with the slots of `after` that differ from `before`, for the play
// time stored as record gameRec. `after` takes the new match numbers, stored scores and its
// slot counter; the caller stores it. A slot whose teams found no room is left empty, its
// message in MyMsg. A failed write (reported) leaves `stored` false; the others are still
// made, so the lists stay in step with `after`.
[[nodiscard]] SyncOutcome BringInStep(league::LeagueDb& db, Messages& messages,
                                      const league::GameRec& before, league::GameRec& after,
                                      int32_t gameRec);

// Before a play time with matches is deleted: every slot emptied, the teams' entries cleared
// and the emptied record stored. False when it could not be read or stored.
[[nodiscard]] bool EmptyPlayTime(league::LeagueDb& db, Messages& messages, int32_t gameRec);

// Whether the team's list holds a match with a result.
bool HasPlayedMatches(const league::KVRec& t);

// Before team teamRef is deleted: every slot that holds it is emptied as an edited play time
// empties one (the opponent's entry cleared, statistics and matches left to play following),
// whatever its own list says; entries of its list that no slot stood for are cleared, with
// the opponent's entry of the same match. The team is stored with an empty list. False when
// the team, or a play time that holds it, could not be read or stored.
[[nodiscard]] bool RemoveTeamMatches(league::LeagueDb& db, Messages& messages, int32_t teamRef);

// Deletes team teamRef for good: its matches first (RemoveTeamMatches), then the record. Its
// class keeps the matches left to play it had, less those the team would still have played,
// so the results of the other teams stay counted. False when a step failed (reported): the
// team is kept when its matches or its record could not be removed, and is gone when only
// the counters of its class or the competition could not be stored.
[[nodiscard]] bool DeleteTeam(league::LeagueDb& db, Messages& messages, int32_t teamRef);

}  // namespace ligora::registers
