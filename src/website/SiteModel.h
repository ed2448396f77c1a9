#pragma once
// What a published website shows of a competition, as plain data: the classes with their
// standings and matches, the teams with their schedules, the play times with their matches.
// Built from the league reports' models (reports/ReportModel.h) — "resultat" for a class's
// table and its played and remaining matches by play time, "lagspelprogram" for a team's
// matches, "seriespelprogram" for every play time — so the website shows what paper and the
// displays show. The pages and liga.json are rendered from it alone.
//
// Personal data: only team names, play times, arenas, results and standings are taken. A
// person's name (a team's leader, a play time's "Ansv.ledare") is taken only when the
// organiser asks for it (`leaders`); addresses, telephone numbers and e-mail addresses never.
//
// File names are stable between publications: a class page is named after the class
// (ClassSlug), a team page and calendar after the team number.
#include <cstdint>
#include <string>
#include <vector>

#include "reports/LeagueData.h"
#include "reports/ReportModel.h"
#include "reports/TeamSchedule.h"

namespace ligora::website {

struct SiteOptions {
  int32_t competition = 0;
  bool leaders = false;  // show leaders' names (off by default)
  int calendarMinutes = 90;
};

struct SiteMatch {
  int16_t nr = 0;
  int klass = -1;  // index into SiteModel::classes
  int home = -1;   // index into SiteModel::teams; -1 when the team cannot be read
  int away = -1;
  bool played = false;
  int16_t homeScore = 0, awayScore = 0;
};

struct SitePlayTime {
  int32_t rec = 0;
  std::string dateTid;  // as stored, cp1252
  std::string date, time;  // "2024-09-02", "19:00" (time empty when the play time has none)
  std::string arena;
  std::string chief;  // empty unless leaders are shown
  std::vector<SiteMatch> matches;
};

struct SiteStanding {
  int team = -1;
  int16_t place = 0;  // 0: no place (no points yet, or left out of the table)
  int16_t games = 0, won = 0, drawn = 0, lost = 0, scored = 0, conceded = 0, points = 0;
};

struct SiteTeam {
  int32_t rec = 0;
  int16_t number = 0;
  std::string name;    // display form, cp1252
  std::string leader;  // empty unless leaders are shown
  int klass = -1;
  std::string page;      // "lag-0101.html"
  std::string calendar;  // "lag-0101.ics"; empty when the team has no match with a real time
  std::vector<reports::ScheduleRow> schedule;  // chief empty unless leaders are shown
  reports::ModelCounts counts;
};

struct SiteClass {
  int32_t rec = 0;
  std::string name;        // cp1252
  std::string page;        // "klass-herrar-a.html"
  std::vector<int> teams;  // by team number
  std::vector<SiteStanding> table;
  std::string rulesLine;  // "Tabellregler: ..." when not the default, cp1252
  std::vector<SitePlayTime> playedTimes;  // the played matches by play time
  std::vector<SitePlayTime> leftTimes;    // the matches left by play time
  int played = 0, left = 0;
};

struct SiteModel {
  int32_t competition = 0;
  std::string organiser, name, sport;  // cp1252
  bool leaders = false;
  std::vector<SiteClass> classes;   // by name
  std::vector<SiteTeam> teams;      // by number
  std::vector<SitePlayTime> times;  // every play time with a match, by date and time
};

// The three reports the site is built from, of every class, team and play time in the pick
// lists' orders (classes by name, teams by number, play times by date and time).
struct SiteReports {
  reports::ReportModel results;    // "resultat"
  reports::ReportModel schedules;  // "lagspelprogram"
  reports::ReportModel series;     // "seriespelprogram"
};

// "herrar-a" of "Herrar A": letters and digits in lower case (å ä â à á → a, ö ø ô ò ó → o, é è ê ë
// → e, ü ú ù û → u, æ → ae ...), blanks, '-', '_' and '.' as one '-', other characters dropped.
// Empty when nothing is left. `refused` gets the characters that file names may not hold
// (/ \ : * ? " < > | and control characters), which make the name unusable.
std::string ClassSlug(const std::string& cp1252Name, std::string* refused = nullptr);

// The model of the competition from its reports; `data` gives what the reports leave out (the
// kind of sport, a leader's name). False with `error` (cp1252, for the user) when a class or
// team cannot be given a file name: a class name with a character file names refuse, two
// classes with the same file name, a team without a number or two with one.
[[nodiscard]] bool BuildSiteModel(const reports::LeagueData& data, const SiteReports& from,
                                  const SiteOptions& options, SiteModel& out, std::string& error);

}  // namespace ligora::website
