#pragma once
// The main window's exchange commands, wired to the framework's windows.
#include <QWidget>

#include "common/Clock.h"
#include "common/Messages.h"
#include "common/Progress.h"
#include "config/Settings.h"
#include "exchange/LeagueExport.h"
#include "league/LeagueDb.h"

namespace ligora::exchange::ui {

// Where the framework's dialogs start: the import/export folder of the settings, or the
// documents' text folder while none is stored or it has gone (UTF-8).
std::string IxportStartFolder(const config::Settings& settings);

// An export of the main window: the save dialog in the import/export folder, the export with
// its progress window, the closing text in the status line; the folder chosen is stored back.
void RunExportCommand(ExportKind kind, QWidget* owner, int formScale, league::LeagueDb& db,
                      Messages& messages, Progress& progress, Clock& clock,
                      config::Settings& settings);

}  // namespace ligora::exchange::ui
