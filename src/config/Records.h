#pragma once
// Typed access to the records of the settings file. The views (FontRec, DevMode, PageSetup,
// PrinterBlock) work on bytes owned elsewhere; ConfigRec, LabelSetting and ReportSetting own
// their bytes. A view got from a const owner is const, so only its getters can be called.
// Texts are cp1252 as stored.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/Bytes.h"
#include "config/SettingsLayout.h"

namespace ligora::config {

enum class FontKind { Stor = 0, Mellan = 1, Liten = 2 };

enum FontStyle : uint8_t { kBold = 1, kItalic = 2, kUnderline = 4, kStrikeOut = 8 };
enum FontPitch : uint8_t { kPitchDefault = 0, kPitchVariable = 1, kPitchFixed = 2 };

namespace detail {
// Views are built from const owners too; constness is then carried by the const view object.
inline unsigned char* Mutable(const unsigned char* p) {
  return const_cast<unsigned char*>(p);
}
}  // namespace detail

class FontRec {
 public:
  explicit FontRec(unsigned char* p) : r_(p, layout::font::kSize) {}

  int32_t charset() const { return r_.get<int32_t>(layout::font::kCharset); }
  void setCharset(int32_t v) { r_.set(layout::font::kCharset, v); }
  int32_t color() const { return r_.get<int32_t>(layout::font::kColor); }
  void setColor(int32_t v) { r_.set(layout::font::kColor, v); }
  // Height in pixels at 96 dpi, negative for the character height (the platform's habit).
  int32_t height() const { return r_.get<int32_t>(layout::font::kHeight); }
  void setHeight(int32_t v) { r_.set(layout::font::kHeight, v); }
  int32_t pointSize() const { return r_.get<int32_t>(layout::font::kPoints); }
  void setPointSize(int32_t v) { r_.set(layout::font::kPoints, v); }
  std::string name() const { return r_.getStr(layout::font::kName, layout::font::kNameLen); }
  void setName(std::string_view v) { r_.setStr(layout::font::kName, layout::font::kNameLen, v); }
  uint8_t pitch() const { return r_.get<uint8_t>(layout::font::kPitch); }
  void setPitch(uint8_t v) { r_.set(layout::font::kPitch, v); }
  uint8_t style() const { return r_.get<uint8_t>(layout::font::kStyle); }
  void setStyle(uint8_t v) { r_.set(layout::font::kStyle, v); }
  bool bold() const { return style() & kBold; }
  bool italic() const { return style() & kItalic; }
  bool underline() const { return style() & kUnderline; }
  bool strikeOut() const { return style() & kStrikeOut; }

  // Sets name, size, height (from the size), style and pitch; character set and colour stay.
  void Set(std::string_view name, int32_t points, uint8_t style, uint8_t pitch = kPitchDefault);
  // "(" + size + ") " + q + name + q, as the settings dialog shows a font.
  std::string Describe() const;

 private:
  ByteRecord r_;
};

// The platform's device-mode block: paper, orientation, copies, quality of one printer.
class DevMode {
 public:
  explicit DevMode(unsigned char* p) : r_(p, layout::devmode::kSize) {}

  std::u16string deviceName() const { return getWide(layout::devmode::kDeviceName); }
  void setDeviceName(std::u16string_view v) { setWide(layout::devmode::kDeviceName, v); }
  std::u16string formName() const { return getWide(layout::devmode::kFormName); }
  void setFormName(std::u16string_view v) { setWide(layout::devmode::kFormName, v); }

  uint16_t specVersion() const { return r_.get<uint16_t>(layout::devmode::kSpecVersion); }
  void setSpecVersion(uint16_t v) { r_.set(layout::devmode::kSpecVersion, v); }
  uint16_t structSize() const { return r_.get<uint16_t>(layout::devmode::kStructSize); }
  void setStructSize(uint16_t v) { r_.set(layout::devmode::kStructSize, v); }
  uint16_t driverExtra() const { return r_.get<uint16_t>(layout::devmode::kDriverExtra); }
  void setDriverExtra(uint16_t v) { r_.set(layout::devmode::kDriverExtra, v); }
  uint32_t fields() const { return r_.get<uint32_t>(layout::devmode::kFields); }
  void setFields(uint32_t v) { r_.set(layout::devmode::kFields, v); }
  void addFields(uint32_t bits) { setFields(fields() | bits); }

