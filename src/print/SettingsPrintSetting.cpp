/*
 * Copies the printer block of a settings record into the writer's PrintSetting, and for a report
 * setting adds the footer text and five closing pictures. Unset or damaged values get defaults or
 * are clamped into range.
 */
#include "print/SettingsPrintSetting.h"

#include <algorithm>

namespace ligora::print {
namespace {

FontSpec fontSpec(const config::FontRec& f) {
  FontSpec s;
  s.name = f.name();
  // A point size of zero or below, as in an unset font record, becomes 10.
  s.pointSize = f.pointSize() > 0 ? f.pointSize() : 10;
  s.bold = f.bold();
  s.italic = f.italic();
  s.underline = f.underline();
  s.strikeOut = f.strikeOut();
  s.pitch = f.pitch();
  return s;
}

}  // namespace

PrintSetting PrintSettingFrom(const config::PrinterBlock& block) {
  PrintSetting s;
  s.driverName = block.driver();
  // An empty device name selects the printer named kPdfPrinterName.
  s.deviceName = block.device().empty() ? std::string(kPdfPrinterName) : block.device();
  s.port = block.port();
  const config::PageSetup ps = block.pageSetup();
  s.pageSetupFlags = static_cast<int32_t>(ps.flags());
  s.marginLeft = ps.margin(0);
  s.marginTop = ps.margin(1);
  s.marginRight = ps.margin(2);
  s.marginBottom = ps.margin(3);
  const config::DevMode dm = block.devMode();
  s.printQuality = dm.printQuality();
  // A vertical resolution of zero or below is replaced by the print quality.
  s.yResolution = dm.yResolution() > 0 ? dm.yResolution() : dm.printQuality();
  // Only 2 is kept; any other value, including 0, becomes 1.
  s.orientation = dm.orientation() == 2 ? 2 : 1;
  s.paperSize = dm.paperSize();
  s.large = fontSpec(block.font(config::FontKind::Stor));
  s.medium = fontSpec(block.font(config::FontKind::Mellan));
  s.small = fontSpec(block.font(config::FontKind::Liten));
  // Clamped to 1..9, e.g. 0 gives 1 and 12 gives 9.
  s.columns = std::clamp<int>(block.columns(), 1, 9);
  return s;
}

PrintSetting PrintSettingFrom(const config::ReportSetting& setting) {
  PrintSetting s = PrintSettingFrom(setting.printer());
  s.footerText = setting.footer();
  for (int k = 0; k < 5; ++k) {
    auto& p = s.pictures[static_cast<size_t>(k)];
    p.fileName = setting.pictureFile(k);
    p.active = setting.pictureActive(k);
    // A divisor of 0 gives 1 and one of 15 gives 9, so the writer never divides by zero.
    p.sizeDivisor = std::clamp<int>(setting.pictureSize(k), 1, 9);
  }
  return s;
}

}  // namespace ligora::print
