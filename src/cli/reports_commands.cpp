#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrinter>
#include <cstdlib>
#include <memory>
#include <ostream>

#include "cli/Cli.h"
#include "common/Clock.h"
#include "reports/DemoReport.h"
#include "reports/PrinterSetup.h"

namespace ligora::cli {
namespace {

// Fonts and painting need a GUI application for the command's lifetime; the command-line
// program never shows a window.
std::unique_ptr<QGuiApplication> MakeGuiApplication() {
  static int argc = 1;
  static char name[] = "ligora-cli";
  static char* argv[] = {name, nullptr};
  if (QCoreApplication::instance()) return nullptr;
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  return std::make_unique<QGuiApplication>(argc, argv);
}

int printTestCommand(Context& ctx, const std::vector<std::string>& args) {
  if (args.size() != 1 || args[0].empty()) return 2;
  auto app = MakeGuiApplication();
  reports::PrintSetting setting = reports::DemoPrintSetting();
  QPrinter printer(QPrinter::HighResolution);
  reports::PreparePrinter(printer, setting);
  printer.setOutputFileName(QString::fromStdString(args[0]));
  reports::ReportWriter writer(ctx.messages, ctx.clock);
  if (!reports::PrintDemoReport(writer, setting, &printer)) {
    if (!ctx.messages.myMsg().empty()) ctx.err << U8(ctx.messages.myMsg()) << '\n';
    return 1;
  }
  ctx.out << args[0] << '\t' << writer.pageNumber() << '\n';
  return 0;
}

const bool registered = Register({"print-test", "FIL.pdf",
                                  "skriver ett utskriftsprov på flera sidor i två spalter till en PDF-fil",
                                  printTestCommand});

}  // namespace
}  // namespace ligora::cli