  int16_t orientation() const { return r_.get<int16_t>(layout::devmode::kOrientation); }
  void setOrientation(int16_t v) { r_.set(layout::devmode::kOrientation, v); }
  bool landscape() const { return orientation() == 2; }
  int16_t paperSize() const { return r_.get<int16_t>(layout::devmode::kPaperSize); }
  void setPaperSize(int16_t v) { r_.set(layout::devmode::kPaperSize, v); }
  int16_t paperLength() const { return r_.get<int16_t>(layout::devmode::kPaperLength); }
  void setPaperLength(int16_t v) { r_.set(layout::devmode::kPaperLength, v); }
  int16_t paperWidth() const { return r_.get<int16_t>(layout::devmode::kPaperWidth); }
  void setPaperWidth(int16_t v) { r_.set(layout::devmode::kPaperWidth, v); }
  int16_t scale() const { return r_.get<int16_t>(layout::devmode::kScale); }
  void setScale(int16_t v) { r_.set(layout::devmode::kScale, v); }
  int16_t copies() const { return r_.get<int16_t>(layout::devmode::kCopies); }
  void setCopies(int16_t v) { r_.set(layout::devmode::kCopies, v); }
  // Dots per inch; zero or negative values are the platform's draft..high codes.
  int16_t printQuality() const { return r_.get<int16_t>(layout::devmode::kPrintQuality); }
  void setPrintQuality(int16_t v) { r_.set(layout::devmode::kPrintQuality, v); }
  int16_t color() const { return r_.get<int16_t>(layout::devmode::kColor); }
  void setColor(int16_t v) { r_.set(layout::devmode::kColor, v); }
  int16_t duplex() const { return r_.get<int16_t>(layout::devmode::kDuplex); }
  void setDuplex(int16_t v) { r_.set(layout::devmode::kDuplex, v); }
  int16_t yResolution() const { return r_.get<int16_t>(layout::devmode::kYResolution); }
  void setYResolution(int16_t v) { r_.set(layout::devmode::kYResolution, v); }
  int16_t collate() const { return r_.get<int16_t>(layout::devmode::kCollate); }
  void setCollate(int16_t v) { r_.set(layout::devmode::kCollate, v); }

 private:
  std::u16string getWide(size_t off) const;
  void setWide(size_t off, std::u16string_view v);
  ByteRecord r_;
};

// Page margins in millimetres (left, top, right, bottom).
struct MarginsMm {
  double left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const MarginsMm&, const MarginsMm&) = default;
};

// The page-setup record: margins in hundredths of a millimetre or thousandths of an inch,
// as its flags say.
class PageSetup {
 public:
  explicit PageSetup(unsigned char* p) : r_(p, layout::pagesetup::kSize) {}

  uint32_t flags() const { return r_.get<uint32_t>(layout::pagesetup::kFlags); }
  void setFlags(uint32_t v) { r_.set(layout::pagesetup::kFlags, v); }
  bool inHundredthsOfMm() const { return flags() & layout::pagesetup::kFlagHundredthsOfMm; }
  void setStructSize(int32_t v) { r_.set(layout::pagesetup::kStructSize, v); }

  // Raw values in the record's unit; index 0..3 = left, top, right, bottom.
  int32_t margin(int i) const { return r_.get<int32_t>(layout::pagesetup::kMargins + 4 * i); }
  void setMargin(int i, int32_t v) { r_.set(layout::pagesetup::kMargins + 4 * i, v); }
  int32_t minMargin(int i) const { return r_.get<int32_t>(layout::pagesetup::kMinMargins + 4 * i); }
  void setMinMargin(int i, int32_t v) { r_.set(layout::pagesetup::kMinMargins + 4 * i, v); }
  int32_t paperWidth() const { return r_.get<int32_t>(layout::pagesetup::kPaperSize); }
  int32_t paperHeight() const { return r_.get<int32_t>(layout::pagesetup::kPaperSize + 4); }
  void setPaperSize(int32_t w, int32_t h) {
    r_.set(layout::pagesetup::kPaperSize, w);
    r_.set(layout::pagesetup::kPaperSize + 4, h);
  }

