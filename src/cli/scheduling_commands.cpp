/*
 * Provides the "pairs" and "draw" commands, which are registered by name when the file is loaded.
 * "pairs" reads a team count and numeric options, then asks PairOfMatch for each match index and
 * prints the pairs. "draw" first parses its flags into OptionDialog::Options. It then opens the
 * competition through LeagueSession and builds a DrawContext around the database, messages, files
 * and a random generator. Distribute runs the draw and calls back into OptionDialog::Run, which
 * lays the options over the stored draw settings and checks them. Exit status is 0 on success, 1
 * when opening or drawing fails, and 2 for bad arguments.
 */
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/LeagueSession.h"
#include "config/Settings.h"
#include "scheduling/DrawCommand.h"
#include "scheduling/DrawSetup.h"
#include "scheduling/PairOrder.h"
#include "store/FileSystem.h"

namespace ligora::cli {
namespace {

// A whole number in [lo, hi]; false for anything else (signs, trailing text, overflow).
bool parseInt(const std::string& s, int32_t lo, int32_t hi, int32_t& out) {
  // At most nine digits are accepted, so the value always fits in int64 and the loop cannot
  // overflow. "1234567890" is refused here before any digit is read, and "-5" or "+5" fail in the
  // loop. The range is checked before narrowing, so out is written only on success.
  if (s.empty() || s.size() > 9) return false;
  int64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v < lo || v > hi) return false;
  out = static_cast<int32_t>(v);
  return true;
}

// Prints one line per match for a class of N teams, in the order PairOfMatch gives: match number,
// home team and away team.
int pairsCommand(Context& ctx, const std::vector<std::string>& args) {
  int32_t n = 0;
  int32_t rounds = 2;
  PairOptions options;
  bool haveN = false;
  // Each row ties an option name to the variable it fills and the range parseInt allows, so a new
  // numeric option needs only a new row.
  struct Option {
    const char* name;
    int32_t* value;
    int32_t lo, hi;
  } const optionTable[] = {{"--round-order", &options.roundOrder, 1, 2},
                           {"--home-away", &options.homeAway, 1, 2},
                           {"--rounds", &rounds, 0, 4}};
  // An option always takes the next argument as its value and skips it. A repeated option keeps
  // the last value given.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const Option* opt = nullptr;
    for (const auto& o : optionTable)
      if (a == o.name) opt = &o;
    if (opt) {
      if (i + 1 >= args.size() || !parseInt(args[i + 1], opt->lo, opt->hi, *opt->value)) {
        ctx.err << a << " kräver ett tal " << opt->lo << ".." << opt->hi << '\n';
        return 2;
      }
      ++i;
    } else if (!haveN && parseInt(a, 0, 999999, n)) {
      // Only the first bare number becomes the team count; a later one is reported as an unknown
      // argument. Parsing allows up to 999999, so a count that is too large gets the range message
      // below rather than "unknown argument".
      haveN = true;
    } else {
      ctx.err << "okänt argument: " << a << '\n';
      return 2;
    }
  }
  if (!haveN) {
    ctx.err << "antal lag saknas\n";
    return 2;
  }
  if (n < 2 || n > kMaxPairTeams) {
    ctx.err << "antal lag måste vara 2.." << kMaxPairTeams << '\n';
    return 2;
  }
  // With --rounds 0 the total is 0, so nothing is printed and the exit status is still 0. The
  // default of 2 doubles the match count of one round.
  const int32_t total = MatchesPerRound(n) * rounds;
  for (int32_t a = 1; a <= total; ++a) {
    const TeamPair p = PairOfMatch(n, a, options);
    ctx.out << a << '\t' << p.home << '\t' << p.away << '\n';
  }
  return 0;
}

// The dialog of "spelfördela" filled from the command line: its defaults, the options given,
// then OK with the dialog's own checks (a check that fails is said on stderr).
class OptionDialog : public scheduling::DrawDialog {
 public:
  // Each optional stays empty unless its flag was given, so Run changes only what the command line
  // names.
  struct Options {
    std::optional<int32_t> timeCount, perTime, roundOrder, homeAway, onePerDate, refine;
    std::optional<std::string> out, mask;
    bool optimise = false;
    std::optional<int32_t> timeLimit;
    bool listUnplaced = false;
  };
  OptionDialog(Context& ctx, const Options& o, scheduling::ScheduleFiles& files)
      : ctx_(ctx), o_(o), files_(files) {}

