#pragma once
// The building blocks that the league reports, displays, match protocols, labels and team mails
// share: the competition heading, the contacts, the class heading, the team-list headings and
// the team block, each in its printed form (through the report writer, in character columns of
// the report fonts) and its display form (cells of a display grid).
//
// Printed blocks reserve room before every line; `title` is what a page break caused by one of
// their lines shows in the footer and continuation header. They leave the font as they found it.
// Names of teams and persons are in their display form (LeagueData::Shown). Texts are cp1252.
#include <string>
#include <vector>

#include "league/Records.h"
#include "print/ReportWriter.h"
#include "reports/DisplayGrid.h"
#include "reports/LeagueData.h"

namespace ligora::reports {

// ---- Facts

// A contact of the competition: line 1 of its address is the name, line 4 the telephone.
struct Contact {
  std::string name;
  std::string telephone;
};
// The contacts (1..4, in order) that have a name or a telephone.
std::vector<Contact> Contacts(const LeagueData& data);

// A person of a team block: members 1..22 first, the leader last.
struct TeamPerson {
  std::string number;  // member number right-aligned in 2, "LL" for the leader
  std::string name, address, town, telephone;
};
// The persons of a team with any of name, address, postal town or telephone filled.
std::vector<TeamPerson> TeamPersons(const LeagueData& data, const league::KVRec& team);

// The display caption: program folder, ": ", the kind text, the competition name, a blank and
// today's date (YYYY-MM-DD).
std::string DisplayCaption(const std::string& programFolder, const std::string& kind,
                           const LeagueData& data, const std::string& today);

// ---- Printed blocks

// Large font: organiser, competition name, two rules.
void PrintCompetitionHeading(print::ReportWriter& w, const LeagueData& data);
// Large font: a rule, organiser and competition name, one line per contact, a rule.
void PrintContactsBlock(print::ReportWriter& w, const LeagueData& data);
enum class ClassHeadingForm { Teams, Registered };
// Large font: a rule, the class name, "Lag:" and the number of teams at tab 66 (or, Registered,
// " Anmälda:" in the medium font at tab 38), a rule.
void PrintClassHeading(print::ReportWriter& w, const league::KlassRec& klass,
                       ClassHeadingForm form = ClassHeadingForm::Teams);
// "LgNr", " Lagnamn"; then in the small font " Nr Namn", " Adress", " AdrOrt", " Telefon" and a
// blank line. title: the class name.
void PrintTeamListHeadings(print::ReportWriter& w, const std::string& title);
// The team line (number, name, ranking number) and one small line per person, then a rule.
void PrintTeamBlock(print::ReportWriter& w, const LeagueData& data, const league::KVRec& team,
                    const std::string& title);

// ---- Display rows

// "--"; (empty, organiser, empty, competition name); per contact (name, empty, "Tfn: " phone).
void PutContactsRows(DisplayGrid& g, const LeagueData& data);
// (empty, class name, empty, number of teams in 3).
void PutClassRow(DisplayGrid& g, const league::KlassRec& klass);
// "LgNr" / "Lagnamn" and "Nr" / "Namn" / "Adress" / "AdrOrt" / "Telefon".
void PutTeamListHeaderRows(DisplayGrid& g);
// (number in 4, name, ranking number when not 0), then one row per person.
void PutTeamRows(DisplayGrid& g, const LeagueData& data, const league::KVRec& team);

}  // namespace ligora::reports
