// The draw's hard rules, checked on the written schedule file of thousands of random leagues:
// every match of every class exactly once, no team twice in a date block, no team on a date its
// mask forbids, slots contiguous and at most gamesPerTime, placeholders named by their place in
// the list and only after the registered play times, trailer counts true.
//
// The optimised draw (Optimise.h) is held to the same rules, and leaves no more in placeholders
// than the plain draw of the same seed; its pairs' meetings stand in round order.
//
// LIGORA_DRAW_SEED=S runs another series of leagues; LIGORA_DRAW_LEAGUES=N another count. The
// sanitizer build (ten times slower) runs 300 of them: it looks for memory faults, which a few
// hundred leagues of every shape reach as well as thousands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "common/Clock.h"
#include "common/Cp1252.h"
#include "common/TextUtils.h"
#include "scheduling/DrawSetup.h"
#include "scheduling/Optimise.h"
#include "scheduling/ScheduleFile.h"
#include "store/FileSystem.h"
#include "support/ScriptedUserPort.h"
#include "support/store/MemFileSystem.h"

namespace ligora::scheduling {
namespace {

struct League {
  DrawSettings lrec;
  std::vector<DrawClass> classes;
  std::vector<PlayTimeRecord> times;
  std::vector<std::string> maskLines;  // empty: no mask
};

std::string two(int v) {
  return IntToStrZ(v, 2);
}

// 1..9 classes of 2..16 teams (at most 159 teams), 1..4 rounds each; play times from far too
// few to plenty, on distinct dates, on shared dates, all on one date or with short texts;
// masks with exact dates, '?' patterns, times and remarks; every option.
League RandomLeague(std::mt19937_64& g) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); };
  League L;
  DrawSettings& s = L.lrec;
  s.classCount = pick(1, 9);
  std::set<int> used;
  int teamsLeft = 159;
  for (int c = 1; c <= s.classCount; ++c) {
    const int n = std::min(pick(2, 16), std::max(2, teamsLeft - 2 * (s.classCount - c)));
    teamsLeft -= n;
    DrawClass dc;
    dc.name = "Klass " + std::to_string(c);
    while (static_cast<int>(dc.teamNumbers.size()) < n) {
      const int number = pick(1, 9999);
      if (used.insert(number).second) dc.teamNumbers.push_back(static_cast<int16_t>(number));
    }
    std::sort(dc.teamNumbers.begin(), dc.teamNumbers.end());
    const int rounds = pick(1, 4);
    s.classes[static_cast<size_t>(c)] = {n, rounds * n * (n - 1) / 2, 0, 100 + c};
    s.teamCount += n;
    s.gameCount += s.classes[static_cast<size_t>(c)].games;
    L.classes.push_back(std::move(dc));
  }

  const int layout = pick(0, 3);  // 0 distinct dates, 1 shared dates, 2 one date, 3 short texts
  const int wanted = std::max(1, s.gameCount / pick(1, 16));
  int registered = std::min(4799, pick(0, 1) ? wanted : pick(1, 2 * wanted));
  if (pick(0, 49) == 0) registered = 0;  // only placeholders
  const int perDate = layout == 0 ? 1 : layout == 2 ? std::max(registered, 1) : pick(2, 6);
  int day = 0, hour = 17;
  for (int i = 0; i < registered; ++i) {
    if (i % perDate == 0) {
      day += pick(1, 7);
      hour = 17;
    }
    hour += 1;
    const int month = 1 + (day / 28) % 12, year = 2024 + day / (28 * 12);
    std::string date = std::to_string(year) + "-" + two(month) + "-" + two(1 + day % 28);
    std::string when = date + " " + two(hour % 24) + ":" + two(pick(0, 1) * 30);
    if (layout == 3 && pick(0, 3) == 0) when = "V" + two(1 + day / 7) + " " + two(hour % 24);
    L.times.push_back({when, pick(0, 2) ? ansi("Ledare Å") + std::to_string(i) : std::string()});
  }
  std::sort(L.times.begin(), L.times.end(),
            [](const PlayTimeRecord& a, const PlayTimeRecord& b) { return a.dateTid < b.dateTid; });

  if (pick(0, 1) && !L.times.empty()) {
    L.maskLines.push_back("lagnummer,datum");  // a heading: field 1 of 6 characters or more
    for (int k = pick(0, 40); k > 0; --k) {
      const DrawClass& dc = L.classes[static_cast<size_t>(pick(0, s.classCount - 1))];
      const int team = pick(0, 9) ? dc.teamNumbers[static_cast<size_t>(
                                        pick(0, static_cast<int>(dc.teamNumbers.size()) - 1))]
                                  : pick(1, 99999);
      std::string d =
          L.times[static_cast<size_t>(pick(0, static_cast<int>(L.times.size()) - 1))].dateTid;
      switch (d.size() < 10 ? 3 : pick(0, 4)) {
        case 0:
          d = d.substr(0, 10);
          break;  // a whole date
        case 1:
          d = d.substr(0, 9) + "?";
          break;  // ten days
        case 2:
          d = d.substr(0, 8) + "??";
          break;  // a month
        case 3:
          break;  // date and time
        default:
          d = d.substr(0, 4) +
              "-?"
              "?-" +
              d.substr(8, 2);
          break;
      }
      L.maskLines.push_back((pick(0, 1) ? std::to_string(team) : IntToStrZ(team, 4)) + "," + d +
                            (pick(0, 3) ? "" : ",anm"));
    }
  }

  TimesAndGames tg{s.timeCount, s.gamesPerTime};
  switch (pick(0, 2)) {
    case 0:
      tg = CoupleFromTimes(s.gameCount, registered);
      break;
    case 1:
      tg = CoupleFromTimes(s.gameCount, pick(1, 4800));
      break;
    default:
      tg = CoupleFromGames(s.gameCount, pick(1, 16));
      break;
  }
  s.timeCount = tg.timeCount;
  s.gamesPerTime = tg.gamesPerTime;
  s.registeredTimes = registered;
  s.roundOrder = pick(1, 2);
  s.homeAway = pick(1, 2);
  s.onePerDate = pick(0, 1);
  s.refineSteps = pick(0, 10);
  return L;
}

