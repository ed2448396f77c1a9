#pragma once
// The main window's "&importera": the file-list dialog in the import/export folder, the league
// import of every chosen file, and the log listing in a print preview window (from which the
// user prints it or saves a PDF).
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "common/Clock.h"
#include "common/Messages.h"
#include "common/Progress.h"
#include "config/Settings.h"
#include "league/LeagueDb.h"

namespace ligora::exchange::ui {

// Shows a finished log listing (cp1252 lines); the default opens the print preview.
using LogViewer = std::function<void(QWidget* owner, const std::vector<std::string>& lines)>;
void ShowLogPreview(QWidget* owner, const std::vector<std::string>& lines);

// The import of the files given, as "&importera" imports the files chosen in its list: the
// same questions, the log listing shown when it ends. True when every file was read to its
// end; otherwise the status line says why the last one ended early.
[[nodiscard]] bool ImportFiles(QWidget* owner, league::LeagueDb& db, Messages& messages,
                               Progress& progress, Clock& clock,
                               const std::vector<std::string>& paths,
                               const LogViewer& viewer = ShowLogPreview);

void RunImportCommand(QWidget* owner, int formScale, league::LeagueDb& db, Messages& messages,
                      Progress& progress, Clock& clock, config::Settings& settings,
                      const LogViewer& viewer = ShowLogPreview);

}  // namespace ligora::exchange::ui
