#pragma once
// Printer blocks and font records on Qt's printing: a QPrinter prepared from a block, a
// block captured from a QPrinter, fonts both ways. Besides the system's printers there is
// always "PDF-fil", Qt's PDF output, so a machine without printers still prints.
// Everything here needs a QGuiApplication.
#include <QFont>
#include <QMarginsF>
#include <QString>
#include <QStringList>
#include <string>
#include <string_view>

#include "config/Records.h"

class QPrinter;

namespace ligora::config {

// cp1252 texts of the records to and from Qt.
QString FromAnsi(std::string_view cp1252);
std::string ToAnsi(const QString& text);

// The system's printers, then "PDF-fil".
QStringList AvailablePrinterNames();
bool IsPdfPrinter(const PrinterBlock& block);

enum class PrinterFound {
  Stored,   // the block's own printer (or "PDF-fil")
  Default,  // the stored printer is not installed (or the block not valid): the default one
  Pdf,      // neither is there: PDF output
};

// Selects the block's printer (falling back to the default printer, then to PDF output) and
// applies paper, orientation, copies, resolution, colour, duplex, collation and the
// page-setup margins (raised to the printer's minimum margins where they are below them).
// The output file of PDF output is the caller's.
PrinterFound ApplyPrinterBlock(const PrinterBlock& block, QPrinter& printer);

// Stores the printer's names and state into the block and marks it valid. Bytes that Qt has
// no setting for stay as they were; the driver's private bytes are dropped when the device
// changes, since they belong to the old driver.
void CapturePrinter(const QPrinter& printer, PrinterBlock block);

// The template of the defaults: the system's default printer, else "PDF-fil".
void CaptureDefaultPrinter(PrinterBlock block);

// Page-setup margins as Qt margins in millimetres, and back in the record's unit.
QMarginsF PageMargins(const PageSetup& ps);
void SetPageMargins(PageSetup ps, const QMarginsF& mm);

QFont ToQFont(const FontRec& font);
// Name, size, height, style and pitch; character set and colour stay as they were.
void FromQFont(const QFont& qfont, FontRec font);

}  // namespace ligora::config
