/*
 * Tests DisplayGrid, a grid of padded cp1252 cells, and each way it is written out: HTML, XML with
 * an XSL stylesheet, PDF and printing. Cell text is built from UTF-8 literals with ansi. Each
 * format's escaping is checked both directly and by running xmllint, xsltproc, qpdf, pdfinfo and
 * pdftotext on the written files. PDF exports share a PdfPageState whose last page height decides
 * the next page's orientation, so tests that depend on orientation start from a fresh state or
 * reset it. Export helpers take a DisplayExportEnv that holds messages, a fixed clock, seeded
 * randomness and that page state.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPrinter>
#include <QRegularExpression>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <regex>

#include "common/Clock.h"
#include "common/Cp1252.h"
#include "print/PageGeometry.h"
#include "print/ReportWriter.h"
#include "reports/DisplayExport.h"
#include "reports/GridExports.h"
#include "reports/GridPrint.h"
#include "support/ScriptedUserPort.h"
#include "support/TempDir.h"
#include "support/print/ReportTestSupport.h"
#include "textfile/TextFileEnv.h"

namespace ligora::reports {
namespace {

using test::ReadFileBytes;
using test::RunTool;

// Ends every line with a newline, the last one included, so find can match a tag followed by the
// next line.
std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

// Counts overlapping matches, because each search resumes one past the last hit: "aa" occurs 3
// times in "aaaa".
int Count(const std::string& hay, const std::string& needle) {
  int n = 0;
  for (size_t p = hay.find(needle); p != std::string::npos; p = hay.find(needle, p + 1)) ++n;
  return n;
}

// Rows of cells, UTF-8 (raw: cp1252 as given); a row {"--"} is a separator row.
DisplayGrid Grid(const std::vector<std::vector<std::string>>& rows, std::string caption = "Test",
                 bool raw = false) {
  // Unless raw is set, the caption and every cell go through ansi before reaching the grid.
  auto text = [raw](const std::string& s) { return raw ? s : ansi(s); };
  DisplayGrid g(text(caption));
  for (const auto& r : rows) {
    for (const auto& c : r) g.PutCell(text(c));
    g.EndRow();
  }
  return g;
}

// Each cell names its place as r<row>c<column>, so a search in extracted text can find any row.
DisplayGrid LongGrid(int rows, int width = 3) {
  DisplayGrid g(ansi("Lång visning"));
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < width; ++c) g.PutCell("r" + std::to_string(r) + "c" + std::to_string(c));
    g.EndRow();
  }
  return g;
}

// Each row gives one input and the expected output of all four escapers side by side.
TEST(GridExports, EscapesEveryFormat) {
  struct Case {
    std::string in, html, xml, comment, pdf;
  };
  const Case cases[] = {
      {"A&B <i>\"x\"", "A&amp;B &lt;i&gt;&quot;x&quot;", "A&amp;B &lt;i&gt;\"x\"", "A&B <i>\"x\"",
       "A&B <i>\"x\""},
      {"\xC5sa \xD6"
       "berg \xFC",
       "&Aring;sa &Ouml;berg &uuml;",
       "\xC5sa \xD6"
       "berg \xFC",
       "\xC5sa \xD6"
       "berg \xFC",
       "\xC5sa \xD6"
       "berg \xFC"},
      {"5 \x80 \x93ja\x94 \x96", "5 &#8364; &#8220;ja&#8221; &#8211;",
       "5 &#8364; &#8220;ja&#8221; &#8211;", "5 ? ?ja? ?", "5 \x80 \x93ja\x94 \x96"},
      {"a--b---c", "a--b---c", "a--b---c", "a- -b- - -c", "a--b---c"},
      {"(x) \\ y", "(x) \\ y", "(x) \\ y", "(x) \\ y", "\\(x\\) \\\\ y"},
      {"tab\there\x01\x81", "tab here ?", "tab\there ?", "tab here ?", "tab here ?"},
      {"]]> end", "]]&gt; end", "]]&gt; end", "]]> end", "]]> end"},
  };
  // HTML names letters as entities and turns bytes in the 0x80 range into numeric references. XML
  // keeps letters as bytes. Comment text splits runs of dashes and replaces those bytes with ?.
  // PDF escapes only parentheses and backslashes.
  for (const Case& c : cases) {
    EXPECT_EQ(HtmlEscape(c.in), c.html) << c.in;
    EXPECT_EQ(XmlEscape(c.in), c.xml) << c.in;
    EXPECT_EQ(XmlCommentText(c.in), c.comment) << c.in;
    EXPECT_EQ(PdfEscape(c.in), c.pdf) << c.in;
  }
}

TEST(GridExports, GridKeepsPaddedCellsAndGrowsFromFiveByFive) {
  DisplayGrid g(ansi("x"));
  g.PutCell("a");
  g.EndRow("b");
  // One short cell still leaves the initial 5 by 5 grid.
  EXPECT_EQ(g.columnCount(), 5);
  EXPECT_EQ(g.rowCount(), 5);
  // Cells are stored padded: a leading space, then trailing spaces up to five characters.
  EXPECT_EQ(g.cell(0, 0), " a   ");
  EXPECT_EQ(g.cell(1, 0), " b   ");
  EXPECT_EQ(g.cell(2, 0), "");
  // Six cells in one row push the grid past five columns.
  for (int c = 0; c < 6; ++c) g.PutCell("c");
  for (int r = 0; r < 5; ++r) g.EndRow();
  EXPECT_EQ(g.columnCount(), 7);  // an empty column after the last one written
  EXPECT_EQ(g.rowCount(), 7);
  const std::string wide(60, 'W');
  g.PutCell(wide);
  // A 60-character cell widens only its own column, and a column past the end reports width 0.
  EXPECT_GT(g.columnWidth(0), DisplayGrid::kDefaultColumnWidth);
  EXPECT_EQ(g.columnWidth(1), DisplayGrid::kDefaultColumnWidth);
  EXPECT_EQ(g.columnWidth(7), 0);
  DisplayGrid scaled(ansi("x"), DisplayGrid::WindowScale(150));
  // WindowScale(150) gives a scale of 120, and widths follow it: the wide column becomes its
  // unscaled width times 1.2, rounded half to even.
  EXPECT_EQ(scaled.scale(), 120);
  scaled.PutCell(wide);
  EXPECT_EQ(scaled.columnWidth(0), print::RoundHalfEven(g.columnWidth(0) * 1.2));
}

TEST(GridExports, HtmlWritesTheHeaderRowTwiceAndEveryColumn) {
  const DisplayGrid g = Grid({{"Lagnamn", "Spe"}, {"Alfa", "3"}}, "Tabell <b>&");
  const std::vector<std::string> l = HtmlExportLines(g, {});
  const std::string html = Joined(l);
  EXPECT_EQ(l[0], "<HTML>");
  // The caption is escaped inside the title, after a space.
  EXPECT_EQ(l[2], "<title> Tabell &lt;b&gt;&amp;</title>");
  EXPECT_EQ(Count(html, "<td bgcolor=\"#707070\""), 5);  // two written, five in the grid
  EXPECT_EQ(Count(html, " Lagnamn   "), 2);              // header and first data row
  // One tr for each grid row, padding rows included, plus one for the repeated header.
  EXPECT_EQ(Count(html, "<tr>"), 1 + g.rowCount());
  EXPECT_EQ(l.back(), "</html>");
  // The page contains no links.
  EXPECT_EQ(html.find("http"), std::string::npos);
  // Every byte is ASCII, because non-ASCII text is written as entities.
  EXPECT_TRUE(std::all_of(html.begin(), html.end(), [](char c) { return (c & 0x80) == 0; }));
}

TEST(GridExports, XmlStartsATablePerPartAndAnEmptyOneForTwoSeparators) {
  // Separator rows split the grid into tables: a, then b, then an empty table for the two
  // separators in a row, then c and d, four in all.
  const DisplayGrid g = Grid({{"a"}, {"--"}, {"b"}, {"--"}, {"--"}, {"c", "d"}});
  // The stylesheet name goes into the processing instruction on the second output line.
  const std::vector<std::string> l = XmlExportLines(g, "visa.xsl");
  const std::string xml = Joined(l);
  EXPECT_EQ(l[1], "<?xml-stylesheet href=\"visa.xsl\" type=\"text/xsl\" ?>");
  EXPECT_EQ(Count(xml, "<tabell>"), 4);
  EXPECT_NE(xml.find("<tabell>\n</tabell>"), std::string::npos);
  // Every row has a kolumn4 element, so all five grid columns are written even when only one or
  // two hold text.
  EXPECT_EQ(Count(xml, "<kolumn4>"), Count(xml, "<rad>"));  // five columns in every row
  EXPECT_NE(xml.find("<kolumn1> d    </kolumn1>"), std::string::npos);
  // Only the final extension is replaced; a name without one gets .xsl appended, even when a
  // directory name contains a dot.
  EXPECT_EQ(XslFileName("/ut/tabell.v1.xml"), "/ut/tabell.v1.xsl");
  EXPECT_EQ(XslFileName("/ut.d/tabell"), "/ut.d/tabell.xsl");
}

// The files as a browser and an XSLT processor read them.
TEST(GridExports, ConsumersReadEveryCell) {
  test::TempDir dir;
  test::ScriptedUserPort port;
  Messages messages(port);
  const DisplayGrid g = Grid({{"Nr", "Lagnamn", "Poäng"},
                              {"1", "Björk & Ek <IF>", "7"},
                              {"--"},
                              {"2", "\"Citat\" € BK", "5"}},
                             "LigoRW64: resultattabell: Herrar -- A: Korpen 2024-04-16");
  FixedClock clock{LocalDateTime{2024, 4, 16, 19, 30, 5, 2}};
  SeededRandom random{3};
  PdfPageState pages;
  DisplayExportEnv env{messages, clock, random, pages, print::DefaultPrintSetting(), "LigoRW64"};
  const std::string html = (dir / "v.htm").string();
  ASSERT_TRUE(ExportDisplay(g, ExportKind::Html, html, env));
  const std::string xml = (dir / "v.xml").string();
  // The XML export also writes the stylesheet named by XslFileName, which is linted below.
  ASSERT_TRUE(ExportDisplay(g, ExportKind::Xml, xml, env));
  // The message is cp1252 and is converted before its start is compared.
  EXPECT_EQ(cp1252ToUtf8(messages.myMsg()).rfind("Import/export av ", 0), 0u);

  auto lint = RunTool("xmllint", {"--html", "--noout", QString::fromStdString(html)});
  EXPECT_EQ(lint.exitCode, 0) << lint.err.toStdString();
  // Requires no parser output on stderr as well as exit code 0.
  EXPECT_TRUE(lint.err.isEmpty()) << lint.err.toStdString();
  // The body text as the HTML parser decodes it.
  auto text =
      RunTool("xmllint", {"--html", "--xpath", "string(//body)", QString::fromStdString(html)});
  lint = RunTool("xmllint", {"--noout", QString::fromStdString(xml)});
  EXPECT_EQ(lint.exitCode, 0) << lint.err.toStdString();
  lint = RunTool("xmllint", {"--noout", QString::fromStdString(XslFileName(xml))});
  EXPECT_EQ(lint.exitCode, 0) << lint.err.toStdString();
  // Applies the stylesheet to the XML, as a browser opening the XML file would.
  auto page =
      RunTool("xsltproc", {QString::fromStdString(XslFileName(xml)), QString::fromStdString(xml)});
  EXPECT_EQ(page.exitCode, 0) << page.err.toStdString();
  // xsltproc writes its HTML with entities: read it back through the HTML parser.
  test::WriteFileBytes(dir / "x.htm", page.out.toStdString());
  auto shown = RunTool("xmllint", {"--html", "--xpath", "string(//body)",
                                   QString::fromStdString((dir / "x.htm").string())});
  // Each cell, including the ampersand, angle brackets, quotes and euro sign, must read back
  // intact through both paths.
  for (const char* cell : {"Lagnamn", "Poäng", "Björk & Ek <IF>", "\"Citat\" € BK", "7", "5"}) {
    EXPECT_TRUE(text.out.contains(QString::fromUtf8(cell))) << cell;
    EXPECT_TRUE(shown.out.contains(QString::fromUtf8(cell))) << cell;
  }
}

TEST(GridExports, PdfPageSizeFollowsThePreviousExport) {
  struct Case {
    int columns;
    int previous;
    bool landscape;
  };
  // 40 + 5 x 64 = 360 wide: portrait unless the previous page was lower than that.
  const Case cases[] = {{5, 792, false}, {5, 300, true}, {14, 792, true}, {14, 2000, false}};
  for (const Case& c : cases) {
    const DisplayGrid g = LongGrid(3, c.columns);
    PdfPageState state{c.previous};
    const PdfLayout lay = LayoutPdf(g, state, 0);
    EXPECT_EQ(lay.width, 40 + g.totalWidth());
    // Portrait height is width × 1.375 and landscape height is width / 1.375, rounded half to
    // even, so 360 wide gives 495 or 262.
    EXPECT_EQ(lay.height, c.landscape ? print::RoundHalfEven(lay.width / 1.375)
                                      : print::RoundHalfEven(lay.width * 1.375))
        << c.columns << " " << c.previous;
    // The layout records its height so the next export compares against it.
    EXPECT_EQ(state.lastHeight, lay.height);
  }
}

// A small solid image; only its embedding matters, not its content.
QImage Picture() {
  QImage img(40, 20, QImage::Format_RGB32);
  img.fill(Qt::darkGreen);
  return img;
}

TEST(GridExports, PdfPagesAndObjectNumbers) {
  struct Case {
    int pictures;
    int firstPage;
  };
  const DisplayGrid g = LongGrid(120);
  // Without pictures the first page object is 18. Each picture takes one object before the pages,
  // so two pictures move the first page to 20.
  for (const Case& c : {Case{0, 18}, Case{2, 20}}) {
    PdfOptions o;
    o.creator = "LigoRW64.2024 240416";
    o.stamp = "2024-04-16 19:30:05";
    for (int i = 0; i < c.pictures; ++i) o.pictures.push_back({i * 2, Picture(), 4});
    PdfPageState state;
    // A layout with the same picture count gives the number of pages to expect.
    const PdfLayout lay = LayoutPdf(g, state, c.pictures);
    ASSERT_GE(lay.pageFirstRows.size(), 2u);
    // LayoutPdf has updated the state, so it is reset to let PdfExport start from the same state
    // and choose the same pages.
    state = {};
    const std::string pdf = PdfExport(g, o, state);
    std::string kids = "/Kids [";
    for (size_t i = 0; i < lay.pageFirstRows.size(); ++i)
      kids += (i ? " " : "") + std::to_string(c.firstPage + 6 * static_cast<int>(i)) + " 0 R";
    EXPECT_NE(pdf.find(kids + "]"), std::string::npos) << kids;
    EXPECT_NE(pdf.find("/Count " + std::to_string(lay.pageFirstRows.size())), std::string::npos);
    EXPECT_EQ(Count(pdf, "/Im1 18 0 R"), c.pictures > 0 ? 1 : 0);
    EXPECT_EQ(Count(pdf, "/Im3 19 0 R"), c.pictures > 1 ? 1 : 0);
    // One footer on each page, and the first grid row repeated at the top of each page.
    EXPECT_EQ(Count(pdf, "     (Sida "), static_cast<int>(lay.pageFirstRows.size()));
    EXPECT_EQ(Count(pdf, "( r0c0   ) Tj"), static_cast<int>(lay.pageFirstRows.size()));

    test::TempDir dir;
    const std::string path = (dir / "v.pdf").string();
    test::WriteFileBytes(path, pdf);
    EXPECT_TRUE(test::QpdfAccepts(path));
    auto check = RunTool("qpdf", {"--check", QString::fromStdString(path)});
    // qpdf must accept the file and report no warning.
    EXPECT_FALSE(check.out.contains("WARNING") || check.err.contains("WARNING"))
        << check.out.toStdString() << check.err.toStdString();
    ASSERT_EQ(test::PdfPages(path), static_cast<int>(lay.pageFirstRows.size()));
    auto text = RunTool("pdftotext", {"-layout", QString::fromStdString(path), "-"});
    for (int p = 1; p <= static_cast<int>(lay.pageFirstRows.size()); ++p)
      EXPECT_TRUE(text.out.contains(QString("Sida %1").arg(p))) << p;
    // Every seventh row is looked for in the text: r0c2, r7c2 and so on up to r119c2.
    for (int r = 0; r < 120; r += 7) EXPECT_TRUE(text.out.contains(QString("r%1c2").arg(r))) << r;
    // One JPEG-filtered stream for each picture.
    EXPECT_EQ(Count(pdf, "/Filter /DCTDecode"), c.pictures);
  }
}

TEST(GridExports, PdfOfAFreshProgramIsTheSameEveryTime) {
  const DisplayGrid narrow = LongGrid(10, 10);  // 744 wide: portrait in a fresh program
  const DisplayGrid wide = LongGrid(10, 14);    // 1000 wide: landscape, 727 high
  PdfOptions o;
  o.stamp = "2024-04-16 19:30:05";
  PdfPageState fresh, again, later;
  // A fresh state gives portrait: 744 × 1.375 = 1023 high.
  const std::string first = PdfExport(narrow, o, fresh);
  // Two fresh exports of the same grid are identical byte for byte when the stamp is the same.
  EXPECT_EQ(PdfExport(narrow, o, again), first);
  EXPECT_NE(first.find("/MediaBox [0 0 744 1023]"), std::string::npos);
  // The wide export leaves 727 as the last height. That is below 744, so the narrow grid now turns
  // landscape: 744 / 1.375 = 541.
  PdfExport(wide, o, later);
  EXPECT_NE(PdfExport(narrow, o, later).find("/MediaBox [0 0 744 541]"), std::string::npos);
}

// The machine's time zone for a test; the one before comes back at the end.
class TimeZone {
 public:
  // Saves TZ only if it is set, then sets the new zone and calls tzset so that local-time
  // conversions use it at once.
  explicit TimeZone(const char* tz) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  // Restores the saved TZ, or removes TZ if none was set, and calls tzset again so later code sees
  // the earlier zone.
  ~TimeZone() {
    if (old_)
      setenv("TZ", old_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  // Empty when TZ was unset at construction.
  std::optional<std::string> old_;
};

TEST(GridExports, PdfDateCarriesTheLocalOffset) {
  struct Case {
    const char* tz;  // POSIX rules, so no zone database is needed
    LocalDateTime t;
    const char* date;
  } const cases[] = {
      {"CET-1CEST,M3.5.0,M10.5.0/3", {2024, 4, 16, 19, 30, 5, 2}, "D:20240416193005+02'00'"},
      {"CET-1CEST,M3.5.0,M10.5.0/3", {2024, 1, 9, 7, 5, 0, 2}, "D:20240109070500+01'00'"},
      {"UTC0", {2024, 12, 31, 23, 59, 59, 2}, "D:20241231235959+00'00'"},
      {"<-0330>3:30", {2025, 3, 1, 0, 0, 0, 6}, "D:20250301000000-03'30'"},
  };
  // POSIX rules reverse the sign: CET-1 is one hour east of UTC, and <-0330>3:30 is three and a
  // half hours west, shown as -03'30'. The first case falls inside the summer rule (+02'00') and
  // the second outside it (+01'00').
  for (const Case& c : cases) {
    // Each case sets its own zone, which is restored when zone goes out of scope at the end of the
    // iteration.
    TimeZone zone(c.tz);
    EXPECT_EQ(PdfDate(c.t), c.date) << c.tz;
  }
}

// A display exported as PDF says when it was made, as readers show it: the clock's time.
TEST(GridExports, PdfCreationDateIsTheClocks) {
  // Fixes the zone so that the offset in the creation date is known.
  TimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
  textfile::test::TextFileEnv x;  // its clock stands at 2024-04-16 19:30:05
  SeededRandom random{3};
  PdfPageState pages;
  DisplayExportEnv env{x.messages, x.clock, random, pages, print::DefaultPrintSetting(),
                       "LigoRW64"};
  test::TempDir dir;
  const std::string path = (dir / "v.pdf").string();
  ASSERT_TRUE(ExportDisplay(Grid({{"Nr", "Lag"}, {"1", "Åby"}}), ExportKind::Pdf, path, env));
  auto info = RunTool("pdfinfo", {"-isodates", QString::fromStdString(path)});
  // pdfinfo shows a creation date taken from the fixed clock, with its offset, not the moment the
  // test runs.
  EXPECT_TRUE(info.out.contains(QRegularExpression("CreationDate:\\s+2024-04-16T19:30:05\\+02")))
      << info.out.toStdString();
  auto text = RunTool("pdftotext", {"-layout", QString::fromStdString(path), "-"});
  // The same time appears in the page text.
  EXPECT_TRUE(text.out.contains("ligora 2024-04-16 19:30:05")) << text.out.toStdString();
}

TEST(GridExports, PdfKeepsOddTextsInsideTheirStrings) {
  test::TempDir dir;
  // With raw set, the cells and caption are the cp1252 bytes as written: parentheses, a backslash
  // and bytes with no character.
  const DisplayGrid g = Grid({{"Lag (A)", "back\\slash"}, {"\xDCnal \x80 \x81 \x9D", "x)"}},
                             "Tabell (1) \x93ja\x94", true);
  PdfOptions o;
  o.creator = "LigoRW64.2024 240416";
  o.bold = true;
  PdfPageState state;
  const std::string path = (dir / "odd.pdf").string();
  test::WriteFileBytes(path, PdfExport(g, o, state));
  EXPECT_TRUE(test::QpdfAccepts(path));
  // The title keeps its parentheses, and its quote bytes become the matching quotation marks.
  EXPECT_EQ(test::PdfTitle(path), "Tabell (1) “ja”");
  auto text = RunTool("pdftotext", {"-layout", QString::fromStdString(path), "-"});
  // The unbalanced parenthesis and the backslash come through intact, and bytes without a
  // character appear as ?.
  for (const char* cell : {"Lag (A)", "back\\slash", "Ünal € ? ?", "x)"})
    EXPECT_TRUE(text.out.contains(QString::fromUtf8(cell))) << cell << text.out.toStdString();
}

// The grid window's exports go through the framework's save dialog and writer: the kind's
// filter and extension, and the file starts with its own first line whatever name was chosen.
TEST(GridExports, ExportThroughTheFrameworksSaveDialog) {
  struct Case {
    ExportKind kind;
    std::string chosen, start, filter, ext, stylesheet;
  };
  // The HTML case picks a .txt name and the PDF case a name without an extension; the file is
  // still written under exactly that name.
  const Case cases[] = {
      {ExportKind::Html, "/ut/v.txt", "<HTML>\r\n<HEAD>\r\n", "*.htm;*.html", "htm", ""},
      {ExportKind::Xml, "/ut/v.xml", "<?xml", "*.xml", "xml", "/ut/v.xsl"},
      {ExportKind::Pdf, "/ut/v", "%PDF-1.4", "*.pdf", "pdf", ""},
  };
  const DisplayGrid g = Grid({{"Nr", "Lag"}, {"1", "Åby"}});
  for (const Case& c : cases) {
    textfile::test::TextFileEnv x;
    SeededRandom random{3};
    PdfPageState pages;
    DisplayExportEnv env{x.messages, x.clock, random, pages, print::DefaultPrintSetting(),
                         "LigoRW64"};
    // env.fs sends the export to the in-memory file system.
    env.fs = &x.mem;
    // The chooser's single scripted answer is the chosen path.
    x.chooser.answers.push_back(c.chosen);
    std::string folder = "/start";
    // On success, folder is set to the chosen file's directory.
    ASSERT_TRUE(ExportDisplayByDialog(g, c.kind, x.chooser, folder, env)) << c.chosen << x.myMsg();
    ASSERT_EQ(x.chooser.requests.size(), 1u);
    const textfile::FileDialogRequest& r = x.chooser.requests[0];
    EXPECT_EQ(r.mode, textfile::Mode::Create);
    EXPECT_EQ(r.title, "Spara fil som...");
    // The filter holds the kind's pattern after a |.
    EXPECT_NE(r.filter.find("|" + c.filter), std::string::npos) << r.filter;
    EXPECT_EQ(r.defaultExt, c.ext);
    EXPECT_EQ(folder, "/ut");
    EXPECT_EQ(x.mem.Contents(c.chosen).rfind(c.start, 0), 0u) << c.chosen;
    if (!c.stylesheet.empty()) {
      EXPECT_EQ(x.mem.Contents(c.stylesheet).rfind("<?xml", 0), 0u) << c.stylesheet;
    }
    // Only the export file remains, plus the stylesheet for XML, so no temporary file is left
    // behind.
    EXPECT_EQ(x.mem.Snapshot().size(), c.stylesheet.empty() ? 1u : 2u) << "no temporary left";
    EXPECT_EQ(x.myMsg().rfind("Import/export av ", 0), 0u) << x.myMsg();
  }

  // Cancelled: nothing written, the folder as it was. A file that cannot be created: false,
  // with the framework's text.
  textfile::test::TextFileEnv x;
  SeededRandom random{3};
  PdfPageState pages;
  DisplayExportEnv env{x.messages, x.clock, random, pages, print::DefaultPrintSetting(),
                       "LigoRW64"};
  env.fs = &x.mem;
  std::string folder = "/start";
  // With no scripted answer the dialog counts as cancelled: false is returned, the folder is
  // unchanged and nothing is written.
  EXPECT_FALSE(ExportDisplayByDialog(g, ExportKind::Html, x.chooser, folder, env));
  EXPECT_EQ(folder, "/start");
  EXPECT_TRUE(x.mem.Snapshot().empty());
  test::TempDir dir;
  // Back to the real file system. The directory saknas does not exist inside the temporary folder,
  // so the file cannot be created.
  env.fs = nullptr;
  EXPECT_FALSE(ExportDisplay(g, ExportKind::Html, (dir / "saknas" / "v.htm").string(), env));
  EXPECT_EQ(x.myMsg().rfind("Kan ej öppna IxportFile: ", 0), 0u) << x.myMsg();
}

}  // namespace
}  // namespace ligora::reports

namespace ligora::reports {
namespace {

// Printing a grid: the caption as title, every cell, columns that do not fit wrapped to the
// next line rather than cut.
TEST(GridPrint, PrintsEveryCellAndWrapsWideRows) {
  test::TempDir dir;
  test::ScriptedUserPort port;
  Messages messages(port);
  FixedClock clock({2024, 4, 16, 19, 30, 5, 2});
  DisplayGrid g(ansi("Bred visning"));
  for (int r = 0; r < 3; ++r) {
    // Nine columns of 18-character cells, each cell<row><column> followed by twelve x, too wide
    // for one line of the page.
    for (int c = 0; c < 9; ++c)
      g.PutCell("cell" + std::to_string(r) + std::to_string(c) + std::string(12, 'x'));
    g.EndRow();
  }
  const std::string path = (dir / "grid.pdf").string();
  {
    auto printer = test::PdfPrinter(path);
    print::ReportWriter w(messages, clock);
    print::PrintSetting s = print::DefaultPrintSetting();
    s.pictures[0].active = false;
    ASSERT_TRUE(PrintGrid(w, g, s, printer.get()));
  }
  EXPECT_TRUE(test::QpdfAccepts(path));
  const auto lines = test::PdfPageLinesNormalised(path, 1);
  ASSERT_FALSE(lines.empty());
  // The caption is the first line on the page.
  EXPECT_EQ(lines[0], "Bred visning");
  int row0 = -1, wrapped = -1;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    // row0 is the line that starts with the first cell of row 0; wrapped is the last line that
    // holds cell08, the last column of row 0.
    if (lines[static_cast<size_t>(i)].rfind("cell00", 0) == 0) row0 = i;
    if (lines[static_cast<size_t>(i)].find("cell08") != std::string::npos) wrapped = i;
  }
  EXPECT_GT(row0, 0);
  EXPECT_GT(wrapped, row0);  // the last column went to a line of its own
  std::string all;
  for (const auto& l : lines) all += l + "\n";
  // Every cell of every row must appear somewhere on the page, so wrapping loses nothing.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 9; ++c)
      EXPECT_NE(all.find("cell" + std::to_string(r) + std::to_string(c)), std::string::npos)
          << r << c;
}

}  // namespace
}  // namespace ligora::reports
