// Import/export files from the command line: the five league exports, writing the same bytes as
// the menu commands, and a look at a file as the framework reads it.
#include <ostream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/LeagueSession.h"
#include "common/Progress.h"
#include "exchange/LeagueExport.h"
#include "shell/MainState.h"
#include "textfile/IxportFile.h"

namespace ligora::cli {
namespace {

// Prints any text the store or the export left pending, so a failure says why.
void printPending(Context& ctx) {
  if (!ctx.messages.myMsg().empty()) ctx.err << U8(ctx.messages.myMsg()) << '\n';
}

int exportCommand(Context& ctx, const std::vector<std::string>& args) {
  // The arguments are the kind, the competition number and the file, in that order.
  if (args.size() != 3) return 2;
  const auto kind = exchange::ExportKindNamed(args[0]);
  if (!kind) {
    ctx.err << "okänd export: " << args[0] << " (tavling, klasser, lag, spelmoten, resultat)\n";
    return 2;
  }
  int32_t n = 0;
  // A malformed number is wrong usage (2), while a competition that will not open is a failure
  // (1).
  if (!ParseCompetition({args[1]}, ctx, n)) return 2;
  LeagueSession s(ctx);
  if (!s.openCompetition(n)) return 1;
  Progress progress(ctx.messages);
  const textfile::IxportEnv env{
      store::RealFileSystem(),  ctx.messages, progress, ctx.clock, nullptr,
      shell::kMainWindowCaption};
  // Cleared so that, after success, the pending text is the export's own report, which goes to
  // stdout.
  ctx.messages.clearMyMsg();
  if (!exchange::ExportLeagueToFile(s.db(), env, *kind, args[2])) {
    printPending(ctx);
    return 1;
  }
  ctx.out << U8(ctx.messages.myMsg()) << '\n';
  return 0;
}

int fieldsCommand(Context& ctx, const std::vector<std::string>& args) {
  if (args.size() != 1) return 2;
  Progress progress(ctx.messages);
  textfile::IxportFile file(
      {store::RealFileSystem(), ctx.messages, progress, ctx.clock, nullptr, ""});
  if (!file.OpenIxportFileByName(';', textfile::Mode::Open, args[0], 0)) {
    printPending(ctx);
    return 1;
  }
  std::string line;
  while (file.ReadIxportLine(line)) {
    const int count = textfile::FieldCount(line, ',');
    // GetField counts from 1, so k runs from 1 to count and the fields are joined with tabs.
    for (int k = 1; k <= count; ++k)
      ctx.out << (k > 1 ? "\t" : "") << U8(textfile::GetField(line, ',', k));
    ctx.out << '\n';
  }
  // A close that fails still fails the run, even after every line has been printed.
  if (!file.CloseIxportFile().ok) {
    printPending(ctx);
    return 1;
  }
  return 0;
}

// Registration runs while this array is initialized at startup; its values are never read.
const bool registered[] = {
    Register(
        {"export", "SLAG N FIL",
         "exporterar tävling N till FIL som menyn arkiv > exportera gör; SLAG är tavling, klasser, "
         "lag, spelmoten eller resultat",
         exportCommand}),
    Register({"fields", "FIL",
              "varje rad i en import/exportfil som importen läser den: fälten tabbseparerade, "
              "OEM-text omvandlad",
              fieldsCommand}),
};

}  // namespace
}  // namespace ligora::cli