  // Millimetres of one raw value in the record's unit, and back (rounded).
  double ToMm(int32_t raw) const;
  int32_t FromMm(double mm) const;
  MarginsMm marginsMm() const;
  // Keeps the record's unit (hundredths of a millimetre when it names none) and marks the
  // margins as given.
  void setMarginsMm(const MarginsMm& m);

 private:
  ByteRecord r_;
};

// A printer selection with its three fonts, device mode, page setup and column count.
class PrinterBlock {
 public:
  explicit PrinterBlock(unsigned char* p) : p_(p), r_(p, layout::printer::kSize) {}

  std::string driver() const {
    return r_.getStr(layout::printer::kDriver, layout::printer::kNameLen);
  }
  void setDriver(std::string_view v) {
    r_.setStr(layout::printer::kDriver, layout::printer::kNameLen, v);
  }
  std::string device() const {
    return r_.getStr(layout::printer::kDevice, layout::printer::kNameLen);
  }
  void setDevice(std::string_view v) {
    r_.setStr(layout::printer::kDevice, layout::printer::kNameLen, v);
  }
  std::string port() const { return r_.getStr(layout::printer::kPort, layout::printer::kNameLen); }
  void setPort(std::string_view v) {
    r_.setStr(layout::printer::kPort, layout::printer::kNameLen, v);
  }

  FontRec font(FontKind k) {
    return FontRec(p_ + layout::printer::kFonts + 100 * static_cast<size_t>(k));
  }
  const FontRec font(FontKind k) const {
    return FontRec(detail::Mutable(p_) + layout::printer::kFonts + 100 * static_cast<size_t>(k));
  }

  bool valid() const { return r_.get<uint8_t>(layout::printer::kValid) != 0; }
  void setValid(bool v) { r_.set<uint8_t>(layout::printer::kValid, v ? 1 : 0); }

  DevMode devMode() { return DevMode(p_ + layout::printer::kDevMode); }
  const DevMode devMode() const { return DevMode(detail::Mutable(p_) + layout::printer::kDevMode); }
  // The driver's private device-mode bytes; their count is the device mode's extra count,
  // which is never above 8193.
  std::vector<unsigned char> driverExtra() const;
  void setDriverExtra(const std::vector<unsigned char>& bytes);

  PageSetup pageSetup() { return PageSetup(p_ + layout::printer::kPageSetup); }
  const PageSetup pageSetup() const {
    return PageSetup(detail::Mutable(p_) + layout::printer::kPageSetup);
  }

  int32_t columns() const { return r_.get<int32_t>(layout::printer::kColumns); }
  void setColumns(int32_t v) { r_.set(layout::printer::kColumns, v); }

  unsigned char* data() { return p_; }
  const unsigned char* data() const { return p_; }
  void CopyFrom(const PrinterBlock& other);

 private:
  unsigned char* p_;
  ByteRecord r_;
};

// Owns the bytes of one block: the template of the defaults, a copy for the report writer.
class PrinterBlockBuffer {
 public:
  PrinterBlockBuffer() : bytes_(layout::printer::kSize, 0) {}
  PrinterBlock block() { return PrinterBlock(bytes_.data()); }
  const PrinterBlock block() const { return PrinterBlock(detail::Mutable(bytes_.data())); }

 private:
  std::vector<unsigned char> bytes_;
};

// Base of the owning records: a fixed number of bytes, read and written whole.
template <size_t N>
class OwnedRecord {
 public:
  static constexpr size_t kSize = N;
  OwnedRecord() : bytes_(N, 0) {}
  unsigned char* data() { return bytes_.data(); }
  const unsigned char* data() const { return bytes_.data(); }
  size_t size() const { return N; }
  void Clear() { std::fill(bytes_.begin(), bytes_.end(), 0); }
  friend bool operator==(const OwnedRecord& a, const OwnedRecord& b) {
    return a.bytes_ == b.bytes_;
  }

 protected:
  ByteRecord rec() { return ByteRecord(bytes_.data(), N); }
  const ByteRecord rec() const { return ByteRecord(detail::Mutable(bytes_.data()), N); }
  std::vector<unsigned char> bytes_;
};

