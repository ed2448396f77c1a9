#pragma once
// A user port for benchmarks: no windows, every question answered Yes.
#include "common/UserPort.h"

namespace ligora::bench {

struct QuietPort : UserPort {
  Answer showBox(BoxKind, const std::string&, const std::string&) override { return Answer::Yes; }
  Answer askDefaultNo(const std::string&, const std::string&) override { return Answer::Yes; }
  bool askNumber(const std::string&, int&) override { return false; }
  void beep() override {}
  std::unique_ptr<ProgressView> openProgress(const std::string&, int, bool, bool) override {
    return nullptr;
  }
};

}  // namespace ligora::bench
