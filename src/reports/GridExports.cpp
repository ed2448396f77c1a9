/*
 * Turns a DisplayGrid into the texts of its exports: an HTML page, an XML file with a matching XSL
 * stylesheet, and a PDF built by hand. The escaping helpers adapt the grid's cp1252 cells to each
 * target: entities and character references for markup, backslash escapes for PDF strings, and
 * UTF-16 for PDF information strings. For the PDF, LayoutPdf fixes the page size and the data row
 * that starts each page. PdfExport then writes the objects under fixed numbers through PdfBuilder,
 * which records their offsets for the closing cross-reference table. PdfPageState carries the last
 * page height from one export to the next, and the badge and backgrounds are drawn once and served
 * as PNG data URIs.
 */
#include "reports/GridExports.h"

#include <QBuffer>
#include <QByteArray>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/Cp1252.h"
#include "common/TextUtils.h"
#include "print/PageGeometry.h"

namespace ligora::reports {
namespace {

constexpr const char* kCrLf = "\r\n";

// These are the five byte values that cp1252 leaves without a character; the escapers put '?' in
// their place.
bool UndefinedInCp1252(unsigned char c) {
  return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

// A numeric reference to the byte's Unicode code point, so the text reads the same whatever code
// page the reader assumes.
std::string CharRef(unsigned char c) {
  return "&#" + std::to_string(static_cast<unsigned>(cp1252ToUnicode(c))) + ";";
}

std::string Str(int v) {
  return std::to_string(v);
}

// Encodes in memory through QBuffer; the result is put inline in the markup, so the exports need
// no separate picture files.
std::string PngDataUri(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return "data:image/png;base64," + bytes.toBase64().toStdString();
}

}  // namespace

// ---- Escaping

namespace {

// The entity of a byte that markup cannot hold as it is: & < > (and " when quoting), the
// Nordic letters by name for HTML; nullptr for any other byte.
const char* MarkupEntity(unsigned char c, bool html) {
  switch (c) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
  }
  // XML gets only the three markup characters here; the callers that need quotes in attributes
  // replace them themselves.
  if (!html) return nullptr;
  switch (c) {
    case '"':
      return "&quot;";
    case 0xC4:
      return "&Auml;";
    case 0xC5:
      return "&Aring;";
    case 0xC6:
      return "&AElig;";
    case 0xC9:
      return "&Eacute;";
    case 0xD6:
      return "&Ouml;";
    case 0xDC:
      return "&Uuml;";
    case 0xE4:
      return "&auml;";
    case 0xE5:
      return "&aring;";
    case 0xE6:
      return "&aelig;";
    case 0xE9:
      return "&eacute;";
    case 0xF6:
      return "&ouml;";
    case 0xFC:
      return "&uuml;";
    default:
      return nullptr;
  }
}

// HTML: every byte above ASCII as a reference. XML (iso-8859-1): the bytes 0x80-0x9F, which that
// code page reads as control characters. Control characters become blanks (XML keeps the tab).
std::string MarkupEscape(std::string_view text, bool html) {
  std::string out;
  out.reserve(text.size() + 8);
  for (unsigned char c : text) {
    // Named entities are checked first, so an HTML 0xE4 byte becomes &auml; rather than a numeric
    // reference. Example: "a<b" gives "a&lt;b" in both modes.
    if (const char* entity = MarkupEntity(c, html))
      out += entity;
    else if ((c < 0x20 && (html || c != '\t')) || c == 0x7F)
      out += ' ';
    else if (c >= 0x80 && (html || c <= 0x9F))
      out += UndefinedInCp1252(c) ? std::string("?") : CharRef(c);
    else
      out += static_cast<char>(c);
  }
  return out;
}

}  // namespace

std::string HtmlEscape(std::string_view text) {
  return MarkupEscape(text, true);
}
std::string XmlEscape(std::string_view text) {
  return MarkupEscape(text, false);
}

std::string XmlCommentText(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    // Character references mean nothing in a comment: the bytes that iso-8859-1 reads as
    // control characters become '?'.
    char ch = (c < 0x20 || c == 0x7F) ? ' ' : (c >= 0x80 && c <= 0x9F) ? '?' : static_cast<char>(c);
    // XML forbids "--" inside a comment, so a blank splits each pair: "a---b" becomes "a- - -b".
    // The caller's " -->" adds its own blank, so a trailing '-' cannot join the closing marker.
    if (ch == '-' && !out.empty() && out.back() == '-') out += ' ';
    out += ch;
  }
  return out;
}

