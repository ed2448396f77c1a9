// The optimising stage against the plain draw and against lower bounds, on leagues of 9 classes
// x 16 teams, 2 rounds (2160 matches), from comfortable to very tight capacity. Each league is
// generated from a seed: dates a week apart, play times per date, slots per play time, and a
// mask that keeps each team out of about 10 % of the dates. Per league it prints the matches,
// what the plain draw (refineSteps 2) and the optimised draw leave in placeholders, the cheap
// lower bound, the LP relaxation and the integer optimum from cbc, and the optimiser's time.
//
//   bench_draw_optimise [SEED] [CBC_SECONDS] [LIMIT_SECONDS] [LEAGUE]
//     SEED           the leagues' seed (default 2160)
//     CBC_SECONDS    time cbc gets per league, 0: no cbc (default 180)
//     LIMIT_SECONDS  the optimiser's time limit (default 10, the program's)
//     LEAGUE         only the league of this name (default all)
//
// cbc is the bench's own dependency, never the program's: `apt-get install coinor-cbc` (Debian).
// Without `cbc` on PATH its columns show "–". The model cbc gets (an LP file in a temporary
// folder) is aggregated: as the mask names whole dates and a team plays once per date, the play
// times of a date are alike, so y[pair][date] says whether a pair of teams meets on a date;
// a pair meets at most as often as it has matches, a team once a date, a date holds at most its
// play times x slots; maximise the meetings placed. The columns give what that leaves over.
// Columns: "plain" and "optim" what the draws leave in placeholders; "cheap" the optimiser's own
// bound; "LP" the relaxation's optimum; "cbc" the integer optimum when cbc proves it, else its
// best placement with its bound, "best (>= bound)"; "bound" the best proven lower bound (LP and
// cbc's bound rounded up); "gap" what the optimised draw leaves beyond it (0: proven optimal);
// "time s" the optimiser's time (it stops early only at its cheap bound), "best at" when it
// found its best count.
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "DrawLeague.h"
#include "common/Clock.h"
#include "common/TextUtils.h"
#include "scheduling/Draw.h"
#include "scheduling/Optimise.h"

using namespace ligora;
using namespace ligora::scheduling;