class LabelSetting : public OwnedRecord<layout::kLabelSettingSize> {
 public:
  // Lengths in tenths of a millimetre.
  int32_t left() const { return rec().get<int32_t>(layout::label::kLeft); }
  void setLeft(int32_t v) { rec().set(layout::label::kLeft, v); }
  int16_t height() const { return rec().get<int16_t>(layout::label::kHeight); }
  void setHeight(int16_t v) { rec().set(layout::label::kHeight, v); }
  int16_t rowPitch() const { return rec().get<int16_t>(layout::label::kRowPitch); }
  void setRowPitch(int16_t v) { rec().set(layout::label::kRowPitch, v); }
  int16_t colPitch() const { return rec().get<int16_t>(layout::label::kColPitch); }
  void setColPitch(int16_t v) { rec().set(layout::label::kColPitch, v); }
  int16_t width() const { return rec().get<int16_t>(layout::label::kWidth); }
  void setWidth(int16_t v) { rec().set(layout::label::kWidth, v); }
  int32_t top() const { return rec().get<int32_t>(layout::label::kTop); }
  void setTop(int32_t v) { rec().set(layout::label::kTop, v); }
  // 30 for sheet formats, 0 for continuous ones.
  int16_t sheetMark() const { return rec().get<int16_t>(layout::label::kSheetMark); }
  void setSheetMark(int16_t v) { rec().set(layout::label::kSheetMark, v); }
  int16_t columns() const { return rec().get<int16_t>(layout::label::kColumns); }
  void setColumns(int16_t v) { rec().set(layout::label::kColumns, v); }
  int16_t rows() const { return rec().get<int16_t>(layout::label::kRows); }
  void setRows(int16_t v) { rec().set(layout::label::kRows, v); }
  int32_t copies() const { return rec().get<int32_t>(layout::label::kCopies); }
  void setCopies(int32_t v) { rec().set(layout::label::kCopies, v); }
  bool sheet() const { return rec().get<uint8_t>(layout::label::kSheet) != 0; }
  void setSheet(bool v) { rec().set<uint8_t>(layout::label::kSheet, v ? 1 : 0); }

  PrinterBlock printer() { return PrinterBlock(data() + layout::label::kPrinter); }
  const PrinterBlock printer() const {
    return PrinterBlock(detail::Mutable(data()) + layout::label::kPrinter);
  }
};

struct Picture {
  std::string file;  // cp1252 path, empty = none
  bool active = false;
  int32_t sizeDivisor = 0;  // width as 1/n of the report width
};

class ReportSetting : public OwnedRecord<layout::kReportSettingSize> {
 public:
  std::string footer() const {
    return rec().getStr(layout::report::kFooter, layout::report::kFooterLen);
  }
  void setFooter(std::string_view v) {
    rec().setStr(layout::report::kFooter, layout::report::kFooterLen, v);
  }

  PrinterBlock printer() { return PrinterBlock(data() + layout::report::kPrinter); }
  const PrinterBlock printer() const {
    return PrinterBlock(detail::Mutable(data()) + layout::report::kPrinter);
  }
  // The number of columns a page is divided into lives in the printer block.
  int32_t columns() const { return printer().columns(); }
  void setColumns(int32_t v) { printer().setColumns(v); }

  // Pictures k = 0..4 closing a report.
  std::string pictureFile(int k) const {
    return rec().getCStr(layout::report::PictureFile(k), layout::kPathField);
  }
  void setPictureFile(int k, std::string_view v) {
    rec().setCStr(layout::report::PictureFile(k), layout::kPathField, v);
  }
  bool pictureActive(int k) const {
    return rec().get<uint8_t>(layout::report::PictureActive(k)) != 0;
  }
  void setPictureActive(int k, bool v) {
    rec().set<uint8_t>(layout::report::PictureActive(k), v ? 1 : 0);
  }
  int32_t pictureSize(int k) const { return rec().get<int32_t>(layout::report::PictureSize(k)); }
  void setPictureSize(int k, int32_t v) { rec().set(layout::report::PictureSize(k), v); }
  Picture picture(int k) const { return {pictureFile(k), pictureActive(k), pictureSize(k)}; }

  std::string path() const { return rec().getCStr(layout::report::kPath, layout::kPathField); }
};

