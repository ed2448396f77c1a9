/*
 * Prints a sample report: a fixture list of ten divisions with ten teams each, where every team
 * meets every other team once, with made-up dates, times and results. DemoPrintSetting starts from
 * the defaults, sets two columns and a footer, and turns every closing-picture slot on at size
 * divisor 5. PrintDemoReport opens the report, prints a heading and ruled column titles for each
 * division, then one line per pairing with a progress count. It finishes with a summary line and
 * the closing pictures. The abort flag is checked between matches and between divisions.
 */
#include "print/DemoReport.h"

#include "common/Cp1252.h"
#include "common/TextUtils.h"

namespace ligora::print {
namespace {

const char* const kTeams[] = {
    "Åkersberga BK", "Östermalms IF", "Färjestads BTK",  "Växjö Pingis",
    "Göteborgs BMK", "Sundsvalls SK", "Älvsjö AIK",      "Luleå Smash",
    "Skövde IK",     "Malmö Allians", "Härnösands GoIF", "Örebro Spin",
};
constexpr int kDivisions = 10;
constexpr int kTeamsPerDivision = 10;

}  // namespace

PrintSetting DemoPrintSetting() {
  PrintSetting s = DefaultPrintSetting();
  s.columns = 2;
  s.footerText = ansi("ligora utskriftsprov");
  for (auto& p : s.pictures) {
    p.active = true;
    p.sizeDivisor = 5;
  }
  return s;
}

bool PrintDemoReport(ReportWriter& w, const PrintSetting& setting, QPagedPaintDevice* device,
                     ReportProgress* progress) {
  const std::string title = ansi("Spelprogram säsongen 2024/25");
  if (!w.OpenReport(title, setting, device, progress)) return false;
  w.ShowStatus(1, title);
  w.PrintTitle(title);
  // Ten teams give 10*9/2 = 45 pairings per division and 450 matches in all, which ShowCount uses
  // as the total.
  const int matchesPerDivision = kTeamsPerDivision * (kTeamsPerDivision - 1) / 2;
  const int total = kDivisions * matchesPerDivision;
  int done = 0;
  for (int d = 1; d <= kDivisions && !w.IsAborted(); ++d) {
    w.FitsLines(true, 5);
    w.PushFont('B');
    w.ReserveLines(title, 1);
    w.PrintLine("Division " + std::to_string(d));
    w.PopFont();
    // Column headings in the small font, placed where the medium-font columns start.
    const int cw = w.averageCharWidth();
    w.PushFont('S');
    w.ReserveLines(title, 1);
    const std::pair<int, const char*> headings[] = {
        {1, "omg"}, {6, "datum"}, {18, "tid"}, {25, "match"}, {64, "resultat"}};
    for (const auto& [column, text] : headings) {
      w.MoveToX(column * cw);
      w.PrintText(text);
    }
    w.PrintLine();
    w.RuleLine();
    w.PopFont();
    int round = 1, day = 3;
    for (int a = 0; a < kTeamsPerDivision && !w.IsAborted(); ++a) {
      for (int b = a + 1; b < kTeamsPerDivision && !w.IsAborted(); ++b) {
        w.ReserveLines(title, 1);
        w.TabTo(1);
        w.PrintText(IntToStrS(round, 3));
        w.TabTo(6);
        // day starts at 3 and grows by 2 per match. The month is 9 + day/28 and the day of month
        // is day%28 + 1, so day 3 gives 2024-09-04 and the last pairing, day 91, gives 2024-12-08.
        w.PrintText("2024-" + IntToStrZ(9 + day / 28, 2) + "-" + IntToStrZ(day % 28 + 1, 2));
        w.TabTo(18);
        w.PrintText(d % 2 ? "18:30" : "19:45");
        w.TabTo(25);
        // (a + d) % 12 picks from the twelve names, so each division shifts the line-up by one
        // name.
        w.PrintText(ansi(kTeams[(a + d) % 12]) + ansi(" – ") + ansi(kTeams[(b + d) % 12]));
        w.TabTo(64);
        w.PrintLine(std::to_string((a * 7 + b * 3 + d) % 6) + "-" +
                    std::to_string((a * 5 + b + d * 2) % 5));
        w.ShowCount(++done, total);
        // Every fifth match starts a new round, so a division's 45 matches span rounds 1 to 9;
        // round and day restart with each division.
        if (done % 5 == 0) ++round;
        day += 2;
      }
    }
    w.ReserveLines(title, 1);
    w.PrintLine("");
  }
  w.ReserveLines(title, 1);
  w.PrintLine(ansi("Summa: ") + std::to_string(done) + ansi(" matcher i ") +
              std::to_string(kDivisions) + ansi(" divisioner. Lycka till i säsongen!"));
  // Room for two rows of pictures above the footer.
  w.FitsLines(true, 16);
  w.PrintClosingPictures();
  // Once OpenReport has succeeded the result is true, even after an abort; only a failed open
  // returns false.
  w.CloseReport(false);
  return true;
}

}  // namespace ligora::print