// ---- An independent reading of the file and of the rules

// The mask rule as its users read it: field 1 a team number of at most 5 characters, field 2
// a pattern in which '?' stands for itself or for its own position from the start.
struct MaskRule {
  int team;
  std::string pattern;
};
std::vector<MaskRule> maskRules(const std::vector<std::string>& lines) {
  std::vector<MaskRule> rules;
  for (const std::string& line : lines) {
    const size_t c1 = line.find(',');
    const std::string f1 = line.substr(0, c1);
    if (c1 == std::string::npos || f1.empty() || f1.size() >= 6 ||
        f1.find_first_not_of("0123456789") != std::string::npos)
      continue;
    const std::string f2 = line.substr(c1 + 1, line.find(',', c1 + 1) - c1 - 1);
    if (!f2.empty()) rules.push_back({std::stoi(f1), f2.substr(0, 16)});
  }
  return rules;
}
bool maskForbids(const std::vector<MaskRule>& rules, int team, const std::string& dateTid) {
  for (const MaskRule& r : rules) {
    if (r.team != team) continue;
    const std::string& p = r.pattern;
    std::string text = dateTid;
    if (text.size() < p.size()) text.resize(p.size(), ' ');
    for (size_t off = 0; off + p.size() <= text.size(); ++off) {
      bool all = true;
      for (size_t i = 0; i < p.size() && all; ++i) {
        const size_t at = off + i;
        const char here = at < p.size() && p[at] == '?' ? '?' : text[at];
        all = here == p[i];
      }
      if (all) return true;
    }
  }
  return false;
}

struct Entry {
  std::string dateTid, chief;
  std::vector<std::pair<int, int>> matches;
};

