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
  size_t a = 0;
  while (a < s.size() && s[a] == ' ') ++a;
  return TrimRight(s.substr(a));
}

}  // namespace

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

bool BuildSiteModel(const reports::LeagueData& d,
                    const std::vector<std::pair<int32_t, std::vector<int32_t>>>& standings,
                    const std::string& rulesLine, const SiteOptions& options, SiteModel& m,
                    std::string& error) {
  m = SiteModel{};
  m.competition = options.competition;
  m.organiser = Trimmed(d.info().Arr());
  m.name = Trimmed(d.info().Tvl());
  m.sport = Trimmed(d.info().Typ());
  m.leaders = options.leaders;

  // Classes by name, each with its file name.
  std::vector<std::pair<std::string, int32_t>> classes;
  for (int32_t r = 1; r <= d.lastClass(); ++r)
    if (const league::KlassRec* k = d.klass(r)) classes.push_back({Trimmed(k->Bet()), r});
  std::stable_sort(classes.begin(), classes.end());
  std::map<int32_t, int> classIndex;
  std::map<std::string, std::string> slugs;  // slug -> class name
  for (const auto& [name, rec] : classes) {
    std::string refused;
    const std::string slug = ClassSlug(name, &refused);
    if (!refused.empty()) {
      std::string shown;
      for (char c : refused)
        shown += static_cast<unsigned char>(c) < 0x20 ? std::string("^") : std::string(1, c);
      error = ansi("Klassen \"") + name + ansi("\" har tecken som inte får finnas i filnamn (") +
              shown + ansi("): byt namn på klassen och publicera igen.");
      return false;
    }
    if (slug.empty()) {
      error = ansi("Klassen \"") + name +
              ansi("\" ger inget filnamn (inga bokstäver eller siffror): byt namn på klassen.");
      return false;
    }
    if (const auto it = slugs.find(slug); it != slugs.end()) {
      error = ansi("Klasserna \"") + it->second + "\" och \"" + name +
              ansi("\" får samma filnamn (klass-") + slug + ansi(".html): byt namn på den ena.");
      return false;
    }
    slugs[slug] = name;
    SiteClass c;
    c.rec = rec;
    c.name = name;
    c.page = "klass-" + slug + ".html";
    c.rulesLine = rulesLine;
    classIndex[rec] = static_cast<int>(m.classes.size());
    m.classes.push_back(std::move(c));
  }

  // Teams by number.
  std::vector<std::pair<int16_t, int32_t>> teams;
  for (int32_t r = 1; r <= d.lastTeam(); ++r)
    if (const league::KVRec* t = d.team(r); t && classIndex.count(t->ClassNdx()))
      teams.push_back({t->iSNr(), r});
  std::stable_sort(teams.begin(), teams.end());
  std::map<int32_t, int> teamIndex;
  for (size_t i = 0; i < teams.size(); ++i) {
    const league::KVRec& t = *d.team(teams[i].second);
    const std::string name = Trimmed(d.Shown(t.Klubb()));
    if (t.iSNr() <= 0 || t.iSNr() > 9999) {
      error = ansi("Laget \"") + name + ansi("\" har inget lagnummer: ge laget ett nummer.");
      return false;
    }
    if (i > 0 && teams[i - 1].first == t.iSNr()) {
      error = ansi("Två lag har lagnummer ") + std::to_string(t.iSNr()) +
              ansi(": ge det ena ett eget nummer.");
      return false;
    }
    SiteTeam st;
    st.rec = teams[i].second;
    st.number = t.iSNr();
    st.name = name;
    if (options.leaders) st.leader = Trimmed(d.Shown(t.Person(0).adress.lines[0]));
    st.klass = classIndex[t.ClassNdx()];
    st.page = "lag-" + IntToStrZ(t.iSNr(), 4) + ".html";
    st.schedule = reports::BuildTeamSchedule(d, t);
    for (reports::ScheduleRow& row : st.schedule.rows) {
      if (!options.leaders) row.chief.clear();
      LocalDateTime when;
      if (st.calendar.empty() && !league::IsPlaceholderTime(row.dateTid) &&
          reports::ParsePlayTime(row.dateTid, when))
        st.calendar = "lag-" + IntToStrZ(t.iSNr(), 4) + ".ics";
    }
    teamIndex[st.rec] = static_cast<int>(m.teams.size());
    m.classes[static_cast<size_t>(st.klass)].teams.push_back(static_cast<int>(m.teams.size()));
    m.teams.push_back(std::move(st));
  }

  // The standings, in the builder's order.
  for (const auto& [classRec, list] : standings) {
    const auto ci = classIndex.find(classRec);
    if (ci == classIndex.end()) continue;
    SiteClass& c = m.classes[static_cast<size_t>(ci->second)];
    for (int32_t rec : list) {
      const auto ti = teamIndex.find(rec);
      const league::KVRec* t = d.team(rec);
      if (ti == teamIndex.end() || !t) continue;
      SiteStanding s;
      s.team = ti->second;
      s.place = t->Plats() > 0 && t->Plats() < 999 ? t->Plats() : 0;
      s.games = t->nGames();
      s.won = t->nWon();
      s.drawn = t->nSame();
      s.lost = t->nLost();
      s.scored = t->nV();
      s.conceded = t->nL();
      s.points = t->nPoints() >= 9999 ? 0 : t->nPoints();
      c.table.push_back(s);
    }
  }

  // Play times by date and time, with their matches.
  std::vector<std::pair<std::string, int32_t>> times;
  for (int32_t r = 1; r <= d.lastGame(); ++r)
    if (const league::GameRec* g = d.game(r)) times.push_back({g->DateTid(), r});
  std::stable_sort(times.begin(), times.end());
  for (const auto& [dateTid, rec] : times) {
    const league::GameRec& g = *d.game(rec);
    SitePlayTime pt;
    pt.rec = rec;
    pt.dateTid = Trimmed(dateTid);
    pt.arena = Trimmed(g.Arena());
    if (options.leaders) pt.chief = Trimmed(g.Chief());
    for (int i = 1; i <= league::kMaxGamesPerTime; ++i) {
      const league::TMatchSlot s = g.G(i);
      if (s.first == 0 && s.second == 0) continue;
      SiteMatch sm;
      sm.nr = s.nr;
      const auto home = teamIndex.find(s.first), away = teamIndex.find(s.second);
      sm.home = home == teamIndex.end() ? -1 : home->second;
      sm.away = away == teamIndex.end() ? -1 : away->second;
      const int owner = sm.away >= 0 ? sm.away : sm.home;
      if (owner < 0) continue;
      sm.klass = m.teams[static_cast<size_t>(owner)].klass;
      sm.played =
          s.score1 < reports::kPlayedBelowSchedule && s.score2 < reports::kPlayedBelowSchedule;
      sm.homeScore = s.score1;
      sm.awayScore = s.score2;
      SiteClass& c = m.classes[static_cast<size_t>(sm.klass)];
      (sm.played ? c.played : c.left) += 1;
      pt.matches.push_back(sm);
    }
    if (!pt.matches.empty()) m.times.push_back(std::move(pt));
  }
  return true;
}

}  // namespace ligora::website
