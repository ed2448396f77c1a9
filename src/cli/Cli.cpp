/*
 * Keeps the table of subcommands, which each command file fills through a static Register call,
 * plus helpers the commands share for converting text and preparing output folders. The table is a
 * function-local static, so it is built on first use, whichever file's initializer reaches
 * Register first.
 */
#include "cli/Cli.h"

#include <filesystem>
#include <ostream>

#include "common/Cp1252.h"
#include "common/TypedText.h"

namespace ligora::cli {

namespace {
std::vector<Command>& registry() {
  static std::vector<Command> commands;
  return commands;
}

}  // namespace

// Always true, so a command file can keep the call in the initializer of a const bool.
bool Register(const Command& c) {
  registry().push_back(c);
  return true;
}

const std::vector<Command>& Commands() {
  return registry();
}

std::string U8(const std::string& cp1252) {
  return cp1252ToUtf8(cp1252);
}

bool ArgText(Context& ctx, const std::string& utf8, std::string& cp1252) {
  std::string message;
  if (ArgToCp1252(utf8, cp1252, message)) return true;
  ctx.err << message << '\n';
  return false;
}

bool OutputFolder(Context& ctx, const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path p(dir);
  // A trailing separator leaves an empty filename; dropping it lets exists and create_directory
  // act on the folder itself, while a bare root such as "/" is kept.
  if (!p.has_filename() && p != p.root_path()) p = p.parent_path();  // "ut/" is "ut"
  if (fs::exists(p, ec)) {
    if (fs::is_directory(p, ec)) return true;
    ctx.err << dir << " är ingen katalog\n";
    return false;
  }
  // Only the last step is made: a mistyped path does not grow a tree of folders.
  const fs::path parent = p.has_parent_path() ? p.parent_path() : fs::path(".");
  if (!fs::is_directory(parent, ec)) {
    ctx.err << "katalogen finns inte: " << parent.string() << '\n';
    return false;
  }
  if (!fs::create_directory(p, ec)) {
    ctx.err << "kan inte skapa katalogen " << dir << '\n';
    return false;
  }
  return true;
}

}  // namespace ligora::cli
