#pragma once
// A label printer writing a PDF file, and the PDF's words in tenths of a millimetre.
#include <QPrinter>
#include <memory>
#include <string>
#include <vector>

#include "common/Clock.h"
#include "common/Messages.h"
#include "forms/LabelPrinter.h"
#include "print/PrinterSetup.h"
#include "support/ScriptedUserPort.h"
#include "support/print/ReportTestSupport.h"

namespace ligora::forms::test {

// A job on "PDF-fil" with the label fonts of the default settings ("Courier New" 16, 12, 10
// bold), A4 portrait unless told otherwise.
inline LabelJob PdfJob(const LabelGeometry& g, int copies = 1, int16_t paper = 9,
                       int16_t orientation = 1) {
  LabelJob job;
  job.printer.deviceName = print::kPdfPrinterName;
  job.printer.paperSize = paper;
  job.printer.orientation = orientation;
  job.printer.printQuality = job.printer.yResolution = 600;
  job.printer.marginLeft = job.printer.marginTop = job.printer.marginRight =
      job.printer.marginBottom = 0;
  job.printer.large = {"Courier New", 16, true};
  job.printer.medium = {"Courier New", 12, true};
  job.printer.small = {"Courier New", 10, true};
  job.geometry = g;
  job.copies = copies;
  return job;
}

struct PdfLabels {
  explicit PdfLabels(const std::string& path, const LabelJob& job) : job(job) {
    printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    print::PreparePrinter(*printer, job.printer);
    printer->setOutputFileName(QString::fromStdString(path));
  }
  bool Open(const std::string& title = "etiketter") {
    return labels.OpenLabels(title, job, printer.get(), &progress);
  }

  LabelJob job;
  ligora::test::ScriptedUserPort port;
  Messages messages{port};
  FixedClock clock{LocalDateTime{2024, 4, 16, 19, 30, 5, 2}};
  ligora::test::RecordingProgress progress;
  std::unique_ptr<QPrinter> printer;
  print::ReportWriter writer{messages, clock};
  LabelPrinter labels{writer, messages};
};

// A word of a PDF page in tenths of a millimetre from the page's top left corner.
struct Word {
  double left, top, right, bottom;
  std::string text;
  double cx() const { return (left + right) / 2; }
  double cy() const { return (top + bottom) / 2; }
  double height() const { return bottom - top; }
};

inline std::vector<Word> Words(const std::string& pdf, int page) {
  constexpr double kTenthsPerPoint = 254.0 / 72.0;
  std::vector<Word> out;
  for (const ligora::test::PdfWord& w : ligora::test::PdfWords(pdf, page))
    out.push_back({w.xMin * kTenthsPerPoint, w.yMin * kTenthsPerPoint, w.xMax * kTenthsPerPoint,
                   w.yMax * kTenthsPerPoint, w.text});
  return out;
}

// The words of a page with this text.
inline std::vector<Word> WordsNamed(const std::vector<Word>& words, const std::string& text) {
  std::vector<Word> out;
  for (const Word& w : words)
    if (w.text == text) out.push_back(w);
  return out;
}

}  // namespace ligora::forms::test
