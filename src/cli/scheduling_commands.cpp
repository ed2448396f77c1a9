#include <ostream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "scheduling/PairOrder.h"

namespace ligora::cli {
namespace {

// A whole number in [lo, hi]; false for anything else (signs, trailing text, overflow).
bool parseInt(const std::string& s, int32_t lo, int32_t hi, int32_t& out) {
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

int pairsCommand(Context& ctx, const std::vector<std::string>& args) {
  int32_t n = 0;
  int32_t rounds = 2;
  PairOptions options;
  bool haveN = false;
  struct Option {
    const char* name;
    int32_t* value;
    int32_t lo, hi;
  } const optionTable[] = {{"--round-order", &options.roundOrder, 1, 2},
                           {"--home-away", &options.homeAway, 1, 2},
                           {"--rounds", &rounds, 0, 4}};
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
  const int32_t total = MatchesPerRound(n) * rounds;
  for (int32_t a = 1; a <= total; ++a) {
    const TeamPair p = PairOfMatch(n, a, options);
    ctx.out << a << '\t' << p.home << '\t' << p.away << '\n';
  }
  return 0;
}

const bool registered =
    Register({"pairs", "N [--round-order 1|2] [--home-away 1|2] [--rounds R]",
              "matchordning för en klass med N lag (nr, hemmalag, bortalag)", pairsCommand});

}  // namespace
}  // namespace ligora::cli
