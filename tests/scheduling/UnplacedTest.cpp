// The list of unplaced matches: the reasons on hand-made result lists, the order and names of
// the list, and the list of real draws against their placeholder play times.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "common/Clock.h"
#include "common/Cp1252.h"
#include "scheduling/Draw.h"
#include "scheduling/Mask.h"
#include "scheduling/Unplaced.h"

namespace ligora::scheduling {
namespace {

// The name is converted with ansi, and a name holding "Ändrtid" marks a placeholder. That is how
// the cases below tell placeholders from real play times. Matches fill G from index 1, and nG
// counts them.
SpelTid Time(const char* dateTid, std::vector<TeamPair> matches) {
  SpelTid t;
  t.dateTid = ansi(dateTid);
  t.placeholder = t.dateTid.find(ansi("Ändrtid")) != std::string::npos;
  for (const TeamPair& m : matches) t.G[static_cast<size_t>(++t.nG)] = m;
  return t;
}

// Names with Swedish letters are converted with ansi because ReasonText and TeamText results are
// compared after cp1252ToUtf8.
const std::vector<DrawClass> kOneClass = {
    {"Herrar", {11, 12, 13, 14}, {"Smashers", "Bollkrok", ansi("Fjädern"), ansi("Nätet")}}};

// In each case match 11-12 waits in a placeholder. The reason depends on which dates and play
// times the other matches, gamesPerTime, onePerDate and the mask leave free.
TEST(Unplaced, ReasonsFromTheFinalList) {
  struct Case {
    const char* name;
    std::vector<SpelTid> times;
    int32_t gamesPerTime;
    int32_t onePerDate;
    std::vector<std::string> mask;
    const char* reason;
  } const cases[] = {
      {"a team plays on every date",
       {Time("2024-09-02 18:00", {{11, 13}}), Time("2024-09-09 18:00", {{14, 11}}),
        Time("Ändrtid003", {{11, 12}})},
       2,
       1,
       {},
       "Lag 11 Smashers har inget ledigt datum kvar"},
      {"the mask keeps a team out of every play time of the free date",
       {Time("2024-09-02 18:00", {}), Time("2024-09-02 19:00", {}), Time("Ändrtid003", {{11, 12}})},
       2,
       1,
       {"12,2024-09-02"},
       "Lag 12 Bollkrok har inget ledigt datum kvar"},
      {"both teams without a free date",
       {Time("2024-09-02 18:00", {{11, 13}, {14, 12}}), Time("Ändrtid002", {{11, 12}})},
       2,
       1,
       {},
       "Lag 11 Smashers och lag 12 Bollkrok har inget ledigt datum kvar"},
      {"free on different dates",
       {Time("2024-09-02 18:00", {{11, 13}}), Time("2024-09-09 18:00", {{12, 14}}),
        Time("Ändrtid003", {{11, 12}})},
       2,
       1,
       {},
       "lagen har inget gemensamt ledigt datum"},
      {"free on one date, but the mask parts them by play time",
       {Time("2024-09-02 18:00", {}), Time("2024-09-02 19:00", {}), Time("Ändrtid003", {{11, 12}})},
       2,
       1,
       {"11,2024-09-02 18", "12,2024-09-02 19"},
       "lagen har inget gemensamt ledigt datum"},
      {"the common free date is full",
       {Time("2024-09-02 18:00", {{13, 14}}), Time("Ändrtid002", {{11, 12}})},
       1,
       1,
       {},
       "alla gemensamma lediga datum är fulla"},
      {"room where the mask lets both play",
       {Time("2024-09-02 18:00", {}), Time("2024-09-02 19:00", {}), Time("Ändrtid003", {{11, 12}})},
       1,
       1,
       {"12,2024-09-02 18"},
       "kan flyttas till 2024-09-02 19:00"},
      {"one match a date: a match at 18:00 takes the whole date",
       {Time("2024-09-02 18:00", {{11, 13}}), Time("2024-09-02 19:00", {}),
        Time("Ändrtid003", {{11, 12}})},
       1,
       1,
       {},
       "Lag 11 Smashers har inget ledigt datum kvar"},
      {"one match a play time: 19:00 is free",
       {Time("2024-09-02 18:00", {{11, 13}}), Time("2024-09-02 19:00", {}),
        Time("Ändrtid003", {{11, 12}})},
       1,
       0,
       {},
       "kan flyttas till 2024-09-02 19:00"},
      {"another placeholder's match does not take a date",
       {Time("2024-09-02 18:00", {}), Time("Ändrtid002", {{11, 13}}),
        Time("Ändrtid003", {{11, 12}})},
       1,
       1,
       {},
       "kan flyttas till 2024-09-02 18:00"},
  };
  // Mask lines name a team with a date, or with a date and an hour, as in "12,2024-09-02 18".
  for (const Case& c : cases) {
    const Mask mask = Mask::FromLines(c.mask);
    // An empty mask list passes a null mask pointer, not an empty Mask.
    const std::vector<UnplacedMatch> list = ListUnplaced(
        c.times, kOneClass, {c.gamesPerTime, c.onePerDate, c.mask.empty() ? nullptr : &mask});
    ASSERT_FALSE(list.empty()) << c.name;
    // The last entry is checked. Where another placeholder also holds a match, its home team is 11
    // as well.
    const UnplacedMatch& m = list.back();
    EXPECT_EQ(m.home.number, 11) << c.name;
    EXPECT_EQ(cp1252ToUtf8(ReasonText(m)), c.reason) << c.name;
  }
}

// Team numbers no class holds are listed last, with class 0 and an empty class name, and the 0-0
// slot is not listed. Herrar comes first although its match follows 23-21 in the same placeholder.
// The 21-22 match on a real date is not listed.
TEST(Unplaced, ListedPerClassWithNamesAndPlaceholder) {
  const std::vector<DrawClass> classes = {
      {"Herrar", {11, 12}, {"Smashers", "Bollkrok"}},
      {"Damer", {21, 22, 23}, {ansi("Fjädern"), ansi("Nätet"), "Racketen"}}};
  const std::vector<SpelTid> times = {Time("2024-09-02 18:00", {{21, 22}}),
                                      Time("Ändrtid002", {{23, 21}, {0, 0}, {11, 12}}),
                                      Time("Ändrtid003", {{22, 23}, {98, 99}})};
  // Four matches a play time, one match a date, no mask.
  const std::vector<UnplacedMatch> list = ListUnplaced(times, classes, {4, 1, nullptr});
  std::vector<std::string> lines;
  for (const UnplacedMatch& m : list)
    lines.push_back(std::to_string(m.klass) + " " + cp1252ToUtf8(m.className) + ": " +
                    cp1252ToUtf8(m.playTime) + " " + cp1252ToUtf8(TeamText(m.home)) + " - " +
                    cp1252ToUtf8(TeamText(m.away)));
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "1 Herrar: Ändrtid002 11 Smashers - 12 Bollkrok",
                       "2 Damer: Ändrtid002 23 Racketen - 21 Fjädern",
                       "2 Damer: Ändrtid003 22 Nätet - 23 Racketen",
                       "0 : Ändrtid003 98 - 99",  // teams no class holds: last, numbers only
                   }));
  // Plural, singular and zero each have their own sentence.
  EXPECT_EQ(cp1252ToUtf8(UnplacedSummary(list.size())), "4 matcher fick ingen speltid.");
  EXPECT_EQ(cp1252ToUtf8(UnplacedSummary(1)), "1 match fick ingen speltid.");
  EXPECT_EQ(cp1252ToUtf8(UnplacedSummary(0)), "Alla matcher fick en speltid.");
  // Without a placeholder there is nothing to list.
  EXPECT_TRUE(
      ListUnplaced({Time("2024-09-02 18:00", {{11, 12}})}, classes, {4, 1, nullptr}).empty());
}

