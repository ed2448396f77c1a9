// The standings order under tie-breakers, case by case against orders worked out by hand, and
// the rules file.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "common/Cp1252.h"
#include "results/StandingsOrder.h"
#include "results/StandingsRules.h"
#include "support/store/MemFileSystem.h"

namespace ligora {
namespace {

struct Match {
  char home, away;
  int16_t hs, as;  // -1: not played
};
struct Start {
  char team;
  int16_t bV, bL, bPoints;
};
struct Case {
  const char* what;
  const char* teams;  // names, record numbers 1, 2, ... in this order
  std::vector<Match> matches;
  std::vector<Start> starts;
  const char* outOfTable;  // teams with place -1
  const char* rules;
  const char* expected;  // name and place of each team in order
};

int32_t rec(const Case& c, char team) {
  return static_cast<int32_t>(std::string(c.teams).find(team)) + 1;
}

// Each team's record as the statistics compute it from its own match list (win 2, draw 1).
std::vector<StandingsInput> inputOf(const Case& c) {
  std::vector<StandingsInput> out;
  for (char t : std::string(c.teams)) {
    std::vector<EncounterScore> list;
    for (const Match& m : c.matches) {
      const int16_t hs = m.hs < 0 ? kNoScore : m.hs, as = m.as < 0 ? kNoScore : m.as;
      if (m.home == t) list.push_back({rec(c, m.away), hs, as});
      if (m.away == t) list.push_back({-rec(c, m.home), as, hs});
    }
    StatsStart start;
    for (const Start& s : c.starts)
      if (s.team == t) start = {s.bV, s.bL, s.bPoints, 2, 1};
    const TeamTotals totals = ComputeTeamTotals(list, start);
    StandingsInput in;
    in.recNo = rec(c, t);
    in.data.nPoints = list.empty() ? kPointsUnset : totals.nPoints;
    in.data.nV = totals.nV;
    in.data.nL = totals.nL;
    in.data.nWon = totals.nWon;
    in.data.nLost = totals.nLost;
    in.data.plats = std::string(c.outOfTable).find(t) != std::string::npos ? -1 : 0;
    in.data.matches = list;
    out.push_back(in);
  }
  return out;
}

std::string run(const Case& c) {
  StandingsRules rules;
  std::string error;
  EXPECT_TRUE(ParseStandingsRules(c.rules, rules, error)) << error;
  std::string s;
  for (const StandingsPlace& p : OrderStandings(inputOf(c), rules, {2, 1})) {
    if (!s.empty()) s += ' ';
    s += c.teams[p.recNo - 1] + std::to_string(p.place);
  }
  return s;
}

// Two-way ties where head to head and the overall difference disagree.
//   A-B 1-0, A-C 0-3, B-C 4-0, A-D 1-0, B-D 5-0, C-D 0-1
//   points A 4, B 4, C 2, D 2; difference A -1, B +8, C -2, D -5.
//   Default: B over A (+8, -1) and C over D (-2, -5).
//   Head to head: A beat B, D beat C.
const std::vector<Match> kTwoWay = {{'A', 'B', 1, 0}, {'A', 'C', 0, 3}, {'B', 'C', 4, 0},
                                    {'A', 'D', 1, 0}, {'B', 'D', 5, 0}, {'C', 'D', 0, 1}};

// A three-way tie that head to head turns into one team and a pair. A, B and C beat D 1-0 and
// each other in a circle: A-B 2-1, B-C 1-0, C-A 6-0; all have 4 points.
//   difference A -4, B +1, C +6 (default C, B, A).
//   Goals among the three: A 2+0 = 2, B 1+1 = 2, C 0+6 = 6: C first, A and B tied.
//   Points among the pair only: A beat B, so A before B. Among all three the points are 2 each
//   and would leave the pair sharing a place.
const std::vector<Match> kThreeWay = {{'A', 'B', 2, 1}, {'B', 'C', 1, 0}, {'C', 'A', 6, 0},
                                      {'A', 'D', 1, 0}, {'B', 'D', 1, 0}, {'C', 'D', 1, 0}};

// A four-way tie: A beat B 1-0, B beat C 1-0, C beat D 1-0, D beat A 3-0, A-C 1-1, B-D 2-2, and
// all four beat E (A 9-0, the others 1-0): A, B, C, D 5 points each.
//   difference overall A -2+9 = +7, B 0+1 = +1, C 0+1 = +1, D +2+1 = +3: default A, D, B=C.
//   Among the four: points 3 each; difference A -2, B 0, C 0, D +2: D, {B, C}, A;
//   goals within the pair B-C only: B 1, C 0: B before C.
const std::vector<Match> kFourWay = {
    {'A', 'B', 1, 0}, {'B', 'C', 1, 0}, {'C', 'D', 1, 0}, {'D', 'A', 3, 0}, {'A', 'C', 1, 1},
    {'B', 'D', 2, 2}, {'A', 'E', 9, 0}, {'B', 'E', 1, 0}, {'C', 'E', 1, 0}, {'D', 'E', 1, 0}};

// A tie head to head cannot split: A-B 1-1, B-C 2-2, A-C 0-0, and each beats D (A 3-0, B 1-0,
// C 2-0): 4 points each, 2 each among the three, difference 0 each among the three.
//   Overall difference A +3, B +1, C +2.
const std::vector<Match> kAllDrawn = {{'A', 'B', 1, 1}, {'B', 'C', 2, 2}, {'A', 'C', 0, 0},
                                      {'A', 'D', 3, 0}, {'B', 'D', 1, 0}, {'C', 'D', 2, 0}};

// Not all head-to-head matches played: A-B 1-0, C-D 1-0, B-D 1-0 played; A-C, B-C, A-D not.
//   points A 2, B 2, C 2, D 0. Among A, B, C only A-B counts: A 2, B 0, C 0.
//   difference B 0, C +1.
const std::vector<Match> kUnplayed = {{'A', 'B', 1, 0},   {'C', 'D', 1, 0},   {'B', 'D', 1, 0},
                                      {'A', 'C', -1, -1}, {'B', 'C', -1, -1}, {'A', 'D', -1, -1}};

// Starting values count overall, not head to head: A starts with 2 points and 5-0 goals, B
// beats A 1-0. Points A 2, B 2; difference A +5-1 = +4, B +1; goals A 5, B 1.
//   Head to head: B 2 points and +1 against A 0 and -1.
const std::vector<Match> kStart = {{'B', 'A', 1, 0}};

// A circle A beat C 1-0, B beat A 1-0, C beat B 2-0, 2 points each, with B out of the table
// (negative place) and D without a match (no points).
//   difference A 0, B -1, C +1. Default: C 1, A 2, B keeps -1 after A (2 points, -1).
//   Head to head among the ranked A and C only: A beat C.
const std::vector<Match> kOut = {{'A', 'C', 1, 0}, {'B', 'A', 1, 0}, {'C', 'B', 2, 0}};

TEST(StandingsOrder, CasesWorkedOutByHand) {
  const Case cases[] = {
      {"two-way, default", "ABCD", kTwoWay, {}, "", "malskillnad", "B1 A2 C3 D4"},
      {"two-way, head to head first",
       "ABCD",
       kTwoWay,
       {},
       "",
       "inbordes-poang,malskillnad",
       "A1 B2 D3 C4"},
      {"two-way, goals scored", "ABCD", kTwoWay, {}, "", "gjorda", "B1 A2 C3 D4"},
      {"points alone share", "ABCD", kTwoWay, {}, "", "", "A1 B1 C3 D3"},
      {"three-way, default", "ABCD", kThreeWay, {}, "", "malskillnad", "C1 B2 A3 D4"},
      {"three-way, pair by its own match",
       "ABCD",
       kThreeWay,
       {},
       "",
       "inbordes-gjorda,inbordes-poang",
       "C1 A2 B3 D4"},
      {"three-way, head-to-head points cannot split",
       "ABCD",
       kThreeWay,
       {},
       "",
       "inbordes-poang,farre-forluster",
       "A1 B1 C1 D4"},
      {"four-way, default shares", "ABCDE", kFourWay, {}, "", "malskillnad", "A1 D2 B3 C3 E5"},
      {"four-way, head to head",
       "ABCDE",
       kFourWay,
       {},
       "",
       "inbordes-poang,inbordes-malskillnad,inbordes-gjorda,malskillnad",
       "D1 B2 C3 A4 E5"},
      {"four-way, wins then difference",
       "ABCDE",
       kFourWay,
       {},
       "",
       "vinster,malskillnad",
       "A1 D2 B3 C3 E5"},
      {"all drawn, head to head only",
       "ABCD",
       kAllDrawn,
       {},
       "",
       "inbordes-poang,inbordes-malskillnad",
       "A1 B1 C1 D4"},
      {"all drawn, then overall",
       "ABCD",
       kAllDrawn,
       {},
       "",
       "inbordes-poang,inbordes-malskillnad,malskillnad",
       "A1 C2 B3 D4"},
      {"unplayed, head to head only", "ABCD", kUnplayed, {}, "", "inbordes-poang", "A1 B2 C2 D4"},
      {"unplayed, then overall",
       "ABCD",
       kUnplayed,
       {},
       "",
       "inbordes-poang,malskillnad",
       "A1 C2 B3 D4"},
      {"starting values, default", "AB", kStart, {{'A', 5, 0, 2}}, "", "malskillnad", "A1 B2"},
      {"starting values, head-to-head points",
       "AB",
       kStart,
       {{'A', 5, 0, 2}},
       "",
       "inbordes-poang",
       "B1 A2"},
      {"starting values, head-to-head difference",
       "AB",
       kStart,
       {{'A', 5, 0, 2}},
       "",
       "inbordes-malskillnad",
       "B1 A2"},
      {"starting values, goals scored", "AB", kStart, {{'A', 5, 0, 2}}, "", "gjorda", "A1 B2"},
      {"out of the table, default", "ABCD", kOut, {}, "B", "malskillnad", "C1 A2 B-1 D999"},
      {"out of the table, head to head", "ABCD", kOut, {}, "B", "inbordes-poang", "A1 C2 B-1 D999"},
  };
  for (const Case& c : cases) EXPECT_EQ(run(c), c.expected) << c.what;
}

// The default list orders and places exactly as the builder always did: one stable sort by
// points and difference, places 1, 2, 2, 4 among the ranked teams.
TEST(StandingsOrder, DefaultIsTheOldOrder) {
  std::mt19937 rng(7);
  for (int round = 0; round < 300; ++round) {
    std::vector<StandingsInput> teams;
    const int n = 1 + static_cast<int>(rng() % 9);
    for (int i = 1; i <= n; ++i) {
      StandingsInput t;
      t.recNo = i;
      t.data.nPoints = rng() % 6 == 0 ? kPointsUnset : static_cast<int16_t>(rng() % 4 - 1);
      t.data.nV = static_cast<int16_t>(rng() % 4);
      t.data.nL = static_cast<int16_t>(rng() % 4);
      t.data.plats = rng() % 5 == 0 ? -2 : static_cast<int16_t>(rng() % 3);
      teams.push_back(t);
    }
    std::vector<const StandingsInput*> old;
    for (const StandingsInput& t : teams) old.push_back(&t);
    auto has = [](const TeamSortData& d) { return d.nPoints <= kMaxPoints; };
    std::stable_sort(old.begin(), old.end(), [&](const StandingsInput* a, const StandingsInput* b) {
      const TeamSortData &x = a->data, &y = b->data;
      if (has(x) != has(y)) return has(x);
      if (!has(x)) return false;
      if (x.nPoints != y.nPoints) return x.nPoints > y.nPoints;
      return x.nV - x.nL > y.nV - y.nL;
    });
    std::vector<StandingsPlace> expected;
    int counted = 0, place = 0, lastPoints = 0, lastDiff = 0;
    for (const StandingsInput* t : old) {
      const TeamSortData& d = t->data;
      int16_t p = d.plats;
      if (d.plats >= 0) {
        p = kPlaceUnranked;
        if (has(d)) {
          ++counted;
          if (counted == 1 || d.nPoints != lastPoints || d.nV - d.nL != lastDiff) {
            place = counted;
            lastPoints = d.nPoints;
            lastDiff = d.nV - d.nL;
          }
          p = static_cast<int16_t>(place);
        }
      }
      expected.push_back({t->recNo, p});
    }
    ASSERT_EQ(OrderStandings(teams, DefaultStandingsRules(), {2, 1}), expected) << round;
  }
}

TEST(StandingsRules, ParseAndWords) {
  StandingsRules r{TieBreaker::Wins};
  std::string error;
  EXPECT_TRUE(ParseStandingsRules(" inbordes-poang , malskillnad", r, error));
  EXPECT_EQ(r, (StandingsRules{TieBreaker::HeadToHeadPoints, TieBreaker::GoalDifference}));
  EXPECT_EQ(cp1252ToUtf8(StandingsRulesLine(r)),
            "Tabellregler: poäng, inbördes poäng, målskillnad.");
  EXPECT_EQ(StandingsRulesLine(DefaultStandingsRules()), "");
  EXPECT_EQ(cp1252ToUtf8(StandingsRulesLine({})), "Tabellregler: poäng.");
  const struct {
    const char* text;
    const char* error;
  } bad[] = {{"malskilnad", "okänd regel: malskilnad"},
             {"gjorda,,vinster", "tom regel i listan"},
             {"vinster,gjorda,vinster", "regeln finns två gånger: vinster"}};
  for (const auto& b : bad) {
    StandingsRules kept{TieBreaker::Wins};
    EXPECT_FALSE(ParseStandingsRules(b.text, kept, error)) << b.text;
    EXPECT_EQ(error, b.error);
    EXPECT_EQ(kept, StandingsRules{TieBreaker::Wins}) << b.text;
  }
  // Every rule's name reads back as the rule.
  StandingsRules all;
  EXPECT_TRUE(ParseStandingsRules(FormatStandingsRules(AllTieBreakers()), all, error));
  EXPECT_EQ(all, AllTieBreakers());
}

TEST(StandingsRules, FileMissingDamagedAndRoundTrip) {
  store::MemFileSystem fs;
  const std::string path = "/d/tabellregler03.txt";
  StandingsRulesLoad load = LoadStandingsRules(fs, "/d", 3);
  EXPECT_EQ(load.rules, DefaultStandingsRules());
  EXPECT_EQ(load.problem, "");

  for (const StandingsRules& rules :
       {StandingsRules{}, AllTieBreakers(), StandingsRules{TieBreaker::HeadToHeadPoints}}) {
    ASSERT_EQ(SaveStandingsRules(fs, "/d", 3, rules), 0);
    EXPECT_FALSE(fs.Exists(path + ".tmp"));
    load = LoadStandingsRules(fs, "/d", 3);
    EXPECT_EQ(load.rules, rules);
    EXPECT_EQ(load.problem, "");
  }
  EXPECT_EQ(fs.Contents(path), "ligora-tabellregler 1\ninbordes-poang\n");
  EXPECT_EQ(LoadStandingsRules(fs, "/d", 4).rules, DefaultStandingsRules());  // another number

  for (const char* damaged :
       {"", "ligora-tabellregler 1\n", "ligora-tabellregler 1\nvinster", "tabell\nvinster\n",
        "ligora-tabellregler 1\nvinster\nmalskillnad\n", "ligora-tabellregler 1\nokand\n",
        "ligora-tabellregler 1\nvinster,vinster\n", "\xff\xfe\x00\x01"}) {
    fs.SetContents(path, damaged);
    load = LoadStandingsRules(fs, "/d", 3);
    EXPECT_EQ(load.rules, DefaultStandingsRules()) << damaged;
    EXPECT_EQ(cp1252ToUtf8(load.problem),
              "Filen tabellregler03.txt är skadad; tabellen ordnas efter poäng och målskillnad")
        << damaged;
  }
}

}  // namespace
}  // namespace ligora
