/*
 * Turns a team's schedule into iCalendar text and writes one such file per team. BuildTeamCalendar
 * walks the rows from BuildTeamSchedule and parses each play time with ParsePlayTime. A readable
 * row becomes a VEVENT whose text properties pass through TextLine, which converts cp1252 to
 * UTF-8, escapes with IcalText and folds with FoldLine. Rows with placeholder or unreadable times
 * are collected as left out. ExportTeamCalendars builds every requested team's calendar, skips
 * teams with no event, keeps file names distinct within the run and gathers the written, failed
 * and empty outcomes.
 */
#include "reports/TeamCalendar.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <set>

#include "common/Cp1252.h"
#include "common/TextUtils.h"
#include "config/DurableFile.h"
#include "league/Records.h"
#include "reports/TeamSchedule.h"

namespace ligora::reports {

namespace {

// Longest content line in octets before a break; each continuation line's leading blank counts
// against it.
constexpr size_t kFoldOctets = 75;

bool LeapYear(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// m must be 1..12 because it indexes kDays directly. For example, 2024 and 2 give 29, while 1900
// and 2 give 28 because 1900 is divisible by 100 but not by 400.
int DaysInMonth(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && LeapYear(y) ? 29 : kDays[m - 1];
}

// Digits at text[pos..pos+n) as a number; -1 when any is not a digit.
int Digits(std::string_view text, size_t pos, size_t n) {
  // A field running past the end counts as unreadable, so the ParsePlayTime range checks reject it
  // just as they reject a non-digit.
  if (pos + n > text.size()) return -1;
  int v = 0;
  for (size_t i = pos; i < pos + n; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    v = v * 10 + (text[i] - '0');
  }
  return v;
}

// The local time plus some minutes, across days, months and years.
LocalDateTime AddMinutes(LocalDateTime t, int minutes) {
  // Works in minutes from midnight, then advances the date one day per whole day. For example,
  // 23:30 plus 90 gives a total of 1500, which is 01:00 and one day on, so 31 Dec rolls to 1 Jan
  // of the next year.
  int total = t.hour * 60 + t.minute + minutes;
  t.hour = (total / 60) % 24;
  t.minute = total % 60;
  for (int days = total / (24 * 60); days > 0; --days) {
    if (++t.day > DaysInMonth(t.year, t.month)) {
      t.day = 1;
      if (++t.month > 12) {
        t.month = 1;
        ++t.year;
      }
    }
  }
  return t;
}

// Basic iCalendar DATE-TIME. 2024-09-02 19:00 gives "20240902T190000", and the "Z" suffix is added
// only for UTC.
std::string Stamp(const LocalDateTime& t, bool utc) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02dT%02d%02d%02d%s", t.year, t.month, t.day, t.hour,
                t.minute, t.second, utc ? "Z" : "");
  return buf;
}

// A local time of this machine in UTC.
LocalDateTime ToUtc(const LocalDateTime& t) {
  // If LocalTm leaves when at -1 or gmtime_r fails, the local time is returned as is.
  std::time_t when = -1;
  LocalTm(t, &when);
  std::tm u{};
  if (when == -1 || !gmtime_r(&when, &u)) return t;
  return {u.tm_year + 1900, u.tm_mon + 1, u.tm_mday, u.tm_hour, u.tm_min, u.tm_sec, 1};
}

// FNV-1a, 64 bits: a fixed hash, the same on every machine and in every run.
uint64_t Fnv1a(std::string_view bytes) {
  // Uses the 64-bit FNV offset basis and prime. Unsigned overflow wraps, and bytes are read as
  // unsigned char, so signed-char platforms hash alike.
  uint64_t h = 0xcbf29ce484222325ULL;
  for (char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ULL;
  }
  return h;
}

std::string Uid(const LeagueData& data, const CalendarOptions& o, const league::KVRec& team,
                const ScheduleRow& r) {
  // Sixteen hex digits plus the terminator.
  char hash[17];
  std::snprintf(
      hash, sizeof hash, "%016llx",
      static_cast<unsigned long long>(Fnv1a(data.info().Arr() + "\n" + data.info().Tvl())));
  std::string match = std::to_string(r.matchNr);
  // A match without a number yet is known by its play time and opponent.
  if (r.matchNr <= 0)
    match = "0p" + std::to_string(r.gameRec) + "o" + std::to_string(r.opponentRec);
  // For example, competition 3, match 12 and team 7 give "ligora-3-<hash>-m12-l7@ligora".
  return "ligora-" + std::to_string(o.competition) + "-" + hash + "-m" + match + "-l" +
         std::to_string(team.iSNr()) + "@ligora";
}

// A property with a TEXT value from cp1252.
std::string TextLine(const char* name, const std::string& cp1252) {
  // Conversion comes before escaping and folding so that FoldLine counts UTF-8 octets.
  return FoldLine(std::string(name) + ":" + IcalText(cp1252ToUtf8(cp1252)));
}

}  // namespace

