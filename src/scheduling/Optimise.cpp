#include "scheduling/Optimise.h"

#include <algorithm>
#include <array>
#include <climits>
#include <map>
#include <utility>

namespace ligora::scheduling {
namespace {

constexpr int32_t kNone = -1;
constexpr int kPicks = 6;                 // left-over matches whose moves one step weighs
constexpr int64_t kCheckEvery = 256;      // steps between looks at the clock
constexpr int64_t kTellEvery = 4096;      // steps between calls of the progress callback
constexpr int64_t kRestartAfter = 60000;  // steps without a better placement: back to the best
constexpr size_t kTabuSlots = 4;

// A partial placement of a draw's matches over its real play times, with the tables that make
// each test and each move cost O(1): per block and team the match it plays there, per play time
// its matches.
class Placement {
 public:
  Placement(const std::vector<SpelTid>& times, const RepairRules& rules) {
    cap_ = std::clamp(rules.gamesPerTime, 1, kMaxGamesPerTime);
    teams_ = TeamsOf(times);
    T_ = teams_.size();

    std::string key;
    for (size_t i = 0; i < times.size(); ++i) {
      if (times[i].placeholder) continue;
      std::string k = DateKey(times[i], rules.onePerDate);
      const auto r = static_cast<int32_t>(real_.size());
      if (blocks_.empty() || real_.back() + 1 != i || k != key) {
        blocks_.push_back({r, r});
        key = std::move(k);
      } else {
        blocks_.back().last = r;
      }
      real_.push_back(i);
      blockOf_.push_back(static_cast<int32_t>(blocks_.size()) - 1);
    }

    forbidden_.assign(real_.size() * T_, 0);
    if (rules.mask)
      for (const Mask::Rule& rule : rules.mask->rules()) {
        const auto it = std::lower_bound(teams_.begin(), teams_.end(), rule.team);
        if (it == teams_.end() || *it != rule.team) continue;
        const auto col = static_cast<size_t>(it - teams_.begin());
        for (size_t r = 0; r < real_.size(); ++r)
          if (PatternForbids(rule.pattern, times[real_[r]].dateTid)) forbidden_[r * T_ + col] = 1;
      }

    who_.assign(blocks_.size() * T_, kNone);
    at_.assign(real_.size(), {});
    count_.assign(real_.size(), 0);
    size_t r = 0;
    for (size_t i = 0; i < times.size(); ++i) {
      const bool real = r < real_.size() && real_[r] == i;
      for (int32_t j = 1; j <= times[i].nG; ++j) {
        const TeamPair& p = times[i].G[static_cast<size_t>(j)];
        const auto m = static_cast<int32_t>(matches_.size());
        matches_.push_back({p, column(p.home), column(p.away)});
        origin_.push_back(real ? static_cast<int32_t>(r) : kNone);
        pos_.push_back(kNone);
        where_.push_back(kNone);
        // What the draw left breaking a rule is left over, so the result always keeps them.
        if (real && canTake(m, static_cast<int32_t>(r)))
          place(m, static_cast<int32_t>(r));
        else
          leaveOver(m);
      }
      if (real) ++r;
    }
    tabu_.resize(matches_.size());
  }

  int32_t left() const { return static_cast<int32_t>(unplaced_.size()); }
  const std::vector<int32_t>& positions() const { return pos_; }

  int32_t LowerBound() const {
    // Real slots: a play time holds at most cap matches and half the teams it allows; a block
    // at most half the teams it allows anywhere.
    int64_t usable = 0;
    std::vector<int32_t> usableBlocks(T_, 0);
    std::vector<uint8_t> inBlock(T_);
    for (const Block& b : blocks_) {
      std::fill(inBlock.begin(), inBlock.end(), 0);
      int64_t slots = 0;
      for (int32_t r = b.first; r <= b.last; ++r) {
        int64_t allowed = 0;
        for (size_t c = 0; c < T_; ++c)
          if (!forbidden(r, c)) {
            ++allowed;
            inBlock[c] = 1;
          }
        slots += std::min<int64_t>(cap_, allowed / 2);
      }
      int64_t teams = 0;
      for (size_t c = 0; c < T_; ++c) {
        teams += inBlock[c];
        usableBlocks[c] += inBlock[c];
      }
      usable += std::min(slots, teams / 2);
    }
    std::vector<int32_t> matchesOf(T_, 0);
    for (const Match& m : matches_) {
      ++matchesOf[m.h];
      ++matchesOf[m.a];
    }
    int64_t most = 0, sum = 0;
    for (size_t c = 0; c < T_; ++c) {
      const int64_t deficit = std::max(0, matchesOf[c] - usableBlocks[c]);
      most = std::max(most, deficit);
      sum += deficit;
    }
    const int64_t total = static_cast<int64_t>(matches_.size());
    return static_cast<int32_t>(std::max({total - usable, most, (sum + 1) / 2, int64_t{0}}));
  }