// Real draws on tight leagues: the list holds every placeholder match exactly once, in class
// order; after the repair stages no match is left that could move.
TEST(Unplaced, ListOfRealDrawsIsTheirPlaceholderMatches) {
  // Teams 11, 14, 23 and 35 are kept out by the partial date "2024-09-1".
  std::vector<std::string> maskLines;
  for (int team : {11, 14, 23, 35}) maskLines.push_back(std::to_string(team) + ",2024-09-1");
  const Mask mask = Mask::FromLines(maskLines);
  size_t listed = 0;
  // 12 seeds times two refine settings makes 24 draws.
  for (uint64_t seed = 1; seed <= 12; ++seed)
    for (int32_t refineSteps : {0, 2}) {
      DrawSettings s;
      std::vector<DrawClass> classes;
      const int teams[] = {6, 5, 6};
      for (size_t c = 1; c <= 3; ++c) {
        const int n = teams[c - 1];
        DrawClass dc{"K" + std::to_string(c), {}, {}};
        for (int k = 1; k <= n; ++k) {
          dc.teamNumbers.push_back(static_cast<int16_t>(c * 10 + k));
          dc.teamNames.push_back("Lag" + std::to_string(c * 10 + k));
        }
        // The second field is n*(n-1), a double round robin: 30 matches for six teams, 20 for
        // five.
        s.classes[c] = {n, 2 * n * (n - 1) / 2, 0, static_cast<int32_t>(c)};
        classes.push_back(dc);
      }
      s.classCount = 3;
      s.gamesPerTime = 4;
      s.onePerDate = 1;
      s.refineSteps = refineSteps;
      s.roundOrder = s.homeAway = 1;
      std::vector<PlayTimeRecord> times;
      // 12 dates with 18:00 and 19:00 each gives 24 play times. The day is zero-padded, as in
      // "2024-09-02".
      for (int d = 1; d <= 12; ++d)
        for (const char* t : {"18:00", "19:00"})
          times.push_back(
              {"2024-09-" + std::string(d < 10 ? "0" : "") + std::to_string(d) + " " + t, ""});
      Draw draw(s, classes, times, &mask);
      SeededRandom rnd(seed);
      draw.Run(rnd);

      // Counting by (home, away) turns the check at 566 into multiset equality, so a match listed
      // twice or left out fails it.
      std::map<std::pair<int32_t, int32_t>, int> placeholderMatches;
      for (const SpelTid& t : draw.result())
        for (int32_t j = 1; t.placeholder && j <= t.nG; ++j)
          ++placeholderMatches[{t.G[static_cast<size_t>(j)].home,
                                t.G[static_cast<size_t>(j)].away}];
      const std::vector<UnplacedMatch> list =
          ListUnplaced(draw.result(), classes, {s.gamesPerTime, s.onePerDate, &mask});
      std::map<std::pair<int32_t, int32_t>, int> listedMatches;
      for (const UnplacedMatch& m : list) {
        ++listedMatches[{m.home.number, m.away.number}];
        EXPECT_EQ(m.klass, m.home.number / 10);
        EXPECT_EQ(m.className, "K" + std::to_string(m.klass));
        EXPECT_EQ(m.away.name, "Lag" + std::to_string(m.away.number));
        // With refine steps, no listed match may still have room to move.
        if (refineSteps > 0) {
          EXPECT_NE(m.reason, UnplacedReason::Room) << cp1252ToUtf8(ReasonText(m));
        }
      }
      EXPECT_EQ(listedMatches, placeholderMatches) << "seed " << seed;
      // Class order only; the order within a class is not checked here.
      EXPECT_TRUE(std::is_sorted(
          list.begin(), list.end(),
          [](const UnplacedMatch& a, const UnplacedMatch& b) { return a.klass < b.klass; }));
      listed += list.size();
    }
  EXPECT_GT(listed, 0u);  // the leagues are tight enough to leave matches over
}

}  // namespace
}  // namespace ligora::scheduling
