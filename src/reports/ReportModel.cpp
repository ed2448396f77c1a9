/*
 * Builds the plain-data model of a league report. BuildLeagueReport first orders the teams of each
 * picked class, using the standings order for "resultat", which also writes the places, together
 * with that report's rules line. It then loads the league and passes it to the builder for the
 * chosen report. Each builder walks classes, teams or play times through LeagueData and appends
 * ReportRow values in reading order, and AddPlayTime wraps a play time's matches in PlayTime and
 * PlayTimeEnd rows. The team lists are built one per picked class in pick order, so every builder
 * reads lists[i] for picks.classes[i].
 */
#include "reports/ReportModel.h"

#include <algorithm>
#include <set>

#include "common/TextUtils.h"
#include "reports/LeagueBlocks.h"
#include "reports/LeagueData.h"
#include "results/LeagueTeamSource.h"
#include "results/StandingsRules.h"
#include "results/TeamList.h"

namespace ligora::reports {
namespace {

// The matches of a play time: the slots that hold a team.
std::vector<league::TMatchSlot> MatchesOf(const league::GameRec& g) {
  std::vector<league::TMatchSlot> out;
  // Walks slots 1..kMaxGamesPerTime and skips only slots whose two team numbers are both zero, so
  // a slot with just one side set still counts as a match.
  for (int i = 1; i <= league::kMaxGamesPerTime; ++i) {
    const league::TMatchSlot s = g.G(i);
    if (s.first != 0 || s.second != 0) out.push_back(s);
  }
  return out;
}

bool Played(const league::TMatchSlot& s) {
  // Either score at kPlayedBelowSchedule or above makes the match unplayed, so a real score paired
  // with a placeholder is not a result.
  return s.score1 < kPlayedBelowSchedule && s.score2 < kPlayedBelowSchedule;
}

// The teams of each picked class in one order; built before the competition is read, since
// the standings order writes the places.
std::vector<std::vector<int32_t>> TeamLists(ReportContext& ctx, const std::vector<int32_t>& classes,
                                            int32_t sortKind) {
  std::vector<std::vector<int32_t>> lists;
  TeamListBuilder builder(ctx.messages);
  LeagueTeamSource source(ctx.db);
  // A list is pushed for every picked class, even one whose record later can't be read, which
  // keeps lists[i] aligned with picks.classes[i].
  for (int32_t cls : classes) {
    std::vector<int32_t> list;
    builder.BuildTeamList(source, {cls, sortKind}, list);
    lists.push_back(std::move(list));
  }
  return lists;
}

// The line under a standings table: "" with the default rules (and with a damaged file, which
// the standings build has told).
std::string RulesLineOf(ReportContext& ctx) {
  // With no competition open the line is empty, and ResultParts then adds no RulesLine row.
  if (!ctx.db.CompetitionOpen()) return {};
  return StandingsRulesLine(
      LoadStandingsRules(ctx.db.isam().fileSystem(), ctx.db.dataDir(), ctx.db.CurrentCompetition())
          .rules);
}

ReportRow Row(RowKind kind) {
  ReportRow r;
  r.kind = kind;
  return r;
}

ReportRow ClassRow(RowKind kind, const ModelClass& cls) {
  ReportRow r = Row(kind);
  r.cls = cls;
  return r;
}

ReportRow TeamRow(RowKind kind, const ModelTeam& team) {
  ReportRow r = Row(kind);
  r.team = team;
  return r;
}

ModelCounts CountsOf(const TeamSchedule& s) {
  return {s.matches(), s.played, s.unplayed};
}

ModelMatch MatchOf(const LeagueData& d, const ModelPlayTime& time, const league::TMatchSlot& m) {
  ModelMatch out;
  out.number = m.nr;
  out.time = time;
  out.home = ModelTeamOf(d, m.first);
  out.away = ModelTeamOf(d, m.second);
  // The goals are set only for a played match; an unplayed one keeps 0-0, which sinks must not
  // print as a result.
  out.played = Played(m);
  if (out.played) {
    out.homeGoals = m.score1;
    out.awayGoals = m.score2;
  }
  return out;
}

// One play time: its heading, its matches and its end.
void AddPlayTime(std::vector<ReportRow>& rows, const LeagueData& d, const league::GameRec& g,
                 int32_t rec, const std::vector<league::TMatchSlot>& matches, bool dayChanged,
                 bool showHeading) {
  ReportRow head = Row(RowKind::PlayTime);
  head.time = ModelPlayTimeOf(g, rec);
  head.dayChanged = dayChanged;
  head.showHeading = showHeading;
  // The number of Match rows that follow lets the paper sink size the play time's block before
  // printing it.
  head.matchCount = static_cast<int>(matches.size());
  rows.push_back(head);
  for (const league::TMatchSlot& m : matches) {
    ReportRow row = Row(RowKind::Match);
    row.match = MatchOf(d, head.time, m);
    rows.push_back(std::move(row));
  }
  ReportRow end = Row(RowKind::PlayTimeEnd);
  end.time = head.time;
  rows.push_back(std::move(end));
}

// ---- The team lists: haltmatcher and laglista

ReportPart TeamListPart(const ReportPicks& picks, const LeagueData& d,
                        const std::vector<std::vector<int32_t>>& lists, bool matchesLeft) {
  ReportPart part;
  auto& rows = part.rows;
  ModelCounts total;
  // The index i is shared by picks.classes and lists, which TeamLists built in the same order.
  for (size_t i = 0; i < picks.classes.size(); ++i) {
    const league::KlassRec* k = d.klass(picks.classes[i]);
    // A class whose record can't be read or that has no teams gets no rows at all, not even a
    // ClassEnd.
    if (!k || lists[i].empty()) continue;
    const ModelClass cls = ModelClassOf(*k, picks.classes[i]);
    rows.push_back(ClassRow(RowKind::ClassHeading, cls));
    rows.push_back(ClassRow(RowKind::TeamListHeading, cls));
    for (int32_t rec : lists[i]) {
      const league::KVRec* t = d.team(rec);
      if (!t) continue;
      if (!matchesLeft) {
        rows.push_back(TeamRow(RowKind::TeamHeading, ModelTeamOf(d, rec, true)));
        continue;
      }
      // The counts are added before the "nothing left" check, so Totals include teams that print
      // no block. For example, a team with 10 played and 0 left adds 10 to the played total but no
      // rows.
      const TeamSchedule s = BuildTeamSchedule(d, *t, kPlayedBelowUnplayedList);
      total.played += s.played;
      total.unplayed += s.unplayed;
      if (s.unplayed == 0) continue;
      rows.push_back(TeamRow(RowKind::TeamHeading, ModelTeamOf(d, rec, true)));
      const ModelTeam team = ModelTeamOf(d, rec);  // the persons only in the heading
      rows.push_back(TeamRow(RowKind::ScheduleHeading, team));
      for (const ScheduleRow& r : s.rows) {
        // Played matches are dropped from the rows, but the Counts row below still counts the
        // whole schedule.
        if (r.played) continue;
        ReportRow row = TeamRow(RowKind::ScheduleRow, team);
        row.schedule = r;
        rows.push_back(std::move(row));
      }
      ReportRow counts = TeamRow(RowKind::Counts, team);
      counts.counts = CountsOf(s);
      rows.push_back(std::move(counts));
    }
    rows.push_back(ClassRow(RowKind::ClassEnd, cls));
  }
  if (matchesLeft) {
    // The match total is derived: 40 played and 12 left give 52.
    total.matches = total.played + total.unplayed;
    ReportRow totals = Row(RowKind::Totals);
    totals.counts = total;
    rows.push_back(std::move(totals));
  }
  return part;
}

// ---- lagspelprogram

std::vector<ReportPart> TeamScheduleParts(const ReportPicks& picks, const LeagueData& d) {
  std::vector<ReportPart> parts;
  for (int32_t rec : picks.teams) {
    const league::KVRec* t = d.team(rec);
    if (!t) continue;
    ReportPart part;
    part.team = ModelTeamOf(d, rec);
    // The class heading is added only when the team's class record can be read, hence
    // "ClassHeading?" in the model's row list.
    if (const league::KlassRec* k = d.klass(t->ClassNdx())) {
      part.cls = ModelClassOf(*k, t->ClassNdx());
      part.rows.push_back(ClassRow(RowKind::ClassHeading, part.cls));
    }
    part.rows.push_back(TeamRow(RowKind::TeamHeading, ModelTeamOf(d, rec, true)));
    ReportRow head = TeamRow(RowKind::ScheduleHeading, part.team);
    head.withResult = true;
    part.rows.push_back(head);
    // No threshold is passed here, unlike in haltmatcher. Every row of the full schedule is kept
    // and carries withResult.
    const TeamSchedule s = BuildTeamSchedule(d, *t);
    for (const ScheduleRow& r : s.rows) {
      ReportRow row = TeamRow(RowKind::ScheduleRow, part.team);
      row.withResult = true;
      row.schedule = r;
      part.rows.push_back(std::move(row));
    }
    ReportRow counts = TeamRow(RowKind::Counts, part.team);
    counts.counts = CountsOf(s);
    part.rows.push_back(std::move(counts));
    parts.push_back(std::move(part));
  }
  return parts;
}

// ---- seriespelprogram

// Whether the day or the play-time chief differs from the previous play time's.
struct TimeChange {
  std::string date, chief;
  bool first = true;
  // Each call also stores this play time as the one before, so it must run once per play time in
  // pick order. The first call always reports a change.
  bool changed(const league::GameRec& g) {
    // The day is the first 10 characters of the stored date-time, so two times on the same date
    // compare equal.
    const std::string day = Cut(g.DateTid(), 10);
    const bool c = first || day != date || g.Chief() != chief;
    first = false;
    date = day;
    chief = g.Chief();
    return c;
  }
};

ReportPart SeriesPart(const ReportPicks& picks, const LeagueData& d) {
  ReportPart part;
  const std::set<int32_t> chosen(picks.classes.begin(), picks.classes.end());
  if (!picks.allClasses) {
    ReportRow list = Row(RowKind::ClassList);
    for (int32_t cls : picks.classes)
      if (const league::KlassRec* k = d.klass(cls)) list.classNames.push_back(k->Bet());
    part.rows.push_back(std::move(list));
  }
  TimeChange change;
  for (int32_t rec : picks.times) {
    const league::GameRec* g = d.game(rec);
    if (!g) continue;
    // This runs before the class filter, so a play time that is skipped below still becomes the
    // "previous" one for the next comparison.
    const bool changed = change.changed(*g);
    std::vector<league::TMatchSlot> matches = MatchesOf(*g);
    if (!picks.allClasses) {
      // Matches are filtered by the home team's class. A match whose home team can't be read is
      // dropped.
      std::erase_if(matches, [&](const league::TMatchSlot& m) {
        const league::KVRec* home = d.team(m.first);
        return !home || !chosen.count(home->ClassNdx());
      });
      // An emptied play time is kept when the day or chief changed, so the new heading still
      // appears with no matches under it.
      if (matches.empty() && !changed) continue;
    }
    // With all classes picked every heading shows. Otherwise only a change of day or chief shows
    // one.
    AddPlayTime(part.rows, d, *g, rec, matches, changed, picks.allClasses || changed);
  }
  return part;
}

// ---- resultat

// The matches of a play time whose away team belongs to the class, played or not.
std::vector<league::TMatchSlot> ClassMatches(const LeagueData& d, const league::GameRec& g,
                                             int32_t cls, bool played) {
  std::vector<league::TMatchSlot> out;
  for (const league::TMatchSlot& m : MatchesOf(g)) {
    const league::KVRec* home = d.team(m.first);
    const league::KVRec* away = d.team(m.second);
    // The class is taken from the away team. Both teams must be readable, and the played state
    // must match the flag, so one call gives either the played or the unplayed half.
    if (!home || !away || away->ClassNdx() != cls || Played(m) != played) continue;
    out.push_back(m);
  }
  return out;
}

void AddClassMatches(std::vector<ReportRow>& rows, const LeagueData& d, const ReportPicks& picks,
                     int32_t cls, bool played) {
  for (int32_t rec : picks.times) {
    const league::GameRec* g = d.game(rec);
    if (!g) continue;
    const std::vector<league::TMatchSlot> matches = ClassMatches(d, *g, cls, played);
    // In resultat the heading always shows, and a play time with no matching matches is left out
    // entirely.
    if (!matches.empty()) AddPlayTime(rows, d, *g, rec, matches, false, true);
  }
}

std::vector<ReportPart> ResultParts(const ReportPicks& picks, const LeagueData& d,
                                    const std::vector<std::vector<int32_t>>& lists,
                                    const std::string& rulesLine) {
  std::vector<ReportPart> parts;
  for (size_t i = 0; i < picks.classes.size(); ++i) {
    const int32_t rec = picks.classes[i];
    const league::KlassRec* k = d.klass(rec);
    if (!k) continue;
    ReportPart part;
    part.cls = ModelClassOf(*k, rec);
    auto& rows = part.rows;
    rows.push_back(ClassRow(RowKind::ClassHeading, part.cls));
    rows.push_back(ClassRow(RowKind::PlayedHeading, part.cls));
    AddClassMatches(rows, d, picks, rec, true);
    rows.push_back(ClassRow(RowKind::StandingsHeading, part.cls));
    for (int32_t teamRec : lists[i]) {
      const league::KVRec* t = d.team(teamRec);
      if (!t) continue;
      ReportRow row = Row(RowKind::Standing);
      ModelStanding& s = row.standing;
      // A stored place outside 1..998 becomes 0, which the sinks treat as no place.
      s.place = t->Plats() > 0 && t->Plats() < 999 ? t->Plats() : 0;
      s.team = ModelTeamOf(d, teamRec);
      s.played = t->nGames();
      s.won = t->nWon();
      s.drawn = t->nSame();
      s.lost = t->nLost();
      s.goalsFor = t->nV();
      s.goalsAgainst = t->nL();
      s.points = t->nPoints() >= 9999 ? 0 : t->nPoints();  // 9999 and above: no points yet
      rows.push_back(std::move(row));
    }
    // An empty line, meaning default rules or no competition, adds no row.
    if (!rulesLine.empty()) {
      ReportRow row = Row(RowKind::RulesLine);
      row.text = rulesLine;
      rows.push_back(std::move(row));
    }
    rows.push_back(ClassRow(RowKind::UnplayedHeading, part.cls));
    AddClassMatches(rows, d, picks, rec, false);
    parts.push_back(std::move(part));
  }
  return parts;
}

}  // namespace

ReportModel BuildLeagueReport(LeagueReport r, ReportContext& ctx, const ReportPicks& picks) {
  // The team orders first: the standings order writes the places that the copy then reads.
  std::vector<std::vector<int32_t>> lists;
  std::string rulesLine;
  // Lagspelprogram and Seriespelprogram read no team lists, so lists stays empty for them.
  if (r == LeagueReport::Haltmatcher || r == LeagueReport::Laglista) {
    lists = TeamLists(ctx, picks.classes, SortKind::kClassAndNumber);
  } else if (r == LeagueReport::Resultat) {
    lists = TeamLists(ctx, picks.classes, SortKind::kStandings);
    rulesLine = RulesLineOf(ctx);
  }
  // The league is loaded only after the lists are built, so for resultat it reads the places that
  // the standings order just wrote.
  const LeagueData d = LeagueData::Load(ctx.db);

  ReportModel m;
  m.report = r;
  m.organiser = d.info().Arr();
  m.competition = d.info().Tvl();
  m.contacts = Contacts(d);
  m.allClasses = picks.allClasses;
  // Each case fills parts as the model header describes: one part for haltmatcher, laglista and
  // seriespelprogram, one per team or per class for the other two.
  switch (r) {
    case LeagueReport::Haltmatcher:
    case LeagueReport::Laglista:
      m.parts.push_back(TeamListPart(picks, d, lists, r == LeagueReport::Haltmatcher));
      break;
    case LeagueReport::Lagspelprogram:
      m.parts = TeamScheduleParts(picks, d);
      break;
    case LeagueReport::Seriespelprogram:
      m.parts.push_back(SeriesPart(picks, d));
      break;
    case LeagueReport::Resultat:
      m.parts = ResultParts(picks, d, lists, rulesLine);
      break;
  }
  return m;
}

}  // namespace ligora::reports
