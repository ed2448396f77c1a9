/*
 * Registers "message", which prints a numbered message text in UTF-8; a wrong argument count or a
 * number std::stoi rejects gives status 2.
 */
#include <ostream>

#include "cli/Cli.h"
#include "common/MessageTable.h"

namespace ligora::cli {
namespace {

int messageCommand(Context& ctx, const std::vector<std::string>& args) {
  if (args.size() != 1) return 2;
  try {
    ctx.out << U8(GetMessageText(std::stoi(args[0]))) << '\n';
  } catch (const std::exception&) {
    ctx.err << "ogiltigt nummer: " << args[0] << '\n';
    return 2;
  }
  return 0;
}

const bool registered = Register({"message", "N", "skriver meddelandetext nummer N", messageCommand});

}  // namespace
}  // namespace ligora::cli
