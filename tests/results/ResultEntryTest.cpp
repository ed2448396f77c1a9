// Result entry: the grid, the check of typed scores, the save into the play time and both
// teams, and the matches left to play through every change of a result.
#include <gtest/gtest.h>

#include "registers/LagRegister.h"
#include "results/ResultFixture.h"

namespace ligora::test {
namespace {

using league::kNoScore;
using league::TMatchSlot;

struct ResultEntry : ResultFixture {};

TEST_F(ResultEntry, TheGridShowsThePlayTimesMatches) {
  ResultEdit e(db, env.messages, progress);
  ASSERT_EQ(e.Items().size(), 3u);
  EXPECT_EQ(e.Items()[0].text, kP1);
  EXPECT_EQ(e.Index(), 0);
  const std::vector<std::string> titles = {"nr", "hemmalag....", "-", "bortalag....", "", "-", ""};
  for (int c = 0; c < ResultEdit::kCols; ++c)
    EXPECT_EQ(e.Cell(0, c), titles[static_cast<size_t>(c)]);
  const std::vector<std::string> row1 = {"   1", "0001 ALFA", "-", "0002 BETA", "-1", "-", "-1"};
  for (int c = 0; c < ResultEdit::kCols; ++c) EXPECT_EQ(e.Cell(1, c), row1[static_cast<size_t>(c)]);
  EXPECT_EQ(e.Cell(2, 3), "0005 EPSILON");
  EXPECT_TRUE(e.HasMatch(2));
  EXPECT_FALSE(e.HasMatch(3));
  EXPECT_EQ(e.Cell(3, 1), "");
  // Score columns of a match row; anything in an empty row.
  EXPECT_TRUE(e.CanSelect(1, 4) && e.CanSelect(1, 6) && e.CanSelect(1, 5));
  EXPECT_FALSE(e.CanSelect(1, 1));
  EXPECT_TRUE(e.CanSelect(5, 1));
  EXPECT_TRUE(e.CanEdit(1, 4) && e.CanEdit(1, 6));
  EXPECT_FALSE(e.CanEdit(1, 5) || e.CanEdit(5, 4));

  // An empty play time: 16 empty rows, and saving it writes nothing.
  ASSERT_TRUE(e.Load(IndexOf(e, kP3)));
  for (int r = 1; r <= 16; ++r) EXPECT_FALSE(e.HasMatch(r)) << r;
  const auto before = mem.Snapshot();
  ResultEdit::Column h, a;
  Columns(e, h, a);
  EXPECT_TRUE(e.Ok(h, a));
  EXPECT_EQ(mem.Snapshot(), before);
}

// The Part's sequence on one match, with the half-entered results that used to make the
// matches left to play drift: a match counts as played exactly when both scores are given.
TEST_F(ResultEntry, EachChangeOfAResultMovesStatisticsAndMatchesLeft) {
  struct Step {
    const char* what;
    const char* home;
    const char* away;
    int16_t alfaWon, alfaSame, alfaLost, alfaPoints, betaPoints, left;
    bool half;
  };
  const Step steps[] = {
      {"3-1 on a match without a result", "3", "1", 1, 0, 0, 2, 0, 11, false},
      {"3-1 into 2-2", "2", "2", 0, 1, 0, 1, 1, 11, false},
      {"-1 in both cells removes it", "-1", "-1", 0, 0, 0, 0, 0, 12, false},
      {"only the home score", "4", "-1", 0, 0, 0, 0, 0, 12, true},
      {"the half result completed", " 4", "5", 0, 0, 1, 0, 2, 11, false},
      {"back to half", "-1", "5", 0, 0, 0, 0, 0, 12, true},
      {"half to empty", "-1", "-1", 0, 0, 0, 0, 0, 12, false},
      {"9998 is a score", "9998", "0", 1, 0, 0, 2, 0, 11, false},
  };
  for (const Step& s : steps) {
    ASSERT_TRUE(Enter(kP1, 1, s.home, s.away)) << s.what << ": " << error;
    const league::KVRec a = StoredTeam(alfa), b = StoredTeam(beta);
    EXPECT_EQ(a.nWon(), s.alfaWon) << s.what;
    EXPECT_EQ(a.nSame(), s.alfaSame) << s.what;
    EXPECT_EQ(a.nLost(), s.alfaLost) << s.what;
    EXPECT_EQ(a.nPoints(), s.alfaPoints) << s.what;
    EXPECT_EQ(b.nPoints(), s.betaPoints) << s.what;
    EXPECT_EQ(b.nGames(), a.nGames()) << s.what;
    EXPECT_EQ(GamesLeft(herr), s.left) << s.what;
    EXPECT_EQ(CompetitionGamesLeft(), s.left) << s.what;
    EXPECT_EQ(ResultEdit::HalfEntered(s.home, s.away), s.half) << s.what;
    // Stored as the slot says, "no result" as 10001, in the play time and both lists.
    int16_t h = 0, w = 0;
    ASSERT_TRUE(ParseScore(s.home, h) && ParseScore(s.away, w));
    const int16_t sh = h < 0 ? kNoScore : h, sa = w < 0 ? kNoScore : w;
    EXPECT_EQ(StoredGame(p1).G(1), (TMatchSlot{1, alfa, beta, sh, sa})) << s.what;
    EXPECT_EQ(Entries(alfa)[0], (TMatchSlot{1, beta, p1, sh, sa})) << s.what;
    EXPECT_EQ(Entries(beta)[0], (TMatchSlot{1, -alfa, p1, sa, sh})) << s.what;
    ExpectChecked(s.what);
  }
}

TEST_F(ResultEntry, AFaultyScoreIsRefusedOnTheCellAndNothingIsStored) {
  struct Case {
    const char* home;
    const char* away;
    int row, col;  // the faulty cell; row 0 when the entry is taken
  };
  const Case cases[] = {
      {"x", "1", 1, 4},    {"3", "9999", 1, 6}, {"32768", "1", 1, 4}, {"-2", "0", 1, 4},
      {"", "1", 1, 4},     {"1.5", "1", 1, 4},  {"+3", "1", 1, 4},    {"3", "1 1", 1, 6},
      {"x", "y", 1, 4},  // both cells faulty: the home cell is read last
      {" 12 ", "0", 0, 0}, {"-1", "-1", 0, 0},  {"0", "9998", 0, 0},
  };
  for (const Case& c : cases) {
    const std::string what = std::string("'") + c.home + "' '" + c.away + "'";
    const auto before = mem.Snapshot();
    ResultEdit e(db, env.messages, progress);
    ResultEdit::Column h, a;
    Columns(e, h, a);
    h[1] = c.home;
    a[1] = c.away;
    const int beeps = env.port.beeps;
    EXPECT_EQ(e.Ok(h, a), c.row == 0) << what;
    if (c.row == 0) continue;
    EXPECT_EQ(cp1252ToUtf8(e.Error()), "fel i resultatinmatingen") << what;
    EXPECT_EQ(e.ErrorRow(), c.row) << what;
    EXPECT_EQ(e.ErrorCol(), c.col) << what;
    EXPECT_EQ(env.port.beeps, beeps + 1) << what;
    EXPECT_EQ(mem.Snapshot(), before) << what;
    // Changing the play time is refused too: the same one stays shown.
    EXPECT_FALSE(e.ChangeTo(IndexOf(e, kP2), h, a)) << what;
    EXPECT_EQ(e.Index(), 0) << what;
  }
  // Two faulty rows: the cursor goes to the last one.
  ResultEdit e(db, env.messages, progress);
  ResultEdit::Column h, a;
  Columns(e, h, a);
  h[1] = "x";
  a[2] = "y";
  EXPECT_FALSE(e.Ok(h, a));
  EXPECT_EQ(e.ErrorRow(), 2);
  EXPECT_EQ(e.ErrorCol(), 6);
}

TEST_F(ResultEntry, ChangingThePlayTimeSavesTheOneShown) {
  ResultEdit e(db, env.messages, progress);
  ResultEdit::Column h, a;
  Columns(e, h, a);
  h[2] = "1";
  a[2] = "0";
  ASSERT_TRUE(e.ChangeTo(IndexOf(e, kP2), h, a));
  EXPECT_EQ(e.Index(), IndexOf(e, kP2));
  EXPECT_EQ(e.Cell(1, 1), "0002 BETA");
  EXPECT_EQ(StoredGame(p1).G(2).score1, 1);
  EXPECT_EQ(StoredTeam(gamma).nWon(), 1);
  EXPECT_EQ(GamesLeft(herr), 11);
  ExpectChecked();
}

// A team edited in the team register is deleted and put again; its class keeps the matches
// already played, and new starting values show in its statistics at once.
TEST_F(ResultEntry, EditingATeamKeepsThePlayedMatchesAndTheStatisticsCurrent) {
  ASSERT_TRUE(Enter(kP1, 1, "3", "1"));
  ASSERT_TRUE(Enter(kP2, 1, "2", "2"));
  ASSERT_EQ(GamesLeft(herr), 10);
  registers::test::ScriptedLagEditor lagEditor;
  registers::LagRegister teams(db, env.messages, &lagEditor);
  teams.FillList();
  auto edit = [&](const std::string& line, const std::string& nummer, const std::string& points) {
    for (int i = 0; i < teams.Count(); ++i) teams.SetSelected(i, false);
    const int row = Row(teams, line);
    ASSERT_GE(row, 0) << ::testing::PrintToString(Lines(teams));
    teams.SetSelected(row, true);
    lagEditor.script = [&](registers::LagEdit& e) {
      registers::LagFields f = e.Fields();
      f.nummer = nummer;
      f.point = points;
      EXPECT_TRUE(e.Ok(f)) << cp1252ToUtf8(e.Error());
      return 1;
    };
    teams.ChangeClick();
  };
  // A team without results (it used to reset its class to all 12 matches left).
  edit("0005 HERRAR Epsilon", "41", "3");
  ASSERT_EQ(StoredTeam(epsilon).Snr(), "0041");
  EXPECT_EQ(GamesLeft(herr), 10);
  EXPECT_EQ(CompetitionGamesLeft(), 10);
  EXPECT_EQ(StoredTeam(epsilon).nPoints(), 3);
  // A team with results: its carried-in points count at once.
  edit("0002 HERRAR Beta", "42", "3");
  EXPECT_EQ(GamesLeft(herr), 10);
  EXPECT_EQ(StoredTeam(beta).nPoints(), 3 + 0 + 1);  // carried in, a loss, a draw
  ExpectChecked();
}

}  // namespace
}  // namespace ligora::test
