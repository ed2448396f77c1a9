#pragma once
// Helpers of the command-line tests: ligora-cli on a data directory, and a play-time edit form
// that follows a script.
#include <functional>
#include <string>
#include <vector>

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

}  // namespace ligora::test
