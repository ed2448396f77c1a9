#pragma once
// The team-list builder on the open competition of the league database.
#include <cstdint>
#include <optional>
#include <string>

#include "league/LeagueDb.h"
#include "league/Transaction.h"
#include "results/TeamList.h"

namespace ligora {

// Reads and writes records by number, by value: the database's record buffers and current
// records, which a dialog may be editing, are left as they are.
//
// Make one per command and drop it before the data changes: its version is fixed for its
// life (the database keeps no change count), so a builder reuses a list only within it.
class LeagueTeamSource : public TeamListSource {
 public:
  explicit LeagueTeamSource(league::LeagueDb& db);
  LeagueTeamSource(const LeagueTeamSource&) = delete;
  LeagueTeamSource& operator=(const LeagueTeamSource&) = delete;

  int32_t lastTeamRecord() override;
  std::optional<TeamSortData> readTeam(int32_t recNo) override;
  std::optional<std::string> readClassName(int32_t classRec) override;
  std::optional<ClassWinner> readClassWinner(int32_t classRec) override;
  bool writePlace(int32_t teamRec, int16_t plats) override;
  bool writeClassWinner(int32_t classRec, const ClassWinner& winner) override;
  // One transaction for a build's places and winners: one commit rather than one per team.
  void beginWrites() override { writes_.emplace(db_); }
  [[nodiscard]] bool endWrites(bool ok) override;
  std::pair<int16_t, int16_t> readClassPoints(int32_t classRec) override;
  // The rules file of the open competition (StandingsRules.h).
  StandingsRulesLoad standingsRules() override;
  uint64_t version() override { return version_; }

 private:
  league::LeagueDb& db_;
  uint64_t version_;
  std::optional<league::Transaction> writes_;
};

// Stores `rules` as the open competition's standings rules, then writes every class's places
// and winner under them, so the stored table never lags behind its rules. saveError: 0, or the
// errno of the failed write (nothing else done then); placesWritten: false when a place or
// winner could not be written (told through `messages`).
struct RulesApplied {
  int saveError = 0;
  bool placesWritten = false;
};
[[nodiscard]] RulesApplied ApplyStandingsRules(league::LeagueDb& db, Messages& messages,
                                               const StandingsRules& rules);

}  // namespace ligora
