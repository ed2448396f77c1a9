#pragma once
// The classes of a benchmark league: "Division 1".. of `teams` teams each, numbered c*100 + k,
// playing `rounds` rounds; the counters of the settings follow.
#include <string>
#include <vector>

#include "scheduling/Draw.h"

namespace ligora::bench {

inline void AddDivisions(scheduling::DrawSettings& s, std::vector<scheduling::DrawClass>& classes,
                         int count, int teams, int rounds) {
  s.classCount = count;
  for (int c = 1; c <= count; ++c) {
    scheduling::DrawClass dc;
    dc.name = "Division " + std::to_string(c);
    for (int k = 1; k <= teams; ++k) dc.teamNumbers.push_back(static_cast<int16_t>(c * 100 + k));
    s.classes[static_cast<size_t>(c)] = {teams, rounds * teams * (teams - 1) / 2, 0, c};
    s.gameCount += s.classes[static_cast<size_t>(c)].games;
    s.teamCount += teams;
    classes.push_back(std::move(dc));
  }
}

}  // namespace ligora::bench