  // One move of the tabu search: of a few left-over matches, the insertion that puts out the
  // fewest matches in its way (ties at random), unless the block is tabu for the match and
  // the move does not beat `best`. False when no move was allowed.
  bool Step(Random& rnd, int64_t step, int32_t best) {
    const auto u = static_cast<uint32_t>(unplaced_.size());
    if (u == 0) return false;
    int bestCost = INT_MAX;
    uint32_t ties = 0;
    int32_t chosenM = kNone, chosenR = kNone;
    for (int p = 0; p < std::min<int>(kPicks, static_cast<int>(u)); ++p) {
      const int32_t m = unplaced_[rnd.below(u)];
      const Match& mt = matches_[static_cast<size_t>(m)];
      for (size_t b = 0; b < blocks_.size(); ++b) {
        const int32_t c1 = who_[b * T_ + mt.h];
        int32_t c2 = who_[b * T_ + mt.a];
        if (c2 == c1) c2 = kNone;
        const int base = (c1 != kNone) + (c2 != kNone);
        if (base > bestCost) continue;
        for (int32_t r = blocks_[b].first; r <= blocks_[b].last; ++r) {
          if (forbidden(r, mt.h) || forbidden(r, mt.a)) continue;
          const int32_t staying = count_[static_cast<size_t>(r)] -
                                  (c1 != kNone && pos_[static_cast<size_t>(c1)] == r) -
                                  (c2 != kNone && pos_[static_cast<size_t>(c2)] == r);
          const int cost = base + (staying >= cap_ ? 1 : 0);
          if (cost > bestCost) continue;
          if (tabu(m, static_cast<int32_t>(b), step) && static_cast<int32_t>(u) - 1 + cost >= best)
            continue;
          if (cost < bestCost) {
            bestCost = cost;
            ties = 0;
          }
          if (rnd.below(++ties) == 0) {
            chosenM = m;
            chosenR = r;
          }
        }
      }
    }
    if (chosenM == kNone) return false;

    const Match& mt = matches_[static_cast<size_t>(chosenM)];
    const int32_t b = blockOf_[static_cast<size_t>(chosenR)];
    const int64_t tenure = static_cast<int64_t>(unplaced_.size()) * 6 / 10 + rnd.below(10) + 1;
    auto putOut = [&](int32_t x) {
      setTabu(x, blockOf_[static_cast<size_t>(pos_[static_cast<size_t>(x)])], step + tenure);
      evict(x);
    };
    for (const size_t col : {mt.h, mt.a})
      if (const int32_t x = who_[static_cast<size_t>(b) * T_ + col]; x != kNone) putOut(x);
    const auto r = static_cast<size_t>(chosenR);
    if (count_[r] >= cap_) putOut(at_[r][rnd.below(static_cast<uint32_t>(count_[r]))]);
    place(chosenM, chosenR);
    return true;
  }

  // Every left-over match that fits a play time as things stand goes there (the search may
  // have stopped before trying it), so none is left where it could simply be put.
  void PlaceWhereFree() {
    const std::vector<int32_t> left = unplaced_;
    for (const int32_t m : left)
      for (int32_t r = 0; r < static_cast<int32_t>(real_.size()); ++r)
        if (canTake(m, r)) {
          place(m, r);
          break;
        }
  }

  void Restore(const std::vector<int32_t>& positions) {
    for (size_t m = 0; m < matches_.size(); ++m)
      if (pos_[m] != kNone) evict(static_cast<int32_t>(m));
    for (size_t m = 0; m < matches_.size(); ++m)
      if (positions[m] != kNone) place(static_cast<int32_t>(m), positions[m]);
  }

