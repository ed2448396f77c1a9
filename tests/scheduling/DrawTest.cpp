// The stages of the draw on small leagues whose outcome is known, the mask rule, and the
// repair stages on hand-made result lists (the mended faults).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/Clock.h"
#include "common/Cp1252.h"
#include "scheduling/Draw.h"
#include "scheduling/Mask.h"

namespace ligora::scheduling {
namespace {

// Class c (1-based) of `teams` teams numbered c*10+1.., `rounds` rounds.
struct LeagueShape {
  // Each pair is (teams, rounds); a rounds value of 0 gives the class 0 games in MakeDraw, as the
  // left-out-classes test relies on.
  std::vector<std::pair<int, int>> classes;  // (teams, rounds)
  std::vector<std::string> dateTids;
  // Cases brace-initialise these fields by position after dateTids, so {..., 2, 0} sets
  // gamesPerTime 2 and onePerDate 0; fields left out keep these defaults.
  int32_t gamesPerTime = 4;
  int32_t onePerDate = 1;
  int32_t refineSteps = 2;
};

// Builds a Draw from the shape: one DrawClass named "K1", "K2", ... per pair, one play time per
// dateTid with an empty second field, and the optional mask passed through unchanged.
Draw MakeDraw(const LeagueShape& shape, const Mask* mask = nullptr) {
  DrawSettings s;
  std::vector<DrawClass> classes;
  for (size_t c = 1; c <= shape.classes.size(); ++c) {
    const auto [n, rounds] = shape.classes[c - 1];
    DrawClass dc{"K" + std::to_string(c), {}, {}};
    for (int k = 1; k <= n; ++k) dc.teamNumbers.push_back(static_cast<int16_t>(c * 10 + k));
    // Games are rounds times the pairs of teams: 4 teams and 2 rounds give 2*4*3/2 = 12, the 12 A
    // matches of the spreading test.
    s.classes[c] = {n, rounds * n * (n - 1) / 2, 0, static_cast<int32_t>(c)};
    classes.push_back(dc);
  }
  s.classCount = static_cast<int32_t>(shape.classes.size());
  s.gamesPerTime = shape.gamesPerTime;
  s.onePerDate = shape.onePerDate;
  s.refineSteps = shape.refineSteps;
  // Chained assignment sets both roundOrder and homeAway to 1 for every shape.
  s.roundOrder = s.homeAway = 1;
  std::vector<PlayTimeRecord> times;
  for (const std::string& d : shape.dateTids) times.push_back({d, ""});
  return Draw(s, classes, times, mask);
}

// The result as "DateTid: h-a h-a" lines.
std::vector<std::string> Text(const std::vector<SpelTid>& times) {
  // Reads each SpelTid's G slots from 1 to nG, so slot 0 is never printed; a time with nG 0 prints
  // as "date:" with nothing after the colon.
  std::vector<std::string> out;
  for (const SpelTid& t : times) {
    // The dateTid is converted from CP1252 so expected placeholder names such as "Ändrtid003" can
    // be written in UTF-8.
    std::string line = cp1252ToUtf8(t.dateTid) + ":";
    for (int32_t j = 1; j <= t.nG; ++j)
      line += " " + std::to_string(t.G[static_cast<size_t>(j)].home) + "-" +
              std::to_string(t.G[static_cast<size_t>(j)].away);
    out.push_back(line);
  }
  return out;
}

// Turns the 1-based match sequence into one letter per match, class 1 as 'A', class 2 as 'B', so a
// whole spreading can be compared as one string.
std::string Classes(const Draw& d) {
  std::string s;
  for (int32_t j = 1; j <= d.n(); ++j)
    s += static_cast<char>('A' + d.sequence()[static_cast<size_t>(j)].klass - 1);
  return s;
}

TEST(Mask, PatternTable) {
  struct Case {
    const char* pattern;
    const char* dateTid;
    bool forbids;
  } const cases[] = {
      {"2016-09-??", "2016-09-15 19:00", true},
      {"2016-09-??", "2016-10-15 19:00", false},
      {"2016-10-0?", "2016-10-05 18:00", true},
      {"2016-10-0?", "2016-10-15 18:00", false},
      {"19:00", "2016-10-05 19:00", true},  // no '?': anywhere
      {"1?", "2016-10-05", false},          // '?' only at its own position: "2?16-10-05"
      {"?0", "2016-10-05", true},           // "?016-10-05" holds "?0"
      {"2016-10-05 19:00 ", "2016-10-05 19:00", true},  // padded with blanks
      {"", "2016-10-05", false},                        // an empty pattern forbids nothing
      {"2016-10-05", "2016-10-0", false},
  };
  // Each pair is checked on its own; a failure prints the pattern and dateTid that disagreed.
  for (const Case& c : cases)
    EXPECT_EQ(PatternForbids(c.pattern, c.dateTid), c.forbids) << c.pattern << " / " << c.dateTid;
}

TEST(Mask, LinesNameTeamsUnlessField1IsLongOrNoNumber) {
  // The cases below show what these lines yield: "0013" names team 13, " 14 \t" names team 14, and
  // "15" forbids nothing; 123456, 012345 and "abc" name none of the teams checked.
  const Mask m =
      Mask::FromLines({"lagnummer,datum", "123456,2016", "012345,2016", "abc,2016", "12,2016-10-0?",
                       "0013,2016-11-01,sjuk", " 14 \t,2016-12-24 18:00xyzzy", "15"});
  struct Case {
    int32_t team;
    const char* dateTid;
    bool forbids;
  } const cases[] = {
      {12, "2016-10-03 19:00", true}, {12, "2016-11-03 19:00", false},
      {13, "2016-11-01 19:00", true}, {14, "2016-12-24 18:00", true},  // cut to 16
      {12345, "2016-10-03", false},   {123456, "2016-10-03", false},
      {15, "2016-10-03", false},      {16, "2016-10-03", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(m.Forbids(c.team, c.dateTid), c.forbids) << c.team << " " << c.dateTid;
  // The count is 8: the header and the lines that name no team are kept as well.
  EXPECT_EQ(m.lines().size(), 8u);  // every line, for the file's trailer
}

TEST(DrawStages, ClassesSortedByCountWithTheExchangeSort) {
  // Counts in order of first appearance 3, 6, 3, 6: the exchange sort leaves C before A.
  Draw d = MakeDraw({{{3, 1}, {4, 1}, {3, 1}, {4, 1}}, {"2024-09-02 19:00"}});
  // Each stage test calls the stages in this order: sequence, then counts, then spreading.
  d.BuildMatchSequence();
  d.CountClassMatches();
  std::vector<std::pair<int32_t, int32_t>> got;
  for (const ClassCount& c : d.classCounts()) got.push_back({c.klass, c.count});
  // Both count-6 classes come before both count-3 classes, and within each count the later class
  // comes first.
  EXPECT_EQ(got, (std::vector<std::pair<int32_t, int32_t>>{{2, 6}, {4, 6}, {3, 3}, {1, 3}}));
}

TEST(DrawStages, SpreadingPlacesTheLargerClassEvenlyWithHalvesToEven) {
  // A: 12 matches, step 18/12 = 1.5: positions round(1 + i * 1.5) = 1 2 4 6 7 8 10 12 13 14 16 18
  // (5.5 -> 6, 8.5 -> 8, 11.5 -> 12, 14.5 -> 14, 17.5 -> 18); B fills the rest. No rotation:
  // 18 div 12 = 1.
  for (uint64_t seed : {1u, 2u, 3u}) {
    // A has 4 teams and 2 rounds (12 matches), B 4 teams and 1 round (6); the counts differ, so
    // all three seeds must give the same string.
    Draw d = MakeDraw({{{4, 2}, {4, 1}}, {"2024-09-02 19:00"}});
    SeededRandom rnd(seed);
    d.BuildMatchSequence();
    d.CountClassMatches();
    d.SpreadClasses(rnd);
    EXPECT_EQ(Classes(d), "AABABAAABABAAABABA") << "seed " << seed;
  }
}

TEST(DrawStages, ClassesWithEqualCountsTakeTurnsInOneRandomOrder) {
  std::set<std::string> orders;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    Draw d = MakeDraw({{{4, 1}, {4, 1}, {4, 1}}, {"2024-09-02 19:00"}});
    SeededRandom rnd(seed);
    d.BuildMatchSequence();
    d.CountClassMatches();
    d.SpreadClasses(rnd);
    const std::string s = Classes(d);
    ASSERT_EQ(s.size(), 18u);
    // Repeating every third letter means the whole sequence is one three-class order taken in
    // turns.
    for (size_t i = 3; i < s.size(); ++i) EXPECT_EQ(s[i], s[i - 3]) << s;
    // The first three letters must be three different classes, so the repeated order is a
    // permutation of A, B and C.
    EXPECT_EQ(std::set<char>(s.begin(), s.begin() + 3).size(), 3u) << s;
    orders.insert(s.substr(0, 3));
  }
  // Across 12 seeds at least two different orders must appear.
  EXPECT_GT(orders.size(), 1u);  // the order is drawn
}

TEST(DrawStages, OneSeedReproducesTheDrawAndOthersChangeIt) {
  // Classes of equal counts take turns in a drawn order, and the sequence is rotated.
  const LeagueShape shape{{{6, 1}, {6, 1}, {6, 1}, {4, 2}},
                        {"2024-09-02 19:00", "2024-09-03 19:00", "2024-09-04 19:00",
                         "2024-09-05 19:00", "2024-09-06 19:00", "2024-09-07 19:00"},
                        6};
  // Each run builds a fresh Draw and generator, so results depend only on the seed.
  auto run = [&](uint64_t seed) {
    Draw d = MakeDraw(shape);
    SeededRandom rnd(seed);
    d.Run(rnd);
    return Text(d.result());
  };
  EXPECT_EQ(run(7), run(7));
  std::set<std::vector<std::string>> schedules;
  for (uint64_t seed = 1; seed <= 10; ++seed) schedules.insert(run(seed));
  // More than three distinct schedules among ten seeds.
  EXPECT_GT(schedules.size(), 3u);
}

// A single class is drawn the same whatever the seed: its matches are alike in the sequence,
// and there is nothing to rotate.
struct SingleClassCase {
  const char* name;
  LeagueShape shape;
  // Raw mask lines for Mask::FromLines; an empty list runs the draw with no mask at all.
  std::vector<std::string> mask;
  std::vector<std::string> expected;
};

TEST(DrawStages, SingleClassDrawsAsTheRulesSay) {
  // Placeholders are numbered on after the play times: two dates give "Ändrtid003", three give 004
  // and 005. With onePerDate 0 all three rounds fit on one date.
  const std::vector<SingleClassCase> cases = {
      {"two teams: the match goes into the first play time",
       {{{2, 1}}, {"2024-09-02 19:00", "2024-09-09 19:00"}, 4},
       {},
       {"2024-09-02 19:00: 11-12"}},
      {"distinct dates: what waits opens the next date, then a placeholder",
       {{{4, 1}}, {"2024-09-02 19:00", "2024-09-09 19:00"}, 4},
       {},
       {"2024-09-02 19:00: 11-12 13-14", "2024-09-09 19:00: 11-13 12-14",
        "Ändrtid003: 11-14 12-13"}},
      {"one date, one match a team and date: the rest in placeholders of their own",
       {{{4, 1}}, {"2024-09-02 18:00", "2024-09-02 19:00", "2024-09-02 20:00"}, 2},
       {},
       {"2024-09-02 18:00: 11-12 13-14", "2024-09-02 19:00:", "2024-09-02 20:00:",
        "Ändrtid004: 11-13 12-14", "Ändrtid005: 11-14 12-13"}},
      {"one date, one match a team and time",
       {{{4, 1}}, {"2024-09-02 18:00", "2024-09-02 19:00", "2024-09-02 20:00"}, 2, 0},
       {},
       {"2024-09-02 18:00: 11-12 13-14", "2024-09-02 19:00: 11-13 12-14",
        "2024-09-02 20:00: 11-14 12-13"}},
      {"a September mask keeps the team to October",
       {{{2, 1}}, {"2016-09-05 19:00", "2016-09-20 19:00", "2016-10-03 19:00"}, 1},
       {"11,2016-09-??"},
       {"2016-09-05 19:00:", "2016-09-20 19:00:", "2016-10-03 19:00: 11-12"}},
      {"a placeholder has no date to mask",
       {{{2, 1}}, {"2016-09-05 19:00", "2016-10-03 19:00"}, 1},
       {"12,2016-09-??", "12,2016-10-03"},
       {"2016-09-05 19:00:", "2016-10-03 19:00:", "Ändrtid003: 11-12"}},
  };
  for (const auto& c : cases) {
    const Mask mask = Mask::FromLines(c.mask);
    // Two seeds per case must give the same text, since a single class has nothing drawn.
    for (uint64_t seed : {1u, 99u}) {
      Draw d = MakeDraw(c.shape, c.mask.empty() ? nullptr : &mask);
      SeededRandom rnd(seed);
      d.Run(rnd);
      EXPECT_EQ(Text(d.result()), c.expected) << c.name;
    }
  }
}

TEST(DrawStages, ClassesWithoutMatchesOrWithTooManyTeamsAreLeftOut) {
  // Class 1 has no rounds (games 0): no match, though it has teams. Class 2 has 17 teams.
  Draw d = MakeDraw({{{4, 0}, {17, 1}, {3, 1}}, {"2024-09-02 19:00"}});
  d.BuildMatchSequence();
  // Only class 3's three matches remain: class 1 has no games and class 2 exceeds the team limit.
  EXPECT_EQ(Classes(d), "CCC");
  ASSERT_EQ(d.warnings().size(), 1u);
  // The expected text is compared byte for byte, including the double blank before 16.
  EXPECT_EQ(cp1252ToUtf8(d.warnings()[0]), "antalet i klassen \"K2\" överskrider maxantalet  16");
}

TEST(DrawStages, RefineStepsRunTheRepairsAsOften) {
  struct Case {
    int32_t steps;
    bool placeholders;  // whether the draw leaves any
    int fixRuns, swapRuns;
  } const cases[] = {
      {0, true, 0, 0}, {1, true, 1, 0}, {3, true, 3, 2}, {3, false, 1, 2}, {10, true, 10, 9}};
  for (const Case& c : cases) {
    // Positional fields: 4 games a time, one per date, and the case's refine steps.
    LeagueShape shape{{{4, 1}}, {"2024-09-02 19:00", "2024-09-09 19:00"}, 4, 1, c.steps};
    // A third date gives each of the three rounds its own date, so no placeholder is left.
    if (!c.placeholders) shape.dateTids.push_back("2024-09-16 19:00");
    Draw d = MakeDraw(shape);
    SeededRandom rnd(1);
    d.Run(rnd);
    EXPECT_EQ(d.counts().placeholders > 0, c.placeholders) << c.steps;
    EXPECT_EQ(d.fixRuns(), c.fixRuns) << c.steps;
    EXPECT_EQ(d.swapRuns(), c.swapRuns) << c.steps;
  }
}

// ---- The repair stages on hand-made lists

SpelTid Time(const char* dateTid, std::vector<TeamPair> matches, const char* chief = "") {
  SpelTid t;
  t.dateTid = ansi(dateTid);
  t.chief = ansi(chief);
  // The placeholder flag comes from the name alone: any dateTid containing "Ändrtid", both sides
  // passed through ansi so they compare in one encoding.
  t.placeholder = t.dateTid.find(ansi("Ändrtid")) != std::string::npos;
  // Pre-increment stores the first match in slot 1 and leaves nG equal to the number of matches.
  for (const TeamPair& m : matches) t.G[static_cast<size_t>(++t.nG)] = m;
  return t;
}

struct RepairCase {
  const char* name;
  std::vector<SpelTid> times;
  int32_t gamesPerTime;
  std::vector<std::string> mask;
  std::vector<std::string> expected;
};

void RunRepairCases(const std::vector<RepairCase>& cases,
                    bool (*stage)(std::vector<SpelTid>&, const RepairRules&)) {
  for (const RepairCase& c : cases) {
    // Each case works on its own copy, so the stage's changes never leak into the next case.
    std::vector<SpelTid> times = c.times;
    const Mask mask = Mask::FromLines(c.mask);
    // RepairRules gets the case's games per time, 1, and the mask only when lines were given.
    stage(times, {c.gamesPerTime, 1, c.mask.empty() ? nullptr : &mask});
    EXPECT_EQ(Text(times), c.expected) << c.name;
  }
}

TEST(Repair, FixOverflowTimesMovesIntoTheFirstGroupWithRoomWhereNeitherTeamPlays) {
  // First case with one game a time: 09-02's only time is full, so 15-16 goes to 09-09 19:00; for
  // 11-13, 09-02 is full and team 13 plays on 09-09, so it stays in the placeholder. Case four:
  // both V37 times are one date group because the key is the DateTid alone.
  RunRepairCases(
      {
          {"into the first play time with room of the first free group",
           {Time("2024-09-02 18:00", {{11, 12}}), Time("2024-09-09 18:00", {{13, 14}}),
            Time("2024-09-09 19:00", {}), Time("Ändrtid004", {{15, 16}, {11, 13}})},
           1,
           {},
           {"2024-09-02 18:00: 11-12", "2024-09-09 18:00: 13-14", "2024-09-09 19:00: 15-16",
            "Ändrtid004: 11-13"}},
          {"the mask holds as in the assignment (mended)",
           {Time("2016-09-05 19:00", {}), Time("2016-09-12 19:00", {}),
            Time("Ändrtid003", {{11, 12}})},
           1,
           {"11,2016-09-05", "12,2016-09-12"},
           {"2016-09-05 19:00:", "2016-09-12 19:00:", "Ändrtid003: 11-12"}},
          {"in a group, the first play time the mask allows",
           {Time("2016-09-05 18:00", {}), Time("2016-09-05 19:00", {}),
            Time("Ändrtid003", {{11, 12}})},
           1,
           {"11,2016-09-05 18"},
           {"2016-09-05 18:00:", "2016-09-05 19:00: 11-12", "Ändrtid003:"}},
          {"the date key comes from DateTid, not from DateTid and Chief (mended)",
           {Time("V37", {{11, 12}}, "Anna"), Time("V37", {}, "Bo"), Time("Ändrtid003", {{11, 13}})},
           2,
           {},
           {"V37: 11-12", "V37:", "Ändrtid003: 11-13"}},
      },
      FixOverflowTimes);
}

TEST(Repair, SwapOverflowMatchesSwapsWithTheLastMatchOfTheFirstFreeGroup) {
  // Last case: for 11-12, swapping 16-17 would put 16 twice in the placeholder, and 18-19 would
  // put 19 twice, so the 09-16 group gives up 20-21 instead.
  RunRepairCases(
      {
          {"swapped with the last match of the group's first play time",
           {Time("2024-09-02 18:00", {{13, 14}, {15, 16}}), Time("Ändrtid002", {{11, 12}})},
           2,
           {},
           {"2024-09-02 18:00: 13-14 11-12", "Ändrtid002: 15-16"}},
          {"a group whose first play time is empty is passed over",
           {Time("2024-09-02 18:00", {}), Time("2024-09-02 19:00", {{13, 14}}),
            Time("2024-09-09 18:00", {{15, 16}}), Time("Ändrtid004", {{11, 12}})},
           1,
           {},
           {"2024-09-02 18:00:", "2024-09-02 19:00: 13-14", "2024-09-09 18:00: 11-12",
            "Ändrtid004: 15-16"}},
          {"the mask holds as in the assignment (mended)",
           {Time("2016-09-05 19:00", {{13, 14}}), Time("2016-09-12 19:00", {{15, 16}}),
            Time("Ändrtid003", {{11, 12}})},
           1,
           {"11,2016-09-05"},
           {"2016-09-05 19:00: 13-14", "2016-09-12 19:00: 11-12", "Ändrtid003: 15-16"}},
          {"no team twice in the placeholder (mended): the next group is tried",
           {Time("2024-09-02 18:00", {{16, 17}}), Time("2024-09-09 18:00", {{18, 19}}),
            Time("2024-09-16 18:00", {{16, 22}, {20, 21}}),
            Time("Ändrtid004", {{16, 19}, {11, 12}})},
           2,
           {},
           {"2024-09-02 18:00: 16-17", "2024-09-09 18:00: 18-19", "2024-09-16 18:00: 16-22 11-12",
            "Ändrtid004: 16-19 20-21"}},
      },
      SwapOverflowMatches);
}

}  // namespace
}  // namespace ligora::scheduling