std::string PdfEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 4);
  for (unsigned char c : text) {
    // Parentheses and backslash are the PDF string delimiters and escape sign. Other printable
    // bytes pass through unchanged because the fonts use WinAnsiEncoding, which follows cp1252.
    if (c == '\\' || c == '(' || c == ')') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F) {
      out += ' ';
    } else if (UndefinedInCp1252(c)) {
      out += '?';
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

namespace {

// Document-information strings are PDFDocEncoding, which agrees with cp1252 on ASCII and
// 0xA0-0xFF only: any other byte makes the string UTF-16 with a byte-order mark.
std::string PdfInfoString(std::string_view text) {
  const bool plain = std::all_of(text.begin(), text.end(), [](char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return c < 0x80 || c >= 0xA0;
  });
  if (plain) return PdfEscape(text);
  // The FE FF byte-order mark marks the string as big-endian UTF-16; each character then takes its
  // high byte first.
  std::string utf16 = "\xFE\xFF";
  for (unsigned char c : text) {
    char16_t u = (c < 0x20 || c == 0x7F) ? u' ' : cp1252ToUnicode(c);
    utf16 += static_cast<char>(u >> 8);
    utf16 += static_cast<char>(u & 0xFF);
  }
  std::string out;
  for (unsigned char c : utf16) {
    char oct[5];
    // Every byte, the mark included, goes out as a three-digit octal escape, so no raw parenthesis
    // or backslash can end the string. FE FF becomes \376\377, and 'A' gives \000\101.
    std::snprintf(oct, sizeof oct, "\\%03o", c);
    out += oct;
  }
  return out;
}

}  // namespace

// ---- HTML

std::vector<std::string> HtmlExportLines(const DisplayGrid& g, const HtmlOptions& o) {
  // The caption is escaped once and reused in both the title and the heading.
  const std::string caption = HtmlEscape(g.caption());
  const std::string hr = "<hr size=\"0\" width=\"137\" align=\"left\">";
  const std::string small = "<font size=\"-2\" face=\"Verdana, Tahoma, Arial\">";
  const std::string badge = "<img src=\"" + PublisherBadgeUri() + "\" alt=\"ligora\" border=\"0\">";
  std::vector<std::string> l = {
      "<HTML>",
      "<HEAD>",
      "<title> " + caption + "</title>",
      "<meta name=\"generator\" content=\"kavoxxxVisa\">",
      "<meta name=\"description\" content=\"" +
          HtmlEscape(ansi("kavo publikation till internet för idrottstävlingar mm")) + "\">",
      "</HEAD>",
      "<body alink=\"#ff00ff\" text=\"#000000\" link=\"#0000ff\" vlink=\"#008000\" "
      "bgcolor=\"#ffffff\">",
      "<h1><b><font color=\"#000000\" face=\"Arial\">",
      caption,
      "</font></b></h1>",
      badge,
      "<table width=\"100%\" bgcolor=\"#ccccc0\" border=\"2\">",
      "<tr>",
  };
  // Reserves about two lines per row plus three per cell, with room left for the closing lines.
  l.reserve(l.size() + static_cast<size_t>(g.rowCount()) * (2 + 3 * g.columnCount()) + 24);
  // The header row shows row 0 as white bold text on grey; the cells' padding blanks come along
  // with the text.
  for (int c = 0; c < g.columnCount(); ++c) {
    l.push_back(
        "<td bgcolor=\"#707070\" width=\"700*\"><font size=\"+1\" color=\"#FFFFFF\" "
        "face=\"Arial\"><b>");
    l.push_back(HtmlEscape(g.cell(c, 0)));
    l.push_back("</b></font></td>");
  }
  l.push_back("</tr>");
  for (int r = 0; r < g.rowCount(); ++r) {
    l.push_back("<tr>");
    for (int c = 0; c < g.columnCount(); ++c) {
      l.push_back("<td>");
      l.push_back(HtmlEscape(g.cell(c, r)));
      l.push_back("</td>");
    }
    l.push_back("</tr>");
  }
  // Footer: the program lines, the publication stamp and the program folder, each escaped, between
  // two rules, followed by the badge again.
  for (const std::string& s :
       {std::string("</table>"), std::string("<p>"), small, hr, small, std::string("ligora<br>"),
        HtmlEscape(ansi("seriespel för klubbar och korpföreningar")) + "<br>",
        HtmlEscape(ansi("lag, spelprogram, resultat och tabeller")) + "<br>",
        HtmlEscape(ansi("publicerad ") + o.stamp) + "<br>",
        HtmlEscape(ansi("databehandlingen utförd av ") + o.programFolder) + "<br>", hr,
        std::string("</font>"), std::string("</font>"), badge,
        std::string("<address>ligora</address>"), std::string("</body>"), std::string("</html>")})
    l.push_back(s);
  return l;
}

// ---- XML and XSL

std::string XslFileName(const std::string& xmlFileName) {
  // The extension is only a dot after the last slash: "out/visa.xml" gives "out/visa.xsl", while
  // "a.b/visa" gives "a.b/visa.xsl".
  const size_t slash = xmlFileName.find_last_of('/');
  const size_t dot = xmlFileName.find_last_of('.');
  const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExt ? xmlFileName.substr(0, dot) : xmlFileName) + ".xsl";
}

