/*
 * Ranks the teams of one class. OrderStandings puts teams that have points in order by points and
 * cuts them into groups with equal points. It hands each group to split, which sorts the group by
 * one tie-breaker's keys and recurses on each run of equal keys with the next rule, collecting the
 * groups that stay tied, best first. Each collected group shares the position of its first team as
 * its place. Out-of-table teams are then merged in by their own comparison, and teams without
 * points are appended. PreviewStandings reads one class through TeamListSource and joins the
 * resulting order back to each team's data.
 */
#include "results/StandingsOrder.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "results/TeamStatistics.h"

namespace ligora {
namespace {

using Group = std::vector<const StandingsInput*>;

// A team is ranked only when its points are at most kMaxPoints; kPointsUnset (10001) fails this.
bool hasPoints(const TeamSortData& t) {
  return t.nPoints <= kMaxPoints;
}
int64_t difference(const TeamSortData& t) {
  // Both values are widened before subtracting, so 32767 scored and -32768 conceded gives 65535
  // rather than wrapping.
  return int64_t{t.nV} - int64_t{t.nL};
}
bool isScore(int16_t s) {
  return s >= 0 && s <= kMaxScore;
}

// Higher is better for every key.
std::vector<int64_t> keys(const Group& group, TieBreaker rule, ClassPoints points) {
  // Head-to-head rules count only matches against teams of this same group, so a team's key can
  // change as groups shrink.
  std::set<int32_t> members;
  for (const StandingsInput* t : group) members.insert(t->recNo);
  std::vector<int64_t> out;
  for (const StandingsInput* t : group) {
    const TeamSortData& d = t->data;
    int64_t k = 0;
    switch (rule) {
      case TieBreaker::GoalDifference:
        k = difference(d);
        break;
      case TieBreaker::GoalsScored:
        k = d.nV;
        break;
      case TieBreaker::Wins:
        k = d.nWon;
        break;
      case TieBreaker::FewerLosses:
        // Negated so that fewer losses gives the larger key, keeping "higher is better" for the
        // sort in split.
        k = -int64_t{d.nLost};
        break;
      case TieBreaker::HeadToHeadPoints:
      case TieBreaker::HeadToHeadDifference:
      case TieBreaker::HeadToHeadScored:
        for (const EncounterScore& m : d.matches) {
          // The opponent is negated for away matches, so its absolute value is the record number
          // either way.
          const int32_t opp = std::abs(m.opponent);
          // Skips matches against itself, against teams outside the group, and unplayed matches (a
          // score outside 0..9998); starting values never enter here.
          if (opp == t->recNo || !members.count(opp) || !isScore(m.own) || !isScore(m.theirs))
            continue;
          // With points {3,1}, a team that beat one group rival 2-1 and drew another 0-0 gets 3 +
          // 1 = 4.
          if (rule == TieBreaker::HeadToHeadPoints)
            k += m.own > m.theirs ? points.win : m.own == m.theirs ? points.draw : 0;
          else if (rule == TieBreaker::HeadToHeadDifference)
            k += int64_t{m.own} - m.theirs;
          else
            k += m.own;
        }
        break;
    }
    // out is parallel to group: out[i] is the key of group[i].
    out.push_back(k);
  }
  return out;
}

// Splits a tied group by the rules from `next` on; the groups that stay tied, best first.
void split(const Group& group, const StandingsRules& rules, size_t next, ClassPoints points,
           std::vector<Group>& out) {
  // A single team, or no rules left, makes the group final; its members keep the order they came
  // in.
  if (group.size() < 2 || next >= rules.size()) {
    out.push_back(group);
    return;
  }
  const std::vector<int64_t> k = keys(group, rules[next], points);
  std::vector<size_t> idx(group.size());
  for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
  // Sorting indices keeps k and group aligned; the stable sort keeps incoming order for equal
  // keys.
  std::stable_sort(idx.begin(), idx.end(), [&](size_t a, size_t b) { return k[a] > k[b]; });
  for (size_t i = 0; i < idx.size();) {
    size_t j = i;
    Group sub;
    while (j < idx.size() && k[idx[j]] == k[idx[i]]) sub.push_back(group[idx[j++]]);
    // Runs are recursed in sorted order, so subgroups reach out best first; for example, keys
    // {5,3,5} give [t0,t2] and then [t1].
    split(sub, rules, next + 1, points, out);
    i = j;
  }
}

}  // namespace

std::vector<StandingsPlace> OrderStandings(const std::vector<StandingsInput>& teams,
                                           const StandingsRules& rules, ClassPoints points) {
  Group counted, outOfTable, unranked;
  for (const StandingsInput& t : teams) {
    // Missing points outranks a negative place: such a team goes to unranked and keeps its
    // negative place at the end.
    if (!hasPoints(t.data))
      unranked.push_back(&t);
    else if (t.data.plats < 0)
      outOfTable.push_back(&t);
    else
      counted.push_back(&t);
  }
  // The stable sort leaves teams with equal points in record-number order.
  std::stable_sort(counted.begin(), counted.end(),
                   [](const StandingsInput* a, const StandingsInput* b) {
                     return a->data.nPoints > b->data.nPoints;
                   });

  std::vector<std::pair<const StandingsInput*, int16_t>> ranked;
  for (size_t i = 0; i < counted.size();) {
    size_t j = i;
    Group tied;
    while (j < counted.size() && counted[j]->data.nPoints == counted[i]->data.nPoints)
      tied.push_back(counted[j++]);
    std::vector<Group> groups;
    split(tied, rules, 0, points, groups);
    for (const Group& g : groups) {
      // The place is the 1-based position of the group's first team, so groups of sizes 1, 2 and 1
      // get places 1, 2, 2 and 4; it is capped at INT16_MAX.
      const auto place = static_cast<int16_t>(std::min<size_t>(ranked.size() + 1, INT16_MAX));
      for (const StandingsInput* t : g) ranked.push_back({t, place});
    }
    i = j;
  }

  // A team out of the table goes before the first ranked team it beats on points, difference
  // and record number (with the default rules: exactly where one sort by those puts it).
  auto before = [](const StandingsInput* a, const StandingsInput* b) {
    if (a->data.nPoints != b->data.nPoints) return a->data.nPoints > b->data.nPoints;
    if (difference(a->data) != difference(b->data))
      return difference(a->data) > difference(b->data);
    return a->recNo < b->recNo;
  };
  std::vector<std::pair<size_t, const StandingsInput*>> inserts;
  for (const StandingsInput* o : outOfTable) {
    // If it beats no ranked team, it goes after all of them.
    size_t at = ranked.size();
    // Scans for the first ranked team it beats; inserted teams never shift the places already
    // given.
    for (size_t i = 0; i < ranked.size(); ++i)
      if (before(o, ranked[i].first)) {
        at = i;
        break;
      }
    inserts.push_back({at, o});
  }
  // Out-of-table teams aimed at the same position are ordered among themselves by the same
  // comparison.
  std::stable_sort(inserts.begin(), inserts.end(), [&](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    return before(a.second, b.second);
  });

  std::vector<StandingsPlace> out;
  out.reserve(teams.size());
  size_t k = 0;
  // Runs one past the end so that inserts at position ranked.size() come after the last ranked
  // team.
  for (size_t i = 0; i <= ranked.size(); ++i) {
    while (k < inserts.size() && inserts[k].first == i) {
      // An out-of-table team keeps its own negative place.
      out.push_back({inserts[k].second->recNo, inserts[k].second->data.plats});
      ++k;
    }
    if (i < ranked.size()) out.push_back({ranked[i].first->recNo, ranked[i].second});
  }
  for (const StandingsInput* t : unranked)
    out.push_back({t->recNo, t->data.plats < 0 ? t->data.plats : kPlaceUnranked});
  return out;
}

std::vector<StandingsRow> PreviewStandings(TeamListSource& source, int32_t classRec,
                                           const StandingsRules& rules) {
  std::vector<StandingsInput> teams;
  const int32_t last = source.lastTeamRecord();
  // readTeam gives nullopt for deleted records, so they are skipped and teams stays in
  // record-number order, as OrderStandings expects.
  for (int32_t rec = 1; rec <= last; ++rec) {
    auto t = source.readTeam(rec);
    if (t && t->classNdx == classRec) teams.push_back({rec, std::move(*t)});
  }
  const auto [win, draw] = source.readClassPoints(classRec);
  std::vector<StandingsRow> rows;
  for (const StandingsPlace& p : OrderStandings(teams, rules, {win, draw})) {
    // Every recNo in the result came from teams, so the lookup always finds its team.
    const TeamSortData& d = std::find_if(teams.begin(), teams.end(), [&](const StandingsInput& t) {
                              return t.recNo == p.recNo;
                            })->data;
    rows.push_back({p.recNo, p.place, d.iSNr, d.klubb, d.nPoints, d.nV, d.nL});
  }
  return rows;
}

}  // namespace ligora
