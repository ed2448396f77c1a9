// The matches of a competition from the command line: each play time's match slots, and each
// team's list of encounters, as the play-time register keeps them in step.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/LeagueSession.h"
#include "league/LeagueDb.h"

namespace ligora::cli {
namespace {

using league::FileKind;

// A team by its number, or "?" and the record number when it cannot be read.
std::string teamText(league::LeagueDb& db, int32_t rec) {
  // When the team record cannot be read, the text is "?" and the record number, e.g. record 42
  // gives "?42".
  if (const std::optional<league::KVRec> t = db.Team(rec)) return U8(t->Snr());
  return "?" + std::to_string(rec);
}

std::string scoreText(int16_t s) {
  // Prints only scores from 0 to 9998; any other value, such as -1 or 9999, gives an empty column.
  return s >= 0 && s <= 9998 ? std::to_string(s) : "";
}

// Resets the key position of the chosen file, then steps with kNextKey and calls each with the
// record number of every record. The walk stops when a step fails. FileKind::KV searches with
// FindKV; every other kind searches with FindGame. The callback sees the database's current
// record, so it must copy what it needs before the next step.
template <typename F>
void walk(league::LeagueDb& db, FileKind kind, F each) {
  int32_t ref = 0;
  auto find = [&](int mode) {
    return kind == FileKind::KV ? db.FindKV(mode, "", ref) : db.FindGame(mode, "", ref);
  };
  // The result of the reset is ignored; it only places the first kNextKey at the start.
  find(league::kClearKey);
  while (find(league::kNextKey)) each(ref);
}

int matchesCommand(Context& ctx, const std::vector<std::string>& args) {
  int32_t n = 0;
  if (!ParseCompetition(args, ctx, n)) return 2;
  LeagueSession s(ctx);
  if (!s.openCompetition(n)) return 1;
  league::LeagueDb& db = s.db();
  std::vector<std::pair<int32_t, league::GameRec>> games;
  // The walk only collects copies of the records. The team lookups made while printing happen
  // after the walk has ended.
  walk(db, FileKind::Game, [&](int32_t ref) { games.emplace_back(ref, db.game()); });
  for (const auto& [ref, g] : games)
    for (int i = 1; i <= league::kMaxGamesPerTime; ++i) {
      const league::TMatchSlot m = g.G(i);
      // A slot whose match number and both team records are all zero is empty and gives no line.
      if (m.nr == 0 && m.first == 0 && m.second == 0) continue;
      // Columns: play-time record, date and time, slot, match number, home team, away team, home
      // score and away score.
      ctx.out << ref << '\t' << U8(g.DateTid()) << '\t' << i << '\t' << m.nr << '\t'
              << teamText(db, m.first) << '\t' << teamText(db, m.second) << '\t'
              << scoreText(m.score1) << '\t' << scoreText(m.score2) << '\n';
    }
  return 0;
}

int encountersCommand(Context& ctx, const std::vector<std::string>& args) {
  int32_t n = 0;
  if (!ParseCompetition(args, ctx, n)) return 2;
  LeagueSession s(ctx);
  if (!s.openCompetition(n)) return 1;
  league::LeagueDb& db = s.db();
  std::vector<league::KVRec> teams;
  walk(db, FileKind::KV, [&](int32_t) { teams.push_back(db.kv()); });
  for (const league::KVRec& t : teams) {
    // The stored count is clamped to 0..kMaxEncounters, so a negative or too-large count cannot
    // index outside the encounter list. For example, -3 gives 0.
    const int32_t count =
        std::min<int32_t>(std::max<int32_t>(t.encounterCount(), 0), league::kMaxEncounters);
    for (int k = 1; k <= count; ++k) {
      const league::TMatchSlot e = t.Encounter(k);
      // In an encounter, second holds the play-time record and first holds the opponent's record,
      // with a sign. A line with no match number and no opponent is skipped.
      if (e.nr == 0 && e.first == 0) continue;
      const std::optional<league::GameRec> g = db.Game(e.second);
      // A play time that cannot be read shows as "?" and its record number.
      const std::string when = g ? U8(g->DateTid()) : "?" + std::to_string(e.second);
      // A negative opponent record means an away match: -7 prints "borta" against team record 7.
      ctx.out << U8(t.Snr()) << '\t' << k << '\t' << e.nr << '\t'
              << (e.first < 0 ? "borta" : "hemma") << '\t' << teamText(db, std::abs(e.first))
              << '\t' << when << '\t' << scoreText(e.score1) << '\t' << scoreText(e.score2) << '\n';
    }
  }
  return 0;
}

// Both commands are registered during static initialization; the array only holds the return
// values.
const bool registered[] = {
    Register({"matches", "N",
              "matcherna i tävling N per speltid: post, datum och tid, plats, matchnr, hemmalag, "
              "bortalag, "
              "hemmaresultat, bortaresultat",
              matchesCommand}),
    Register({"encounters", "N",
              "lagens matcher i tävling N: lagnr, rad, matchnr, hemma/borta, motståndare, speltid, "
              "egna, "
              "motståndarens",
              encountersCommand}),
};

}  // namespace
}  // namespace ligora::cli