namespace {

constexpr int kClasses = 9, kTeams = 16, kRounds = 2;

struct Shape {
  const char* name;
  int dates, timesPerDate, slots;
};
// From room to spare to fewer dates than a team has matches.
constexpr Shape kShapes[] = {
    {"roomy", 44, 4, 16}, {"ample", 38, 4, 16}, {"normal", 36, 4, 16},
    {"tight", 34, 4, 16}, {"full", 34, 4, 15},  {"very tight", 32, 6, 12},
};

struct League {
  DrawSettings lrec;
  std::vector<DrawClass> classes;
  std::vector<PlayTimeRecord> times;
  std::vector<std::string> dates;
  std::vector<std::string> maskLines;
};

std::string DateText(int week) {
  using namespace std::chrono;
  const year_month_day d{sys_days{year{2024} / September / 2} + days{7 * week}};
  return std::to_string(static_cast<int>(d.year())) + "-" +
         IntToStrZ(static_cast<unsigned>(d.month()), 2) + "-" +
         IntToStrZ(static_cast<unsigned>(d.day()), 2);
}

League Make(const Shape& shape, uint64_t seed) {
  std::mt19937_64 g(seed);
  League L;
  DrawSettings& s = L.lrec;
  bench::AddDivisions(s, L.classes, kClasses, kTeams, kRounds);
  for (int d = 0; d < shape.dates; ++d) {
    L.dates.push_back(DateText(d));
    for (int p = 0; p < shape.timesPerDate; ++p)
      L.times.push_back(
          {L.dates.back() + " " + IntToStrZ(17 + p, 2) + ":00", "Hall " + std::to_string(p + 1)});
  }
  L.maskLines.push_back("lagnummer,datum");
  std::bernoulli_distribution masked(0.10);
  for (const DrawClass& dc : L.classes)
    for (const int16_t team : dc.teamNumbers)
      for (const std::string& date : L.dates)
        if (masked(g)) L.maskLines.push_back(std::to_string(team) + "," + date);
  s.registeredTimes = s.timeCount = static_cast<int32_t>(L.times.size());
  s.gamesPerTime = shape.slots;
  s.roundOrder = s.homeAway = s.onePerDate = 1;
  s.refineSteps = 2;
  return L;
}

struct CbcFigures {
  std::string lp = "–", opt = "–";
  int bound = 0;  // what any placement leaves at least, as cbc proves it (LP rounded up)
};

std::string Fixed(double v, int decimals) {
  char b[32];
  std::snprintf(b, sizeof b, "%.*f", decimals, v);
  return b;
}

// The aggregated model as an LP file.
void WriteModel(const League& L, const Mask& mask, const std::filesystem::path& file) {
  std::map<std::pair<int, int>, int> meetings;  // pair of teams (low, high): its matches
  const PairOptions options{L.lrec.roundOrder, L.lrec.homeAway};
  for (const DrawClass& dc : L.classes)
    for (int a = 1; a <= L.lrec.classes[1].games; ++a) {
      const TeamPair p = PairOfMatch(kTeams, a, options);
      const int h = dc.teamNumbers[static_cast<size_t>(p.home - 1)];
      const int w = dc.teamNumbers[static_cast<size_t>(p.away - 1)];
      ++meetings[{std::min(h, w), std::max(h, w)}];
    }
  const int perDate = L.lrec.gamesPerTime * static_cast<int>(L.times.size() / L.dates.size());
  std::ofstream out(file);
  auto y = [](size_t pair, size_t d) {
    return "y" + std::to_string(pair) + "_" + std::to_string(d);
  };
  // Terms broken over lines: the LP reader takes long expressions on continuation lines.
  auto sum = [&out](const std::vector<std::string>& terms) {
    for (size_t k = 0; k < terms.size(); ++k)
      out << (k ? " + " : " ") << terms[k] << (k % 8 == 7 ? "\n" : "");
  };
  // Maximise the meetings placed (cbc stalls on the same model written with slack variables).
  std::map<std::pair<int, size_t>, std::vector<std::string>> teamDate;
  std::vector<std::vector<std::string>> dateTerms(L.dates.size()), pairTerms;
  std::vector<std::string> all;
  std::vector<int> counts;
  size_t k = 0;
  for (const auto& [pair, count] : meetings) {
    std::vector<std::string>& terms = pairTerms.emplace_back();
    counts.push_back(count);
    for (size_t d = 0; d < L.dates.size(); ++d) {
      if (mask.Forbids(pair.first, L.dates[d]) || mask.Forbids(pair.second, L.dates[d])) continue;
      const std::string v = y(k, d);
      terms.push_back(v);
      all.push_back(v);
      teamDate[{pair.first, d}].push_back(v);
      teamDate[{pair.second, d}].push_back(v);
      dateTerms[d].push_back(v);
    }
    ++k;
  }
  out << "Maximize\n obj:";
  sum(all);
  out << "\nSubject To\n";
  for (size_t p = 0; p < pairTerms.size(); ++p)
    if (!pairTerms[p].empty()) {
      out << " m" << p << ":";
      sum(pairTerms[p]);
      out << " <= " << counts[p] << "\n";
    }
  for (const auto& [key, terms] : teamDate) {
    out << " t" << key.first << "_" << key.second << ":";
    sum(terms);
    out << " <= 1\n";
  }
  for (size_t d = 0; d < L.dates.size(); ++d)
    if (!dateTerms[d].empty()) {
      out << " d" << d << ":";
      sum(dateTerms[d]);
      out << " <= " << perDate << "\n";
    }
  out << "Binaries\n";
  for (size_t b = 0; b < all.size(); ++b) out << " " << all[b] << (b % 8 == 7 ? "\n" : "");
  out << "\nEnd\n";
}

// The number after `label` on the last line of `text` that holds it, if any.
bool NumberAfter(const std::string& text, const std::string& label, double& v) {
  const size_t at = text.rfind(label);
  if (at == std::string::npos) return false;
  const char* p = text.c_str() + at + label.size();
  while (*p == ' ' || *p == ':') ++p;
  char* end = nullptr;
  v = std::strtod(p, &end);
  return end != p;
}

CbcFigures RunCbc(const League& L, const Mask& mask, int seconds, int matches) {
  CbcFigures f;
  if (seconds <= 0 || std::system("command -v cbc >/dev/null 2>&1") != 0) return f;
  char pattern[] = "/tmp/bench_draw_optimise_XXXXXX";
  if (!mkdtemp(pattern)) return f;
  const std::filesystem::path dir = pattern;
  WriteModel(L, mask, dir / "model.lp");
  const std::string command = "cbc " + (dir / "model.lp").string() + " -sec " +
                              std::to_string(seconds) + " -timeMode elapsed -solve > " +
                              (dir / "cbc.txt").string() + " 2>&1";
  if (std::system(command.c_str()) == 0) {
    std::ifstream in(dir / "cbc.txt");
    std::stringstream text;
    text << in.rdbuf();
    const std::string t = text.str();
    // cbc reports the meetings placed; the columns show what is left over.
    double v = 0;
    auto atLeast = [&](double left) {
      f.bound = std::max(f.bound, static_cast<int>(std::ceil(left - 1e-6)));
    };
    if (NumberAfter(t, "Continuous objective value is", v)) {
      f.lp = Fixed(matches - v, 2);
      atLeast(matches - v);
    }
    double best = 0, bound = 0;
    if (NumberAfter(t, "Objective value", best)) {
      if (t.find("Result - Optimal solution found") != std::string::npos) {
        f.opt = Fixed(matches - best, 0);
        atLeast(matches - best);
      } else if (NumberAfter(t, "Upper bound", bound) || NumberAfter(t, "Lower bound", bound)) {
        f.opt = Fixed(matches - best, 0) + " (>= " + Fixed(matches - std::abs(bound), 1) + ")";
        atLeast(matches - std::abs(bound));
      } else {
        f.opt = Fixed(matches - best, 0) + " (?)";
      }
    }
  }
  std::filesystem::remove_all(dir);
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  const uint64_t seed = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 2160;
  const int cbcSeconds = argc > 2 ? std::atoi(argv[2]) : 180;
  const int limit = argc > 3 ? std::atoi(argv[3]) : 10;
  const std::string only = argc > 4 ? argv[4] : "";
  SystemClock clock;
  std::printf("9 classes x 16 teams, 2 rounds; mask 10 %% of team-dates; seed %llu; cbc %d s\n\n",
              static_cast<unsigned long long>(seed), cbcSeconds);
  std::printf("%-11s %-9s %5s %6s %6s %6s %6s %7s %-17s %6s %4s %7s %7s\n", "league", "d*t*slots",
              "room", "games", "plain", "optim", "cheap", "LP", "cbc", "bound", "gap", "time s",
              "best at");
  int k = 0;
  for (const Shape& shape : kShapes) {
    const League L = Make(shape, seed + static_cast<uint64_t>(k++));
    if (!only.empty() && only != shape.name) continue;
    const Mask mask = Mask::FromLines(L.maskLines);
    SeededRandom rnd(seed);
    Draw plain(L.lrec, L.classes, L.times, &mask);
    plain.Run(rnd);
    Draw optimised = plain;
    const RepairRules rules{L.lrec.gamesPerTime, L.lrec.onePerDate, &mask};
    OptimiseLimits limits;
    limits.timeLimitMillis = int64_t{limit} * 1000;
    const auto t0 = std::chrono::steady_clock::now();
    // The callback hears of every better count: when the last one came is when the best was found.
    double bestAt = 0;
    int32_t lastBest = INT32_MAX;
    const OptimiseOutcome o = OptimisePlacement(
        optimised.mutableResult(), rules, plain.PairingOrder(), clock, rnd, limits,
        [&](int32_t best, int32_t) {
          if (best < lastBest) {
            lastBest = best;
            bestAt = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
          }
          return true;
        });
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const CbcFigures cbc = RunCbc(L, mask, cbcSeconds, plain.n());
    char shapeText[32];
    std::snprintf(shapeText, sizeof shapeText, "%d*%d*%d", shape.dates, shape.timesPerDate,
                  shape.slots);
    const int bound = std::max(o.lowerBound, cbc.bound);
    std::printf("%-11s %-9s %5d %6d %6d %6d %6d %7s %-17s %6d %4d %7.2f %7.2f\n", shape.name,
                shapeText, shape.dates * shape.timesPerDate * shape.slots, plain.n(),
                plain.counts().placeholderMatches, o.after, o.lowerBound, cbc.lp.c_str(),
                cbc.opt.c_str(), bound, o.after - bound, seconds, bestAt);
    std::fflush(stdout);
  }
  return 0;
}
