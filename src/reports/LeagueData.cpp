/*
 * Fills a LeagueData from the open competition by reading the class, team and play-time files
 * record by record straight through the ISAM store, not through the database's current records. A
 * record is kept only when the read succeeds and the record is in use. It is then converted with
 * ConvertAfterRead and stored under its record number.
 */
#include "reports/LeagueData.h"

namespace ligora::reports {
namespace {

using league::FileKind;

// Record n of an open file when it is in use, converted as the database converts its reads.
template <typename R>
bool ReadRecord(league::LeagueDb& db, FileKind kind, int32_t n, R& out) {
  store::FileBlock* block = db.block(kind);
  if (!block) return false;
  db.isam().GetRec(block, n, out.data());
  // A failed read or an unused slot gives false, so the caller leaves that record out.
  if (!db.isam().IsamSucceeded() || !out.inUse()) return false;
  out.ConvertAfterRead();
  return true;
}

template <typename R, typename Put>
void ReadAll(league::LeagueDb& db, FileKind kind, Put put) {
  // Record numbers run from 1 to FileLen - 1, so record 0 is never read, and a file of length 0 or
  // 1 yields nothing.
  const int32_t last = db.FileLen(kind) - 1;
  // One buffer serves every record. The put functions copy it into their own shared record.
  R rec;
  for (int32_t n = 1; n <= last; ++n)
    if (ReadRecord(db, kind, n, rec)) put(n, rec);
}

}  // namespace

LeagueData LeagueData::Load(league::LeagueDb& db) {
  LeagueData d;
  if (!db.CompetitionOpen()) return d;
  d.info_ = db.info();
  ReadAll<league::KlassRec>(db, FileKind::Klass,
                            [&](int32_t n, const auto& r) { d.putClass(n, r); });
  ReadAll<league::KVRec>(db, FileKind::KV, [&](int32_t n, const auto& r) { d.putTeam(n, r); });
  ReadAll<league::GameRec>(db, FileKind::Game, [&](int32_t n, const auto& r) { d.putGame(n, r); });
  return d;
}

}  // namespace ligora::reports
