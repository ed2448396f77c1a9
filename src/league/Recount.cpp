/*
 * Recomputes team and match counters for classes and the competition. RecountCounters derives them
 * from maps of live records alone. RecountClassGames instead rewrites the stored match totals in
 * the database's class and info buffers after a class's rounds change, then saves them and
 * recounts the matches left.
 */
#include "league/Recount.h"

#include <algorithm>
#include <set>

#include "league/LeagueDb.h"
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
      // A match number of 0 or less is never deduplicated, so each such finished slot counts on
      // its own.
      if (!IsFinished(s) || (s.nr >= 1 && !counted.insert(s.nr).second)) continue;
      const int32_t home = classOf(s.first);
      // A home class of 0, as for a team missing from teams, falls back to the away team's class.
      ++playedIn[home != 0 ? home : classOf(s.second)];
    }
  }
  Recounted out;
  for (const auto& [n, k] : classes) {
    ClassCounters c;
    c.lagCount = teamsOf[n];
    c.gameCount0 = c.lagCount * (c.lagCount - 1) * k.RoundCount() / 2;
    // Example: 4 teams and 2 rounds give 12; 5 played leaves 7, and 13 played gives 0.
    c.gameCount = std::clamp(c.gameCount0 - playedIn[n], 0, std::max(c.gameCount0, 0));
    out.total.lagCount += c.lagCount;
    out.total.gameCount0 += c.gameCount0;
    out.total.gameCount += c.gameCount;
    out.classes[n] = c;
  }
  return out;
}

bool RecountClassGames(LeagueDb& db) {
  KlassRec& k = db.klass();
  InfoRec& info = db.info();
  const KlassRec klassWas = k;
  const InfoRec infoWas = info;
  const int32_t n = k.lagCount();
  const int32_t total = std::clamp<int32_t>(n * (n - 1) * k.RoundCount() / 2, 0, 32767);
  // The competition's sum shifts by this class's change, for example 10 + 6 new - 4 old = 12.
  info.setGameCount0(static_cast<int16_t>(
      std::clamp<int32_t>(info.GameCount0() + total - k.GameCount0(), 0, 32767)));
  k.setGameCount0(static_cast<int16_t>(total));
  if (!db.UpdateKlass()) {
    // The competition's sums keep agreeing with the class as stored.
    k = klassWas;
    info = infoWas;
    return false;
  }
  if (!db.SaveCompetition(db.CurrentCompetition())) return false;
  // Matches already played stay played.
  return db.RecountGamesLeft();
}

}  // namespace ligora::league
