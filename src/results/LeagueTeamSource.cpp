/*
 * Connects the team-list builder to the league database: it reads team and class records by
 * number, writes places and class winners back, and groups those writes into one transaction
 * between beginWrites and endWrites. Each instance takes a fresh version from a counter shared by
 * the whole process, so a builder never takes a list made through an earlier source as still
 * current. ApplyStandingsRules stores the rules and then rebuilds the standings through a new
 * source.
 */
#include "results/LeagueTeamSource.h"

#include <atomic>

#include "results/TeamStats.h"

namespace ligora {
namespace {

using league::FileKind;

// Starts at 0 and is pre-incremented, so the first source gets version 1. Being atomic, it never
// hands two sources the same number.
std::atomic<uint64_t> generation{0};

}  // namespace

LeagueTeamSource::LeagueTeamSource(league::LeagueDb& db) : db_(db), version_(++generation) {}

int32_t LeagueTeamSource::lastTeamRecord() {
  // The last record number is one less than the team file's length; with no competition open there
  // are no teams to walk.
  return db_.CompetitionOpen() ? db_.FileLen(FileKind::KV) - 1 : 0;
}

std::optional<TeamSortData> LeagueTeamSource::readTeam(int32_t recNo) {
  const std::optional<league::KVRec> t = db_.Team(recNo);
  if (!t) return std::nullopt;
  return SortDataOf(*t);
}

std::optional<std::string> LeagueTeamSource::readClassName(int32_t classRec) {
  const std::optional<league::KlassRec> k = db_.Klass(classRec);
  if (!k) return std::nullopt;
  return k->Bet();
}

std::optional<ClassWinner> LeagueTeamSource::readClassWinner(int32_t classRec) {
  const std::optional<league::KlassRec> k = db_.Klass(classRec);
  if (!k) return std::nullopt;
  return ClassWinner{k->SegrPoints(), k->SegrNdx()};
}

std::pair<int16_t, int16_t> LeagueTeamSource::readClassPoints(int32_t classRec) {
  const std::optional<league::KlassRec> k = db_.Klass(classRec);
  // A class that cannot be read falls back to 2 points for a win and 1 for the other result.
  if (!k) return {2, 1};
  return {k->pointsforwin(), k->pointsforsame()};
}

StandingsRulesLoad LeagueTeamSource::standingsRules() {
  if (!db_.CompetitionOpen()) return {};
  return LoadStandingsRules(db_.isam().fileSystem(), db_.dataDir(), db_.CurrentCompetition());
}

bool LeagueTeamSource::writePlace(int32_t teamRec, int16_t plats) {
  std::optional<league::KVRec> t = db_.Team(teamRec);
  if (!t) return false;
  t->setPlats(plats);
  return db_.StoreTeam(teamRec, *t);
}

bool LeagueTeamSource::writeClassWinner(int32_t classRec, const ClassWinner& winner) {
  std::optional<league::KlassRec> k = db_.Klass(classRec);
  if (!k) return false;
  k->setSegrPoints(winner.points);
  k->setSegrNdx(winner.teamRec);
  return db_.StoreKlass(classRec, *k);
}

bool LeagueTeamSource::endWrites(bool ok) {
  // Without a beginWrites there is no transaction, and the caller's verdict passes through
  // unchanged.
  if (!writes_) return ok;
  const bool stood = writes_->Finish(ok);
  // Dropping the finished transaction lets a later beginWrites emplace a new one.
  writes_.reset();
  return stood;
}

RulesApplied ApplyStandingsRules(league::LeagueDb& db, Messages& messages,
                                 const StandingsRules& rules) {
  RulesApplied r;
  r.saveError =
      SaveStandingsRules(db.isam().fileSystem(), db.dataDir(), db.CurrentCompetition(), rules);
  // A rules file that could not be saved stops the function before any place is written, so the
  // table still matches the rules as stored.
  if (r.saveError != 0) return r;
  TeamListBuilder builder(messages);
  std::vector<int32_t> list;
  LeagueTeamSource source(db);
  // Only the success of the place and winner writes is kept; the sorted list itself is discarded.
  r.placesWritten = builder.BuildTeamList(source, {0, SortKind::kStandings}, list);
  return r;
}

}  // namespace ligora
