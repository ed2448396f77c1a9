#pragma once
// Choosing the printer of a report setting on the platform.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "print/PrintSetting.h"

class QPrinter;
class QPagedPaintDevice;

namespace ligora::print {

// The printers a setting may name: the system's printers, then "PDF-fil". cp1252.
std::vector<std::string> AvailablePrinters();

// Makes `printer` the one the setting names ("PDF-fil": PDF output, the caller sets the file
// name) with the setting's paper, orientation and resolution. False when the named printer is
// not installed; the printer is then left on its current choice.
bool PreparePrinter(QPrinter& printer, const PrintSetting& setting);

// Opens one print job (one device) titled `title`; nullptr when none can be had.
using JobOpener = std::function<std::unique_ptr<QPagedPaintDevice>(const std::string& title)>;

// Jobs on the system's default printer; on a machine without printers, PDF files
// pdfBase-1.pdf, pdfBase-2.pdf, ... (pdfBase is a UTF-8 path).
JobOpener DefaultPrinterJobs(const std::string& pdfBase);
// Jobs as PDF files pdfBase-1.pdf, pdfBase-2.pdf, ...
JobOpener PdfFileJobs(const std::string& pdfBase);

}  // namespace ligora::print
