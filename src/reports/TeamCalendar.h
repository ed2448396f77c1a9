#pragma once
// A team's schedule as an iCalendar file (RFC 5545), for calendar programs: one VEVENT per
// match of the team's schedule (BuildTeamSchedule, the rows of "lagspelprogram").
//
// Decisions:
//   - Times are floating local times ("DTSTART:20240902T190000", no TZID): a league plays where
//     its organiser lives, and the play time is the wall-clock time written in the register.
//     DTEND is the start plus the calendar's length in minutes (ligora.ini); DTSTAMP is the
//     export's moment in UTC.
//   - UID: "ligora-" N "-" h "-m" match "-l" team "@ligora", with N the competition number, h a
//     hash of the organiser and competition name (another season or data directory with the
//     same number does not collide), the match number and the team number. The same match in
//     the same team's file has the same UID in every export, so a calendar updates its event
//     when the match moves; the two teams' files of one match differ.
//   - Play times that are placeholders of the draw ("Ändrtid...") and play times whose DateTid
//     is not "YYYY-MM-DD HH:MM" (a real day, "." also taken between hour and minute) make no
//     event; they are returned so the caller can name them.
//   - A calendar holds at least one event (a VCALENDAR without components is not iCalendar): a
//     team without a match to show gets no file and no attachment, and is named instead.
//   - Text from the league is escaped as TEXT (\\ \; \, \n), control characters become blanks,
//     lines are folded at 75 octets without splitting a UTF-8 character, lines end in CR LF,
//     the file is UTF-8.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/Clock.h"
#include "reports/LeagueData.h"
#include "store/FileSystem.h"

namespace ligora::reports {

struct CalendarOptions {
  int32_t competition = 0;  // the competition's number, part of every UID
  int minutes = 90;         // length of a match
  LocalDateTime now;        // the export's local time, for DTSTAMP
  bool chief = true;        // the play time's "Ansv.ledare" in DESCRIPTION (a person's name)
};

struct LeftOutMatch {
  std::string team;  // display form (cp1252)
  int16_t matchNr = 0;
  std::string dateTid;       // as stored (cp1252)
  bool placeholder = false;  // else: the time cannot be read
};
// One line for the user (cp1252): team, match number, the play time and why it was left out.
std::string LeftOutText(const LeftOutMatch& m);

struct TeamCalendar {
  std::string ics;  // UTF-8, CR LF
  int events = 0;
  std::vector<LeftOutMatch> leftOut;
};

TeamCalendar BuildTeamCalendar(const LeagueData& data, const league::KVRec& team,
                               const CalendarOptions& options);

// The file name of a team's calendar (UTF-8): the team number in 4, a blank, the name, ".ics";
// separators, control characters and the characters other systems refuse in names become "_".
std::string CalendarFileName(const LeagueData& data, const league::KVRec& team);

struct CalendarFile {
  std::string path;  // UTF-8
  std::string team;  // display form (cp1252)
  int events = 0;
};
struct CalendarExport {
  std::vector<CalendarFile> files;  // written, in the order of the teams
  std::vector<LeftOutMatch> leftOut;
  std::vector<std::string> failed;  // "path: reason" of each file that could not be written
  std::vector<std::string> empty;   // teams without a match to show: no file (cp1252)
  int events = 0;
};
// One file per team (record numbers, in order) into `dir`, each replacing an older one whole;
// none for a team without an event.
// Two teams whose names give the same file name get " (2)", " (3)" ... .
CalendarExport ExportTeamCalendars(const LeagueData& data, const std::vector<int32_t>& teams,
                                   const std::string& dir, const CalendarOptions& options,
                                   store::FileSystem& fs = store::RealFileSystem());

// ---- Pieces (exposed for tests)

// "YYYY-MM-DD HH:MM" (trailing blanks allowed); false for anything else or a day that does not
// exist.
bool ParsePlayTime(std::string_view dateTid, LocalDateTime& out);
// A TEXT value from UTF-8: escaped, controls as blanks.
std::string IcalText(std::string_view utf8);
// A content line folded at 75 octets, with CR LF after each piece.
std::string FoldLine(std::string_view line);

}  // namespace ligora::reports
