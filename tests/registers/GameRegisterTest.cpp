/*
 * Drives the play-time register and its GameEdit form over the fixture's league database. It
 * covers the form's fields and slot grid, the checks Ok runs before storing, cancelling, team
 * picking, the add limit and deleting. Some tests build a GameEdit directly after SetGameDefaults.
 * Others set editor.script, which the register runs when NewClick or ChangeClick opens the form,
 * and whose return value is the modal result: 1 for OK, 2 for cancel. Tests that store data end
 * with ExpectConsistent, so files, indexes and team entries must still agree after each edit.
 */
#include <gtest/gtest.h>

#include "common/Cp1252.h"
#include "registers/FakeRegister.h"
#include "registers/GameFixture.h"
#include "registers/LeaguePicks.h"

namespace ligora::registers {
namespace {

using league::FileKind;
using test::SlotTeams;

struct GameRegisterTest : test::GameFixture {};

TEST_F(GameRegisterTest, FormShowsTheRecordAndTheSlotGrid) {
  EXPECT_EQ(reg.Caption, "spelregister");
  // Slot 2 gets ALFA at home and BETA away, while slot 1 stays empty; the grid checks below rely
  // on both.
  ASSERT_TRUE(Add("2024-05-01 19:00", {{2, alfa, beta}}));
  EXPECT_EQ(Lines(reg), std::vector<std::string>{"2024-05-01 19:00"});

  Select("2024-05-01 19:00");
  editor.script = [&](GameEdit& e) {
    EXPECT_FALSE(e.adding());
    const GameFields f = e.Fields();
    EXPECT_EQ(f.nummer, "   1");  // the record number, given when it was added
    EXPECT_EQ(f.speltid, "2024-05-01 19:00");
    const std::vector<std::string> titles{"match",      "+",   "hemmalag..", "+",
                                          "bortalag..", ".H.", ".B."};
    // Row 0 of the grid holds the column titles.
    for (int c = 0; c < GameEdit::kCols; ++c)
      EXPECT_EQ(e.Cell(0, c), titles[static_cast<size_t>(c)]);
    // A filled slot shows match number 1, each team as its number and name, and -1 in both score
    // columns.
    const std::vector<std::string> row2{"  1", "..", "0001 ALFA", "..", "0002 BETA", "-1", "-1"};
    for (int c = 0; c < GameEdit::kCols; ++c)
      EXPECT_EQ(e.Cell(2, c), row2[static_cast<size_t>(c)]) << c;
    // An empty slot still shows match number 0 but no team, and counts as a plain row; a slot with
    // teams does not.
    EXPECT_EQ(e.Cell(1, 0), "  0");
    EXPECT_EQ(e.Cell(1, 2), "");
    EXPECT_TRUE(e.PlainRow(1));
    EXPECT_FALSE(e.PlainRow(2));
    EXPECT_EQ(e.Klass(2, GameEdit::kHomeCol), herr);
    // Each entry is a row, a column and whether that cell is a team chooser. Among the columns
    // probed only 1 and 3 are choosers, and only on slot rows; title row 0 and row 17 are outside.
    const std::vector<std::tuple<int, int, bool>> cells = {
        {2, 1, true},  {2, 3, true},  {16, 3, true}, {2, 0, false},
        {2, 2, false}, {2, 5, false}, {0, 1, false}, {17, 1, false}};
    for (auto [row, col, chooser] : cells)
      EXPECT_EQ(GameEdit::IsChooser(row, col), chooser) << row << "," << col;
    EXPECT_EQ(cp1252ToUtf8(GameEdit::ChooserHint()),
              "dubbelklicka eller tryck tangent för att hämta lag, minustecken för inget lag");
    // Cancel, then return 2 so the register treats the run as cancelled.
    e.Cancel();
    return 2;
  };
  reg.ChangeClick();
  EXPECT_EQ(editor.runs, 2);
}

TEST_F(GameRegisterTest, ANewPlayTimeHasTodaysDateAndStoresItsFieldsUpperCased) {
  editor.script = [&](GameEdit& e) {
    EXPECT_TRUE(e.adding());
    GameFields f = e.Fields();
    EXPECT_EQ(f.speltid, "2024-04-16 19:30");  // the fixture's clock
    EXPECT_EQ(f.nummer, "   1");
    f.speltid = ansi("ändrtid 12 hallen öst");  // a placeholder, cut to 16 when stored
    // A 60-character leader is stored cut to 56, as checked below.
    f.ledare = std::string(60, 'x');
    // A typed number is ignored when adding: the stored record number is 1.
    f.nummer = " 77";
    return e.Ok(f) ? 1 : 2;
  };
  reg.NewClick();
  const league::GameRec g = StoredGame(1);
  // Stored upper-cased, including the accented letter, and cut to 16 characters.
  EXPECT_EQ(cp1252ToUtf8(g.DateTid()), "ÄNDRTID 12 HALLE");
  EXPECT_EQ(g.Chief(), std::string(56, 'x'));
  EXPECT_EQ(g.iNr(), 1);  // an added play time takes its record number
  // A new play time starts with no matches and an empty first slot.
  EXPECT_EQ(g.gCount(), 0);
  EXPECT_EQ(g.G(1), league::TMatchSlot{});
  ExpectConsistent();
}

// One refused slot layout: the slots to set, the message Ok must show and the grid cell it must
// select.
struct SlotCase {
  const char* name;
  SlotTeams slots;  // teams by index: 1 ALFA, 2 BETA, 3 GAMMA, 4 DELTA (other class)
  const char* message;
  // Grid cell that Ok must select when it refuses.
  int row, col;
};

TEST_F(GameRegisterTest, SlotChecksRefuseTheFirstOffendingSlotAndSelectIt) {
  // Index 0 is left unused, so a 0 in a case means no team on that side.
  const int32_t t[] = {0, alfa, beta, gamma, delta};
  const char* two = "Två lag måste väljas för att spela match!";
  // Worked case: "home team only" puts ALFA at home in slot 3 with no away team. Ok must select
  // row 3, column 3, the away chooser. With only an away team, the home chooser in column 1 is
  // selected instead.
  const std::vector<SlotCase> cases = {
      {"home team only", {{3, 1, 0}}, two, 3, 3},
      {"away team only", {{4, 0, 2}}, two, 4, 1},
      {"a team against itself", {{1, 1, 1}}, "Lag kan inte spela mot sig själva!", 1, 3},
      {"teams of two classes", {{2, 1, 4}}, "Lagen måste spela i samma division/klass!!", 2, 3},
      {"a team home in one slot and away in another",
       {{2, 1, 2}, {5, 3, 1}},
       "Lag kan inte spela olika matcher på samma tid!",
       5,
       3},
      {"a team twice at home",
       {{7, 2, 3}, {8, 2, 1}},
       "Lag kan inte spela olika matcher på samma tid!",
       8,
       1},
      // Each check runs over all slots before the next one.
      {"one team is checked before a team against itself", {{2, 1, 1}, {9, 2, 0}}, two, 9, 3},
  };
  for (const SlotCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from fresh defaults and a new adding form, so no case leaves teams in the
    // next one's grid.
    db.SetGameDefaults();
    GameEdit e(db, env.messages, true);
    for (const auto& [r, h, a] : c.slots) {
      if (h) {
        EXPECT_TRUE(e.SetTeam(r, GameEdit::kHomeCol, t[h]));
      }
      if (a) {
        EXPECT_TRUE(e.SetTeam(r, GameEdit::kAwayCol, t[a]));
      }
    }
    // Every refusal beeps exactly once.
    const int beeps = env.port.beeps;
    EXPECT_FALSE(e.Ok(e.Fields()));
    EXPECT_EQ(cp1252ToUtf8(e.Error()), c.message);
    EXPECT_EQ(e.Focus(), GameControl::Grid);
    EXPECT_EQ(e.ErrorRow(), c.row);
    EXPECT_EQ(e.ErrorCol(), c.col);
    EXPECT_EQ(env.port.beeps, beeps + 1);
    e.Cancel();
  }
  // Through the register a refused form stores nothing.
  EXPECT_FALSE(Add("2024-06-01 10:00", {{1, alfa, delta}}));
  EXPECT_EQ(db.UsedRecs(FileKind::Game), 0);
  EXPECT_TRUE(Entries(alfa).empty());
  // Empty slots and complete slots of one class pass.
  EXPECT_TRUE(Add("2024-06-01 10:00", {{1, alfa, beta}, {16, gamma, epsilon}}));
  ExpectConsistent();
}

TEST_F(GameRegisterTest, DateAndTimeMustBeUniqueAndTheNumberNumeric) {
  // The placeholder is typed in lower case and stored upper-cased.
  ASSERT_TRUE(Add("ändrtid012"));
  EXPECT_EQ(cp1252ToUtf8(StoredGame(1).DateTid()), "ÄNDRTID012");
  // Differs only in case, so once upper-cased it collides with the stored key.
  EXPECT_FALSE(Add("Ändrtid012"));
  EXPECT_EQ(error, "speltiden finns redan registrerad. \"ÄNDRTID012\" Måste vara unik.");
  // The refused add left the single record as the only one.
  EXPECT_EQ(db.UsedRecs(FileKind::Game), 1);

  // The play time's own key does not count against it.
  EXPECT_TRUE(Change("ÄNDRTID012", [](GameEdit&) {}));
  ASSERT_TRUE(Add("2024-05-13 19:00"));
  // In change mode the check still rejects a key held by another record.
  EXPECT_FALSE(Run(false, "ändrtid012", nullptr));  // "2024-05-13 19:00" is still selected
  EXPECT_EQ(error, "speltiden finns redan registrerad. \"ÄNDRTID012\" Måste vara unik.");

  // A letter, a sign and five digits are each refused, with focus on the number field.
  for (const char* nummer : {"12a", "-1", "10000"}) {
    db.SetGameDefaults();
    GameEdit e(db, env.messages, true);
    GameFields f = e.Fields();
    f.speltid = "2024-05-20 19:00";
    f.nummer = nummer;
    EXPECT_FALSE(e.Ok(f)) << nummer;
    EXPECT_EQ(e.Focus(), GameControl::Nummer);
    EXPECT_EQ(cp1252ToUtf8(e.Error()), "fel vid inmatning, endast numerer tillåtna");
    e.Cancel();
  }
  ExpectConsistent();
}

// "2025-13-45 25:99" was accepted and listed. The date and time must exist as written; the
// draw's placeholders ("Ändrtid…") stay allowed.
TEST_F(GameRegisterTest, TheDateAndTimeMustExist) {
  const char* refused = "Speltiden måste vara ett datum och en tid som finns: ÅÅÅÅ-MM-DD TT:MM";
  // A typed play time and whether Ok accepts it.
  struct Case {
    const char* typed;
    bool taken;
  } const cases[] = {
      {"2024-02-29 19:00", true},
      {"2025-12-31 23:59", true},
      {"ändrtid031", true},
      {"2025-13-45 25:99", false},
      {"2023-02-29 19:00", false},
      {"2025-04-31 19:00", false},
      {"2025-03-10 24:00", false},
      {"2025-03-10 19:60", false},
      {"2025-03-10 19.00", false},
      {"2025-03-10 9:00", false},
      {"2025-03-10", false},
      {"vecka 12", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    db.SetGameDefaults();
    GameEdit e(db, env.messages, true);
    GameFields f = e.Fields();
    f.speltid = ansi(c.typed);
    const int beeps = env.port.beeps;
    EXPECT_EQ(e.Ok(f), c.taken);
    if (!c.taken) {
      EXPECT_EQ(cp1252ToUtf8(e.Error()), refused);
      EXPECT_EQ(e.Focus(), GameControl::Speltid);
      EXPECT_EQ(env.port.beeps, beeps + 1);
    }
    e.Cancel();
  }
  // Through the register a refused date stores nothing.
  EXPECT_FALSE(Add("2025-13-45 25:99", {{1, alfa, beta}}));
  EXPECT_EQ(error, refused);
  EXPECT_EQ(db.UsedRecs(FileKind::Game), 0);
  EXPECT_TRUE(Entries(alfa).empty());
  ExpectConsistent();
}

TEST_F(GameRegisterTest, CancelLeavesThePlayTimeItsKeyAndTheTeamsAsTheyWere) {
  ASSERT_TRUE(Add("2024-05-01 19:00", {{1, alfa, beta}}));
  const league::GameRec before = StoredGame(1);
  const league::KVRec alfaBefore = StoredTeam(alfa);
  Select("2024-05-01 19:00");
  editor.script = [&](GameEdit& e) {
    // The script clears ALFA from slot 1, puts GAMMA there and EPSILON into slot 2, then cancels;
    // none of it may reach the stored record, ALFA's team record or the key.
    EXPECT_TRUE(e.ClearTeam(1, GameEdit::kHomeCol));
    EXPECT_TRUE(e.SetTeam(1, GameEdit::kHomeCol, gamma));
    EXPECT_TRUE(e.SetTeam(2, GameEdit::kHomeCol, epsilon));
    e.Cancel();
    return 2;
  };
  reg.ChangeClick();
  EXPECT_EQ(StoredGame(1), before);
  EXPECT_EQ(StoredTeam(alfa), alfaBefore);
  // The database's current game buffer is restored too, not only the stored record.
  EXPECT_EQ(db.game(), before);
  int32_t r = 0;
  // The key still finds record 1.
  EXPECT_TRUE(db.FindGame(league::kFindKey, "2024-05-01 19:00", r));
  EXPECT_EQ(r, 1);
  EXPECT_EQ(Lines(reg), std::vector<std::string>{"2024-05-01 19:00"});
  ExpectConsistent();
}

TEST_F(GameRegisterTest, PickTeamPreselectsTheSlotsTeamCancelKeepsItMinusClearsIt) {
  ASSERT_TRUE(Add("2024-05-01 19:00", {{1, alfa, beta}}));
  test::ScriptedPickRunner runner;
  Select("2024-05-01 19:00");
  editor.script = [&](GameEdit& e) {
    std::string title;
    // The pick form opens single-select with the slot's home team preselected. Selecting GAMMA as
    // well leaves only GAMMA selected, since single select keeps one line.
    runner.script = [&](PickForm& f) {
      title = cp1252ToUtf8(f.Title());
      EXPECT_FALSE(f.Multi());
      EXPECT_TRUE(f.Selected(0));  // ALFA, the home team
      f.SetSelected(2, true);      // GAMMA
      return true;
    };
    EXPECT_TRUE(e.PickTeam(1, GameEdit::kHomeCol, &runner));
    EXPECT_EQ(title, "välj lag");
    EXPECT_EQ(runner.preselected, 1);
    EXPECT_EQ(runner.shownLines.size(), 5u);  // every team
    EXPECT_EQ(e.Slot(1).first, gamma);
    // The team column shows the picked team's number and name.
    EXPECT_EQ(e.Klubb(1, GameEdit::kHomeCol), "0003 GAMMA");

    // A cancelled pick returns false and leaves BETA in the away column.
    runner.script = [](PickForm&) { return false; };
    EXPECT_FALSE(e.PickTeam(1, GameEdit::kAwayCol, &runner));
    EXPECT_EQ(e.Slot(1).second, beta);
    EXPECT_FALSE(e.PickTeam(1, 2, &runner));  // not a chooser

    // Clearing a side that is already empty returns false.
    EXPECT_TRUE(e.ClearTeam(1, GameEdit::kAwayCol));
    EXPECT_FALSE(e.ClearTeam(1, GameEdit::kAwayCol));
    EXPECT_EQ(e.Slot(1).second, 0);
    EXPECT_EQ(e.Klubb(1, GameEdit::kAwayCol), "");
    EXPECT_EQ(e.Klass(1, GameEdit::kAwayCol), 0);
    // With the away side empty, Ok refuses and points at the away chooser; after EPSILON fills it,
    // the same Ok succeeds.
    EXPECT_FALSE(e.Ok(e.Fields()));
    EXPECT_EQ(e.ErrorCol(), GameEdit::kAwayCol);
    EXPECT_TRUE(e.SetTeam(1, GameEdit::kAwayCol, epsilon));
    return e.Ok(e.Fields()) ? 1 : 2;
  };
  reg.ChangeClick();
  // Slot 1 is stored with match number 1 and both scores at kNoScore.
  EXPECT_EQ(StoredGame(1).G(1),
            (league::TMatchSlot{1, gamma, epsilon, league::kNoScore, league::kNoScore}));
  ExpectConsistent();
}

TEST_F(GameRegisterTest, AddingStopsAt4799PlayTimes) {
  league::GameRec g;
  g.SetDefaults(1, "x");
  // The file is filled straight through the ISAM layer, bypassing the register, with kMaxPlayTimes
  // - 1 records, which is 4798.
  for (int i = 0; i < kMaxPlayTimes - 1; ++i) db.isam().AddRec(db.block(FileKind::Game), g.data());
  ASSERT_EQ(db.UsedRecs(FileKind::Game), 4798);
  // CheckBeforeAdding reports whether the limit is reached: false at 4798 records, true once the
  // 4799th is added.
  EXPECT_FALSE(reg.CheckBeforeAdding());
  db.isam().AddRec(db.block(FileKind::Game), g.data());
  EXPECT_TRUE(reg.CheckBeforeAdding());
  const int beeps = env.port.beeps;
  // At the limit, NewClick beeps, shows the limit message and never runs the editor.
  reg.NewClick();
  EXPECT_EQ(editor.runs, 0);
  EXPECT_EQ(env.port.beeps, beeps + 1);
  EXPECT_EQ(cp1252ToUtf8(reg.Status()), "maxantalet uppnått kan ej addera registerpost!");
}

TEST_F(GameRegisterTest, DeletingAPlayTimeWithMatchesAsksAndTakesThemOutOfBothLists) {
  ASSERT_TRUE(Add("2024-05-01 19:00", {{1, alfa, beta}, {2, gamma, epsilon}}));
  ASSERT_TRUE(Add("2024-05-08 19:00"));
  ASSERT_TRUE(Add("2024-05-15 19:00", {{1, beta, alfa}}));

  // Without matches: no question.
  Select("2024-05-08 19:00");
  reg.DeleteClick();
  EXPECT_TRUE(env.port.boxes.empty());
  EXPECT_EQ(Lines(reg), (std::vector<std::string>{"2024-05-01 19:00", "2024-05-15 19:00"}));

  Select("2024-05-01 19:00");
  env.port.answers.clear();  // nothing answered (Enter, Escape): the default, Nej
  reg.DeleteClick();
  ASSERT_EQ(env.port.boxes.size(), 1u);
  EXPECT_EQ(env.port.boxes[0].kind, BoxKind::Question);
  EXPECT_EQ(cp1252ToUtf8(env.port.boxes[0].text), "Speltillfället har matcher. Raderas");
  // Answering no keeps both lines and the record; the line is left unselected and ALFA keeps its
  // two entries.
  EXPECT_EQ(reg.Count(), 2);
  EXPECT_FALSE(reg.Selected(Row(reg, "2024-05-01 19:00")));
  EXPECT_EQ(Entries(alfa).size(), 2u);

  Select("2024-05-01 19:00");
  env.port.answers = {Answer::Yes};
  reg.DeleteClick();
  EXPECT_EQ(Lines(reg), std::vector<std::string>{"2024-05-15 19:00"});
  EXPECT_EQ(cp1252ToUtf8(reg.Status()), "Speltiden\"2024-05-01 19:00\", raderad...");
  EXPECT_FALSE(StoredGame(1).inUse());
  // ALFA and BETA keep only the later match; GAMMA and EPSILON have none left.
  const int32_t later = GameRecOf("2024-05-15 19:00");
  // The cleared first entries stay for the next match to take.
  EXPECT_EQ(Entries(alfa), (std::vector<league::TMatchSlot>{
                               {}, {3, -beta, later, league::kNoScore, league::kNoScore}}));
  // Each entry names the opponent, negated when the team plays away: ALFA is away in the later
  // match and lists -BETA, while BETA, at home, lists ALFA.
  EXPECT_EQ(Entries(beta), (std::vector<league::TMatchSlot>{
                               {}, {3, alfa, later, league::kNoScore, league::kNoScore}}));
  // GAMMA and EPSILON had only the deleted match, so their lists end up empty rather than holding
  // a cleared entry.
  EXPECT_TRUE(Entries(gamma).empty());
  EXPECT_TRUE(Entries(epsilon).empty());
  ExpectConsistent();
}

}  // namespace
}  // namespace ligora::registers