bool ParsePlayTime(std::string_view s, LocalDateTime& out) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  // "YYYY-MM-DD HH:MM" or "YYYY-MM-DD H:MM".
  if (s.size() != 16 && s.size() != 15) return false;
  // A length of 16 means a two-digit hour and 15 means one. In "2024-09-02 9:05" the hour is at
  // 11, the separator at 12 and the minutes at 13..14.
  const size_t hourDigits = s.size() - 14;
  const int y = Digits(s, 0, 4), mo = Digits(s, 5, 2), d = Digits(s, 8, 2);
  const int h = Digits(s, 11, hourDigits), mi = Digits(s, 12 + hourDigits, 2);
  const char sep = s[11 + hourDigits];
  // Non-digits already came back as -1 from Digits and fail the range checks; this line checks
  // only the punctuation.
  if (s[4] != '-' || s[7] != '-' || s[10] != ' ' || (sep != ':' && sep != '.')) return false;
  if (y < 1900 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h < 0 || h > 23 ||
      mi < 0 || mi > 59)
    return false;
  // Play times carry no seconds.
  out = {y, mo, d, h, mi, 0, 1};
  return true;
}

std::string IcalText(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    // The loop has no increment; DecodeUtf8 moves i past the character.
    const char32_t c = DecodeUtf8(utf8, i);
    switch (c) {
      case '\\':
      case ';':
      case ',':
        out += '\\';
        out += static_cast<char>(c);
        break;
      case '\r':
        // A lone CR also becomes a line break.
        if (i < utf8.size() && utf8[i] == '\n') ++i;  // CR LF is one line break
        [[fallthrough]];
      case '\n':
        out += "\\n";
        break;
      default:
        // C0 controls (tab included), DEL and C1 controls become a blank. LF and CR never reach
        // here.
        if (c < 0x20 || c == 0x7f || (c >= 0x80 && c <= 0x9f))
          out += ' ';
        else
          AppendUtf8(out, c);
    }
  }
  return out;
}