std::vector<std::string> XmlExportLines(const DisplayGrid& g, const std::string& xslName) {
  std::string href;
  // XmlEscape leaves quotes alone, so they are replaced here for the double-quoted href.
  for (char ch : XmlEscape(xslName)) href += ch == '"' ? std::string("&quot;") : std::string(1, ch);
  std::vector<std::string> l = {
      "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>",
      "<?xml-stylesheet href=\"" + href + "\" type=\"text/xsl\" ?>",
      "<!-- " + XmlCommentText(g.caption()) + " -->",
      "<visa>",
      "<huvud>" + XmlEscape(g.caption()) + "</huvud>",
      "<tabell>",
  };
  for (int r = 0; r < g.rowCount(); ++r) {
    // A row whose first cell contains " -- " is not written. It closes the current tabell and
    // opens another, which the stylesheet's outer for-each turns into a separate table.
    if (g.cell(0, r).find(" -- ") != std::string::npos) {
      l.push_back("</tabell>");
      l.push_back("<tabell>");
      continue;
    }
    l.push_back("<rad>");
    for (int c = 0; c < g.columnCount(); ++c) {
      // Elements are named kolumn0, kolumn1 and on by column index. XslExportLines selects the
      // same names, so both files have to come from grids with the same column count.
      const std::string tag = "kolumn" + Str(c);
      l.push_back("<" + tag + ">" + XmlEscape(g.cell(c, r)) + " </" + tag + ">");
    }
    l.push_back("</rad>");
  }
  l.push_back("</tabell>");
  l.push_back("</visa>");
  return l;
}

std::vector<std::string> XslExportLines(const DisplayGrid& g, const XslOptions& o) {
  // Escapes a value for a double-quoted attribute, the same way XmlExportLines does for the href.
  auto attr = [](const std::string& s) {
    std::string out;
    for (char ch : XmlEscape(s)) out += ch == '"' ? std::string("&quot;") : std::string(1, ch);
    return out;
  };
  const std::string folder = XmlEscape(o.programFolder);
  std::vector<std::string> l = {
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>",
      "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">",
      "<xsl:template match=\"/\">",
      "<html>",
      "<head>",
      "<title><xsl:value-of select=\"visa/huvud\"/></title>",
      "</head>",
      "<body background=\"" + BackgroundUri(o.background) + "\">",
      "<h2><xsl:value-of select=\"visa/huvud\"/></h2>",
      "<xsl:for-each select=\"visa/tabell\">",
      "<br/>",
      "<table border=\"2\">",
      "<xsl:for-each select=\"rad\">",
      "<tr>",
  };
  // Writes one td per grid column, selecting the element names that XmlExportLines writes.
  for (int c = 0; c < g.columnCount(); ++c)
    l.push_back("<td><xsl:value-of select=\"kolumn" + Str(c) + "\"/></td>");
  for (const std::string& s :
       {std::string("</tr>"), std::string("</xsl:for-each>"), std::string("</table>"),
        std::string("</xsl:for-each>"), std::string("<br/><hr/>"),
        ansi("<address>databehandlingen utförd av ") + folder + " med ligora</address>",
        std::string("<address>"),
        "<a href=\"" + attr(o.xmlName) + "\">ligora: visningens data (xml)</a>",
        "<a href=\"mailto:?subject=visa export xml/xsl: " + attr(o.programFolder) +
            "\">skicka med e-post</a>",
        std::string("</address>"), "<img src=\"" + PublisherBadgeUri() + "\" alt=\"ligora\"/>",
        std::string("</body>"), std::string("</html>"), std::string("</xsl:template>"),
        std::string("</xsl:stylesheet>")})
    l.push_back(s);
  return l;
}

