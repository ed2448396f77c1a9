#pragma once
// One export of a display grid to its file(s): the step behind the grid window's buttons
// "htm", "xml/xslt" and "pdf" and behind `ligora-cli display`, so both write the same bytes.
// The files go through the import/export framework (its save dialog, writer and closing text),
// with no comment line in front whatever the name chosen.
#include <string>
#include <vector>

#include "common/Clock.h"
#include "common/Messages.h"
#include "print/PrintSetting.h"
#include "reports/DisplayGrid.h"
#include "reports/GridExports.h"
#include "textfile/IxportFile.h"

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
  print::PrintSetting setting;  // the current report setting: closing pictures, large font
  std::string creator;   // the main window's caption
  std::string programFolder = "LigoRW64";
  store::FileSystem* fs = nullptr;  // nullptr: the real one
};

// The active closing pictures of a setting that can be loaded, in slot order.
std::vector<PdfPicture> ClosingPicturesForPdf(const print::PrintSetting& setting);

// Writes the export to `path` (UTF-8); the XML export also writes its stylesheet beside it.
// False, with the reason as the pending message, when the main file could not be written.
bool ExportDisplay(const DisplayGrid& grid, ExportKind kind, const std::string& path,
                   DisplayExportEnv& env);
// The grid window's form: the framework's save dialog with the kind's filter, starting in
// `folder`, then the export to the file chosen; `folder` then holds the chosen folder.
// False when cancelled (nothing written) or when the main file could not be written.
bool ExportDisplayByDialog(const DisplayGrid& grid, ExportKind kind, textfile::FileChooser& chooser,
                           std::string& folder, DisplayExportEnv& env);

}  // namespace ligora::reports
