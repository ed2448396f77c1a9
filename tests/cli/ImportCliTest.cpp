#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "config/Settings.h"
#include "exchange/ImportEnv.h"
#include "support/RunCli.h"
#include "support/ScriptedUserPort.h"
#include "support/TempDir.h"

namespace ligora::test {
namespace {

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(ImportCli, ImportsInFileListOrderAnswersAndLogs) {
  TempDir dir;
  const std::string data = (dir / "data").string();
  std::filesystem::create_directories(data);  // an empty data directory
  auto file = [&](const char* name, const std::string& utf8) {
    const std::string path = (dir / name).string();
    WriteFileBytes(path, exchange::test::ImportFileBytes(utf8));
    return path;
  };
  // Given teams first: the file list puts the "*Bas" file before them.
  const std::string teams = file("lag.txt", "*Lag\n1,A,DIV 1\n2,B,DIV 1\n");
  const std::string bas = file("bas.txt", exchange::test::kBaseLeague);
  const std::string schedule =
      file("lottning.lot", "*Speldag\n2024-10-01 19:00\n*!1-2=3-1,\n*Lottad\n");

  CliResult r = RunCli(LIGORA_CLI, {"--data", data, "import", teams, bas});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Has(r.out, "LOGGLISTA IMPORT\n\n============================\nimporterar \"" + bas))
      << r.out;
  EXPECT_TRUE(Has(r.out, "IMPORT KLAR!\n")) << r.out;
  EXPECT_TRUE(Has(r.out, "tävling 1 öppen")) << r.out;

  ASSERT_EQ(RunCli(LIGORA_CLI, {"--data", data, "import", "--competition", "1", schedule}).status,
            0);
  // Again: the question, with the result it would lose, is answered No without --yes, and
  // the file ends early with the schedule as it was.
  r = RunCli(LIGORA_CLI, {"--data", data, "import", "--competition", "1", schedule});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Has(r.err,
                  "Filen innehåller spelfördelning. Den gamla lottningen förstörs. OK?\n"
                  "1 inmatat resultat går förlorat.\n-> nej\n"))
      << r.err;
  EXPECT_TRUE(Has(r.out,
                  "        Lottningen lämnades som den var: filens matcher importerades "
                  "inte.\nAdderade:"))
      << r.out;
  const std::string pdf = (dir / "logg.pdf").string();
  r = RunCli(LIGORA_CLI,
             {"--data", data, "--yes", "import", "--competition", "1", "--log", pdf, schedule});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Has(r.err, "-> ja")) << r.err;
  const std::string text = (dir / "logg.txt").string();
  ASSERT_EQ(std::system(("pdftotext " + pdf + " " + text).c_str()), 0);
  EXPECT_TRUE(Has(ReadFileBytes(text), "LOGGLISTA IMPORT"));
  EXPECT_TRUE(Has(ReadFileBytes(text), "IMPORT KLAR!"));
  EXPECT_EQ(RunCli(LIGORA_CLI, {"--data", data, "check", "1"}).status, 0);

  // An unknown tag ends the file: status 1 and the reason on stderr.
  r = RunCli(LIGORA_CLI, {"--data", data, "import", "--competition", "1",
                          file("fel.txt", "*Klasser\nX\n*Fel\n")});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Has(r.err, "Okänd identifierare! Rad:    3")) << r.err;
  EXPECT_EQ(RunCli(LIGORA_CLI, {"--data", data, "import"}).status, 2);
  // A second "*Bas" file in the list is refused; the files in the list are still read.
  r = RunCli(LIGORA_CLI, {"--data", data, "import", bas, file("bas2.txt", "*Bas\n")});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Has(r.err, "endast en förekomst tillåten")) << r.err;
}

// A later run imports into the competition the program remembers, as the window does, when
// the data directory is the settings' one; --competition chooses another, and the competition
// a run ends in is the one remembered next.
TEST(ImportCli, ALaterRunImportsIntoTheRememberedCompetition) {
  TempDir dir;
  const std::string data = (dir / "data").string(), other = (dir / "annan").string();
  std::filesystem::create_directories(data);
  std::filesystem::create_directories(other);
  // Settings of this test's own, naming `data` and no competition.
  struct ConfigHome {
    explicit ConfigHome(const std::string& dir) : old(std::getenv("XDG_CONFIG_HOME")) {
      setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    }
    ~ConfigHome() { setenv("XDG_CONFIG_HOME", old.c_str(), 1); }
    std::string old;
  } home((dir / "config").string());
  ScriptedUserPort port;
  Messages messages(port);
  auto remembered = [&] {
    config::Settings s(messages);
    s.Read();
    return s.config().programCompetition(config::kProgramIndex);
  };
  {
    config::Settings s(messages);
    s.Read();
    s.config().setProgramDataDir(config::kProgramIndex, config::PathToAnsi(data));
    s.config().setProgramCompetition(config::kProgramIndex, 0);
    ASSERT_TRUE(s.Write());
  }
  auto file = [&](const char* name, const std::string& utf8) {
    const std::string path = (dir / name).string();
    WriteFileBytes(path, exchange::test::ImportFileBytes(utf8));
    return path;
  };
  const std::string bas = file("bas.txt", exchange::test::kBaseLeague);
  const std::string teams = file("lag.txt", "*Lag\n1,A,DIV 1\n2,B,DIV 1\n");
  const std::string schedule =
      file("lottning.lot", "*Speldag\n2024-10-01 19:00\n*!1-2=3-1,\n*Lottad\n");

  CliResult r = RunCli(LIGORA_CLI, {"import", bas, teams});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Has(r.out, "tävling 1 öppen")) << r.out;
  EXPECT_EQ(remembered(), 1);
  // The schedule of the next run goes into competition 1, with or without --data naming it.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--yes", "import", schedule},
        {"--data", data + "/", "--yes", "import", schedule}}) {
    r = RunCli(LIGORA_CLI, args);
    EXPECT_EQ(r.status, 0) << args[0] << ": " << r.err;
    EXPECT_TRUE(Has(r.out, "tävling 1 öppen")) << r.out;
  }
  EXPECT_TRUE(
      Has(RunCli(LIGORA_CLI, {"--data", data, "playtimes", "1"}).out, "\t2024-10-01 19:00\t"));

  // A second competition is remembered after its run; --competition 1 goes back to the first.
  r = RunCli(LIGORA_CLI, {"import", file("bas2.txt", exchange::test::kBaseLeague)});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Has(r.out, "tävling 2 öppen")) << r.out;
  EXPECT_EQ(remembered(), 2);
  r = RunCli(LIGORA_CLI, {"--yes", "import", "--competition", "1", schedule});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Has(r.out, "tävling 1 öppen")) << r.out;
  EXPECT_EQ(remembered(), 1);

  // Another data directory knows nothing of the settings' competition.
  ASSERT_EQ(RunCli(LIGORA_CLI, {"--data", other, "import", bas}).status, 0);
  r = RunCli(LIGORA_CLI, {"--data", other, "--yes", "import", schedule});
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(Has(r.out, "öppen")) << r.out;
  EXPECT_EQ(remembered(), 1);
}

}  // namespace
}  // namespace ligora::test
