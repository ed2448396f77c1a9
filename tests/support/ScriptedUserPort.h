#pragma once
// A user port with scripted answers: records every box, prompt and progress text.
#include <deque>
#include <string>
#include <vector>

#include "common/UserPort.h"

namespace ligora::test {

struct ShownBox {
  BoxKind kind;
  std::string caption;
  std::string text;  // cp1252
};

class ScriptedUserPort : public UserPort {
 public:
  Answer showBox(BoxKind kind, const std::string& caption, const std::string& text) override;
  // Recorded as a Question box; takes the next queued answer, else No (its default).
  Answer askDefaultNo(const std::string& caption, const std::string& text) override;
  bool askNumber(const std::string& prompt, int& value) override;
  void beep() override { ++beeps; }
  std::unique_ptr<ProgressView> openProgress(const std::string& caption, int bars,
                                             bool cancellable, bool firstOfStack) override;
  void progressStackEmpty() override { ++stacksEmptied; }

  // Answers given in order; when none is queued: Yes for questions (No for askDefaultNo), Ok for
  // info, Abort for errors.
  std::deque<Answer> answers;
  std::deque<int> numbers;  // answers to askNumber; none queued = cancel
  int abortAfterPolls = -1;  // progress windows report "avbryt" after this many polls

  std::vector<ShownBox> boxes;
  std::vector<std::string> prompts;
  std::vector<std::string> progressCaptions;
  std::vector<std::pair<int, std::string>> progressBars;  // (bar, text)
  std::vector<int> progressBarCounts;
  int beeps = 0;
  int stacksEmptied = 0;

  std::string lastBoxUtf8() const;
};

}  // namespace ligora::test
