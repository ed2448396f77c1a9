// ligora-cli draw: the same initialisation, checks and draw as the menu command, a schedule file
// and one summary line.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "common/TextUtils.h"
#include "league/LeagueEnv.h"
#include "support/RunCli.h"

namespace ligora::test {
namespace {

CliResult RunIn(const TempDir& dir, std::vector<std::string> args) {
  args.insert(args.begin(), {"--data", dir.str(), "--now", "2024-04-16 19:30:00"});
  return RunCli(LIGORA_CLI, args);
}

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct DrawCli : ::testing::Test {
  TempDir dir;
  void SetUp() override {
    LeagueEnv env(store::RealFileSystem(), dir.str());
    env.start();
    env.createDataFiles();
    ASSERT_EQ(env.addCompetition("Tallby höst"), 1);
    for (const char* name : {"Herrar", "Damer"}) {
      const int32_t c = env.addClass(name, 2);
      for (int k = 0; k < 5; ++k) env.addTeam(c, std::string(name) + std::to_string(k));
    }
    for (int d = 2; d <= 30; d += 7)
      for (const char* t : {"18:00", "19:00"})
        env.addPlayTime("2024-09-" + std::string(d < 10 ? "0" : "") + std::to_string(d) + " " + t);
    EXPECT_TRUE(env.db.CloseCompetition());
  }
  std::string Out(const char* name) { return dir.str() + "/" + name; }
};

TEST_F(DrawCli, DrawsWritesTheFileAndSummarises) {
  CliResult r = RunIn(dir, {"draw", "1", "--out", Out("a.lot"), "--per-time", "4", "--seed", "5"});
  ASSERT_EQ(r.status, 0) << r.err;
  // play times, placeholders, matches, matches in placeholders, seconds
  std::vector<std::string> f;
  for (size_t at = 0, tab; at < r.out.size(); at = tab + 1) {
    tab = r.out.find_first_of("\t\n", at);
    f.push_back(r.out.substr(at, tab - at));
  }
  ASSERT_EQ(f.size(), 5u) << r.out;
  EXPECT_EQ(f[2], "40");
  EXPECT_EQ(f[4], "0.000");  // the clock is fixed
  // The window's box, without its question: both numbers, and how the file is imported.
  EXPECT_EQ(r.err, std::to_string(40 - std::stoi(f[3])) + " matcher fick en speltid, " + f[3] +
                       " väntar i ändrtider (\"Ändrtid…\").\n"
                       "Speltiderna visar matcherna först när filen är importerad.\n"
                       "Importera med: ligora-cli import --competition 1 " +
                       Out("a.lot") + "\n");
  const std::string file = Read(Out("a.lot"));
  EXPECT_NE(file.find(";  240416 Tallby h\xF6st\r\n*Speldag\r\n"), std::string::npos) << file;
  EXPECT_NE(file.find("; Antal speltider " + IntToStrS(std::stoi(f[0]), 3) +
                      "\r\n; Antal spel/tid   4\r\n; Antal matcher  40\r\n"),
            std::string::npos)
      << file;

  // The same seed draws the same file.
  r = RunIn(dir, {"draw", "1", "--out", Out("b.lot"), "--per-time", "4", "--seed", "5"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Read(Out("b.lot")), file);

  // An existing file is only replaced when the question is answered Yes.
  r = RunIn(dir, {"draw", "1", "--out", Out("a.lot"), "--seed", "6"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Filnamnet existerar redan. Skriva över"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Ändra filnamnet för import/exportfil."), std::string::npos) << r.err;
  EXPECT_EQ(Read(Out("a.lot")), file);
  r = RunCli(LIGORA_CLI, {"--data", dir.str(), "--yes", "draw", "1", "--out", Out("a.lot"),
                          "--one-per-date", "0", "--refine", "0", "--seed", "6"});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string redrawn = Read(Out("a.lot"));
  EXPECT_EQ(redrawn.find("; endast en match per datum och lag"), std::string::npos);
  EXPECT_EQ(redrawn.find(ansi("; försöker fixa ändrtider")), std::string::npos);
}

TEST_F(DrawCli, DefaultsToTheDialogsFileAndItsChecks) {
  // No --out: SPELDAG.LOT in the data directory (no import/export folder remembered). The
  // registered play times give 10 play times of 4 matches.
  CliResult r = RunIn(dir, {"draw", "1"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(Read(dir.str() + "/SPELDAG.LOT").find("; Antal spel/tid   4\r\n"), std::string::npos);

  // Two play times asked for 40 matches: the up-downs keep 16 a play time, so 3 play times.
  r = RunIn(dir, {"draw", "1", "--out", Out("c.lot"), "--time-count", "2"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(Read(Out("c.lot")).find("; Antal spel/tid  16\r\n"), std::string::npos);
}

TEST_F(DrawCli, OptimiseLeavesOnlyWhatCannotFit) {
  // 5 dates: a class of five teams plays at most 2 matches a date, so 20 of the 40 must wait.
  auto fields = [](const std::string& out) {
    std::vector<std::string> f;
    for (size_t at = 0, tab; at < out.size(); at = tab + 1) {
      tab = out.find_first_of("\t\n", at);
      f.push_back(out.substr(at, tab - at));
    }
    return f;
  };
  const CliResult plain =
      RunIn(dir, {"draw", "1", "--per-time", "4", "--seed", "3", "--out", Out("p.lot")});
  const CliResult optimised = RunIn(dir, {"draw", "1", "--per-time", "4", "--seed", "3", "--out",
                                          Out("o.lot"), "--optimise", "--time-limit", "2"});
  ASSERT_EQ(plain.status, 0) << plain.err;
  ASSERT_EQ(optimised.status, 0) << optimised.err;
  EXPECT_GE(std::stoi(fields(plain.out).at(3)), 20) << plain.out;
  const std::vector<std::string> f = fields(optimised.out);
  ASSERT_EQ(f.size(), 5u) << optimised.out;
  EXPECT_EQ(f[2], "40");
  EXPECT_EQ(f[3], "20");
  const std::string file = Read(Out("o.lot"));
  const std::string trailer = "\r\n; optimerad placering: 20 matcher i \xE4ndrtider\r\n\r\n";
  EXPECT_EQ(file.substr(file.size() - trailer.size()), trailer);
  EXPECT_EQ(Read(Out("p.lot")).find("optimerad"), std::string::npos);
}

TEST_F(DrawCli, UnplacedListsThePlaceholderMatchesAfterTheSummary) {
  // Five dates for teams that play eight matches each: three of each team's matches are left.
  const CliResult r = RunIn(
      dir, {"draw", "1", "--out", Out("u.lot"), "--per-time", "4", "--seed", "5", "--unplaced"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::vector<std::string>> lines;
  for (size_t at = 0, end; at < r.out.size(); at = end + 1) {
    end = r.out.find('\n', at);
    std::vector<std::string> fields;
    for (size_t f = at, tab; f <= end; f = tab + 1) {
      tab = std::min(r.out.find('\t', f), end);
      fields.push_back(r.out.substr(f, tab - f));
    }
    lines.push_back(fields);
  }
  ASSERT_GE(lines.size(), 2u) << r.out;
  EXPECT_EQ(std::stoul(lines[0][3]), lines.size() - 1) << r.out;  // matches in placeholders
  // class, placeholder, home team, away team, reason; Damer before Herrar (the class order)
  std::string previous = "Damer";
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string>& f = lines[i];
    ASSERT_EQ(f.size(), 5u) << r.out;
    EXPECT_TRUE(f[0] == previous || (previous == "Damer" && f[0] == "Herrar")) << r.out;
    previous = f[0];
    EXPECT_EQ(f[1].rfind("Ändrtid", 0), 0u) << f[1];
    for (const std::string& team : {f[2], f[3]}) {
      const size_t blank = team.find(' ');
      EXPECT_EQ(team.substr(blank + 1, f[0].size()), f[0]) << team;  // "7 Herrar2"
    }
    EXPECT_NE(f[4].find("har inget"), std::string::npos) << f[4];  // five dates are too few
  }
  EXPECT_EQ(previous, "Herrar");

  // A league where every match fits says so.
  {
    LeagueEnv env(store::RealFileSystem(), dir.str());
    env.start();
    ASSERT_EQ(env.addCompetition("Par"), 2);
    const int32_t c = env.addClass("Mixed", 1);
    env.addTeam(c, "Alfa");
    env.addTeam(c, "Beta");
    env.addPlayTime("2024-09-02 18:00");
    EXPECT_TRUE(env.db.CloseCompetition());
  }
  const CliResult fits = RunIn(dir, {"draw", "2", "--out", Out("v.lot"), "--unplaced"});
  ASSERT_EQ(fits.status, 0) << fits.err;
  EXPECT_NE(fits.out.find("\nAlla matcher fick en speltid.\n"), std::string::npos) << fits.out;
}

TEST_F(DrawCli, WrongUsage) {
  const std::vector<std::vector<std::string>> cases = {
      {"draw"},
      {"draw", "11"},
      {"draw", "1", "--time-count", "4", "--per-time", "2"},
      {"draw", "1", "--per-time", "17"},
      {"draw", "1", "--round-order", "3"},
      {"draw", "1", "--seed", "x"},
      {"draw", "1", "--out"},
      {"draw", "1", "--vad"},
      {"draw", "1", "--time-limit", "5"},
      {"draw", "1", "--optimise", "--time-limit", "0"},
  };
  for (const auto& args : cases)
    EXPECT_EQ(RunIn(dir, args).status, 2) << ::testing::PrintToString(args);
}

TEST_F(DrawCli, ARefusedCompetitionSaysWhy) {
  {
    LeagueEnv env(store::RealFileSystem(), dir.str());
    env.start();
    ASSERT_EQ(env.addCompetition("Tom"), 2);
    EXPECT_TRUE(env.db.CloseCompetition());
  }
  const CliResult r = RunIn(dir, {"draw", "2"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Inga deltagande lag finns. Ingen spelfördelning möjlig!"),
            std::string::npos)
      << r.err;
}

}  // namespace
}  // namespace ligora::test
