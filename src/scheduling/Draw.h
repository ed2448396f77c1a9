#pragma once
// The draw ("spelfördelning"): every round-robin match of every class put into a play time.
//
// Plain arrays in, plain arrays out: the league database is read before the draw
// (DrawSetup.h) and the schedule file written after it (ScheduleFile.h). The stages, in order:
//   A  BuildMatchSequence   the matches of all classes, class by class, in pairing order
//   B  CountClassMatches    the classes of the sequence by their match count, largest first
//   C  SpreadClasses        each class's matches spread evenly along the sequence (random)
//   D  AssignPlayTimes      the sequence walked into the play times in key order,
//                           gamesPerTime matches each; a match that does not fit waits; when
//                           the play times run out, placeholders ("Ändrtid031") follow
//   E  FixOverflowTimes     placeholder matches moved into real play times with room
//   F  SwapOverflowMatches  placeholder matches swapped with the last match of a real one
//   G  Refine               E, then refineSteps - 1 times F and E
//
// Rules that hold after D and after every repair (the property test checks them on the file):
//   1. every match of every class is in exactly one slot; a class's matches are its pairs in
//      pairing order, whatever position they took in the sequence;
//   2. a team plays at most once per date block: consecutive real play times with the same
//      date key (the first 10 characters of DateTid, or 16 without onePerDate); every
//      placeholder is a block of its own;
//   3. no team plays at a real play time that the mask forbids it (placeholders have no date);
//   4. a play time's slots 1..nG hold its matches, nG <= gamesPerTime, the others are (0, 0).
// The random generator is the only source of chance: one seed reproduces the whole draw.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/Clock.h"
#include "scheduling/Mask.h"
#include "scheduling/PairOrder.h"

namespace ligora::scheduling {

constexpr int32_t kMaxClasses = 10;
constexpr int32_t kMaxClassTeams = 16;
constexpr int32_t kMaxTeams = 160;
constexpr int32_t kMaxMatches = 4800;
constexpr int32_t kMaxTimes = 4800;
constexpr int32_t kMaxGamesPerTime = 16;
constexpr int32_t kMaxRefineSteps = 10;

// One class of the draw (Lrec.classes[c]).
struct ClassEntry {
  int32_t teams = 0;     // the class's lagCount
  int32_t games = 0;     // its GameCount0
  int32_t played = 0;    // matches paired so far in stage D
  int32_t classNdx = 0;  // the class record's number
};

// The settings and counters of one draw (Lrec). Paths are file-system paths (UTF-8).
struct DrawSettings {
  std::string maskFile;  // empty: no mask
  std::string outFile;
  int32_t gamesPerTime = 0;
  int32_t maxGamesPerTime = 0;
  int32_t gameCount = 0;
  int32_t maxTimes = 0;
  int32_t timeCount = 0;
  int32_t registeredTimes = 0;
  int32_t classCount = 0;
  int32_t maxClasses = 0;
  int32_t teamCount = 0;
  int32_t maxTeams = 0;
  int32_t roundOrder = 0;  // 1: even rounds reversed; 2: repeated
  int32_t homeAway = 0;    // 1: home and away swapped in even rounds; 2: not
  int32_t onePerDate = 0;  // 1: one match per team and date; 0: per date and time
  int32_t refineSteps = 0;
  std::array<ClassEntry, kMaxClasses + 1> classes{};  // 1..classCount
  bool listUnplaced = false;  // list the matches left in placeholders (not stored)
};

// What the draw reads of the database: per class entry its name and its teams' numbers in
// ascending order; the play times in key order.
struct DrawClass {
  std::string name;                  // cp1252
  std::vector<int16_t> teamNumbers;  // iSNr, ascending
  std::vector<std::string> teamNames;  // cp1252, as printed; beside teamNumbers
};
struct PlayTimeRecord {
  std::string dateTid;  // cp1252, at most 16
  std::string chief;    // cp1252, at most 56
};

// A play time of the result (TSpelTid).
struct SpelTid {
  std::string dateTid;
  std::string chief;
  bool placeholder = false;  // made by the draw when the registered play times ran out
  int32_t nG = 0;
  std::array<TeamPair, kMaxGamesPerTime + 1> G{};  // slots 1..16 (team numbers)

