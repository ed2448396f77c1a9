#pragma once
// ligora-cli: subcommands register themselves here, one file per subsystem.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "common/Clock.h"
#include "common/Messages.h"

namespace ligora::cli {

struct Context {
  std::optional<std::string> dataDir;  // --data DIR (UTF-8 path)
  bool assumeYes = false;              // --yes: answer Yes to every question
  std::ostream& out;
  std::ostream& err;
  Messages& messages;
  Clock& clock;  // the system clock, or the time fixed by --now
};

// Exit codes: 0 success, 1 failure, 2 wrong usage.
using CommandFn = int (*)(Context&, const std::vector<std::string>& args);

struct Command {
  const char* name;   // may hold a space for two-word commands ("store dump")
  const char* usage;  // arguments after the name
  const char* help;   // one line
  CommandFn run;
};

bool Register(const Command& c);
const std::vector<Command>& Commands();

// Text of the program (cp1252) as UTF-8 for the terminal.
std::string U8(const std::string& cp1252);
// A text argument (UTF-8) as cp1252 for storing; false, after saying on stderr which character
// is refused, when one cannot be stored or would be read back as another letter.
bool ArgText(Context& ctx, const std::string& utf8, std::string& cp1252);
// A folder a command writes into: made when missing, inside a folder that must exist. False
// after saying why ("katalogen finns inte: <förälder>", "<katalog> är ingen katalog", "kan inte
// skapa katalogen <katalog>").
bool OutputFolder(Context& ctx, const std::string& dir);

}  // namespace ligora::cli
