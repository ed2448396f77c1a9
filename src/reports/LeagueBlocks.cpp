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

std::string DisplayCaption(const std::string& programFolder, const std::string& kind,
                           const LeagueData& data, const std::string& today) {
  return programFolder + ": " + kind + data.info().Tvl() + " " + today;
}

// ---- Printed blocks

void PrintCompetitionHeading(print::ReportWriter& w, const LeagueData& data) {
  w.PushFont('B');
  w.ReserveLines("", 2);
  w.PrintLine(data.info().Arr());
  w.PrintLine(data.info().Tvl());
  w.RuleLine();
  w.RuleLine();
  w.PopFont();
}

void PrintContactsBlock(print::ReportWriter& w, const LeagueData& data) {
  const std::vector<Contact> contacts = Contacts(data);
  w.PushFont('B');
  w.ReserveLines("", static_cast<double>(contacts.size()) + 1);
  w.RuleLine();
  w.PrintLine(data.info().Arr() + " " + data.info().Tvl());
  for (const Contact& c : contacts)
    w.PrintLine(c.telephone.empty() ? c.name : c.name + "  Tfn: " + c.telephone);
  w.RuleLine();
  w.PopFont();
}

void PrintClassHeading(print::ReportWriter& w, const league::KlassRec& klass,
                       ClassHeadingForm form) {
  w.PushFont('B');
  w.RuleLine();
  w.ReserveLines("", 1);
  w.PrintText(klass.Bet());
  if (form == ClassHeadingForm::Teams) {
    w.TabTo(66);
    w.PrintText("Lag:" + IntToStrS(klass.lagCount(), 3));
  } else {
    w.PushFont('N');
    w.TabTo(38);
    w.PrintText(ansi(" Anmälda:") + IntToStrS(klass.lagCount(), 3));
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

void PrintTeamBlock(print::ReportWriter& w, const LeagueData& data, const league::KVRec& team,
                    const std::string& title) {
  const std::vector<TeamPerson> persons = TeamPersons(data, team);
  // The persons' room first, so a break never parts the team line from its persons.
  w.PushFont('S');
  if (!persons.empty()) w.ReserveLines(title, static_cast<double>(persons.size()));
  w.PopFont();
  w.PushFont('N');
  w.ReserveLines(title, 1);
  w.PrintText(IntToStrS(team.iSNr(), 4));
  w.TabTo(7);
  if (team.RNr() != 0)
    w.PrintTextBefore(" " + data.Shown(team.Klubb()), 40);
  else
    w.PrintText(" " + data.Shown(team.Klubb()));
  if (team.RNr() != 0) {
    w.TabTo(40);
    w.PrintText(IntToStrS(team.RNr(), 3));
  }
  w.PrintLine();
  w.PopFont();
  w.PushFont('S');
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

void PutContactsRows(DisplayGrid& g, const LeagueData& data) {
  g.EndRow("--");
  g.PutCell("");
  g.PutCell(data.info().Arr());
  g.PutCell("");
  g.EndRow(data.info().Tvl());
  for (const Contact& c : Contacts(data)) {
    g.PutCell(c.name);
    g.PutCell("");
    if (!c.telephone.empty()) g.PutCell("Tfn: " + c.telephone);
    g.EndRow();
  }
}

void PutClassRow(DisplayGrid& g, const league::KlassRec& klass) {
  g.PutCell("");
  g.PutCell(klass.Bet());
  g.PutCell("");
  g.EndRow(IntToStrS(klass.lagCount(), 3));
}

void PutTeamListHeaderRows(DisplayGrid& g) {
  g.PutCell("LgNr");
  g.EndRow("Lagnamn");
  for (const char* h : {"Nr", "Namn", "Adress", "AdrOrt"}) g.PutCell(h);
  g.EndRow("Telefon");
}

void PutTeamRows(DisplayGrid& g, const LeagueData& data, const league::KVRec& team) {
  g.PutCell(IntToStrS(team.iSNr(), 4));
  g.PutCell(data.Shown(team.Klubb()));
  g.EndRow(team.RNr() != 0 ? IntToStrS(team.RNr(), 3) : std::string());
  for (const TeamPerson& p : TeamPersons(data, team)) {
    g.PutCell(p.number);
    g.PutCell(p.name);
    g.PutCell(p.address);
    g.PutCell(p.town);
    g.EndRow(p.telephone);
  }
}

}  // namespace ligora::reports
