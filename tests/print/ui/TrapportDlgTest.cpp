/*
 * Checks TrapportDlg, the progress window of a printed report. The window has no close button,
 * shows the printer, job, sheet, count and status in named child widgets, and opens
 * application-modal on start. Its cancel button makes poll() return true, and finish hides it and
 * leaves the owner enabled. One test passes the window as the ReportWriter's progress and cancels
 * mid-report. Another shows that the preview dialog runs the job with no progress and shows each
 * page.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include "common/Clock.h"
#include "common/Messages.h"
#include "print/DemoReport.h"
#include "print/PrinterSetup.h"
#include "print/ReportWriter.h"
#include "print/ui/ReportPrint.h"
#include "print/ui/TrapportDlg.h"
#include "support/ScriptedUserPort.h"
#include "support/TempDir.h"

namespace ligora::print::ui {
namespace {

// Looks up a status bar by object name and its label "panelN". A missing widget gives "?", so the
// test fails on a comparison rather than on a null pointer.
QString Panel(QWidget* dlg, const char* bar, int i) {
  auto* b = dlg->findChild<QWidget*>(bar);
  if (!b) return "?";
  auto* l = b->findChild<QLabel*>(QString("panel%1").arg(i));
  return l ? l->text() : "?";
}

TEST(TrapportDlg, ShowsTheJobAndCancelAbortsIt) {
  QWidget owner;
  owner.show();
  print::ui::TrapportDlg dlg(&owner);
  EXPECT_EQ(dlg.windowTitle(), "rapport");
  // Without the close button, CancelBtn is the only way to stop a job from the window.
  EXPECT_FALSE(dlg.windowFlags() & Qt::WindowCloseButtonHint);
  dlg.start("PDF-fil,qt,fil");
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(dlg.windowModality(), Qt::ApplicationModal);
  EXPECT_EQ(dlg.findChild<QLabel*>("sbSkrivarDevice")->text(), "PDF-fil,qt,fil");
  dlg.setJobTitle("LigoRW64:Laglista");
  dlg.setSheets("  2");
  dlg.setCount("    3", "[    7]", 43);
  dlg.setStatus(5, "PrBildres0");
  EXPECT_EQ(dlg.findChild<QLabel*>("sbSkrivarJobb")->text(), "LigoRW64:Laglista");
  EXPECT_EQ(Panel(&dlg, "sbRapportSidor", 0), "  sida:");
  EXPECT_EQ(Panel(&dlg, "sbRapportSidor", 1), "  2");
  EXPECT_EQ(Panel(&dlg, "sbAntal", 0), "  antal:");
  EXPECT_EQ(Panel(&dlg, "sbAntal", 1), "    3");
  EXPECT_EQ(Panel(&dlg, "sbAntal", 2), "[    7]");
  EXPECT_EQ(dlg.findChild<QProgressBar*>("ProgressBar1")->value(), 43);
  EXPECT_EQ(dlg.findChild<QLabel*>("StatusBar5")->text(), "PrBildres0");

  // poll() is false until the button has been clicked, and true after.
  EXPECT_FALSE(dlg.poll());
  QTest::mouseClick(dlg.findChild<QPushButton*>("CancelBtn"), Qt::LeftButton);
  EXPECT_TRUE(dlg.poll());
  dlg.finish();
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_TRUE(owner.isEnabled());
}

TEST(TrapportDlg, CancelDuringAReportEndsItWithAValidFile) {
  test::TempDir dir;
  test::ScriptedUserPort port;
  Messages messages(port);
  FixedClock clock({2024, 5, 1, 18, 30, 5, 3});
  print::ReportWriter w(messages, clock);
  QWidget owner;
  print::ui::TrapportDlg dlg(&owner);
  QPrinter printer(QPrinter::HighResolution);
  print::PrintSetting s = print::DefaultPrintSetting();
  // PreparePrinter sets up the printer from the setting, and the output file name set after it
  // sends the report to a PDF.
  print::PreparePrinter(printer, s);
  printer.setOutputFileName(QString::fromStdString((dir / "avbryt.pdf").string()));
  ASSERT_TRUE(w.OpenReport("Laglista", s, &printer, &dlg));
  EXPECT_TRUE(dlg.isVisible());
  int printed = 0;
  for (int i = 0; i < 500 && !w.IsAborted(); ++i) {
    w.ReserveLines("Laglista", 1);
    w.PrintLine("rad");
    // The click comes after the 100th line, so only a later poll can see it.
    if (++printed == 100)
      QTest::mouseClick(dlg.findChild<QPushButton*>("CancelBtn"), Qt::LeftButton);
  }
  EXPECT_TRUE(w.IsAborted());
  EXPECT_EQ(printed, 101);  // the line after the click finds the cancel
  w.CloseReport(false);
  EXPECT_FALSE(dlg.isVisible());
  QFile pdf(QString::fromStdString((dir / "avbryt.pdf").string()));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  // A file that ends in "%%EOF" was written to the end, although the report was cancelled.
  EXPECT_TRUE(pdf.readAll().trimmed().endsWith("%%EOF"));
}

TEST(ReportPreview, ShowsEveryPageOfTheReport) {
  test::ScriptedUserPort port;
  Messages messages(port);
  FixedClock clock({2024, 5, 1, 18, 30, 5, 3});
  print::ReportWriter w(messages, clock);
  print::PrintSetting s = DemoPrintSetting();
  QPrinter printer(QPrinter::HighResolution);
  print::PreparePrinter(printer, s);
  int runs = 0;
  auto dialog = print::ui::MakePreviewDialog(
      nullptr, printer, [&](QPrinter& target, print::ReportProgress* progress) {
        ++runs;
        // The preview draws without a progress window, so the job gets a null progress.
        EXPECT_EQ(progress, nullptr);
        PrintDemoReport(w, s, &target, progress);
      });
  auto* preview = dialog->findChild<QPrintPreviewWidget*>();
  ASSERT_NE(preview, nullptr);
  // The preview runs the job at least once and may run it again, so the count is a lower bound.
  preview->updatePreview();
  EXPECT_GE(runs, 1);
  EXPECT_EQ(preview->pageCount(), 3);
  // Each preview run closes its report, and the writer is left free.
  EXPECT_FALSE(w.IsOpen());
}

}  // namespace
}  // namespace ligora::print::ui