  // Starts from the form the stored settings give, so every field not named on the command line
  // keeps its stored value.
  bool Run(scheduling::DrawSettings& lrec) override {
    using namespace scheduling;
    DrawForm f = FormFromSettings(lrec);
    // A given time count or games-per-time is coupled with the game count through CoupleFromTimes
    // or CoupleFromGames, which fills both form fields consistently. drawCommand refuses both
    // being given together.
    if (o_.timeCount || o_.perTime) {
      const TimesAndGames tg = o_.timeCount ? CoupleFromTimes(lrec.gameCount, *o_.timeCount)
                                            : CoupleFromGames(lrec.gameCount, *o_.perTime);
      f.timeCount = std::to_string(tg.timeCount);
      f.gamesPerTime = std::to_string(tg.gamesPerTime);
    }
    if (o_.roundOrder) f.roundOrder = *o_.roundOrder;
    if (o_.homeAway) f.homeAway = *o_.homeAway;
    if (o_.onePerDate) f.onePerDate = *o_.onePerDate != 0;
    if (o_.refine) f.refineSteps = std::to_string(*o_.refine);
    if (o_.out) f.outFile = *o_.out;
    if (o_.mask) f.maskFile = *o_.mask;
    // The flag can only switch optimising on; a stored "on" is kept when --optimise is absent.
    f.optimise = f.optimise || o_.optimise;
    // Unlike the other fields, this one is set on every run, so listing unplaced matches is off
    // unless --unplaced is given.
    f.listUnplaced = o_.listUnplaced;
    DrawSession session;
    // The dialog's own checks run on the filled form, as they would after OK in the window.
    const FormCheck check = CheckDrawForm(f, lrec, session, ctx_.messages, files_);
    if (!check.ok) ctx_.err << U8(check.error) << '\n';
    // The time limit is written after the check, whatever the check's result. drawCommand already
    // requires --optimise for it.
    if (o_.timeLimit) lrec.timeLimitSeconds = *o_.timeLimit;
    return check.ok;
  }

 private:
  Context& ctx_;
  // This refers to drawCommand's Options. It is declared before the dialog in the same scope, so
  // it outlives the dialog.
  const Options& o_;
  scheduling::ScheduleFiles& files_;
};

// The unplaced matches, one line each in class order: class, placeholder, home team, away team
// and the reason, tab-separated; or the sentence that every match got a play time.
void printUnplaced(Context& ctx, const std::vector<scheduling::UnplacedMatch>& list) {
  // An empty list prints only the summary sentence for zero unplaced matches.
  if (list.empty()) ctx.out << U8(scheduling::UnplacedSummary(0)) << '\n';
  for (const scheduling::UnplacedMatch& m : list)
    ctx.out << U8(m.className) << '\t' << U8(m.playTime) << '\t' << U8(scheduling::TeamText(m.home))
            << '\t' << U8(scheduling::TeamText(m.away)) << '\t' << U8(scheduling::ReasonText(m))
            << '\n';
}