// Every breach of a rule, as text; empty when the file is sound.
std::vector<std::string> Breaches(const League& L, const std::string& bytes,
                                  const std::string& yymmdd) {
  std::vector<std::string> out;
  auto fail = [&](const std::string& s) {
    if (out.size() < 20) out.push_back(s);
  };
  const DrawSettings& s = L.lrec;

  // Lines: CR LF everywhere, the last one empty.
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < bytes.size()) {
    const size_t e = bytes.find("\r\n", at);
    if (e == std::string::npos) {
      fail("no CR LF at the end");
      return out;
    }
    lines.push_back(bytes.substr(at, e - at));
    at = e + 2;
  }
  for (const std::string& l : lines)
    if (l.find_first_of("\r\n") != std::string::npos || l.size() > 255) fail("bad line: " + l);
  if (lines.size() < 8 || !lines.back().empty()) return {"too short or no empty last line"};

  if (lines[0] != ansi("; lottning av spelfördelning: ligora w64")) fail("line 1: " + lines[0]);
  if (lines[1] != "; Korpen " + yymmdd + " Serie") fail("line 2: " + lines[1]);
  if (lines[2] != "*Speldag") fail("line 3: " + lines[2]);

  std::vector<Entry> entries;
  size_t i = 3;
  for (; i < lines.size() && lines[i] != "*Lottad"; ++i) {
    if (lines[i].rfind("*!", 0) == 0) {
      if (entries.empty() || !entries.back().matches.empty()) fail("stray match line " + lines[i]);
      if (lines[i].size() < 3) fail("match line " + lines[i]);
      const char* p = lines[i].c_str() + 2;
      while (*p) {
        char* end = nullptr;
        const long h = std::strtol(p, &end, 10);
        if (end == p || *end != '-') break;
        p = end + 1;
        const long a = std::strtol(p, &end, 10);
        if (end == p || *end != ',') break;
        p = end + 1;
        if (h == 0 || a == 0) fail("empty slot inside " + lines[i]);
        if (!entries.empty())
          entries.back().matches.push_back({static_cast<int>(h), static_cast<int>(a)});
      }
      if (*p) fail("match line " + lines[i]);
      continue;
    }
    const size_t comma = lines[i].find(',');
    if (comma == std::string::npos) fail("play time without comma: " + lines[i]);
    entries.push_back({lines[i].substr(0, comma),
                       comma == std::string::npos ? "" : lines[i].substr(comma + 1),
                       {}});
  }
  if (i >= lines.size()) return {"no *Lottad"};

  // Real play times first, in key order and complete before any placeholder.
  size_t real = 0;
  for (size_t k = 0; k < entries.size(); ++k) {
    const std::string nr = IntToStrZ(static_cast<int64_t>(k + 1), 3);
    const bool placeholder = entries[k].dateTid.find(ansi("Ändrtid")) != std::string::npos;
    if (!placeholder) {
      if (k != real || real >= L.times.size() || entries[k].dateTid != L.times[real].dateTid ||
          entries[k].chief != L.times[real].chief)
        fail("play time " + std::to_string(k + 1) + " out of order: " + entries[k].dateTid);
      ++real;
    } else {
      if (entries[k].dateTid != ansi("Ändrtid") + nr ||
          entries[k].chief != ansi("Ändraledare") + nr)
        fail("placeholder named " + entries[k].dateTid + "," + entries[k].chief);
      if (real != L.times.size()) fail("placeholder before the play times ran out");
    }
    if (static_cast<int32_t>(entries[k].matches.size()) > s.gamesPerTime)
      fail("more than gamesPerTime at " + entries[k].dateTid);
  }

  // Every match of every class exactly once.
  std::vector<std::pair<int, int>> expected, drawn;
  const PairOptions options{s.roundOrder, s.homeAway};
  for (int c = 1; c <= s.classCount; ++c) {
    const auto& nums = L.classes[static_cast<size_t>(c - 1)].teamNumbers;
    const auto n = static_cast<int32_t>(nums.size());
    for (int32_t a = 1; a <= s.classes[static_cast<size_t>(c)].games; ++a) {
      const TeamPair p = PairOfMatch(n, a, options);
      expected.push_back(
          {nums[static_cast<size_t>(p.home - 1)], nums[static_cast<size_t>(p.away - 1)]});
    }
  }
  for (const Entry& e : entries) drawn.insert(drawn.end(), e.matches.begin(), e.matches.end());
  const std::vector<std::pair<int, int>> pairingOrder = expected;
  std::sort(expected.begin(), expected.end());
  std::sort(drawn.begin(), drawn.end());
  if (expected != drawn)
    fail("matches differ: " + std::to_string(drawn.size()) + " drawn, " +
         std::to_string(expected.size()) + " expected");

  // No team twice in a date block; no team on a masked date.
  const std::vector<MaskRule> rules = maskRules(L.maskLines);
  std::string blockKey;
  std::set<int> inBlock;
  for (size_t k = 0; k < entries.size(); ++k) {
    const Entry& e = entries[k];
    const bool placeholder = k >= real;
    const std::string key =
        placeholder ? "#" + std::to_string(k) : e.dateTid.substr(0, s.onePerDate ? 10 : 16);
    if (k == 0 || key != blockKey) inBlock.clear();
    blockKey = key;
    for (const auto& [h, a] : e.matches)
      for (int t : {h, a}) {
        if (!inBlock.insert(t).second) fail("team " + std::to_string(t) + " twice in block " + key);
        if (!placeholder && !L.maskLines.empty() && maskForbids(rules, t, e.dateTid))
          fail("team " + std::to_string(t) + " on masked " + e.dateTid);
      }
  }

  // The trailer.
  std::vector<std::string> trailer = {
      "; Antal speltider " + IntToStrS(static_cast<int64_t>(entries.size()), 3),
      "; Antal spel/tid " + IntToStrS(s.gamesPerTime, 3),
      "; Antal matcher " + IntToStrS(static_cast<int64_t>(drawn.size()), 3)};
  if (s.onePerDate) trailer.push_back("; endast en match per datum och lag");
  if (s.refineSteps > 0) trailer.push_back(ansi("; försöker fixa ändrtider"));
  if (s.refineSteps > 1)
    trailer.push_back("; byter i " + std::to_string(s.refineSteps) +
                      ansi(" steg och försöker fixa ändrtider"));
  if (!L.maskLines.empty()) {
    trailer.push_back("; lagens ej spelbara speltillf\xE4llen");
    for (const std::string& m : L.maskLines) trailer.push_back("; " + m);
  }
  size_t left = 0;
  for (size_t k = real; k < entries.size(); ++k) left += entries[k].matches.size();
  if (s.optimise)
    trailer.push_back("; optimerad placering: " + std::to_string(left) + " matcher i \xE4ndrtider");
  trailer.emplace_back();
  if (std::vector<std::string>(lines.begin() + static_cast<long>(i) + 1, lines.end()) != trailer)
    fail("trailer differs");

  // Optimised: the meetings of a pair in the file's order are its meetings in pairing order.
  if (s.optimise) {
    std::map<std::pair<int, int>, std::vector<std::pair<int, int>>> inFile, inOrder;
    auto key = [](const std::pair<int, int>& m) {
      return std::pair(std::min(m.first, m.second), std::max(m.first, m.second));
    };
    for (const Entry& e : entries)
      for (const auto& m : e.matches) inFile[key(m)].push_back(m);
    for (const auto& m : pairingOrder) inOrder[key(m)].push_back(m);
    if (inFile != inOrder) fail("meetings of a pair out of round order");
  }
  return out;
}

