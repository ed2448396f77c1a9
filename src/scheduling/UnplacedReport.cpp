/*
 * Prints the unplaced list through the report writer. A title block gives the organiser,
 * competition and schedule file; then come the matches per class, each class with a bold heading
 * and small column titles. A class group is the run of consecutive matches with one klass value,
 * so it relies on ListUnplaced's class order keeping each class together. An abort stops both
 * loops, yet the report is still closed.
 */
#include "scheduling/UnplacedReport.h"

#include "common/Cp1252.h"
#include "common/TextUtils.h"

namespace ligora::scheduling {
namespace {

// Character columns of a match's line: placeholder, home team, away team; the reason goes
// under the home team.
constexpr int kTabs[] = {1, 14, 50};

std::string quoted(const std::string& s) {
  return "\"" + s + "\"";
}

void printClassHeading(print::ReportWriter& w, const std::string& name, size_t count) {
  w.PushFont('B');
  w.RuleLine();
  w.ReserveLines("", 1);
  w.PrintText(name.empty() ? ansi("(utan klass)") : name);
  w.TabTo(kTabs[2]);
  w.PrintLine("Matcher:" + IntToStrS(static_cast<int64_t>(count), 4));
  w.RuleLine();
  w.PopFont();
  // The headings in the small font over the columns of the medium one.
  const int charWidth = w.averageCharWidth();
  w.PushFont('S');
  w.ReserveLines("", 1);
  const char* headings[] = {"ändrtid", "hemmalag", "bortalag"};
  for (size_t i = 0; i < 3; ++i) {
    w.MoveToX(kTabs[i] * charWidth);
    w.PrintText(ansi(headings[i]));
  }
  w.PrintLine();
  w.PopFont();
}

}  // namespace

bool PrintUnplaced(print::ReportWriter& w, const print::PrintSetting& setting,
                   QPagedPaintDevice* device, print::ReportProgress* progress,
                   const UnplacedReport& report) {
  const std::string title = "ej placerade matcher";
  if (!w.OpenReport(title, setting, device, progress)) return false;
  w.ShowStatus(1, title);
  w.PrintTitle("Ej placerade matcher");
  w.PushFont('B');
  w.ReserveLines("", 2);
  w.PrintLine(report.arr);
  w.PrintLine(report.tvl);
  w.PopFont();
  w.ReserveLines("", 2);
  w.PrintLine(ansi("Spelfördelning ") + quoted(report.outFile) + " " + report.drawn);
  w.PrintLine(UnplacedSummary(report.matches.size()));
  w.RuleLine();

  const auto& list = report.matches;
  const int total = static_cast<int>(list.size());
  // i advances only in the inner loop. Once an abort stops that loop, the outer condition stops as
  // well.
  for (size_t i = 0; i < list.size() && !w.IsAborted();) {
    // One class: the matches that follow with its entry.
    size_t end = i;
    while (end < list.size() && list[end].klass == list[i].klass) ++end;
    const std::string& name = list[i].className;
    w.ShowStatus(2, "Klass: " + quoted(name));
    w.ReserveLines("", 1);
    w.PrintLine();
    w.FitsLines(true, 6);
    printClassHeading(w, name, end - i);
    for (; i < end && !w.IsAborted(); ++i) {
      const UnplacedMatch& m = list[i];
      // Two lines are reserved per match, one for its cells and one for its reason.
      w.ReserveLines(name, 2);
      const std::string cells[] = {m.playTime, TeamText(m.home), TeamText(m.away)};
      for (size_t k = 0; k < 3; ++k) {
        w.TabTo(kTabs[k]);
        w.PrintText(cells[k]);
      }
      w.PrintLine();
      w.TabTo(kTabs[1]);
      w.PrintLine(ReasonText(m));
      // The count runs over all matches, not per class, so progress goes from 1 to total across
      // the whole report.
      w.ShowCount(static_cast<int>(i) + 1, total);
    }
  }
  w.PrintClosingPictures();
  w.CloseReport(false);
  // True even after an abort; false only when OpenReport fails.
  return true;
}

}  // namespace ligora::scheduling
