// ligora-cli result, results, move and check --repair on a competition scheduled through the
// play-time register.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "cli/CliGames.h"
#include "league/LeagueEnv.h"
#include "registers/GameRegister.h"
#include "support/RunCli.h"

namespace ligora::test {
namespace {

// Herrar: Alfa, Beta, Gamma; "2024-09-02 19:00": Alfa-Beta; "2024-09-09 19:00": Beta-Gamma;
// "ÄNDRTID 24 ÅÄÖ" (a placeholder of the draw, a key with Swedish letters): none.
void MakeLeague(const TempDir& dir) {
  LeagueEnv env(store::RealFileSystem(), dir.str());
  env.start();
  env.createDataFiles();
  ASSERT_EQ(env.addCompetition("Tallby höst"), 1);
  const int32_t herr = env.addClass("Herrar");
  const int32_t a = env.addTeam(herr, "Alfa"), b = env.addTeam(herr, "Beta");
  const int32_t c = env.addTeam(herr, "Gamma");
  // The third play time has no teams (0, 0), so a match can later be moved onto it.
  AddMatchTimes(env,
                {{"2024-09-02 19:00", a, b}, {"2024-09-09 19:00", b, c}, {"ÄNDRTID 24 ÅÄÖ", 0, 0}});
  EXPECT_TRUE(env.db.CloseCompetition());
}

TEST(ResultsCli, ResultsEnteredListedAndMoved) {
  TempDir dir;
  MakeLeague(dir);
  // The arguments are the competition, the play time, the slot, the home score and the away score.
  CliResult r = RunIn(dir, {"result", "1", "2024-09-02 19:00", "1", "3", "1"});
  ASSERT_EQ(r.status, 0) << r.err;
  r = RunIn(dir, {"result", "1", "2024-09-09 19:00", "1", "2", "-1"});  // half entered
  ASSERT_EQ(r.status, 0) << r.err;
  r = RunIn(dir, {"results", "1"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Each play time lists slots 1 to 16. Only slot 1 carries `first`; slots 2..16 give just the
  // time and the slot number, e.g. "2024-09-02 19:00\t2\n".
  auto rows = [&](const std::string& when, const std::string& first) {
    std::string out = when + "\t1" + first + "\n";
    for (int slot = 2; slot <= 16; ++slot) out += when + "\t" + std::to_string(slot) + "\n";
    return out;
  };
  // The away score -1 is listed as entered. In the matches list below, the same score shows as an
  // empty column.
  EXPECT_EQ(r.out, rows("2024-09-02 19:00", "\t1\t0001 Alfa\t0002 Beta\t3\t1") +
                       rows("2024-09-09 19:00", "\t2\t0002 Beta\t0003 Gamma\t2\t-1") +
                       rows("ÄNDRTID 24 ÅÄÖ", ""));
  // Beta-Gamma has only half a result, so it does not count as played. The count left is 5, the
  // same as after the single full result in the repair test.
  r = RunIn(dir, {"classes", "1"});
  EXPECT_NE(r.out.find("\tHerrar\t1\t3\t2\t6\t5\t"), std::string::npos) << r.out;  // 5 left

  // The move prints the target play time and the slot the match landed in.
  r = RunIn(dir, {"move", "1", "2024-09-02 19:00", "1", "ÄNDRTID 24 ÅÄÖ"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "ÄNDRTID 24 ÅÄÖ\t1\n");
  // The moved match now has number 3 at the placeholder time and keeps its teams and its 3-1
  // score. Match 1 no longer exists.
  r = RunIn(dir, {"matches", "1"});
  EXPECT_EQ(r.out,
            "2\t2024-09-09 19:00\t1\t2\t0002\t0003\t2\t\n"
            "3\tÄNDRTID 24 ÅÄÖ\t1\t1\t0001\t0002\t3\t1\n");
  // After the results and the move, check finds match lists, statistics and counters in agreement.
  r = RunIn(dir, {"check", "1"});
  EXPECT_EQ(r.status, 0) << r.out;
}

// Refusals with status 1 are compared with the program's exact error text. Usage errors (slot 17
// past 16, slot "x") exit 2, and their text is not compared.
TEST(ResultsCli, RefusalsExitOneWithTheProgramsText) {
  TempDir dir;
  MakeLeague(dir);
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{"result", "1", "2024-09-03 19:00", "1", "3", "1"},
       1,
       "speltiden finns inte: 2024-09-03 19:00\n"},
      {{"result", "1", "2024-09-02 19:00", "2", "3", "1"},
       1,
       "Ingen match registrerad på speltiden här\n"},
      {{"result", "1", "2024-09-02 19:00", "1", "3", "9999"}, 1, "fel i resultatinmatingen\n"},
      {{"result", "1", "2024-09-02 19:00", "1", "x", "1"}, 1, "fel i resultatinmatingen\n"},
      {{"result", "1", "2024-09-02 19:00", "17", "3", "1"}, 2, ""},
      {{"move", "1", "2024-09-02 19:00", "1", "2024-09-02 19:00"},
       1,
       "Meningslöst att flytta till samma speltid\n"},
      {{"move", "1", "2024-09-02 19:00", "2", "2024-09-09 19:00"},
       1,
       "Ingen match registrerad på speltiden här\n"},
      {{"move", "1", "2024-09-02 19:00", "1", "2024-09-02"},
       1,
       "speltiden finns inte: 2024-09-02\n"},
      {{"move", "1", "2024-09-02 19:00", "x", "2024-09-09 19:00"}, 2, ""},
  };
  for (const auto& c : cases) {
    const CliResult r = RunIn(dir, c.args);
    EXPECT_EQ(r.status, c.status) << c.args[0] << " " << c.args[3] << ": " << r.err;
    if (c.status == 1) {
      EXPECT_EQ(r.err, c.err) << c.args[0] << " " << c.args[3];
    }
  }
  // None of the refused commands left anything that check reports.
  EXPECT_EQ(RunIn(dir, {"check", "1"}).status, 0);
}

// A move onto a date where a team already plays, or that the mask forbids, is a question:
// without --yes it is answered No and nothing moves.
TEST(ResultsCli, AMoveThatBreaksARuleNeedsYes) {
  TempDir dir;
  MakeLeague(dir);
  // The mask line bars team 3 from 2024-09-02. It uses CRLF line ends, as the expected question
  // shows the mask being read.
  const std::string mask = dir.str() + "/lag.msk";
  {
    std::ofstream out(mask, std::ios::binary);
    out << "3,2024-09-02\r\n";
  }
  const std::string question =
      "matchflyttare: Lag 2 Beta spelar redan 2024-09-02: "
      "2024-09-02 19:00 mot 1 Alfa.\n"
      "Lag 3 Gamma får inte spela 2024-09-02 19:00 enligt masken "
      "(2024-09-02).\n\nFlytta ändå?\n";
  // Moving Beta-Gamma onto 2024-09-02 19:00 breaks two rules at once: Beta already plays Alfa
  // there, and Gamma is masked out that day.
  const std::vector<std::string> move = {"move",   "1", "2024-09-09 19:00", "1", "2024-09-02 19:00",
                                         "--mask", mask};
  CliResult r = RunIn(dir, move);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, question + "Matchen flyttades inte.\n");
  EXPECT_EQ(RunIn(dir, {"matches", "1"}).out,
            "1\t2024-09-02 19:00\t1\t1\t0001\t0002\t\t\n"
            "2\t2024-09-09 19:00\t1\t2\t0002\t0003\t\t\n");
  r = RunIn(dir, {"move", "1", "2024-09-09 19:00", "1", "2024-09-02 19:00", "--mask",
                  dir.str() + "/saknas.msk"});
  EXPECT_EQ(r.status, 1);
  // A mask file that cannot be read is refused before any question is asked.
  EXPECT_EQ(r.err, "maskfilen kan inte läsas: " + dir.str() + "/saknas.msk\n");

  std::vector<std::string> yes = {"--yes"};
  // `--yes` goes before the command. The question is still written to standard error, but the move
  // goes ahead.
  yes.insert(yes.end(), move.begin(), move.end());
  r = RunIn(dir, yes);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, question);
  // Slot 1 of the target time holds Alfa-Beta, so the moved match lands in slot 2.
  EXPECT_EQ(r.out, "2024-09-02 19:00\t2\n");
  EXPECT_EQ(RunIn(dir, {"check", "1"}).status, 0);
}

TEST(ResultsCli, CheckRepairRebuildsWhatTheSlotsSay) {
  TempDir dir;
  MakeLeague(dir);
  // Alfa-Beta 3-1 is entered, so Beta has one loss with goals 1-3 and no points.
  ASSERT_EQ(RunIn(dir, {"result", "1", "2024-09-02 19:00", "1", "3", "1"}).status, 0);
  {
    // Beta's list loses its matches, its statistics and the class's count go astray.
    LeagueEnv env(store::RealFileSystem(), dir.str());
    env.start();
    env.db.SelectCompetition(1);
    // Team record 2 is Beta, key "0002". Its encounter count is cleared and its wins are set to 5.
    int32_t r = 2;
    ASSERT_TRUE(env.db.FindKV(league::kByNumber, "", r));
    env.db.kv().setEncounterCount(0);
    env.db.kv().setNWon(5);
    ASSERT_TRUE(env.db.UpdateKV());
    r = 1;
    ASSERT_TRUE(env.db.FindKlass(league::kByNumber, "", r));
    // Only the class count is changed, so the competition total of 5 no longer equals the class
    // sum of 6.
    env.db.klass().setGameCount(6);
    ASSERT_TRUE(env.db.UpdateKlass());
    EXPECT_TRUE(env.db.CloseCompetition());
  }
  CliResult r = RunIn(dir, {"check", "1"});
  EXPECT_EQ(r.status, 1);
  // With the encounter count at 0, Beta's list rebuilds to all zeros, while the stored statistics
  // still read 1 played, 5 won, 1 lost, goals 1-3.
  EXPECT_EQ(r.out,
            "klass \"Herrar\": gameCount 6 men omräkningen från speltiderna ger 5\n"
            "tävlingen: gameCount 5 men klassernas summa är 6\n"
            "lag \"0002\": match 1 (speltid \"2024-09-02 19:00\" plats 1) saknas i lagets lista\n"
            "lag \"0002\": match 2 (speltid \"2024-09-09 19:00\" plats 1) saknas i lagets lista\n"
            "lag \"0002\": statistiken (S V O F + - p) 1 5 0 1 1 3 0 men listan ger 0 0 0 0 0 0 0\n"
            "åtgärd\tligora-cli check 1 --repair (arkiv > filvård > reparera): bygger om "
            "matchlistor, statistik och räknare ur speltiderna\n");
  // Repair rebuilds Beta's list and statistics from the play times and sets the class count back
  // to 5. The competition total, already 5, needs no change.
  r = RunIn(dir, {"check", "1", "--repair"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "lagat\tlag \"0002\": matchlistan återskapad från speltiderna (2 matcher)\n"
            "lagat\tlag \"0002\": statistiken omräknad\n"
            "lagat\tklass \"Herrar\": matcher kvar att spela 6 blir 5\n");
  r = RunIn(dir, {"check", "1"});
  EXPECT_EQ(r.status, 0) << r.out;
  r = RunIn(dir, {"teams", "1"});
  // Beta's row after repair: one game, lost, goals 1-3, 0 points.
  EXPECT_NE(r.out.find("\t0002\tBeta\tHerrar\t1\t0\t0\t1\t1\t3\t0\t"), std::string::npos) << r.out;

  // A team record without its key, as a team put cut short leaves it: the rebuild mends it.
  {
    LeagueEnv env(store::RealFileSystem(), dir.str());
    env.start();
    env.db.SelectCompetition(1);
    std::string key = "0002";
    // Removes key "0002" of record 2 from index 1 of the team file, leaving the record itself in
    // place.
    env.db.isam().DeleteKey(env.db.block(league::FileKind::KV), 1, 2, key);
    ASSERT_TRUE(env.db.isam().IsamSucceeded());
    EXPECT_TRUE(env.db.CloseCompetition());
  }
  r = RunIn(dir, {"check", "1"});
  EXPECT_EQ(r.status, 1);
  // A record missing from the index is beyond repair; check points to `rebuild`, which remakes
  // files and indexes from the records.
  EXPECT_EQ(r.out,
            "kv: post 2 (\"0002\") saknas i indexet\n"
            "åtgärd\tligora-cli rebuild 1 (arkiv > filvård > indexbygg): bygger om filerna och "
            "indexen ur posterna\n");
  ASSERT_EQ(RunIn(dir, {"rebuild", "1"}).status, 0);
  r = RunIn(dir, {"check", "1"});
  EXPECT_EQ(r.status, 0) << r.out;
  r = RunIn(dir, {"teams", "1"});
  EXPECT_NE(r.out.find("\t0002\tBeta\tHerrar\t1\t0\t0\t1\t1\t3\t0\t"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace ligora::test
