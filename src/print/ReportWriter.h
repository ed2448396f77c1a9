#pragma once
// The report writer: every printed output of the program is one job of it. A caller composes
// the report line by line between OpenReport and CloseReport; the writer owns the page
// geometry, the three report fonts and their stack, column and page breaks with footers and
// continuation headers, the closing pictures and the progress window. One report at a time:
// the program owns one writer and hands it to whoever prints.
//
// Lengths are device pixels of the target. "Columns" in TabTo/GotoCell are character positions
// in the average character width of the current font; "lines" are line heights of the current
// font. Once the user cancels, every drawing operation does nothing; callers test IsAborted()
// in their loops and then call CloseReport.
//
// Usual composition:
//   if (!w.OpenReport(title, setting, device, progress)) return;
//   w.ShowStatus(1, title);
//   w.PrintTitle(title);
//   for each group: w.FitsLines(true, k); headings...
//     for each row: w.ReserveLines(title, 1); w.TabTo(..); w.PrintText(..); w.PrintLine(last);
//                   w.ShowCount(done, total); if (w.IsAborted()) break;
//   w.PrintClosingPictures();
//   w.CloseReport(false);
#include <QFont>
#include <QPoint>
#include <array>
#include <memory>
#include <string>

#include "common/Clock.h"
#include "common/Messages.h"
#include "print/PageGeometry.h"
#include "print/PrintSetting.h"
#include "print/ReportProgress.h"

class QPagedPaintDevice;
class QPainter;

namespace ligora::print {

class ReportWriter {
 public:
  static constexpr int kFontStackSize = 12;
  // The folder name the program runs under; job names start with it.
  static constexpr const char* kDefaultProgramFolder = "LigoRW64";

  ReportWriter(Messages& messages, Clock& clock,
               std::string programFolderName = kDefaultProgramFolder);
  ~ReportWriter();  // an open report is closed without footer
  ReportWriter(const ReportWriter&) = delete;
  ReportWriter& operator=(const ReportWriter&) = delete;

  // Starts a report titled `title` (up to 64 characters) on `device`, a printer prepared by
  // PreparePrinter or any paged device (PDF writer). The device's page margins are set to its
  // minimum: the setting's page-setup margins are the report's margins. `progress` may be null
  // (no window). False when nothing may be written: no device, a report already open, or a
  // device that cannot be painted on ("Kan ej skapa vald skrivare enligt inställningar").
  bool OpenReport(const std::string& title, const PrintSetting& setting, QPagedPaintDevice* device,
                  ReportProgress* progress = nullptr);
  // Ends the last page (with its footer unless withoutFooter), ends the document, closes the
  // progress window. After a cancel the document is still ended, so a file stays valid.
  void CloseReport(bool withoutFooter = false);
  bool IsOpen() const { return open_; }

  // Several reports in one document (one PDF file, one print job), as the reports that print
  // one job per team or class do: between BeginDocument and EndDocument every OpenReport on
  // `device` (or on nullptr) continues the document on a new page, and CloseReport leaves the
  // document open. Each report keeps its own page numbers, footers and progress window.
  void BeginDocument(QPagedPaintDevice* device);
  // Ends the document; false when no report was written into it.
  bool EndDocument();

  // 'N', 'n', '?' medium; 'B', 'b' large; 'S', 's' small; lower case at half size.
  void PushFont(char kind);
  void PopFont();

  // Room for `count` lines of the current font in this column, breaking to the next column or
  // page first when they do not fit. The title is what footers and continuation headers show.
  void ReserveLines(const std::string& title, double count);
  // Whether `count` lines fit; when not and breakIfNot, breaks to the next column or page.
  bool FitsLines(bool breakIfNot, double count);

