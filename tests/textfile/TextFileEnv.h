#pragma once
// The framework's surroundings for tests: files in memory (or a fault-injecting wrapper over
// them), scripted answers and dialogs, and a fixed clock.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "common/Clock.h"
#include "common/Cp1252.h"
#include "common/Messages.h"
#include "common/Progress.h"
#include "store/FileSystem.h"
#include "support/ScriptedUserPort.h"
#include "support/store/MemFileSystem.h"
#include "textfile/IxportFile.h"

namespace ligora::textfile::test {

// Answers the dialogs in order; nothing queued = cancelled. Keeps every request.
struct ScriptedChooser : FileChooser {
  std::optional<std::string> Choose(const FileDialogRequest& r) override {
    requests.push_back(r);
    if (answers.empty()) return std::nullopt;
    std::string a = answers.front();
    answers.pop_front();
    return a;
  }
  std::deque<std::string> answers;
  std::vector<FileDialogRequest> requests;
};

struct TextFileEnv {
  explicit TextFileEnv(store::FileSystem* files = nullptr) : fs(files ? *files : mem) {}

  textfile::IxportEnv env() {
    return {fs, messages, progress, clock, &chooser, "LigoRW64.2024 240416"};
  }
  std::string myMsg() const { return cp1252ToUtf8(messages.myMsg()); }

  store::MemFileSystem mem;
  store::FileSystem& fs;
  ligora::test::ScriptedUserPort port;
  Messages messages{port};
  Progress progress{messages};
  FixedClock clock{LocalDateTime{2024, 4, 16, 19, 30, 5, 2}};
  ScriptedChooser chooser;
};

}  // namespace ligora::textfile::test
