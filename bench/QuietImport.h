#pragma once
// The user port and log of an import run with nobody watching (benchmarks, fuzzing): every
// question answered Yes, so a schedule reset runs too; boxes OK; Cancel never pressed; no log.
#include <memory>
#include <string>

#include "common/UserPort.h"
#include "exchange/LeagueImport.h"

namespace ligora::bench {

struct YesPort : UserPort {
  struct Quiet : ProgressView {
    void setBar(int, const std::string&) override {}
    bool abortPressed() override { return false; }
  };
  Answer showBox(BoxKind k, const std::string&, const std::string&) override {
    return k == BoxKind::Question ? Answer::Yes : Answer::Ok;
  }
  Answer askDefaultNo(const std::string&, const std::string&) override { return Answer::Yes; }
  bool askNumber(const std::string&, int&) override { return false; }
  void beep() override {}
  std::unique_ptr<ProgressView> openProgress(const std::string&, int, bool, bool) override {
    return std::make_unique<Quiet>();
  }
};

struct NullLog : exchange::ImportLog {
  void StartLogList(const std::string&) override {}
  void LogListLine(const std::string&) override {}
  void EndLogList() override {}
};

}  // namespace ligora::bench