  // The placement written back: each real play time keeps the matches it had in their order,
  // then takes the new ones; the left-over matches fill placeholders after the real play times,
  // each a block of its own, first fit.
  void WriteTo(std::vector<SpelTid>& times) const {
    std::vector<SpelTid> out;
    out.reserve(times.size());
    std::vector<std::vector<int32_t>> in(real_.size());
    for (size_t m = 0; m < matches_.size(); ++m)
      if (pos_[m] != kNone) in[static_cast<size_t>(pos_[m])].push_back(static_cast<int32_t>(m));
    for (size_t r = 0; r < real_.size(); ++r) {
      SpelTid t = times[real_[r]];
      t.G = {};
      t.nG = 0;
      std::stable_partition(in[r].begin(), in[r].end(), [&](int32_t m) {
        return origin_[static_cast<size_t>(m)] == static_cast<int32_t>(r);
      });
      for (const int32_t m : in[r])
        t.G[static_cast<size_t>(++t.nG)] = matches_[static_cast<size_t>(m)].pair;
      out.push_back(std::move(t));
    }
    const size_t firstPlaceholder = out.size();
    for (size_t m = 0; m < matches_.size(); ++m) {
      if (pos_[m] != kNone) continue;
      const TeamPair& p = matches_[m].pair;
      SpelTid* into = nullptr;
      for (size_t k = firstPlaceholder; k < out.size() && !into; ++k) {
        SpelTid& ph = out[k];
        bool clash = ph.nG >= cap_;
        for (int32_t j = 1; j <= ph.nG && !clash; ++j) {
          const TeamPair& o = ph.G[static_cast<size_t>(j)];
          clash = o.home == p.home || o.home == p.away || o.away == p.home || o.away == p.away;
        }
        if (!clash) into = &ph;
      }
      if (!into) into = &out.emplace_back(PlaceholderTime(static_cast<int32_t>(out.size()) + 1));
      into->G[static_cast<size_t>(++into->nG)] = p;
    }
    times = std::move(out);
  }

 private:
  struct Block {
    int32_t first = 0, last = 0;  // inclusive, indices of real play times
  };
  struct Match {
    TeamPair pair;
    size_t h = 0, a = 0;  // the teams' columns
  };

  size_t column(int32_t team) const {
    return static_cast<size_t>(std::lower_bound(teams_.begin(), teams_.end(), team) -
                               teams_.begin());
  }
  bool forbidden(int32_t r, size_t col) const {
    return forbidden_[static_cast<size_t>(r) * T_ + col] != 0;
  }
  bool canTake(int32_t m, int32_t r) const {
    const Match& mt = matches_[static_cast<size_t>(m)];
    const size_t row = static_cast<size_t>(blockOf_[static_cast<size_t>(r)]) * T_;
    return count_[static_cast<size_t>(r)] < cap_ && mt.h != mt.a && !forbidden(r, mt.h) &&
           !forbidden(r, mt.a) && who_[row + mt.h] == kNone && who_[row + mt.a] == kNone;
  }
  void place(int32_t m, int32_t r) {
    const Match& mt = matches_[static_cast<size_t>(m)];
    const size_t row = static_cast<size_t>(blockOf_[static_cast<size_t>(r)]) * T_;
    who_[row + mt.h] = who_[row + mt.a] = m;
    auto& c = count_[static_cast<size_t>(r)];
    at_[static_cast<size_t>(r)][static_cast<size_t>(c++)] = m;
    pos_[static_cast<size_t>(m)] = r;
    if (const int32_t w = where_[static_cast<size_t>(m)]; w != kNone) {
      const int32_t last = unplaced_.back();
      unplaced_[static_cast<size_t>(w)] = last;
      where_[static_cast<size_t>(last)] = w;
      unplaced_.pop_back();
      where_[static_cast<size_t>(m)] = kNone;
    }
  }
  void leaveOver(int32_t m) {
    where_[static_cast<size_t>(m)] = static_cast<int32_t>(unplaced_.size());
    unplaced_.push_back(m);
  }
  void evict(int32_t m) {
    const Match& mt = matches_[static_cast<size_t>(m)];
    const auto r = static_cast<size_t>(pos_[static_cast<size_t>(m)]);
    const size_t row = static_cast<size_t>(blockOf_[r]) * T_;
    who_[row + mt.h] = who_[row + mt.a] = kNone;
    auto& slots = at_[r];
    auto& c = count_[r];
    for (int32_t j = 0; j < c; ++j)
      if (slots[static_cast<size_t>(j)] == m) {
        slots[static_cast<size_t>(j)] = slots[static_cast<size_t>(c - 1)];
        break;
      }
    --c;
    pos_[static_cast<size_t>(m)] = kNone;
    leaveOver(m);
  }
  // A match put out of a block may not go back there for a while.
  bool tabu(int32_t m, int32_t b, int64_t step) const {
    for (const auto& [tb, until] : tabu_[static_cast<size_t>(m)].entries)
      if (tb == b && until > step) return true;
    return false;
  }
  void setTabu(int32_t m, int32_t b, int64_t until) {
    Tabu& t = tabu_[static_cast<size_t>(m)];
    t.entries[t.next] = {b, until};
    t.next = (t.next + 1) % kTabuSlots;
  }

  struct Tabu {
    std::array<std::pair<int32_t, int64_t>, kTabuSlots> entries{};
    size_t next = 0;
  };

