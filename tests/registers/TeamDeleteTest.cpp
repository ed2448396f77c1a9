#include <gtest/gtest.h>

#include <algorithm>

#include "common/Cp1252.h"
#include "registers/Encounters.h"
#include "registers/GameFixture.h"
#include "support/store/FaultFileSystem.h"

namespace ligora::registers {
namespace {

using league::kNoScore;
using league::TMatchSlot;
using Slots = std::vector<TMatchSlot>;

// Teams deleted through the team register while the play times hold their matches.
struct TeamDelete : test::GameFixture {
  test::ScriptedLagEditor lagEditor;
  LagRegister teams{db, env.messages, &lagEditor};

  // Selects the team's line alone and deletes it; the line's index, -1 when not listed.
  bool Erase(int32_t team) {
    teams.FillList();
    const int row = teams.IndexOfRec(team);
    EXPECT_GE(row, 0);
    for (int i = 0; i < teams.Count(); ++i) teams.SetSelected(i, i == row);
    return teams.EraseEntry();
  }
  league::InfoRec StoredInfo() {
    league::InfoRec keep = db.info(), stored;
    EXPECT_NE(0, db.ReadCompetition(league::kByNumber, "", db.CurrentCompetition()));
    stored = db.info();
    db.info() = keep;
    return stored;
  }
};

TEST_F(TeamDelete, ScheduledMatchesLeaveTheSlotsAndTheOpponentsListsWithoutAQuestion) {
  ASSERT_TRUE(Add("2024-05-01 19:00", {{1, alfa, beta}, {2, gamma, epsilon}}));
  ASSERT_TRUE(Add("2024-05-08 19:00", {{1, gamma, beta}, {3, alfa, epsilon}}));
  const int32_t a = GameRecOf("2024-05-01 19:00"), b = GameRecOf("2024-05-08 19:00");
  const league::GameRec before = StoredGame(a);
  // Changing a team removes only its key for a moment: its matches stay.
  teams.FillList();
  teams.SetSelected(teams.IndexOfRec(beta), true);
  lagEditor.script = [](LagEdit& e) {
    LagFields f = e.Fields();
    f.namn = "BETAN";
    return e.Ok(f) ? 1 : 2;
  };
  teams.ChangeClick();
  EXPECT_EQ(StoredGame(a), before);
  EXPECT_EQ(Entries(beta).size(), 2u);

  ASSERT_TRUE(Erase(beta));
  EXPECT_TRUE(env.port.boxes.empty());
  EXPECT_EQ(teams.IndexOfRec(beta), -1);
  league::GameRec g = StoredGame(a);
  EXPECT_EQ(g.G(1), TMatchSlot{});
  EXPECT_EQ(g.G(2), (TMatchSlot{2, gamma, epsilon, kNoScore, kNoScore}));
  EXPECT_EQ(g.gCount(), 2);
  g = StoredGame(b);
  EXPECT_EQ(g.G(1), TMatchSlot{});
  EXPECT_EQ(g.G(3), (TMatchSlot{4, alfa, epsilon, kNoScore, kNoScore}));
  EXPECT_EQ(g.gCount(), 3);
  // A cleared entry in the middle stays for reuse; one at the end leaves the count.
  EXPECT_EQ(Entries(alfa), (Slots{{}, {4, epsilon, b, kNoScore, kNoScore}}));
  EXPECT_EQ(Entries(gamma), (Slots{{2, epsilon, a, kNoScore, kNoScore}}));
  EXPECT_EQ(StoredInmCount(), 4);
  EXPECT_EQ(StoredClass(herr).lagCount(), 3);
  EXPECT_EQ(StoredClass(herr).gameCount(), 6);
  ExpectConsistent();
}

TEST_F(TeamDelete, APlayedMatchAsksFirstAndTheMatchesLeftToPlayStayRight) {
  // ALFA brought points in, so the delete alone would not reset the class's count.
  SetEntries(alfa, [](league::KVRec& t) { t.setBPoints(3); });
  ASSERT_TRUE(Add("2024-05-01 19:00", {{1, alfa, beta}, {2, gamma, epsilon}}));
  ASSERT_TRUE(Add("2024-05-08 19:00", {{1, alfa, gamma}}));
  const int32_t a = GameRecOf("2024-05-01 19:00"), b = GameRecOf("2024-05-08 19:00");
  GiveResult(a, 1, 3, 1);
  GiveResult(a, 2, 2, 2);
  ASSERT_EQ(StoredClass(herr).GameCount0(), 12);
  ASSERT_EQ(StoredClass(herr).gameCount(), 10);
  ExpectConsistent();

  // Nej: nothing changes and the line stays, deselected.
  const league::GameRec gameA = StoredGame(a), gameB = StoredGame(b);
  const league::KVRec alfaRec = StoredTeam(alfa), betaRec = StoredTeam(beta);
  const league::KlassRec herrRec = StoredClass(herr);
  env.port.answers.clear();  // nothing answered (Enter, Escape): the default, Nej
  EXPECT_TRUE(Erase(alfa));
  ASSERT_EQ(env.port.boxes.size(), 1u);
  EXPECT_EQ(env.port.boxes[0].kind, BoxKind::Question);
  EXPECT_EQ(cp1252ToUtf8(env.port.boxes[0].text),
            "Laget \"0001 ALFA\" har matcher. Matcherna tas bort ur spelmötena. Raderas?");
  const int row = teams.IndexOfRec(alfa);
  ASSERT_GE(row, 0);
  EXPECT_FALSE(teams.Selected(row));
  EXPECT_EQ(StoredGame(a), gameA);
  EXPECT_EQ(StoredGame(b), gameB);
  EXPECT_EQ(StoredTeam(alfa), alfaRec);
  EXPECT_EQ(StoredTeam(beta), betaRec);
  EXPECT_EQ(StoredClass(herr), herrRec);

  env.port.answers = {Answer::Yes};
  EXPECT_TRUE(Erase(alfa));
  EXPECT_EQ(teams.IndexOfRec(alfa), -1);
  EXPECT_FALSE(StoredTeam(alfa).inUse());
  league::GameRec g = StoredGame(a);
  EXPECT_EQ(g.G(1), TMatchSlot{});
  EXPECT_EQ(g.G(2), (TMatchSlot{2, gamma, epsilon, 2, 2}));
  EXPECT_EQ(g.gCount(), 2);
  g = StoredGame(b);
  EXPECT_EQ(g.G(1), TMatchSlot{});
  EXPECT_EQ(g.gCount(), 0);
  EXPECT_TRUE(Entries(beta).empty());
  EXPECT_EQ(StoredTeam(beta).nGames(), 0);
  EXPECT_EQ(StoredTeam(beta).nLost(), 0);
  EXPECT_EQ(Entries(gamma), (Slots{{2, epsilon, a, 2, 2}}));
  EXPECT_EQ(StoredTeam(gamma).nSame(), 1);
  // Three teams, two rounds: six matches, one of them (GAMMA-EPSILON) played.
  EXPECT_EQ(StoredClass(herr).GameCount0(), 6);
  EXPECT_EQ(StoredClass(herr).gameCount(), 5);
  EXPECT_EQ(StoredInfo().gameCount(), 5);
  EXPECT_EQ(StoredInfo().lagCount(), 4);
  ExpectConsistent();
}

// Any write of a team's delete may fail: the failure is reported, the delete does not pass for
// done, and the team's line stays exactly when its record is still stored.
TEST(TeamDeleteFaults, EveryFailedWriteIsReported) {
  for (long n = 1;; ++n) {
    struct Fresh : TeamDelete {
      void TestBody() override {}
    } t;
    t.SetUp();
    // ALFA brought points in: the delete leaves the class's count to DeleteTeam's own writes.
    t.SetEntries(t.alfa, [](league::KVRec& k) { k.setBPoints(3); });
    ASSERT_TRUE(t.Add("2024-05-01 19:00", {{1, t.alfa, t.beta}, {2, t.gamma, t.epsilon}}));
    const int32_t a = t.GameRecOf("2024-05-01 19:00");
    t.GiveResult(a, 1, 3, 1);
    t.GiveResult(a, 2, 2, 2);
    t.teams.FillList();
    const auto infoBoxes = [&] {
      return std::count_if(t.env.port.boxes.begin(), t.env.port.boxes.end(),
                           [](const auto& b) { return b.kind == BoxKind::Info; });
    };
    const auto boxesBefore = infoBoxes();

    t.files.FailNth(store::FaultFileSystem::Write, n);
    const long writesBefore = t.files.Count(store::FaultFileSystem::Write);
    const bool ok = t.Erase(t.alfa);
    const bool hit = t.files.Count(store::FaultFileSystem::Write) - writesBefore >= n;
    t.files.Clear();
    if (!hit) {
      EXPECT_TRUE(ok);
      t.ExpectConsistent();
      break;
    }
    EXPECT_FALSE(ok) << "write " << n;
    EXPECT_GT(infoBoxes(), boxesBefore) << "write " << n << " failed silently";
    int32_t r = t.alfa;
    EXPECT_EQ(t.teams.IndexOfRec(t.alfa) >= 0, t.db.FindKV(league::kByNumber, "", r)) << n;
    ASSERT_LT(n, 1000);
  }
}

TEST_F(TeamDelete, ASlotOrAnEntryTheOtherPlaceDoesNotKnowGoesToo) {
  ASSERT_TRUE(Add("2024-05-01 19:00", {{1, alfa, beta}}));
  const int32_t a = GameRecOf("2024-05-01 19:00");
  // ALFA's list lost match 1 but holds match 7 that no slot has; GAMMA holds its other side.
  SetEntries(alfa, [&](league::KVRec& t) { t.setEncounter(1, {7, gamma, a, kNoScore, kNoScore}); });
  SetEntries(gamma, [&](league::KVRec& t) {
    t.setEncounter(1, {7, -alfa, a, kNoScore, kNoScore});
    t.setEncounterCount(1);
  });
  ASSERT_TRUE(Erase(alfa));
  EXPECT_EQ(StoredGame(a).G(1), TMatchSlot{});
  EXPECT_EQ(StoredGame(a).gCount(), 0);
  EXPECT_TRUE(Entries(beta).empty());
  EXPECT_TRUE(Entries(gamma).empty());
  ExpectConsistent();
}

}  // namespace
}  // namespace ligora::registers
