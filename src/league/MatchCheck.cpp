/*
 * Checks the play times and the teams' encounter lists of the open competition against each other.
 * It reads live records straight from the store, so the record buffers are left as they are. The
 * first pass walks every used slot of every play time and checks its counter, teams and match
 * number. Through side() it looks the match up in both teams' lists and records in `accounted`
 * each entry it matched. The second pass reports each entry that no slot accounted for, and says
 * whether its play time record is missing or only lacks the match.
 */
#include "league/MatchCheck.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "common/Cp1252.h"
#include "league/MatchSlots.h"

namespace ligora::league {
namespace {

constexpr char q = '"';

}  // namespace

// Nothing is appended when no competition is open. The limit for match numbers comes from the
// competition buffer, not from the file.
void CheckMatches(LeagueDb& db, std::vector<std::string>& breaches) {
  if (!db.CompetitionOpen()) return;
  const auto games = LiveRecords<GameRec>(db, FileKind::Game);
  const auto teams = LiveRecords<KVRec>(db, FileKind::KV);
  const int16_t inmCount = db.info().inmCount();

  // gameName and teamName use at(), so they are called only with numbers known to be live: slot
  // play times come from `games` itself, and the second pass checks games.count first.
  auto gameName = [&](int32_t p) {
    return "speltid " + std::string(1, q) + games.at(p).DateTid() + q;
  };
  auto teamName = [&](int32_t t) { return "lag " + std::string(1, q) + teams.at(t).Snr() + q; };
  // The stored count is clamped before it bounds a loop, so a corrupt count (reported in the
  // second pass) cannot walk past the list.
  auto countOf = [](const KVRec& t) {
    return std::clamp<int32_t>(t.encounterCount(), 0, kMaxEncounters);
  };

  // `numbers` counts the slots that use each match number. The duplicate is reported when a count
  // reaches 2, so a number used three times is reported once.
  std::map<int16_t, int> numbers;
  std::set<std::pair<int32_t, int>> accounted;  // (team, entry) that a slot stands for

  // A slot's side in its team's list: once, and saying what the slot says.
  auto side = [&](int32_t p, int slot, int32_t team, const TMatchSlot& expected) {
    const KVRec& t = teams.at(team);
    const std::string where = gameName(p) + " plats " + std::to_string(slot);
    // Every entry with the slot's match number counts. A duplicated entry is therefore both marked
    // accounted and reported as duplicated. Each copy that differs from the slot is reported on
    // its own, after its scores are normalized as the slot's were.
    int found = 0;
    for (int k = 1, n = countOf(t); k <= n; ++k) {
      const TMatchSlot e = t.Encounter(k);
      if (e.nr != expected.nr) continue;
      ++found;
      accounted.insert({team, k});
      if (!(WithStoredScores(e) == expected))
        breaches.push_back(teamName(team) + ": match " + std::to_string(expected.nr) +
                           ansi(" stämmer inte med ") + where);
    }
    if (found == 0)
      breaches.push_back(teamName(team) + ": match " + std::to_string(expected.nr) + " (" + where +
                         ansi(") saknas i lagets lista"));
    else if (found > 1)
      breaches.push_back(teamName(team) + ": match " + std::to_string(expected.nr) +
                         ansi(" finns flera gånger i lagets lista"));
  };

  for (const auto& [p, g] : games) {
    const int16_t counter = g.gCount();
    if (counter < 0 || counter > kMaxGamesPerTime)
      breaches.push_back(gameName(p) + ansi(": räknaren ") + std::to_string(counter) +
                         ansi(" utanför 0..16"));
    // All slots are walked, not only those up to the counter, so a match stored past the counter
    // is still found and reported.
    for (int i = 1; i <= kMaxGamesPerTime; ++i) {
      const TMatchSlot s = WithStoredScores(g.G(i));
      const std::string where = gameName(p) + " plats " + std::to_string(i);
      if (s.first == 0 && s.second == 0) continue;
      if (i > counter)
        breaches.push_back(where + ansi(": match efter räknaren ") + std::to_string(counter));
      // A slot with one team stops here: there is no pair to look up.
      if (s.first == 0 || s.second == 0) {
        breaches.push_back(where + ": bara ett lag");
        continue;
      }
      // A missing team record is reported, but the match number is still checked, so duplicates
      // and overflows across slots are still seen.
      bool teamsLive = true;
      for (int32_t t : {s.first, s.second})
        if (!teams.count(t)) {
          breaches.push_back(where + ": lagpost " + std::to_string(t) + ansi(" finns inte"));
          teamsLive = false;
        }
      if (s.nr <= 0) {
        breaches.push_back(where + ": matchnummer saknas");
        continue;
      }
      if (s.nr > inmCount)
        breaches.push_back(where + ": matchnummer " + std::to_string(s.nr) +
                           ansi(" är större än tävlingens räknare ") + std::to_string(inmCount));
      if (++numbers[s.nr] == 2)
        breaches.push_back("matchnummer " + std::to_string(s.nr) + ansi(" finns på flera platser"));
      if (!teamsLive) continue;
      // Example: match 7 at play time 12, home 3, away 5, score 2-1 expects {7, 5, 12, 2, 1} in
      // team 3's list and {7, -3, 12, 1, 2} in team 5's. The away side names its opponent negated
      // and has the scores swapped.
      side(p, i, s.first, {s.nr, s.second, p, s.score1, s.score2});
      side(p, i, s.second, {s.nr, -s.first, p, s.score2, s.score1});
    }
  }

  for (const auto& [n, t] : teams) {
    const int32_t count = t.encounterCount();
    if (count < 0 || count > kMaxEncounters)
      breaches.push_back(teamName(n) + ": antalet matcher " + std::to_string(count) +
                         ansi(" utanför 0..480"));
    for (int k = 1, end = countOf(t); k <= end; ++k) {
      const TMatchSlot e = t.Encounter(k);
      if (accounted.count({n, k})) continue;
      // An entry without a match number is a blank row unless it still names an opponent or a play
      // time.
      if (e.nr == 0) {
        if (e.first != 0 || e.second != 0)
          breaches.push_back(teamName(n) + " rad " + std::to_string(k) +
                             ansi(": motståndare utan matchnummer"));
        continue;
      }
      const std::string what = teamName(n) + ": match " + std::to_string(e.nr);
      // A numbered entry that no slot matched either points at a play time record that is not in
      // use, or at a live one whose slots do not hold that match for this team.
      if (!games.count(e.second))
        breaches.push_back(what + ansi(" hänvisar till speltidspost ") + std::to_string(e.second) +
                           ansi(" som inte finns"));
      else
        breaches.push_back(what + ansi(" finns inte på ") + gameName(e.second));
    }
  }
}

}  // namespace ligora::league
