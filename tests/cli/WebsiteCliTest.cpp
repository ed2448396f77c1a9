// ligora-cli publish: the website of an imported league, written again unchanged, leaders'
// names only with --leaders, and the folder's faults told.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/RunCli.h"
#include "support/TempDir.h"

namespace ligora::test {
namespace {

// Each test gets a fresh data folder with empty data files and one competition imported from the
// exchange fixtures. `--yes` lets the import go ahead without asking.
struct WebsiteCliTest : ::testing::Test {
  TempDir dir;
  std::string data = (dir / "data").string();
  void SetUp() override {
    std::filesystem::create_directory(data);
    // The data folder must exist before `create-datafiles` runs in it.
    ASSERT_EQ(Cli({"create-datafiles"}).status, 0);
    const std::string f = std::string(LIGORA_FIXTURES) + "/exchange/";
    const CliResult r = Cli({"--yes", "import", f + "tavling.kvw", f + "klasser.kvw", f + "lag.kvw",
                             f + "resultat.kvw"});
    ASSERT_EQ(r.status, 0) << r.err;
  }
  CliResult Cli(std::vector<std::string> args) {
    args.insert(args.begin(), {"--data", data});
    return RunCli(LIGORA_CLI, args);
  }
};

TEST_F(WebsiteCliTest, PublishesAndPublishesAgainUnchanged) {
  const std::string out = (dir / "webb").string();  // made when missing
  // `--now` is accepted after the command here and before it in the next run.
  CliResult r = Cli({"publish", "1", out, "--now", "2024-04-16 19:30:00"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "webbplatsen publicerad: 10 filer skrivna, 0 oförändrade\n");
  EXPECT_NE(ReadFileBytes(dir / "webb" / "index.html").find("Publicerad 2024-04-16 19:30."),
            std::string::npos);
  // A later clock alone does not count as a change. All ten files are left as written, including
  // the publish time in index.html.
  r = Cli({"--now", "2024-05-01 08:00:00", "publish", "1", out});
  EXPECT_EQ(r.out, "webbplatsen publicerad: 0 filer skrivna, 10 oförändrade\n");
  std::string all;
  // Every published file is read into one string, so each name can be searched for across the
  // whole site.
  for (const auto& e : std::filesystem::directory_iterator(dir / "webb"))
    all += ReadFileBytes(e.path());
  // The fixture's leader with address, telephone and e-mail; a member; a play time's chief.
  for (const char* never : {"Anna", "Lind", "Byv.", "0611", "Example.se", "Bo Ek", "070-9"})
    EXPECT_EQ(all.find(never), std::string::npos) << never;

  // With `--leaders`, the team page names its leader but still leaves out the telephone number.
  r = Cli({"publish", "1", out, "--leaders"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(ReadFileBytes(dir / "webb" / "lag-0001.html").find("Lagledare: Anna Lind"),
            std::string::npos);
  EXPECT_EQ(ReadFileBytes(dir / "webb" / "lag-0001.html").find("0611"), std::string::npos);
}

TEST_F(WebsiteCliTest, FoldersThatCannotHoldTheSiteAreTold) {
  // When the site folder is missing, its parent must exist. The error names the parent folder.
  CliResult r = Cli({"publish", "1", (dir / "saknas" / "webb").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "katalogen finns inte: " + (dir / "saknas").string() + "\n");
  WriteFileBytes(dir / "fil", "x");
  r = Cli({"publish", "1", (dir / "fil").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, (dir / "fil").string() + " är ingen katalog\n");
  // An index.html folder blocks the site. Publishing stops before writing anything, so the folder
  // stays the only entry.
  std::filesystem::create_directories(dir / "webb" / "index.html");
  r = Cli({"publish", "1", (dir / "webb").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "\"index.html\" i " + (dir / "webb").string() +
                       " är en katalog, inte en fil: flytta den eller byt namn på den. Den "
                       "tidigare publiceringen är orörd.\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "webb"),
                          std::filesystem::directory_iterator()),
            1);  // nothing written beside it
  EXPECT_EQ(Cli({"publish", "1"}).status, 2);
  // Competition 11 lies outside the accepted range.
  EXPECT_EQ(Cli({"publish", "11", (dir / "webb").string()}).status, 2);
}

}  // namespace
}  // namespace ligora::test
