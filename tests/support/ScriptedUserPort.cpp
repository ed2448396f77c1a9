/*
 * Answers the program's dialogs from queues the test fills and records every box, prompt and
 * progress call in the port's public vectors. Progress windows are small objects that hold a
 * reference to the port that opened them and write their bars back into it.
 */
#include "support/ScriptedUserPort.h"

#include "common/Cp1252.h"

namespace ligora::test {
namespace {

class ScriptedProgress : public ProgressView {
 public:
  explicit ScriptedProgress(ScriptedUserPort& port) : port_(port) {}
  void setBar(int bar, const std::string& text) override { port_.progressBars.emplace_back(bar, text); }
  bool abortPressed() override {
    // Each window counts its own polls: with abortAfterPolls 2, the first two polls report false
    // and the third and every later one true; -1 never aborts.
    ++polls_;
    return port_.abortAfterPolls >= 0 && polls_ > port_.abortAfterPolls;
  }

 private:
  ScriptedUserPort& port_;
  int polls_ = 0;
};

}  // namespace

Answer ScriptedUserPort::showBox(BoxKind kind, const std::string& caption, const std::string& text) {
  boxes.push_back({kind, caption, text});
  // Queued answers are taken in order whatever the box kind, so a test queues them in the order
  // the boxes appear.
  if (!answers.empty()) {
    Answer a = answers.front();
    answers.pop_front();
    return a;
  }
  switch (kind) {
    case BoxKind::Question: return Answer::Yes;
    case BoxKind::Error: return Answer::Abort;
    default: return Answer::Ok;
  }
}

Answer ScriptedUserPort::askDefaultNo(const std::string& caption, const std::string& text) {
  boxes.push_back({BoxKind::Question, caption, text});
  if (answers.empty()) return Answer::No;
  const Answer a = answers.front();
  answers.pop_front();
  // Any queued answer other than Yes counts as No, so a queued Ok acts like the default.
  return a == Answer::Yes ? Answer::Yes : Answer::No;
}

bool ScriptedUserPort::askNumber(const std::string& prompt, int& value) {
  prompts.push_back(prompt);
  // An empty queue acts as cancel and leaves value unchanged.
  if (numbers.empty()) return false;
  value = numbers.front();
  numbers.pop_front();
  return true;
}

std::unique_ptr<ProgressView> ScriptedUserPort::openProgress(const std::string& caption, int bars,
                                                             bool, bool) {
  progressCaptions.push_back(caption);
  progressBarCounts.push_back(bars);
  return std::make_unique<ScriptedProgress>(*this);
}

std::string ScriptedUserPort::lastBoxUtf8() const {
  // Box texts are kept as cp1252 bytes; this converts only the last one, for comparing with UTF-8
  // literals.
  return boxes.empty() ? std::string() : cp1252ToUtf8(boxes.back().text);
}

}  // namespace ligora::test
