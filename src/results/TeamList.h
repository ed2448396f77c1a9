#pragma once
// The team-list builder: the teams of one class (or all classes) in a chosen order. With the
// standings order it also ranks the teams, writing each team's place (Plats) and the class
// winner (SegrPoints, SegrNdx).
//
// Order of the standings (sort kind 3), per class (classes by name, then record number):
//   1. points, highest first; 2. the competition's tie-breakers (StandingsRules.h; by default
//   scored minus conceded, highest first; the order itself in StandingsOrder.h); 3. record
//   number. Teams without points (nPoints above 9998) follow the ranked teams, by record number.
// Teams equal on points and every rule share a place and the next team gets its position:
// 1, 2, 2, 4.
// Among equals the team with the lower record number (the one registered first) comes first
// and is the class winner; every order is a stable sort on record number. Points and
// differences compare as numbers over their whole range. A team with a negative place is
// out of the table: it keeps its place and the others are numbered as if it were absent. A
// class without a ranked team gets no winner (SegrPoints 9999, SegrNdx 0).
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/Messages.h"
#include "common/Progress.h"
#include "results/StandingsRules.h"
#include "results/TeamStatistics.h"

namespace ligora {

namespace SortKind {
constexpr int32_t kRecordNumber = 0;    // also any kind not listed here
constexpr int32_t kClub = 1;            // team name, then record number
constexpr int32_t kRanking = 2;         // ranking number, 0 last
constexpr int32_t kStandings = 3;       // class, then the standings order; writes places
constexpr int32_t kClassAndNumber = 6;  // class, then team number
}  // namespace SortKind

constexpr int16_t kPlaceUnranked = 999;      // Plats of a team without points
constexpr int16_t kWinnerPointsNone = 9999;  // SegrPoints of a class without a winner

// What the builder reads of a team record.
struct TeamSortData {
  int32_t classNdx = 0;
  std::string klubb;
  int16_t iSNr = 0;
  int16_t rnr = 0;
  int16_t plats = 0;
  int16_t nPoints = 0;
  int16_t nV = 0;
  int16_t nL = 0;
  int16_t nWon = 0;
  int16_t nLost = 0;
  std::vector<EncounterScore> matches;  // for head to head
};

struct ClassWinner {
  int16_t points = kWinnerPointsNone;
  int32_t teamRec = 0;
  friend bool operator==(const ClassWinner&, const ClassWinner&) = default;
};

// The builder's view of the open competition's team and class files.
class TeamListSource {
 public:
  virtual ~TeamListSource() = default;
  // Highest team record number that may be in use (the team file's length - 1).
  virtual int32_t lastTeamRecord() = 0;
  // nullopt for a record that is deleted or out of range.
  virtual std::optional<TeamSortData> readTeam(int32_t recNo) = 0;
  virtual std::optional<std::string> readClassName(int32_t classRec) = 0;
  virtual std::optional<ClassWinner> readClassWinner(int32_t classRec) = 0;
  virtual bool writePlace(int32_t teamRec, int16_t plats) = 0;
  virtual bool writeClassWinner(int32_t classRec, const ClassWinner& winner) = 0;
  // The places and winners of one build are written as one change: begun before the first
  // write, ended with the writes' outcome (false when they do not stand).
  virtual void beginWrites() {}
  [[nodiscard]] virtual bool endWrites(bool ok) { return ok; }
  // The class's points for a win and a draw (head to head counts with them).
  virtual std::pair<int16_t, int16_t> readClassPoints(int32_t /*classRec*/) { return {2, 1}; }
  // The competition's tie-breakers; a problem is told once per build.
  virtual StandingsRulesLoad standingsRules() { return {}; }
  // Changes whenever a team or class record is written, added or deleted, and when another
  // competition is opened: the builder reuses its last list only while this stays the same.
  virtual uint64_t version() = 0;
};

struct TeamSelection {
  int32_t classRec = 0;  // 0 = all classes
  int32_t sortKind = SortKind::kRecordNumber;
  friend bool operator==(const TeamSelection&, const TeamSelection&) = default;
};

class TeamListBuilder {
 public:
  explicit TeamListBuilder(Messages& messages, Progress* progress = nullptr)
      : messages_(messages), progress_(progress) {}

  // Team record numbers of the selection in order. Deleted records and records that cannot be
  // read are left out. False, with the user told, when a place or class winner could not be
  // written, or when memory ran out for the sort (the list then is in record-number order and
  // no place is written); the list is complete either way.
  bool BuildTeamList(TeamListSource& source, const TeamSelection& selection,
                     std::vector<int32_t>& result);

  // Forget the cached lists, e.g. after the data was changed behind the source's back.
  void invalidate() { cacheValid_ = haveLastList_ = false; }

 private:
  struct Entry {
    int32_t recNo;
    int32_t classNdx;
  };
  void rebuildAll(TeamListSource& source);
  struct Team {
    int32_t recNo;
    TeamSortData data;
  };
  bool rankClass(TeamListSource& source, const std::vector<const Team*>& teams,
                 const std::vector<int16_t>& places, const std::string& className);

  Messages& messages_;
  Progress* progress_;
  bool cacheValid_ = false;  // all_ and, when haveLastList_, lastList_ match version_
  uint64_t version_ = 0;
  std::vector<Entry> all_;
  bool haveLastList_ = false;
  TeamSelection lastSelection_;
  std::vector<int32_t> lastList_;
};

}  // namespace ligora
