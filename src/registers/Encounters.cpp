#include "registers/Encounters.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <new>
#include <optional>

#include "common/Cp1252.h"
#include "league/Transaction.h"
#include "results/TeamStats.h"

namespace ligora::registers {

using league::FileKind;
using league::GameRec;
using league::KVRec;
using league::TMatchSlot;

const char* const kEncountersFullText = "F\xE5r ej plats med fler matcher i lagfilen!";
const char* const kMatchNumbersOutText = "Matchnumren \xE4r slut, kan ej addera fler matcher!";

namespace {

constexpr int kSlots = league::kMaxGamesPerTime;
constexpr int16_t kMaxMatchNumber = 32767;

int16_t StoredScore(int16_t s) {
  return IsScore(s) ? s : league::kNoScore;
}

bool Finished(const TMatchSlot& s) {
  return s.first != 0 && s.second != 0 && IsScore(s.score1) && IsScore(s.score2);
}

// Stores `rec` as team record r with its statistics recomputed on its class's points.
bool StoreTeam(league::LeagueDb& db, Messages& messages, int32_t r, const KVRec& rec) {
  if (!db.Team(r)) return false;
  KVRec t = rec;
  league::KlassRec defaults;
  defaults.SetDefaults(0, 0);
  const std::optional<league::KlassRec> klass = db.Klass(rec.ClassNdx());
  if (!TeamStats(t, klass ? *klass : defaults))
    messages.ShowMessageText(0, ClampedTotalsMessage(t.Klubb()));
  return db.StoreTeam(r, t);
}

// Empties the slots of play time gameRec that `which` picks, the teams' lists following, and
// stores the play time.
template <typename Pick>
bool EmptySlots(league::LeagueDb& db, Messages& messages, int32_t gameRec, Pick which) {
  int32_t r = gameRec;
  if (!db.FindGame(league::kByNumber, "", r)) return false;
  const GameRec before = db.game();
  GameRec& after = db.game();
  for (int i = 1; i <= kSlots; ++i)
    if (which(after.G(i))) after.setG(i, TMatchSlot{});
  // The play time keeps its matches while its teams' lists could not follow: a retry finds them.
  if (!BringInStep(db, messages, before, after, gameRec).stored) return false;
  // The team reads leave the play-time reference alone; it is still this record.
  return db.ref(FileKind::Game) == gameRec && db.UpdateGame();
}

// One run over the changed slots of a play time, on copies of the teams involved.
class Sync {
 public:
  Sync(league::LeagueDb& db, bool write) : db_(db), write_(write) {}

  SyncOutcome Run(const GameRec& before, GameRec& after, int32_t gameRec);
  // False when a write failed (each reported by the league database).
  bool Store(Messages& messages, int32_t gameRec, const GameRec& after);

 private:
  struct Team {
    KVRec rec;
    bool dirty = false;
  };
  Team* team(int32_t rec);
  int32_t classOf(int32_t rec) {
    Team* t = team(rec);
    return t ? t->rec.ClassNdx() : 0;
  }
  // The entry the team's side of a match goes to: its own by number, else a free one.
  static int entryFor(const KVRec& t, int16_t nr) {
    const int k = nr > 0 ? FindEncounter(t, nr) : 0;
    return k > 0 ? k : FreeEncounter(t);
  }
  void clearEntry(int32_t rec, int16_t nr);

