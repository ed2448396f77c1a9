#pragma once
// What the report writer reads from a report setting (or, for labels and giro forms, from the
// printer block of a label setting) when a report opens. Plain values: the settings file is
// mapped onto this by its owner. Texts are cp1252.
#include <array>
#include <cstdint>
#include <string>

namespace ligora::print {

// The printer that is always there: Qt's PDF output, asking for a file name.
inline constexpr const char* kPdfPrinterName = "PDF-fil";

struct FontSpec {
  std::string name;  // family, e.g. "Arial"
  int pointSize = 10;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  int pitch = 0;  // 0 default, 1 variable, 2 fixed
};

struct ClosingPicture {
  std::string fileName;  // up to 1024 characters
  bool active = false;
  int sizeDivisor = 1;  // the picture takes about 1/sizeDivisor of the column width, 1..9
};

struct PrintSetting {
  std::string driverName;  // each up to 80 characters
  std::string deviceName;  // selects the printer; kPdfPrinterName for PDF files
  std::string port;

  // Page-setup flags: bit value 8 means margins in hundredths of a millimetre, else in
  // thousandths of an inch.
  static constexpr int32_t kMarginsInHundredthsOfMm = 8;
  int32_t pageSetupFlags = kMarginsInHundredthsOfMm;
  int32_t marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;

  // From the stored device mode. A print quality of 0 or less means "no margins".
  int16_t printQuality = 600;  // horizontal dots per inch
  int16_t yResolution = 600;   // vertical dots per inch
  int16_t orientation = 1;     // 1 portrait, 2 landscape
  int16_t paperSize = 9;  // platform paper code (9 A4, 8 A3, 11 A5, ...); 0 keeps the printer's

  FontSpec large;   // "stor": headings
  FontSpec medium;  // "mellan": body text
  FontSpec small;   // "liten": footers

  int columns = 1;         // 1..9
  std::string footerText;  // "fottext", up to 64 characters
  std::array<ClosingPicture, 5> pictures;
};

// A report setting with the program's defaults: "Arial" 14, 11 and 8 point bold, margins
// 500, 500, 100, 0 hundredths of a millimetre, one column, picture 0 active at 1/6.
PrintSetting DefaultPrintSetting();

}  // namespace ligora::print
