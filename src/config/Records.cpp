/*
 * Out-of-line members of the record types. They cover fonts, the device mode's UTF-16 name fields,
 * page-setup unit conversion, the printer block's private driver bytes, and range-checked
 * per-program and per-setting fields of the main record. Every access goes through ByteRecord at
 * layout offsets.
 */
#include "config/Records.h"

#include <algorithm>
#include <cmath>

namespace ligora::config {

void FontRec::Set(std::string_view name, int32_t points, uint8_t style, uint8_t pitch) {
  setName(name);
  setPointSize(points);
  // The platform's negative character height at 96 pixels per inch.
  setHeight(-static_cast<int32_t>(std::lround(points * 96.0 / 72.0)));
  setStyle(style);
  setPitch(pitch);
}

std::string FontRec::Describe() const {
  // A 12-point "Arial" gives (12) "Arial".
  return "(" + std::to_string(pointSize()) + ") \"" + name() + "\"";
}

std::u16string DevMode::getWide(size_t off) const {
  std::u16string s;
  // Stops at the first zero; a field without one yields all kNameUnits units.
  for (size_t i = 0; i < layout::devmode::kNameUnits; ++i) {
    char16_t c = r_.get<uint16_t>(off + 2 * i);
    if (c == 0) break;
    s += c;
  }
  return s;
}

void DevMode::setWide(size_t off, std::u16string_view v) {
  // Zero-terminated within 32 units.
  for (size_t i = 0; i < layout::devmode::kNameUnits; ++i) {
    // The last unit and every unit past the text are written as 0. A long name is cut to
    // kNameUnits - 1 units, and leftovers of an earlier, longer name are cleared.
    uint16_t c = i + 1 < layout::devmode::kNameUnits && i < v.size() ? v[i] : 0;
    r_.set<uint16_t>(off + 2 * i, c);
  }
}

double PageSetup::ToMm(int32_t raw) const {
  // 1000 raw is 10 mm in hundredths of a millimetre, or 25.4 mm in thousandths of an inch.
  return inHundredthsOfMm() ? raw / 100.0 : raw * 25.4 / 1000.0;
}

int32_t PageSetup::FromMm(double mm) const {
  // 5 mm gives 500 in hundredths of a millimetre, or 197 in thousandths of an inch (196.85
  // rounded).
  return static_cast<int32_t>(std::lround(inHundredthsOfMm() ? mm * 100.0 : mm * 1000.0 / 25.4));
}

MarginsMm PageSetup::marginsMm() const {
  return {ToMm(margin(0)), ToMm(margin(1)), ToMm(margin(2)), ToMm(margin(3))};
}

void PageSetup::setMarginsMm(const MarginsMm& m) {
  uint32_t f = flags();
  if (!(f & (layout::pagesetup::kFlagHundredthsOfMm | layout::pagesetup::kFlagThousandthsOfInch)))
    f |= layout::pagesetup::kFlagHundredthsOfMm;
  // The flags are written before the margins, so FromMm below uses the unit just chosen.
  setFlags(f | layout::pagesetup::kFlagMargins);
  setMargin(0, FromMm(m.left));
  setMargin(1, FromMm(m.top));
  setMargin(2, FromMm(m.right));
  setMargin(3, FromMm(m.bottom));
}

std::vector<unsigned char> PrinterBlock::driverExtra() const {
  // Clamped so a damaged count cannot read past the driver area.
  size_t n = std::min<size_t>(devMode().driverExtra(), layout::printer::kDriverExtraMax);
  const unsigned char* b = p_ + layout::printer::kDriverExtra;
  return std::vector<unsigned char>(b, b + n);
}

void PrinterBlock::setDriverExtra(const std::vector<unsigned char>& bytes) {
  // A driver whose private part does not fit is stored without it.
  size_t n = bytes.size() > layout::printer::kDriverExtraMax ? 0 : bytes.size();
  unsigned char* b = p_ + layout::printer::kDriverExtra;
  // The whole area is zeroed first, so no bytes of an earlier driver remain after a shorter write.
  std::fill(b, b + layout::printer::kDriverExtraMax, 0);
  std::copy(bytes.begin(), bytes.begin() + static_cast<long>(n), b);
  devMode().setDriverExtra(static_cast<uint16_t>(n));
}

void PrinterBlock::CopyFrom(const PrinterBlock& other) {
  // All kSize bytes are copied: names, fonts, device mode, page setup and columns.
  std::copy(other.p_, other.p_ + layout::printer::kSize, p_);
}

int32_t ConfigRec::programCompetition(int k) const {
  // Out-of-range k reads as 0, and the setters below ignore it.
  if (k < 0 || k >= layout::cfg::kProgramEntries) return 0;
  return rec().get<int32_t>(layout::cfg::ProgramCompetition(k));
}

void ConfigRec::setProgramCompetition(int k, int32_t v) {
  if (k < 0 || k >= layout::cfg::kProgramEntries) return;
  rec().set(layout::cfg::ProgramCompetition(k), v);
}

std::string ConfigRec::programDataDir(int k) const {
  if (k < 0 || k >= layout::cfg::kProgramEntries) return {};
  return rec().getCStr(layout::cfg::ProgramDataDir(k), layout::kPathField);
}

void ConfigRec::setProgramDataDir(int k, std::string_view v) {
  if (k < 0 || k >= layout::cfg::kProgramEntries) return;
  rec().setCStr(layout::cfg::ProgramDataDir(k), layout::kPathField, v);
}

std::string ConfigRec::labelName(int i) const {
  // ValidNo maps any number outside 1..kSettingCount to 1, so the comparison fails for exactly
  // those; 0 is rejected and 1 passes.
  if (i != ValidNo(i)) return {};
  return rec().getStr(layout::cfg::LabelName(i), layout::cfg::kSettingNameLen);
}

void ConfigRec::setLabelName(int i, std::string_view v) {
  if (i != ValidNo(i)) return;
  rec().setStr(layout::cfg::LabelName(i), layout::cfg::kSettingNameLen, v);
}

std::string ConfigRec::reportName(int i) const {
  if (i != ValidNo(i)) return {};
  return rec().getStr(layout::cfg::ReportName(i), layout::cfg::kSettingNameLen);
}

void ConfigRec::setReportName(int i, std::string_view v) {
  if (i != ValidNo(i)) return;
  rec().setStr(layout::cfg::ReportName(i), layout::cfg::kSettingNameLen, v);
}

int ConfigRec::dialogPage() const {
  // Any stored value other than 2 reads as 1.
  return rec().get<int32_t>(layout::cfg::kDialogPage) == 2 ? 2 : 1;
}

}  // namespace ligora::config