// ---- PDF

std::string JpegBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // The image is converted to RGB32 first, so images with alpha or indexed colours encode as plain
  // RGB JPEG at quality 50. An empty result makes PdfExport drop the picture.
  image.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPG", 50);
  return bytes.toStdString();
}

PdfLayout LayoutPdf(const DisplayGrid& g, PdfPageState& state, int pictureCount) {
  PdfLayout p;
  // Page width is the grid width plus a 40-unit margin: a totalWidth of 550 gives 590.
  p.width = 40 + g.totalWidth();
  // The page is landscape (height = width / 1.375) when the previous export's page height is below
  // this width, and portrait otherwise. Example: width 590 after a last height of 0 gives
  // round(429.09) = 429.
  p.height = state.lastHeight < p.width ? print::RoundHalfEven(p.width / 1.375)
                                        : print::RoundHalfEven(p.width * 1.375);
  state.lastHeight = p.height;
  // From font size 8, integer division gives f1 = 10, f2 = 8 and f3 = 6, with leadings 13, 10 and
  // 8.
  const int s = DisplayGrid::kFontPointSize;
  p.f1 = s * 15 / 12;
  p.f2 = s;
  p.f3 = s * 10 / 12;
  p.lead1 = p.f1 * 20 / 15;
  p.lead2 = p.f2 * 20 / 15;
  p.lead3 = p.f3 * 20 / 15;
  // Objects 18 onward hold the pictures, so the page objects start right after them.
  p.firstPageObject = 18 + pictureCount;
  // A page holds its heading and row 0, then data rows while y stays above 4 leadings; a page
  // always takes at least one data row, so a page too small for its heading still ends.
  const int top = p.height - 40 - 2 * p.lead1 - 2 * p.lead2;
  // Example with height 429: top = 429 - 40 - 26 - 20 = 343. Before row 32, y = 343 - 310 = 33,
  // which is at most 40, so rows 1-31 fill page 1 and row 32 starts page 2.
  int y = top;
  // Row 0 is printed on every page as the heading, so the first page's data begin at row 1. With
  // only row 0 there is still one page.
  p.pageFirstRows.push_back(1);
  for (int r = 1; r < g.rowCount(); ++r) {
    if (y <= 4 * p.lead2 && r > p.pageFirstRows.back()) {
      p.pageFirstRows.push_back(r);
      y = top;
    }
    y -= p.lead2;
  }
  return p;
}

namespace {

// Accumulates the PDF text, and the byte offset of each object by object number, for the
// cross-reference table.
class PdfBuilder {
 public:
  void line(const std::string& s) {
    out_ += s;
    out_ += kCrLf;
  }
  void beginObject(int n) {
    // Objects may be numbered in any order, and gaps stay 0, which finish reads as unused. The
    // %PDF line is written first, so no object sits at offset 0.
    if (static_cast<size_t>(n) >= offsets_.size()) offsets_.resize(static_cast<size_t>(n) + 1, 0);
    offsets_[static_cast<size_t>(n)] = out_.size();
    line(Str(n) + " 0 obj");
  }
  // A stream object: dictionary line, the data, its end.
  void raw(const std::string& bytes) { out_ += bytes; }
  // Writes the xref table, the trailer and the startxref offset after all objects. Root 11 and
  // Info 10 are the numbers PdfExport gives its catalog and information dictionary.
  std::string finish() {
    const size_t xref = out_.size();
    const size_t size = offsets_.size();
    line("xref");
    line("0 " + Str(static_cast<int>(size)));
    // Unused numbers are free entries chained from entry 0.
    std::vector<size_t> next(size, 0);
    // Each free entry points to the next free number, and the last keeps 0, which closes the chain
    // at entry 0. With objects 2 and 10-13 used, entry 0 links to 1, 1 to 3, and so on up to 9
    // linking to 14.
    size_t lastFree = 0;
    for (size_t n = 1; n < size; ++n)
      if (offsets_[n] == 0) {
        next[lastFree] = n;
        lastFree = n;
      }
    char entry[32];
    for (size_t n = 0; n < size; ++n) {
      // Each entry is 20 bytes with its CR LF, as the xref format requires. Free entries get
      // generation 1, and entry 0 gets the usual 65535.
      if (n == 0 || offsets_[n] == 0)
        std::snprintf(entry, sizeof entry, "%010zu %05d f\r\n", next[n], n == 0 ? 65535 : 1);
      else
        std::snprintf(entry, sizeof entry, "%010zu 00000 n\r\n", offsets_[n]);
      out_ += entry;
    }
    line("trailer");
    line("  << ");
    line("     /Size " + Str(static_cast<int>(size)));
    line("     /Root 11 0 R");
    line("     /Info 10 0 R");
    line("  >>");
    line("startxref");
    line(std::to_string(xref));
    line("%%EOF");
    // Moves the text out, so the builder is spent after finish.
    return std::move(out_);
  }

