/*
 * Runs the league import from the file-list dialog and for callers that pass their own paths. Both
 * build one LeagueImport around a PreviewLog and an environment with no file chooser. They call
 * ImportFile once per file with its position and count, and put the reason for each file that ends
 * early in the status line, so the last such reason stays. The PreviewLog hands its lines to the
 * viewer when the import ends the listing; by default that viewer is a print preview painted by
 * the log-list printer.
 */
#include "exchange/ui/ImportCommand.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

#include "common/ui/QtText.h"
#include "exchange/LeagueImport.h"
#include "exchange/ui/ExchangeCommands.h"
#include "print/LogListPrinter.h"
#include "textfile/FileList.h"
#include "textfile/ui/TFileDlgActionForm.h"

namespace ligora::exchange::ui {
namespace {

// Keeps the listing and shows it when it ends.
class PreviewLog : public LinesLog {
 public:
  // viewer_ is a reference, so the LogViewer must outlive the log; in both callers it is a
  // parameter that lasts for the whole call.
  PreviewLog(QWidget* owner, const LogViewer& viewer) : owner_(owner), viewer_(viewer) {}
  void EndLogList() override {
    LinesLog::EndLogList();
    // An empty viewer keeps the lines without showing them.
    if (viewer_) viewer_(owner_, lines);
  }

 private:
  QWidget* owner_;
  const LogViewer& viewer_;
};

}  // namespace

void ShowLogPreview(QWidget* owner, const std::vector<std::string>& lines) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName("importlogg");
  QPrintPreviewDialog preview(&printer, owner);
  preview.setWindowTitle("importlogg");
  // lines is captured by reference, which holds because exec() does not return until the preview
  // closes; each repaint draws the listing again.
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested,
                   [&lines](QPrinter* p) { print::PaintLogList(*p, lines); });
  preview.exec();
}

namespace {

textfile::IxportEnv ImportEnv(QWidget* owner, Messages& messages, Progress& progress,
                              Clock& clock) {
  return {store::RealFileSystem(),
          messages,
          progress,
          clock,
          nullptr,
          owner ? cp(owner->windowTitle()) : std::string()};
}

}  // namespace

bool ImportFiles(QWidget* owner, league::LeagueDb& db, Messages& messages, Progress& progress,
                 Clock& clock, const std::vector<std::string>& paths, const LogViewer& viewer) {
  PreviewLog log(owner, viewer);
  LeagueImport import(db, ImportEnv(owner, messages, progress, clock), log);
  bool complete = true;
  const int count = static_cast<int>(paths.size());
  for (int i = 0; i < count; ++i)
    if (!import.ImportFile(paths[static_cast<size_t>(i)], i + 1, count)) {
      messages.setMyMsg(import.endReason());
      complete = false;
    }
  return complete;
}

void RunImportCommand(QWidget* owner, int formScale, league::LeagueDb& db, Messages& messages,
                      Progress& progress, Clock& clock, config::Settings& settings,
                      const LogViewer& viewer) {
  PreviewLog log(owner, viewer);
  LeagueImport import(db, ImportEnv(owner, messages, progress, clock), log);
  const std::string start = IxportStartFolder(settings);
  std::string folder = start;
  const bool chosen = textfile::ui::RunFileDlgAction(
      owner, kImportTitle, std::string(textfile::kImportNotAllowed),
      std::string(textfile::kImportSorter), std::string(textfile::kImportFilter), folder,
      [&](const std::string& path, const std::string&, int position, int count) {
        // A file that ended early says why in the log; the status line keeps the last reason.
        if (!import.ImportFile(path, position, count)) messages.setMyMsg(import.endReason());
      },
      formScale);
  // As with the export, the folder is stored when files were chosen or the user moved to another
  // folder.
  if (chosen || folder != start) settings.setIxportDirPath(folder);
}

}  // namespace ligora::exchange::ui