class ConfigRec : public OwnedRecord<layout::kConfigRecSize> {
 public:
  int32_t competition() const { return rec().get<int32_t>(layout::cfg::kCompetition); }
  void setCompetition(int32_t v) { rec().set(layout::cfg::kCompetition, v); }
  // Stored numbers outside 1..10 (a damaged file) read as 1.
  int labelNo() const { return ValidNo(rec().get<uint8_t>(layout::cfg::kLabelNo)); }
  void setLabelNo(int n) {
    rec().set<uint8_t>(layout::cfg::kLabelNo, static_cast<uint8_t>(ValidNo(n)));
  }
  int reportNo() const { return ValidNo(rec().get<uint8_t>(layout::cfg::kReportNo)); }
  void setReportNo(int n) {
    rec().set<uint8_t>(layout::cfg::kReportNo, static_cast<uint8_t>(ValidNo(n)));
  }

  std::string path() const { return rec().getCStr(layout::cfg::kPath, layout::kPathField); }
  void setPath(std::string_view v) { rec().setCStr(layout::cfg::kPath, layout::kPathField, v); }
  std::string fileMask() const { return rec().getCStr(layout::cfg::kMask, layout::kPathField); }
  void setFileMask(std::string_view v) { rec().setCStr(layout::cfg::kMask, layout::kPathField, v); }
  std::string computerName() const {
    return rec().getStr(layout::cfg::kComputerName, layout::cfg::kComputerNameLen);
  }
  void setComputerName(std::string_view v) {
    rec().setStr(layout::cfg::kComputerName, layout::cfg::kComputerNameLen, v);
  }
  // Current data directory, cp1252, without a trailing separator.
  std::string dataDir() const { return rec().getCStr(layout::cfg::kDataDir, layout::kPathField); }
  void setDataDir(std::string_view v) {
    rec().setCStr(layout::cfg::kDataDir, layout::kPathField, v);
  }
  // The folder last used for an import, an export or a schedule file.
  std::string ixportDir() const {
    return rec().getCStr(layout::cfg::kIxportDir, layout::kPathField);
  }
  void setIxportDir(std::string_view v) {
    rec().setCStr(layout::cfg::kIxportDir, layout::kPathField, v);
  }
  uint8_t flag() const { return rec().get<uint8_t>(layout::cfg::kFlag); }
  void setFlag(uint8_t v) { rec().set(layout::cfg::kFlag, v); }

  // Per framework program number k (0..30; this program is 6).
  int32_t programCompetition(int k) const;
  void setProgramCompetition(int k, int32_t v);
  std::string programDataDir(int k) const;
  void setProgramDataDir(int k, std::string_view v);

  // Names of the settings i = 1..10.
  std::string labelName(int i) const;
  void setLabelName(int i, std::string_view v);
  std::string reportName(int i) const;
  void setReportName(int i, std::string_view v);

  // 1 "rapporter", 2 "etiketter"; anything else reads as 1.
  int dialogPage() const;
  void setDialogPage(int page) { rec().set<int32_t>(layout::cfg::kDialogPage, page == 2 ? 2 : 1); }

  // Window scale in percent; below 100 means not set (the default stores 1).
  int16_t formScale() const { return rec().get<int16_t>(layout::cfg::kFormScale); }
  void setFormScale(int16_t v) { rec().set(layout::cfg::kFormScale, v); }
  bool formScaleSet() const { return formScale() >= 100 && formScale() <= 300; }

  // Main window placement; 0 = not stored.
  int32_t windowLeft() const { return rec().get<int32_t>(layout::cfg::kWindowLeft); }
  void setWindowLeft(int32_t v) { rec().set(layout::cfg::kWindowLeft, v); }
  int32_t windowTop() const { return rec().get<int32_t>(layout::cfg::kWindowTop); }
  void setWindowTop(int32_t v) { rec().set(layout::cfg::kWindowTop, v); }
  int32_t windowWidth() const { return rec().get<int32_t>(layout::cfg::kWindowWidth); }
  void setWindowWidth(int32_t v) { rec().set(layout::cfg::kWindowWidth, v); }
  int32_t windowHeight() const { return rec().get<int32_t>(layout::cfg::kWindowHeight); }
  void setWindowHeight(int32_t v) { rec().set(layout::cfg::kWindowHeight, v); }

  static int ValidNo(int n) { return n >= 1 && n <= layout::kSettingCount ? n : 1; }
};

}  // namespace ligora::config
