#pragma once
// The content of a league report, built once from the league and rendered by sinks: paper
// (ReportSinks.h: the report writer), the display grid (and so its exports) and web pages.
//
// A model is plain data: the competition heading, the contacts and one or more parts, each a
// list of rows in reading order. A row has a kind and the structured values of its kind; the
// sinks own every fixed text, column and rule ("Antal matcher:", "--", the tabs), the model
// owns the walk over classes, teams and play times (which of them take part, their order,
// which matches are played, the counts and totals).
//
// Parts: "lagspelprogram" has one part per team and "resultat" one per class (paper prints one
// report each); the other three have one part. Rows per report, in order (* repeated, ? maybe):
//   haltmatcher       per class with teams: ClassHeading TeamListHeading, per team with a match
//                     left: TeamHeading ScheduleHeading ScheduleRow* (the unplayed) Counts;
//                     ClassEnd. Then Totals (over every team of the picked classes).
//   laglista          per class with teams: ClassHeading TeamListHeading TeamHeading* ClassEnd.
//   lagspelprogram    ClassHeading? TeamHeading ScheduleHeading ScheduleRow* Counts.
//   seriespelprogram  ClassList? (some classes picked), per play time shown: PlayTime Match*
//                     PlayTimeEnd.
//   resultat          ClassHeading PlayedHeading (PlayTime Match* PlayTimeEnd)* StandingsHeading
//                     Standing* RulesLine? UnplayedHeading (PlayTime Match* PlayTimeEnd)*.
//
// Texts are cp1252 as stored (cp1252ToUtf8 for a web page); names of teams and persons are in
// their display form (LeagueData::Shown) unless a field says otherwise.
#include <cstdint>
#include <string>
#include <vector>

#include "reports/LeagueReports.h"
#include "reports/TeamSchedule.h"

namespace ligora::reports {

// A contact of the competition: line 1 of its address is the name, line 4 the telephone.
struct Contact {
  std::string name;
  std::string telephone;
};

// A person of a team block: members 1..22 first, the leader last.
struct TeamPerson {
  std::string number;  // member number right-aligned in 2, "LL" for the leader
  std::string name, address, town, telephone;
};

struct ModelClass {
  int32_t rec = 0;     // record number; 0: none
  std::string number;  // the class number as stored (two characters)
  std::string name;    // "Division 1"
  int teamCount = 0;   // the teams registered in the class (its counter)
};

struct ModelTeam {
  int32_t rec = 0;     // record number; 0: none
  bool found = false;  // false: the record named could not be read (name empty)
  int32_t classRec = 0;
  std::string className;
  int number = 0;          // team number (1, 2, ...)
  std::string numberText;  // the team number as stored, four digits ("0001")
  std::string name;        // display form
  std::string storedName;  // as stored (the standings table prints this)
  int rankingNumber = 0;   // 0: none
  // Members 1..22 then the leader with a name, address, town or telephone: only in the team
  // headings of "laglista", "haltmatcher" and "lagspelprogram". Personal data: a web page
  // leaves it out.
  std::vector<TeamPerson> persons;
};

struct ModelPlayTime {
  int32_t rec = 0;
  std::string dateTid;  // "YYYY-MM-DD HH:MM" as stored
  std::string date;     // its first 10 characters
  std::string time;     // what follows the date and a blank ("18:00"), may be empty
  std::string arena;
  std::string chief;  // "Ansv.ledare" of the play time
};

// A match of a play time (seriespelprogram, resultat).
struct ModelMatch {
  int number = 0;  // match number
  ModelPlayTime time;
  ModelTeam home, away;              // without persons
  bool played = false;               // both scores are results (below 9999)
  int homeGoals = 0, awayGoals = 0;  // when played
};

struct ModelCounts {
  int matches = 0, played = 0, unplayed = 0;
};

// A line of the standings table, in the table's order.
struct ModelStanding {
  int place = 0;  // 0: none
  ModelTeam team;
  int played = 0, won = 0, drawn = 0, lost = 0, goalsFor = 0, goalsAgainst = 0, points = 0;
};

enum class RowKind {
  ClassList,         // classNames: the picked classes (seriespelprogram of some classes)
  ClassHeading,      // cls
  TeamListHeading,   // the team list's column headings (under cls)
  TeamHeading,       // team, with persons where the report lists them
  ScheduleHeading,   // a team schedule's column headings; withResult
  ScheduleRow,       // schedule: one match of team's schedule (TeamSchedule.h)
  Counts,            // counts: the team's matches, played and left
  ClassEnd,          // after a class's teams
  PlayTime,          // time; dayChanged; showHeading
  Match,             // match
  PlayTimeEnd,       // after a play time's matches
  PlayedHeading,     // "played matches" of cls follow
  StandingsHeading,  // the standings table of cls follows
  Standing,          // standing
  RulesLine,         // text: the standings rules, when not the default
  UnplayedHeading,   // "matches left" of cls follow
  Totals,            // counts.played and counts.unplayed over the report
};

struct ReportRow {
  RowKind kind = RowKind::ClassEnd;
  ModelClass cls;                       // ClassHeading, TeamListHeading, ..Heading, ClassEnd
  ModelTeam team;                       // TeamHeading, ScheduleHeading, ScheduleRow, Counts
  ScheduleRow schedule;                 // ScheduleRow
  bool withResult = false;              // ScheduleHeading, ScheduleRow: the result column shown
  ModelCounts counts;                   // Counts, Totals
  ModelPlayTime time;                   // PlayTime, PlayTimeEnd
  bool dayChanged = false;              // PlayTime: another day or chief than the one before
  bool showHeading = false;             // PlayTime: its heading is shown
  int matchCount = 0;                   // PlayTime: the Match rows that follow
  ModelMatch match;                     // Match
  ModelStanding standing;               // Standing
  std::string text;                     // RulesLine
  std::vector<std::string> classNames;  // ClassList
};

struct ReportPart {
  ModelClass cls;  // resultat: the class of the part
  ModelTeam team;  // lagspelprogram: the team of the part (without persons)
  std::vector<ReportRow> rows;
};

struct ReportModel {
  LeagueReport report = LeagueReport::Laglista;
  std::string organiser;    // "Arr" of the competition
  std::string competition;  // the competition's name
  std::vector<Contact> contacts;
  bool allClasses = true;  // every class was picked (seriespelprogram)
  std::vector<ReportPart> parts;
};

// Builds the report from the picks. Writes the standings' places first for "resultat" (as
// printing it always has). An empty model (no parts) when no competition is open.
[[nodiscard]] ReportModel BuildLeagueReport(LeagueReport r, ReportContext& ctx,
                                            const ReportPicks& picks);

}  // namespace ligora::reports
