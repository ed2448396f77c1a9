/*
 * Prints the data folder, the current competition and the current label and report settings as
 * tab-separated lines. It reads the program's settings through config::Settings before printing.
 */
#include <ostream>

#include "cli/Cli.h"
#include "common/Cp1252.h"
#include "config/Settings.h"

namespace ligora::cli {
namespace {

// The settings the program starts with; the file is made with the defaults when missing.
int settingsCommand(Context& ctx, const std::vector<std::string>& args) {
  // Any argument ends the command with status 2 and no message.
  if (!args.empty()) return 2;
  config::Settings settings(ctx.messages);
  settings.Read(config::kProgramIndex);
  // A data folder given to the program replaces the stored one. Only when no folder is given is a
  // message from reading the settings shown on stderr.
  if (ctx.dataDir) {
    settings.setDataDirPath(*ctx.dataDir);
  } else if (!ctx.messages.myMsg().empty()) {
    ctx.err << U8(ctx.messages.myMsg()) << '\n';
  }
  const config::ConfigRec& c = settings.config();
  ctx.out << "databibliotek\t" << U8(c.dataDir()) << '\n'
          << U8(ansi("tävling")) << '\t' << c.programCompetition(config::kProgramIndex) << '\n'
          << U8(ansi("etikettinställning")) << '\t' << settings.labelNo() << '\t'
          << U8(settings.labelName()) << '\n'
          << U8(ansi("rapportinställning")) << '\t' << settings.reportNo() << '\t'
          << U8(settings.reportName()) << '\n';
  return 0;
}

const bool registered =
    Register({"settings", "",
              "skriver databibliotek, tävling och aktuella etikett- och rapportinställningar",
              settingsCommand});

}  // namespace
}  // namespace ligora::cli