  void TabTo(int column);
  // line >= 0 counts from the top margin; -k is k lines below the pen.
  void GotoCell(int column, double line);
  void MoveToX(int x);  // pixels from the left edge of the current column
  void PrintText(const std::string& text);
  // PrintText of a field that ends where character column `nextColumn` begins: a text that
  // would reach into it is cut (whole characters) to end a blank's width before it; one that
  // fits is printed as PrintText prints it. Long team names keep to their column this way.
  void PrintTextBefore(const std::string& text, int nextColumn);
  void PrintLine(const std::string& text = {});  // then column 1 of the next line

  enum class Rule { Drawn, SpaceOnly };
  // A rule across the current column, then the pen moves down by the small font's descent.
  // SpaceOnly (match protocols) moves down without drawing.
  void RuleLine(Rule form = Rule::Drawn);
  void PrintTitle(const std::string& title);  // centred, large font, blank line after
  void PrintClosingPictures();

  void ShowCount(int done, int total);
  void ShowStatus(int line, const std::string& text);
  bool IsAborted() const { return aborted_; }

  // ---- Drawing beside the text flow: the rulings of the match protocols, labels, giro forms.
  // The painter of the open report; null when none is open or the job was cancelled.
  QPainter* Painter() const;
  // The device of the open report; null when none is open.
  QPagedPaintDevice* Device() const { return open_ ? device_ : nullptr; }
  // A solid line `width` pixels wide from `from` to `to`; the pen is as it was afterwards.
  void DrawLine(QPoint from, QPoint to, int width = 1);
  // The next sheet of a label job: a new page without footer or continuation header; the
  // sheet count grows and shows. The fonts stay as they are.
  void NewSheet();

  int CharsPerColumn() const;
  int PrintableWidth() const { return geo_.width; }
  int PrintableHeight() const { return geo_.height; }
  int TextWidth(const std::string& text) const;

  // State, for callers that place things themselves and for tests.
  const PageGeometry& geometry() const { return geo_; }
  int pageNumber() const { return page_; }
  int sheetCount() const { return sheets_; }
  int currentColumn() const { return col_; }
  QPoint pen() const { return pen_; }
  double usedHeight() const { return used_; }
  int fontDepth() const { return depth_; }
  int lineHeight() const { return metrics_.lineHeight; }
  int descent() const { return metrics_.descent; }
  int averageCharWidth() const { return metrics_.avgCharWidth; }
  QFont currentFont() const { return current_; }
  int footerTop() const { return footerTop_; }

 private:
  struct Metrics {
    int lineHeight = 0, ascent = 0, descent = 0, avgCharWidth = 0;
  };
  struct Slot {
    QFont saved;
    char kind = 0;
  };

  Metrics metricsOf(const QFont& font) const;
  void setCurrentFont(const QFont& font);
  const QFont& fontOfKind(char kind) const;
  bool fits(double need) const;
  void reserve(const std::string& title, double count);
  void breakColumn(const std::string& title);
  void endPage(bool withoutFooter, int mode, const std::string& title);
  void drawTextAt(int x, int y, const std::string& text);
  void pollUser();
  void abortJob();

  Messages& messages_;
  Clock& clock_;
  std::string programFolder_;

  bool open_ = false;
  bool aborted_ = false;
  PrintSetting setting_;
  QPagedPaintDevice* device_ = nullptr;
  std::unique_ptr<QPainter> painter_;
  ReportProgress* progress_ = nullptr;

  PageGeometry geo_;
  int col_ = 1;
  double used_ = 0;
  QPoint pen_;
  int page_ = 1;
  int sheets_ = 1;
  int footerTop_ = 0;
  int smallLineHeight_ = 0;
  std::string footerTitle_;

  QFont large_, medium_, small_;
  QFont current_;
  Metrics metrics_;
  std::array<Slot, kFontStackSize> stack_;
  int depth_ = 0;

  struct Document {
    QPagedPaintDevice* device = nullptr;
    std::unique_ptr<QPainter> painter;  // between two reports of the document
    int reports = 0;
  };
  Document document_;

  int pictureCursor_ = 0;
  int pictureRowHeight_ = 0;
  int pictureBottom_ = 0;
};

}  // namespace ligora::print
