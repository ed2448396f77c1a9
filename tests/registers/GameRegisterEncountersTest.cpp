/*
 * Tests how the play-time register keeps each game slot and both teams' encounter lists in step,
 * using GameFixture's Add and Change, which play the edit form and report whether Ok passed. A
 * slot holds a match number, the home and away teams and two scores. The home team's entry holds
 * the away team, the away team's entry holds the home team negated, and both hold the play-time
 * record number. Match numbers come from the competition's counter, which is read back from the
 * stored competition. The last test calls FindEncounter, FreeEncounter and ClearEncounter directly
 * on a team record, including damaged counts.
 */
#include <gtest/gtest.h>

#include "common/Cp1252.h"
#include "registers/Encounters.h"
#include "registers/GameFixture.h"

namespace ligora::registers {
namespace {

using league::FileKind;
using league::kNoScore;
using league::TMatchSlot;
using Slots = std::vector<TMatchSlot>;

using GameEncounters = test::GameFixture;

// With the counter at 40, the two filled slots take 41 and 42 in slot order, and 42 is stored as
// the counter. Slot 2 stays all zero, yet gCount is 3, the highest slot in use.
TEST_F(GameEncounters, ANewMatchTakesTheNextNumberAndAnEntryInBothLists) {
  db.info().setInmCount(40);
  ASSERT_TRUE(db.SaveCompetition(db.CurrentCompetition()));
  // Adding a first play time makes the second one record 2, which its entries must hold.
  ASSERT_TRUE(Add("2024-01-01 10:00"));
  // A new play time: its entries must name its own record, not the one read last.
  ASSERT_TRUE(Add("2024-05-01 19:00", {{1, alfa, beta}, {3, epsilon, gamma}}));
  const int32_t p = GameRecOf("2024-05-01 19:00");
  ASSERT_EQ(p, 2);
  const league::GameRec g = StoredGame(p);
  EXPECT_EQ(g.G(1), (TMatchSlot{41, alfa, beta, kNoScore, kNoScore}));
  EXPECT_EQ(g.G(2), TMatchSlot{});
  EXPECT_EQ(g.G(3), (TMatchSlot{42, epsilon, gamma, kNoScore, kNoScore}));
  EXPECT_EQ(g.gCount(), 3);
  EXPECT_EQ(StoredInmCount(), 42);
  EXPECT_EQ(Entries(alfa), (Slots{{41, beta, p, kNoScore, kNoScore}}));
  EXPECT_EQ(Entries(beta), (Slots{{41, -alfa, p, kNoScore, kNoScore}}));
  EXPECT_EQ(Entries(epsilon), (Slots{{42, gamma, p, kNoScore, kNoScore}}));
  EXPECT_EQ(Entries(gamma), (Slots{{42, -epsilon, p, kNoScore, kNoScore}}));
  EXPECT_TRUE(Entries(delta).empty());
  // Statistics were computed: no matches played, no points yet.
  EXPECT_EQ(StoredTeam(alfa).nPoints(), 0);
  EXPECT_EQ(StoredTeam(alfa).nGames(), 0);
  ExpectConsistent();
}

// Replacing the home team keeps match number 1 and moves the entry from ALFA to GAMMA. Swapping
// the sides rewrites both entries, so the home side holds the plain opponent and the away side the
// negated one.
TEST_F(GameEncounters, ReplacingOrSwappingTeamsMovesTheMatchBetweenTheLists) {
  ASSERT_TRUE(Add("2024-05-01 19:00", {{1, alfa, beta}}));
  const int32_t p = GameRecOf("2024-05-01 19:00");
  ASSERT_TRUE(Change("2024-05-01 19:00",
                     [&](GameEdit& e) { EXPECT_TRUE(e.SetTeam(1, GameEdit::kHomeCol, gamma)); }));
  EXPECT_EQ(StoredGame(p).G(1), (TMatchSlot{1, gamma, beta, kNoScore, kNoScore}));
  EXPECT_TRUE(Entries(alfa).empty());
  EXPECT_EQ(Entries(gamma), (Slots{{1, beta, p, kNoScore, kNoScore}}));
  EXPECT_EQ(Entries(beta), (Slots{{1, -gamma, p, kNoScore, kNoScore}}));
  EXPECT_EQ(StoredInmCount(), 1);
  ExpectConsistent();

  ASSERT_TRUE(Change("2024-05-01 19:00", [&](GameEdit& e) {
    EXPECT_TRUE(e.SetTeam(1, GameEdit::kHomeCol, beta));
    EXPECT_TRUE(e.SetTeam(1, GameEdit::kAwayCol, gamma));
  }));
  EXPECT_EQ(StoredGame(p).G(1), (TMatchSlot{1, beta, gamma, kNoScore, kNoScore}));
  EXPECT_EQ(Entries(beta), (Slots{{1, gamma, p, kNoScore, kNoScore}}));
  EXPECT_EQ(Entries(gamma), (Slots{{1, -beta, p, kNoScore, kNoScore}}));
  ExpectConsistent();
}

// The pairing moved from slot 1 to slot 4 counts as a new match, numbered 3 because 1 and 2 are
// taken. Once slot 4 is cleared, gCount falls to 2, the last slot still filled.
TEST_F(GameEncounters, TeamsMovedToAnotherSlotMakeANewMatchAndAnEmptiedSlotKeepsNothing) {
  ASSERT_TRUE(Add("2024-05-01 19:00", {{1, alfa, beta}, {2, gamma, epsilon}}));
  const int32_t p = GameRecOf("2024-05-01 19:00");
  ASSERT_TRUE(Change("2024-05-01 19:00", [&](GameEdit& e) {
    EXPECT_TRUE(e.ClearTeam(1, GameEdit::kHomeCol));
    EXPECT_TRUE(e.ClearTeam(1, GameEdit::kAwayCol));
    EXPECT_TRUE(e.SetTeam(4, GameEdit::kHomeCol, alfa));
    EXPECT_TRUE(e.SetTeam(4, GameEdit::kAwayCol, beta));
  }));
  league::GameRec g = StoredGame(p);
  EXPECT_EQ(g.G(1), TMatchSlot{});
  EXPECT_EQ(g.G(4), (TMatchSlot{3, alfa, beta, kNoScore, kNoScore}));
  EXPECT_EQ(g.gCount(), 4);
  EXPECT_EQ(Entries(alfa), (Slots{{3, beta, p, kNoScore, kNoScore}}));
  EXPECT_EQ(Entries(beta), (Slots{{3, -alfa, p, kNoScore, kNoScore}}));
  ExpectConsistent();

  ASSERT_TRUE(Change("2024-05-01 19:00", [&](GameEdit& e) {
    EXPECT_TRUE(e.PlainRow(1));
    EXPECT_TRUE(e.ClearTeam(4, GameEdit::kHomeCol));
    EXPECT_TRUE(e.ClearTeam(4, GameEdit::kAwayCol));
  }));
  g = StoredGame(p);
  EXPECT_EQ(g.G(4), TMatchSlot{});
  EXPECT_EQ(g.gCount(), 2);
  EXPECT_TRUE(Entries(alfa).empty());
  EXPECT_TRUE(Entries(beta).empty());
  EXPECT_EQ(Entries(gamma).size(), 1u);
  ExpectConsistent();
}

// Clearing ALFA's first match leaves entry 1 all zero ahead of entry 2. The next match fills entry
// 1 instead of adding entry 3, and since ALFA plays away there, the entry holds -EPSILON as match
// 3.
TEST_F(GameEncounters, AClearedEntryIsTakenBeforeTheListGrows) {
  ASSERT_TRUE(Add("2024-05-01 19:00", {{1, alfa, beta}}));
  ASSERT_TRUE(Add("2024-05-08 19:00", {{1, alfa, gamma}}));
  ASSERT_TRUE(Change("2024-05-01 19:00", [](GameEdit& e) {
    EXPECT_TRUE(e.ClearTeam(1, GameEdit::kHomeCol));
    EXPECT_TRUE(e.ClearTeam(1, GameEdit::kAwayCol));
  }));
  const int32_t b = GameRecOf("2024-05-08 19:00");
  EXPECT_EQ(Entries(alfa), (Slots{{}, {2, gamma, b, kNoScore, kNoScore}}));
  ASSERT_TRUE(Add("2024-05-15 19:00", {{1, epsilon, alfa}}));
  const int32_t c = GameRecOf("2024-05-15 19:00");
  EXPECT_EQ(Entries(alfa),
            (Slots{{3, -epsilon, c, kNoScore, kNoScore}, {2, gamma, b, kNoScore, kNoScore}}));
  ExpectConsistent();
}

// With ALFA's list filled to kMaxEncounters, the add is refused at Ok: no play time is stored,
// BETA gets no entry and the counter stays at 0. A form built by hand shows the error at slot 2's
// away column, where ALFA sits.
TEST_F(GameEncounters, AFullListRefusesTheMatchAtOkAndTheSlotIsSelected) {
  SetEntries(alfa, [](league::KVRec& t) {
    for (int i = 1; i <= league::kMaxEncounters; ++i)
      t.setEncounter(i, {static_cast<int16_t>(1000 + i), 99, 99, kNoScore, kNoScore});
    t.setEncounterCount(league::kMaxEncounters);
  });
  EXPECT_FALSE(Add("2024-05-01 19:00", {{2, beta, alfa}}));
  EXPECT_EQ(error, "Får ej plats med fler matcher i lagfilen!");
  EXPECT_EQ(db.UsedRecs(FileKind::Game), 0);
  EXPECT_TRUE(Entries(beta).empty());
  EXPECT_EQ(StoredInmCount(), 0);
  {
    db.SetGameDefaults();
    GameEdit e(db, env.messages, true);
    EXPECT_TRUE(e.SetTeam(2, GameEdit::kHomeCol, beta));
    EXPECT_TRUE(e.SetTeam(2, GameEdit::kAwayCol, alfa));
    EXPECT_FALSE(e.Ok(e.Fields()));
    EXPECT_EQ(e.ErrorRow(), 2);
    EXPECT_EQ(e.ErrorCol(), GameEdit::kAwayCol);
    e.Cancel();
  }

  // One cleared entry is room enough.
  SetEntries(alfa, [](league::KVRec& t) { t.setEncounter(7, TMatchSlot{}); });
  ASSERT_TRUE(Add("2024-05-01 19:00", {{2, beta, alfa}}));
  const int32_t p = GameRecOf("2024-05-01 19:00");
  // The freed entry 7 is taken, so the count stays at the maximum. ALFA plays away and stores
  // -BETA.
  EXPECT_EQ(StoredTeam(alfa).Encounter(7), (TMatchSlot{1, -beta, p, kNoScore, kNoScore}));
  EXPECT_EQ(StoredTeam(alfa).encounterCount(), league::kMaxEncounters);

  // Should a list fill up after the form's check, the slot is left empty rather than half
  // written, and the user told.
  int32_t r = p;
  ASSERT_TRUE(db.FindGame(league::kByNumber, "", r));
  const league::GameRec before = db.game();
  league::GameRec after = before;
  after.setG(3, {0, gamma, alfa, -1, -1});
  // BringInStep gets the stored game and a copy with slot 3 filled, the way result entry calls it.
  // ALFA's list is full again, so the call fails, names slot 3 and ALFA, and blanks that slot in
  // the copy.
  const SyncOutcome out = BringInStep(db, env.messages, before, after, p);
  EXPECT_FALSE(out.ok);
  EXPECT_EQ(out.slot, 3);
  EXPECT_EQ(out.team, alfa);
  EXPECT_EQ(env.myMsg(), "Får ej plats med fler matcher i lagfilen!");
  EXPECT_EQ(after.G(3), TMatchSlot{});
  EXPECT_EQ(after.gCount(), 2);
  EXPECT_TRUE(Entries(gamma).empty());
  // The counter is still 1, because the refused slot took no number.
  EXPECT_EQ(StoredInmCount(), 1);
}

// At 32766 the next match gets 32767, the largest int16_t, and a further new match is refused.
// Putting a team into the slot that already holds 32767 still passes and leaves the counter where
// it is.
TEST_F(GameEncounters, NoNewMatchOnceTheMatchNumbersAreUsedUp) {
  db.info().setInmCount(32766);
  ASSERT_TRUE(db.SaveCompetition(db.CurrentCompetition()));
  ASSERT_TRUE(Add("2024-05-01 19:00", {{1, alfa, beta}}));
  EXPECT_EQ(StoredGame(GameRecOf("2024-05-01 19:00")).G(1).nr, 32767);
  EXPECT_FALSE(Add("2024-05-08 19:00", {{1, gamma, epsilon}}));
  EXPECT_EQ(error, "Matchnumren är slut, kan ej addera fler matcher!");
  EXPECT_TRUE(Entries(gamma).empty());
  // Teams into a slot that has its number already still go.
  EXPECT_TRUE(Change("2024-05-01 19:00",
                     [&](GameEdit& e) { EXPECT_TRUE(e.SetTeam(1, GameEdit::kAwayCol, gamma)); }));
  EXPECT_EQ(StoredInmCount(), 32767);
  ExpectConsistent();
}

// ALFA beats BETA 3-1, so ALFA has one win, 2 points and nV 3, and BETA has one loss. HERRAR's
// open count falls from 12 (four teams in two rounds, 6 pairs twice) to 11.
TEST_F(GameEncounters, ResultsFollowTheTeamsAndTheMatchesLeftToPlay) {
  ASSERT_TRUE(Add("2024-05-01 19:00", {{1, alfa, beta}}));
  const int32_t p = GameRecOf("2024-05-01 19:00");
  const int16_t open = StoredClass(herr).gameCount();
  ASSERT_EQ(open, 12);  // four teams, two rounds
  GiveResult(p, 1, 3, 1);
  EXPECT_EQ(StoredTeam(alfa).nWon(), 1);
  EXPECT_EQ(StoredTeam(alfa).nPoints(), 2);
  EXPECT_EQ(StoredTeam(alfa).nV(), 3);
  EXPECT_EQ(StoredTeam(beta).nLost(), 1);
  EXPECT_EQ(StoredClass(herr).gameCount(), open - 1);
  ExpectConsistent();

  // The result stays with the slot: the team put in takes it, the one taken out loses it.
  ASSERT_TRUE(Change("2024-05-01 19:00", [&](GameEdit& e) {
    // Row 1, column 5 of the form shows the home score, 3, as text.
    EXPECT_EQ(e.Cell(1, 5), "3");
    EXPECT_TRUE(e.SetTeam(1, GameEdit::kAwayCol, gamma));
  }));
  // GAMMA takes BETA's place and its result. Its away entry holds -ALFA and then the scores 1 and
  // 3, its own score first.
  EXPECT_EQ(Entries(gamma), (Slots{{1, -alfa, p, 1, 3}}));
  EXPECT_EQ(StoredTeam(gamma).nLost(), 1);
  EXPECT_EQ(StoredTeam(beta).nGames(), 0);
  EXPECT_EQ(StoredTeam(alfa).nWon(), 1);
  EXPECT_EQ(StoredClass(herr).gameCount(), open - 1);
  ExpectConsistent();

  // An emptied slot takes its result with it: one more match left to play.
  ASSERT_TRUE(Change("2024-05-01 19:00", [&](GameEdit& e) {
    EXPECT_TRUE(e.ClearTeam(1, GameEdit::kHomeCol));
    EXPECT_TRUE(e.ClearTeam(1, GameEdit::kAwayCol));
  }));
  EXPECT_EQ(StoredGame(p).G(1), TMatchSlot{});
  EXPECT_EQ(StoredTeam(alfa).nGames(), 0);
  EXPECT_EQ(StoredTeam(alfa).nPoints(), 0);
  EXPECT_EQ(StoredTeam(gamma).nGames(), 0);
  // Clearing the slot makes the match open again, so the count goes back to 12.
  EXPECT_EQ(StoredClass(herr).gameCount(), open);
  ExpectConsistent();
}

TEST_F(GameEncounters, ATeamThatIsGoneIsLeftOutNotRead) {
  ASSERT_TRUE(Add("2024-05-01 19:00", {{1, alfa, beta}}));
  const int32_t p = GameRecOf("2024-05-01 19:00");
  ASSERT_TRUE(db.DeleteKV(league::kByNumber, "", beta, true));
  EXPECT_FALSE(Change("2024-05-01 19:00", [&](GameEdit& e) {
    // BETA was deleted, so the form shows 0 and an empty cell for the away side instead of reading
    // the removed record, and Ok refuses the half-filled slot.
    EXPECT_EQ(e.Slot(1).second, 0);
    EXPECT_EQ(e.Klubb(1, GameEdit::kAwayCol), "");
    EXPECT_EQ(e.Klubb(1, GameEdit::kHomeCol), "0001 ALFA");
  }));
  EXPECT_EQ(error, "Två lag måste väljas för att spela match!");
  ASSERT_TRUE(Change("2024-05-01 19:00",
                     [](GameEdit& e) { EXPECT_TRUE(e.ClearTeam(1, GameEdit::kHomeCol)); }));
  EXPECT_EQ(StoredGame(p).G(1), TMatchSlot{});
  EXPECT_TRUE(Entries(alfa).empty());
  ExpectConsistent();
}

// One list setup: nrs fills entries from 1 on, count is the stored encounter count, and find is
// the match number to look up. found and free are the expected entry indexes, with 0 meaning none.
struct ListCase {
  const char* name;
  std::vector<int16_t> nrs;  // match numbers of entries 1.. (0 = cleared)
  int32_t count;
  int16_t find;
  int found, free;
};

// FindEncounter and FreeEncounter look only at entries 1 to count. A count of 600 acts as the full
// list, a negative count as an empty one, and an entry past the count is never found. free is the
// first cleared entry inside the count, or else count + 1, or 0 when the list is full.
TEST(EncounterList, FindFreeAndClearStayInsideTheList) {
  std::vector<int16_t> full;
  for (int i = 1; i <= league::kMaxEncounters; ++i) full.push_back(static_cast<int16_t>(i));
  const std::vector<ListCase> cases = {
      {"empty", {}, 0, 5, 0, 1},
      {"a cleared entry in the middle", {5, 0, 7}, 3, 7, 3, 2},
      {"full", full, 480, 480, 480, 0},
      {"a damaged count above 480", full, 600, 480, 480, 0},
      {"a negative count", {5}, -2, 5, 0, 1},
      {"entries past the count do not count", {5, 7}, 1, 7, 0, 2},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.name);
    league::KVRec t;
    t.SetDefaults(1, 1);
    for (size_t i = 0; i < c.nrs.size(); ++i)
      t.setEncounter(static_cast<int>(i) + 1,
                     {c.nrs[i], c.nrs[i] ? 3 : 0, c.nrs[i] ? 4 : 0, kNoScore, kNoScore});
    t.setEncounterCount(c.count);
    EXPECT_EQ(FindEncounter(t, c.find), c.found);
    EXPECT_EQ(FreeEncounter(t), c.free);
  }
  league::KVRec t;
  t.SetDefaults(1, 1);
  // Three used entries, each numbered like its index. Clearing entry 2 keeps the count at 3;
  // clearing entry 3 then drops it to 1, because entry 2 is already blank.
  for (int i = 1; i <= 3; ++i) t.setEncounter(i, {static_cast<int16_t>(i), 3, 4, 1, 2});
  t.setEncounterCount(3);
  ClearEncounter(t, 2);
  EXPECT_EQ(t.encounterCount(), 3);  // not the last: the count stays
  EXPECT_EQ(t.Encounter(2), TMatchSlot{});
  ClearEncounter(t, 3);
  EXPECT_EQ(t.encounterCount(), 1);  // the cleared entries at the end leave it
  ClearEncounter(t, 481);            // outside the array: nothing
  EXPECT_EQ(t.encounterCount(), 1);
}

}  // namespace
}  // namespace ligora::registers
