#pragma once
// The desktop program wired together: the user port, messages, clock and generator, the
// settings, the record store, the league database and the main window with its commands.
#include <QObject>
#include <memory>

#include "common/Clock.h"
#include "common/Messages.h"
#include "common/Progress.h"
#include "common/ui/QtUserPort.h"
#include "config/Settings.h"
#include "forms/ui/FormsMenus.h"
#include "league/LeagueDb.h"
#include "print/ReportWriter.h"
#include "registers/ui/RegFormDlg.h"
#include "reports/ui/LeagueReportMenus.h"
#include "scheduling/DrawSetup.h"
#include "shell/ui/MainForm.h"
#include "store/Isam.h"

namespace ligora::shell {

class Program : public QObject {
  Q_OBJECT
 public:
  // Tests pass their own user port; the program uses real windows.
  explicit Program(config::SettingsPaths paths = config::SettingsPaths::FromEnvironment(),
                   UserPort* port = nullptr);
  ~Program() override;

  // The main window's creation steps; returns the window to show.
  TMainForm* start();
  // Its destruction steps: closes the data and writes the settings. Runs once.
  void shutdown();

  TMainForm* mainForm() const { return form_.get(); }
  Messages& messages() { return messages_; }
  config::Settings& settings() { return settings_; }
  league::LeagueDb& league() { return league_; }
  QtUserPort& qtPort() { return qtPort_; }

 private:
  void registerCommands();
  void registerReportCommands();
  void registerFormsCommands();
  MainStateInput dataState();
  std::array<std::string, 3> statusValues();
  void showInfo();
  void startEditor();
  void changeDataDir();
  void runSettingsDialog();
  void competitionDialog(bool add);
  void distribute();  // "spelfördela"
  registers::ui::RegisterPrinting registerPrinting();

  QtUserPort qtPort_;
  UserPort& port_;
  Messages messages_{port_};
  Progress progress_{messages_};
  SystemClock clock_;
  std::unique_ptr<Random> random_;
  TimeStamp timeStamp_;
  config::Settings settings_;
  store::Isam isam_;
  league::LeagueDb league_{isam_, messages_, progress_, clock_};
  print::ReportWriter writer_{messages_, clock_};
  scheduling::DrawSession drawSession_;  // the output file last confirmed
  std::unique_ptr<reports::ui::LeagueReportMenus> reportMenus_;
  std::unique_ptr<forms::ui::FormsMenus> formsMenus_;
  std::unique_ptr<TMainForm> form_;
  bool started_ = false;
  bool shutDown_ = false;
};

}  // namespace ligora::shell
