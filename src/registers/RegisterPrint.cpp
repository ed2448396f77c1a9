#include "registers/RegisterPrint.h"

#include "print/ReportWriter.h"

namespace ligora::registers {

print::ReportWriter* WriterReportHost::OpenReport(const std::string& title) {
  opened_ = writer_.OpenReport(title, setting_, device_, progress_);
  return opened_ ? &writer_ : nullptr;
}

void WriterReportHost::CloseReport() {
  // Only the report this host opened: another one may be running.
  if (opened_ && writer_.IsOpen()) writer_.CloseReport();
  opened_ = false;
}

}  // namespace ligora::registers
