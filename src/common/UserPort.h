#pragma once
// The one door through which core code talks to the user: message boxes, questions, the
// number prompt, progress windows and the beep. The Qt program implements it with real windows;
// tests and ligora-cli implement it with scripted answers. All texts are cp1252.
#include <memory>
#include <string>

namespace ligora {

enum class BoxKind {
  Info,      // caption "info", OK, exclamation icon
  Question,  // caption "??", Yes and No
  Error,     // caption "error", Abort, Retry and Ignore
};

enum class Answer { Ok, Cancel, Abort, Retry, Ignore, Yes, No };

// One progress window ("TCountForm"): up to eight one-line bars.
class ProgressView {
 public:
  virtual ~ProgressView() = default;
  virtual void setBar(int bar, const std::string& text) = 0;  // bar 1..8
  virtual bool abortPressed() = 0;  // also lets the window process its events
};

class UserPort {
 public:
  virtual ~UserPort() = default;
  virtual Answer showBox(BoxKind kind, const std::string& caption, const std::string& text) = 0;
  // A Yes/No question whose default (Enter, Escape, closing the box, a run without --yes) is No:
  // for a step that cannot be taken back. Returns Answer::Yes or Answer::No.
  [[nodiscard]] virtual Answer askDefaultNo(const std::string& caption,
                                            const std::string& text) = 0;
  // The number-entry dialog: prompt of at most 79 characters, at most 5 digits.
  // Returns false when the user cancels.
  virtual bool askNumber(const std::string& prompt, int& value) = 0;
  virtual void beep() = 0;
  // A new progress window with `bars` visible bars; nullptr when it cannot be created.
  virtual std::unique_ptr<ProgressView> openProgress(const std::string& caption, int bars,
                                                     bool cancellable, bool firstOfStack) = 0;
  // Called when the last progress window of the stack closes (owner enabled, cursor restored).
  virtual void progressStackEmpty() {}
};

}  // namespace ligora
