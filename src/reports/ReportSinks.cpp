/*
 * Renders a ReportModel on paper through a ReportWriter and into a DisplayGrid. PrintReportModel
 * opens one writer report per part and prints the title, the competition heading, the rows, the
 * contacts and the closing pictures. The rows come from PrintRows, and DisplayOfReportModel feeds
 * every part to PutRows. Both switch over the row kinds and let the report kind choose the layout.
 * PrintRows carries state from row to row: the current class, the counters for the status lines,
 * and the title a page break inside a team block repeats. On paper, the small font pushed at a
 * ScheduleHeading is popped at the next Counts row, so every schedule must end in Counts.
 */
#include "reports/ReportSinks.h"

#include <optional>

#include "common/Cp1252.h"
#include "common/TextUtils.h"
#include "reports/LeagueBlocks.h"

namespace ligora::reports {
namespace {

using R = LeagueReport;

// Adds the quotes with no escaping, so a name that holds a quote prints as it is.
std::string Quote(const std::string& s) {
  return "\"" + s + "\"";
}

std::string CountsText(const ModelCounts& c) {
  return "Antal matcher:" + IntToStrS(c.matches, 3) + " spelade:" + IntToStrS(c.played, 3) +
         " kvar:" + IntToStrS(c.unplayed, 3);
}

std::string TotalsText(const ModelCounts& c) {
  return "Antal spelade:" + IntToStrS(c.played, 4) + " kvar:" + IntToStrS(c.unplayed, 4);
}

// A team record that couldn't be read shows the given placeholder text instead of its empty name.
std::string NameOr(const ModelTeam& t, const char* missing) {
  return t.found ? t.name : std::string(missing);
}

// ---- Paper

// The tab of each schedule column (kScheduleHeadings); the result's only when played.
constexpr int kScheduleTabs[] = {1, 13, 34, 40, 72, 104};

void PrintScheduleHeadings(print::ReportWriter& w, const std::string& title, bool withResult) {
  // Every printed line is preceded by ReserveLines with the block's title, so a page break inside
  // a team block repeats it.
  w.ReserveLines(title, 1);
  w.PrintText(kScheduleHeadings[0]);
  // Prints five headings, or six with the result column. The first sits at the line start with no
  // tab.
  for (size_t i = 1; i < (withResult ? 6u : 5u); ++i) {
    w.TabTo(kScheduleTabs[i]);
    w.PrintText(std::string(" ") + kScheduleHeadings[i]);
  }
  w.PrintLine();
  if (!withResult) return;
  w.ReserveLines(title, 1);
  w.PrintLine();
}

void PrintScheduleRow(print::ReportWriter& w, const ScheduleRow& r, bool withResult) {
  const std::string cells[] = {r.numberText(),       " " + r.dateTid, " " + r.opponentSnr,
                               " " + r.opponentName, " " + r.chief,   " " + r.resultText()};
  // The result cell is printed only when the column is on and the match was played. An unplayed
  // row ends at the chief.
  const size_t n = withResult && r.played ? 6u : 5u;
  for (size_t i = 0; i < n; ++i) {
    w.TabTo(kScheduleTabs[i]);
    // A field keeps to its column: a long name is cut before the next one.
    if (i + 1 < n)
      w.PrintTextBefore(cells[i], kScheduleTabs[i + 1]);
    else
      w.PrintText(cells[i]);
  }
  w.PrintLine();
}

// "  .  .  ." filling the line up to 64 characters.
std::string DottedLeader(size_t lineLength) {
  // Built once: "  ." repeated and cut to 58 characters.
  static const std::string run = [] {
    std::string s;
    while (s.size() < 58) s += "  .";
    return s.substr(0, 58);
  }();
  // Pads a line to 64 characters. A 40-character pairing gets 24 characters of leader. Because
  // substr clamps at 58, a line under 6 characters gets all 58, and one of 64 or more gets none.
  return lineLength >= 64 ? std::string() : run.substr(0, 64 - lineLength);
}

// " 12 Home team <-> 13 Away team": each side cut to 29 characters.
std::string ResultPairing(const ModelMatch& m) {
  // At most 1 + 29 + 5 + 29 = 64 characters, the length DottedLeader fills to.
  return " " + Cut(m.home.numberText + " " + m.home.name, 29) + " <-> " +
         Cut(m.away.numberText + " " + m.away.name, 29);
}

// A match of the series schedule: class, (time), number and teams, the result at 60.
void PrintSeriesMatch(print::ReportWriter& w, const ModelMatch& m, bool allClasses) {
  std::string line = PadRight(m.home.className, ' ', 23) + " ";
  // Only with some classes picked does each line carry its own time. The play time heading then
  // shows just the date.
  if (!allClasses) line += PadRight(m.time.time, ' ', 7);
  line += IntToStrS(m.number, 4) + " " + NameOr(m.home, "Felifilenkanejfinnaklubb") + " <-> " +
          NameOr(m.away, "Felifilenkanejfinnaklubb");
  // Padding to 60 characters puts every result in the same place after two blanks.
  line = PadRight(line, ' ', 60);
  if (m.played) line += "  " + IntToStrS(m.homeGoals, 2) + "-" + IntToStrS(m.awayGoals, 2);
  w.PushFont('S');
  w.ReserveLines("", 1);
  w.TabTo(allClasses ? 5 : 3);
  w.PrintLine(line);
  w.PopFont();
}

void PrintResultMatch(print::ReportWriter& w, const ModelMatch& m) {
  const std::string line = ResultPairing(m);
  w.ReserveLines("", 1);
  w.TabTo(5);
  if (m.played) {
    // A played match has its text cut before column 69 and the score printed there. An unplayed
    // one keeps the whole dotted leader.
    w.PrintTextBefore(line + DottedLeader(line.size()), 69);
    w.TabTo(69);
    w.PrintText(" " + IntToStrS(m.homeGoals, 2) + "-" + IntToStrS(m.awayGoals, 2));
  } else {
    w.PrintText(line + DottedLeader(line.size()));
  }
  w.PrintLine();
}

void PrintStandingsHeading(print::ReportWriter& w) {
  // Two lines are reserved, one for the blank line and one for the headings, so they don't split
  // across pages.
  w.ReserveLines("", 2);
  w.PrintLine();
  const std::pair<int, const char*> headings[] = {{31, "Spe"}, {38, "Vun"},     {44, "Oav"},
                                                  {50, "För"}, {58, "Differ."}, {70, "Poäng"}};
  w.PrintText("Lagnamn");
  for (const auto& [tab, text] : headings) {
    w.TabTo(tab);
    w.PrintText(ansi(text));
  }
  w.PrintLine();
}

void PrintStanding(print::ReportWriter& w, const ModelStanding& s) {
  w.ReserveLines("", 1);
  // The standings print the stored name, cut before the first number column.
  w.PrintTextBefore(s.team.storedName, 31);
  w.TabTo(31);
  w.PrintText(IntToStrS(s.played, 2));
  w.TabTo(38);
  w.PrintText(IntToStrS(s.won, 2));
  w.TabTo(44);
  w.PrintText(IntToStrS(s.drawn, 2));
  w.TabTo(50);
  w.PrintText(IntToStrS(s.lost, 2));
  w.TabTo(58);
  w.PrintText(IntToStrS(s.goalsFor, 3) + "-" + IntToStrS(s.goalsAgainst, 3));
  w.TabTo(70);
  w.PrintLine(IntToStrS(s.points, 2));
}

// The picked classes' names, as many to a line as the column takes.
void PrintClassList(print::ReportWriter& w, const std::vector<std::string>& names) {
  std::string line;
  for (const std::string& name : names) {
    // A name goes on the current line unless the line, one blank and the name exceed the column.
    // For example, with 20 characters, "Div 1 Div 2" (11) plus " Junior A" gives exactly 20 and
    // still fits.
    if (!line.empty() && static_cast<int>(line.size() + 1 + name.size()) > w.CharsPerColumn()) {
      w.ReserveLines("", 1);
      w.PrintLine(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + name;
  }
  if (!line.empty()) {
    w.ReserveLines("", 1);
    w.PrintLine(line);
  }
  // Two rules separate the class list from the play times.
  w.RuleLine();
  w.RuleLine();
}

// Gives the totals behind the "n of m" progress counts.
int CountRows(const ReportPart& part, RowKind kind) {
  int n = 0;
  for (const ReportRow& row : part.rows) n += row.kind == kind;
  return n;
}

// The rows of one part, between the report's heading and its contacts.
void PrintRows(print::ReportWriter& w, const ReportModel& m, const ReportPart& part) {
  const R r = m.report;
  const int classes = CountRows(part, RowKind::ClassHeading);
  const int times = CountRows(part, RowKind::PlayTime);
  int classNo = 0, teamNo = 0, timeNo = 0;
  ModelClass cls;
  // What a page break in a team's block shows: "class: team" in the matches left, the team's
  // name in its schedule.
  std::string title;
  for (const ReportRow& row : part.rows) {
    // Checked before each row, so a cancelled job stops mid-part.
    if (w.IsAborted()) break;
    switch (row.kind) {
      case RowKind::ClassList:
        PrintClassList(w, row.classNames);
        break;
      case RowKind::ClassHeading:
        cls = row.cls;
        teamNo = 0;
        // Lagspelprogram prints a plain heading with no progress, resultat the registered form,
        // and the team-list reports also step the class counter.
        if (r == R::Lagspelprogram) {
          PrintClassHeading(w, row.cls);
        } else if (r == R::Resultat) {
          PrintClassHeading(w, row.cls, ClassHeadingForm::Registered);
          w.ShowStatus(2, "Klass^: " + Quote(cls.name));
        } else {
          w.ShowCount(++classNo, classes);
          w.ShowStatus(2, "Klass^: " + Quote(cls.name));
          w.FitsLines(true, 13);
          PrintClassHeading(w, row.cls);
        }
        break;
      case RowKind::TeamListHeading:
        PrintTeamListHeadings(w, row.cls.name);
        break;
      case RowKind::TeamHeading:
        // teamNo restarts at every ClassHeading and is shown against the class's stored team
        // counter.
        w.ShowStatus(3, " Antal: " + IntToStrS(++teamNo, 4) + " [" + IntToStrS(cls.teamCount, 4) +
                            "]");
        if (r == R::Lagspelprogram) {
          title = row.team.name;
          PrintTeamBlock(w, row.team, title);
        } else {
          title = cls.name + ": " + row.team.name;
          // Here the block itself is titled with the class name, while a page break later in the
          // block repeats "class: team".
          PrintTeamBlock(w, row.team, cls.name);
        }
        break;
      case RowKind::ScheduleHeading:
        // This small font stays on through the schedule rows until the team's Counts row pops it.
        w.PushFont('S');
        PrintScheduleHeadings(w, title, row.withResult);
        break;
      case RowKind::ScheduleRow:
        // Two lines are reserved with the result column, since an empty line follows each such
        // row.
        w.ReserveLines(title, row.withResult ? 2 : 1);
        PrintScheduleRow(w, row.schedule, row.withResult);
        if (row.withResult) w.PrintLine();  // a schedule of its own has room between matches
        break;
      case RowKind::Counts:
        w.PopFont();
        if (r == R::Lagspelprogram) {
          w.ShowStatus(2, "Klass: " + part.cls.name);
          // In lagspelprogram a team with no matches gets no count line and no rule.
          if (row.counts.matches > 0) {
            w.ReserveLines(title, 1);
            w.PrintLine(CountsText(row.counts));
            w.RuleLine();
          }
        } else {
          w.ReserveLines(title, 1);
          w.PrintLine(CountsText(row.counts));
          w.RuleLine();
          w.ReserveLines(title, 1);
          w.PrintLine();
        }
        break;
      case RowKind::ClassEnd:
        w.ReserveLines("", 2);
        w.PrintLine();
        w.PrintLine();
        break;
      case RowKind::Totals:
        w.ReserveLines("", 1);
        w.PrintLine(TotalsText(row.counts));
        break;
      case RowKind::PlayTime:
        // A resultat play time is just its date-time line. It does not step the play-time counter.
        if (r == R::Resultat) {
          w.ShowStatus(3, "Speldag: " + Quote(row.time.dateTid));
          w.ReserveLines("", 1);
          w.PrintLine(row.time.dateTid);
          break;
        }
        w.ShowCount(++timeNo, times);
        w.ShowStatus(2, "Speltid " + Quote(row.time.dateTid));
        if (row.dayChanged) w.RuleLine();
        // The size passed is the matches plus one for a shown heading: 4 matches under a heading
        // give 5.0.
        w.FitsLines(true, row.matchCount + (row.showHeading ? 1.0 : 0.0));
        if (row.showHeading) {
          w.ReserveLines("", 1);
          // With some classes picked, the date is enough here because each match line prints its
          // own time.
          w.PrintText(m.allClasses ? row.time.dateTid : row.time.date);
          w.TabTo(20);
          w.PrintLine(" " + row.time.chief);
        }
        break;
      case RowKind::Match:
        if (r == R::Resultat)
          PrintResultMatch(w, row.match);
        else
          PrintSeriesMatch(w, row.match, m.allClasses);
        break;
      case RowKind::PlayTimeEnd:
        // For seriespelprogram with some classes picked, play times are separated only by the rule
        // printed on a change of day or chief.
        if (r == R::Resultat || m.allClasses) w.RuleLine();
        break;
      case RowKind::PlayedHeading:
        w.ReserveLines("", 1);
        w.PrintLine("Spelade matcher...");
        w.RuleLine();
        break;
      case RowKind::StandingsHeading:
        PrintStandingsHeading(w);
        break;
      case RowKind::Standing:
        PrintStanding(w, row.standing);
        break;
      case RowKind::RulesLine:
        w.ReserveLines("", 1);
        w.PrintLine(row.text);
        break;
      case RowKind::UnplayedHeading:
        w.ReserveLines("", 2);
        w.PrintLine();
        w.PrintLine();
        w.RuleLine();
        w.ReserveLines("", 1);
        w.PrintLine("Kommande/kvarvarande matcher...");
        w.RuleLine();
        break;
    }
  }
}

// The name a report is opened under, its status line and its printed title.
struct PaperTitles {
  std::string job, status, title;
};

// Every report but lagspelprogram uses fixed names. That one names each part after its team, so
// each team's report has its own job name.
PaperTitles TitlesOf(const ReportModel& m, const ReportPart& part) {
  switch (m.report) {
    case R::Haltmatcher:
      return {Quote("kvar-att-spela"), "kvar-att-spela", Quote("Kvar att spela")};
    case R::Laglista:
      return {"laglista", "Laglista klassvis", "Laglista.."};
    case R::Lagspelprogram: {
      const std::string title = "spelpgm: " + Quote(league::GemenName(part.team.storedName));
      return {title, title, title};
    }
    case R::Seriespelprogram:
      return {"spelschema", "Spelschema", "spelschema.."};
    case R::Resultat:
      return {"resultat", "resultat", "Resultattabell.."};
  }
  return {};
}

// ---- Grid

void PutScheduleHeader(DisplayGrid& g, bool withResult) {
  const size_t n = withResult ? 6 : 5;
  for (size_t i = 0; i + 1 < n; ++i) g.PutCell(kScheduleHeadings[i]);
  g.EndRow(kScheduleHeadings[n - 1]);
}

void PutScheduleRow(DisplayGrid& g, const ScheduleRow& r, bool withResult) {
  g.PutCell(r.numberText());
  g.PutCell(r.dateTid);
  g.PutCell(r.opponentSnr);
  g.PutCell(r.opponentName);
  g.PutCell(r.chief);
  // Unlike paper, the grid fills the result cell whenever the column is on, played or not, with
  // what resultShort gives.
  g.EndRow(withResult ? r.resultShort() : std::string());
}

void PutCounts(DisplayGrid& g, const ModelCounts& c) {
  g.PutCell("Antal matcher:" + IntToStrS(c.matches, 3));
  g.PutCell("spelade:" + IntToStrS(c.played, 3));
  g.EndRow("kvar:" + IntToStrS(c.unplayed, 3));
}

std::string ShortResult(const ModelMatch& m) {
  // The score has no padding: 3 and 12 give "3-12". An unplayed match gives an empty cell.
  return m.played ? std::to_string(m.homeGoals) + "-" + std::to_string(m.awayGoals)
                  : std::string();
}

void PutStandingsHeader(DisplayGrid& g) {
  for (const char* h : {"", "Lagnamn", "Spe", "Vun", "Oav"}) g.PutCell(h);
  g.PutCell(ansi("För"));
  g.PutCell("Differ.");
  g.EndRow(ansi("Poäng"));
}

void PutStanding(DisplayGrid& g, const ModelStanding& s) {
  // The grid has a place column that paper lacks. Place 0 leaves it empty.
  g.PutCell(s.place > 0 ? IntToStrS(s.place, 3) : std::string());
  g.PutCell(s.team.storedName);
  g.PutCell(IntToStrS(s.played, 2));
  g.PutCell(IntToStrS(s.won, 2));
  g.PutCell(IntToStrS(s.drawn, 2));
  g.PutCell(IntToStrS(s.lost, 2));
  g.PutCell(IntToStrS(s.goalsFor, 3) + "-" + IntToStrS(s.goalsAgainst, 3));
  g.EndRow(IntToStrS(s.points, 2));
}

void PutRows(DisplayGrid& g, const ReportModel& m, const ReportPart& part) {
  const R r = m.report;
  // Each team's part opens with an empty row and the quoted name, since its TeamHeading adds
  // nothing below.
  if (r == R::Lagspelprogram) {
    g.EndRow();
    g.EndRow(Quote(league::GemenName(part.team.storedName)));
  }
  for (const ReportRow& row : part.rows) {
    switch (row.kind) {
      case RowKind::ClassList:
        for (const std::string& name : row.classNames) g.PutCell(name);
        g.EndRow();
        break;
      case RowKind::ClassHeading:
        // Only the team-list reports put an empty row before a class.
        if (r == R::Haltmatcher || r == R::Laglista) g.EndRow();
        PutClassRow(g, row.cls);
        break;
      case RowKind::TeamListHeading:
        PutTeamListHeaderRows(g);
        break;
      case RowKind::TeamHeading:
        if (r == R::Lagspelprogram) break;  // named above the class
        PutTeamRows(g, row.team);
        if (r == R::Laglista) g.EndRow();
        break;
      case RowKind::ScheduleHeading:
        PutScheduleHeader(g, row.withResult);
        break;
      case RowKind::ScheduleRow:
        PutScheduleRow(g, row.schedule, row.withResult);
        break;
      case RowKind::Counts:
        // The empty first cell shifts haltmatcher's counts one column to the right.
        if (r == R::Haltmatcher) g.PutCell("");
        PutCounts(g, row.counts);
        break;
      case RowKind::ClassEnd:
        g.EndRow();
        g.EndRow(r == R::Laglista ? "--" : "");
        break;
      case RowKind::Totals:
        g.PutCell("Antal spelade:" + IntToStrS(row.counts.played, 4));
        g.EndRow(" kvar:" + IntToStrS(row.counts.unplayed, 4));
        break;
      case RowKind::PlayTime:
        if (r == R::Resultat) {
          g.EndRow(row.time.dateTid);
        } else if (row.showHeading) {
          g.PutCell(m.allClasses ? row.time.dateTid : row.time.date);
          g.EndRow(row.time.chief);
        }
        break;
      case RowKind::Match: {
        const ModelMatch& x = row.match;
        if (r == R::Resultat) {
          g.PutCell("");
          g.PutCell(x.home.numberText);
          g.PutCell(x.home.name);
          g.PutCell("<->");
          g.PutCell(x.away.numberText);
          g.PutCell(x.away.name);
        } else {
          g.PutCell(IntToStrS(x.number, 4));
          g.PutCell(x.home.className);
          g.PutCell(NameOr(x.home, "Felifilenkanejfinnalag"));
          g.PutCell(" - ");
          g.PutCell(NameOr(x.away, "Felifilenkanejfinnalag"));
        }
        g.EndRow(ShortResult(x));
        break;
      }
      case RowKind::PlayTimeEnd:
        // Resultat play times have no closing row in the grid.
        if (r != R::Resultat) g.EndRow();
        break;
      case RowKind::PlayedHeading:
        g.PutCell(row.cls.name);
        g.EndRow("Spelade matcher...");
        break;
      case RowKind::StandingsHeading:
        g.EndRow("--");
        PutStandingsHeader(g);
        break;
      case RowKind::Standing:
        PutStanding(g, row.standing);
        break;
      case RowKind::RulesLine:  // under the team names
        g.PutCell("");
        g.EndRow(row.text);
        break;
      case RowKind::UnplayedHeading:
        g.PutCell("--");
        g.PutCell(row.cls.name);
        g.EndRow("Kvarvarande matcher...");
        break;
    }
  }
}

std::string DisplayKind(const ReportModel& m) {
  switch (m.report) {
    case R::Haltmatcher:
      return Quote("kvar-att-spela") + ": ";
    case R::Laglista:
      return "laglista klassvis: ";
    case R::Lagspelprogram:
      return "spelprogram: ";
    case R::Seriespelprogram:
      return "spelschema: ";
    case R::Resultat:
      // The caption names only the first part's class, even when several classes were picked.
      return "resultattabell: " + (m.parts.empty() ? std::string() : m.parts.front().cls.name) +
             ": ";
  }
  return {};
}

}  // namespace

bool PrintReportModel(const ReportModel& m, print::ReportWriter& w,
                      const print::PrintSetting& setting, QPagedPaintDevice* device,
                      print::ReportProgress* progress, Progress* counter) {
  std::optional<ProgressScope> scope;
  // The progress scope is opened only for lagspelprogram and only when a counter is given. It
  // shows "i [n] team" for each part and can stop the run.
  if (counter && m.report == R::Lagspelprogram) scope.emplace(*counter, "spelprogram", 3, true);
  bool any = false;
  const int n = static_cast<int>(m.parts.size());
  for (int i = 0; i < n; ++i) {
    const ReportPart& part = m.parts[static_cast<size_t>(i)];
    if (scope) {
      counter->setLine(2, IntToStrS(i + 1, 4) + " [" + IntToStrS(n, 4) + "] " +
                              part.team.storedName);
      if (counter->aborted()) break;
    }
    const PaperTitles t = TitlesOf(m, part);
    // If a report fails to open, every remaining part is dropped, and the result reflects only the
    // parts already opened.
    if (!w.OpenReport(t.job, setting, device, progress)) break;
    any = true;
    w.ShowStatus(1, t.status);
    w.PrintTitle(t.title);
    PrintCompetitionHeading(w, m.organiser, m.competition);
    PrintRows(w, m, part);
    PrintContactsBlock(w, m);
    w.PrintClosingPictures();
    w.CloseReport(false);
    // A cancel during a part also ends the run, after that part's report is closed.
    if (w.IsAborted()) break;
  }
  return any;
}

DisplayGrid DisplayOfReportModel(const ReportModel& m, const std::string& programFolder,
                                 const std::string& today, int scale) {
  DisplayGrid g(DisplayCaption(programFolder, DisplayKind(m), m.competition, today), scale);
  // All parts go into one grid in order, and the contacts come once at the end.
  for (const ReportPart& part : m.parts) PutRows(g, m, part);
  PutContactsRows(g, m);
  return g;
}

}  // namespace ligora::reports
