#pragma once
#include <iosfwd>

#include "common/UserPort.h"

namespace ligora::cli {

// Boxes go to stderr as lines; questions are answered No unless --yes was given.
class CliUserPort : public UserPort {
 public:
  CliUserPort(std::ostream& err, bool assumeYes) : err_(err), yes_(assumeYes) {}
  Answer showBox(BoxKind kind, const std::string& caption, const std::string& text) override;
  // Printed like a question box; Yes only with --yes.
  Answer askDefaultNo(const std::string& caption, const std::string& text) override;
  bool askNumber(const std::string& prompt, int& value) override;
  void beep() override {}
  std::unique_ptr<ProgressView> openProgress(const std::string&, int, bool, bool) override;
  void setAssumeYes(bool y) { yes_ = y; }

 private:
  std::ostream& err_;
  bool yes_;
};

}  // namespace ligora::cli