std::string FoldLine(std::string_view line) {
  std::string out;
  // The first piece may hold 75 octets and each later piece 74 after its blank. A 160-octet ASCII
  // line splits into 75, 74 and 11.
  size_t room = kFoldOctets;
  size_t start = 0;
  while (line.size() - start > room) {
    size_t cut = start + room;
    // Never inside a character: step back over continuation bytes.
    while (cut > start && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    out.append(line.substr(start, cut - start));
    out += "\r\n ";
    start = cut;
    room = kFoldOctets - 1;  // the leading blank counts
  }
  out.append(line.substr(start));
  // The last piece is terminated too, so callers never add CR LF after a folded line.
  out += "\r\n";
  return out;
}

std::string LeftOutText(const LeftOutMatch& m) {
  return m.team + ": match " + std::to_string(m.matchNr) + " \"" + m.dateTid + "\": " +
         (m.placeholder ? ansi("ej placerad (platshållare)") : ansi("tiden kan inte läsas"));
}

TeamCalendar BuildTeamCalendar(const LeagueData& data, const league::KVRec& team,
                               const CalendarOptions& o) {
  TeamCalendar cal;
  const std::string teamName = data.Shown(team.Klubb());
  const league::KlassRec* klass = data.klass(team.ClassNdx());
  // Computed once, so every event in one file carries the same DTSTAMP.
  const std::string dtstamp = Stamp(ToUtc(o.now), true);
  std::string& s = cal.ics;
  s += "BEGIN:VCALENDAR\r\n";
  s += "VERSION:2.0\r\n";
  s += "PRODID:-//ligora//lagspelprogram//SV\r\n";
  s += "CALSCALE:GREGORIAN\r\n";
  s += TextLine("X-WR-CALNAME", ansi("spelprogram: ") + teamName);
  // Uses the default playedBelow, so "Resultat" follows the schedule's rule for a result.
  for (const ScheduleRow& r : BuildTeamSchedule(data, team).rows) {
    LocalDateTime start;
    const bool placeholder = league::IsPlaceholderTime(r.dateTid);
    // The placeholder test runs first so that such a row is reported as a placeholder, not as
    // unreadable.
    if (placeholder || !ParsePlayTime(r.dateTid, start)) {
      cal.leftOut.push_back({teamName, r.matchNr, r.dateTid, placeholder});
      continue;
    }
    ++cal.events;
    s += "BEGIN:VEVENT\r\n";
    s += FoldLine("UID:" + Uid(data, o, team, r));
    s += "DTSTAMP:" + dtstamp + "\r\n";
    s += "DTSTART:" + Stamp(start, false) + "\r\n";
    s += "DTEND:" + Stamp(AddMinutes(start, o.minutes), false) + "\r\n";
    s += TextLine("SUMMARY", r.homeName + ansi(" – ") + r.awayName);
    // A blank arena gives no LOCATION line.
    if (!TrimRight(r.arena).empty()) s += TextLine("LOCATION", r.arena);
    // A missing class leaves "Klass:" empty. IcalText turns the "\n" joins into the literal "\n"
    // escape.
    std::string d = "Klass: " + (klass ? klass->Bet() : std::string()) +
                    "\nMatch: " + std::to_string(r.matchNr);
    if (r.played) d += "\nResultat: " + r.resultShort();
    if (o.chief && !TrimRight(r.chief).empty()) d += "\nAnsv.ledare: " + r.chief;
    s += TextLine("DESCRIPTION", d);
    s += "END:VEVENT\r\n";
  }
  s += "END:VCALENDAR\r\n";
  return cal;
}

std::string CalendarFileName(const LeagueData& data, const league::KVRec& team) {
  // A negative team number is written as 0.
  const std::string raw = cp1252ToUtf8(IntToStrZ(team.iSNr() < 0 ? 0 : team.iSNr(), 4) + " " +
                                       TrimRight(data.Shown(team.Klubb())));
  std::string name;
  for (size_t i = 0; i < raw.size();) {
    const size_t at = i;
    const char32_t c = DecodeUtf8(raw, i);
    // Non-ASCII characters are tested as 'a', so only their control range can refuse them. NUL is
    // caught by c < 0x20 before strchr could match the terminator.
    const bool refused = c < 0x20 || c == 0x7f || (c >= 0x80 && c <= 0x9f) ||
                         std::strchr("/\\:*?\"<>|", static_cast<int>(c < 0x80 ? c : 'a'));
    if (refused)
      name += '_';
    else
      name.append(raw, at, i - at);
  }
  // Windows drops blanks and dots at the end of a name.
  while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
  return name + ".ics";
}

CalendarExport ExportTeamCalendars(const LeagueData& data, const std::vector<int32_t>& teams,
                                   const std::string& dir, const CalendarOptions& options,
                                   store::FileSystem& fs) {
  CalendarExport out;
  std::set<std::string> used;
  for (int32_t rec : teams) {
    const league::KVRec* team = data.team(rec);
    // An unknown record is skipped and lands in no list.
    if (!team) continue;
    const TeamCalendar cal = BuildTeamCalendar(data, *team, options);
    out.events += cal.events;
    out.leftOut.insert(out.leftOut.end(), cal.leftOut.begin(), cal.leftOut.end());
    // Left-out matches are kept even when the team gets no file.
    if (cal.events == 0) {
      out.empty.push_back(data.Shown(team->Klubb()));
      continue;
    }
    std::string name = CalendarFileName(data, *team);
    // Strips ".ics", which CalendarFileName always appends.
    const std::string stem = name.substr(0, name.size() - 4);
    // Clashes are checked only against names used in this run. For example, a second "0007
    // IFK.ics" becomes "0007 IFK (2).ics", then " (3)".
    for (int n = 2; used.count(name); ++n) name = stem + " (" + std::to_string(n) + ").ics";
    used.insert(name);
    const std::string path = (std::filesystem::path(dir) / name).string();
    // A nonzero return is an errno-style code for strerror. The name stays reserved either way.
    if (const int e = config::ReplaceFileDurably(fs, path, cal.ics))
      out.failed.push_back(path + ": " + std::strerror(e));
    else
      out.files.push_back({path, data.Shown(team->Klubb()), cal.events});
  }
  return out;
}

}  // namespace ligora::reports
