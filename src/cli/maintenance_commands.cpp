// The maintenance commands of "filvård": backup of a competition and index rebuild.
#include <ostream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/LeagueSession.h"
#include "league/Backup.h"
#include "league/Rebuild.h"

namespace ligora::cli {
namespace {

int backupCommand(Context& ctx, const std::vector<std::string>& args) {
  int32_t n = 0;
  if (args.size() != 2 || !ParseCompetition({args[0]}, ctx, n)) return 2;
  const std::string dir = args[1];
  LeagueSession s(ctx);
  // The folder is made once the competition is known to open, so a refusal leaves none behind.
  if (!s.openCompetition(n) || !OutputFolder(ctx, dir)) return 1;
  // The outcome box goes to stderr like every box of the command line.
  const bool ok = league::BackupCompetition(
      s.db(), [&](const std::string&, const std::string&) { return dir; });
  return ok ? 0 : 1;
}

int rebuildCommand(Context& ctx, const std::vector<std::string>& args) {
  int32_t n = 0;
  if (!ParseCompetition(args, ctx, n)) return 2;
  LeagueSession s(ctx);
  if (!s.openCompetition(n)) return 1;
  const bool ok = league::RebuildIndexes(s.db());
  (ok ? ctx.out : ctx.err) << U8(ctx.messages.myMsg()) << '\n';
  return ok ? 0 : 1;
}

const bool registered[] = {
    Register(
        {"backup", "N KATALOG",
         "säkerhetskopierar tävling N med tävlingsfilen till KATALOG, som skapas om den saknas "
         "(ersätter aldrig en fil)",
         backupCommand}),
    Register({"rebuild", "N",
              "bygger om tävling N:s filer och index post för post och räknar om räknarna "
              "(\"indexbygg\")",
              rebuildCommand}),
};

}  // namespace
}  // namespace ligora::cli
