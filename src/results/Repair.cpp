/*
 * Mends the open competition's play times, team match lists and counters so they agree, inside a
 * single transaction. The Repairer loads every live play-time and team record into maps and then
 * runs a fixed order of steps. It clears slots that name a missing team, keeps one copy of each
 * duplicated match, numbers unnumbered slots, corrects each play time's slot counter, writes the
 * changed play times, rebuilds each team's match list and statistics from the mended play times,
 * and finally recounts the class and competition counters. Every change is noted as a line in
 * out_.done, and any failed write clears out_.ok, which decides whether the transaction commits.
 */
#include "results/Repair.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

#include "common/Cp1252.h"
#include "common/MessageTable.h"
#include "league/GamesLeft.h"
#include "league/MatchSlots.h"
#include "league/Transaction.h"
#include "results/ResultCheck.h"
#include "results/SortEncounters.h"
#include "results/TeamStats.h"

namespace ligora {

using league::FileKind;
using league::GameRec;
using league::KlassRec;
using league::KVRec;
using league::TMatchSlot;

namespace {

// Slots of a play time are numbered from 1 to kSlots.
constexpr int kSlots = league::kMaxGamesPerTime;
constexpr char q = '"';

// Only the two team numbers decide emptiness; a leftover match number or score does not make a
// slot occupied.
bool Empty(const TMatchSlot& s) {
  return s.first == 0 && s.second == 0;
}

std::string Quoted(const std::string& s) {
  return std::string(1, q) + s + q;
}

class Repairer {
 public:
  Repairer(league::LeagueDb& db, Messages& messages) : db_(db), messages_(messages) {}
  RepairOutcome Run();

 private:
  struct Place {
    int32_t game;
    int slot;
  };
  std::string gameName(int32_t p) const {
    // A copy is converted for its text, so the record held in games_ stays in its stored form.
    GameRec g = games_.at(p);
    g.ConvertAfterRead();
    return "speltid " + Quoted(g.DateTid());
  }
  std::string teamName(int32_t t) const { return "lag " + Quoted(teams_.at(t).Snr()); }
  void say(std::string text) { out_.done.push_back(std::move(text)); }
  // Record numbers below 1, or teams not loaded as live, count as missing.
  bool teamLive(int32_t t) const { return t > 0 && teams_.count(t); }
  // How many of the match's two teams name play time p for match nr.
  int namedBy(const TMatchSlot& s, int32_t p) const;
  void mendSlots();
  void mendDuplicates();
  void numberSlots();
  void writeGames();
  void rebuildTeams();
  void recountCounters();
  template <typename R>
  bool write(FileKind kind, int32_t n, const R& r);

