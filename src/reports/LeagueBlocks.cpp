/*
 * Turns a LeagueData copy into the model values the league reports share: contacts, team persons,
 * class, team and play time. Names go through LeagueData::Shown. The values are then laid out in
 * two ways: as printed blocks through the report writer, and as rows of a display grid. The print
 * and put functions only format values they are given and read no records. Each printed block
 * pushes a font on entry and pops it before returning.
 */
#include "reports/LeagueBlocks.h"

#include "common/Cp1252.h"
#include "common/TextUtils.h"

namespace ligora::reports {

// ---- Facts

std::vector<Contact> Contacts(const LeagueData& data) {
  std::vector<Contact> out;
  for (int k = 1; k <= 4; ++k) {
    const league::TAdress a = data.info().Kontakt(k);
    Contact c{data.Shown(a.lines[0]), a.lines[3]};
    if (!c.name.empty() || !c.telephone.empty()) out.push_back(std::move(c));
  }
  return out;
}

std::vector<TeamPerson> TeamPersons(const LeagueData& data, const league::KVRec& team) {
  std::vector<TeamPerson> out;
  // A person whose four address lines are all empty is skipped. Persons 1 to kMaxPersons are
  // labelled IntToStrS(i, 2). Person 0 is labelled "LL" and is added last, after the numbered
  // persons.
  auto add = [&](int i) {
    const league::TAdress& a = team.Person(i).adress;
    if (a.lines[0].empty() && a.lines[1].empty() && a.lines[2].empty() && a.lines[3].empty())
      return;
    out.push_back({i == 0 ? std::string("LL") : IntToStrS(i, 2), data.Shown(a.lines[0]), a.lines[1],
                   a.lines[2], a.lines[3]});
  };
  for (int i = 1; i <= league::kMaxPersons; ++i) add(i);
  add(0);
  return out;
}

ModelClass ModelClassOf(const league::KlassRec& klass, int32_t rec) {
  return {rec, klass.Lnr(), klass.Bet(), klass.lagCount()};
}

ModelTeam ModelTeamOf(const LeagueData& data, int32_t rec, bool withPersons) {
  ModelTeam m;
  m.rec = rec;
  const league::KVRec* t = data.team(rec);
  // When the team record is absent, only rec is set and `found` keeps its default, so callers can
  // tell the missing team apart.
  if (!t) return m;
  m.found = true;
  m.classRec = t->ClassNdx();
  // className stays empty when the team's class record is absent.
  if (const league::KlassRec* k = data.klass(m.classRec)) m.className = k->Bet();
  m.number = t->iSNr();
  m.numberText = t->Snr();
  m.storedName = t->Klubb();
  m.name = data.Shown(m.storedName);
  m.rankingNumber = t->RNr();
  // The persons are read only when asked for, since TeamPersons walks every person slot of the
  // team.
  if (withPersons) m.persons = TeamPersons(data, *t);
  return m;
}

ModelPlayTime ModelPlayTimeOf(const league::GameRec& game, int32_t rec) {
  ModelPlayTime m;
  m.rec = rec;
  m.dateTid = game.DateTid();
  // The first 10 characters of DateTid are the date. Everything from index 11 on is the time, and
  // the character at index 10 is dropped. A text of 11 characters or fewer gives an empty time.
  m.date = Cut(m.dateTid, 10);
  m.time = m.dateTid.size() > 11 ? m.dateTid.substr(11) : std::string();
  m.arena = game.Arena();
  m.chief = game.Chief();
  return m;
}

std::string DisplayCaption(const std::string& programFolder, const std::string& kind,
                           const std::string& competition, const std::string& today) {
  // Nothing is inserted between kind and competition, so kind must carry its own trailing
  // separator. For example, ("LigoRW64", "Laglista ", "Cup", today) gives "LigoRW64: Laglista Cup
  // " followed by today.
  return programFolder + ": " + kind + competition + " " + today;
}

// ---- Printed blocks

void PrintCompetitionHeading(print::ReportWriter& w, const std::string& organiser,
                             const std::string& competition) {
  w.PushFont('B');
  // Both lines are reserved at once, so the organiser and the competition name end up on the same
  // page.
  w.ReserveLines("", 2);
  w.PrintLine(organiser);
  w.PrintLine(competition);
  w.RuleLine();
  w.RuleLine();
  w.PopFont();
}

void PrintContactsBlock(print::ReportWriter& w, const ReportModel& m) {
  w.PushFont('B');
  // Reserves one line for the organiser and competition line plus one line per contact.
  w.ReserveLines("", static_cast<double>(m.contacts.size()) + 1);
  w.RuleLine();
  w.PrintLine(m.organiser + " " + m.competition);
  for (const Contact& c : m.contacts)
    w.PrintLine(c.telephone.empty() ? c.name : c.name + "  Tfn: " + c.telephone);
  w.RuleLine();
  w.PopFont();
}

void PrintClassHeading(print::ReportWriter& w, const ModelClass& klass, ClassHeadingForm form) {
  w.PushFont('B');
  w.RuleLine();
  w.ReserveLines("", 1);
  w.PrintText(klass.name);
  // Teams puts the count at tab 66 in the large font. Registered switches to 'N' and uses tab 38,
  // then pops back before the line ends.
  if (form == ClassHeadingForm::Teams) {
    w.TabTo(66);
    w.PrintText("Lag:" + IntToStrS(klass.teamCount, 3));
  } else {
    w.PushFont('N');
    w.TabTo(38);
    w.PrintText(ansi(" Anmälda:") + IntToStrS(klass.teamCount, 3));
    w.PopFont();
  }
  w.PrintLine();
  w.RuleLine();
  w.PopFont();
}

void PrintTeamListHeadings(print::ReportWriter& w, const std::string& title) {
  w.PushFont('N');
  w.ReserveLines(title, 1);
  w.PrintText("LgNr");
  w.TabTo(7);
  w.PrintLine(" Lagnamn");
  w.PopFont();
  w.PushFont('S');
  // Two small lines are reserved: the column headings and the blank line that follows them.
  w.ReserveLines(title, 2);
  w.TabTo(7);
  w.PrintText(" Nr Namn");
  w.TabTo(40);
  w.PrintText(" Adress");
  w.TabTo(64);
  w.PrintText(" AdrOrt");
  w.TabTo(88);
  w.PrintLine(" Telefon");
  w.PrintLine();
  w.PopFont();
}

void PrintTeamBlock(print::ReportWriter& w, const ModelTeam& team, const std::string& title) {
  const std::vector<TeamPerson>& persons = team.persons;
  // The persons' room first, so a break never parts the team line from its persons.
  w.PushFont('S');
  if (!persons.empty()) w.ReserveLines(title, static_cast<double>(persons.size()));
  w.PopFont();
  w.PushFont('N');
  w.ReserveLines(title, 1);
  w.PrintText(IntToStrS(team.number, 4));
  w.TabTo(7);
  // The name goes through PrintTextBefore with 40, the tab the ranking number is printed at, only
  // when a ranking number follows. Otherwise the plain PrintText is used.
  if (team.rankingNumber != 0)
    w.PrintTextBefore(" " + team.name, 40);
  else
    w.PrintText(" " + team.name);
  if (team.rankingNumber != 0) {
    w.TabTo(40);
    w.PrintText(IntToStrS(team.rankingNumber, 3));
  }
  w.PrintLine();
  w.PopFont();
  w.PushFont('S');
  // The person columns use tabs 7, 40, 64 and 88, the same tabs as the headings in
  // PrintTeamListHeadings.
  for (const TeamPerson& p : persons) {
    w.TabTo(7);
    w.PrintTextBefore(" " + p.number + " " + p.name, 40);
    w.TabTo(40);
    w.PrintTextBefore(" " + p.address, 64);
    w.TabTo(64);
    w.PrintTextBefore(" " + p.town, 88);
    w.TabTo(88);
    w.PrintLine(" " + p.telephone);
  }
  w.PopFont();
  w.RuleLine();
}

// ---- Display rows

void PutContactsRows(DisplayGrid& g, const ReportModel& m) {
  // EndRow(text) adds text as the row's last cell. So "--" is a one-cell row, and the organiser
  // row has four cells.
  g.EndRow("--");
  g.PutCell("");
  g.PutCell(m.organiser);
  g.PutCell("");
  g.EndRow(m.competition);
  for (const Contact& c : m.contacts) {
    g.PutCell(c.name);
    g.PutCell("");
    // A contact without a telephone gives a two-cell row.
    if (!c.telephone.empty()) g.PutCell("Tfn: " + c.telephone);
    g.EndRow();
  }
}

void PutClassRow(DisplayGrid& g, const ModelClass& klass) {
  g.PutCell("");
  g.PutCell(klass.name);
  g.PutCell("");
  g.EndRow(IntToStrS(klass.teamCount, 3));
}

void PutTeamListHeaderRows(DisplayGrid& g) {
  g.PutCell("LgNr");
  g.EndRow("Lagnamn");
  for (const char* h : {"Nr", "Namn", "Adress", "AdrOrt"}) g.PutCell(h);
  g.EndRow("Telefon");
}

void PutTeamRows(DisplayGrid& g, const ModelTeam& team) {
  g.PutCell(IntToStrS(team.number, 4));
  g.PutCell(team.name);
  // The team row always has three cells; the third is empty when rankingNumber is 0.
  g.EndRow(team.rankingNumber != 0 ? IntToStrS(team.rankingNumber, 3) : std::string());
  for (const TeamPerson& p : team.persons) {
    g.PutCell(p.number);
    g.PutCell(p.name);
    g.PutCell(p.address);
    g.PutCell(p.town);
    g.EndRow(p.telephone);
  }
}

}  // namespace ligora::reports
