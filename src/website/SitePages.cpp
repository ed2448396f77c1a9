/*
 * Renders the site's text outputs from a SiteModel: the style sheet, the start page, one page per
 * class and per team, and liga.json. Every league text enters as cp1252 and passes through
 * Utf8Clean, which gives UTF-8 with control characters as blanks, before Html escapes it for
 * markup or JsonString for JSON. Each page is Head, then a body built by appending strings, then
 * Foot, and pages link one another by the relative page names stored in the model. Team and class
 * references in the model are indexes into m.teams and m.classes; TeamLink turns them into links,
 * and the JSON turns them into team numbers or class names.
 */
#include "website/SitePages.h"

#include "common/Cp1252.h"
#include "common/TextUtils.h"
#include "reports/TeamCalendar.h"
#include "website/SiteWriter.h"

namespace ligora::website {
namespace {

// Control characters (C0, DEL and the C1 controls cp1252 leaves undefined) as blanks.
std::string Utf8Clean(std::string_view cp1252) {
  std::string s;
  for (unsigned char c : cp1252) {
    const char16_t u = cp1252ToUnicode(c);
    // The test is made on the mapped code point, not on the byte. A byte such as 0x80, which
    // cp1252 maps to the euro sign, is kept. DEL, and any byte that maps into 0x7F to 0x9F,
    // becomes a blank.
    AppendUtf8(s, u < 0x20 || (u >= 0x7F && u <= 0x9F) ? U' ' : static_cast<char32_t>(u));
  }
  return s;
}

// Marks a literal that is already UTF-8 in this source and returns it unchanged. Nothing is
// escaped, so only fixed texts of this file go through it.
std::string U(std::string_view utf8) {
  return std::string(utf8);
}

struct When {
  std::string date, time;  // time empty when the play time is no real time
};
// A real play time becomes a zero-padded "YYYY-MM-DD" and "HH:MM", so month 9 gives "09". A
// placeholder, or a text ParsePlayTime cannot read, is kept whole as the date with an empty time,
// so the page still shows what was stored.
When Split(const std::string& dateTid) {
  LocalDateTime t;
  if (!league::IsPlaceholderTime(dateTid) && reports::ParsePlayTime(dateTid, t))
    return {IntToStrZ(t.year, 4) + "-" + IntToStrZ(t.month, 2) + "-" + IntToStrZ(t.day, 2),
            IntToStrZ(t.hour, 2) + ":" + IntToStrZ(t.minute, 2)};
  return {dateTid, ""};
}

// titleHtml must already be escaped, because it goes into <title> as it stands; the organiser and
// the competition name are escaped here. The page is left open inside <main>, which Foot closes.
std::string Head(const SiteModel& m, const std::string& titleHtml) {
  return "<!DOCTYPE html>\n<html lang=\"sv\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<meta name=\"generator\" content=\"ligora\">\n<title>" +
         titleHtml + "</title>\n<link rel=\"stylesheet\" href=\"stil.css\">\n</head>\n<body>\n" +
         "<header>\n<p class=\"arr\">" + Html(m.organiser) +
         "</p>\n<p class=\"tvl\"><a href=\"index.html\">" + Html(m.name) +
         "</a></p>\n</header>\n<main>\n";
}

std::string Foot() {
  return "</main>\n<footer>\n<p>" + U("Publicerad med ligora.") +
         "</p>\n</footer>\n</body>\n</html>\n";
}

// -1, a team the model could not read, gives plain text without a link. Any other value must be a
// valid index into m.teams; the link uses that team's relative page name and its escaped display
// name.
std::string TeamLink(const SiteModel& m, int team) {
  if (team < 0) return U("(okänt lag)");
  const SiteTeam& t = m.teams[static_cast<size_t>(team)];
  return "<a href=\"" + t.page + "\">" + Html(t.name) + "</a>";
}

// With a title, the short text is wrapped in abbr with the full word as its title, for example "V"
// with "vunna".
std::string Th(const char* text, const char* title = nullptr) {
  if (!title) return "<th scope=\"col\">" + U(text) + "</th>";
  return "<th scope=\"col\"><abbr title=\"" + U(title) + "\">" + U(text) + "</abbr></th>";
}
// A column heading over numbers: right-aligned and no wider than its numbers.
std::string ThN(const char* text, const char* title = nullptr) {
  // Th's output always starts with "<th", which is three characters, so inserting at 3 puts the
  // class first: "<th class="n" scope="col">". The style sheet right-aligns class n.
  return Th(text, title).insert(3, " class=\"n\"");
}

// "1 match", "2 matcher".
std::string Matches(int n) {
  return std::to_string(n) + (n == 1 ? " match" : " matcher");
}

// Empty for an unplayed match, so its result cell stays blank. Otherwise the home score comes
// first, so 3 and 1 give "3-1".
std::string Result(const SiteMatch& s) {
  return s.played ? std::to_string(s.homeScore) + "-" + std::to_string(s.awayScore) : std::string();
}

std::string Num(int v) {
  return "<td class=\"n\">" + std::to_string(v) + "</td>";
}

}  // namespace

// Conversion and control-character blanking come before escaping, so the escape sees only UTF-8
// and no control byte reaches the markup.
std::string Html(std::string_view cp1252) { return EscapeMarkup(Utf8Clean(cp1252)); }

std::string JsonString(std::string_view cp1252) {
  std::string out = "\"";
  // Utf8Clean has already turned every control character into a blank, so only the quote and the
  // backslash need JSON escapes. The bytes of multi-byte UTF-8 sequences are all 0x80 or above and
  // pass through the default branch unchanged.
  for (char c : Utf8Clean(cp1252)) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      // Safe inside an HTML script element too.
      case '<':
        out += "\\u003c";
        break;
      case '>':
        out += "\\u003e";
        break;
      case '&':
        out += "\\u0026";
        break;
      default:
        out += c;
    }
  }
  return out + "\"";
}

