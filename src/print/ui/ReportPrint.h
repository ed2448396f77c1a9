#pragma once
// Printing a report from a window: on the setting's printer, through the print dialog, or in a
// preview window first.
#include <QPrintPreviewDialog>
#include <functional>
#include <memory>

#include "print/PrintSetting.h"
#include "print/ReportProgress.h"

class QPrinter;
class QWidget;

namespace ligora::print::ui {

// Writes one whole report on the printer (ReportWriter::OpenReport .. CloseReport), with the
// given progress window (null in a preview).
using ReportJob = std::function<void(QPrinter& printer, ReportProgress* progress)>;

// Prints on the printer the setting names; "PDF-fil" asks for a file name. With askPrinter, or
// when the named printer is not installed, the print dialog lets the user choose. False when
// the user cancelled before printing.
bool PrintReport(QWidget* owner, const PrintSetting& setting, const ReportJob& job,
                 bool askPrinter = false, int formScale = 100);

// Shows the report in a preview window; its print button prints it.
void PreviewReport(QWidget* owner, const PrintSetting& setting, const ReportJob& job);

// The preview window on `printer`, not yet shown (PreviewReport runs it).
std::unique_ptr<QPrintPreviewDialog> MakePreviewDialog(QWidget* owner, QPrinter& printer,
                                                       const ReportJob& job);

}  // namespace ligora::print::ui
