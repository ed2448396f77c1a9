#pragma once
// The desktop program wired together: the user port, messages, clock and generator, the
// settings, the league database and the main window with its commands.
#include <QObject>
#include <memory>

#include "common/Clock.h"
#include "common/Messages.h"
#include "common/ui/QtUserPort.h"
#include "shell/ui/MainForm.h"

namespace ligora::shell {

class Program : public QObject {
  Q_OBJECT
 public:
  Program();
  ~Program() override;

  // Start-up of the main window (creation steps); returns the window to show.
  TMainForm* start();
  // Shut-down steps (closing data, writing the settings); run once when the window closes.
  void shutdown();

  TMainForm* mainForm() const { return form_.get(); }
  Messages& messages() { return messages_; }

 private:
  void registerCommands();
  void showInfo();
  void startEditor();

  QtUserPort port_;
  Messages messages_{port_};
  SystemClock clock_;
  std::unique_ptr<Random> random_;
  TimeStamp timeStamp_;
  std::unique_ptr<TMainForm> form_;
  bool shutDown_ = false;
};

}  // namespace ligora::shell
