/*
 * Answers the program's boxes for the command line: each box is one stderr line, questions give
 * Yes only with --yes, errors give Abort, and progress shows nothing and never aborts.
 */
#include "cli/CliUserPort.h"

#include <ostream>

#include "cli/Cli.h"

namespace ligora::cli {
namespace {
class SilentProgress : public ProgressView {
 public:
  void setBar(int, const std::string&) override {}
  bool abortPressed() override { return false; }
};
}  // namespace

Answer CliUserPort::showBox(BoxKind kind, const std::string& caption, const std::string& text) {
  err_ << U8(caption) << ": " << U8(text) << '\n';
  if (kind == BoxKind::Question) return yes_ ? Answer::Yes : Answer::No;
  if (kind == BoxKind::Error) return Answer::Abort;
  return Answer::Ok;
}

Answer CliUserPort::askDefaultNo(const std::string& caption, const std::string& text) {
  return showBox(BoxKind::Question, caption, text);
}

// No number can be typed here, so the request always fails.
bool CliUserPort::askNumber(const std::string&, int&) { return false; }

std::unique_ptr<ProgressView> CliUserPort::openProgress(const std::string&, int, bool, bool) {
  return std::make_unique<SilentProgress>();
}

}  // namespace ligora::cli
