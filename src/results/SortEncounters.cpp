/*
 * Orders a team's encounter list by the DateTid of each entry's play time, reading each play time
 * at most once, and cuts the count down to the last non-empty entry. The overload on the database
 * reads play times straight from the game file and puts the team back as it was when memory runs
 * out.
 */
#include "results/SortEncounters.h"

#include <algorithm>
#include <map>
#include <new>
#include <utility>
#include <vector>

#include "common/Cp1252.h"

namespace ligora {

using league::TMatchSlot;

void SortEncounters(league::KVRec& team, const DateTidOf& dateTidOf) {
  const int count = std::clamp<int32_t>(team.encounterCount(), 0, league::kMaxEncounters);
  std::vector<std::pair<std::string, TMatchSlot>> entries;
  entries.reserve(static_cast<size_t>(count));
  std::map<int32_t, std::string> keys;  // each play time read once
  for (int i = 1; i <= count; ++i) {
    const TMatchSlot e = team.Encounter(i);
    // Entries without an opponent keep this key and sort last.
    std::string key(16, 'z');
    if (e.first != 0) {
      auto it = keys.find(e.second);
      // A play time that cannot be read is cached with the same last-sorting key.
      if (it == keys.end()) it = keys.emplace(e.second, dateTidOf(e.second).value_or(key)).first;
      key = it->second;
    }
    entries.emplace_back(std::move(key), e);
  }
  // Stable, so entries with equal keys keep their list order.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  int last = 0;
  for (int i = 1; i <= count; ++i) {
    const TMatchSlot& e = entries[static_cast<size_t>(i - 1)].second;
    team.setEncounter(i, e);
    // For example, five entries with the last two empty leave the count at 3.
    if (!(e == TMatchSlot{})) last = i;
  }
  team.setEncounterCount(last);
}

std::optional<std::string> StoredDateTid(league::LeagueDb& db, int32_t gameRec) {
  store::Isam& isam = db.isam();
  store::FileBlock* b = db.block(league::FileKind::Game);
  if (!b || gameRec < 1 || gameRec >= isam.FileLen(b)) return std::nullopt;
  league::GameRec g;
  isam.GetRec(b, gameRec, g.data());
  if (!isam.IsamSucceeded() || !g.inUse()) return std::nullopt;
  return g.DateTid();
}

bool SortEncounters(league::LeagueDb& db, Messages& messages, league::KVRec& team) {
  const league::KVRec before = team;
  try {
    SortEncounters(team, [&](int32_t g) { return StoredDateTid(db, g); });
    return true;
  } catch (const std::bad_alloc&) {
    // The whole record is put back, so a sort cut short leaves no mixed order.
    team = before;
    messages.ShowMessageText(0, ansi("Minnet slut kan ej sortera in matchen!"));
    return false;
  }
}

}  // namespace ligora
