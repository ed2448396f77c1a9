/*
 * Explains why each placeholder match of a draw found no real play time, using bit rows so that
 * each match's checks are word-wide ANDs. ListUnplaced first gathers the placeholder matches with
 * team and class names and sorts them by class. It then builds three tables over the real play
 * times: which listed teams play in each date block, which times each team is free at, and which
 * times have room. Each match's reason is read from the free rows of its two teams. TeamText,
 * ReasonText and UnplacedSummary turn the result into cp1252 text.
 */
#include "scheduling/Unplaced.h"

#include <algorithm>
#include <bit>
#include <map>

#include "common/Cp1252.h"

namespace ligora::scheduling {
namespace {

// Rows of bits, one row per entry, all of one width.
class BitRows {
 public:
  // words_ is declared before bits_, so it is set first and sizes the vector. 70 bits take two
  // words per row.
  BitRows(size_t rows, size_t bits) : words_((bits + 63) / 64), bits_(rows * words_, 0) {}
  void set(size_t row, size_t bit) { bits_[row * words_ + bit / 64] |= uint64_t{1} << (bit % 64); }
  bool test(size_t row, size_t bit) const {
    return (bits_[row * words_ + bit / 64] >> (bit % 64)) & 1;
  }
  const uint64_t* row(size_t r) const { return bits_.data() + r * words_; }
  uint64_t* row(size_t r) { return bits_.data() + r * words_; }
  size_t words() const { return words_; }

