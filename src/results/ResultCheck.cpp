/*
 * Recomputes each team's statistics from its encounter list on its class's points and compares
 * them with the stored totals, adding those findings to the league database's own check.
 * WithStatistics and ClassForStatistics together give the expected record, and CheckStatistics
 * walks the team file record by record to compare it with the stored one. CheckAndName then splits
 * the findings into index breaches and breaches of derived data.
 */
#include "results/ResultCheck.h"

#include "common/Cp1252.h"
#include "league/Check.h"
#include "results/TeamStats.h"

namespace ligora {

using league::FileKind;
using league::KlassRec;
using league::KVRec;

KVRec WithStatistics(const KVRec& team, const KlassRec& klass) {
  KVRec t = team;
  TeamStats(t, klass);
  // A team still holding the no-result points value, whose recomputation finds no game, keeps its
  // stored record, so an untouched team never differs from itself.
  if (league::IsNoResult(team.nPoints()) && t.nGames() == 0) return team;
  return t;
}

KlassRec ClassForStatistics(league::LeagueDb& db, int32_t n) {
  KlassRec k;
  store::Isam& isam = db.isam();
  store::FileBlock* b = db.block(FileKind::Klass);
  // Record 0 and numbers at or past the file length are not read; a failed read or a record not in
  // use also falls through to the defaults.
  if (b && n > 0 && n < isam.FileLen(b)) {
    isam.GetRec(b, n, k.data());
    if (isam.IsamSucceeded() && k.inUse()) return k;
  }
  k.SetDefaults(0, 0);
  return k;
}

namespace {

std::string Totals(const KVRec& t) {
  return std::to_string(t.nGames()) + " " + std::to_string(t.nWon()) + " " +
         std::to_string(t.nSame()) + " " + std::to_string(t.nLost()) + " " +
         std::to_string(t.nV()) + " " + std::to_string(t.nL()) + " " + std::to_string(t.nPoints());
}

}  // namespace

void CheckStatistics(league::LeagueDb& db, std::vector<std::string>& breaches) {
  if (!db.CompetitionOpen()) return;
  store::Isam& isam = db.isam();
  store::FileBlock* b = db.block(FileKind::KV);
  KVRec t;
  // Reads straight from the file from record 1 up to FileLen, skipping failed reads and unused
  // records.
  for (int32_t n = 1, len = isam.FileLen(b); n < len; ++n) {
    isam.GetRec(b, n, t.data());
    if (!isam.IsamSucceeded() || !t.inUse()) continue;
    const KVRec expected = WithStatistics(t, ClassForStatistics(db, t.ClassNdx()));
    // Compares the joined text of all seven totals, so any differing field gives one breach that
    // shows both lines.
    if (Totals(expected) != Totals(t))
      breaches.push_back("lag \"" + t.Snr() + ansi("\": statistiken (S V O F + - p) ") + Totals(t) +
                         ansi(" men listan ger ") + Totals(expected));
  }
}

std::vector<std::string> CheckLeague(league::LeagueDb& db) {
  std::vector<std::string> breaches = league::CheckCompetition(db);
  CheckStatistics(db, breaches);
  return breaches;
}

NamedBreaches CheckAndName(league::LeagueDb& db) {
  NamedBreaches out;
  // CheckCompetition lists the index breaches first; everything after them is derived data.
  const size_t index = league::CheckIndexes(db).size();
  out.breaches = CheckLeague(db);
  // For example, 2 index breaches among 5 found give rebuild and repair both true; 2 among 2 give
  // rebuild only.
  out.rebuild = index > 0;
  out.repair = out.breaches.size() > index;
  return out;
}

}  // namespace ligora
