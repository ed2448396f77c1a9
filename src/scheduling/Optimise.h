#pragma once
// The optimising stage after G ("optimera placeringen"): matches moved between the play times of
// a finished draw so that as few as possible stay in placeholders, under the draw's rules
// (Draw.h): every match once, at most gamesPerTime per play time, a team once per date block,
// no team at a real play time the mask forbids. A match keeps its home and away team.
//
// The search is a tabu search over partial placements (README.md): a match left over goes into
// a play time of a block, and the matches in its way (its teams' matches in that block, or one
// match of a full play time) are put out and placed in turn. It stops at its time limit, when
// it reaches a proven lower bound, or when the progress callback says so, and keeps the best
// placement found. Then each pair's meetings are put into round order across the slots they
// hold, and the placeholders are made again after the real play times, as the draw makes them.
// The clock and the generator are injected; one seed and a clock that does not move give the
// same result every time.
#include <cstdint>
#include <functional>
#include <vector>

#include "common/Clock.h"
#include "scheduling/Draw.h"

namespace ligora::scheduling {

struct OptimiseLimits {
  int64_t timeLimitMillis = 10000;
  int64_t maxSteps = 0;  // moves of the search; 0: no limit but the time
};

struct OptimiseOutcome {
  int32_t before = 0;      // matches in placeholders when the stage began
  int32_t after = 0;       // and when it ended
  int32_t lowerBound = 0;  // no placement leaves fewer
  bool cancelled = false;  // the progress callback stopped it
  int64_t steps = 0;
  int64_t millis = 0;
};

// Told the best count so far and the lower bound, now and then and at every improvement;
// false stops the search (the best found is kept).
using OptimiseProgress = std::function<bool(int32_t best, int32_t lowerBound)>;

// The cheap lower bound on the matches a placement of `times` must leave in placeholders:
// the matches beyond the real slots that can be used, and per team its matches beyond the
// blocks it may play in (the most of any team, and half the sum over the teams).
int32_t PlacementLowerBound(const std::vector<SpelTid>& times, const RepairRules& rules);

// The stage on a draw's result list. `pairingOrder` holds every match of every class in
// pairing order (class by class); it gives the round order of a pair's meetings.
OptimiseOutcome OptimisePlacement(std::vector<SpelTid>& times, const RepairRules& rules,
                                  const std::vector<TeamPair>& pairingOrder, Clock& clock,
                                  Random& random, const OptimiseLimits& limits,
                                  const OptimiseProgress& progress = {});

// The stage on a finished draw, with its rules and its time limit (timeLimitSeconds).
OptimiseOutcome OptimiseDraw(Draw& draw, Clock& clock, Random& random,
                             const OptimiseProgress& progress = {});

// The meetings of each pair of teams put into the slots they hold in their pairing order
// (earliest slot first; placeholders come last in the list). The two teams are the same, so no
// rule changes; home and away of every meeting stay.
void SortMeetingsIntoRoundOrder(std::vector<SpelTid>& times,
                                const std::vector<TeamPair>& pairingOrder);

}  // namespace ligora::scheduling