  league::LeagueDb& db_;
  Messages& messages_;
  RepairOutcome out_;
  std::map<int32_t, GameRec> games_;
  std::map<int32_t, GameRec> gamesBefore_;
  std::map<int32_t, KVRec> teams_;
  int32_t inmCount_ = 0;
};

// A failed put shows message 201 with the ISAM error text and marks the whole repair as failed.
// Later steps still run and the transaction decides at the end.
template <typename R>
bool Repairer::write(FileKind kind, int32_t n, const R& r) {
  store::Isam& isam = db_.isam();
  isam.PutRec(db_.block(kind), n, r.data());
  if (isam.IsamSucceeded()) return true;
  messages_.ShowMessageText(201, GetMessageText(isam.IsamError()));
  out_.ok = false;
  return false;
}

// A team names the slot when one of its list entries has the same match number and play time p.
// The result is 0, 1 or 2.
int Repairer::namedBy(const TMatchSlot& s, int32_t p) const {
  int named = 0;
  for (int32_t t : {s.first, s.second}) {
    if (!teamLive(t)) continue;
    const KVRec& team = teams_.at(t);
    // A damaged count is clamped so that the loop never reads beyond the list.
    const int count = std::clamp<int32_t>(team.encounterCount(), 0, league::kMaxEncounters);
    for (int k = 1; k <= count; ++k) {
      const TMatchSlot e = team.Encounter(k);
      if (e.nr == s.nr && e.second == p) {
        ++named;
        break;
      }
    }
  }
  return named;
}

// Clears empty slots that still hold a number or scores, and clears and reports slots with a
// missing team. Every other slot has its scores put into stored form.
void Repairer::mendSlots() {
  for (auto& [p, g] : games_)
    for (int i = 1; i <= kSlots; ++i) {
      TMatchSlot s = g.G(i);
      if (Empty(s)) {
        if (!(s == TMatchSlot{})) g.setG(i, TMatchSlot{});  // stray number or scores
        continue;
      }
      if (!teamLive(s.first) || !teamLive(s.second)) {
        say(gameName(p) + " plats " + std::to_string(i) + ": match " + std::to_string(s.nr) +
            ansi(" med ett lag som saknas, platsen tömd"));
        g.setG(i, TMatchSlot{});
        continue;
      }
      g.setG(i, league::WithStoredScores(s));
    }
}

void Repairer::mendDuplicates() {
  // Only slots with a positive number are grouped; a number of 0 is left for numberSlots.
  std::map<int16_t, std::vector<Place>> byNumber;
  for (const auto& [p, g] : games_)
    for (int i = 1; i <= kSlots; ++i) {
      const TMatchSlot s = g.G(i);
      if (!Empty(s) && s.nr > 0) byNumber[s.nr].push_back({p, i});
    }
  std::vector<Place> remove;
  for (auto& [nr, places] : byNumber) {
    if (places.size() < 2) continue;
    // The copy its teams' lists name, else the one at the end of its play time.
    auto rank = [&](const Place& at) {
      const GameRec& g = games_.at(at.game);
      bool last = true;
      for (int i = at.slot + 1; i <= kSlots; ++i) last = last && Empty(g.G(i));
      return std::make_tuple(namedBy(g.G(at.slot), at.game), last);
    };
    const Place keep =
        *std::max_element(places.begin(), places.end(),
                          [&](const Place& a, const Place& b) { return rank(a) < rank(b); });
    const TMatchSlot kept = games_.at(keep.game).G(keep.slot);
    const bool named = std::get<0>(rank(keep)) > 0;
    for (const Place& at : places) {
      if (at.game == keep.game && at.slot == keep.slot) continue;
      const TMatchSlot s = games_.at(at.game).G(at.slot);
      // The same two teams make a true duplicate. A different pair only shares the number, and its
      // cleared number makes numberSlots give it a fresh one.
      if (s.first == kept.first && s.second == kept.second) {
        say("match " + std::to_string(nr) + ansi(" fanns på ") + gameName(at.game) + " plats " +
            std::to_string(at.slot) + " och " + gameName(keep.game) + " plats " +
            std::to_string(keep.slot) + ansi(": behålls på ") + gameName(keep.game) +
            (named ? ansi(", som lagens listor anger") : ansi(", dit flyttningen gick")) +
            ansi("; resultat ") +
            (league::IsPlayed(kept)
                 ? std::to_string(kept.score1) + "-" + std::to_string(kept.score2)
                 : ansi("inget")));
        remove.push_back(at);
      } else {
        // Another pairing under the same number: a match of its own, numbered anew below.
        TMatchSlot other = s;
        other.nr = 0;
        games_.at(at.game).setG(at.slot, other);
      }
    }
  }
  // From the last slot up, so the places still to take out keep their numbers.
  std::sort(remove.begin(), remove.end(), [](const Place& a, const Place& b) {
    return std::tie(a.game, a.slot) > std::tie(b.game, b.slot);
  });
  for (const Place& at : remove) {
    GameRec& g = games_.at(at.game);
    for (int i = at.slot; i < kSlots; ++i) g.setG(i, g.G(i + 1));
    g.setG(kSlots, TMatchSlot{});
  }
}

void Repairer::numberSlots() {
  // The counter is raised to the highest number in use before new numbers are handed out. For
  // example, a counter of 10 with match 14 present gives new slots 15, 16 and so on.
  inmCount_ = db_.info().inmCount();
  int32_t highest = 0;
  for (const auto& [p, g] : games_)
    for (int i = 1; i <= kSlots; ++i) highest = std::max<int32_t>(highest, g.G(i).nr);
  if (highest > inmCount_) {
    say(ansi("tävlingens matchräknare ") + std::to_string(inmCount_) + " blir " +
        std::to_string(highest));
    inmCount_ = highest;
  }
  for (auto& [p, g] : games_) {
    int16_t used = 0;
    for (int i = 1; i <= kSlots; ++i) {
      TMatchSlot s = g.G(i);
      if (Empty(s)) continue;
      used = static_cast<int16_t>(i);
      if (s.nr > 0) continue;
      // Match numbers are int16; once the counter reaches 32767, an unnumbered slot is cleared
      // instead of overflowing.
      if (inmCount_ >= 32767) {
        say(gameName(p) + " plats " + std::to_string(i) +
            ansi(": matchnumren är slut, platsen tömd"));
        g.setG(i, TMatchSlot{});
        continue;
      }
      s.nr = static_cast<int16_t>(++inmCount_);
      g.setG(i, s);
      say(gameName(p) + " plats " + std::to_string(i) + ": nytt matchnummer " +
          std::to_string(s.nr));
    }
    // The count is recomputed after numbering, since a slot may have been cleared. It is the
    // highest occupied slot, not the number of occupied slots: slots 1 and 3 occupied give 3.
    used = 0;
    for (int i = 1; i <= kSlots; ++i)
      if (!Empty(g.G(i))) used = static_cast<int16_t>(i);
    if (g.gCount() != used) {
      const GameRec& before = gamesBefore_.at(p);
      // Only a difference from the record as loaded is reported.
      if (before.gCount() != used)
        say(gameName(p) + ansi(": räknaren ") + std::to_string(before.gCount()) + " blir " +
            std::to_string(used));
      g.setGCount(used);
    }
  }
}

void Repairer::writeGames() {
  // Only records that differ from their loaded form are written.
  for (const auto& [p, g] : games_)
    if (!(g == gamesBefore_.at(p))) write(FileKind::Game, p, g);
}

// Builds each team's expected list from the mended slots. For example, match 7 with teams 3 and 5
// at play time 12 ending 2-1 gives team 3 {7, 5, 12, 2, 1} and team 5 {7, -3, 12, 1, 2}: the
// second team sees its opponent negated and the scores swapped.
void Repairer::rebuildTeams() {
  std::map<int32_t, std::vector<TMatchSlot>> expected;
  for (const auto& [p, g] : games_)
    for (int i = 1; i <= kSlots; ++i) {
      const TMatchSlot s = g.G(i);
      if (Empty(s)) continue;
      expected[s.first].push_back({s.nr, s.second, p, s.score1, s.score2});
      expected[s.second].push_back({s.nr, -s.first, p, s.score2, s.score1});
    }
  auto byNumber = [](const TMatchSlot& a, const TMatchSlot& b) {
    // Both lists are sorted the same way, so the comparison below ignores their stored order.
    return std::tie(a.nr, a.first, a.second) < std::tie(b.nr, b.first, b.second);
  };
  for (auto& [n, team] : teams_) {
    // A team found on no slot gets an empty list and so loses any stale entries.
    std::vector<TMatchSlot> want = expected[n];
    std::sort(want.begin(), want.end(), byNumber);
    std::vector<TMatchSlot> have;
    const int32_t count = team.encounterCount();
    const int usable = std::clamp<int32_t>(count, 0, league::kMaxEncounters);
    for (int k = 1; k <= usable; ++k) {
      const TMatchSlot e = team.Encounter(k);
      // Blank entries without a match number are dropped; the rest get scores in stored form, so
      // the comparison matches the expected list.
      if (e.nr != 0 || !Empty(e)) have.push_back(league::WithStoredScores(e));
    }
    std::sort(have.begin(), have.end(), byNumber);
    KVRec rebuilt = team;
    // A count outside the usable range forces a rewrite even when the readable entries agree.
    if (have != want || count != usable) {
      if (want.size() > static_cast<size_t>(league::kMaxEncounters)) {
        say(teamName(n) + ": fler än 480 matcher, de sista ryms inte i listan");
        want.resize(static_cast<size_t>(league::kMaxEncounters));
      }
      for (int k = 1; k <= league::kMaxEncounters; ++k) rebuilt.setEncounter(k, TMatchSlot{});
      for (size_t k = 0; k < want.size(); ++k)
        rebuilt.setEncounter(static_cast<int>(k + 1), want[k]);
      rebuilt.setEncounterCount(static_cast<int32_t>(want.size()));
      // The lookup gives the play time's date text, or nothing for a play time that is not loaded.
      SortEncounters(rebuilt, [&](int32_t p) -> std::optional<std::string> {
        auto it = games_.find(p);
        if (it == games_.end()) return std::nullopt;
        return it->second.DateTid();
      });
      say(teamName(n) + ansi(": matchlistan återskapad från speltiderna (") +
          std::to_string(rebuilt.encounterCount()) + " matcher)");
    }
    // Statistics are recomputed for every team. A write happens only when the result differs from
    // the loaded record, and teams_ takes the new record only after a successful write.
    const KVRec withStats = WithStatistics(rebuilt, ClassForStatistics(db_, rebuilt.ClassNdx()));
    if (!(withStats == rebuilt)) say(teamName(n) + ansi(": statistiken omräknad"));
    if (!(withStats == team) && write(FileKind::KV, n, withStats)) team = withStats;
  }
}

void Repairer::recountCounters() {
  // Counts teams per class from the loaded team records; a class without teams reads 0 and gets 0
  // games.
  std::map<int32_t, int32_t> teamsOf;
  for (const auto& [n, t] : teams_) ++teamsOf[t.ClassNdx()];
  auto classes = league::LiveRecords<KlassRec>(db_, FileKind::Klass);
  int32_t teams = 0, games0 = 0;
  for (auto& [n, k] : classes) {
    KlassRec c = k;
    const int32_t count = teamsOf[n];
    // A round of n teams has n(n-1)/2 matches, capped at the int16 maximum. For example, 6 teams
    // in 2 rounds give 6*5*2/2 = 30.
    const int32_t total = std::min<int32_t>(count * (count - 1) * c.RoundCount() / 2, 32767);
    c.setLagCount(static_cast<int16_t>(count));
    c.setGameCount0(static_cast<int16_t>(total));
    teams += count;
    games0 += total;
    if (c == k) continue;
    KlassRec named = c;
    named.ConvertAfterRead();
    say("klass " + Quoted(named.Bet()) + ": lagCount " + std::to_string(k.lagCount()) + " blir " +
        std::to_string(count) + ", GameCount0 " + std::to_string(k.GameCount0()) + " blir " +
        std::to_string(total));
    write(FileKind::Klass, n, c);
  }
  league::InfoRec& info = db_.info();
  // The competition record is edited in place through the reference, and it is saved only when it
  // differs from this copy.
  const league::InfoRec infoBefore = info;
  info.setLagCount(static_cast<int16_t>(std::min<int32_t>(teams, 32767)));
  info.setGameCount0(static_cast<int16_t>(std::min<int32_t>(games0, 32767)));
  // The match counter as raised and advanced by numberSlots.
  info.setInmCount(static_cast<int16_t>(inmCount_));
  if (!(info == infoBefore)) {
    if (info.lagCount() != infoBefore.lagCount() || info.GameCount0() != infoBefore.GameCount0())
      say(ansi("tävlingen: lagCount ") + std::to_string(infoBefore.lagCount()) + " blir " +
          std::to_string(info.lagCount()) + ", GameCount0 " +
          std::to_string(infoBefore.GameCount0()) + " blir " + std::to_string(info.GameCount0()));
    if (!db_.SaveCompetition(db_.CurrentCompetition())) out_.ok = false;
  }
  // Taken before RecountGamesLeft, so that a change in matches left to play can be reported.
  const int16_t gamesLeftBefore = info.gameCount();
  if (!db_.RecountGamesLeft()) out_.ok = false;
  // classes still holds the records as they were before the recount; each one is compared with a
  // fresh read.
  for (const auto& [n, k] : classes) {
    const KlassRec after = ClassForStatistics(db_, n);
    if (after.gameCount() == k.gameCount()) continue;
    KlassRec named = after;
    named.ConvertAfterRead();
    say("klass " + Quoted(named.Bet()) + ansi(": matcher kvar att spela ") +
        std::to_string(k.gameCount()) + " blir " + std::to_string(after.gameCount()));
  }
  if (info.gameCount() != gamesLeftBefore)
    say(ansi("tävlingen: matcher kvar att spela ") + std::to_string(gamesLeftBefore) + " blir " +
        std::to_string(info.gameCount()));
}

RepairOutcome Repairer::Run() {
  // With no competition open, nothing is read or written, and the outcome is a failure with no
  // lines.
  if (!db_.CompetitionOpen()) {
    out_.ok = false;
    return out_;
  }
  games_ = league::LiveRecords<GameRec>(db_, FileKind::Game);
  // The loaded copies serve to find changed play times and to report counter changes against the
  // stored values.
  gamesBefore_ = games_;
  teams_ = league::LiveRecords<KVRec>(db_, FileKind::KV);
  mendSlots();
  mendDuplicates();
  numberSlots();
  writeGames();
  rebuildTeams();
  recountCounters();
  // The buffers may hold records as they were: the next read takes them afresh.
  db_.ResetWalk(league::FileKind::Klass);
  db_.ResetWalk(league::FileKind::KV);
  db_.ResetWalk(league::FileKind::Game);
  return out_;
}

}  // namespace

RepairOutcome RepairCompetition(league::LeagueDb& db, Messages& messages) {
  // The whole repair or none of it: one cut short would leave new damage of its own.
  league::Transaction tx(db);
  Repairer r(db, messages);
  RepairOutcome out = r.Run();
  // A failed commit also makes the repair a failure. The lines in done are returned either way,
  // even when the transaction did not commit.
  out.ok = tx.Finish(out.ok);
  return out;
}

}  // namespace ligora
