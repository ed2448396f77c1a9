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

void RunImportCommand(QWidget* owner, int formScale, league::LeagueDb& db, Messages& messages,
                      Progress& progress, Clock& clock, config::Settings& settings,
                      const LogViewer& viewer = ShowLogPreview);

}  // namespace ligora::exchange::ui
