// Moving matches: the six refusals, the slots of both play times, both teams' references and
// the order of their lists, and the move back from the right.
#include <gtest/gtest.h>

#include "results/ResultFixture.h"
#include "scheduling/MoveMatch.h"

namespace ligora::test {
namespace {

using league::kNoScore;
using league::TMatchSlot;

struct MoveMatchTest : ResultFixture {
  MoveOutcome Move(int32_t from, int slot, int32_t to) {
    return MoveMatch(db, env.messages, progress, from, slot, to);
  }
};

TEST_F(MoveMatchTest, IntoAPlaceholderAndBackWithItsResult) {
  ASSERT_TRUE(Enter(kP1, 1, "3", "1"));
  const league::GameRec before = StoredGame(p1);
  const auto alfaBefore = Entries(alfa), betaBefore = Entries(beta);

  MoveOutcome out = Move(p1, 1, p3);
  ASSERT_TRUE(out.ok) << cp1252ToUtf8(out.message);
  EXPECT_EQ(out.toSlot, 1);
  EXPECT_EQ(StoredGame(p3).G(1), (TMatchSlot{1, alfa, beta, 3, 1}));
  EXPECT_EQ(StoredGame(p3).gCount(), 1);
  EXPECT_EQ(StoredGame(p1).G(1), (TMatchSlot{2, gamma, epsilon, kNoScore, kNoScore}));
  EXPECT_EQ(StoredGame(p1).G(2), TMatchSlot{});
  EXPECT_EQ(StoredGame(p1).gCount(), 1);
  // BETA plays 09-09 (P2) before 09-16 (P3): its list follows the dates.
  EXPECT_EQ(Entries(beta)[0].second, p2);
  EXPECT_EQ(Entries(beta)[1], (TMatchSlot{1, -alfa, p3, 1, 3}));
  EXPECT_EQ(StoredTeam(alfa).nWon(), 1);
  ExpectChecked("moved");

  // Back: the match takes the slot after the last one, and the rest is as it was, but for
  // where the slots stand.
  out = Move(p3, 1, p1);
  ASSERT_TRUE(out.ok) << cp1252ToUtf8(out.message);
  EXPECT_EQ(out.toSlot, 2);
  EXPECT_EQ(StoredGame(p1).G(2), before.G(1));
  EXPECT_EQ(StoredGame(p3).gCount(), 0);
  EXPECT_EQ(Entries(alfa), alfaBefore);
  EXPECT_EQ(Entries(beta), betaBefore);
  ExpectChecked("moved back");
}

TEST_F(MoveMatchTest, TheThirdOfFiveLeavesTheOthersInOrder) {
  const int32_t vet = env.addClass("VETERANER");
  int32_t v[10];
  for (int i = 0; i < 10; ++i) v[i] = env.addTeam(vet, "V" + std::to_string(i));
  ASSERT_TRUE(Change(kP3, [&](registers::GameEdit& e) {
    Put(e, {{1, v[0], v[1]}, {2, v[2], v[3]}, {3, v[4], v[5]}, {4, v[6], v[7]}, {5, v[8], v[9]}});
  }));
  const league::GameRec five = StoredGame(p3);
  ASSERT_EQ(five.gCount(), 5);
  const MoveOutcome out = Move(p3, 3, p2);
  ASSERT_TRUE(out.ok) << cp1252ToUtf8(out.message);
  const league::GameRec after = StoredGame(p3);
  EXPECT_EQ(after.G(1), five.G(1));
  EXPECT_EQ(after.G(2), five.G(2));
  EXPECT_EQ(after.G(3), five.G(4));
  EXPECT_EQ(after.G(4), five.G(5));
  EXPECT_EQ(after.G(5), TMatchSlot{});
  EXPECT_EQ(after.gCount(), 4);
  EXPECT_EQ(StoredGame(p2).G(2), five.G(3));
  EXPECT_EQ(Entries(v[4])[0].second, p2);
  ExpectChecked();
}

TEST_F(MoveMatchTest, RefusalsInTheirOrderChangeNothing) {
  // P2 full: 16 matches (teams may meet any number of times in a play time made by hand).
  league::GameRec full = StoredGame(p2);
  for (int i = 2; i <= 16; ++i)
    full.setG(i, {static_cast<int16_t>(100 + i), alfa, beta, kNoScore, kNoScore});
  full.setGCount(16);
  league::GameRec one = StoredGame(p1);
  struct Case {
    const char* what;
    int slot;
    int32_t fromRec;
    league::GameRec from;
    int32_t toRec;
    league::GameRec to;
    const char* text;
  };
  const league::GameRec none;
  const Case cases[] = {
      {"no slot", 0, p1, one, p3, none, "Ingen match utvald för flyttning"},
      {"empty slot", 5, p1, one, p3, none, "Ingen match registrerad på speltiden här"},
      // The slot is looked at first: with no play time 1 the grid is empty.
      {"no play time 1, empty grid", 1, 0, none, p3, none,
       "Ingen match registrerad på speltiden här"},
      {"no play time 1", 1, 0, one, p3, none, "Ingen speltid vald att flytta från"},
      {"empty slot, no play time 2", 5, p1, one, 0, none,
       "Ingen match registrerad på speltiden här"},
      {"no play time 2", 1, p1, one, 0, none, "Ingen speltid vald att flytta till"},
      {"full", 1, p1, one, p2, full, "Speltiden redan full flyttning ej möjlig"},
      {"same", 1, p1, one, p1, one, "Meningslöst att flytta till samma speltid"},
      {"passes", 1, p1, one, p3, none, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cp1252ToUtf8(CheckMove(c.slot, c.fromRec, c.from, c.toRec, c.to)), c.text) << c.what;

  // The stored checks: the same play time, and a slot without a match, write nothing.
  const auto before = mem.Snapshot();
  EXPECT_EQ(cp1252ToUtf8(Move(p1, 1, p1).message), "Meningslöst att flytta till samma speltid");
  EXPECT_EQ(cp1252ToUtf8(Move(p1, 3, p2).message), "Ingen match registrerad på speltiden här");
  EXPECT_EQ(mem.Snapshot(), before);
  // A team that does not know the match where it is: the files are in error, nothing moves.
  SetEntries(beta, [&](league::KVRec& t) {
    t.setEncounter(1, {1, -alfa, p2, kNoScore, kNoScore});
  });
  const auto damaged = mem.Snapshot();
  EXPECT_EQ(cp1252ToUtf8(Move(p1, 1, p3).message), "Fel i filerna! Kan ej finna bortalaget!");
  EXPECT_EQ(mem.Snapshot(), damaged);
}

// The window's core: left to right as the Part has it, and right to left as users expect.
TEST_F(MoveMatchTest, TheDialogMovesEitherWay) {
  MoveEdit e(db, env.messages, progress);
  ASSERT_EQ(e.Items().size(), 3u);
  EXPECT_FALSE(e.Move(0, 1));
  EXPECT_EQ(cp1252ToUtf8(e.Message()), "Ingen match registrerad på speltiden här");
  ASSERT_TRUE(e.Choose(0, IndexOf(e, kP1)));
  EXPECT_FALSE(e.Move(0, 1));
  EXPECT_EQ(cp1252ToUtf8(e.Message()), "Ingen speltid vald att flytta till");
  ASSERT_TRUE(e.Choose(1, IndexOf(e, kP2)));
  EXPECT_EQ(e.Cell(0, 2, 1), "0003 GAMMA");

  // GAMMA plays BETA on that date already: moved only after Ja.
  env.port.answers = {Answer::Yes};
  ASSERT_TRUE(e.Move(0, 2)) << cp1252ToUtf8(e.Message());
  EXPECT_EQ(env.port.lastBoxUtf8(),
            "Lag 3 Gamma spelar redan 2024-09-09: 2024-09-09 19:00 mot 2 Beta.\n\nFlytta ändå?");
  EXPECT_EQ(e.MovedTo(), 2);
  EXPECT_EQ(e.Cell(1, 2, 3), "0005 EPSILON");
  EXPECT_FALSE(e.HasMatch(0, 2));
  ExpectChecked("left to right");

  env.port.answers = {Answer::Yes};                        // BETA plays ALFA there
  ASSERT_TRUE(e.Move(1, 1)) << cp1252ToUtf8(e.Message());  // BETA-GAMMA from the right
  EXPECT_EQ(e.MovedTo(), 2);
  EXPECT_EQ(e.Cell(0, 2, 1), "0002 BETA");
  EXPECT_EQ(e.Cell(1, 1, 1), "0003 GAMMA");
  ExpectChecked("right to left");
}

// What a move would break: a team that already plays on the date moved to (the match itself
// not counted), a team the mask keeps out; placeholders have no date.
TEST_F(MoveMatchTest, ClashesNameTheTeamAndWhatItBreaks) {
  const int32_t p4 = env.addPlayTime("2024-09-02 20:00");
  const int32_t ph = env.addPlayTime("\xC4ndrtid005");
  const scheduling::Mask mask =
      scheduling::Mask::FromLines({"1,2024-09-1?", "5,2024-09-02 20", "2,?"});
  struct Case {
    const char* what;
    int32_t from;
    int slot;
    int32_t to;
    bool masked;
    std::vector<std::string> want;
  } const cases[] = {
      {"BETA on 09-09",
       p1,
       1,
       p2,
       false,
       {"Lag 2 Beta spelar redan 2024-09-09: 2024-09-09 19:00 mot 3 Gamma."}},
      {"GAMMA on 09-09",
       p1,
       2,
       p2,
       false,
       {"Lag 3 Gamma spelar redan 2024-09-09: 2024-09-09 19:00 mot 2 Beta."}},
      {"a free date", p1, 1, p3, false, {}},
      {"the same date: the match itself", p1, 2, p4, false, {}},
      {"the mask",
       p1,
       1,
       p3,
       true,
       {"Lag 1 Alfa får inte spela 2024-09-16 19:00 enligt masken (2024-09-1?).",
        "Lag 2 Beta får inte spela 2024-09-16 19:00 enligt masken (?)."}},
      {"the mask on the same date",
       p1,
       2,
       p4,
       true,
       {"Lag 5 Epsilon får inte spela 2024-09-02 20:00 enligt masken (2024-09-02 20)."}},
      {"both",
       p2,
       1,
       p1,
       true,
       {"Lag 2 Beta spelar redan 2024-09-02: 2024-09-02 19:00 mot 1 Alfa.",
        "Lag 2 Beta får inte spela 2024-09-02 19:00 enligt masken (?).",
        "Lag 3 Gamma spelar redan 2024-09-02: 2024-09-02 19:00 mot 5 Epsilon."}},
      {"a placeholder", p1, 1, ph, true, {}},
      {"a refused move", p1, 1, p1, true, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (const std::string& t : MoveClashes(db, c.from, c.slot, c.to, c.masked ? &mask : nullptr))
      got.push_back(cp1252ToUtf8(t));
    EXPECT_EQ(got, c.want) << c.what;
  }
}

// The question's default, No, leaves everything as it was; Ja moves.
TEST_F(MoveMatchTest, AMoveThatBreaksARuleIsAskedNoLeavesItUnmoved) {
  const auto before = Entries(beta);
  const league::GameRec one = StoredGame(p1), two = StoredGame(p2);
  MoveEdit e(db, env.messages, progress);
  ASSERT_TRUE(e.Choose(0, IndexOf(e, kP1)));
  ASSERT_TRUE(e.Choose(1, IndexOf(e, kP2)));
  EXPECT_FALSE(e.Move(0, 1));  // no answer queued: No
  ASSERT_EQ(env.port.boxes.size(), 1u);
  EXPECT_EQ(env.port.boxes[0].caption, "matchflyttare");
  EXPECT_EQ(env.port.lastBoxUtf8(),
            "Lag 2 Beta spelar redan 2024-09-09: 2024-09-09 19:00 mot 3 Gamma.\n\nFlytta ändå?");
  EXPECT_EQ(cp1252ToUtf8(e.Message()), "Matchen flyttades inte.");
  EXPECT_EQ(StoredGame(p1), one);
  EXPECT_EQ(StoredGame(p2), two);
  EXPECT_EQ(Entries(beta), before);
  EXPECT_EQ(e.Cell(0, 1, 1), "0001 ALFA");

  env.port.answers = {Answer::Yes};
  ASSERT_TRUE(e.Move(0, 1)) << cp1252ToUtf8(e.Message());
  EXPECT_EQ(StoredGame(p2).G(2), one.G(1));
  ExpectChecked("moved after Ja");

  // A move that breaks nothing asks nothing.
  env.port.boxes.clear();
  ASSERT_TRUE(e.Choose(1, IndexOf(e, kP3)));
  ASSERT_TRUE(e.Move(0, 1)) << cp1252ToUtf8(e.Message());  // GAMMA-EPSILON to 09-16
  EXPECT_TRUE(env.port.boxes.empty());
}

}  // namespace
}  // namespace ligora::test
