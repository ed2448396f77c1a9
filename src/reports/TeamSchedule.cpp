/*
 * Builds a team's schedule rows from its encounter slots, resolving each opponent and play time
 * through LeagueData. It also formats the match number and result text that the reports show.
 */
#include "reports/TeamSchedule.h"

#include <limits>

#include "common/TextUtils.h"

namespace ligora::reports {

std::string ScheduleRow::numberText() const {
  return IntToStrS(matchNr, 3) + " " + side();
}

std::string ScheduleRow::resultText() const {
  if (!played) return {};
  return IntToStrS(homeScore, 2) + "-" + IntToStrS(awayScore, 2);
}

std::string ScheduleRow::resultShort() const {
  if (!played) return {};
  return std::to_string(homeScore) + "-" + std::to_string(awayScore);
}

TeamSchedule BuildTeamSchedule(const LeagueData& data, const league::KVRec& team, int playedBelow) {
  TeamSchedule s;
  const std::string ownName = data.Shown(team.Klubb());
  // Slots are numbered from 1.
  for (int i = 1; i <= league::kMaxEncounters; ++i) {
    const league::TMatchSlot e = team.Encounter(i);
    // The lowest 32-bit number has no positive twin: it names no team.
    if (e.first == 0 || e.first == std::numeric_limits<int32_t>::min()) continue;
    // The sign of the slot's record tells the side: positive means the team is at home.
    const int32_t opponentRec = e.first > 0 ? e.first : -e.first;
    const league::KVRec* opponent = data.team(opponentRec);
    const league::GameRec* game = data.game(e.second);
    if (!opponent || !game) continue;
    ScheduleRow r;
    r.matchNr = e.nr;
    r.home = e.first > 0;
    r.opponentRec = opponentRec;
    r.gameRec = e.second;
    r.dateTid = game->DateTid();
    r.arena = game->Arena();
    r.chief = game->Chief();
    r.opponentSnr = opponent->Snr();
    r.opponentName = data.Shown(opponent->Klubb());
    r.homeName = r.home ? ownName : r.opponentName;
    r.awayName = r.home ? r.opponentName : ownName;
    // Both scores must fall below the threshold; with 9999, scores 3 and 1 count as played.
    r.played = e.score1 < playedBelow && e.score2 < playedBelow;
    // score1 is the team's own score. An away slot with 2 and 4 gives homeScore 4 and awayScore 2.
    r.homeScore = r.home ? e.score1 : e.score2;
    r.awayScore = r.home ? e.score2 : e.score1;
    (r.played ? s.played : s.unplayed) += 1;
    s.rows.push_back(std::move(r));
  }
  return s;
}

}  // namespace ligora::reports
