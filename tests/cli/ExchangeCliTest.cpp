/*
 * Checks that ligora-cli export writes, for each of five kinds, exactly the bytes of a stored
 * fixture. Bad arguments give usage status 2, and a path that cannot be opened gives status 1 with
 * its message. The fields command must print what the import reads from a file, one line per input
 * line, fields separated by tabs.
 */
#include <gtest/gtest.h>

#include "exchange/ExportLeague.h"
#include "support/RunCli.h"
#include "support/TempDir.h"

namespace ligora::test {
namespace {

std::string Fixture(const std::string& name) {
  return ReadFileBytes(std::string(LIGORA_FIXTURES) + "/exchange/" + name);
}

TEST(ExchangeCli, ExportWritesTheMenuCommandsBytes) {
  LeagueEnv env;
  exchange::test::BuildExportLeague(env, /*gemen=*/false, /*lottad=*/true);
  // The database is closed first so that the command line can open the files itself.
  ASSERT_TRUE(env.db.ShutDown());
  TempDir out;
  for (const char* kind : {"tavling", "klasser", "lag", "spelmoten", "resultat"}) {
    const std::string file = (out / (std::string(kind) + ".kvw")).string();
    // The fixed --now keeps the output independent of when the test runs, so a byte comparison
    // with the fixture holds.
    CliResult r = RunCli(LIGORA_CLI, {"--data", env.dataDir, "--now", "2024-04-16 19:30:05",
                                      "export", kind, "1", file});
    ASSERT_EQ(r.status, 0) << kind << ": " << r.err;
    EXPECT_EQ(r.out.rfind("Import/export av ", 0), 0u) << r.out;
    EXPECT_EQ(ReadFileBytes(file), Fixture(std::string(kind) + ".kvw")) << kind;
  }
  EXPECT_EQ(RunCli(LIGORA_CLI, {"--data", env.dataDir, "export", "lagen", "1", "x"}).status, 2);
  EXPECT_EQ(RunCli(LIGORA_CLI, {"--data", env.dataDir, "export", "lag", "11", "x"}).status, 2);
  EXPECT_EQ(RunCli(LIGORA_CLI, {"--data", env.dataDir, "export", "lag", "1"}).status, 2);
  CliResult bad = RunCli(
      LIGORA_CLI, {"--data", env.dataDir, "export", "lag", "1", "/nonexistent-ligora/x.kvw"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.err, "Kan ej öppna IxportFile: \"/nonexistent-ligora/x.kvw\" Filvägen ej funnen\n");
}

TEST(ExchangeCli, FieldsShowsWhatTheImportReads) {
  TempDir dir;
  const std::string file = (dir / "in.txt").string();
  // An OEM line, a tab, a control character, trailing blanks, a missing last field, LF only.
  WriteFileBytes(file, "; kommentar\r\n*Lag\r\n0001,G\x94teborg\tIF  ,A\x01,\r\n\nx");
  CliResult r = RunCli(LIGORA_CLI, {"fields", file});
  ASSERT_EQ(r.status, 0) << r.err;
  // The OEM byte comes out as UTF-8 ö and the tab as a blank. Trailing blanks and the control
  // character are dropped, the empty last field is kept, and the unterminated last line gains a
  // '\n'.
  EXPECT_EQ(r.out, "; kommentar\n*Lag\n0001\tGöteborg IF\tA\t\n\nx\n");
  // A missing input file fails with status 1.
  EXPECT_EQ(RunCli(LIGORA_CLI, {"fields", (dir / "none.txt").string()}).status, 1);
}

}  // namespace
}  // namespace ligora::test
