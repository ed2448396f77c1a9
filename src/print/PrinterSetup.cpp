/*
 * Connects PrintSetting to Qt's printer classes. It lists selectable printer names, configures a
 * QPrinter from a setting, and builds JobOpener callables. Each call to a JobOpener creates a
 * fresh high-resolution QPrinter, either on the system's default printer or as a numbered PDF
 * file.
 */
#include "print/PrinterSetup.h"

#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include "print/ReportText.h"

namespace ligora::print {

std::vector<std::string> AvailablePrinters() {
  std::vector<std::string> out;
  for (const QString& name : QPrinterInfo::availablePrinterNames())
    out.push_back(FromQString(name));
  // Appended after the system printers, so the list has this entry even when no printer is
  // installed.
  out.push_back(kPdfPrinterName);
  return out;
}

bool PreparePrinter(QPrinter& printer, const PrintSetting& s) {
  bool found = true;
  if (s.deviceName == kPdfPrinterName) {
    printer.setOutputFormat(QPrinter::PdfFormat);
  } else {
    const QPrinterInfo info = QPrinterInfo::printerInfo(ToQString(s.deviceName));
    // An unknown printer leaves the output format and printer name unchanged. Paper, orientation
    // and resolution below are still applied.
    if (info.isNull()) {
      found = false;
    } else {
      printer.setOutputFormat(QPrinter::NativeFormat);
      printer.setPrinterName(info.printerName());
    }
  }
  if (s.paperSize > 0) {
    // A code that Qt cannot map gives Custom, and the printer keeps its own paper size.
    const QPageSize::PageSizeId id = QPageSize::id(s.paperSize);
    if (id != QPageSize::Custom) printer.setPageSize(QPageSize(id));
  }
  printer.setPageOrientation(s.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
  if (s.printQuality > 0) printer.setResolution(s.printQuality);
  printer.setFullPage(false);
  // Uses the printer's minimum margins so the printable area is as large as possible; the report
  // places its own margins inside it.
  printer.setPageMargins(printer.pageLayout().minimumMargins(), printer.pageLayout().units());
  return found;
}

JobOpener PdfFileJobs(const std::string& pdfBase) {
  // Shared by every copy of the returned callable, so each job takes the next number even if the
  // opener is copied: the first job writes pdfBase-1.pdf.
  auto count = std::make_shared<int>(0);
  return [pdfBase, count](const std::string& title) -> std::unique_ptr<QPagedPaintDevice> {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(
        QString::fromStdString(pdfBase + "-" + std::to_string(++*count) + ".pdf"));
    printer->setDocName(ToQString(title));
    return printer;
  };
}

JobOpener DefaultPrinterJobs(const std::string& pdfBase) {
  JobOpener pdf = PdfFileJobs(pdfBase);
  return [pdf](const std::string& title) -> std::unique_ptr<QPagedPaintDevice> {
    const QPrinterInfo system = QPrinterInfo::defaultPrinter();
    // The default printer is looked up again for each job. Without one, the captured PDF opener
    // continues its own numbering.
    if (system.isNull()) return pdf(title);
    auto printer = std::make_unique<QPrinter>(system, QPrinter::HighResolution);
    printer->setDocName(ToQString(title));
    return printer;
  };
}

}  // namespace ligora::print
