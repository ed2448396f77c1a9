#pragma once
// One export of a display grid to its file(s): the step behind the grid window's buttons
// "htm", "xml/xslt" and "pdf" and behind `ligora-cli display`, so both write the same bytes.
#include <string>
#include <vector>

#include "common/Clock.h"
#include "common/Messages.h"
#include "reports/DisplayGrid.h"
#include "reports/GridExports.h"
#include "reports/PrintSetting.h"

namespace ligora::reports {

enum class ExportKind { Html, Xml, Pdf };

// The save dialog's filter and default extension of each kind.
struct ExportDialog {
  const char* filter;
  const char* defaultExt;
};
ExportDialog ExportDialogOf(ExportKind kind);

// What an export needs from the program. The page state lives as long as the program run.
struct DisplayExportEnv {
  Messages& messages;
  Clock& clock;
  Random& random;  // the XSL's background picture
  PdfPageState& pdfPages;
  PrintSetting setting;  // the current report setting: closing pictures, large font
  std::string creator;   // the main window's caption
  std::string programFolder = "LigoRW64";
};

// The active closing pictures of a setting that can be loaded, in slot order.
std::vector<PdfPicture> ClosingPicturesForPdf(const PrintSetting& setting);

// Writes the export to `path` (UTF-8); the XML export also writes its stylesheet beside it.
// False, with the reason as the pending message, when the main file could not be written.
bool ExportDisplay(const DisplayGrid& grid, ExportKind kind, const std::string& path,
                   DisplayExportEnv& env);

}  // namespace ligora::reports
