#include "shell/ui/Application.h"

#include <QApplication>
#include <QIcon>

#include "common/ui/ScreenFit.h"

namespace ligora::shell {

void SetUpApplication() {
  QApplication::setApplicationName("ligora");
  // The desktop takes the name it shows ("ligora w64") from ligora.desktop.
  QApplication::setDesktopFileName("ligora");
  QApplication::setWindowIcon(QIcon(":/icons/ligora.png"));
  // Every window opens inside its screen, wherever it was saved or centred.
  ScreenFitGuard::Install(*qApp);
}

}  // namespace ligora::shell
