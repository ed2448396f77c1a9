#include "scheduling/Draw.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include "common/Cp1252.h"
#include "common/TextUtils.h"

namespace ligora::scheduling {
namespace {

constexpr int32_t kFixed = 10000;  // added to SeqMatch::ord once stage C has placed the entry
constexpr size_t kInfLen = 255;

bool isEmpty(const TeamPair& m) {
  return m.home == 0 && m.away == 0;
}

void compact(SpelTid& t) {
  int32_t k = 0;
  for (int32_t j = 1; j <= t.nG; ++j) {
    const TeamPair m = t.G[static_cast<size_t>(j)];
    t.G[static_cast<size_t>(j)] = {};
    if (!isEmpty(m)) t.G[static_cast<size_t>(++k)] = m;
  }
  t.nG = k;
}

// Whether a slot of the placeholder other than `slot` has a team of `m`.
bool holdsOther(const SpelTid& t, int32_t slot, const TeamPair& m) {
  for (int32_t j = 1; j <= t.nG; ++j) {
    if (j == slot) continue;
    const TeamPair& o = t.G[static_cast<size_t>(j)];
    if (o.home == m.home || o.home == m.away || o.away == m.home || o.away == m.away) return true;
  }
  return false;
}

}  // namespace

std::string SpelTid::Inf() const {
  // A comma stored in a leader before the dialogs refused one would carry the rest of the
  // name into the arena field when the schedule file is imported.
  std::string leader = chief;
  std::replace(leader.begin(), leader.end(), ',', ' ');
  return Cut(dateTid + "," + leader, kInfLen);
}

SpelTid PlaceholderTime(int32_t number) {
  static const std::string kTime = ansi("Ändrtid"), kLeader = ansi("Ändraledare");
  SpelTid t;
  t.placeholder = true;
  t.dateTid = kTime + IntToStrZ(number, 3);
  t.chief = kLeader + IntToStrZ(number, 3);
  return t;
}

std::string DateKey(const SpelTid& t, int32_t onePerDate) {
  if (t.placeholder) return t.dateTid;
  return t.dateTid.substr(0, onePerDate == 1 ? 10 : 16);
}

std::vector<int32_t> TeamsOf(const std::vector<SpelTid>& times) {
  std::vector<int32_t> teams;
  for (const SpelTid& t : times)
    for (int32_t j = 1; j <= t.nG; ++j) {
      teams.push_back(t.G[static_cast<size_t>(j)].home);
      teams.push_back(t.G[static_cast<size_t>(j)].away);
    }
  std::sort(teams.begin(), teams.end());
  teams.erase(std::unique(teams.begin(), teams.end()), teams.end());
  return teams;
}

Repair::Repair(std::vector<SpelTid>& times, const RepairRules& rules)
    : times_(times), rules_(rules), teams_(TeamsOf(times)) {
  std::string key;
  for (size_t i = 0; i < times.size(); ++i) {
    if (times[i].placeholder) continue;
    std::string k = DateKey(times[i], rules.onePerDate);
    if (groups_.empty() || groups_.back().last + 1 != i || k != key) {
      groups_.push_back({i, i});
      key = std::move(k);
    } else {
      groups_.back().last = i;
    }
  }
  capacity_ = std::clamp(rules.gamesPerTime, 1, kMaxGamesPerTime);
  room_.assign(groups_.size(), 0);
  forbiddenAt_.resize(times.size());
  plays_.assign(groups_.size() * teams_.size(), 0);
  for (size_t g = 0; g < groups_.size(); ++g)
    for (size_t i = groups_[g].first; i <= groups_[g].last; ++i) {
      room_[g] += times[i].nG < capacity_ ? 1 : 0;
      for (int32_t j = 1; j <= times[i].nG; ++j)
        add(g, columns(times[i].G[static_cast<size_t>(j)]), 1);
    }
}

Repair::Columns Repair::columns(const TeamPair& m) const {
  auto column = [&](int32_t team) {
    return static_cast<size_t>(std::lower_bound(teams_.begin(), teams_.end(), team) -
                               teams_.begin());
  };
  return {column(m.home), column(m.away)};
}

bool Repair::plays(size_t g, Columns c) const {
  const size_t row = g * teams_.size();
  return plays_[row + c.home] != 0 || plays_[row + c.away] != 0;
}

void Repair::add(size_t g, Columns c, int delta) {
  const size_t row = g * teams_.size();
  plays_[row + c.home] = static_cast<uint8_t>(plays_[row + c.home] + delta);
  plays_[row + c.away] = static_cast<uint8_t>(plays_[row + c.away] + delta);
}

bool Repair::forbidden(size_t i, Columns c) {
  if (!rules_.mask || times_[i].placeholder) return false;
  // The play time's forbidden teams, worked out the first time they are asked for.
  std::vector<uint8_t>& f = forbiddenAt_[i];
  if (f.empty()) {
    f.assign(teams_.size() + 1, 0);  // the last entry marks the set as made
    f.back() = 1;
    for (const Mask::Rule& r : rules_.mask->rules()) {
      const auto it = std::lower_bound(teams_.begin(), teams_.end(), r.team);
      if (it != teams_.end() && *it == r.team && PatternForbids(r.pattern, times_[i].dateTid))
        f[static_cast<size_t>(it - teams_.begin())] = 1;
    }
  }
  return f[c.home] != 0 || f[c.away] != 0;
}

template <typename TryGroup>
void Repair::eachPlaceholderMatch(SpelTid& ph, TryGroup tryGroup) {
  for (int32_t j = ph.nG; j >= 1; --j) {
    const TeamPair m = ph.G[static_cast<size_t>(j)];
    if (isEmpty(m)) continue;
    const Columns mc = columns(m);
    for (size_t g = 0; g < groups_.size(); ++g)
      if (!plays(g, mc) && tryGroup(j, m, mc, g)) break;
  }
}

bool Repair::FixOverflowTimes() {
  bool moved = false;
  for (SpelTid& ph : times_) {
    if (!ph.placeholder) continue;
    eachPlaceholderMatch(ph, [&](int32_t j, const TeamPair& m, Columns mc, size_t g) {
      // The first play time of the group with room that the mask lets both teams play at.
      if (room_[g] == 0) return false;
      SpelTid* to = nullptr;
      for (size_t i = groups_[g].first; i <= groups_[g].last && !to; ++i)
        if (times_[i].nG < capacity_ && !forbidden(i, mc)) to = &times_[i];
      if (!to) return false;
      to->G[static_cast<size_t>(++to->nG)] = m;
      if (to->nG == capacity_) --room_[g];
      ph.G[static_cast<size_t>(j)] = {};
      add(g, mc, 1);
      moved = true;
      return true;
    });
    compact(ph);
  }
  return moved;
}

bool Repair::SwapOverflowMatches() {
  bool any = false;
  for (SpelTid& ph : times_) {
    if (!ph.placeholder) continue;
    any = true;
    eachPlaceholderMatch(ph, [&](int32_t j, const TeamPair& m, Columns mc, size_t g) {
      SpelTid& first = times_[groups_[g].first];
      // A play time without a match has nothing to swap; the mask holds here as in stage D;
      // the match coming back must not give a team two matches in the placeholder.
      if (first.nG == 0 || forbidden(groups_[g].first, mc)) return false;
      const TeamPair back = first.G[static_cast<size_t>(first.nG)];
      if (holdsOther(ph, j, back)) return false;
      first.G[static_cast<size_t>(first.nG)] = m;
      ph.G[static_cast<size_t>(j)] = back;
      add(g, columns(back), -1);
      add(g, mc, 1);
      return true;
    });
  }
  return any;
}

bool FixOverflowTimes(std::vector<SpelTid>& times, const RepairRules& rules) {
  return Repair(times, rules).FixOverflowTimes();
}

bool SwapOverflowMatches(std::vector<SpelTid>& times, const RepairRules& rules) {
  return Repair(times, rules).SwapOverflowMatches();
}

Draw::Draw(const DrawSettings& settings, std::vector<DrawClass> classes,
           std::vector<PlayTimeRecord> playTimes, const Mask* mask)
    : lrec_(settings), classes_(std::move(classes)), playTimes_(std::move(playTimes)), mask_(mask) {
  lrec_.classCount = std::clamp(
      lrec_.classCount, 0, std::min<int32_t>(kMaxClasses, static_cast<int32_t>(classes_.size())));
}

void Draw::BuildMatchSequence(const std::function<void(int32_t c)>& onClass) {
  seq_.assign(1, SeqMatch{});
  serieLnr_ = {};
  pairTeams_ = {};
  warnings_.clear();
  const PairOptions options{lrec_.roundOrder, lrec_.homeAway};
  for (int32_t c = 1; c <= lrec_.classCount; ++c) {
    if (onClass) onClass(c);
    const DrawClass& dc = classes_[static_cast<size_t>(c - 1)];
    const auto u = static_cast<int32_t>(dc.teamNumbers.size());
    if (u <= 1) continue;
    if (u > kMaxClassTeams) {
      warnings_.push_back(ansi("antalet i klassen \"") + dc.name +
                          ansi("\" överskrider maxantalet ") + IntToStrS(kMaxClassTeams, 3));
      continue;
    }
    auto& lnr = serieLnr_[static_cast<size_t>(c)];
    for (int32_t k = 1; k <= u; ++k)
      lnr[static_cast<size_t>(k)] = dc.teamNumbers[static_cast<size_t>(k - 1)];
    // Paired over the teams found; the class record's lagCount says the same while the
    // counters are sound.
    pairTeams_[static_cast<size_t>(c)] = u;
    for (int32_t i = 1; i <= lrec_.classes[static_cast<size_t>(c)].games; ++i) {
      const TeamPair p = PairOfMatch(u, i, options);
      seq_.push_back({c, lnr[static_cast<size_t>(p.home)], lnr[static_cast<size_t>(p.away)], 0});
    }
  }
  for (size_t j = 1; j < seq_.size(); ++j) seq_[j].ord = static_cast<int32_t>(j);

  // The teams as columns 0..T-1 of the stages' tables, in number order.
  numbers_.clear();
  for (int32_t c = 1; c <= lrec_.classCount; ++c) {
    const auto& lnr = serieLnr_[static_cast<size_t>(c)];
    numbers_.insert(numbers_.end(), lnr.begin() + 1,
                    lnr.begin() + 1 + pairTeams_[static_cast<size_t>(c)]);
  }
  std::sort(numbers_.begin(), numbers_.end());
  numbers_.erase(std::unique(numbers_.begin(), numbers_.end()), numbers_.end());
  serieColumn_ = {};
  for (int32_t c = 1; c <= lrec_.classCount; ++c)
    for (int32_t k = 1; k <= pairTeams_[static_cast<size_t>(c)]; ++k)
      serieColumn_[static_cast<size_t>(c)][static_cast<size_t>(k)] =
          column(serieLnr_[static_cast<size_t>(c)][static_cast<size_t>(k)]);
}

std::vector<TeamPair> Draw::PairingOrder() const {
  std::vector<TeamPair> order;
  const PairOptions options{lrec_.roundOrder, lrec_.homeAway};
  for (int32_t c = 1; c <= lrec_.classCount; ++c) {
    const int32_t u = pairTeams_[static_cast<size_t>(c)];
    if (u < 2) continue;
    const auto& lnr = serieLnr_[static_cast<size_t>(c)];
    for (int32_t i = 1; i <= lrec_.classes[static_cast<size_t>(c)].games; ++i) {
      const TeamPair p = PairOfMatch(u, i, options);
      order.push_back({lnr[static_cast<size_t>(p.home)], lnr[static_cast<size_t>(p.away)]});
    }
  }
  return order;
}

int16_t Draw::column(int32_t team) const {
  const auto it = std::lower_bound(numbers_.begin(), numbers_.end(), team);
  return it == numbers_.end() || *it != team ? int16_t{-1}
                                             : static_cast<int16_t>(it - numbers_.begin());
}

void Draw::CountClassMatches() {
  klasSet_.clear();
  for (int32_t j = 1; j <= n(); ++j) {
    const int32_t klass = seq_[static_cast<size_t>(j)].klass;
    auto it = std::find_if(klasSet_.begin(), klasSet_.end(),
                           [&](const ClassCount& e) { return e.klass == klass; });
    if (it != klasSet_.end()) {
      ++it->count;
    } else if (klasSet_.size() < kMaxMatches - 1) {
      klasSet_.push_back({1, klass});
    }
  }
  // A plain exchange sort, largest count first, as the groups of stage C depend on it.
  for (size_t k = 0; k + 1 < klasSet_.size(); ++k)
    for (size_t l = k + 1; l < klasSet_.size(); ++l)
      if (klasSet_[k].count < klasSet_[l].count) std::swap(klasSet_[k], klasSet_[l]);
}

void Draw::SpreadClasses(Random& rnd) {
  const int32_t n = this->n();
  if (n <= 1 || klasSet_.empty()) return;
  auto fixed = [&](int32_t pos) { return seq_[static_cast<size_t>(pos)].ord > kFixed; };

  int32_t free = n;
  size_t k = 0;
  while (k < klasSet_.size()) {
    size_t g = 1;
    while (k + g < klasSet_.size() && klasSet_[k + g].count == klasSet_[k].count) ++g;
    const int32_t cnt = klasSet_[k].count * static_cast<int32_t>(g);
    const double step = static_cast<double>(free) / cnt;
    double acc = 1.0 - step;
    int32_t pointer = 0, counted = 0;  // counts the positions not yet fixed, anew per group

    auto place = [&](int32_t klass) {
      int32_t f = 0;
      do {
        f = 1 + static_cast<int32_t>(rnd.below(static_cast<uint32_t>(n)));
      } while (seq_[static_cast<size_t>(f)].klass != klass || fixed(f));
      acc += step;
      const auto target = static_cast<int32_t>(std::nearbyint(acc));  // halves to even
      while (pointer < n && (counted < target || pointer == 0 || fixed(pointer))) {
        ++pointer;
        if (!fixed(pointer)) ++counted;
      }
      assert(!fixed(pointer));
      std::swap(seq_[static_cast<size_t>(pointer)], seq_[static_cast<size_t>(f)]);
      seq_[static_cast<size_t>(pointer)].ord += kFixed;
    };

    if (g == 1) {
      for (int32_t i = 0; i < cnt; ++i) place(klasSet_[k].klass);
    } else {
      // The classes of the group take turns, in one random order for every turn.
      std::vector<size_t> order(g);
      for (size_t u = 0; u < g; ++u) order[u] = u;
      for (size_t u = g - 1; u > 0; --u)
        std::swap(order[u], order[rnd.below(static_cast<uint32_t>(u + 1))]);
      for (int32_t turn = 0; turn < cnt / static_cast<int32_t>(g); ++turn)
        for (size_t u = 0; u < g; ++u) place(klasSet_[k + order[u]].klass);
    }
    free -= cnt;
    k += g;
  }

  const auto r = static_cast<int32_t>(rnd.below(static_cast<uint32_t>(n / klasSet_[0].count)));
  if (r >= 1) std::rotate(seq_.begin() + 1, seq_.end() - r, seq_.end());
}

void Draw::AssignPlayTimes() {
  result_.clear();
  const int32_t n = this->n();
  // The dialog keeps gamesPerTime in 1..16; the slots hold no more whatever it says.
  const int32_t perTime = std::clamp(lrec_.gamesPerTime, 1, kMaxGamesPerTime);
  const PairOptions options{lrec_.roundOrder, lrec_.homeAway};
  for (ClassEntry& e : lrec_.classes) e.played = 0;

  // A match with its teams' columns.
  struct Candidate {
    TeamPair m;
    int16_t home = 0, away = 0;
  };
  // The date block: a team is in it when its stamp is the block's generation.
  std::vector<uint32_t> blockStamp(numbers_.size(), 0);
  uint32_t block = 1;
  std::vector<uint8_t> forbidden(numbers_.size(), 0);  // by the mask, at the current play time
  bool maskHere = false;
  // The mask's rules for teams of the draw, with their columns.
  std::vector<std::pair<int16_t, const std::string*>> rules;
  if (mask_)
    for (const Mask::Rule& r : mask_->rules())
      if (const int16_t c = column(r.team); c >= 0) rules.emplace_back(c, &r.pattern);

  int32_t s = kMaxGamesPerTime;  // so that the first match opens a play time
  bool overflow = false;
  std::string key = "xyz";
  size_t nextRecord = 0;
  int32_t passed = 0;  // waiting entries that conflict with the current play time

  auto openNext = [&] {
    const auto number = static_cast<int32_t>(result_.size()) + 1;
    SpelTid t;
    if (overflow || nextRecord >= playTimes_.size()) {
      overflow = true;
      t = PlaceholderTime(number);
    } else {
      t.dateTid = playTimes_[nextRecord].dateTid;
      t.chief = playTimes_[nextRecord].chief;
      ++nextRecord;
    }
    std::string k = DateKey(t, lrec_.onePerDate);
    if (k != key) {
      ++block;
      key = std::move(k);
    }
    // The mask is read once per play time into a set of teams.
    maskHere = mask_ && !t.placeholder;
    if (maskHere) {
      std::fill(forbidden.begin(), forbidden.end(), 0);
      for (const auto& [c, pattern] : rules)
        if (PatternForbids(*pattern, t.dateTid)) forbidden[static_cast<size_t>(c)] = 1;
    }
    result_.push_back(std::move(t));
    s = 0;
    passed = 0;
  };
  auto conflicts = [&](const Candidate& m) {
    const auto h = static_cast<size_t>(m.home), a = static_cast<size_t>(m.away);
    return blockStamp[h] == block || blockStamp[a] == block ||
           (maskHere && (forbidden[h] || forbidden[a]));
  };
  // The slots of a play time fill from 1 without gaps: a match is placed only while s is the
  // current play time's match count.
  auto place = [&](const Candidate& m) {
    SpelTid& t = result_.back();
    assert(s == t.nG);
    t.G[static_cast<size_t>(++t.nG)] = m.m;
    blockStamp[static_cast<size_t>(m.home)] = block;
    blockStamp[static_cast<size_t>(m.away)] = block;
  };

  // The waiting list keeps its order; an entry that leaves it is skipped from then on
  // (skip[i] leads to the first entry at or after i still waiting; the last is a sentinel).
  std::vector<Candidate> waiting;
  std::vector<int32_t> skip{0};
  auto stillWaiting = [&](int32_t i) { return skip[static_cast<size_t>(i)] == i; };
  auto nextWaiting = [&](int32_t i) {
    int32_t r = i;
    while (skip[static_cast<size_t>(r)] != r) r = skip[static_cast<size_t>(r)];
    while (skip[static_cast<size_t>(i)] != r) i = std::exchange(skip[static_cast<size_t>(i)], r);
    return r;
  };
  auto wait = [&](const Candidate& m) {
    waiting.push_back(m);
    skip.push_back(static_cast<int32_t>(waiting.size()));
  };

  for (int32_t i = 1; i <= n; ++i) {
    if (++s >= perTime) openNext();
    const SeqMatch& e = seq_[static_cast<size_t>(i)];
    ClassEntry& ce = lrec_.classes[static_cast<size_t>(e.klass)];
    const TeamPair p = PairOfMatch(pairTeams_[static_cast<size_t>(e.klass)], ++ce.played, options);
    const auto& lnr = serieLnr_[static_cast<size_t>(e.klass)];
    const auto& col = serieColumn_[static_cast<size_t>(e.klass)];
    const auto h = static_cast<size_t>(p.home), a = static_cast<size_t>(p.away);
    const Candidate own{{lnr[h], lnr[a]}, col[h], col[a]};

    // Only entries that waited before this position are tried, oldest first. Within one play
    // time a conflict lasts (its block only grows, its mask stays), so the entries an earlier
    // try passed over need no second look.
    const auto w0 = static_cast<int32_t>(waiting.size());
    Candidate candidate = own;
    int32_t w = -1;
    bool fitted = false;
    for (;;) {
      if (!conflicts(candidate)) {
        if (w >= 0) {
          skip[static_cast<size_t>(w)] = w + 1;
          passed = w + 1;
        }
        fitted = true;
        break;
      }
      if (w < 0) wait(own);
      w = nextWaiting(std::max(w + 1, passed));
      if (w >= w0) {
        passed = w0;
        break;
      }
      candidate = waiting[static_cast<size_t>(w)];
    }
    if (fitted)
      place(candidate);
    else
      --s;  // the slot stays open for the next position
  }

  // What still waits goes into the next slots. A conflict lasts for the rest of a play time,
  // so an entry that does not fit is tried slot by slot until a new play time opens; at the
  // latest a placeholder (a block of its own, without mask) takes it.
  for (int32_t i = 0; i < static_cast<int32_t>(waiting.size());) {
    if (++s >= perTime) openNext();
    if (!stillWaiting(i)) {
      --s;
      ++i;
    } else if (!conflicts(waiting[static_cast<size_t>(i)])) {
      place(waiting[static_cast<size_t>(i)]);
      ++i;
    }
  }
}

void Draw::Refine() {
  if (lrec_.refineSteps <= 0) return;
  const RepairRules rules{lrec_.gamesPerTime, lrec_.onePerDate, mask_};
  Repair repair(result_, rules);
  repair.FixOverflowTimes();
  ++fixRuns_;
  for (int32_t k = 1; k < lrec_.refineSteps; ++k) {
    ++swapRuns_;
    if (repair.SwapOverflowMatches()) {
      repair.FixOverflowTimes();
      ++fixRuns_;
    }
  }
}

void Draw::Run(Random& rnd) {
  BuildMatchSequence();
  if (n() <= 0) return;
  if (n() > 1) {
    CountClassMatches();
    SpreadClasses(rnd);
  }
  AssignPlayTimes();
  Refine();
}

Draw::Counts Draw::counts() const {
  Counts c;
  for (const SpelTid& t : result_) {
    ++c.playTimes;
    c.matches += t.nG;
    if (t.placeholder) {
      ++c.placeholders;
      c.placeholderMatches += t.nG;
    }
  }
  return c;
}

}  // namespace ligora::scheduling