  // DateTid, a comma and Chief: the play time's line in the schedule file.
  std::string Inf() const;
};

// The date key that groups play times into blocks (rule 2).
std::string DateKey(const SpelTid& t, int32_t onePerDate);

// One entry of the match sequence (KVArr).
struct SeqMatch {
  int32_t klass = 0;  // class entry 1..classCount
  int32_t home = 0;   // team numbers
  int32_t away = 0;
  int32_t ord = 0;  // first position; +10000 once stage C has fixed the entry
};

// One class of the sequence with its match count (KlasSetArr).
struct ClassCount {
  int32_t count = 0;
  int32_t klass = 0;
};

// What the repair stages need to know of the draw.
struct RepairRules {
  int32_t gamesPerTime = 0;
  int32_t onePerDate = 0;
  const Mask* mask = nullptr;  // nullptr: no mask
};

// The repair stages over one result list. The list's date groups (consecutive real play times
// with equal date keys) and who plays in each are worked out once and kept in step by every
// move, so the runs of stage G share them.
class Repair {
 public:
  Repair(std::vector<SpelTid>& times, const RepairRules& rules);
  // Stage E: each placeholder match, last slot first, into the first play time with room of
  // the first group where neither team plays and the mask lets both play; the placeholder is
  // then compacted. True when a match moved.
  bool FixOverflowTimes();
  // Stage F: each placeholder match, last slot first, swapped with the last match of the first
  // play time of the first group where neither team plays, unless that play time is empty,
  // the mask forbids it, or the match coming back would give a team of it two matches in the
  // placeholder (then the next group is tried). Returns whether the list holds a placeholder.
  bool SwapOverflowMatches();

 private:
  struct Group {
    size_t first = 0, last = 0;  // inclusive, indices into the list
  };
  struct Columns {
    size_t home = 0, away = 0;
  };
  Columns columns(const TeamPair& m) const;
  bool plays(size_t g, Columns c) const;
  void add(size_t g, Columns c, int delta);
  // The mask as stage D applies it: a real play time (index into the list) that forbids
  // either team.
  bool forbidden(size_t i, Columns c);
  // Each match of a placeholder, last slot first, offered to the date groups where neither of
  // its teams plays, in list order, until `tryGroup(slot, match, columns, group)` takes it.
  template <typename TryGroup>
  void eachPlaceholderMatch(SpelTid& ph, TryGroup tryGroup);

  std::vector<SpelTid>& times_;
  RepairRules rules_;
  std::vector<int32_t> teams_;  // every team number of the list, ascending: the columns
  std::vector<Group> groups_;
  std::vector<uint8_t> plays_;  // group x column: matches of the team in the group
  std::vector<int32_t> room_;   // per group: its play times with a free slot
  std::vector<std::vector<uint8_t>> forbiddenAt_;  // per play time, by column (made when asked)
  int32_t capacity_ = 1;
};

// One run of stage E or F on a list.
bool FixOverflowTimes(std::vector<SpelTid>& times, const RepairRules& rules);
bool SwapOverflowMatches(std::vector<SpelTid>& times, const RepairRules& rules);

class Draw {
 public:
  // `classes[c - 1]` belongs to settings.classes[c]. The mask, when given, must outlive the draw.
  Draw(const DrawSettings& settings, std::vector<DrawClass> classes,
       std::vector<PlayTimeRecord> playTimes, const Mask* mask);

  // Stage A; `onClass(c)` is told before class entry c is built (for a progress line).
  void BuildMatchSequence(const std::function<void(int32_t c)>& onClass = {});
  void CountClassMatches();         // B, only when n > 1
  void SpreadClasses(Random& rnd);  // C, only when n > 1
  void AssignPlayTimes();           // D
  void Refine();                    // G (E and F)
  // A to G in order.
  void Run(Random& rnd);

  const DrawSettings& settings() const { return lrec_; }
  int32_t n() const { return static_cast<int32_t>(seq_.size()) - 1; }
  // Entries 1..n (entry 0 is unused).
  const std::vector<SeqMatch>& sequence() const { return seq_; }
  const std::vector<ClassCount>& classCounts() const { return klasSet_; }
  const std::vector<SpelTid>& result() const { return result_; }
  // Stage A's warnings: classes of more than 16 teams, left out (cp1252).
  const std::vector<std::string>& warnings() const { return warnings_; }
  // How often the repair stages ran (for the tests of stage G).
  int fixRuns() const { return fixRuns_; }
  int swapRuns() const { return swapRuns_; }

  struct Counts {
    int32_t playTimes = 0, placeholders = 0, matches = 0, placeholderMatches = 0;
  };
  Counts counts() const;

 private:
  // A team's column in the stages' tables, -1 for a team not in the draw.
  int16_t column(int32_t team) const;

  DrawSettings lrec_;
  std::vector<DrawClass> classes_;
  std::vector<PlayTimeRecord> playTimes_;
  const Mask* mask_;
  std::array<std::array<int32_t, kMaxClassTeams + 1>, kMaxClasses + 1> serieLnr_{};
  std::array<int32_t, kMaxClasses + 1> pairTeams_{};  // teams found per class entry
  std::vector<SeqMatch> seq_{1};
  std::vector<ClassCount> klasSet_;
  std::vector<SpelTid> result_;
  std::vector<std::string> warnings_;
  std::vector<int32_t> numbers_;  // the draw's team numbers, ascending: the columns
  std::array<std::array<int16_t, kMaxClassTeams + 1>, kMaxClasses + 1> serieColumn_{};
  int fixRuns_ = 0, swapRuns_ = 0;
};

}  // namespace ligora::scheduling
