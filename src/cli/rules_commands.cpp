// The standings rules of a competition: shown, or set from plain names.
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/LeagueSession.h"
#include "league/StandingsRulesFile.h"
#include "results/LeagueTeamSource.h"
#include "results/StandingsRules.h"

namespace ligora::cli {
namespace {

// Each name is padded to 22 columns before its explanation; a name of 22 characters or more gets
// no padding.
void printRuleNames(std::ostream& out) {
  out << "Regler efter poäng, i ordning, kommaseparerade (standard: "
      << FormatStandingsRules(DefaultStandingsRules()) << "):\n";
  for (TieBreaker r : AllTieBreakers()) {
    std::string name(TieBreakerName(r));
    out << "  " << name;
    for (size_t i = name.size(); i < 22; ++i) out << ' ';
    out << U8(TieBreakerExplanation(r)) << '\n';
  }
}

// The usage and the rule list go to stderr, and the command returns 2.
int usage(Context& ctx) {
  ctx.err << "användning: rules N [--set LISTA] (N = tävling 1.." << league::kMaxCompetitions
          << ")\n";
  printRuleNames(ctx.err);
  return 2;
}

// Prints the rules first in the list form that --set accepts, then in words.
void printRules(Context& ctx, const StandingsRules& rules) {
  ctx.out << FormatStandingsRules(rules) << '\n' << U8(StandingsRulesWords(rules)) << '\n';
}

int rulesCommand(Context& ctx, const std::vector<std::string>& args) {
  // --help or -h alone prints the usage and rule list to stdout and returns 0.
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    ctx.out << "användning: rules N [--set LISTA]\n";
    printRuleNames(ctx.out);
    return 0;
  }
  int32_t n = 0;
  // One argument shows the rules and three set them; any other count, or a bad competition number,
  // prints the usage.
  if ((args.size() != 1 && args.size() != 3) || !ParseCompetition({args[0]}, ctx, n))
    return usage(ctx);
  const bool set = args.size() == 3;
  StandingsRules wanted;
  if (set) {
    std::string error;
    if (args[1] != "--set") return usage(ctx);
    // The list is parsed before the competition is opened, so a bad list fails with 2 and opens
    // nothing.
    if (!ParseStandingsRules(args[2], wanted, error)) {
      ctx.err << error << '\n';
      return usage(ctx);
    }
  }
  LeagueSession session(ctx);
  if (!session.openCompetition(n)) return 1;
  league::LeagueDb& db = session.db();
  if (!set) {
    // Shows the rules stored for the competition. A problem reading them is printed, but the rules
    // that were loaded are still shown.
    const StandingsRulesLoad load = LoadStandingsRules(db.isam().fileSystem(), db.dataDir(), n);
    if (!load.problem.empty()) ctx.err << U8(load.problem) << '\n';
    printRules(ctx, load.rules);
    return 0;
  }
  const RulesApplied applied = ApplyStandingsRules(db, ctx.messages, wanted);
  // saveError holds an errno value, shown with strerror next to the rules file's name.
  if (applied.saveError != 0) {
    ctx.err << league::StandingsRulesFileName(n)
            << " kunde inte sparas: " << std::strerror(applied.saveError) << '\n';
    return 1;
  }
  // The rules were saved, so they are printed even when the places that follow cannot be written,
  // which returns 1.
  printRules(ctx, wanted);
  if (!applied.placesWritten) {
    if (!ctx.messages.myMsg().empty()) ctx.err << U8(ctx.messages.myMsg()) << '\n';
    ctx.err << "placeringarna kunde inte skrivas\n";
    return 1;
  }
  return 0;
}

const bool registered[] = {
    Register({"rules", "N [--set LISTA]",
              "tabellreglerna för tävling N efter poäng; --set med kommaseparerade namn "
              "(rules --help listar dem)",
              rulesCommand}),
};

}  // namespace
}  // namespace ligora::cli
