#pragma once
// The stack of progress windows (at most four). Line k of a window opened with n lines is
// shown in bar ((k - 2) mod 8) + 1, and only n - 2 bars are visible.
#include <memory>
#include <string>
#include <vector>

#include "common/Messages.h"

namespace ligora {

class Progress {
 public:
  static constexpr int kMaxStack = 4;

  explicit Progress(Messages& messages) : messages_(messages) {}
  ~Progress();

  // Opens a window on top of the stack; a fifth one does nothing. False when not opened.
  bool open(const std::string& caption, int lines, bool cancellable);
  void setLine(int line, std::string_view text);
  // The user pressed "avbryt" in the top window.
  bool aborted();
  void close();
  int depth() const { return static_cast<int>(stack_.size()); }

  static int barOfLine(int line) { return (((line - 2) % 8) + 8) % 8 + 1; }

 private:
  struct Window {
    std::unique_ptr<ProgressView> view;
    bool aborted = false;
  };
  Messages& messages_;
  std::vector<Window> stack_;
};

// Opens a progress window for a scope and closes it at the end.
class ProgressScope {
 public:
  ProgressScope(Progress& p, const std::string& caption, int lines, bool cancellable)
      : p_(p), opened_(p.open(caption, lines, cancellable)) {}
  ~ProgressScope() {
    if (opened_) p_.close();
  }
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;

 private:
  Progress& p_;
  bool opened_;
};

}  // namespace ligora
