#pragma once
// Helpers for report tests: a progress window that records, PDF printers and the poppler/qpdf
// tools that read the PDFs back.
#include <QString>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "print/ReportProgress.h"

class QPrinter;

namespace ligora::test {

class RecordingProgress : public print::ReportProgress {
 public:
  void start(const std::string& p) override {
    ++starts;
    printer = p;
  }
  void setJobTitle(const std::string& t) override { jobTitle = t; }
  void setSheets(const std::string& s) override { sheets.push_back(s); }
  void setCount(const std::string& d, const std::string& t, int p) override {
    done = d;
    total = t;
    percent = p;
  }
  void setStatus(int line, const std::string& text) override { status.emplace_back(line, text); }
  bool poll() override { return cancelAfterPolls >= 0 && ++polls > cancelAfterPolls; }
  void finish() override { ++finishes; }

  int cancelAfterPolls = -1;  // Cancel is pressed after this many polls
  int polls = 0, starts = 0, finishes = 0, percent = -1;
  std::string printer, jobTitle, done, total;
  std::vector<std::string> sheets;
  std::vector<std::pair<int, std::string>> status;
};

// A printer writing a PDF file, prepared as for the "PDF-fil" setting at 600 dpi.
std::unique_ptr<QPrinter> PdfPrinter(const std::string& path);

struct ToolResult {
  int exitCode = -1;
  QString out;
  QString err;
};
// Runs a tool; one that cannot be started or does not finish fails the test.
ToolResult RunTool(const QString& program, const QStringList& args);

int PdfPages(const std::string& path);
// Text of one page (1-based) as pdftotext -layout gives it, one string per line.
std::vector<std::string> PdfPageLines(const std::string& path, int page);
// Lines of a page with blanks at both ends trimmed and runs of blanks collapsed; empty lines
// dropped.
std::vector<std::string> PdfPageLinesNormalised(const std::string& path, int page);
std::string PdfTitle(const std::string& path);
bool QpdfAccepts(const std::string& path);

struct PdfWord {
  double xMin, yMin, xMax, yMax;  // points
  std::string text;               // UTF-8
};
std::vector<PdfWord> PdfWords(const std::string& path, int page);

struct PdfImage {
  int width, height;
};
std::vector<PdfImage> PdfImages(const std::string& path);

}  // namespace ligora::test
