#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "exchange/ImportEnv.h"
#include "support/RunCli.h"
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
  // Again: the question is answered No without --yes, and the file ends early.
  r = RunCli(LIGORA_CLI, {"--data", data, "import", "--competition", "1", schedule});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(
      Has(r.err, "Filen innehåller spelfördelning. Den gamla lottningen förstörs. OK?\n-> nej"))
      << r.err;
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

}  // namespace
}  // namespace ligora::test
