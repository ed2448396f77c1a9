/*
 * Builds a list of team record numbers for a selection and, for the standings sort, writes places
 * and class winners back through TeamListSource. BuildTeamList caches every record's class and the
 * last list it built, both valid only while source.version() is unchanged. On a cache miss it
 * reads the selected teams and applies a stable sort for the sort kind. For standings, it passes
 * each class's run of teams to OrderStandings, and rankClass then writes changed places and the
 * winner inside one beginWrites/endWrites pair. A failed write clears the cache, so the next call
 * writes again.
 */
#include "results/TeamList.h"

#include <algorithm>
#include <functional>
#include <map>
#include <new>
#include <optional>

#include "common/Cp1252.h"
#include "common/TextUtils.h"
#include "results/StandingsOrder.h"
#include "results/TeamStatistics.h"

namespace ligora {
namespace {

int32_t rankingKey(const TeamSortData& t) {
  // A ranking of 0 sorts after every int16 ranking number.
  return t.rnr == 0 ? 99999 : t.rnr;
}

}  // namespace

// Keeps only the record number and class of each readable record.
void TeamListBuilder::rebuildAll(TeamListSource& source) {
  all_.clear();
  const int32_t last = source.lastTeamRecord();
  for (int32_t rec = 1; rec <= last; ++rec) {
    if (auto team = source.readTeam(rec)) all_.push_back({rec, team->classNdx});
  }
}

bool TeamListBuilder::BuildTeamList(TeamListSource& source, const TeamSelection& selection,
                                    std::vector<int32_t>& result) {
  result.clear();
  // With no team records, the list is empty and the cache is dropped.
  if (source.lastTeamRecord() < 1) {
    invalidate();
    return true;
  }
  std::optional<ProgressScope> window;
  if (progress_) {
    // The optional holds a progress window only when progress_ is set, and it lives until the
    // function returns.
    window.emplace(*progress_, "", 3, false);
    progress_->setLine(2, "sortering");
  }

  const uint64_t version = source.version();
  if (!cacheValid_ || version != version_) {
    rebuildAll(source);
    version_ = version;
    cacheValid_ = true;
    // A cached list belonged to the old data.
    haveLastList_ = false;
  }
  // For the same selection with an unchanged version, the previous list is returned with no reads
  // or writes, so places are not rewritten.
  if (haveLastList_ && selection == lastSelection_) {
    result = lastList_;
    return true;
  }

  // The teams of the selection in record-number order; a record gone since the list was
  // built is left out.
  std::vector<Team> teams;
  for (const Entry& e : all_) {
    // Filters on the cached class, then again on the freshly read one, since a team may have
    // changed class since all_ was built.
    if (selection.classRec != 0 && e.classNdx != selection.classRec) continue;
    auto data = source.readTeam(e.recNo);
    if (!data || (selection.classRec != 0 && data->classNdx != selection.classRec)) continue;
    teams.push_back({e.recNo, std::move(*data)});
  }

  std::map<int32_t, std::string> classNames;
  auto className = [&](int32_t classRec) -> const std::string& {
    auto it = classNames.find(classRec);
    if (it == classNames.end())
      it = classNames.emplace(classRec, source.readClassName(classRec).value_or("")).first;
    return it->second;
  };

  std::vector<const Team*> order;
  std::vector<int16_t> places;  // of `order`, standings only
  bool sorted = true;
  try {
    order.reserve(teams.size());
    for (const Team& t : teams) order.push_back(&t);
    // Same-named classes are kept apart by record number, so a class's teams stay together.
    auto byClass = [&](const Team* a, const Team* b) -> int {
      if (int c = className(a->data.classNdx).compare(className(b->data.classNdx))) return c;
      // Returns -1, 0 or 1, so callers can test for equality as well as order.
      return a->data.classNdx < b->data.classNdx ? -1 : a->data.classNdx > b->data.classNdx;
    };
    std::function<bool(const Team*, const Team*)> less;
    switch (selection.sortKind) {
      case SortKind::kClub:
        less = [](const Team* a, const Team* b) { return a->data.klubb < b->data.klubb; };
        break;
      case SortKind::kRanking:
        less = [](const Team* a, const Team* b) {
          return rankingKey(a->data) < rankingKey(b->data);
        };
        break;
      case SortKind::kStandings:  // within a class: OrderStandings below
        // Only groups teams by class here. The order within each class is replaced below, which
        // relies on each class forming one contiguous run.
        less = [&](const Team* a, const Team* b) { return byClass(a, b) < 0; };
        break;
      case SortKind::kClassAndNumber:
        less = [&](const Team* a, const Team* b) {
          if (int c = byClass(a, b)) return c < 0;
          return a->data.iSNr < b->data.iSNr;
        };
        break;
      default:
        break;  // record-number order as read
    }
    // The sort is stable over record order, so ties keep record-number order; kinds without a
    // comparator keep the order as read.
    if (less) std::stable_sort(order.begin(), order.end(), less);
    if (selection.sortKind == SortKind::kStandings) {
      StandingsRulesLoad rules = source.standingsRules();
      // The problem text is shown, but the sort goes on with the default rules that rules.rules
      // then holds.
      if (!rules.problem.empty()) messages_.ShowMessageText(0, rules.problem);
      for (size_t i = 0; i < order.size();) {
        size_t j = i;
        std::vector<StandingsInput> input;
        std::map<int32_t, const Team*> byRec;
        while (j < order.size() && order[j]->data.classNdx == order[i]->data.classNdx) {
          input.push_back({order[j]->recNo, order[j]->data});
          byRec[order[j]->recNo] = order[j];
          ++j;
        }
        const auto [win, draw] = source.readClassPoints(order[i]->data.classNdx);
        // OrderStandings returns every input team once, so rewriting order[i..j) keeps the run's
        // size and places stays parallel to order.
        const std::vector<StandingsPlace> ranked = OrderStandings(input, rules.rules, {win, draw});
        for (size_t k = 0; k < ranked.size(); ++k) {
          order[i + k] = byRec.at(ranked[k].recNo);
          places.push_back(ranked[k].place);
        }
        i = j;
      }
    }
  } catch (const std::bad_alloc&) {
    messages_.ShowMessageText(201, ansi("Minnet fullt inför sortering..dela upp i flera baser"));
    // On bad_alloc anywhere in the sort, the list falls back to record-number order and is marked
    // unsorted, so no places are written.
    order.clear();
    for (const Team& t : teams) order.push_back(&t);
    sorted = false;
  }

  result.reserve(order.size());
  for (const Team* t : order) result.push_back(t->recNo);

  // Places from an unsorted list would be wrong: none are written then.
  bool ok = sorted;
  if (ok && selection.sortKind == SortKind::kStandings) {
    source.beginWrites();
    // Stops after the first class whose writes fail; endWrites still receives false.
    for (size_t i = 0; i < order.size() && ok;) {
      size_t j = i;
      std::vector<const Team*> group;
      std::vector<int16_t> groupPlaces;
      while (j < order.size() && order[j]->data.classNdx == order[i]->data.classNdx) {
        groupPlaces.push_back(places[j]);
        group.push_back(order[j++]);
      }
      ok = rankClass(source, group, groupPlaces, className(order[i]->data.classNdx));
      i = j;
    }
    // endWrites can turn successful writes into a failure when the change does not stand.
    ok = source.endWrites(ok);
  }

  if (!ok) {
    invalidate();  // try the writes again next time
    return false;
  }
  lastSelection_ = selection;
  lastList_ = result;
  haveLastList_ = true;
  // The version is read again after our own writes, so the next call with the same selection
  // reuses this list.
  version_ = source.version();  // our own writes do not stale the list
  return true;
}

// Teams of one class in standings order with their places (OrderStandings). A negative place
// is kept; the first ranked team is the class winner. Only changed values are written.
bool TeamListBuilder::rankClass(TeamListSource& source, const std::vector<const Team*>& teams,
                                const std::vector<int16_t>& places, const std::string& className) {
  // teams is never empty: each class run holds at least one team.
  const int32_t classRec = teams.front()->data.classNdx;
  ClassWinner winner;
  bool haveWinner = false;
  for (size_t i = 0; i < teams.size(); ++i) {
    const Team* t = teams[i];
    const TeamSortData& d = t->data;
    // Out-of-table teams are neither rewritten nor candidates for winner.
    if (d.plats < 0) continue;
    const int16_t plats = places[i];
    // The first team in standings order that has points becomes the winner; teams without points
    // come after the ranked ones.
    if (d.nPoints <= kMaxPoints && !haveWinner) {
      winner = {d.nPoints, t->recNo};
      haveWinner = true;
    }
    // Only a changed place is written; a team already at place 2 that stays 2 is left untouched.
    if (plats != d.plats && !source.writePlace(t->recNo, plats)) return false;
    if (progress_)
      progress_->setLine(2, ansi("Klass:") + className + ansi(" Plats:") + IntToStrS(plats, 3));
  }
  // A class whose results were all removed loses its winner instead of keeping a stale one.
  auto current = source.readClassWinner(classRec);
  // winner stays {kWinnerPointsNone, 0} when no team has points, which clears an earlier winner;
  // when the current winner cannot be read, nothing is written.
  if (current && *current != winner && !source.writeClassWinner(classRec, winner)) return false;
  return true;
}

}  // namespace ligora
