/*
 * Runs a report job either straight onto a printer prepared from a PrintSetting or inside a
 * preview window. PrintReport picks between the print dialog and, for PDF output, a save-file
 * dialog, then calls the job once with a progress window. The preview calls the job each time it
 * asks for pages, without a progress window.
 */
#include "print/ui/ReportPrint.h"

#include <QDir>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

#include "print/PrinterSetup.h"
#include "print/ui/TrapportDlg.h"

namespace ligora::print::ui {

bool PrintReport(QWidget* owner, const PrintSetting& setting, const ReportJob& job, bool askPrinter,
                 int formScale) {
  QPrinter printer(QPrinter::HighResolution);
  const bool found = PreparePrinter(printer, setting);
  // Cancelling this dialog returns false before the job runs.
  if (askPrinter || !found) {
    QPrintDialog dialog(&printer, owner);
    if (dialog.exec() != QDialog::Accepted) return false;
  } else if (printer.outputFormat() == QPrinter::PdfFormat) {
    QString file = QFileDialog::getSaveFileName(
        owner, "Spara som PDF-fil",
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), "PDF-filer (*.pdf)");
    if (file.isEmpty()) return false;
    // A name without the extension gets it, e.g. "lag" becomes "lag.pdf"; "lag.PDF" is kept as it
    // is.
    if (!file.endsWith(".pdf", Qt::CaseInsensitive)) file += ".pdf";
    printer.setOutputFileName(file);
  }
  TrapportDlg progress(owner, formScale);
  job(printer, &progress);
  return true;
}

std::unique_ptr<QPrintPreviewDialog> MakePreviewDialog(QWidget* owner, QPrinter& printer,
                                                       const ReportJob& job) {
  auto dialog = std::make_unique<QPrintPreviewDialog>(&printer, owner);
  dialog->setWindowTitle(QString::fromUtf8("förhandsgranskning"));
  QObject::connect(dialog.get(), &QPrintPreviewDialog::paintRequested, dialog.get(),
                   [job](QPrinter* target) { job(*target, nullptr); });
  return dialog;
}

void PreviewReport(QWidget* owner, const PrintSetting& setting, const ReportJob& job) {
  QPrinter printer(QPrinter::HighResolution);
  // The result is not checked: the preview draws on whatever printer PreparePrinter left set up.
  PreparePrinter(printer, setting);
  auto dialog = MakePreviewDialog(owner, printer, job);
  dialog->exec();
}

}  // namespace ligora::print::ui