  league::LeagueDb& db_;
  bool write_;
  std::map<int32_t, std::optional<Team>> teams_;
  bool recount_ = false;  // the matches left to play are to be counted again
  int16_t inmCount_ = 0;
};

Sync::Team* Sync::team(int32_t rec) {
  if (rec <= 0) return nullptr;
  auto it = teams_.find(rec);
  if (it == teams_.end()) {
    std::optional<Team> t;
    if (std::optional<KVRec> read = db_.Team(rec)) t = Team{*read, false};
    it = teams_.emplace(rec, std::move(t)).first;
  }
  return it->second ? &*it->second : nullptr;
}

void Sync::clearEntry(int32_t rec, int16_t nr) {
  Team* t = team(rec);
  if (!t || nr <= 0) return;
  if (const int k = FindEncounter(t->rec, nr)) {
    ClearEncounter(t->rec, k);
    t->dirty = true;
  }
}

SyncOutcome Sync::Run(const GameRec& before, GameRec& after, int32_t gameRec) {
  SyncOutcome out;
  std::array<TMatchSlot, kSlots + 1> o{}, n{};
  std::array<bool, kSlots + 1> changed{};
  for (int i = 1; i <= kSlots; ++i) {
    o[i] = StoredSlot(before.G(i));
    n[i] = StoredSlot(after.G(i));
    changed[i] = !(o[i] == n[i]);
    if (!changed[i]) continue;
    if (n[i].first != 0 && !team(n[i].first)) n[i].first = 0;
    if (n[i].second != 0 && !team(n[i].second)) n[i].second = 0;
    if (n[i].first == 0 || n[i].second == 0) n[i] = TMatchSlot{};
  }

  // Teams that left a slot first, so a team moved between slots has its room back.
  for (int i = 1; i <= kSlots; ++i) {
    if (!changed[i]) continue;
    if (o[i].first != 0 && o[i].first != n[i].first) clearEntry(o[i].first, o[i].nr);
    if (o[i].second != 0 && o[i].second != n[i].second) clearEntry(o[i].second, o[i].nr);
  }

  inmCount_ = db_.info().inmCount();
  for (int i = 1; i <= kSlots; ++i) {
    if (!changed[i] || !HasTeam(n[i])) continue;
    TMatchSlot& s = n[i];
    Team* home = team(s.first);
    Team* away = team(s.second);
    const bool isNew = s.nr <= 0;
    // A match one team cannot take is taken by neither: the slot ends empty.
    auto refuse = [&](int32_t who, const char* text) {
      if (out.ok) {
        out.ok = false;
        out.slot = i;
        out.team = who;
        out.message = text;
      }
      clearEntry(s.first, s.nr);
      clearEntry(s.second, s.nr);
      s = TMatchSlot{};
    };
    if (isNew && inmCount_ >= kMaxMatchNumber) {
      refuse(s.first, kMatchNumbersOutText);
      continue;
    }
    const int16_t nr = isNew ? static_cast<int16_t>(inmCount_ + 1) : s.nr;
    const int kh = entryFor(home->rec, nr);
    const int ka = entryFor(away->rec, nr);
    if (kh == 0 || ka == 0) {
      refuse(kh == 0 ? s.first : s.second, kEncountersFullText);
      continue;
    }
    home->rec.setEncounter(kh, {nr, s.second, gameRec, s.score1, s.score2});
    home->rec.setEncounterCount(std::max(EncounterCount(home->rec), kh));
    away->rec.setEncounter(ka, {nr, -s.first, gameRec, s.score2, s.score1});
    away->rec.setEncounterCount(std::max(EncounterCount(away->rec), ka));
    home->dirty = away->dirty = true;
    if (isNew) {
      inmCount_ = nr;
      s.nr = nr;
      ++out.newMatches;
    }
  }

  // A match that turns played or unplayed, or changes teams while played, changes the matches
  // left to play: they are counted again once the slots are stored.
  for (int i = 1; i <= kSlots; ++i)
    if (changed[i] && (Finished(o[i]) || Finished(n[i]))) recount_ = true;

  int16_t highest = 0;
  for (int i = 1; i <= kSlots; ++i) {
    after.setG(i, n[i]);
    if (HasTeam(n[i])) highest = static_cast<int16_t>(i);
  }
  after.setGCount(highest);
  return out;
}

bool Sync::Store(Messages& messages, int32_t gameRec, const GameRec& after) {
  if (!write_) return true;
  bool ok = true;
  league::InfoRec& info = db_.info();
  if (inmCount_ != info.inmCount()) {
    info.setInmCount(inmCount_);
    // Not stored, the counter stays raised in memory for the next save of the competition.
    ok = db_.SaveCompetition(db_.CurrentCompetition());
  }
  if (recount_) ok = db_.RecountGamesLeft(gameRec, &after) && ok;
  for (auto& [rec, t] : teams_)
    if (t && t->dirty) ok = StoreTeam(db_, messages, rec, t->rec) && ok;
  return ok;
}

}  // namespace

TMatchSlot StoredSlot(const TMatchSlot& s) {
  if (!HasTeam(s)) return TMatchSlot{};
  TMatchSlot out = s;
  out.score1 = StoredScore(s.score1);
  out.score2 = StoredScore(s.score2);
  return out;
}

bool HasMatches(const GameRec& g) {
  if (g.gCount() >= 1) return true;
  for (int i = 1; i <= kSlots; ++i)
    if (HasTeam(g.G(i))) return true;
  return false;
}

int EncounterCount(const KVRec& t) {
  return std::clamp<int32_t>(t.encounterCount(), 0, league::kMaxEncounters);
}

int FindEncounter(const KVRec& t, int16_t nr) {
  if (nr <= 0) return 0;
  const int count = EncounterCount(t);
  for (int i = 1; i <= count; ++i)
    if (t.Encounter(i).nr == nr) return i;
  return 0;
}

int FreeEncounter(const KVRec& t) {
  const int count = EncounterCount(t);
  for (int i = 1; i <= count; ++i)
    if (t.Encounter(i).nr == 0) return i;
  return count < league::kMaxEncounters ? count + 1 : 0;
}

void ClearEncounter(KVRec& t, int i) {
  if (i < 1 || i > league::kMaxEncounters) return;
  t.setEncounter(i, TMatchSlot{});
  int count = EncounterCount(t);
  while (count > 0 && t.Encounter(count) == TMatchSlot{}) --count;
  t.setEncounterCount(count);
}

SyncOutcome PlanEncounters(league::LeagueDb& db, const GameRec& before, const GameRec& after) {
  try {
    GameRec copy = after;
    Sync sync(db, false);
    return sync.Run(before, copy, 0);
  } catch (const std::bad_alloc&) {
    return {false, 0, 0, ansi("För litet minne vid initiering av variabler"), 0};
  }
}

SyncOutcome BringInStep(league::LeagueDb& db, Messages& messages, const GameRec& before,
                        GameRec& after, int32_t gameRec) {
  SyncOutcome out;
  try {
    Sync sync(db, true);
    out = sync.Run(before, after, gameRec);
    out.stored = sync.Store(messages, gameRec, after);
  } catch (const std::bad_alloc&) {
    out = {false, 0, 0, ansi("För litet minne vid initiering av variabler"), 0};
  }
  if (!out.ok) messages.ShowMessageText(0, out.message);
  return out;
}

bool EmptyPlayTime(league::LeagueDb& db, Messages& messages, int32_t gameRec) {
  return EmptySlots(db, messages, gameRec, [](const TMatchSlot&) { return true; });
}

bool HasPlayedMatches(const KVRec& t) {
  const int count = EncounterCount(t);
  for (int i = 1; i <= count; ++i) {
    const TMatchSlot e = t.Encounter(i);
    if (e.nr > 0 && e.first != 0 && IsScore(e.score1) && IsScore(e.score2)) return true;
  }
  return false;
}

bool RemoveTeamMatches(league::LeagueDb& db, Messages& messages, int32_t teamRef) {
  if (!db.Team(teamRef)) return false;
  auto holds = [teamRef](const TMatchSlot& s) { return s.first == teamRef || s.second == teamRef; };
  // Every play time, not only those of the list: a slot it does not know still names the team.
  bool ok = true;
  for (int32_t p = 1, len = db.FileLen(FileKind::Game); p < len; ++p) {
    const std::optional<GameRec> g = db.Game(p);
    if (!g) continue;
    bool held = false;
    for (int i = 1; i <= kSlots && !held; ++i) held = holds(g->G(i));
    if (held && !EmptySlots(db, messages, p, holds)) ok = false;
  }
  if (!ok) return false;

  std::optional<KVRec> read = db.Team(teamRef);
  if (!read) return false;
  KVRec& team = *read;
  const int count = EncounterCount(team);
  for (int i = 1; i <= count; ++i) {
    const TMatchSlot e = team.Encounter(i);
    if (e == TMatchSlot{}) continue;
    // An entry no slot stood for: the opponent's entry of that match names this team too.
    const int32_t opp = std::abs(e.first);
    std::optional<KVRec> otherRead = e.nr > 0 && opp != teamRef ? db.Team(opp) : std::nullopt;
    if (otherRead) {
      KVRec& other = *otherRead;
      const int k = FindEncounter(other, e.nr);
      if (k > 0 && std::abs(other.Encounter(k).first) == teamRef) {
        ClearEncounter(other, k);
        if (!StoreTeam(db, messages, opp, other)) ok = false;
      }
    }
    ClearEncounter(team, i);
  }
  team.setEncounterCount(0);
  return StoreTeam(db, messages, teamRef, team) && ok;
}

bool DeleteTeam(league::LeagueDb& db, Messages& messages, int32_t teamRef) {
  // Its matches out of every play time and list, and the team itself, as one change.
  league::Transaction tx(db);
  if (!RemoveTeamMatches(db, messages, teamRef)) return false;
  if (!db.Team(teamRef)) return false;
  // The delete counts the class's matches left to play again: the matches the team would
  // have played go with it, those played by the others stay played.
  return tx.Finish(db.DeleteKV(league::kByNumber, "", teamRef, true));
}

}  // namespace ligora::registers
