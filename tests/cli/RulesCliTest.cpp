// ligora-cli rules and the standings under them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cli/CliGames.h"
#include "league/LeagueEnv.h"
#include "registers/GameRegister.h"
#include "support/RunCli.h"

namespace ligora::test {
namespace {

// Herrar: Alfa, Beta, Gamma, Delta, one match per play time, no results yet.
void MakeLeague(const TempDir& dir) {
  LeagueEnv env(store::RealFileSystem(), dir.str());
  env.start();
  env.createDataFiles();
  ASSERT_EQ(env.addCompetition("Tallby höst"), 1);
  const int32_t herr = env.addClass("Herrar");
  const int32_t a = env.addTeam(herr, "Alfa"), b = env.addTeam(herr, "Beta");
  const int32_t c = env.addTeam(herr, "Gamma"), d = env.addTeam(herr, "Delta");
  AddMatchTimes(env, {{"2024-09-01 19:00", a, b},
                      {"2024-09-02 19:00", a, c},
                      {"2024-09-03 19:00", b, c},
                      {"2024-09-04 19:00", a, d},
                      {"2024-09-05 19:00", b, d},
                      {"2024-09-06 19:00", c, d}});
  EXPECT_TRUE(env.db.CloseCompetition());
}

// Alfa-Beta 1-0, Alfa-Gamma 0-3, Beta-Gamma 4-0, Alfa-Delta 1-0, Beta-Delta 5-0, Gamma-Delta 0-1:
// Alfa and Beta 4 points, Gamma and Delta 2. Goal difference puts Beta (+8) over Alfa (-1) and
// Gamma (-2) over Delta (-5); the matches between them put Alfa over Beta and Delta over Gamma.
TEST(RulesCli, StandingsUnderTwoRuleLists) {
  TempDir dir;
  MakeLeague(dir);
  const char* scores[][3] = {{"2024-09-01 19:00", "1", "0"}, {"2024-09-02 19:00", "0", "3"},
                             {"2024-09-03 19:00", "4", "0"}, {"2024-09-04 19:00", "1", "0"},
                             {"2024-09-05 19:00", "5", "0"}, {"2024-09-06 19:00", "0", "1"}};
  for (const auto& s : scores) {
    ASSERT_EQ(RunIn(dir, {"result", "1", s[0], "1", s[1], s[2]}).status, 0) << s[0];
  }
  const std::string alfa = "1\tAlfa\t3\t2\t0\t1\t2\t3\t4\n";
  const std::string beta = "2\tBeta\t3\t2\t0\t1\t9\t1\t4\n";
  const std::string gamma = "3\tGamma\t3\t1\t0\t2\t3\t5\t2\n";
  const std::string delta = "4\tDelta\t3\t1\t0\t2\t1\t6\t2\n";
  CliResult r = RunIn(dir, {"standings", "1", "Herrar"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "1\t" + beta + "2\t" + alfa + "3\t" + gamma + "4\t" + delta);  // no rules line
  r = RunIn(dir, {"rules", "1"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "malskillnad\nTabellregler: poäng, målskillnad.\n");
  EXPECT_FALSE(std::filesystem::exists(dir.str() + "/tabellregler01.txt"));

  r = RunIn(dir, {"rules", "1", "--set", "inbordes-poang,malskillnad"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "inbordes-poang,malskillnad\nTabellregler: poäng, inbördes poäng, målskillnad.\n");
  // The first column is the place as stored.
  r = RunIn(dir, {"standings", "1", "Herrar"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "1\t" + alfa + "2\t" + beta + "3\t" + delta + "4\t" + gamma +
                       "Tabellregler: poäng, inbördes poäng, målskillnad.\n");

  // An unknown name is a usage error and changes nothing.
  r = RunIn(dir, {"rules", "1", "--set", "inbordes-poang,malskilnad"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "okänd regel: malskilnad");
  EXPECT_NE(r.err.find("inbordes-malskillnad"), std::string::npos) << r.err;
  EXPECT_EQ(RunIn(dir, {"rules", "1"}).out.substr(0, 27), "inbordes-poang,malskillnad\n");

  // Back to the default: the table is today's again, without the line.
  ASSERT_EQ(RunIn(dir, {"rules", "1", "--set", "malskillnad"}).status, 0);
  EXPECT_EQ(RunIn(dir, {"standings", "1", "Herrar"}).out,
            "1\t" + beta + "2\t" + alfa + "3\t" + gamma + "4\t" + delta);

  // A damaged file is said and the default used.
  {
    std::ofstream out(dir.str() + "/tabellregler01.txt", std::ios::binary | std::ios::trunc);
    out << "skräp\n";
  }
  r = RunIn(dir, {"standings", "1", "Herrar"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "1\t" + beta + "2\t" + alfa + "3\t" + gamma + "4\t" + delta);
  EXPECT_EQ(r.err,
            "Filen tabellregler01.txt är skadad; tabellen ordnas efter poäng och målskillnad\n");
  EXPECT_EQ(RunIn(dir, {"check", "1"}).status, 0);
}

TEST(RulesCli, HelpListsTheNames) {
  const CliResult r = RunCli(LIGORA_CLI, {"rules", "--help"});
  EXPECT_EQ(r.status, 0);
  for (const char* name : {"malskillnad", "gjorda", "vinster", "farre-forluster", "inbordes-poang",
                           "inbordes-malskillnad", "inbordes-gjorda"})
    EXPECT_NE(r.out.find(std::string("\n  ") + name + " "), std::string::npos) << name;
}

}  // namespace
}  // namespace ligora::test
