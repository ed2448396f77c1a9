#pragma once
// A register listing as one job of the report writer, on a device the caller has chosen.
#include <string>

#include "registers/Register.h"
#include "reports/PrintSetting.h"

class QPagedPaintDevice;

namespace ligora::reports {
class ReportProgress;
}

namespace ligora::registers {

class WriterReportHost : public ReportHost {
 public:
  WriterReportHost(reports::ReportWriter& writer, const reports::PrintSetting& setting,
                   QPagedPaintDevice* device, reports::ReportProgress* progress,
                   std::string mainCaption)
      : writer_(writer),
        setting_(setting),
        device_(device),
        progress_(progress),
        mainCaption_(std::move(mainCaption)) {}

  std::string MainCaption() override { return mainCaption_; }
  reports::ReportWriter* OpenReport(const std::string& title) override;
  void CloseReport() override;

 private:
  reports::ReportWriter& writer_;
  const reports::PrintSetting& setting_;
  QPagedPaintDevice* device_;
  reports::ReportProgress* progress_;
  std::string mainCaption_;
  bool opened_ = false;
};

}  // namespace ligora::registers
