/*
 * Checks the open competition's class, team and play-time files without changing them, collecting
 * one cp1252 text per disagreement. liveRecords reads each file's records directly, and checkFile
 * compares them with a walk of index 1 and with the store's counts. CheckCompetition first runs
 * those index checks. It then recounts the teams and played matches, compares them with each
 * class's counters and the class sums with the competition record, and leaves the match slots to
 * CheckMatches.
 */
#include "league/Check.h"

#include <map>
#include <set>
#include <utility>

#include "common/Bytes.h"
#include "common/Cp1252.h"
#include "common/TextUtils.h"
#include "league/GamesLeft.h"
#include "league/MatchCheck.h"

namespace ligora::league {
namespace {

constexpr char q = '"';

// The key of a record starts at keyOff in its raw bytes and is at most keyMax characters long.
// This lets a record's key be rebuilt without the record buffers of LeagueDb.
struct FileFacts {
  const char* name;
  FileKind kind;
  size_t keyOff;
  size_t keyMax;
};

constexpr FileFacts kFiles[] = {
    {"klass", FileKind::Klass, KlassRec::oBet, 22},
    {"kv", FileKind::KV, KVRec::oSnr, 4},
    {"game", FileKind::Game, GameRec::oDateTid, 16},
};

int32_t recordLength(FileKind k) {
  switch (k) {
    case FileKind::Klass: return KlassRec::kSize;
    case FileKind::KV: return KVRec::kSize;
    default: return GameRec::kSize;
  }
}

// Live records by number with their key, read straight from the file.
std::map<int32_t, std::string> liveRecords(LeagueDb& db, const FileFacts& f,
                                           std::vector<std::string>& breaches) {
  std::map<int32_t, std::string> live;
  store::Isam& isam = db.isam();
  store::FileBlock* b = db.block(f.kind);
  const int32_t len = isam.FileLen(b);
  std::vector<unsigned char> rec(static_cast<size_t>(recordLength(f.kind)));
  // Record numbers run from 1 to FileLen-1, the same range that LeagueDb::readRecord accepts.
  for (int32_t n = 1; n < len; ++n) {
    isam.GetRec(b, n, rec.data());
    if (!isam.IsamSucceeded()) {
      breaches.push_back(f.name + std::string(": post ") + std::to_string(n) + ansi(" kan inte läsas"));
      continue;
    }
    // Non-zero first four bytes (DataStatus) mark a deleted record; an added record has them
    // zeroed.
    if (getLE<int32_t>(rec.data()) != 0) continue;
    ByteRecord r(rec.data(), rec.size());
    // The key is cut to 30 characters so it can be compared with the text the index walk returns.
    live[n] = Cut(r.getStr(f.keyOff, f.keyMax), 30);
  }
  return live;
}

void checkFile(LeagueDb& db, const FileFacts& f, std::vector<std::string>& breaches) {
  store::Isam& isam = db.isam();
  store::FileBlock* b = db.block(f.kind);
  const std::map<int32_t, std::string> live = liveRecords(db, f, breaches);
  if (static_cast<int32_t>(live.size()) != isam.UsedRecs(b))
    breaches.push_back(f.name + std::string(": ") + std::to_string(live.size()) +
                       ansi(" poster i bruk men UsedRecs ") + std::to_string(isam.UsedRecs(b)));

  std::set<std::pair<std::string, int32_t>> indexed;
  isam.ClearKey(b, 1);
  int32_t ref = 0;
  std::string key;
  // The walk stops when NextKey fails. The guard caps it at 1001 more steps than there are live
  // records, so an index that loops back on itself cannot hang the check.
  for (size_t guard = 0; guard <= live.size() + 1000; ++guard) {
    isam.NextKey(b, 1, ref, key);
    if (!isam.IsamSucceeded()) break;
    indexed.insert({key, ref});
    auto it = live.find(ref);
    if (it == live.end())
      breaches.push_back(f.name + std::string(": nyckel ") + q + key + q + ansi(" pekar på post ") +
                         std::to_string(ref) + ansi(" som inte är i bruk"));
    else if (it->second != key)
      breaches.push_back(f.name + std::string(": nyckel ") + q + key + q + " till post " +
                         std::to_string(ref) + ansi(" som har nyckeln ") + q + it->second + q);
  }
  // A failure of class 1 is the normal end of the walk; any other failure means the index could
  // not be read to its end.
  if (!isam.IsamSucceeded() && isam.IsamErrorClass() != 1)
    breaches.push_back(f.name + std::string(": indexet kan inte läsas igenom"));
  // Each live record must appear in the index as its exact key and number pair; a key pointing
  // elsewhere does not count.
  for (const auto& [n, k] : live)
    if (!indexed.count({k, n}))
      breaches.push_back(f.name + std::string(": post ") + std::to_string(n) + " (" + q + k + q +
                         ansi(") saknas i indexet"));
  // indexed is a set, so a key and number pair met twice in the walk counts once and shows up as a
  // difference here.
  if (isam.UsedKeys(b, 1) != static_cast<int32_t>(indexed.size()))
    breaches.push_back(f.name + std::string(": indexet räknar ") + std::to_string(isam.UsedKeys(b, 1)) +
                       ansi(" nycklar men har ") + std::to_string(indexed.size()));
}

}  // namespace

std::vector<std::string> CheckIndexes(LeagueDb& db) {
  std::vector<std::string> breaches;
  // Without an open competition there are no files to compare, so nothing is reported.
  if (!db.CompetitionOpen()) return breaches;
  for (const auto& f : kFiles) checkFile(db, f, breaches);
  return breaches;
}

std::vector<std::string> CheckCompetition(LeagueDb& db) {
  std::vector<std::string> breaches;
  if (!db.CompetitionOpen()) {
    breaches.push_back(ansi("ingen tävling är öppen"));
    return breaches;
  }
  breaches = CheckIndexes(db);

  store::Isam& isam = db.isam();
  // Teams per class, from the team records themselves.
  std::map<int32_t, int32_t> teamsOfClass;
  {
    store::FileBlock* b = db.block(FileKind::KV);
    KVRec t;
    for (int32_t n = 1, len = isam.FileLen(b); n < len; ++n) {
      isam.GetRec(b, n, t.data());
      if (isam.IsamSucceeded() && t.inUse()) ++teamsOfClass[t.ClassNdx()];
    }
  }
  // Matches left to play, recounted from the play times' slots.
  const std::map<int32_t, int32_t> played = PlayedMatchesByClass(db);
  int32_t sumTeams = 0, sumGames0 = 0, sumGames = 0;
  store::FileBlock* b = db.block(FileKind::Klass);
  KlassRec k;
  for (int32_t n = 1, len = isam.FileLen(b); n < len; ++n) {
    isam.GetRec(b, n, k.data());
    if (!isam.IsamSucceeded() || !k.inUse()) continue;
    const std::string name = "klass " + std::string(1, q) + k.Bet() + q;
    // Erasing the class's entry leaves in teamsOfClass only the teams whose class record is
    // missing or deleted; these are reported after the loop.
    const int32_t teams = teamsOfClass[n];
    teamsOfClass.erase(n);
    if (k.lagCount() != teams)
      breaches.push_back(name + ": lagCount " + std::to_string(k.lagCount()) + " men " +
                         std::to_string(teams) + " lag");
    // Every pair of teams meets once per round. For example, 4 teams and 2 rounds give 4*3*2/2 =
    // 12 matches.
    const int32_t games0 = k.lagCount() * (k.lagCount() - 1) * k.RoundCount() / 2;
    if (k.GameCount0() != games0)
      breaches.push_back(name + ": GameCount0 " + std::to_string(k.GameCount0()) + ansi(" men lagCount och RoundCount ger ") +
                         std::to_string(games0));
    const auto p = played.find(n);
    const int16_t left = GamesLeft(k.GameCount0(), p == played.end() ? 0 : p->second);
    if (k.gameCount() != left)
      breaches.push_back(name + ": gameCount " + std::to_string(k.gameCount()) +
                         ansi(" men omräkningen från speltiderna ger ") + std::to_string(left));
    // The sums use the stored class counters, not the recounts, so the competition record is
    // checked only against its classes.
    sumTeams += k.lagCount();
    sumGames0 += k.GameCount0();
    sumGames += k.gameCount();
  }
  for (const auto& [classNdx, teams] : teamsOfClass)
    breaches.push_back(std::to_string(teams) + ansi(" lag hör till klasspost ") + std::to_string(classNdx) +
                       ansi(" som inte finns"));

  const InfoRec& info = db.info();
  auto sum = [&](const char* field, int32_t stored, int32_t expected) {
    if (stored != expected)
      breaches.push_back(ansi("tävlingen: ") + field + " " + std::to_string(stored) +
                         ansi(" men klassernas summa är ") + std::to_string(expected));
  };
  sum("lagCount", info.lagCount(), sumTeams);
  sum("GameCount0", info.GameCount0(), sumGames0);
  sum("gameCount", info.gameCount(), sumGames);
  CheckMatches(db, breaches);
  return breaches;
}

}  // namespace ligora::league