 private:
  std::string out_;
  std::vector<size_t> offsets_;
};

// top is the upper edge in PDF coordinates, where y grows upward; slot gives the picture's /Im
// name.
struct PlacedPicture {
  int slot, x, top, w, h;
};

// Pictures from the bottom right upwards, rows of them right to left.
std::vector<PlacedPicture> PlacePictures(const std::vector<PdfPicture>& pictures, int pageWidth) {
  std::vector<PlacedPicture> out;
  // cursor is the left edge of the last picture placed in the current row; the first row starts 2
  // units above the page bottom.
  int cursor = pageWidth, rowBottom = 2, rowHeight = 0;
  bool rowEmpty = true;
  for (const PdfPicture& p : pictures) {
    const int d = std::clamp(p.sizeDivisor, 1, 9);
    if (p.image.width() <= 0 || p.image.height() <= 0) continue;
    // The divisor sets the picture to about 1/d of the page width. Page 590 and d = 2 give (590 -
    // 4) / 2 = 293, and the height follows the image's aspect ratio.
    const double scale = static_cast<double>((pageWidth - 2 * d) / d) / p.image.width();
    const int w = static_cast<int>(scale * p.image.width());
    const int h = static_cast<int>(scale * p.image.height());
    // A picture that would be two units or less in either direction is dropped.
    if (w <= 2 || h <= 2) continue;
    int x = cursor - w - 2;
    // A picture that does not fit left of the previous one starts a new row, above the tallest
    // picture of the row below. Only a row that already holds a picture is closed this way.
    if (x < 0 && !rowEmpty) {
      rowBottom += rowHeight + 2;
      rowHeight = 0;
      x = pageWidth - w - 2;
    }
    rowEmpty = false;
    rowHeight = std::max(rowHeight, h);
    cursor = x;
    out.push_back({p.slot, x, rowBottom + h, w, h});
  }
  return out;
}

// Draws a double frame and the image for each placed picture; textEndY is the y where the page's
// table text ended.
std::string PictureDrawings(const std::vector<PlacedPicture>& placed, int textEndY) {
  std::string s;
  auto outline = [&](int x0, int y0, int x1, int y1) {
    s += "  " + Str(x0) + " " + Str(y0) + " m" + kCrLf;
    s += "  " + Str(x1) + " " + Str(y0) + " l" + kCrLf;
    s += "  " + Str(x1) + " " + Str(y1) + " l" + kCrLf;
    s += "  " + Str(x0) + " " + Str(y1) + " l" + kCrLf;
    s += "  " + Str(x0) + " " + Str(y0) + " l S" + kCrLf;
  };
  for (const PlacedPicture& p : placed) {
    if (p.top > textEndY) continue;  // it would cover the table
    outline(p.x, p.top, p.x + p.w, p.top - p.h);
    outline(p.x + 1, p.top - 1, p.x + p.w - 1, p.top - p.h + 1);
    // q and Q keep the cm transform local to this picture. cm maps the unit image square onto the
    // inside of the frame: w - 2 by h - 2 at (x + 1, top - h + 1).
    s += std::string("  q") + kCrLf;
    s += "   " + Str(p.w - 2) + " 0 0 " + Str(p.h - 2) + " " + Str(p.x + 1) + " " +
         Str(p.top - p.h + 1) + " cm" + kCrLf;
    // The name is slot + 1, matching the /XObject entries of resource object 2.
    s += "   /Im" + Str(p.slot + 1) + " Do" + kCrLf;
    s += std::string("   Q") + kCrLf;
    s += kCrLf;
  }
  return s;
}

}  // namespace

