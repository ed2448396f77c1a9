// ligora-cli store dump / store check: a read-only look at a file block's files.
#include <ostream>

#include "cli/Cli.h"
#include "store/Inspect.h"

namespace ligora::cli {
namespace {

// Relative names are taken inside the data folder when one is given: data folder "/d" and name
// "league" give "/d/league". Absolute and empty names pass unchanged.
std::string BlockName(const Context& ctx, const std::string& name) {
  if (ctx.dataDir && !name.empty() && name[0] != '/') return *ctx.dataDir + "/" + name;
  return name;
}

// Expects args[0] to exist; both callers first require exactly one argument. On failure the
// inspection's message goes to stderr.
bool Load(Context& ctx, const std::vector<std::string>& args, store::BlockImage& img) {
  std::string message;
  if (store::InspectFileBlock(store::RealFileSystem(), BlockName(ctx, args[0]), img, message)) return true;
  ctx.err << message << '\n';
  return false;
}

int dumpCommand(Context& ctx, const std::vector<std::string>& args) {
  if (args.size() != 1) return 2;
  store::BlockImage img;
  if (!Load(ctx, args, img)) return 1;
  store::DumpFileBlock(img, ctx.out);
  return 0;
}

// Prints every breach found, or "ok" when there is none; the exit status is 1 when any breach
// exists.
int checkCommand(Context& ctx, const std::vector<std::string>& args) {
  if (args.size() != 1) return 2;
  store::BlockImage img;
  if (!Load(ctx, args, img)) return 1;
  for (const auto& b : img.breaches) ctx.out << b << '\n';
  if (img.breaches.empty()) ctx.out << "ok\n";
  return img.breaches.empty() ? 0 : 1;
}

const bool dumpRegistered = Register(
    {"store dump", "NAMN", "skriver ett filblocks huvuden, lediga poster och sidor och alla nycklar", dumpCommand});
const bool checkRegistered =
    Register({"store check", "NAMN", "kontrollerar ett filblocks filer; slutstatus 1 vid fel", checkCommand});

}  // namespace
}  // namespace ligora::cli
