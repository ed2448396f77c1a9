#pragma once
// The settings a new or reset settings file starts with.
#include <string>

#include "config/Records.h"

namespace ligora::config {

// The printer that is always there: Qt's PDF output.
inline constexpr char kPdfPrinterName[] = "PDF-fil";

// Paper size codes of the device-mode block used by the defaults.
enum PaperCode : int16_t {
  kPaperA3 = 8,
  kPaperA4 = 9,
  kPaperA5 = 11,
  kPaperEnvelopeDL = 27,
  kPaperFanfold = 40,  // German standard fanfold, 8.5 x 12 in
};

// Sets the paper code of a device mode with the paper's size and form name when the code is
// one of the above.
void SetPaper(DevMode dm, int16_t code);
// Portrait (1) or landscape (2); keeps the page-setup paper size in step.
void SetOrientation(PrinterBlock block, int16_t orientation);

// The template when no platform printer can be captured: "PDF-fil", A4, portrait.
void DefaultPrinterTemplate(PrinterBlock block);

std::string DefaultLabelName(int i);   // cp1252, i = 1..10
std::string DefaultReportName(int i);  // cp1252, i = 1..10
std::string DefaultComputerName();
std::string DefaultFooter();

// Setting i (1..10) built on the printer template.
void DefaultLabelSetting(int i, const PrinterBlock& printerTemplate, LabelSetting& out);
void DefaultReportSetting(int i, const PrinterBlock& printerTemplate, ReportSetting& out);

// The main record: defaults of every field, the setting names, and the given data directory
// (cp1252) as the current one and as the entry of program number programIndex.
void DefaultConfigRec(const std::string& dataDir, int programIndex, ConfigRec& out);

}  // namespace ligora::config