std::string PdfDate(const LocalDateTime& t) {
  // tm_gmtoff is in seconds east of UTC. It is turned into minutes here, then split into hours and
  // minutes: -330 gives -05'30'.
  const long offset = LocalTm(t).tm_gmtoff / 60;
  char buf[40];
  std::snprintf(buf, sizeof buf, "D:%04d%02d%02d%02d%02d%02d%c%02ld'%02ld'", t.year, t.month, t.day,
                t.hour, t.minute, t.second, offset < 0 ? '-' : '+', std::labs(offset) / 60,
                std::labs(offset) % 60);
  return buf;
}

// Object numbers are fixed: 10 for information, 11 catalog, 12 outlines, 13 page tree, 2 shared
// resources, 15-17 fonts, 18 onward pictures, then six numbers per page. Numbers never written
// become free xref entries.
std::string PdfExport(const DisplayGrid& g, const PdfOptions& o, PdfPageState& state) {
  std::vector<std::string> jpegs;
  std::vector<PdfPicture> usable;
  // Null images and those that fail to encode are dropped before layout, so the object numbers
  // count only the usable pictures.
  for (const PdfPicture& p : o.pictures) {
    if (p.image.isNull()) continue;
    std::string jpeg = JpegBytes(p.image);
    if (jpeg.empty()) continue;
    usable.push_back(p);
    jpegs.push_back(std::move(jpeg));
  }
  const PdfLayout lay = LayoutPdf(g, state, static_cast<int>(usable.size()));
  const int pageCount = static_cast<int>(lay.pageFirstRows.size());
  // Each page uses k for the page, k + 1 and k + 3 for its text and picture streams, and k + 2 and
  // k + 4 for their lengths; k + 5 is left unwritten.
  auto pageObject = [&](int i) { return lay.firstPageObject + 6 * i; };

  PdfBuilder b;
  b.line("%PDF-1.4");
  b.beginObject(10);
  b.line("  << /Title (" + PdfInfoString(g.caption()) + ")");
  b.line("     /Author (ligora)");
  b.line("     /Creator (" + PdfInfoString(o.creator) + ")");
  b.line("     /Producer ( K A V O: visningar )");
  b.line("     /Subject (visningarPDF)");
  if (!o.creationDate.empty()) b.line("     /CreationDate (" + PdfInfoString(o.creationDate) + ")");
  b.line("  >>");
  b.line("endobj");
  b.beginObject(11);
  b.line("  << /Type /Catalog");
  b.line("     /Outlines 12 0 R");
  b.line("     /Pages 13 0 R");
  b.line("  >>");
  b.line("endobj");
  b.line("");
  b.beginObject(12);
  b.line("  << /Type /Outlines");
  b.line("     /Count 0");
  b.line("  >>");
  b.line("endobj");
  b.line("");
  b.beginObject(13);
  b.line("  <<");
  b.line("     /Type /Pages");
  std::string kids = "     /Kids [";
  for (int i = 0; i < pageCount; ++i) kids += (i ? " " : "") + Str(pageObject(i)) + " 0 R";
  b.line(kids + "]");
  b.line("     /MediaBox [0 0 " + Str(lay.width) + " " + Str(lay.height) + "]");
  // Every page takes its resources from the page tree rather than declaring its own.
  b.line("     /Resources 2 0 R");
  b.line("     /Count " + Str(pageCount));
  b.line("  >>");
  b.line("endobj");
  b.line("");
  b.beginObject(2);
  b.line("<< /ProcSet [/PDF /Text /ImageB /ImageC /ImageI]");
  b.line("   /Font  <<");
  b.line("            /F1 15 0 R");
  b.line("            /F2 16 0 R");
  b.line("            /F3 17 0 R");
  b.line("          >>");
  b.line("    /XObject <<");
  // Picture i is object 18 + i, under the name Im followed by slot + 1.
  for (size_t i = 0; i < usable.size(); ++i)
    b.line("               /Im" + Str(usable[i].slot + 1) + " " + Str(18 + static_cast<int>(i)) +
           " 0 R");
  b.line("             >>");
  b.line(">>");
  b.line("endobj");
  b.line("");
  std::string base = "/Courier";
  // All three fonts are the same standard Courier face, made bold and oblique as asked, e.g.
  // /Courier-BoldOblique. They differ only in the size each Tf sets.
  if (o.bold || o.italic)
    base += std::string("-") + (o.bold ? "Bold" : "") + (o.italic ? "Oblique" : "");
  for (int f = 1; f <= 3; ++f) {
    b.beginObject(14 + f);
    b.line("  << /Type /Font");
    b.line("     /Subtype /Type1");
    b.line("     /Name /F" + Str(f));
    b.line("     /BaseFont " + base);
    b.line("     /Encoding /WinAnsiEncoding");
    b.line("  >>");
    b.line("endobj");
    b.line("");
  }
  for (size_t i = 0; i < usable.size(); ++i) {
    b.beginObject(18 + static_cast<int>(i));
    b.line("<< /Type /XObject");
    b.line("   /Subtype /Image");
    b.line("   /Width " + Str(usable[i].image.width()));
    b.line("   /Height " + Str(usable[i].image.height()));
    b.line("   /ColorSpace /DeviceRGB");
    b.line("   /BitsPerComponent 8");
    b.line("   /Filter /DCTDecode");
    // The JPEG bytes go in unchanged under the DCTDecode filter; Length counts them without the CR
    // LF written before endstream.
    b.line("   /Length " + std::to_string(jpegs[i].size()));
    b.line(">>");
    b.line("stream");
    b.raw(jpegs[i]);
    b.line("");
    b.line("endstream");
    b.line("endobj");
    b.line("");
  }

  const std::vector<PlacedPicture> placed = PlacePictures(usable, lay.width);
  const std::string footer = "ligora " + o.stamp;
  // Td moves relative to the start of the last line. The first cell moves 40 in, each further cell
  // moves by the width of the column before it, and the final move returns by the sum and goes
  // down one leading, back to x 0.
  auto rowText = [&](std::string& s, int r) {
    s += "    /F2 " + Str(lay.f2) + " Tf" + kCrLf;
    int sum = 0;
    for (int c = 0; c < g.columnCount(); ++c) {
      const int dx = c == 0 ? 40 : g.columnWidth(c - 1);
      sum += dx;
      s += "    " + Str(dx) + " 0 Td" + kCrLf;
      s += "    (" + PdfEscape(g.cell(c, r)) + ") Tj" + kCrLf;
    }
    s += "    -" + Str(sum) + " -" + Str(lay.lead2) + " Td" + kCrLf;
  };
  for (int i = 0; i < pageCount; ++i) {
    const int k = pageObject(i);
    const int firstRow = lay.pageFirstRows[static_cast<size_t>(i)];
    const int endRow =
        i + 1 < pageCount ? lay.pageFirstRows[static_cast<size_t>(i) + 1] : g.rowCount();
    b.beginObject(k);
    b.line("  << /Type /Page");
    b.line("     /Parent 13 0 R");
    b.line("     /Contents [");
    // Two content streams make up the page: the text first, then the pictures drawn over it.
    b.line("                  " + Str(k + 1) + " 0 R");
    b.line("                  " + Str(k + 3) + " 0 R");
    b.line("                ]");
    b.line("  >>");
    b.line("endobj");
    b.line("");
    b.beginObject(k + 1);
    // Length is the indirect object k + 2, written after the stream once its size is known.
    b.line("  << /Length " + Str(k + 2) + " 0 R >>");
    b.line("stream");
    std::string s;
    s += std::string("  BT") + kCrLf;
    s += "    /F1 " + Str(lay.f1) + " Tf" + kCrLf;
    s += "    0 " + Str(lay.height - 40) + " Td" + kCrLf;
    s += "    40 -" + Str(lay.lead1) + " Td" + kCrLf;
    s += "     (Sida " + Str(i + 1) + ") Tj" + kCrLf;
    s += "    0 -" + Str(lay.lead1) + " Td" + kCrLf;
    s += "    (" + PdfEscape(g.caption()) + ") Tj" + kCrLf;
    s += "    -40 -" + Str(lay.lead2) + " Td" + kCrLf;
    // y tracks the baseline, to know where the table ends and how far to move down for the footer.
    int y = lay.height - 40 - 2 * lay.lead1 - lay.lead2;
    // Row 0 heads every page, followed by this page's own data rows.
    rowText(s, 0);
    y -= lay.lead2;
    for (int r = firstRow; r < endRow; ++r) {
      rowText(s, r);
      y -= lay.lead2;
    }
    // A picture whose top lies above this y would overlap the rows, so it is skipped.
    const int textEnd = y;
    // Blank moves go down to the last leading above 2 * lead2, so the footer sits near the bottom
    // edge whatever the row count.
    while (y > 2 * lay.lead2) {
      s += "    0 -" + Str(lay.lead2) + " Td" + kCrLf;
      y -= lay.lead2;
    }
    s += "    /F3 " + Str(lay.f3) + " Tf" + kCrLf;
    // After the moves the position is back at x 0, so the footer also starts at the 40-unit
    // margin.
    s += std::string("    40 0 Td") + kCrLf;
    s += "    (" + PdfEscape(footer) + ") Tj" + kCrLf;
    s += std::string("  ET") + kCrLf;
    b.raw(s);
    b.line("endstream");
    b.line("endobj");
    b.line("");
    b.beginObject(k + 2);
    b.line(std::to_string(s.size()));
    b.line("endobj");
    b.line("");
    // The same placement serves every page; only textEnd decides which pictures each page shows.
    const std::string pics = PictureDrawings(placed, textEnd);
    b.beginObject(k + 3);
    b.line("  << /Length " + Str(k + 4) + " 0 R >>");
    b.line("stream");
    b.raw(pics);
    b.line("endstream");
    b.line("endobj");
    b.line("");
    b.beginObject(k + 4);
    b.line(std::to_string(pics.size()));
    b.line("endobj");
    b.line("");
  }
  return b.finish();
}

