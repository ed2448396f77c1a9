#include "shell/ui/Application.h"

#include <QApplication>
#include <QIcon>

namespace ligora::shell {

void SetUpApplication() {
  QApplication::setApplicationName("ligora");
  // The desktop takes the name it shows ("ligora w64") from ligora.desktop.
  QApplication::setDesktopFileName("ligora");
  QApplication::setWindowIcon(QIcon(":/icons/ligora.png"));
}

}  // namespace ligora::shell
