#pragma once
// What a published website shows of a competition, as plain data: the classes with their
// standings, the teams with their schedules, the play times with their matches. Built from the
// read-only copy of the competition (reports::LeagueData) and the standings order; the pages
// and liga.json are rendered from it alone.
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
  reports::TeamSchedule schedule;
};

struct SiteClass {
  int32_t rec = 0;
  std::string name;        // cp1252
  std::string page;        // "klass-herrar-a.html"
  std::vector<int> teams;  // by team number
  std::vector<SiteStanding> table;
  std::string rulesLine;  // "Tabellregler: ..." when not the default, cp1252
  int played = 0, left = 0;
};

struct SiteModel {
  int32_t competition = 0;
  std::string organiser, name, sport;  // cp1252
  bool leaders = false;
  std::vector<SiteClass> classes;   // by name
  std::vector<SiteTeam> teams;      // by number
  std::vector<SitePlayTime> times;  // by date and time, the ones holding a match
};

// "herrar-a" of "Herrar A": letters and digits in lower case (å ä â à á → a, ö ø ô ò ó → o, é è ê ë
// → e, ü ú ù û → u, æ → ae ...), blanks, '-', '_' and '.' as one '-', other characters dropped.
// Empty when nothing is left. `refused` gets the characters that file names may not hold
// (/ \ : * ? " < > | and control characters), which make the name unusable.
std::string ClassSlug(const std::string& cp1252Name, std::string* refused = nullptr);

// The model of the open competition. `standings`: per class record, its teams in standings
// order (the builder's list, places written). False with `error` (cp1252, for the user) when
// a class or team cannot be given a file name: a class name with a character file names
// refuse, two classes with the same file name, a team without a number or two with one.
[[nodiscard]] bool BuildSiteModel(
    const reports::LeagueData& data,
    const std::vector<std::pair<int32_t, std::vector<int32_t>>>& standings,
    const std::string& rulesLine, const SiteOptions& options, SiteModel& out, std::string& error);

}  // namespace ligora::website