// ---- Publisher pictures

std::string PublisherBadgeUri() {
  // Drawn once on the first call and kept as a PNG data URI; both the HTML and the XSL exports
  // embed it.
  static const std::string uri = [] {
    QImage img(88, 31, QImage::Format_RGB32);
    img.fill(QColor(0x1f, 0x4e, 0x79));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(3, 3, 25, 25), QColor(0xf2, 0xb1, 0x34));
    p.fillRect(QRect(8, 8, 15, 15), QColor(0x1f, 0x4e, 0x79));
    p.fillRect(QRect(12, 12, 7, 7), QColor(0xff, 0xff, 0xff));
    for (int i = 0; i < 5; ++i)
      p.fillRect(QRect(34 + i * 10, 9 + (i % 2) * 4, 7, 13 - (i % 2) * 4),
                 QColor(0xff, 0xff, 0xff));
    p.end();
    return PngDataUri(img);
  }();
  return uri;
}

std::string BackgroundUri(int index) {
  // All backgrounds are drawn on first use: a diagonal gradient between two tones, crossed by
  // lines whose spacing grows by 2 with the index.
  static const std::array<std::string, kBackgroundCount> uris = [] {
    const QColor tones[kBackgroundCount][2] = {
        {QColor(0xf4, 0xf8, 0xfc), QColor(0xe3, 0xed, 0xf7)},
        {QColor(0xf6, 0xfb, 0xf2), QColor(0xe4, 0xf1, 0xdc)},
        {QColor(0xfd, 0xf8, 0xee), QColor(0xf5, 0xe9, 0xd2)},
        {QColor(0xf8, 0xf4, 0xfb), QColor(0xea, 0xe1, 0xf3)},
        {QColor(0xf7, 0xf7, 0xf7), QColor(0xe6, 0xe6, 0xe6)}};
    std::array<std::string, kBackgroundCount> out;
    for (int i = 0; i < kBackgroundCount; ++i) {
      QImage img(64, 64, QImage::Format_RGB32);
      QPainter p(&img);
      QLinearGradient grad(0, 0, 64, 64);
      grad.setColorAt(0, tones[i][0]);
      grad.setColorAt(1, tones[i][1]);
      p.fillRect(img.rect(), grad);
      p.setPen(tones[i][1]);
      for (int d = -64; d < 64; d += 8 + 2 * i) p.drawLine(d, 0, d + 64, 64);
      p.end();
      out[static_cast<size_t>(i)] = PngDataUri(img);
    }
    return out;
  }();
  // An index out of range is clamped to the first or last background.
  return uris[static_cast<size_t>(std::clamp(index, 0, kBackgroundCount - 1))];
}

}  // namespace ligora::reports
