#pragma once
// Helpers of the command-line tests: ligora-cli on a data directory, and a play-time edit form
// that follows a script.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/Cp1252.h"
#include "league/LeagueEnv.h"
#include "registers/GameRegister.h"
#include "support/RunCli.h"
#include "support/TempDir.h"

namespace ligora::test {

inline CliResult RunIn(const TempDir& dir, std::vector<std::string> args) {
  args.insert(args.begin(), {"--data", dir.str()});
  return RunCli(LIGORA_CLI, args);
}

// Applies `edits`, then OK with the date and time `speltid` (when given).
struct ScriptedGameForm : registers::GameEditor {
  int Run(registers::GameEdit& e) override {
    edits(e);
    registers::GameFields f = e.Fields();
    if (!speltid.empty()) f.speltid = speltid;
    return e.Ok(f) ? 1 : 2;
  }
  std::function<void(registers::GameEdit&)> edits;
  std::string speltid;
};

// A play time with its first match: home and away team records, 0 for none.
struct MatchTime {
  const char* when;  // UTF-8
  int32_t home, away;
};
// Enters the play times through the play-time register, as the organiser types them.
inline void AddMatchTimes(LeagueEnv& env, const std::vector<MatchTime>& times) {
  ScriptedGameForm editor;
  registers::GameRegister reg(env.db, env.messages, &editor);
  reg.FillList();
  using registers::GameEdit;
  for (const MatchTime& t : times) {
    editor.speltid = ansi(t.when);
    editor.edits = [&](GameEdit& e) {
      if (t.home) {
        EXPECT_TRUE(e.SetTeam(1, GameEdit::kHomeCol, t.home));
      }
      if (t.away) {
        EXPECT_TRUE(e.SetTeam(1, GameEdit::kAwayCol, t.away));
      }
    };
    reg.NewClick();
  }
}

}  // namespace ligora::test
