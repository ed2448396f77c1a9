#pragma once
// The building blocks that the league reports, displays, match protocols, labels and team mails
// share: the competition heading, the contacts, the class heading, the team-list headings and
// the team block, each in its printed form (through the report writer, in character columns of
// the report fonts) and its display form (cells of a display grid).
//
// Printed blocks reserve room before every line; `title` is what a page break caused by one of
// their lines shows in the footer and continuation header. They leave the font as they found it.
// The blocks take the values of the report model (ReportModel.h); names of teams and persons
// are in their display form (LeagueData::Shown). Texts are cp1252.
#include <string>
#include <vector>

#include "league/Records.h"
#include "print/ReportWriter.h"
#include "reports/DisplayGrid.h"
#include "reports/LeagueData.h"
#include "reports/ReportModel.h"

namespace ligora::reports {

// ---- Facts

// The contacts (1..4, in order) that have a name or a telephone.
std::vector<Contact> Contacts(const LeagueData& data);

// The persons of a team with any of name, address, postal town or telephone filled.
std::vector<TeamPerson> TeamPersons(const LeagueData& data, const league::KVRec& team);

// The class, the team (persons only when asked for) and the play time as the model holds them.
ModelClass ModelClassOf(const league::KlassRec& klass, int32_t rec);
ModelTeam ModelTeamOf(const LeagueData& data, int32_t rec, bool withPersons = false);
ModelPlayTime ModelPlayTimeOf(const league::GameRec& game, int32_t rec);

// The display caption: program folder, ": ", the kind text, the competition name, a blank and
// today's date (YYYY-MM-DD).
std::string DisplayCaption(const std::string& programFolder, const std::string& kind,
                           const std::string& competition, const std::string& today);

// ---- Printed blocks

// Large font: organiser, competition name, two rules.
void PrintCompetitionHeading(print::ReportWriter& w, const std::string& organiser,
                             const std::string& competition);
inline void PrintCompetitionHeading(print::ReportWriter& w, const LeagueData& data) {
  PrintCompetitionHeading(w, data.info().Arr(), data.info().Tvl());
}
// Large font: a rule, organiser and competition name, one line per contact, a rule.
void PrintContactsBlock(print::ReportWriter& w, const ReportModel& m);
enum class ClassHeadingForm { Teams, Registered };
// Large font: a rule, the class name, "Lag:" and the number of teams at tab 66 (or, Registered,
// " Anmälda:" in the medium font at tab 38), a rule.
void PrintClassHeading(print::ReportWriter& w, const ModelClass& klass,
                       ClassHeadingForm form = ClassHeadingForm::Teams);
// "LgNr", " Lagnamn"; then in the small font " Nr Namn", " Adress", " AdrOrt", " Telefon" and a
// blank line. title: the class name.
void PrintTeamListHeadings(print::ReportWriter& w, const std::string& title);
// The team line (number, name, ranking number) and one small line per person, then a rule.
void PrintTeamBlock(print::ReportWriter& w, const ModelTeam& team, const std::string& title);

// ---- Display rows

// "--"; (empty, organiser, empty, competition name); per contact (name, empty, "Tfn: " phone).
void PutContactsRows(DisplayGrid& g, const ReportModel& m);
// (empty, class name, empty, number of teams in 3).
void PutClassRow(DisplayGrid& g, const ModelClass& klass);
// "LgNr" / "Lagnamn" and "Nr" / "Namn" / "Adress" / "AdrOrt" / "Telefon".
void PutTeamListHeaderRows(DisplayGrid& g);
// (number in 4, name, ranking number when not 0), then one row per person.
void PutTeamRows(DisplayGrid& g, const ModelTeam& team);

}  // namespace ligora::reports
