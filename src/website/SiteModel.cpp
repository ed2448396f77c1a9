/*
 * Turns the three report models into one SiteModel. Classes come from the results report, teams
 * from the schedules, each class's matches and table from the results, and all play times from the
 * series schedule. The order matters: teams need classIndex, and play times need teamIndex and
 * m.teams. Classes, teams and matches refer to each other by position in m.classes and m.teams,
 * and -1 marks a team that is not on the site. Any check that fails sets a cp1252 message and
 * returns false, leaving a partly built model.
 */
#include "website/SiteModel.h"

#include <algorithm>
#include <map>

#include "common/Cp1252.h"
#include "common/TextUtils.h"
#include "reports/TeamCalendar.h"

namespace ligora::website {
namespace {

// The ASCII letters of a cp1252 letter beyond ASCII, lower case; "" for other characters.
const char* Fold(unsigned char c) {
  // Bytes from 0xC0 to 0xDE, except 0xD7, are moved up by 0x20 into the lower range, so one switch
  // serves both cases.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) c = static_cast<unsigned char>(c + 0x20);
  if (c >= 0xE0 && c <= 0xE5) return "a";
  switch (c) {
    case 0xE6:
      return "ae";
    case 0xE7:
      return "c";
    case 0xE8:
    case 0xE9:
    case 0xEA:
    case 0xEB:
      return "e";
    case 0xEC:
    case 0xED:
    case 0xEE:
    case 0xEF:
      return "i";
    case 0xF0:
      return "d";
    case 0xF1:
      return "n";
    case 0xF2:
    case 0xF3:
    case 0xF4:
    case 0xF5:
    case 0xF6:
    case 0xF8:
      return "o";
    case 0xF9:
    case 0xFA:
    case 0xFB:
    case 0xFC:
      return "u";
    case 0xFD:
    case 0xFF:
    case 0x9F:
      return "y";
    case 0xFE:
      return "th";
    case 0xDF:
      return "ss";
    case 0x8A:
    case 0x9A:
      return "s";
    case 0x8E:
    case 0x9E:
      return "z";
    case 0x8C:
    case 0x9C:
      return "oe";
    default:
      return "";
  }
}

bool RefusedInFileName(unsigned char c) {
  return c < 0x20 || c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D ||
         (c < 0x80 &&
          std::string_view("/\\:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos);
}

std::string Trimmed(const std::string& s) {
  // Only spaces are skipped on the left; TrimRight trims the right end.
  size_t a = 0;
  while (a < s.size() && s[a] == ' ') ++a;
  return TrimRight(s.substr(a));
}

}  // namespace

// Example: "Herrar A 2" becomes "herrar-a-2". A run of spaces, dashes, underscores or dots becomes
// one dash, and only between pieces, so leading and trailing separators vanish. Other characters,
// refused ones included, are dropped without a dash, so "P(12)" becomes "p12". Each refused byte
// is recorded once in `refused`.
std::string ClassSlug(const std::string& name, std::string* refused) {
  std::string slug;
  bool dash = false;
  for (unsigned char c : name) {
    if (RefusedInFileName(c)) {
      if (refused && refused->find(static_cast<char>(c)) == std::string::npos)
        refused->push_back(static_cast<char>(c));
      continue;
    }
    std::string piece;
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
      piece = std::string(1, static_cast<char>(c));
    else if (c >= 'A' && c <= 'Z')
      piece = std::string(1, static_cast<char>(c - 'A' + 'a'));
    else if (c >= 0x80)
      piece = Fold(c);
    if (!piece.empty()) {
      if (dash && !slug.empty()) slug += '-';
      dash = false;
      slug += piece;
    } else if (c == ' ' || c == '-' || c == '_' || c == '.') {
      dash = true;
    }
  }
  return slug;
}

namespace {

// A play time of a model, with the matches that follow it in `rows` from `at` (the Match rows
// up to PlayTimeEnd). Teams not on the site are -1.
SitePlayTime PlayTimeOf(const std::vector<reports::ReportRow>& rows, size_t& at,
                        const std::map<int32_t, int>& teamIndex, const SiteModel& m, bool leaders) {
  const reports::ModelPlayTime& t = rows[at].time;
  SitePlayTime pt;
  pt.rec = t.rec;
  pt.dateTid = Trimmed(t.dateTid);
  pt.arena = Trimmed(t.arena);
  if (leaders) pt.chief = Trimmed(t.chief);
  LocalDateTime when;
  // For a placeholder or unparsable time, the date shows the whole trimmed date-time text and the
  // time stays empty.
  if (!league::IsPlaceholderTime(t.dateTid) && reports::ParsePlayTime(t.dateTid, when)) {
    pt.date = Trimmed(t.date);
    pt.time = Trimmed(t.time);
  } else {
    pt.date = pt.dateTid;
  }
  // Collects the Match rows after the play time. On return `at` is on the first row that is not a
  // Match, so the caller's own ++at steps past it.
  for (++at; at < rows.size() && rows[at].kind == reports::RowKind::Match; ++at) {
    const reports::ModelMatch& mm = rows[at].match;
    SiteMatch sm;
    sm.nr = static_cast<int16_t>(mm.number);
    const auto home = teamIndex.find(mm.home.rec), away = teamIndex.find(mm.away.rec);
    sm.home = home == teamIndex.end() ? -1 : home->second;
    sm.away = away == teamIndex.end() ? -1 : away->second;
    // The match takes its class from the away team, or from the home team when the away team is
    // not on the site. A match with neither team on the site is dropped.
    const int owner = sm.away >= 0 ? sm.away : sm.home;
    if (owner < 0) continue;
    sm.klass = m.teams[static_cast<size_t>(owner)].klass;
    sm.played = mm.played;
    sm.homeScore = static_cast<int16_t>(mm.homeGoals);
    sm.awayScore = static_cast<int16_t>(mm.awayGoals);
    pt.matches.push_back(sm);
  }
  return pt;  // `at` is on the PlayTimeEnd
}

}  // namespace

bool BuildSiteModel(const reports::LeagueData& d, const SiteReports& from,
                    const SiteOptions& options, SiteModel& m, std::string& error) {
  using reports::RowKind;
  // The model is reset at the start, so after a false return it holds only what was built before
  // the failure.
  m = SiteModel{};
  m.competition = options.competition;
  m.organiser = Trimmed(from.results.organiser);
  m.name = Trimmed(from.results.competition);
  m.sport = Trimmed(d.info().Typ());
  m.leaders = options.leaders;

  // Classes in the results' order (by name), each with its file name.
  std::map<int32_t, int> classIndex;
  std::map<std::string, std::string> slugs;  // slug -> class name
  for (const reports::ReportPart& part : from.results.parts) {
    const std::string name = Trimmed(part.cls.name);
    std::string refused;
    const std::string slug = ClassSlug(name, &refused);
    if (!refused.empty()) {
      std::string shown;
      // Control bytes are shown as '^'; for example a tab in the name appears as "^".
      for (char c : refused) shown += static_cast<unsigned char>(c) < 0x20 ? '^' : c;
      error = ansi("Klassen \"") + name + ansi("\" har tecken som inte får finnas i filnamn (") +
              shown + ansi("): byt namn på klassen och publicera igen.");
      return false;
    }
    if (slug.empty()) {
      error = ansi("Klassen \"") + name +
              ansi("\" ger inget filnamn (inga bokstäver eller siffror): byt namn på klassen.");
      return false;
    }
    // Two names can fold to the same slug, for example "Herrar A" and "herrar-a" both give
    // "herrar-a", and that is refused.
    if (const auto it = slugs.find(slug); it != slugs.end()) {
      error = ansi("Klasserna \"") + it->second + "\" och \"" + name +
              ansi("\" får samma filnamn (klass-") + slug + ansi(".html): byt namn på den ena.");
      return false;
    }
    slugs[slug] = name;
    SiteClass c;
    c.rec = part.cls.rec;
    c.name = name;
    c.page = "klass-" + slug + ".html";
    classIndex[c.rec] = static_cast<int>(m.classes.size());
    m.classes.push_back(std::move(c));
  }

  // Teams in the schedules' order (by number), each with its schedule.
  std::map<int32_t, int> teamIndex;
  int16_t lastNumber = 0;
  for (const reports::ReportPart& part : from.schedules.parts) {
    const reports::ModelTeam& team = part.team;
    const auto ci = classIndex.find(team.classRec);
    // Teams that were not found, or whose class is not among the results' classes, are left off
    // the site.
    if (!team.found || ci == classIndex.end()) continue;
    const std::string name = Trimmed(team.name);
    // The range 1 to 9999 keeps the zero-padded page name at four digits, for example 7 gives
    // "lag-0007.html".
    if (team.number <= 0 || team.number > 9999) {
      error = ansi("Laget \"") + name + ansi("\" har inget lagnummer: ge laget ett nummer.");
      return false;
    }
    // Only the previous team is compared. This finds every duplicate only because the schedules
    // come ordered by number, which puts equal numbers next to each other.
    if (team.number == lastNumber) {
      error = ansi("Två lag har lagnummer ") + std::to_string(team.number) +
              ansi(": ge det ena ett eget nummer.");
      return false;
    }
    lastNumber = static_cast<int16_t>(team.number);
    SiteTeam st;
    st.rec = team.rec;
    st.number = static_cast<int16_t>(team.number);
    st.name = name;
    // The leader is the first address line of the team's first person, passed through d.Shown and
    // trimmed.
    if (options.leaders)
      if (const league::KVRec* t = d.team(team.rec))
        st.leader = Trimmed(d.Shown(t->Person(0).adress.lines[0]));
    st.klass = ci->second;
    st.page = "lag-" + IntToStrZ(team.number, 4) + ".html";
    for (const reports::ReportRow& row : part.rows) {
      if (row.kind == RowKind::Counts) st.counts = row.counts;
      if (row.kind != RowKind::ScheduleRow) continue;
      reports::ScheduleRow r = row.schedule;
      if (!options.leaders) r.chief.clear();
      LocalDateTime when;
      // A calendar name is set once, at the first schedule row with a real, parsable time. A team
      // with no such row has no calendar.
      if (st.calendar.empty() && !league::IsPlaceholderTime(r.dateTid) &&
          reports::ParsePlayTime(r.dateTid, when))
        st.calendar = "lag-" + IntToStrZ(team.number, 4) + ".ics";
      st.schedule.push_back(std::move(r));
    }
    teamIndex[st.rec] = static_cast<int>(m.teams.size());
    // The team's position is added to its class's list before the push, so it equals the team's
    // index in m.teams.
    m.classes[static_cast<size_t>(st.klass)].teams.push_back(static_cast<int>(m.teams.size()));
    m.teams.push_back(std::move(st));
  }

  // Each class's played matches, table and matches left, as the results report has them.
  for (const reports::ReportPart& part : from.results.parts) {
    // Every part here passed the first loop, since any failure there returned, so classIndex holds
    // its record.
    SiteClass& c = m.classes[static_cast<size_t>(classIndex[part.cls.rec])];
    bool left = false;
    const auto& rows = part.rows;
    for (size_t at = 0; at < rows.size(); ++at) {
      const reports::ReportRow& row = rows[at];
      switch (row.kind) {
        case RowKind::UnplayedHeading:
          left = true;
          break;
        case RowKind::PlayTime: {
          SitePlayTime pt = PlayTimeOf(rows, at, teamIndex, m, options.leaders);
          (left ? c.left : c.played) += static_cast<int>(pt.matches.size());
          if (!pt.matches.empty()) (left ? c.leftTimes : c.playedTimes).push_back(std::move(pt));
          break;
        }
        case RowKind::Standing: {
          const reports::ModelStanding& ms = row.standing;
          const auto ti = teamIndex.find(ms.team.rec);
          // Standings of teams that are not on the site are skipped.
          if (ti == teamIndex.end()) break;
          SiteStanding s;
          s.team = ti->second;
          s.place = static_cast<int16_t>(ms.place);
          s.games = static_cast<int16_t>(ms.played);
          s.won = static_cast<int16_t>(ms.won);
          s.drawn = static_cast<int16_t>(ms.drawn);
          s.lost = static_cast<int16_t>(ms.lost);
          s.scored = static_cast<int16_t>(ms.goalsFor);
          s.conceded = static_cast<int16_t>(ms.goalsAgainst);
          s.points = static_cast<int16_t>(ms.points);
          c.table.push_back(s);
          break;
        }
        case RowKind::RulesLine:
          c.rulesLine = row.text;
          break;
        default:
          break;
      }
    }
  }

  // Every play time with its matches, as the series schedule has them.
  for (const reports::ReportPart& part : from.series.parts)
    for (size_t at = 0; at < part.rows.size(); ++at)
      if (part.rows[at].kind == RowKind::PlayTime) {
        // Same as the results loop: PlayTimeOf leaves `at` on the end row, and play times with no
        // matches on the site are dropped.
        SitePlayTime pt = PlayTimeOf(part.rows, at, teamIndex, m, options.leaders);
        if (!pt.matches.empty()) m.times.push_back(std::move(pt));
      }
  return true;
}

}  // namespace ligora::website