// Parses "N [options]", runs the draw, and prints the counts, the optional unplaced list and how
// to import the written file.
int drawCommand(Context& ctx, const std::vector<std::string>& args) {
  OptionDialog::Options o;
  std::optional<uint64_t> seed;
  struct Number {
    const char* name;
    std::optional<int32_t>* value;
    int32_t lo, hi;
  } const numbers[] = {{"--time-count", &o.timeCount, 1, scheduling::kMaxTimes},
                       {"--per-time", &o.perTime, 1, scheduling::kMaxGamesPerTime},
                       {"--round-order", &o.roundOrder, 1, 2},
                       {"--home-away", &o.homeAway, 1, 2},
                       {"--one-per-date", &o.onePerDate, 0, 1},
                       {"--refine", &o.refine, 0, scheduling::kMaxRefineSteps},
                       {"--time-limit", &o.timeLimit, 1, 86400}};
  if (args.empty()) {
    ctx.err << "tävlingsnummer 1..10 saknas\n";
    return 2;
  }
  int32_t n = 0;
  // The competition number is always the first argument; options are read from index 1 on.
  if (!ParseCompetition({args[0]}, ctx, n)) return 2;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    // --optimise and --unplaced take no value, so they continue past the ++i at the end of the
    // loop. Every other option uses the next argument.
    if (a == "--optimise") {
      o.optimise = true;
      continue;
    }
    const bool hasValue = i + 1 < args.size();
    const Number* num = nullptr;
    for (const auto& x : numbers)
      if (a == x.name) num = &x;
    int32_t v = 0;
    if (a == "--unplaced") {
      o.listUnplaced = true;
      continue;
    }
    if (num) {
      // parseInt writes v only on success; the option's optional is filled from it afterwards.
      if (!hasValue || !parseInt(args[i + 1], num->lo, num->hi, v)) {
        ctx.err << a << " kräver ett tal " << num->lo << ".." << num->hi << '\n';
        return 2;
      }
      *num->value = v;
    } else if ((a == "--out" || a == "--mask") && hasValue && !args[i + 1].empty()) {
      (a == "--out" ? o.out : o.mask) = args[i + 1];
    } else if (a == "--seed" && hasValue && !args[i + 1].empty() && args[i + 1].size() <= 19 &&
               args[i + 1].find_first_not_of("0123456789") == std::string::npos) {
      // Nineteen decimal digits stay below 2^64, so stoull cannot go out of range. A 20-digit seed
      // or a signed one ends up as an unknown argument.
      seed = std::stoull(args[i + 1]);
    } else {
      // This branch is also reached when --out, --mask or --seed lacks a usable value, so the
      // message names the option itself.
      ctx.err << "okänt argument: " << a << '\n';
      return 2;
    }
    // Skips the value the option has just used.
    ++i;
  }
  // The two options would fill the same two form fields from opposite sides.
  if (o.timeCount && o.perTime) {
    ctx.err << "--time-count och --per-time kan inte anges samtidigt\n";
    return 2;
  }
  if (o.timeLimit && !o.optimise) {
    ctx.err << "--time-limit gäller bara med --optimise\n";
    return 2;
  }

  LeagueSession session(ctx);
  if (!session.openCompetition(n)) return 1;
  std::string folder;  // the remembered import/export folder gives the default output
  {
    // Settings are read in their own block and released before the draw. clearMyMsg drops any
    // message left from reading them, which would otherwise be printed below as the draw's failure
    // text.
    config::Settings settings(ctx.messages);
    settings.Read(config::kProgramIndex);
    if (!settings.config().ixportDir().empty()) folder = settings.ixportDirPath().string();
    ctx.messages.clearMyMsg();
  }
  Progress progress(ctx.messages);
  scheduling::IxportScheduleFiles files(store::RealFileSystem(), ctx.messages, progress, ctx.clock);
  OptionDialog dialog(ctx, o, files);
  // A given seed makes the draw repeatable; without one the generator is seeded from ctx.clock.
  std::unique_ptr<Random> random =
      seed ? std::make_unique<SeededRandom>(*seed) : MakeClockSeededRandom(ctx.clock);
  scheduling::DrawContext dc{session.db(), ctx.messages, progress, ctx.clock, *random, files};
  SystemClock stopwatch;  // the time limit is real time, also when --now fixes the clock
  dc.stopwatch = &stopwatch;
  // Distribute calls dialog.Run with the stored settings and writes the file. folder stays empty
  // when no folder is remembered.
  const scheduling::DrawOutcome r = scheduling::Distribute(dc, dialog, folder);
  if (!r.written) {
    if (!ctx.messages.myMsg().empty()) ctx.err << U8(ctx.messages.myMsg()) << '\n';
    return 1;
  }
  char seconds[32];
  // Milliseconds become seconds with three decimals: 12345 ms prints "12.345".
  std::snprintf(seconds, sizeof seconds, "%.3f", static_cast<double>(r.millis) / 1000.0);
  // One tab-separated line with play times, placeholders, matches, placeholder matches and
  // seconds, in the order the usage text lists them.
  ctx.out << r.counts.playTimes << '\t' << r.counts.placeholders << '\t' << r.counts.matches << '\t'
          << r.counts.placeholderMatches << '\t' << seconds << '\n';
  // The list is printed only when the outcome carries one.
  if (r.unplaced) printUnplaced(ctx, *r.unplaced);
  // The window's box after a draw, without its question: the file is imported as a command.
  ctx.err << U8(scheduling::AfterDrawText(r.counts)) << '\n'
          << "Importera med: ligora-cli import --competition " << n << ' ' << r.outFile << '\n';
  return 0;
}

// Each Register call runs when this array is initialised; the array holds only the returned flags.
const bool registered[] = {
    Register({"pairs", "N [--round-order 1|2] [--home-away 1|2] [--rounds R]",
              "matchordning för en klass med N lag (nr, hemmalag, bortalag)", pairsCommand}),
    Register(
        {"draw",
         "N [--out FIL] [--time-count P | --per-time G] [--round-order 1|2] [--home-away 1|2] "
         "[--one-per-date 0|1] [--refine S] [--mask FIL] [--seed S] "
         "[--optimise [--time-limit SEKUNDER]] [--unplaced]",
         "spelfördelar tävling N och skriver spelfördelningsfilen (speltider, ändrtider, matcher, "
         "matcher i ändrtider, sekunder); --optimise flyttar matcher ur ändrtiderna (högst "
         "--time-limit sekunder, 10 om inget anges); --unplaced listar sedan matcherna i "
         "ändrtider (klass, ändrtid, hemmalag, bortalag, orsak); stderr säger hur många "
         "matcher som fick en speltid och hur filen importeras",
         drawCommand}),
};

}  // namespace
}  // namespace ligora::cli
