#include "league/Recount.h"

#include <algorithm>
#include <set>

#include "league/MatchSlots.h"

namespace ligora::league {

bool IsFinished(const TMatchSlot& s) {
  return IsPlayed(s);
}

Recounted RecountCounters(const std::map<int32_t, KlassRec>& classes,
                          const std::map<int32_t, KVRec>& teams,
                          const std::map<int32_t, GameRec>& games) {
  std::map<int32_t, int32_t> teamsOf, playedIn;
  for (const auto& [n, t] : teams) ++teamsOf[t.ClassNdx()];
  auto classOf = [&](int32_t team) {
    auto it = teams.find(team);
    return it == teams.end() ? 0 : it->second.ClassNdx();
  };
  std::set<int16_t> counted;  // a match number in two slots (a move cut short) is one match
  for (const auto& [n, g] : games) {
    for (int i = 1; i <= kMaxGamesPerTime; ++i) {
      const TMatchSlot s = g.G(i);
      if (!IsFinished(s) || (s.nr >= 1 && !counted.insert(s.nr).second)) continue;
      const int32_t home = classOf(s.first);
      ++playedIn[home != 0 ? home : classOf(s.second)];
    }
  }
  Recounted out;
  for (const auto& [n, k] : classes) {
    ClassCounters c;
    c.lagCount = teamsOf[n];
    c.gameCount0 = c.lagCount * (c.lagCount - 1) * k.RoundCount() / 2;
    c.gameCount = std::clamp(c.gameCount0 - playedIn[n], 0, std::max(c.gameCount0, 0));
    out.total.lagCount += c.lagCount;
    out.total.gameCount0 += c.gameCount0;
    out.total.gameCount += c.gameCount;
    out.classes[n] = c;
  }
  return out;
}

}  // namespace ligora::league
