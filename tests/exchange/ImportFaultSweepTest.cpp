// The import of play times with their matches and results, with a file operation failing at
// each point in turn: the import says it stopped, and what it left is right or named by the
// check with its mend.
#include <gtest/gtest.h>

#include <algorithm>

#include "exchange/ImportEnv.h"
#include "support/FaultSweep.h"
#include "support/store/MemFileSystem.h"

namespace ligora::exchange::test {
namespace {

using ligora::test::FaultSweep;
using ligora::test::LeagueEnv;

TEST(ImportSweep, MatchLines) {
  store::MemFileSystem mem;
  {
    ImportEnv im(mem);
    im.start();
    ASSERT_TRUE(im.Import(std::string(kBaseLeague) +
                          "*Lag\n1,ALFA,DIV 1\n2,BETA,DIV 1\n3,GAMMA,DIV 1\n4,DELTA,DIV 1\n"));
    // Two play times already hold a match, so the file both adds and changes slots.
    ASSERT_TRUE(im.Import("*Speldag\n2024-10-01 19:00,Anna\n*!1-2\n2024-10-08 19:00\n*!3-4\n"));
  }
  mem.SetContents("/in/matcher.txt",
                  ImportFileBytes("*Speldag\n2024-10-01 19:00,Anna\n*!1-2=3-1,3-4\n"
                                  "2024-10-08 19:00\n*!3-4=2-2,2-1\n"
                                  "2024-10-15 19:00,Bo,Hallen\n*!1-3,4-2=0-1\n"));
  FaultSweep sweep{mem};
  std::string told;  // the status line and the log of the last run
  sweep.Run(
      [&](LeagueEnv& env) {
        LinesLog log;
        LeagueImport imp(
            env.db,
            {env.isam.fileSystem(), env.messages, env.progress, env.clock, nullptr, "ligora"}, log);
        const bool ok = imp.ImportFile("/in/matcher.txt", 1, 1);
        told = env.myMsg();
        for (const std::string& line : log.lines) told += "\n" + line;
        return ok;
      },
      [&](LeagueEnv& env, const std::string& at) {
        // Teams' lists out of step with the play times are the import's to name; an index the
        // store could not finish on a failed disk is named by the check (indexbygg).
        std::vector<std::string> mended;
        EXPECT_EQ(ligora::test::CheckAfterNamedMends(env, 1, &mended), std::vector<std::string>{})
            << at;
        if (std::find(mended.begin(), mended.end(), "reparera") != mended.end()) {
          EXPECT_NE(told.find("reparera"), std::string::npos) << at << ": not named in\n" << told;
        }
      });
  EXPECT_GT(sweep.runs, 40);
}

}  // namespace
}  // namespace ligora::exchange::test
