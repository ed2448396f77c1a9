/*
 * Adapts the report writer to the registers' ReportHost. OpenReport passes the title, with the
 * stored print setting, device and progress, to the writer, and CloseReport closes only a report
 * that this host opened.
 */
#pragma once
// A register listing as one job of the report writer, on a device the caller has chosen.
#include <string>

#include "print/PrintSetting.h"
#include "registers/Register.h"

class QPagedPaintDevice;

namespace ligora::print {
class ReportProgress;
}

namespace ligora::registers {

class WriterReportHost : public ReportHost {
 public:
  WriterReportHost(print::ReportWriter& writer, const print::PrintSetting& setting,
                   QPagedPaintDevice* device, print::ReportProgress* progress,
                   std::string mainCaption)
      : writer_(writer),
        setting_(setting),
        device_(device),
        progress_(progress),
        mainCaption_(std::move(mainCaption)) {}

  std::string MainCaption() override { return mainCaption_; }
  print::ReportWriter* OpenReport(const std::string& title) override;
  void CloseReport() override;

 private:
  // Held by reference, like setting_, so both must outlive the host.
  print::ReportWriter& writer_;
  const print::PrintSetting& setting_;
  QPagedPaintDevice* device_;
  print::ReportProgress* progress_;
  std::string mainCaption_;
  // Set from the writer's OpenReport result and cleared by CloseReport, so CloseReport never
  // closes a report that another caller opened on the same writer.
  bool opened_ = false;
};

}  // namespace ligora::registers
