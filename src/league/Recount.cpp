#include "league/Recount.h"

#include <algorithm>

namespace ligora::league {

namespace {
bool isResult(int16_t s) {
  return s >= 0 && s <= 9998;
}
}  // namespace

bool IsFinished(const TMatchSlot& s) {
  return s.first != 0 && s.second != 0 && isResult(s.score1) && isResult(s.score2);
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
  for (const auto& [n, g] : games) {
    for (int i = 1; i <= kMaxGamesPerTime; ++i) {
      const TMatchSlot s = g.G(i);
      if (!IsFinished(s)) continue;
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
