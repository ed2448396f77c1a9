#include "results/LeagueTeamSource.h"

#include <atomic>
#include <cstring>

#include "results/TeamStats.h"

namespace ligora {
namespace {

using league::FileKind;

std::atomic<uint64_t> generation{0};

}  // namespace

LeagueTeamSource::LeagueTeamSource(league::LeagueDb& db)
    : db_(db),
      version_(++generation),
      savedTeam_(db.kv()),
      savedClass_(db.klass()),
      savedTeamRef_(db.ref(FileKind::KV)),
      savedClassRef_(db.ref(FileKind::Klass)) {}

LeagueTeamSource::~LeagueTeamSource() {
  restore();
}

// Current records back first (reading a team also reads its class), then the bytes, which
// may hold edits not yet stored.
void LeagueTeamSource::restore() {
  if (!touched_) return;
  for (FileKind k : {FileKind::KV, FileKind::Klass}) {
    int32_t ref = k == FileKind::KV ? savedTeamRef_ : savedClassRef_;
    auto find = [&](int mode) {
      return k == FileKind::KV ? db_.FindKV(mode, "", ref) : db_.FindKlass(mode, "", ref);
    };
    if (ref > 0)
      find(league::kByNumber);
    else if (db_.ref(k) != 0 && db_.lastKey(k).empty())
      find(league::kClearKey);  // nothing was current: leave nothing current
  }
  std::memcpy(db_.kv().data(), savedTeam_.data(), league::KVRec::kSize);
  std::memcpy(db_.klass().data(), savedClass_.data(), league::KlassRec::kSize);
}

bool LeagueTeamSource::findTeam(int32_t recNo) {
  if (recNo < 1 || recNo > lastTeamRecord()) return false;
  touched_ = true;
  return db_.FindKV(league::kByNumber, "", recNo);
}

bool LeagueTeamSource::findClass(int32_t classRec) {
  if (classRec < 1 || classRec >= db_.FileLen(FileKind::Klass)) return false;
  touched_ = true;
  return db_.FindKlass(league::kByNumber, "", classRec);
}

int32_t LeagueTeamSource::lastTeamRecord() {
  return db_.CompetitionOpen() ? db_.FileLen(FileKind::KV) - 1 : 0;
}

std::optional<TeamSortData> LeagueTeamSource::readTeam(int32_t recNo) {
  if (!findTeam(recNo)) return std::nullopt;
  return SortDataOf(db_.kv());
}

std::optional<std::string> LeagueTeamSource::readClassName(int32_t classRec) {
  if (!findClass(classRec)) return std::nullopt;
  return db_.klass().Bet();
}

std::optional<ClassWinner> LeagueTeamSource::readClassWinner(int32_t classRec) {
  if (!findClass(classRec)) return std::nullopt;
  return ClassWinner{db_.klass().SegrPoints(), db_.klass().SegrNdx()};
}

std::pair<int16_t, int16_t> LeagueTeamSource::readClassPoints(int32_t classRec) {
  if (!findClass(classRec)) return {2, 1};
  return {db_.klass().pointsforwin(), db_.klass().pointsforsame()};
}

StandingsRulesLoad LeagueTeamSource::standingsRules() {
  if (!db_.CompetitionOpen()) return {};
  return LoadStandingsRules(db_.isam().fileSystem(), db_.dataDir(), db_.CurrentCompetition());
}

bool LeagueTeamSource::writePlace(int32_t teamRec, int16_t plats) {
  if (!findTeam(teamRec)) return false;
  db_.kv().setPlats(plats);
  return db_.UpdateKV();
}

bool LeagueTeamSource::writeClassWinner(int32_t classRec, const ClassWinner& winner) {
  if (!findClass(classRec)) return false;
  db_.klass().setSegrPoints(winner.points);
  db_.klass().setSegrNdx(winner.teamRec);
  return db_.UpdateKlass();
}

}  // namespace ligora
