// ligora: the desktop program.
#include <QApplication>
#include <QMessageBox>

#include "common/ui/SwedishTranslator.h"
#include "shell/SingleInstance.h"
#include "shell/ui/Application.h"
#include "shell/ui/Program.h"
#include "shell/ui/SplashScreen.h"

// Resources compiled into a static library are not registered on their own, so this must run
// before anything loads from them.
int main(int argc, char** argv) {
  // The resources live in a static library: they must be registered by name.
  Q_INIT_RESOURCE(ligora);
  QApplication app(argc, argv);
  ligora::shell::SetUpApplication();
  ligora::SwedishTranslator translator;
  QApplication::installTranslator(&translator);

  // A second copy of the program shows one message and exits with status 0 before any splash is
  // shown or any data is opened.
  ligora::shell::SingleInstance instance;
  if (instance.alreadyRunning()) {
    QMessageBox::information(nullptr, "info", QString::fromUtf8("ligora körs redan"));
    return 0;
  }

  // The splash is painted and events are handled by hand so it is visible while program.start()
  // runs; it is deleted once the main form exists.
  auto* splash = new ligora::shell::TSplashScreen;
  splash->show();
  splash->repaint();
  QApplication::processEvents();

  ligora::shell::Program program;
  ligora::shell::TMainForm* form = nullptr;
  form = program.start();
  delete splash;
  form->show();
  QObject::connect(&app, &QApplication::aboutToQuit, [&program] { program.shutdown(); });
  return app.exec();
}
