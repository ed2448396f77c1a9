#pragma once
// The exports of a display grid: an HTML page, an XML file with its XSL stylesheet, and a PDF
// document written by the program's own PDF writer. Each is built in memory from the grid's
// current cells, as lines (HTML, XML, XSL; the file writer ends each with CR LF) or as the whole
// file (PDF), so tests read them without a file and the window writes them through one door.
//
// What holds for every export:
//   - Every text from the grid or the caption is escaped for its format: HTML (& < > " and every
//     letter outside ASCII as an entity, so the page needs no character set), XML character data
//     (& < > and the cp1252 bytes 0x80-0x9F as character references, because the file declares
//     iso-8859-1; "--" never reaches the comment), PDF literal strings (\ ( ) escaped, control
//     characters as blanks, bytes that WinAnsi lacks as '?').
//   - The publisher texts and pictures are ligora's own and live in the files themselves (data
//     URIs): an export never points at an outside address.
//   - The PDF has a cross-reference table and a page tree that lists its pages directly, so
//     strict readers accept it. Its page height follows the previous PDF export of this
//     program run (PdfPageState), starting at 792 in every run, so a fresh program gives the
//     same file for the same grid.
// Texts are cp1252.
#include <QImage>
#include <array>
#include <string>
#include <vector>

#include "common/Clock.h"
#include "reports/DisplayGrid.h"

namespace ligora::reports {

// ---- Escaping (exposed for tests)

std::string HtmlEscape(std::string_view cp1252);
std::string XmlEscape(std::string_view cp1252);
// The caption inside an XML comment: no "--", nothing the parser could misread.
std::string XmlCommentText(std::string_view cp1252);
// The body of a PDF literal string, with the font's WinAnsi bytes.
std::string PdfEscape(std::string_view cp1252);

// ---- HTML

struct HtmlOptions {
  std::string programFolder = "LigoRW64";
  std::string stamp;  // date and time of the export, "YYYY-MM-DD hh:mm:ss"
};
std::vector<std::string> HtmlExportLines(const DisplayGrid& grid, const HtmlOptions& options);

// ---- XML and XSL

// The stylesheet's file name for an XML file name: the same name with the extension ".xsl".
std::string XslFileName(const std::string& xmlFileName);
// xslName: the stylesheet's file name without folder.
std::vector<std::string> XmlExportLines(const DisplayGrid& grid, const std::string& xslName);

constexpr int kBackgroundCount = 5;
struct XslOptions {
  std::string programFolder = "LigoRW64";
  std::string xmlName;  // the XML file's name without folder, for the publisher link
  int background = 0;   // one of the five background pictures, 0..4, chosen at random per export
};
std::vector<std::string> XslExportLines(const DisplayGrid& grid, const XslOptions& options);

// ---- PDF

// The page height of the last PDF export of this program run.
struct PdfPageState {
  int lastHeight = 792;
};

struct PdfPicture {
  int slot = 0;  // 0..4: the picture is /Im(slot + 1)
  QImage image;
  int sizeDivisor = 1;
};

// A PDF date: "D:YYYYMMDDHHmmSS" and the local offset from UTC, "+HH'mm'" (as the machine's
// time zone has it at that time), so readers show the moment the export was made.
std::string PdfDate(const LocalDateTime& t);

struct PdfOptions {
  std::string creator;       // the main window's caption
  std::string stamp;         // "YYYY-MM-DD hh:mm:ss", in the footer
  std::string creationDate;  // PdfDate of the same moment; none written when empty
  bool bold = false;    // of the large report font: the PDF fonts follow it
  bool italic = false;
  std::vector<PdfPicture> pictures;  // the active closing pictures, in slot order
};

struct PdfLayout {
  int width = 0, height = 0;
  int f1 = 0, f2 = 0, f3 = 0;  // font sizes
  int lead1 = 0, lead2 = 0, lead3 = 0;
  int firstPageObject = 0;
  std::vector<int> pageFirstRows;  // the first data row (>= 1) on each page
};

// The geometry and page breaks of a grid's PDF; updates `state`.
PdfLayout LayoutPdf(const DisplayGrid& grid, PdfPageState& state, int pictureCount);
std::string PdfExport(const DisplayGrid& grid, const PdfOptions& options, PdfPageState& state);

// The JPEG bytes a picture is embedded with (quality 50).
std::string JpegBytes(const QImage& image);

// ---- Publisher pictures (PNG data URIs)

std::string PublisherBadgeUri();
std::string BackgroundUri(int index);

}  // namespace ligora::reports
