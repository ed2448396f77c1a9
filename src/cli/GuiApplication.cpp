/*
 * Makes the one QGuiApplication a command needs; argc and argv are static because Qt requires them
 * to outlive the application.
 */
#include "cli/GuiApplication.h"

#include <cstdlib>

namespace ligora::cli {

std::unique_ptr<QGuiApplication> MakeGuiApplication() {
  static int argc = 1;
  static char name[] = "ligora-cli";
  static char* argv[] = {name, nullptr};
  if (QCoreApplication::instance()) return nullptr;
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace ligora::cli
