#pragma once
// Runs the ligora-cli binary with arguments and captures its output and exit status.
#include <string>
#include <vector>

namespace ligora::test {

struct CliResult {
  int status = -1;
  std::string out;  // stdout
  std::string err;  // stderr
};

CliResult RunCli(const std::string& binary, const std::vector<std::string>& args);

}  // namespace ligora::test
