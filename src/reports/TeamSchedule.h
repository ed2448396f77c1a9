#pragma once
// A team's schedule ("lagspelprogram"): its matches in the order of its encounter list, as the
// printed schedule, the displays, the list of matches left to play and the team mails show them.
//
// Rules:
//   - Every entry 1..480 is looked at, whatever count entry 0 holds: a count damaged short of
//     the list hides no match. An entry takes part when it names an opponent and both the
//     opponent and the play time can be read; the others are left out and counted nowhere.
//   - A match is played when both scores are results. Schedules use scores below 9999; the
//     list of matches left to play uses scores below 10001 (kPlayedBelowUnplayedList).
//   - The result reads with the home side first in both teams' schedules: a home match shows
//     own-opponent, an away match opponent-own.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "league/Records.h"
#include "reports/LeagueData.h"

namespace ligora::reports {

constexpr int kPlayedBelowSchedule = 9999;
constexpr int kPlayedBelowUnplayedList = 10001;

// The column headings of a schedule, in order; the list of matches left to play stops before
// "ev.resultat".
inline constexpr std::array<const char*, 6> kScheduleHeadings = {
    "mNr.", "Speldatumtid", "LgNr", "Lagnamn", "Ansv.ledare", "ev.resultat"};

struct ScheduleRow {
  int16_t matchNr = 0;
  bool home = true;  // "H" at home, "B" away
  int32_t opponentRec = 0;
  int32_t gameRec = 0;
  std::string dateTid;  // of the play time (cp1252, as stored)
  std::string arena;
  std::string chief;  // "Ansv.ledare"
  std::string opponentSnr;
  std::string opponentName;  // display form
  std::string homeName;      // display forms, home team first
  std::string awayName;
  bool played = false;
  int16_t homeScore = league::kNoScore;  // meaningful when played
  int16_t awayScore = league::kNoScore;

  // "H" or "B".
  const char* side() const { return home ? "H" : "B"; }
  // The match number in 3, a blank and "H" or "B": "  7 H".
  std::string numberText() const;
  // "a-b", home first, each right-aligned in 2 ("3- 1"); empty when not played.
  std::string resultText() const;
  // "a-b" without padding ("3-1"), as the displays show it; empty when not played.
  std::string resultShort() const;
};

struct TeamSchedule {
  std::vector<ScheduleRow> rows;  // every match that takes part
  int played = 0;
  int unplayed = 0;
  int matches() const { return static_cast<int>(rows.size()); }
};

// The schedule of `team` (its own name taken from the record). playedBelow: a score below it
// is a result (kPlayedBelowSchedule or kPlayedBelowUnplayedList).
TeamSchedule BuildTeamSchedule(const LeagueData& data, const league::KVRec& team,
                               int playedBelow = kPlayedBelowSchedule);

}  // namespace ligora::reports
