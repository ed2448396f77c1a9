#pragma once
// Small shared facts about match slots and encounter entries, and the live records of an open
// file read straight from the store (the record buffers are not touched).
#include <cstdint>
#include <map>

#include "league/LeagueDb.h"
#include "league/Records.h"

namespace ligora::league {

// Whether a score is a result: 0..9998.
inline bool IsResultScore(int s) {
  return s >= 0 && s <= 9998;
}
// A played match: two teams, both scores results.
inline bool IsPlayed(const TMatchSlot& s) {
  return s.first != 0 && s.second != 0 && IsResultScore(s.score1) && IsResultScore(s.score2);
}
// The slot or entry with its scores as stored: anything but a result is 10001.
inline TMatchSlot WithStoredScores(TMatchSlot s) {
  if (!IsResultScore(s.score1)) s.score1 = kNoScore;
  if (!IsResultScore(s.score2)) s.score2 = kNoScore;
  return s;
}

// The records of an open file that are in use, by record number.
template <typename R>
std::map<int32_t, R> LiveRecords(LeagueDb& db, FileKind kind) {
  std::map<int32_t, R> out;
  store::Isam& isam = db.isam();
  store::FileBlock* b = db.block(kind);
  if (!b) return out;
  R r;
  for (int32_t n = 1, len = isam.FileLen(b); n < len; ++n) {
    isam.GetRec(b, n, r.data());
    if (isam.IsamSucceeded() && r.inUse()) out.emplace(n, r);
  }
  return out;
}

}  // namespace ligora::league
