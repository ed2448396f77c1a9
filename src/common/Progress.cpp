/*
 * Keeps a stack of progress windows from the port, writes lines into the top one and remembers
 * whether it was aborted; the port hears when the last window closes.
 */
#include "common/Progress.h"

#include "common/Cp1252.h"
#include "common/TextUtils.h"

namespace ligora {

Progress::~Progress() {
  while (!stack_.empty()) close();
}

bool Progress::open(const std::string& caption, int lines, bool cancellable) {
  if (depth() >= kMaxStack) return false;
  // Bars are lines minus two, clamped to 0..8: 5 lines give 3 bars, and 12 give 8.
  int bars = lines - 2;
  if (bars < 0) bars = 0;
  if (bars > 8) bars = 8;
  auto view = messages_.port().openProgress(caption, bars, cancellable, stack_.empty());
  if (!view) {
    messages_.ShowMessageText(0, "Kan ej skapa dialog");
    return false;
  }
  stack_.push_back({std::move(view), false});
  return true;
}

void Progress::setLine(int line, std::string_view text) {
  if (stack_.empty()) return;
  Window& w = stack_.back();
  if (w.aborted) return;
  std::string shown(text);
  if (LooksLikeOem(shown, /*allTwelve=*/false)) shown = OemToAnsiIfNeeded(shown);
  w.view->setBar(barOfLine(line), shown);
}

bool Progress::aborted() {
  if (stack_.empty()) return false;
  Window& w = stack_.back();
  // Once seen, the abort stays set, and later setLine calls on that window are ignored.
  if (!w.aborted && w.view->abortPressed()) w.aborted = true;
  return w.aborted;
}

void Progress::close() {
  if (stack_.empty()) return;
  stack_.pop_back();
  if (stack_.empty()) messages_.port().progressStackEmpty();
}

}  // namespace ligora
