#pragma once
// A read-only copy of the open competition for the reports, displays and team mails: the
// competition record and every class, team and play time in use, by record number.
//
// Loading reads the three files record by record through the store, with the same OEM-to-ANSI
// conversion as the database's own reads, and leaves the database's record buffers and current
// records alone, so a report never disturbs a dialog. A record that is deleted, out of range or
// cannot be read is absent: the lookups return nullptr and the reports leave it out.
//
// Take the copy after anything the report writes (the standings' places) and drop it with the
// command: it does not follow later changes.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "league/LeagueDb.h"
#include "league/Records.h"

namespace ligora::reports {

class LeagueData {
 public:
  LeagueData() = default;
  // The open competition; empty (no records) when none is open.
  static LeagueData Load(league::LeagueDb& db);

  const league::InfoRec& info() const { return info_; }
  league::InfoRec& info() { return info_; }
  const league::KlassRec* klass(int32_t rec) const { return at(classes_, rec); }
  const league::KVRec* team(int32_t rec) const { return at(teams_, rec); }
  const league::GameRec* game(int32_t rec) const { return at(games_, rec); }
  // Highest record number held (the file's length - 1).
  int32_t lastClass() const { return static_cast<int32_t>(classes_.size()) - 1; }
  int32_t lastTeam() const { return static_cast<int32_t>(teams_.size()) - 1; }
  int32_t lastGame() const { return static_cast<int32_t>(games_.size()) - 1; }

  // A name as the reports show it: re-capitalised when the competition keeps lower-case names.
  std::string Shown(std::string_view name) const {
    return league::PrintedName(name, info_.gemen());
  }

  // For tests and tools that build a league in memory.
  void putClass(int32_t rec, const league::KlassRec& k) { put(classes_, rec, k); }
  void putTeam(int32_t rec, const league::KVRec& t) { put(teams_, rec, t); }
  void putGame(int32_t rec, const league::GameRec& g) { put(games_, rec, g); }

 private:
  template <typename R>
  using Table = std::vector<std::shared_ptr<const R>>;

  template <typename R>
  static const R* at(const Table<R>& t, int32_t rec) {
    return rec > 0 && rec < static_cast<int32_t>(t.size()) ? t[static_cast<size_t>(rec)].get()
                                                           : nullptr;
  }
  template <typename R>
  static void put(Table<R>& t, int32_t rec, const R& r) {
    if (rec < 1) return;
    if (static_cast<size_t>(rec) >= t.size()) t.resize(static_cast<size_t>(rec) + 1);
    t[static_cast<size_t>(rec)] = std::make_shared<const R>(r);
  }

  league::InfoRec info_;
  Table<league::KlassRec> classes_;
  Table<league::KVRec> teams_;
  Table<league::GameRec> games_;
};

}  // namespace ligora::reports
