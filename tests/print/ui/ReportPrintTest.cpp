/*
 * Drives print::ui::PrintReport through the modal dialogs it opens. WhenModal answers a dialog
 * from a timer, since the modal loop blocks the test. Demo builds the report job: it records that
 * the job ran and the printer's output format, and checks that the progress is a TrapportDlg
 * window. It then prints the demo report with the fixture's writer and setting, optionally to a
 * path of its own. The tests cover a PDF target that asks for a file name, a cancelled file dialog
 * and a missing printer.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>

#include "common/Clock.h"
#include "common/Messages.h"
#include "print/DemoReport.h"
#include "print/ui/ReportPrint.h"
#include "print/ui/TrapportDlg.h"
#include "support/OnModal.h"
#include "support/ScriptedUserPort.h"
#include "support/TempDir.h"

namespace ligora::print::ui {
namespace {

// Answers the next modal dialog once it is up.
template <typename Dialog, typename Fn>
void WhenModal(Fn answer) {
  // The timer is made on the heap because it must outlive this call. It polls every 20 ms until
  // the wanted dialog is up, then stops and deletes itself with deleteLater.
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, answer] {
    // Any other modal widget is ignored, and the timer keeps polling.
    if (auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
      timer->stop();
      timer->deleteLater();
      answer(d);
    }
  });
  timer->start(20);
}

class ReportPrintTest : public ::testing::Test {
 protected:
  print::ui::ReportJob Demo(bool* ran, QPrinter::OutputFormat* format,
                            const std::string& forcePath = {}) {
    // ran, format and forcePath are captured by copy, and this is captured for writer and setting;
    // the pointers must outlive the job.
    return [=, this](QPrinter& printer, print::ReportProgress* progress) {
      *ran = true;
      *format = printer.outputFormat();
      // A window shows the progress of a printed report.
      EXPECT_NE(dynamic_cast<print::ui::TrapportDlg*>(progress), nullptr);
      // A forced file name makes the output land at a known path after the dialog chose the
      // printer.
      if (!forcePath.empty()) printer.setOutputFileName(QString::fromStdString(forcePath));
      PrintDemoReport(writer, setting, &printer, progress);
    };
  }

  test::TempDir dir;
  test::ScriptedUserPort port;
  Messages messages{port};
  FixedClock clock{{2024, 5, 1, 18, 30, 5, 3}};
  print::ReportWriter writer{messages, clock};
  print::PrintSetting setting = DemoPrintSetting();
};

TEST_F(ReportPrintTest, PdfPrinterAsksForTheFileName) {
  const QString path = QString::fromStdString((dir / "utskrift").string());
  WhenModal<QFileDialog>([&](QFileDialog* d) { test::ChooseFile(d, path); });
  bool ran = false;
  QPrinter::OutputFormat format{};
  // PrintReport returns true only after the file name is chosen and the job has run.
  ASSERT_TRUE(print::ui::PrintReport(nullptr, setting, Demo(&ran, &format)));
  EXPECT_TRUE(ran);
  EXPECT_EQ(format, QPrinter::PdfFormat);
  EXPECT_TRUE(QFileInfo(path + ".pdf").size() > 0);  // ".pdf" is added
}

TEST_F(ReportPrintTest, CancelledFileNamePrintsNothing) {
  // Rejecting the file dialog must end PrintReport with false before the job is called.
  WhenModal<QFileDialog>([](QFileDialog* d) { d->reject(); });
  bool ran = false;
  QPrinter::OutputFormat format{};
  EXPECT_FALSE(print::ui::PrintReport(nullptr, setting, Demo(&ran, &format)));
  EXPECT_FALSE(ran);
}

TEST_F(ReportPrintTest, AMissingPrinterLetsTheUserChooseInThePrintDialog) {
  setting.deviceName = "Skrivare som inte finns";
  const std::string path = (dir / "valt.pdf").string();
  // Accepting without changes keeps whatever printer the dialog picked, and the job then sends its
  // output to the forced path.
  WhenModal<QPrintDialog>([](QPrintDialog* d) { static_cast<QDialog*>(d)->accept(); });
  bool ran = false;
  QPrinter::OutputFormat format{};
  ASSERT_TRUE(print::ui::PrintReport(nullptr, setting, Demo(&ran, &format, path)));
  EXPECT_TRUE(ran);
  EXPECT_GT(QFileInfo(QString::fromStdString(path)).size(), 0);
}

}  // namespace
}  // namespace ligora::print::ui
