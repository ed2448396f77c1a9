#include <gtest/gtest.h>

#include "support/RunCli.h"

namespace ligora::test {
namespace {

TEST(Cli, HelpVersionAndUsageErrors) {
  CliResult help = RunCli(LIGORA_CLI, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--data KATALOG"), std::string::npos);
  EXPECT_NE(help.out.find("message N"), std::string::npos);

  CliResult version = RunCli(LIGORA_CLI, {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("ligora-cli ", 0), 0u);

  EXPECT_EQ(RunCli(LIGORA_CLI, {}).status, 2);
  EXPECT_EQ(RunCli(LIGORA_CLI, {"no-such-command"}).status, 2);
  EXPECT_EQ(RunCli(LIGORA_CLI, {"--data"}).status, 2);
}

TEST(Cli, MessageTextsAreUtf8) {
  CliResult r = RunCli(LIGORA_CLI, {"message", "10180"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "Btree: Reparationsförsöket misslyckades\n");
  EXPECT_EQ(RunCli(LIGORA_CLI, {"message", "x"}).status, 2);
}

}  // namespace
}  // namespace ligora::test
