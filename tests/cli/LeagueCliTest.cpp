// ligora-cli's league commands on a data directory built through the league core.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "league/LeagueEnv.h"
#include "shell/CompetitionCommands.h"
#include "support/RunCli.h"

namespace ligora::test {
namespace {

namespace fs = std::filesystem;

// Every league command here runs against the TempDir's data files through `--data`.
CliResult RunIn(const TempDir& dir, std::vector<std::string> args) {
  args.insert(args.begin(), {"--data", dir.str()});
  return RunCli(LIGORA_CLI, args);
}

// Competition 1 with two classes, three teams and a play time; 2 deleted; 3 empty.
void BuildLeague(const TempDir& dir) {
  LeagueEnv env(store::RealFileSystem(), dir.str());
  env.start();
  env.createDataFiles();
  ASSERT_EQ(env.addCompetition("Tallby höst"), 1);
  // The second argument is stored per class. The `classes` listing shows 2 for Herrar and 1 for
  // Damer in its fourth column.
  const int32_t herr = env.addClass("Herrar", 2);
  const int32_t dam = env.addClass("Damer", 1);
  env.addTeam(herr, "Tallby IF");
  env.addTeam(herr, "Åkers BK");
  env.addTeam(dam, "Korpen");
  // The person is written into the team record last loaded, Korpen. The `teams` listing shows this
  // name in its last column for team 3 only.
  env.db.kv().setPerson(0, {{{"Eva Ek", "", "", "", ""}}, "eva@example.se", 0});
  EXPECT_TRUE(env.db.UpdateKV());
  // Defaults come first, so fields not set below still hold defined values when `PutGame` stores
  // the play time.
  env.db.SetGameDefaults();
  env.db.game().setDateTid("2024-05-01 18:00");
  env.db.game().setArena("Tallbyhallen");
  // Stored through `ansi`. The `playtimes` listing prints it back as UTF-8.
  env.db.game().setChief(ansi("Sören"));
  EXPECT_TRUE(env.db.PutGame(true));
  ASSERT_EQ(env.addCompetition("Borttagen"), 2);
  ASSERT_EQ(env.addCompetition("Vår"), 3);
  // The scripted Yes answers the delete question, so slot 2 ends up deleted while slot 3 stays
  // empty but present.
  env.port.answers = {Answer::Yes};
  shell::MenuDeleteCompetition(env.db, env.messages, 2);
}

TEST(LeagueCli, ListsWhatTheProgramStored) {
  TempDir dir;
  BuildLeague(dir);
  // Byte snapshots taken before any command. The end of the test proves that listing and checking
  // leave both files unchanged.
  const std::string info = ReadFileBytes(dir / "tabora.DAT");
  const std::string classes = ReadFileBytes(dir / "klass01.DAT");

  CliResult r = RunIn(dir, {"competitions"});
  EXPECT_EQ(r.status, 0) << r.err;
  // All ten slots are listed. Deleted slots read "raderad", unused slots read "vakant", and the
  // last column is 1 only for live competitions.
  EXPECT_EQ(r.out,
            "1\tTallby höst\t1\n2\traderad\t0\n3\tVår\t1\n4\tvakant\t0\n5\tvakant\t0\n"
            "6\tvakant\t0\n7\tvakant\t0\n8\tvakant\t0\n9\tvakant\t0\n10\tvakant\t0\n");

  r = RunIn(dir, {"classes", "1"});
  EXPECT_EQ(r.status, 0) << r.err;
  // Classes are listed by name, so Damer (number 2) comes before Herrar.
  EXPECT_EQ(r.out, "2\tDamer\t1\t1\t1\t0\t0\t2\t1\n1\tHerrar\t1\t2\t2\t2\t2\t2\t1\n");

  r = RunIn(dir, {"teams", "1"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "1\t0001\tTallby IF\tHerrar\t0\t0\t0\t0\t0\t0\t10001\t0\t\n"
            "2\t0002\tÅkers BK\tHerrar\t0\t0\t0\t0\t0\t0\t10001\t0\t\n"
            "3\t0003\tKorpen\tDamer\t0\t0\t0\t0\t0\t0\t10001\t0\tEva Ek\n");

  r = RunIn(dir, {"playtimes", "1"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "1\t2024-05-01 18:00\tTallbyhallen\tSören\t0\n");

  EXPECT_EQ(RunIn(dir, {"classes", "3"}).out, "");
  r = RunIn(dir, {"check", "1"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(RunIn(dir, {"check", "3"}).status, 0);
  // Listing and checking write nothing.
  EXPECT_EQ(ReadFileBytes(dir / "tabora.DAT"), info);
  EXPECT_EQ(ReadFileBytes(dir / "klass01.DAT"), classes);
}

// Raising Herrar's team count to 3 while it still has 2 teams yields three findings. One is the
// count itself. Another is its game count against the value derived from teams and rounds. The
// third is the competition total: 3 + 1 = 4 against the stored 3.
TEST(LeagueCli, CheckReportsEachBreach) {
  TempDir dir;
  BuildLeague(dir);
  {
    LeagueEnv env(store::RealFileSystem(), dir.str());
    // Opens competition 1 as the program would reopen it, so `FindKlass` can load class 1 for
    // editing.
    env.start(1);
    env.db.ReopenRemembered();
    int32_t ref = 1;
    ASSERT_TRUE(env.db.FindKlass(league::kByNumber, "", ref));
    env.db.klass().setLagCount(3);
    EXPECT_TRUE(env.db.UpdateKlass());
  }
  CliResult r = RunIn(dir, {"check", "1"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "klass \"Herrar\": lagCount 3 men 2 lag\n"
            "klass \"Herrar\": GameCount0 2 men lagCount och RoundCount ger 6\n"
            "tävlingen: lagCount 3 men klassernas summa är 4\n"
            "åtgärd\tligora-cli check 1 --repair (arkiv > filvård > reparera): bygger om "
            "matchlistor, statistik och räknare ur speltiderna\n");

  // A damaged index is the store's finding.
  std::string ix = ReadFileBytes(dir / "game01.IX");
  // The index must be big enough that overwriting its second half with 0x7f bytes damages entries,
  // not just padding. The store then reports game01, and the hint switches to rebuild.
  ASSERT_GT(ix.size(), 100u);
  for (size_t i = ix.size() / 2; i < ix.size(); ++i) ix[i] = '\x7f';
  WriteFileBytes(dir / "game01.IX", ix);
  r = RunIn(dir, {"check", "1"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("game01\t"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("åtgärd\tligora-cli rebuild 1 (arkiv > filvård > indexbygg): bygger om "
                       "filerna och indexen ur posterna\n"),
            std::string::npos)
      << r.out;
}

TEST(LeagueCli, RefusalsAndUsage) {
  TempDir dir;
  // Without data files the command fails with status 1 and writes nothing to stdout.
  CliResult r = RunIn(dir, {"competitions"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Datafiler saknas/ ej i aktuellt bibliotek"), std::string::npos);
  EXPECT_EQ(r.out, "");

  BuildLeague(dir);
  // Each per-competition command returns 2 for a missing, zero, 11 or non-numeric number, so the
  // valid range is 1 to 10. It returns 1 for a deleted or never-added competition.
  for (const char* cmd :
       {"classes", "teams", "playtimes", "check", "delete-competition", "delete-teams"}) {
    EXPECT_EQ(RunIn(dir, {cmd}).status, 2) << cmd;
    EXPECT_EQ(RunIn(dir, {cmd, "0"}).status, 2) << cmd;
    EXPECT_EQ(RunIn(dir, {cmd, "11"}).status, 2) << cmd;
    EXPECT_EQ(RunIn(dir, {cmd, "x"}).status, 2) << cmd;
    r = RunIn(dir, {cmd, "2"});  // deleted
    EXPECT_EQ(r.status, 1) << cmd;
    EXPECT_NE(r.err.find("tävling 2 finns inte"), std::string::npos) << cmd << r.err;
    EXPECT_EQ(RunIn(dir, {cmd, "4"}).status, 1) << cmd;  // never added
  }
  EXPECT_EQ(RunIn(dir, {"competitions", "x"}).status, 2);
}

// "radera" and "radera alla lag" ask as the menu does; only --yes answers Ja.
TEST(LeagueCli, DeletionsAskAndOnlyYesDeletes) {
  TempDir dir;
  BuildLeague(dir);
  const std::string teams = RunIn(dir, {"teams", "1"}).out;
  ASSERT_FALSE(teams.empty());

  // Without `--yes` the question goes to stderr and is answered No. The status is 1 and the teams
  // are unchanged.
  CliResult r = RunIn(dir, {"delete-teams", "1"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("??: Alla LagData kommer att raderas Ok!"), std::string::npos) << r.err;
  EXPECT_EQ(RunIn(dir, {"teams", "1"}).out, teams);
  r = RunIn(dir, {"--yes", "delete-teams", "1"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(RunIn(dir, {"teams", "1"}).out, "");
  EXPECT_EQ(RunIn(dir, {"check", "1"}).status, 0);
  // With no teams left nothing is asked, and the status is still 1.
  r = RunIn(dir, {"--yes", "delete-teams", "1"});  // none left: nothing asked
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.find("??"), std::string::npos) << r.err;

  r = RunIn(dir, {"delete-competition", "3"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("??: KVDataBas: Vår raderas "), std::string::npos) << r.err;
  EXPECT_TRUE(fs::exists(dir / "kv03.DAT"));
  r = RunIn(dir, {"--yes", "delete-competition", "3"});
  EXPECT_EQ(r.status, 0) << r.err;
  // A deletion prints the quoted names of the files it removed.
  EXPECT_EQ(r.out, "\"klass03\" \"kv03\" \"game03\"\n");
  EXPECT_FALSE(fs::exists(dir / "kv03.DAT"));
  const std::string slots = "1\tTallby höst\t1\n2\traderad\t0\n3\traderad\t0\n";
  EXPECT_EQ(RunIn(dir, {"competitions"}).out.substr(0, slots.size()), slots);
}

TEST(LeagueCli, CreateDataFiles) {
  TempDir dir;
  BuildLeague(dir);
  CliResult r = RunIn(dir, {"create-datafiles"});
  EXPECT_EQ(r.status, 0) << r.err;
  r = RunIn(dir, {"competitions"});
  // Recreating the data files resets every slot, including the former competition 1, to "vakant".
  EXPECT_EQ(r.out.substr(0, 20), "1\tvakant\t0\n2\tvakant\t");

  // Without --data: the data directory of the settings file.
  r = RunCli(LIGORA_CLI, {"create-datafiles"});
  EXPECT_EQ(r.status, 0) << r.err;
  const char* docs = std::getenv("XDG_DOCUMENTS_DIR");
  ASSERT_NE(docs, nullptr);
  EXPECT_TRUE(fs::exists(fs::path(docs) / "LigoRW64" / "data" / "tabora.DAT"));
  EXPECT_EQ(RunCli(LIGORA_CLI, {"competitions"}).status, 0);

  // A directory that does not exist gives status 1 with the store's message.
  r = RunCli(LIGORA_CLI, {"--data", "/nonexistent/ligora", "create-datafiles"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Btree: Filvägen finns inte!"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace ligora::test
