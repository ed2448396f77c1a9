#pragma once
// A team's encounter list in the order of its play times.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "common/Messages.h"
#include "league/LeagueDb.h"
#include "league/Records.h"

namespace ligora {

// The play time's DateTid by record number; nullopt when it cannot be read.
using DateTidOf = std::function<std::optional<std::string>(int32_t gameRec)>;

// Sorts entries 1..count by the DateTid of their play time, as text, keeping the order of
// equal keys; entries without an opponent or whose play time cannot be read go last (the key
// of sixteen "z"). Cleared entries left at the end no longer count.
void SortEncounters(league::KVRec& team, const DateTidOf& dateTidOf);

// The same with the play times read from the open competition (straight from the file; the
// record buffers stay as they are). When memory runs out the list stays as it was and
// "Minnet slut kan ej sortera in matchen!" is shown; false then.
[[nodiscard]] bool SortEncounters(league::LeagueDb& db, Messages& messages, league::KVRec& team);

// DateTid of play time n straight from the open competition's file.
std::optional<std::string> StoredDateTid(league::LeagueDb& db, int32_t gameRec);

}  // namespace ligora