  int32_t cap_ = 1;
  std::vector<int32_t> teams_;  // every team number of the list, ascending: the columns
  size_t T_ = 0;
  std::vector<size_t> real_;      // real play times: their indices in the list
  std::vector<int32_t> blockOf_;  // per real play time
  std::vector<Block> blocks_;
  std::vector<uint8_t> forbidden_;  // real play time x column: the mask keeps the team out
  std::vector<Match> matches_;      // in list order
  std::vector<int32_t> origin_;     // real play time each match had, or kNone
  std::vector<int32_t> pos_;        // real play time each match has, or kNone
  std::vector<int32_t> who_;        // block x column: the match the team plays there
  std::vector<std::array<int32_t, kMaxGamesPerTime>> at_;  // per real play time its matches
  std::vector<int32_t> count_;
  std::vector<int32_t> unplaced_, where_;  // the left-over matches; each one's index there
  std::vector<Tabu> tabu_;
};

}  // namespace

int32_t PlacementLowerBound(const std::vector<SpelTid>& times, const RepairRules& rules) {
  return Placement(times, rules).LowerBound();
}

OptimiseOutcome OptimisePlacement(std::vector<SpelTid>& times, const RepairRules& rules,
                                  const std::vector<TeamPair>& pairingOrder, Clock& clock,
                                  Random& random, const OptimiseLimits& limits,
                                  const OptimiseProgress& progress) {
  OptimiseOutcome outcome;
  const int64_t start = clock.steadyMillis();
  for (const SpelTid& t : times)
    if (t.placeholder) outcome.before += t.nG;

  Placement p(times, rules);
  outcome.lowerBound = p.LowerBound();
  int32_t best = p.left();
  std::vector<int32_t> bestPositions = p.positions();
  int64_t step = 0, lastBetter = 0;
  bool tell = true;
  while (best > outcome.lowerBound) {
    if (tell || step % kTellEvery == 0) {
      tell = false;
      if (progress && !progress(best, outcome.lowerBound)) {
        outcome.cancelled = true;
        break;
      }
    }
    if (limits.maxSteps > 0 && step >= limits.maxSteps) break;
    if (step % kCheckEvery == 0 && clock.steadyMillis() - start >= limits.timeLimitMillis) break;
    ++step;
    p.Step(random, step, best);
    if (p.left() < best) {
      best = p.left();
      bestPositions = p.positions();
      lastBetter = step;
      tell = true;
    } else if (step - lastBetter > kRestartAfter) {
      p.Restore(bestPositions);
      lastBetter = step;
    }
  }
  if (p.left() != best) p.Restore(bestPositions);
  p.PlaceWhereFree();
  best = p.left();
  p.WriteTo(times);
  SortMeetingsIntoRoundOrder(times, pairingOrder);

  outcome.after = best;
  outcome.steps = step;
  outcome.millis = clock.steadyMillis() - start;
  return outcome;
}

OptimiseOutcome OptimiseDraw(Draw& draw, Clock& clock, Random& random,
                             const OptimiseProgress& progress) {
  const DrawSettings& s = draw.settings();
  OptimiseLimits limits;
  limits.timeLimitMillis = int64_t{std::max(0, s.timeLimitSeconds)} * 1000;
  return OptimisePlacement(draw.mutableResult(), {s.gamesPerTime, s.onePerDate, draw.mask()},
                           draw.PairingOrder(), clock, random, limits, progress);
}

void SortMeetingsIntoRoundOrder(std::vector<SpelTid>& times,
                                const std::vector<TeamPair>& pairingOrder) {
  using Key = std::pair<int32_t, int32_t>;
  auto keyOf = [](const TeamPair& m) {
    return Key{std::min(m.home, m.away), std::max(m.home, m.away)};
  };
  struct Pair {
    std::vector<TeamPair> meetings;  // in pairing order
    std::vector<TeamPair*> slots;    // in list order
  };
  std::map<Key, Pair> pairs;
  for (const TeamPair& m : pairingOrder) pairs[keyOf(m)].meetings.push_back(m);
  for (SpelTid& t : times)
    for (int32_t j = 1; j <= t.nG; ++j) {
      TeamPair& m = t.G[static_cast<size_t>(j)];
      if (auto it = pairs.find(keyOf(m)); it != pairs.end()) it->second.slots.push_back(&m);
    }
  for (auto& [key, pair] : pairs) {
    if (pair.slots.size() != pair.meetings.size() || pair.slots.size() < 2) continue;
    // Only the same meetings in another order: anything else is left as it is.
    auto sorted = [](std::vector<TeamPair> v) {
      std::sort(v.begin(), v.end(), [](const TeamPair& a, const TeamPair& b) {
        return std::pair(a.home, a.away) < std::pair(b.home, b.away);
      });
      return v;
    };
    std::vector<TeamPair> held;
    for (const TeamPair* s : pair.slots) held.push_back(*s);
    if (sorted(held) != sorted(pair.meetings)) continue;
    for (size_t k = 0; k < pair.slots.size(); ++k) *pair.slots[k] = pair.meetings[k];
  }
}

}  // namespace ligora::scheduling
