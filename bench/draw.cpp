// The draw on the largest league the registers allow: 9 classes of 16 teams, 4 rounds (4320
// matches), play times to match (4 a date, 16 matches each), refineSteps 10, without and with a
// mask of 200 lines. Prints each stage's time (median and worst over the runs), what the draws
// left in placeholders and the time of listing those matches with their reasons (the option
// "lista ej placerade matcher", outside the whole draw's time).
//
//   bench_draw [RUNS] [FOLDER]   (FOLDER: where the schedule file is written, default /tmp)
#include "scheduling/Draw.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "QuietPort.h"
#include "common/Clock.h"
#include "common/Messages.h"
#include "common/Progress.h"
#include "common/TextUtils.h"
#include "scheduling/ScheduleFile.h"
#include "scheduling/Unplaced.h"
#include "store/FileSystem.h"

using namespace ligora;
using namespace ligora::scheduling;

namespace {

// With 4 rounds each class has 4 × 16 × 15 / 2 = 480 matches, 4320 in all, which at 16 a play time
// needs 270 play times, or 68 dates of 4.
constexpr int kClasses = 9, kTeams = 16, kRounds = 4, kPerTime = 16, kTimesPerDate = 4;

// Holds what a Draw is constructed from, so every run starts from the same input.
struct League {
  DrawSettings lrec;
  std::vector<DrawClass> classes;
  std::vector<PlayTimeRecord> times;
};

// Class entries are filled from index 1, matching the class number c that also forms the team
// numbers, for example 101..116 for Division 1 and 901..916 for Division 9.
League Largest() {
  League L;
  DrawSettings& s = L.lrec;
  s.classCount = kClasses;
  for (int c = 1; c <= kClasses; ++c) {
    DrawClass dc;
    dc.name = "Division " + std::to_string(c);
    for (int k = 1; k <= kTeams; ++k) dc.teamNumbers.push_back(static_cast<int16_t>(c * 100 + k));
    s.classes[static_cast<size_t>(c)] = {kTeams, kRounds * kTeams * (kTeams - 1) / 2, 0, c};
    s.gameCount += s.classes[static_cast<size_t>(c)].games;
    s.teamCount += kTeams;
    L.classes.push_back(std::move(dc));
  }
  // Rounds up, so a last partial play time still counts: (4320 + 15) / 16 = 270.
  const int times = (s.gameCount + kPerTime - 1) / kPerTime;
  for (int i = 0; i < times; ++i) {
    // Day 0..27 lands in September (month0 8), day 28..55 in October and day 56..67 in November;
    // the year only moves on once month0 reaches 12.
    const int day = i / kTimesPerDate;  // one date a day from 2024-09-01, months of 28 days
    const int month0 = 8 + day / 28;
    L.times.push_back({std::to_string(2024 + month0 / 12) + "-" + IntToStrZ(month0 % 12 + 1, 2) +
                           "-" + IntToStrZ(1 + day % 28, 2) + " " +
                           IntToStrZ(18 + i % kTimesPerDate, 2) + ":00",
                       "Hall " + std::to_string(1 + i % kTimesPerDate)});
  }
  // Every generated play time is both registered and counted.
  s.registeredTimes = s.timeCount = times;
  s.gamesPerTime = kPerTime;
  s.roundOrder = s.homeAway = s.onePerDate = 1;
  s.refineSteps = 10;
  return L;
}

// 200 lines: a heading, then teams kept out of single dates and of ten-day spans.
std::vector<std::string> MaskLines(const League& L, std::mt19937_64& g) {
  // The loop stops at 200 lines including the heading, so there are 199 mask entries, and nothing
  // stops a team and date from being drawn twice.
  std::vector<std::string> lines{"lagnummer,datum,anledning"};
  std::uniform_int_distribution<int> cls(0, kClasses - 1), team(0, kTeams - 1);
  std::uniform_int_distribution<size_t> time(0, L.times.size() - 1);
  while (lines.size() < 200) {
    const int number =
        L.classes[static_cast<size_t>(cls(g))].teamNumbers[static_cast<size_t>(team(g))];
    std::string date = L.times[time(g)].dateTid.substr(0, 10);
    // Replacing the day's last digit with "?" on every fifth line is what turns a single date into
    // a ten-day span.
    if (lines.size() % 5 == 0) date = date.substr(0, 9) + "?";
    lines.push_back(std::to_string(number) + "," + date + ",bortrest");
  }
  return lines;
}

using Steady = std::chrono::steady_clock;
// Converts a duration to fractional milliseconds.
double ms(Steady::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

struct Stats {
  // Each vector gets one entry per run; the two counters add up over all runs and are averaged in
  // Report.
  std::vector<double> a, b, c, d, g, file, total, unplaced;
  long placeholders = 0, placeholderMatches = 0;
};

// Sorting each vector in place is why Stats is taken by non-const reference. The median is v[size
// / 2], the 13th of 25 runs, or the upper middle value for an even count; "worst" is the largest
// value after sorting.
void Report(const char* title, Stats& s, int runs) {
  auto line = [](const char* name, std::vector<double>& v) {
    std::sort(v.begin(), v.end());
    std::printf("  %-34s median %8.3f ms   worst %8.3f ms\n", name, v[v.size() / 2], v.back());
  };
  std::printf("%s (%d runs)\n", title, runs);
  line("A BuildMatchSequence", s.a);
  line("B CountClassMatches", s.b);
  line("C SpreadClasses", s.c);
  line("D AssignPlayTimes", s.d);
  line("G Refine (E FixOverflow, F Swap)", s.g);
  line("schedule file written and synced", s.file);
  line("whole draw with its file", s.total);
  line("unplaced matches listed (option)", s.unplaced);
  std::printf("  left in placeholders: %.1f play times, %.1f matches on average\n\n",
              static_cast<double>(s.placeholders) / runs,
              static_cast<double>(s.placeholderMatches) / runs);
}

}  // namespace

int main(int argc, char** argv) {
  // A non-numeric or zero RUNS gives 0 from atoi, which std::max raises to 1, so Report never
  // reads an empty vector.
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 25;
  const std::string folder = argc > 2 ? argv[2] : "/tmp";
  const League L = Largest();
  // A fixed seed gives the same mask in every invocation.
  std::mt19937_64 g(4320);
  const Mask mask = Mask::FromLines(MaskLines(L, g));
  bench::QuietPort port;
  Messages messages(port);
  Progress progress(messages);
  SystemClock clock;
  IxportScheduleFiles files(store::RealFileSystem(), messages, progress, clock);
  const std::string out = folder + "/bench_draw_SPELDAG.LOT";

  std::printf(
      "league: %d classes x %d teams, %d rounds, %d matches, %zu play times of %d, refineSteps "
      "%d\n\n",
      kClasses, kTeams, kRounds, L.lrec.gameCount, L.times.size(), kPerTime, L.lrec.refineSteps);
  // The first pass runs without a mask (null), the second with the mask built above.
  for (const Mask* m : {static_cast<const Mask*>(nullptr), &mask}) {
    Stats s;
    for (int r = 0; r < runs; ++r) {
      // Seeds 1..runs are reused in both passes, so a run with the mask faces the same random
      // choices as the run without it.
      SeededRandom rnd(static_cast<uint64_t>(r) + 1);
      // Timing starts before construction, so stage A includes building the Draw.
      const auto t0 = Steady::now();
      Draw draw(L.lrec, L.classes, L.times, m);
      draw.BuildMatchSequence();
      const auto t1 = Steady::now();
      draw.CountClassMatches();
      const auto t2 = Steady::now();
      draw.SpreadClasses(rnd);
      const auto t3 = Steady::now();
      draw.AssignPlayTimes();
      const auto t4 = Steady::now();
      draw.Refine();
      const auto t5 = Steady::now();
      // Each run recreates the same file, so only one file is left, and it is removed once both
      // passes are done.
      auto w = files.Create(out);
      for (const std::string& l : ScheduleLines({"Korpen", "Bench", "240416"}, draw.result(),
                                                draw.n(), draw.settings(), m))
        w->WriteLine(l);
      if (!w->Close()) std::fprintf(stderr, "cannot write %s\n", out.c_str());
      const auto t6 = Steady::now();
      // Timed after t6, so listing the unplaced matches stays outside the whole draw's time.
      const size_t listed =
          ListUnplaced(draw.result(), L.classes, {L.lrec.gamesPerTime, L.lrec.onePerDate, m})
              .size();
      s.unplaced.push_back(ms(Steady::now() - t6));
      // The list and the draw's own placeholder count should agree; any difference is reported on
      // stderr but does not stop the benchmark.
      if (listed != static_cast<size_t>(draw.counts().placeholderMatches))
        std::fprintf(stderr, "the list holds %zu matches\n", listed);
      s.a.push_back(ms(t1 - t0));
      s.b.push_back(ms(t2 - t1));
      s.c.push_back(ms(t3 - t2));
      s.d.push_back(ms(t4 - t3));
      s.g.push_back(ms(t5 - t4));
      s.file.push_back(ms(t6 - t5));
      s.total.push_back(ms(t6 - t0));
      s.placeholders += draw.counts().placeholders;
      s.placeholderMatches += draw.counts().placeholderMatches;
    }
    Report(m ? "with a mask of 200 lines" : "without a mask", s, runs);
  }
  store::RealFileSystem().Remove(out);
  return 0;
}