 private:
  size_t words_;
  std::vector<uint64_t> bits_;
};

bool isEmpty(const TeamPair& m) {
  return m.home == 0 && m.away == 0;
}

// The first bit set in both rows (and in `also`, when given); -1 when none.
int64_t firstCommon(const uint64_t* a, const uint64_t* b, const uint64_t* also, size_t words) {
  // Scans word by word and returns the lowest index, so the earliest play time wins. Word 1 with
  // bit 3 set gives 64 + 3 = 67.
  for (size_t w = 0; w < words; ++w) {
    // A null `also` becomes all ones, so only a and b decide.
    const uint64_t x = a[w] & b[w] & (also ? also[w] : ~uint64_t{0});
    if (x) return static_cast<int64_t>(w * 64 + static_cast<size_t>(std::countr_zero(x)));
  }
  return -1;
}

bool any(const uint64_t* a, size_t words) {
  return std::any_of(a, a + words, [](uint64_t w) { return w != 0; });
}

}  // namespace

std::vector<UnplacedMatch> ListUnplaced(const std::vector<SpelTid>& times,
                                        const std::vector<DrawClass>& classes,
                                        const RepairRules& rules) {
  // Names are held by pointer into `classes`, so `known` is valid only while `classes` is. A team
  // without a name entry gets a null name.
  struct Known {
    int32_t klass;
    const std::string* name;
  };
  std::map<int32_t, Known> known;            // team number -> its class entry and name
  for (size_t c = classes.size(); c-- > 0;)  // the first class wins a number two classes share
    for (size_t k = 0; k < classes[c].teamNumbers.size(); ++k)
      known[classes[c].teamNumbers[k]] = {
          static_cast<int32_t>(c + 1),
          k < classes[c].teamNames.size() ? &classes[c].teamNames[k] : nullptr};

  std::vector<UnplacedMatch> list;
  for (const SpelTid& t : times) {
    if (!t.placeholder) continue;
    // The min keeps reads within kMaxGamesPerTime slots even when nG is larger. Empty (0, 0) slots
    // are skipped.
    for (int32_t j = 1; j <= std::min(t.nG, kMaxGamesPerTime); ++j) {
      const TeamPair& m = t.G[static_cast<size_t>(j)];
      if (isEmpty(m)) continue;
      UnplacedMatch u;
      u.playTime = t.dateTid;
      u.home.number = m.home;
      u.away.number = m.away;
      const auto h = known.find(m.home), a = known.find(m.away);
      if (h != known.end() && h->second.name) u.home.name = *h->second.name;
      if (a != known.end() && a->second.name) u.away.name = *a->second.name;
      // The class comes from the home team when it is known, else from the away team, else 0.
      u.klass = h != known.end() ? h->second.klass : a != known.end() ? a->second.klass : 0;
      if (u.klass > 0) u.className = classes[static_cast<size_t>(u.klass - 1)].name;
      list.push_back(std::move(u));
    }
  }
  if (list.empty()) return list;
  // stable_sort keeps result-list order within a class. Class 0 ranks as kMaxClasses + 1, so
  // matches without a class come last.
  std::stable_sort(list.begin(), list.end(), [](const UnplacedMatch& x, const UnplacedMatch& y) {
    const auto order = [](int32_t k) { return k > 0 ? k : kMaxClasses + 1; };
    return order(x.klass) < order(y.klass);
  });

  // Columns: the teams of the list. Rows over the real play times, in list order.
  std::vector<int32_t> teams;
  for (const UnplacedMatch& u : list) {
    teams.push_back(u.home.number);
    teams.push_back(u.away.number);
  }
  std::sort(teams.begin(), teams.end());
  teams.erase(std::unique(teams.begin(), teams.end()), teams.end());
  // Teams of real play times that are in no listed match get -1 and are left out of every table.
  const auto column = [&](int32_t team) -> int64_t {
    const auto it = std::lower_bound(teams.begin(), teams.end(), team);
    return it != teams.end() && *it == team ? it - teams.begin() : -1;
  };

  // The date blocks: consecutive real play times with one date key, as the draw groups them.
  std::vector<size_t> real;    // index into `times` of each real play time
  std::vector<size_t> blocks;  // per real play time, its block
  std::string key;
  for (size_t i = 0; i < times.size(); ++i) {
    if (times[i].placeholder) continue;
    std::string k = DateKey(times[i], rules.onePerDate);
    // A block starts at the first real time, after a placeholder (i is not real.back() + 1), or
    // when the key changes. Keys A, A, B in a row give blocks 0, 0, 1.
    if (real.empty() || real.back() + 1 != i || k != key) {
      blocks.push_back(real.empty() ? 0 : blocks.back() + 1);
      key = std::move(k);
    } else {
      blocks.push_back(blocks.back());
    }
    real.push_back(i);
  }
  const size_t blockCount = blocks.empty() ? 0 : blocks.back() + 1;

  // Per block, which of the teams play in it.
  BitRows plays(blockCount, teams.size());
  for (size_t r = 0; r < real.size(); ++r) {
    const SpelTid& t = times[real[r]];
    for (int32_t j = 1; j <= std::min(t.nG, kMaxGamesPerTime); ++j)
      for (int32_t team : {t.G[static_cast<size_t>(j)].home, t.G[static_cast<size_t>(j)].away})
        if (const int64_t c = column(team); c >= 0) plays.set(blocks[r], static_cast<size_t>(c));
  }
  // Per team, the play times it is free at; and the play times with room.
  const int32_t capacity = std::clamp(rules.gamesPerTime, 1, kMaxGamesPerTime);
  BitRows free(teams.size(), real.size());
  BitRows room(1, real.size());
  for (size_t r = 0; r < real.size(); ++r) {
    const SpelTid& t = times[real[r]];
    // The capacity is clamped, so gamesPerTime 0 counts as 1 and a time with no matches still has
    // room.
    if (t.nG < capacity) room.set(0, r);
    // A team is free at a time when it plays nowhere in that time's block and the mask, if any,
    // does not forbid it there.
    for (size_t c = 0; c < teams.size(); ++c)
      if (!plays.test(blocks[r], c) && !(rules.mask && rules.mask->Forbids(teams[c], t.dateTid)))
        free.set(c, r);
  }

  const size_t words = free.words();
  for (UnplacedMatch& u : list) {
    // column is never -1 here, because teams was built from these very matches.
    const uint64_t* h = free.row(static_cast<size_t>(column(u.home.number)));
    const uint64_t* a = free.row(static_cast<size_t>(column(u.away.number)));
    u.homeHasNoDate = !any(h, words);
    u.awayHasNoDate = !any(a, words);
    if (u.homeHasNoDate || u.awayHasNoDate) {
      u.reason = UnplacedReason::NoFreeDate;
    } else if (firstCommon(h, a, nullptr, words) < 0) {
      u.reason = UnplacedReason::NoCommonDate;
    } else if (const int64_t r = firstCommon(h, a, room.row(0), words); r < 0) {
      u.reason = UnplacedReason::DatesFull;
    } else {
      u.reason = UnplacedReason::Room;
      // r indexes `real`, and real[r] maps it back to the play time in `times`.
      u.roomAt = times[real[static_cast<size_t>(r)]].dateTid;
    }
  }
  return list;
}

std::string TeamText(const UnplacedTeam& team) {
  std::string s = std::to_string(team.number);
  if (!team.name.empty()) s += " " + team.name;
  return s;
}

std::string ReasonText(const UnplacedMatch& m) {
  switch (m.reason) {
    case UnplacedReason::NoFreeDate: {
      std::string who;
      if (m.homeHasNoDate) who = "Lag " + TeamText(m.home);
      // When both teams lack a date, the away team is joined with " och lag ". The away team alone
      // still starts with "Lag ".
      if (m.awayHasNoDate) who += (who.empty() ? "Lag " : " och lag ") + TeamText(m.away);
      return who + " har inget ledigt datum kvar";
    }
    case UnplacedReason::NoCommonDate:
      return "lagen har inget gemensamt ledigt datum";
    case UnplacedReason::DatesFull:
      return ansi("alla gemensamma lediga datum är fulla");
    case UnplacedReason::Room:
      return "kan flyttas till " + m.roomAt;
  }
  // A reason value outside the four cases gives an empty text.
  return {};
}

std::string UnplacedSummary(size_t count) {
  if (count == 0) return "Alla matcher fick en speltid.";
  // A count of 1 takes "match", any larger count "matcher".
  return std::to_string(count) + (count == 1 ? " match" : " matcher") + " fick ingen speltid.";
}

}  // namespace ligora::scheduling
