/*
 * Runs ReportWriter end to end into PDF files and reads them back as lines, words and word
 * positions in points. Some checks use the writer's own accessors instead. The fixture shares one
 * writer, a scripted user port that records message boxes, a fixed clock whose reading appears in
 * each footer, and a recording progress sink. Each report follows OpenReport, then ReserveLines
 * before each printed line so the writer can break the page with header and footer, then
 * CloseReport. Only one report is open at a time.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <algorithm>
#include <map>

#include "common/Cp1252.h"
#include "common/TextUtils.h"
#include "print/ReportWriter.h"
#include "support/ScriptedUserPort.h"
#include "support/TempDir.h"
#include "support/print/ReportTestSupport.h"

namespace ligora::print {
namespace {

using test::PdfPageLinesNormalised;
using test::PdfPages;
using test::PdfWords;
using test::QpdfAccepts;

// The footer text is fixed, and the first picture is turned off so that the pages hold only text.
print::PrintSetting TestSetting(int columns = 1) {
  print::PrintSetting s = print::DefaultPrintSetting();
  s.driverName = "qt";
  s.port = "fil";
  s.footerText = "Testfot";
  s.columns = columns;
  s.pictures[0].active = false;
  return s;
}

// 72 / 600 = 0.12 points per device pixel.
constexpr double kPt = 72.0 / 600.0;  // device pixels at 600 dpi to PDF points

class ReportWriterTest : public ::testing::Test {
 protected:
  std::string pdf(const char* name) const { return (dir / name).string(); }

  // "rad 0001".. one per line under the footer title `title`; returns the last page number.
  int PrintRows(const std::string& path, const std::string& title, int rows) {
    auto printer = test::PdfPrinter(path);
    EXPECT_TRUE(w.OpenReport("Laglista", setting, printer.get(), &progress));
    w.PrintTitle("Laglista");
    for (int i = 1; i <= rows; ++i) {
      // Reserving one line before each row is what lets the writer break the page and print the
      // "forts" header and footer with this title.
      w.ReserveLines(title, 1);
      w.PrintLine("rad " + IntToStrZ(i, 4));
    }
    // The page number is read before CloseReport, while the report is still open.
    int pages = w.pageNumber();
    w.CloseReport(false);
    return pages;
  }

  // Row numbers on a page with the (x, y) of their "rad" word, in points.
  static std::map<int, std::pair<double, double>> RowsOnPage(const std::string& path, int page) {
    std::map<int, std::pair<double, double>> rows;
    auto words = PdfWords(path, page);
    // Each "rad" word is paired with the word after it, its number; the i + 1 bound keeps that
    // read inside the list.
    for (size_t i = 0; i + 1 < words.size(); ++i)
      if (words[i].text == "rad")
        rows[std::stoi(words[i + 1].text)] = {words[i].xMin, words[i].yMin};
    return rows;
  }

  test::TempDir dir;
  test::ScriptedUserPort port;
  Messages messages{port};
  // Fixed so that footer and PDF creation date are the same on every run.
  FixedClock clock{{2024, 5, 1, 18, 30, 5, 3}};
  print::ReportWriter w{messages, clock};
  test::RecordingProgress progress;
  // Tests that need columns reassign this before OpenReport.
  print::PrintSetting setting = TestSetting();
};

// A field that ends at the next column: a long team name is cut before that column instead of
// printing over it; names that fit print exactly as PrintText prints them, to the byte.
TEST_F(ReportWriterTest, AFieldIsCutBeforeTheNextColumnOnlyWhenItWouldReachIt) {
  const std::string wide(30, 'W');  // 30 capitals: wider than 30 average characters
  const std::vector<std::string> names = {"TALLBY IF", ansi("BJÖRKBY BOLLKLUBB"), wide};
  // Each row is a name, then a tab to character column 31, then the number i + 7.
  auto table = [&](const std::string& path, bool before, size_t count) {
    auto printer = test::PdfPrinter(path);
    EXPECT_TRUE(w.OpenReport("resultat", setting, printer.get(), &progress));
    for (size_t i = 0; i < count; ++i) {
      w.ReserveLines("", 1);
      if (before)
        w.PrintTextBefore(names[i], 31);
      else
        w.PrintText(names[i]);
      w.TabTo(31);
      w.PrintLine(IntToStrS(static_cast<int>(i + 7), 2));
    }
    w.CloseReport(false);
  };
  // Without the creation date, which is the clock's, the files are the same.
  auto bytes = [](const std::string& path) {
    QFile f(QString::fromStdString(path));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QString b = QString::fromLatin1(f.readAll());
    b.replace(QRegularExpression("/CreationDate \\(D:[^)]*\\)"), QString());
    return b;
  };
  table(pdf("text.pdf"), false, 2);
  table(pdf("before.pdf"), true, 2);
  // Both names fit before column 31, so cutting must change nothing at all.
  EXPECT_EQ(bytes(pdf("text.pdf")), bytes(pdf("before.pdf")));

  // The third name, 30 capital W, is wider than 30 average characters and has to be cut.
  table(pdf("wide.pdf"), true, 3);
  ASSERT_TRUE(QpdfAccepts(pdf("wide.pdf")));
  const auto words = PdfWords(pdf("wide.pdf"), 1);
  auto find = [&](const std::string& prefix) {
    for (const auto& word : words)
      if (word.text.rfind(prefix, 0) == 0) return word;
    ADD_FAILURE() << prefix;
    return test::PdfWord{};
  };
  // "9" is the number of the third row (2 + 7), the one printed after the wide name.
  const auto name = find("WWWW"), number = find("9");
  EXPECT_LT(name.text.size(), wide.size());  // cut
  EXPECT_GE(name.text.size(), 10u);          // to the column, not more
  EXPECT_LT(name.xMax, number.xMin);         // the number stands clear of it
  // ansi turns the source text into the report's byte encoding, and cp1252ToUtf8 turns it back for
  // comparison with the extracted word.
  EXPECT_EQ(find("BJ").text, cp1252ToUtf8(ansi("BJÖRKBY")));
}

TEST_F(ReportWriterTest, EveryPageButTheLastEndsWithForts) {
  const std::string path = pdf("laglista.pdf");
  // 150 rows need at least three pages at the default font and margins.
  const int pages = PrintRows(path, "Laglista", 150);
  ASSERT_TRUE(QpdfAccepts(path));
  ASSERT_EQ(PdfPages(path), pages);
  ASSERT_GE(pages, 3);
  // The PDF title is the report name with the "LigoRW64:" prefix.
  EXPECT_EQ(test::PdfTitle(path), "LigoRW64:Laglista");
  std::vector<int> rows;
  for (int p = 1; p <= pages; ++p) {
    auto lines = PdfPageLinesNormalised(path, p);
    ASSERT_GE(lines.size(), 4u) << p;
    EXPECT_EQ(lines.back(), "Testfot 2024-05-01 18:30:05") << p;
    // The line above the footer quotes the reserved title and adds " forts..." on each page but
    // the last.
    EXPECT_EQ(lines[lines.size() - 2], p < pages ? "\"Laglista\" forts..." : "\"Laglista\"") << p;
    // Page 1 begins with the printed title, and each later page begins with a continuation header
    // carrying its page number.
    EXPECT_EQ(lines.front(),
              p == 1 ? "Laglista" : "forts.. \"Laglista\" sida: " + std::to_string(p));
    for (const auto& l : lines)
      if (l.rfind("rad ", 0) == 0) rows.push_back(std::stoi(l.substr(4)));
  }
  // No line lost or doubled at a break.
  ASSERT_EQ(rows.size(), 150u);
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], static_cast<int>(i) + 1);
}

TEST_F(ReportWriterTest, PageNumberIsRightAlignedInThreeAndFooterCentred) {
  const std::string path = pdf("centred.pdf");
  // 70 rows are enough to reach page 2, whose header has a page number.
  ASSERT_GE(PrintRows(path, "Laglista", 70), 2);
  // " sida:" then the number right-aligned in three places: three blanks before "2", each
  // half a digit wide in this font.
  auto words = PdfWords(path, 2);
  auto sida = std::find_if(words.begin(), words.end(), [](auto& x) { return x.text == "sida:"; });
  ASSERT_NE(sida, words.end());
  ASSERT_NE(sida + 1, words.end());
  EXPECT_EQ((sida + 1)->text, "2");
  const double digit = (sida + 1)->xMax - (sida + 1)->xMin;
  EXPECT_NEAR((sida + 1)->xMin - sida->xMax, 1.5 * digit, 0.25 * digit);
  // Footer lines are centred on the printable width.
  const print::PageGeometry& g = w.geometry();
  // The centre of the printable area in points: left margin plus half the printable width, scaled
  // by kPt.
  const double centre = (g.left + g.width / 2.0) * kPt;
  for (int p : {1, 2}) {
    auto page = PdfWords(path, p);
    auto foot = std::find_if(page.begin(), page.end(), [](auto& x) { return x.text == "Testfot"; });
    ASSERT_NE(foot, page.end());
    ASSERT_NE(foot + 2, page.end());
    EXPECT_EQ((foot + 2)->text, "18:30:05");
    // The footer runs from "Testfot" to the time, so its midpoint is compared with the centre
    // within 2 points.
    EXPECT_NEAR((foot->xMin + (foot + 2)->xMax) / 2, centre, 2.0) << p;
  }
}

TEST_F(ReportWriterTest, EmptyTitleLeavesOnlyFortsAndPageNumber) {
  const std::string path = pdf("tom.pdf");
  // With an empty title the footer and header keep only the "forts" words and the page number.
  const int pages = PrintRows(path, "", 130);
  ASSERT_TRUE(QpdfAccepts(path));
  ASSERT_GE(pages, 2);
  for (int p = 1; p <= pages; ++p) {
    auto lines = PdfPageLinesNormalised(path, p);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.back(), "Testfot 2024-05-01 18:30:05");
    const std::string& above = lines[lines.size() - 2];
    if (p < pages) {
      EXPECT_EQ(above, "forts...") << p;
    } else {
      // On the last page the empty title line is left out, so the line above the footer is the
      // last row.
      EXPECT_EQ(above.rfind("rad ", 0), 0u) << "the last footer's first line is empty: " << above;
    }
    if (p > 1) {
      EXPECT_EQ(lines.front(), "forts.. sida: " + std::to_string(p));
    }
  }
}

TEST_F(ReportWriterTest, TwoColumnsFlowDownThenAcrossWithHalfSizeFonts) {
  const std::string one = pdf("en.pdf"), two = pdf("tva.pdf");
  // A one-column run of 40 rows gives the glyph height at the full medium size.
  PrintRows(one, "Laglista", 40);
  const double oneColumnHeight = [&] {
    auto words = PdfWords(one, 1);
    auto rad = std::find_if(words.begin(), words.end(), [](auto& x) { return x.text == "rad"; });
    return rad->yMax - rad->yMin;
  }();

  setting = TestSetting(2);
  auto printer = test::PdfPrinter(two);
  ASSERT_TRUE(w.OpenReport("Laglista", setting, printer.get(), &progress));
  const print::PageGeometry g = w.geometry();
  const int lh = w.lineHeight();
  EXPECT_EQ(w.currentFont().pointSize(), 6);  // 11 / 2 columns
  w.PrintTitle("Laglista");
  int lastOnPage1 = 0;
  for (int i = 1; i <= 400; ++i) {
    w.ReserveLines("Laglista", 1);
    // After ReserveLines any page break has happened already, so row i goes on page 1 only if the
    // page number is still 1.
    if (w.pageNumber() == 1) lastOnPage1 = i;
    w.PrintLine("rad " + IntToStrZ(i, 4));
  }
  const int pages = w.pageNumber();
  w.CloseReport(false);
  ASSERT_TRUE(QpdfAccepts(two));
  ASSERT_GE(pages, 2);

  auto rows = RowsOnPage(two, 1);
  ASSERT_EQ(static_cast<int>(rows.size()), lastOnPage1);
  const double column2 = g.columnLeft(2) * kPt;
  int firstInColumn2 = 0;
  for (auto& [n, xy] : rows) {
    // One point of slack for rounding between device pixels and PDF points.
    const bool right = xy.first >= column2 - 1;
    if (right && !firstInColumn2) firstInColumn2 = n;
    // Column 1 holds the rows before the first row of column 2, column 2 the rest.
    EXPECT_EQ(right, firstInColumn2 != 0 && n >= firstInColumn2) << n;
  }
  // Column 2 must begin after at least one row in column 1.
  ASSERT_GT(firstInColumn2, 1);
  // The new column starts two blank lines below the top margin.
  EXPECT_NEAR(rows[firstInColumn2].second, (g.top + 2 * lh) * kPt, lh * kPt / 2);
  // The next page continues where column 2 stopped, in column 1 again.
  auto next = RowsOnPage(two, 2);
  ASSERT_FALSE(next.empty());
  EXPECT_EQ(next.begin()->first, lastOnPage1 + 1);
  // The first row on page 2 starts left of column 2, so it is in column 1 again.
  EXPECT_LT(next.begin()->second.first, column2);

  auto words = PdfWords(two, 1);
  auto rad = std::find_if(words.begin(), words.end(), [](auto& x) { return x.text == "rad"; });
  // At 6 points against 11, the glyph heights should be about 6 / 11 = 0.55 apart.
  const double ratio = (rad->yMax - rad->yMin) / oneColumnHeight;
  EXPECT_GT(ratio, 0.45);
  EXPECT_LT(ratio, 0.65);
}

TEST_F(ReportWriterTest, FontsAreScaledByColumnsAndHalvedForLowerCase) {
  struct Case {
    int columns;
    char kind;
    int points;
  } cases[] = {
      {1, 'N', 11}, {1, 'B', 14}, {1, 'S', 8}, {1, '?', 11},
      {1, 'n', 5},  {1, 'b', 7},  {1, 's', 4}, {2, 'N', 6},  // 5.5 to even
      {2, 'B', 7},  {2, 'S', 4},  {2, 'b', 3}, {3, 'N', 4},
      {3, 'B', 5},  {3, 'S', 3},  {3, 's', 1}, {9, 's', 1},  // never below one point
  };
  for (const auto& c : cases) {
    setting = TestSetting(c.columns);
    auto printer = test::PdfPrinter(pdf("fonts.pdf"));
    // Each case opens a new report, so the sizes come from that case's column count.
    ASSERT_TRUE(w.OpenReport("Typsnitt", setting, printer.get()));
    w.PushFont(c.kind);
    EXPECT_EQ(w.currentFont().pointSize(), c.points) << c.columns << " " << c.kind;
    w.PopFont();
    w.CloseReport(true);
  }
}

TEST_F(ReportWriterTest, FontStackHoldsTwelveAndWarnsWhenLeftPushed) {
  auto printer = test::PdfPrinter(pdf("stack.pdf"));
  ASSERT_TRUE(w.OpenReport("Typsnitt", setting, printer.get()));
  ASSERT_EQ(w.fontDepth(), 1);  // the medium font stays pushed for the report
  // With the report's medium font, 11 pushes fill all twelve slots.
  for (int i = 0; i < 11; ++i) w.PushFont('B');
  EXPECT_EQ(w.currentFont().pointSize(), 14);
  // No slot left: the font stays and the pops only count down.
  for (int i = 0; i < 3; ++i) w.PushFont('S');
  EXPECT_EQ(w.fontDepth(), 15);
  EXPECT_EQ(w.currentFont().pointSize(), 14);
  // The first three pops undo only the uncounted pushes, so the large font stays in place.
  for (int i = 0; i < 3; ++i) w.PopFont();
  EXPECT_EQ(w.currentFont().pointSize(), 14);
  for (int i = 0; i < 11; ++i) w.PopFont();
  EXPECT_EQ(w.fontDepth(), 1);
  EXPECT_EQ(w.currentFont().pointSize(), 11);

  w.PushFont('N');
  const int full = w.TextWidth("WWWWWWWWWW");
  w.PushFont('n');
  const int half = w.TextWidth("WWWWWWWWWW");
  w.PopFont();
  // 'n' is 5 points against 11 for 'N', so the same text is about 5 / 11 as wide.
  EXPECT_NEAR(static_cast<double>(half) / full, 5.0 / 11.0, 0.05);
  // The extra 'N' is still pushed at the end.
  w.CloseReport(false);
  ASSERT_EQ(port.boxes.size(), 1u);
  // CloseReport finds the font depth off by one and reports it in a single info box; after closing
  // the depth is 0.
  EXPECT_EQ(port.boxes[0].text, "  1 savefontc<>0 prexit");
  EXPECT_EQ(port.boxes[0].caption, "info");
  EXPECT_EQ(w.fontDepth(), 0);
  EXPECT_TRUE(QpdfAccepts(pdf("stack.pdf")));
}

TEST_F(ReportWriterTest, CancelStopsPrintingAndLeavesAClosedDocument) {
  const std::string path = pdf("avbrutet.pdf");
  // The progress sink reports a cancel from its 150th poll on, well before 1000 rows are printed.
  progress.cancelAfterPolls = 150;
  auto printer = test::PdfPrinter(path);
  ASSERT_TRUE(w.OpenReport("Laglista", setting, printer.get(), &progress));
  int lastRow = 0;
  for (int i = 1; i <= 1000; ++i) {
    w.ReserveLines("Laglista", 1);
    w.PrintLine("rad " + IntToStrZ(i, 4));
    lastRow = i;
    // Stop at the first row that sees the abort, as a caller of the writer would.
    if (w.IsAborted()) break;
  }
  ASSERT_TRUE(w.IsAborted());
  ASSERT_LT(lastRow, 1000);
  const int pages = w.pageNumber();
  ASSERT_GE(pages, 2);
  // Nothing more reaches the page, and no page break happens.
  w.PrintLine("efter avbrott");
  w.PrintTitle("efter avbrott");
  for (int i = 0; i < 200; ++i) w.ReserveLines("Laglista", 1);
  EXPECT_EQ(w.pageNumber(), pages);
  w.CloseReport(false);
  EXPECT_FALSE(w.IsOpen());
  // A cancelled report still ends its progress window exactly once.
  EXPECT_EQ(progress.finishes, 1);

  ASSERT_TRUE(QpdfAccepts(path));
  ASSERT_EQ(PdfPages(path), pages);
  int maxRow = 0;
  for (int p = 1; p <= pages; ++p) {
    auto lines = PdfPageLinesNormalised(path, p);
    const bool footer =
        std::find(lines.begin(), lines.end(), "Testfot 2024-05-01 18:30:05") != lines.end();
    // Each page finished before the cancel has a footer, but the page cut short by the cancel has
    // none.
    EXPECT_EQ(footer, p < pages) << "page " << p;
    for (const auto& l : lines) {
      EXPECT_EQ(l.find("efter avbrott"), std::string::npos);
      if (l.rfind("rad ", 0) == 0) maxRow = std::max(maxRow, std::stoi(l.substr(4)));
    }
  }
  // The row of the loop's last pass is the last one that reached the page.
  EXPECT_EQ(maxRow, lastRow);
}

TEST_F(ReportWriterTest, ProgressWindowTexts) {
  const std::string path = pdf("progress.pdf");
  auto printer = test::PdfPrinter(path);
  ASSERT_TRUE(w.OpenReport("Laglista", setting, printer.get(), &progress));
  EXPECT_EQ(progress.starts, 1);
  EXPECT_EQ(progress.printer, "PDF-fil,qt,fil");
  EXPECT_EQ(progress.jobTitle, "LigoRW64:Laglista");
  ASSERT_EQ(progress.sheets, std::vector<std::string>{"  1"});
  // done is right-aligned in five places and total bracketed, and 3 of 7 is 42.86%, shown as 43.
  w.ShowCount(3, 7);
  EXPECT_EQ(progress.done, "    3");
  EXPECT_EQ(progress.total, "[    7]");
  EXPECT_EQ(progress.percent, 43);
  w.ShowCount(5, 0);
  // With a total of 0 the percent shown is the count itself.
  EXPECT_EQ(progress.percent, 5);
  w.ShowCount(123456, 2);
  EXPECT_EQ(progress.done, "123456");  // wider numbers keep their digits
  // 123456 of 2 is capped at 100%.
  EXPECT_EQ(progress.percent, 100);
  w.ShowStatus(1, "Laglista");
  w.ShowStatus(5, "fem");
  w.ShowStatus(6, "sex");
  w.ShowStatus(0, "noll");
  const std::vector<std::pair<int, std::string>> status{{1, "Laglista"}, {5, "fem"}};
  // Only the panels 1 and 5 of those given are kept; 6 and 0 are dropped.
  EXPECT_EQ(progress.status, status);
  for (int i = 0; i < 80; ++i) {
    w.ReserveLines("Laglista", 1);
    w.PrintLine("rad");
  }
  ASSERT_GE(progress.sheets.size(), 2u);
  // Sheet numbers are right-aligned in three places, and the second starts with the page break.
  EXPECT_EQ(progress.sheets[1], "  2");
  EXPECT_EQ(w.sheetCount(), w.pageNumber());
  w.CloseReport(false);
  EXPECT_EQ(progress.finishes, 1);
}

TEST_F(ReportWriterTest, RefusesWhatItCannotPrintOn) {
  // A null device is refused without any message box.
  EXPECT_FALSE(w.OpenReport("Laglista", setting, nullptr, &progress));
  EXPECT_TRUE(port.boxes.empty());

  auto missing = test::PdfPrinter((dir / "saknas" / "x.pdf").string());
  // The folder does not exist, so the PDF cannot be created: OpenReport refuses it with one info
  // box and does not start progress.
  EXPECT_FALSE(w.OpenReport("Laglista", setting, missing.get(), &progress));
  ASSERT_EQ(port.boxes.size(), 1u);
  EXPECT_EQ(port.boxes[0].kind, BoxKind::Info);
  EXPECT_EQ(port.boxes[0].text, ansi("Kan ej skapa vald skrivare enligt inställningar"));
  EXPECT_EQ(progress.starts, 0);
  EXPECT_FALSE(w.IsOpen());
  w.PrintLine("ingenting");  // harmless without a report
  w.CloseReport(false);

  // One report at a time.
  auto first = test::PdfPrinter(pdf("forsta.pdf"));
  auto second = test::PdfPrinter(pdf("andra.pdf"));
  ASSERT_TRUE(w.OpenReport("Ett", setting, first.get()));
  // A second OpenReport while one is open fails, and the first report goes on.
  EXPECT_FALSE(w.OpenReport("Tva", setting, second.get()));
  w.PrintLine("ett");
  w.CloseReport(false);
  EXPECT_TRUE(QpdfAccepts(pdf("forsta.pdf")));
}

TEST_F(ReportWriterTest, MarginsComeFromTheSettingOnAnyPagedDevice) {
  // A PDF writer at 600 dpi: 2500 hundredths of a millimetre are 591 pixels.
  const std::string path = pdf("writer.pdf");
  QPdfWriter writer(QString::fromStdString(path));
  writer.setResolution(600);
  writer.setPageSize(QPageSize(QPageSize::A4));
  setting.marginLeft = setting.marginTop = setting.marginRight = setting.marginBottom = 2500;
  ASSERT_TRUE(w.OpenReport("Marginaler", setting, &writer));
  EXPECT_EQ(w.geometry().left, 591);
  EXPECT_EQ(w.geometry().top, 591);
  EXPECT_EQ(w.geometry().gap, 591);
  // With one column the gap equals the right margin, so both side margins take 591 off the
  // writer's width.
  EXPECT_EQ(w.PrintableWidth(), writer.width() - 2 * 591);
  EXPECT_EQ(w.PrintableHeight(), writer.height() - 2 * 591);
  EXPECT_EQ(w.pen(), QPoint(591, 591));
  w.PushFont('S');
  // The footer takes three small-font lines at the bottom of the printable area.
  EXPECT_EQ(w.footerTop(), 591 + w.PrintableHeight() - 3 * w.lineHeight());
  w.PopFont();
  // Whole average characters per column, found by integer division.
  EXPECT_EQ(w.CharsPerColumn(), w.geometry().columnWidth / w.averageCharWidth());
  const int avg = w.averageCharWidth();
  w.PrintLine("Marginal");
  w.PrintLine("Rad");
  w.CloseReport(false);
  ASSERT_TRUE(QpdfAccepts(path));
  auto words = PdfWords(path, 1);
  ASSERT_GE(words.size(), 2u);
  EXPECT_EQ(words[0].text, "Marginal");
  EXPECT_NEAR(words[0].xMin, 591 * kPt, 0.5);  // the report starts at character column 0
  EXPECT_EQ(words[1].text, "Rad");
  EXPECT_NEAR(words[1].xMin, (591 + avg) * kPt, 0.5);  // every next line at column 1
}

TEST_F(ReportWriterTest, PenMovesByCharactersLinesAndPixels) {
  auto printer = test::PdfPrinter(pdf("pen.pdf"));
  setting.columns = 2;
  ASSERT_TRUE(w.OpenReport("Penna", setting, printer.get()));
  const print::PageGeometry& g = w.geometry();
  const int avg = w.averageCharWidth(), lh = w.lineHeight();
  // Cells count average characters across and line heights down, both from the geometry's top
  // left.
  w.GotoCell(4, 3);
  EXPECT_EQ(w.pen(), QPoint(g.left + 4 * avg, g.top + 3 * lh));
  w.GotoCell(2, -2);
  // A negative row moves that many lines further down from the current one, here from 3 to 5.
  EXPECT_EQ(w.pen(), QPoint(g.left + 2 * avg, g.top + 5 * lh));
  w.GotoCell(0, 1.5);
  // Fractional rows are scaled by the line height, then rounded half to even.
  EXPECT_EQ(w.pen().y(), g.top + print::RoundHalfEven(1.5 * lh));
  w.MoveToX(17);
  // MoveToX counts pixels from the left margin, not characters.
  EXPECT_EQ(w.pen().x(), g.left + 17);
  w.TabTo(3);
  const QPoint before = w.pen();
  w.PrintText("abc");
  EXPECT_EQ(w.pen(), before + QPoint(w.TextWidth("abc"), 0));
  const double used = w.usedHeight();
  w.RuleLine(print::ReportWriter::Rule::SpaceOnly);
  w.PushFont('S');
  const int smallDescent = w.descent(), smallAvg = w.averageCharWidth();
  w.PopFont();
  // SpaceOnly draws nothing: it moves to one small-font character in on the left and one small
  // descent down.
  EXPECT_EQ(w.pen(), QPoint(g.left + smallAvg, before.y() + smallDescent));
  // The descent also counts toward the height used on the page.
  EXPECT_DOUBLE_EQ(w.usedHeight(), used + smallDescent);
  w.CloseReport(false);
}

}  // namespace
}  // namespace ligora::print