std::string StyleSheet() {
  // The class names here (n, hel, res, tid, rulla, info, klasser, arr, tvl) are the ones the pages
  // write, so renaming one on only one side drops its styling. Screens below 30rem get tighter
  // padding, and print hides the footer and drops the header colours.
  return U(R"(/* ligora: one style sheet for phone, desktop and paper */
:root { --linje: #c9ced6; --rand: #eef1f5; --text: #1b1f24; --lank: #0b57a4; }
* { box-sizing: border-box; }
html { -webkit-text-size-adjust: 100%; text-size-adjust: 100%; }
body { margin: 0; font-family: system-ui, -apple-system, "Segoe UI", Roboto, Arial, sans-serif;
  font-size: 1rem; line-height: 1.45; color: var(--text); background: #fff; }
header { background: #123b63; color: #fff; padding: .75rem 1rem; }
header p { margin: 0; }
header .arr { font-size: .9rem; opacity: .85; }
header .tvl { font-size: 1.25rem; font-weight: 600; }
header a { color: #fff; text-decoration: none; }
main { max-width: 60rem; margin: 0 auto; padding: .5rem 1rem 2rem; }
h1 { font-size: 1.5rem; margin: .75rem 0 .25rem; }
h2 { font-size: 1.2rem; margin: 1.5rem 0 .5rem; }
a { color: var(--lank); }
nav ul, ul.klasser { list-style: none; padding: 0; margin: 0; }
ul.klasser li { padding: .6rem 0; border-bottom: 1px solid var(--linje); }
ul.klasser a { font-weight: 600; font-size: 1.1rem; }
.info { color: #505862; font-size: .9rem; margin: .25rem 0; }
.rulla { overflow-x: auto; -webkit-overflow-scrolling: touch; }
table { border-collapse: collapse; width: 100%; margin: .25rem 0 1rem; font-size: .95rem; }
th, td { padding: .35rem .4rem; border-bottom: 1px solid var(--linje); text-align: left;
  vertical-align: top; }
thead th { background: var(--rand); font-weight: 600; white-space: nowrap; }
tbody th { font-weight: normal; }
tr.tid th { background: var(--rand); font-weight: 600; }
td.n, th.n { text-align: right; white-space: nowrap; font-variant-numeric: tabular-nums;
  width: 1%; }
.hel { white-space: nowrap; }
td.res { white-space: nowrap; font-weight: 600; }
abbr { text-decoration: none; }
footer { max-width: 60rem; margin: 0 auto; padding: 1rem; color: #505862; font-size: .85rem; }
@media (max-width: 30rem) {
  main { padding: .25rem .5rem 1.5rem; }
  th, td { padding: .3rem .25rem; }
  table { font-size: .9rem; }
}
@media print {
  header { background: none; color: #000; padding: 0; }
  header a, a { color: #000; text-decoration: none; }
  .rulla { overflow: visible; }
  table { page-break-inside: auto; }
  tr { page-break-inside: avoid; }
  h2 { page-break-after: avoid; }
  footer { display: none; }
}
)");
}

std::string IndexPage(const SiteModel& m, const LocalDateTime& published) {
  std::string s = Head(m, Html(m.name));
  s += "<h1>" + Html(m.name) + "</h1>\n";
  if (!m.sport.empty()) s += "<p class=\"info\">" + Html(m.sport) + "</p>\n";
  s += "<p class=\"info\">" + U("Arrangör: ") + Html(m.organiser) + "</p>\n";
  s += "<h2>Klasser</h2>\n<ul class=\"klasser\">\n";
  // Each class is linked by its stable page name and shows its team count and its played and
  // remaining match counts from the model.
  for (const SiteClass& c : m.classes)
    s += "<li><a href=\"" + c.page + "\">" + Html(c.name) + "</a><br><span class=\"info\">" +
         std::to_string(c.teams.size()) + " lag, " + std::to_string(c.played) + " spelade, " +
         std::to_string(c.left) + " kvar att spela</span></li>\n";
  // StampText gives "YYYY-MM-DD HH:MM:SS"; the first 16 characters drop the seconds, which leaves
  // "YYYY-MM-DD HH:MM".
  s += "</ul>\n<p class=\"info\">" + U("Publicerad ") + StampText(published).substr(0, 16) +
       U(". Data för andra webbplatser: ") + "<a href=\"liga.json\">liga.json</a>.</p>\n";
  return s + Foot();
}

std::string ClassPage(const SiteModel& m, int klass) {
  // klass must be a valid index into m.classes.
  const SiteClass& c = m.classes[static_cast<size_t>(klass)];
  std::string s = Head(m, Html(c.name) + " &ndash; " + Html(m.name));
  s += "<h1>" + Html(c.name) + "</h1>\n";
  // The played count goes through Matches for the singular "1 match". The remaining count is a
  // bare number, since "kvar att spela" reads the same for any count.
  s += "<p class=\"info\">" + std::to_string(c.teams.size()) + " lag, " + Matches(c.played) +
       " spelade, " + std::to_string(c.left) + " kvar att spela.</p>\n";

  s += "<h2 id=\"tabell-rubrik\">Tabell</h2>\n<div class=\"rulla\">\n<table id=\"tabell\" "
       "aria-labelledby=\"tabell-rubrik\">\n<thead><tr>" +
       ThN("Pl", "placering") + Th("Lag") + ThN("Sp", "spelade") + ThN("V", "vunna") +
       ThN("O", "oavgjorda") + ThN("F", U("förlorade").c_str()) +
       ThN(U("Mål").c_str(), U("gjorda-insläppta").c_str()) + ThN("P", U("poäng").c_str()) +
       "</tr></thead>\n<tbody>\n";
  for (const SiteStanding& t : c.table) {
    // A standing with place 0 gets an empty place cell. Goals share one cell as scored-conceded,
    // so 12 and 4 give "12-4".
    s += "<tr><td class=\"n\">" + (t.place > 0 ? std::to_string(t.place) : std::string()) +
         "</td><th scope=\"row\">" + TeamLink(m, t.team) + "</th>" + Num(t.games) + Num(t.won) +
         Num(t.drawn) + Num(t.lost) + "<td class=\"n\">" + std::to_string(t.scored) + "-" +
         std::to_string(t.conceded) + "</td>" + Num(t.points) + "</tr>\n";
  }
  s += "</tbody>\n</table>\n</div>\n";
  if (!c.rulesLine.empty()) s += "<p class=\"info\">" + Html(c.rulesLine) + "</p>\n";

  // The matches by play time: a heading row per play time, then its matches.
  const auto block = [&](const std::vector<SitePlayTime>& times, const char* id,
                         const char* heading, bool results) {
    // A results block has four columns and the other block three, and the play-time heading row
    // must span all of them.
    const std::string cols = results ? "4" : "3";
    std::string out = "<h2 id=\"" + std::string(id) + "-rubrik\">" + U(heading) + "</h2>\n";
    // With no play time, the block is a heading and one sentence instead of an empty table.
    if (times.empty())
      return out + "<p>" + U(results ? "Inga matcher spelade än." : "Inga matcher kvar.") +
             "</p>\n";
    out += "<div class=\"rulla\">\n<table id=\"" + std::string(id) + "\" aria-labelledby=\"" + id +
           "-rubrik\">\n<thead><tr>" + ThN("Match") + Th("Hemma") + Th("Borta") +
           (results ? Th("Resultat") : std::string()) + "</tr></thead>\n";
    for (const SitePlayTime& pt : times) {
      // The heading joins the date, the time when there is one, the arena and the responsible
      // leader. chief is empty unless the model shows leaders, so the leader part appears only
      // then.
      std::string head = Html(pt.date) + (pt.time.empty() ? "" : " " + Html(pt.time));
      if (!pt.arena.empty()) head += ", " + Html(pt.arena);
      if (!pt.chief.empty()) head += U(", ansv.ledare ") + Html(pt.chief);
      // Each play time gets its own tbody whose heading cell has scope rowgroup, which ties the
      // matches below it to their time.
      out += "<tbody>\n<tr class=\"tid\"><th colspan=\"" + cols + "\" scope=\"rowgroup\">" + head +
             "</th></tr>\n";
      for (const SiteMatch& sm : pt.matches)
        out += "<tr><td class=\"n\">" + std::to_string(sm.nr) + "</td><td>" + TeamLink(m, sm.home) +
               "</td><td>" + TeamLink(m, sm.away) + "</td>" +
               (results ? "<td class=\"res\">" + Result(sm) + "</td>" : std::string()) + "</tr>\n";
      out += "</tbody>\n";
    }
    return out + "</table>\n</div>\n";
  };
  s += block(c.playedTimes, "spelade", "Spelade matcher", true);
  s += block(c.leftTimes, "kvar", "Kvar att spela", false);
  return s + Foot();
}

std::string TeamPage(const SiteModel& m, int team) {
  // team must be a valid index into m.teams, and its klass a valid index into m.classes.
  const SiteTeam& t = m.teams[static_cast<size_t>(team)];
  const SiteClass& c = m.classes[static_cast<size_t>(t.klass)];
  std::string s = Head(m, Html(t.name) + " &ndash; " + Html(m.name));
  s += "<h1>" + Html(t.name) + "</h1>\n";
  s += "<p class=\"info\">Lag " + std::to_string(t.number) + " i <a href=\"" + c.page + "\">" +
       Html(c.name) + "</a></p>\n";
  if (!t.leader.empty()) s += "<p class=\"info\">Lagledare: " + Html(t.leader) + "</p>\n";
  // The calendar link appears only when the model gave the team a calendar file.
  if (!t.calendar.empty())
    s += "<p><a href=\"" + t.calendar + "\">" + U("Spelprogrammet som kalenderfil") +
         "</a> (.ics, " + U("för kalendern i mobilen eller datorn") + ")</p>\n";
  s += "<h2 id=\"matcher-rubrik\">Matcher</h2>\n<p class=\"info\">" + Matches(t.counts.matches) +
       ", " + std::to_string(t.counts.played) + " spelade, " + std::to_string(t.counts.unplayed) +
       " kvar.</p>\n";
  // The leader column's heading and its cells both depend on this one flag, so the rows always
  // match the header.
  const bool chief = m.leaders;
  s += "<div class=\"rulla\">\n<table id=\"matcher\" "
       "aria-labelledby=\"matcher-rubrik\">\n<thead><tr>" +
       Th("Tid") + Th(U("Motståndare").c_str()) + Th("H/B", "hemma eller borta") + Th("Resultat") +
       ThN("Match") + Th("Arena") + (chief ? Th("Ansv.ledare") : std::string()) +
       "</tr></thead>\n<tbody>\n";
  for (const reports::ScheduleRow& r : t.schedule) {
    // The stored time is trimmed before Split, so trailing blanks don't end up in the date text of
    // a placeholder.
    const When w = Split(TrimRight(r.dateTid));
    int opponent = -1;
    // The opponent is found by record number, with a linear search that stops at the first hit. An
    // opponent that isn't in the model is shown by its name without a link.
    for (size_t i = 0; i < m.teams.size() && opponent < 0; ++i)
      if (m.teams[i].rec == r.opponentRec) opponent = static_cast<int>(i);
    // Date and time each kept whole; a phone puts the time under the date.
    s += "<tr><td><span class=\"hel\">" + Html(w.date) + "</span>" +
         (w.time.empty() ? std::string() : " <span class=\"hel\">" + Html(w.time) + "</span>") +
         "</td><td>" + (opponent >= 0 ? TeamLink(m, opponent) : Html(r.opponentName)) +
         "</td><td>" + (r.home ? "hemma" : "borta") + "</td><td class=\"res\">" + r.resultShort() +
         "</td><td class=\"n\">" + std::to_string(r.matchNr) + "</td><td>" +
         Html(TrimRight(r.arena)) + "</td>" +
         (chief ? "<td>" + Html(TrimRight(r.chief)) + "</td>" : std::string()) + "</tr>\n";
  }
  s += "</tbody>\n</table>\n</div>\n";
  return s + Foot();
}

std::string LeagueJson(const SiteModel& m, const LocalDateTime& published) {
  // Teams appear in the JSON by team number, not by model index, and -1 becomes null.
  const auto team = [&](int i) {
    return i < 0 ? std::string("null") : std::to_string(m.teams[static_cast<size_t>(i)].number);
  };
  // Written by hand in a fixed field order. Each array element except the first is preceded by a
  // comma, so the output stays valid JSON for any number of classes, teams and times, including
  // none.
  std::string s = "{\n  \"format\": \"ligora-liga\",\n  \"version\": 1,\n";
  const std::string stamp = StampText(published);
  // "YYYY-MM-DD HH:MM:SS" becomes "YYYY-MM-DDTHH:MM:SS": the blank at position 10 is replaced by
  // T.
  s += "  \"publicerad\": \"" + stamp.substr(0, 10) + "T" + stamp.substr(11) + "\",\n";
  s += "  \"tavling\": {\"nummer\": " + std::to_string(m.competition) +
       ", \"namn\": " + JsonString(m.name) + ", \"arrangor\": " + JsonString(m.organiser) +
       ", \"sport\": " + JsonString(m.sport) + "},\n";
  s += "  \"klasser\": [";
  for (size_t ci = 0; ci < m.classes.size(); ++ci) {
    const SiteClass& c = m.classes[ci];
    s += std::string(ci ? "," : "") + "\n    {\"namn\": " + JsonString(c.name) + ", \"sida\": \"" +
         c.page + "\", \"spelade\": " + std::to_string(c.played) +
         ", \"kvar\": " + std::to_string(c.left) + ",\n     \"lag\": [";
    for (size_t k = 0; k < c.teams.size(); ++k) s += (k ? ", " : "") + team(c.teams[k]);
    s += "],\n     \"tabell\": [";
    for (size_t k = 0; k < c.table.size(); ++k) {
      const SiteStanding& t = c.table[k];
      // As on the class page, place 0 means no place, and here it is written as null.
      s += std::string(k ? "," : "") +
           "\n       {\"plats\": " + (t.place > 0 ? std::to_string(t.place) : std::string("null")) +
           ", \"lag\": " + team(t.team) + ", \"spelade\": " + std::to_string(t.games) +
           ", \"vunna\": " + std::to_string(t.won) + ", \"oavgjorda\": " + std::to_string(t.drawn) +
           ", \"forlorade\": " + std::to_string(t.lost) +
           ", \"gjorda\": " + std::to_string(t.scored) +
           ", \"inslappta\": " + std::to_string(t.conceded) +
           ", \"poang\": " + std::to_string(t.points) + "}";
    }
    s += "]}";
  }
  s += "\n  ],\n  \"lag\": [";
  for (size_t i = 0; i < m.teams.size(); ++i) {
    const SiteTeam& t = m.teams[i];
    s += std::string(i ? "," : "") + "\n    {\"nummer\": " + std::to_string(t.number) +
         ", \"namn\": " + JsonString(t.name) +
         ", \"klass\": " + JsonString(m.classes[static_cast<size_t>(t.klass)].name) +
         ", \"sida\": \"" + t.page +
         "\", \"kalender\": " + (t.calendar.empty() ? "null" : "\"" + t.calendar + "\"");
    // ledare here and ansvarig below are left out entirely when leaders are not shown, rather than
    // written as empty strings.
    if (m.leaders) s += ", \"ledare\": " + JsonString(t.leader);
    s += "}";
  }
  s += "\n  ],\n  \"speltider\": [";
  for (size_t i = 0; i < m.times.size(); ++i) {
    const SitePlayTime& pt = m.times[i];
    const When w = Split(pt.dateTid);
    // tid keeps the stored text. datum and klockslag are both null when Split finds no real time,
    // so a placeholder text never appears as a date.
    s += std::string(i ? "," : "") + "\n    {\"tid\": " + JsonString(pt.dateTid) +
         ", \"datum\": " + (w.time.empty() ? "null" : JsonString(w.date)) +
         ", \"klockslag\": " + (w.time.empty() ? "null" : JsonString(w.time)) +
         ", \"arena\": " + JsonString(pt.arena);
    if (m.leaders) s += ", \"ansvarig\": " + JsonString(pt.chief);
    s += ",\n     \"matcher\": [";
    for (size_t k = 0; k < pt.matches.size(); ++k) {
      const SiteMatch& sm = pt.matches[k];
      // klass is written by name, looked up from sm.klass, which must be a valid index. resultat
      // holds both scores for a played match and is null otherwise.
      s += std::string(k ? "," : "") + "\n       {\"nummer\": " + std::to_string(sm.nr) +
           ", \"klass\": " + JsonString(m.classes[static_cast<size_t>(sm.klass)].name) +
           ", \"hemma\": " + team(sm.home) + ", \"borta\": " + team(sm.away) + ", \"resultat\": " +
           (sm.played ? "{\"hemma\": " + std::to_string(sm.homeScore) +
                            ", \"borta\": " + std::to_string(sm.awayScore) + "}"
                      : std::string("null")) +
           "}";
    }
    s += "]}";
  }
  return s + "\n  ]\n}\n";
}

}  // namespace ligora::website
