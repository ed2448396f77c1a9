/*
 * Runs the main window's exports. It picks the folder the save dialog starts in, builds the
 * exchange environment around a framework file chooser and the window's title, hands the work to
 * the league export, and stores the chosen folder back in the settings.
 */
#include "exchange/ui/ExchangeCommands.h"

#include <filesystem>

#include "common/ui/QtText.h"
#include "textfile/ui/IxportDialogs.h"

namespace ligora::exchange::ui {

std::string IxportStartFolder(const config::Settings& settings) {
  const std::filesystem::path stored = settings.ixportDirPath();
  std::error_code ec;
  // With the error_code overload, a stored folder that cannot be checked returns false instead of
  // throwing, so it falls back to the text folder.
  if (!stored.empty() && std::filesystem::is_directory(stored, ec)) return stored.string();
  return settings.paths().textDir().string();
}

void RunExportCommand(ExportKind kind, QWidget* owner, int formScale, league::LeagueDb& db,
                      Messages& messages, Progress& progress, Clock& clock,
                      config::Settings& settings) {
  textfile::ui::QtFileChooser chooser(owner, formScale);
  const textfile::IxportEnv env{store::RealFileSystem(),
                                messages,
                                progress,
                                clock,
                                &chooser,
                                owner ? cp(owner->windowTitle()) : std::string()};
  const std::string start = IxportStartFolder(settings);
  std::string folder = start;
  const bool written = RunLeagueExport(db, env, kind, folder);
  // A folder the user moved to is kept even when nothing was written; a cancelled export in the
  // start folder leaves the settings untouched.
  if (written || folder != start) settings.setIxportDirPath(folder);
}

}  // namespace ligora::exchange::ui
