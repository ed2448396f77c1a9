#include "league/GamesLeft.h"

#include <optional>
#include <set>

#include "league/Transaction.h"

namespace ligora::league {

std::map<int32_t, int32_t> PlayedMatchesByClass(LeagueDb& db, int32_t pendingRec,
                                                const GameRec* pending) {
  std::map<int32_t, int32_t> played;
  if (!db.CompetitionOpen()) return played;
  store::Isam& isam = db.isam();
  store::FileBlock* games = db.block(FileKind::Game);
  store::FileBlock* teams = db.block(FileKind::KV);
  // Only teams that stand in a played slot are read, each once.
  std::map<int32_t, std::optional<int32_t>> classOf;
  auto klass = [&](int32_t team) -> std::optional<int32_t> {
    if (team <= 0) return std::nullopt;
    auto it = classOf.find(team);
    if (it != classOf.end()) return it->second;
    std::optional<int32_t> c;
    if (team < isam.FileLen(teams)) {
      KVRec t;
      isam.GetRec(teams, team, t.data());
      if (isam.IsamSucceeded() && t.inUse()) c = t.ClassNdx();
    }
    return classOf.emplace(team, c).first->second;
  };
  std::set<int16_t> counted;  // a match number in two slots (a move cut short) is one match
  GameRec g;
  for (int32_t n = 1, len = isam.FileLen(games); n < len; ++n) {
    if (pending && n == pendingRec) {
      g = *pending;
    } else {
      isam.GetRec(games, n, g.data());
      if (!isam.IsamSucceeded() || !g.inUse()) continue;
    }
    for (int i = 1; i <= kMaxGamesPerTime; ++i) {
      const TMatchSlot s = g.G(i);
      if (!IsPlayed(s) || (s.nr >= 1 && !counted.insert(s.nr).second)) continue;
      std::optional<int32_t> c = klass(s.first);
      if (!c) c = klass(s.second);
      if (c) ++played[*c];
    }
  }
  return played;
}

// Kept beside the counting so the rule has one home; declared in LeagueDb.h.
bool LeagueDb::RecountGamesLeft(int32_t pendingRec, const GameRec* pending) {
  if (!competitionOpen_) return false;
  Transaction tx(*this);
  const std::map<int32_t, int32_t> played = PlayedMatchesByClass(*this, pendingRec, pending);
  store::FileBlock* b = files_[idx(FileKind::Klass)].block;
  const int32_t bufferRef = files_[idx(FileKind::Klass)].ref;
  int32_t sum = 0;
  KlassRec k;
  for (int32_t n = 1, len = isam_.FileLen(b); n < len; ++n) {
    isam_.GetRec(b, n, k.data());
    if (!isam_.IsamSucceeded() || !k.inUse()) continue;
    auto it = played.find(n);
    const int16_t left = GamesLeft(k.GameCount0(), it == played.end() ? 0 : it->second);
    sum += left;
    if (k.gameCount() == left) continue;
    // The record's own bytes with only the counter changed, so a class being edited in the
    // buffer is not written behind its dialog's back.
    k.setGameCount(left);
    isam_.PutRec(b, n, k.data());
    if (!isam_.IsamSucceeded()) {
      reportStoreError();
      return false;  // rolled back
    }
    if (bufferRef == n) klass_.setGameCount(left);
  }
  const int16_t total = static_cast<int16_t>(sum > 32767 ? 32767 : sum);
  if (currentCompetition_ == openNumber_ && info_.gameCount() != total) {
    info_.setGameCount(total);
    return tx.Finish(SaveCompetition(currentCompetition_));
  }
  return tx.Commit();
}

}  // namespace ligora::league