uint64_t envOr(const char* name, uint64_t fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::strtoull(v, nullptr, 10) : fallback;
}

// The draw's schedule file written through the import/export framework, then read back by
// Breaches.
struct WrittenFile {
  store::MemFileSystem fs;
  test::ScriptedUserPort port;
  Messages messages{port};
  Progress progress{messages};
  FixedClock clock{LocalDateTime{2024, 4, 16, 19, 30, 5, 2}};  // never moves
  IxportScheduleFiles files{fs, messages, progress, clock};

  std::vector<std::string> BreachesOf(const League& L, const Draw& draw, const Mask* mask) {
    auto out = files.Create("/SPELDAG.LOT");
    bool wrote = out != nullptr;
    for (const std::string& line : ScheduleLines({"Korpen", "Serie", "240416"}, draw.result(),
                                                 draw.n(), draw.settings(), mask))
      wrote = wrote && out->WriteLine(line);
    if (!wrote || !out->Close()) return {"file not written"};
    return Breaches(L, fs.Contents("/SPELDAG.LOT"), "240416");
  }
};

TEST(DrawProperty, EveryHardRuleHoldsOnTheWrittenFileOfRandomLeagues) {
  const uint64_t base = envOr("LIGORA_DRAW_SEED", 20240416);
#ifdef __SANITIZE_ADDRESS__
  const uint64_t leagues = envOr("LIGORA_DRAW_LEAGUES", 300);
#else
  const uint64_t leagues = envOr("LIGORA_DRAW_LEAGUES", 2000);
#endif
  WrittenFile file;
  int withPlaceholders = 0, withMask = 0;
  for (uint64_t k = 0; k < leagues; ++k) {
    std::mt19937_64 g(base + k);
    const League L = RandomLeague(g);
    std::optional<Mask> mask;
    if (!L.maskLines.empty()) mask = Mask::FromLines(L.maskLines);
    Draw draw(L.lrec, L.classes, L.times, mask ? &*mask : nullptr);
    SeededRandom rnd(base + k);
    draw.Run(rnd);

    const auto breaches = file.BreachesOf(L, draw, mask ? &*mask : nullptr);
    ASSERT_TRUE(breaches.empty()) << "league seed " << base + k << ": "
                                  << ::testing::PrintToString(breaches);
    withPlaceholders += draw.counts().placeholders > 0;
    withMask += mask.has_value();
  }
  // The series reaches both kinds of league.
  EXPECT_GT(withPlaceholders, static_cast<int>(leagues / 10));
  EXPECT_GT(withMask, static_cast<int>(leagues / 4));
}

TEST(DrawProperty, TheOptimisedDrawKeepsEveryHardRuleAndNeverLeavesMore) {
  const uint64_t base = envOr("LIGORA_DRAW_SEED", 20240416) + 500000;
#ifdef __SANITIZE_ADDRESS__
  const uint64_t leagues = envOr("LIGORA_DRAW_LEAGUES", 60);
#else
  const uint64_t leagues = envOr("LIGORA_DRAW_LEAGUES", 400);
#endif
  WrittenFile file;
  FixedClock clock{{}};  // never moves: the steps bound the search
  int improved = 0, withMask = 0;
  for (uint64_t k = 0; k < leagues; ++k) {
    std::mt19937_64 g(base + k);
    League L = RandomLeague(g);
    L.lrec.optimise = true;
    L.lrec.onePerDate = static_cast<int32_t>(k % 2);
    std::optional<Mask> mask;
    if (!L.maskLines.empty()) mask = Mask::FromLines(L.maskLines);
    Draw draw(L.lrec, L.classes, L.times, mask ? &*mask : nullptr);
    SeededRandom rnd(base + k);
    draw.Run(rnd);
    const int32_t plain = draw.counts().placeholderMatches;
    const RepairRules rules{L.lrec.gamesPerTime, L.lrec.onePerDate, mask ? &*mask : nullptr};
    const OptimiseOutcome o = OptimisePlacement(draw.mutableResult(), rules, draw.PairingOrder(),
                                                clock, rnd, {10000, 1500});
    ASSERT_EQ(o.before, plain) << base + k;
    ASSERT_LE(o.after, plain) << base + k;
    ASSERT_GE(o.after, o.lowerBound) << base + k;
    ASSERT_EQ(draw.counts().placeholderMatches, o.after) << base + k;

    const auto breaches = file.BreachesOf(L, draw, mask ? &*mask : nullptr);
    ASSERT_TRUE(breaches.empty()) << "league seed " << base + k << ": "
                                  << ::testing::PrintToString(breaches);
    improved += o.after < plain;
    withMask += mask && o.after < plain;
  }
  // The series reaches leagues the stage improves, also under a mask.
  EXPECT_GT(improved, static_cast<int>(leagues / 10));
  EXPECT_GT(withMask, static_cast<int>(leagues / 40));
}

}  // namespace
}  // namespace ligora::scheduling
