/*
 * Builds the default contents of the settings records. These are a printer template for PDF output
 * on A4 portrait, the label and report settings 1..10 built on a given template, and the main
 * record with the names of those settings. Fixed tables hold the paper sizes, label geometry and
 * report names, indexed by setting number i - 1 once ValidIndex has passed i. SetPaper and
 * SetOrientation are the shared steps. SetOrientation recomputes the page-setup paper size from
 * the device mode, so it runs after any paper change. Table texts are UTF-8 and go through ansi()
 * before being stored.
 */
#include "config/Defaults.h"

#include <array>

#include "common/Cp1252.h"

namespace ligora::config {
namespace {

// A known paper with its form name; width is the shorter side in every entry, so
// SyncPageSetupPaper swaps the two for landscape.
struct Paper {
  int16_t code;
  int16_t width, length;  // tenths of a millimetre, portrait
  const char16_t* form;
};

// Only these codes get a size and form name from SetPaper; any other code is stored on its own.
constexpr std::array<Paper, 5> kPapers = {{
    {kPaperA3, 2970, 4200, u"A3"},
    {kPaperA4, 2100, 2970, u"A4"},
    {kPaperA5, 1480, 2100, u"A5"},
    {kPaperEnvelopeDL, 1100, 2200, u"Envelope DL"},
    {kPaperFanfold, 2159, 3048, u"German Std Fanfold"},
}};

// Linear search over the five entries; an unknown code gives nullptr.
const Paper* FindPaper(int16_t code) {
  for (const auto& p : kPapers)
    if (p.code == code) return &p;
  return nullptr;
}

// The page-setup paper size follows the device mode, turned with the page.
void SyncPageSetupPaper(PrinterBlock block) {
  // Both are views on the block's own bytes, so the page-setup write lands in the block. A4
  // portrait is 2100 x 2970 tenths, giving 210 x 297 mm, then FromMm in the record's unit.
  DevMode dm = block.devMode();
  PageSetup ps = block.pageSetup();
  const double w = dm.paperWidth() / 10.0, h = dm.paperLength() / 10.0;
  // A device mode without a size, for example after SetPaper with an unknown code on a cleared
  // block, leaves the page-setup size untouched.
  if (w <= 0 || h <= 0) return;
  if (dm.landscape())
    ps.setPaperSize(ps.FromMm(h), ps.FromMm(w));
  else
    ps.setPaperSize(ps.FromMm(w), ps.FromMm(h));
}

// One default label format. Lengths are in tenths of a millimetre, as LabelSetting stores them,
// and the field order is the order of the initialisers in kLabels.
struct LabelRow {
  const char* name;  // UTF-8
  int32_t left;
  int16_t height, rowPitch, colPitch, width;
  int32_t top;
  int16_t cols, rows;
  bool sheet;
  int16_t paper;  // 0 = as the template
};

// clang-format off
constexpr std::array<LabelRow, 10> kLabels = {{
    {"Laser 3x8", -50, 320, 360, 703, 600, -20, 3, 8, true, 0},
    {"Laser 6x8", 0, 370, 370, 349, 348, 0, 6, 8, true, 0},
    {"Laser 2x8", -30, 300, 356, 1060, 900, -10, 2, 8, true, 0},
    {"Löpande 2x12 I", -50, 230, 254, 1040, 900, 0, 2, 11, false, kPaperFanfold},
    {"Löpande 2x12 II", -100, 230, 254, 930, 750, 0, 2, 11, false, kPaperFanfold},
    {"Löpande 3x12", -100, 200, 254, 918, 800, 0, 3, 11, false, kPaperFanfold},
    {"Löpande 1x8", 80, 300, 380, 1810, 1790, -30, 1, 8, false, kPaperFanfold},
    {"Löpande 1x12 I", 190, 240, 254, 1800, 1750, -40, 1, 12, false, kPaperFanfold},
    {"Löpande 1x12 II", 70, 220, 254, 1910, 1850, -30, 1, 12, false, kPaperFanfold},
    {"Giroblanketter", 25, 1018, 1018, 1850, 1850, 10, 1, 1, false, kPaperEnvelopeDL},
}};
// clang-format on

struct FontTriple {
  const char* name;
  // Point sizes of the Stor, Mellan and Liten fonts; SetFonts gives all three the same family and
  // style.
  int32_t stor, mellan, liten;
};

// Entry i - 1 names report setting i; names may repeat. Settings 2, 4 and 6 are the ones
// DefaultReportSetting turns to landscape.
constexpr std::array<const char*, 10> kReportNames = {
    "arial.stående", "arial.liggande", "Courier.stående",        "Courier.liggande",
    "Arial.stående", "Arial.liggande", "Proprinter.A3.40,36,16", "vindelsoft",
    "vindelsoft",    "vindelsoft"};

// Pitch is left at Set's default, kPitchDefault.
void SetFonts(PrinterBlock block, const FontTriple& f, uint8_t style) {
  block.font(FontKind::Stor).Set(f.name, f.stor, style);
  block.font(FontKind::Mellan).Set(f.name, f.mellan, style);
  block.font(FontKind::Liten).Set(f.name, f.liten, style);
}

// Guards every table lookup below; 0 or a number past kSettingCount gives false.
bool ValidIndex(int i) {
  return i >= 1 && i <= layout::kSettingCount;
}

}  // namespace

// addFields ORs, so bits set earlier stay. For an unknown code, width, length and form name keep
// their old bytes and their field bits are not added.
void SetPaper(DevMode dm, int16_t code) {
  dm.setPaperSize(code);
  dm.addFields(layout::devmode::kFieldPaperSize);
  if (const Paper* p = FindPaper(code)) {
    dm.setPaperWidth(p->width);
    dm.setPaperLength(p->length);
    dm.setFormName(p->form);
    dm.addFields(layout::devmode::kFieldPaperLength | layout::devmode::kFieldPaperWidth |
                 layout::devmode::kFieldFormName);
  }
}

// Must follow any SetPaper, because SyncPageSetupPaper reads the device mode's current width and
// length.
void SetOrientation(PrinterBlock block, int16_t orientation) {
  block.devMode().setOrientation(orientation);
  block.devMode().addFields(layout::devmode::kFieldOrientation);
  SyncPageSetupPaper(block);
}

void DefaultPrinterTemplate(PrinterBlock block) {
  // Every byte starts at zero, so fonts, driver bytes and fields not set here read as 0.
  std::fill(block.data(), block.data() + layout::printer::kSize, 0);
  block.setDriver("Qt PDF");
  block.setDevice(kPdfPrinterName);
  block.setPort("FILE:");
  block.setValid(true);
  DevMode dm = block.devMode();
  dm.setDeviceName(u"PDF-fil");
  dm.setSpecVersion(0x0401);
  dm.setStructSize(layout::devmode::kSize);
  dm.setScale(100);
  dm.setCopies(1);
  dm.setPrintQuality(600);
  dm.setYResolution(600);
  dm.setColor(2);
  dm.setDuplex(1);
  dm.setFields(layout::devmode::kFieldScale | layout::devmode::kFieldCopies |
               layout::devmode::kFieldPrintQuality | layout::devmode::kFieldYResolution |
               layout::devmode::kFieldColor | layout::devmode::kFieldDuplex);
  PageSetup ps = block.pageSetup();
  ps.setStructSize(layout::pagesetup::kSize);
  // Runs before SetOrientation so the cleared flags get the hundredths-of-a-millimetre unit first;
  // A4 portrait then becomes a page-setup size of 21000 x 29700.
  ps.setMarginsMm({});
  SetPaper(dm, kPaperA4);
  SetOrientation(block, 1);
  block.setColumns(1);
}

// Out-of-range i gives an empty name; valid names are converted from the table's UTF-8 to cp1252.
std::string DefaultLabelName(int i) {
  return ValidIndex(i) ? ansi(kLabels[i - 1].name) : std::string();
}
std::string DefaultReportName(int i) {
  return ValidIndex(i) ? ansi(kReportNames[i - 1]) : std::string();
}
std::string DefaultComputerName() {
  return ansi("min dator");
}
std::string DefaultFooter() {
  return ansi("utskrivet med ligora");
}

void DefaultLabelSetting(int i, const PrinterBlock& printerTemplate, LabelSetting& out) {
  // Cleared first, so an invalid i leaves an all-zero record.
  out.Clear();
  if (!ValidIndex(i)) return;
  const LabelRow& row = kLabels[i - 1];
  out.setLeft(row.left);
  out.setHeight(row.height);
  out.setRowPitch(row.rowPitch);
  out.setColPitch(row.colPitch);
  out.setWidth(row.width);
  out.setTop(row.top);
  out.setSheetMark(row.sheet ? 30 : 0);
  out.setColumns(row.cols);
  out.setRows(row.rows);
  // A raw view over the whole record, for fields that have no named setter.
  ByteRecord r(out.data(), out.size());
  r.set<int32_t>(layout::label::kUnknown24, 10);
  r.set<int32_t>(layout::label::kUnknown28, 10);
  r.set<uint8_t>(layout::label::kUnknown32, 0);
  out.setCopies(1);
  out.setSheet(row.sheet);

  PrinterBlock p = out.printer();
  // Copies the whole template block, fonts included, so every change to the block has to come
  // after this line.
  p.CopyFrom(printerTemplate);
  p.setColumns(1);
  // A paper of 0 keeps the template's paper.
  if (row.paper) SetPaper(p.devMode(), row.paper);
  // Only setting 10, the DL envelope, is landscape: its 110 x 220 mm becomes a page-setup size of
  // 220 by 110 mm.
  SetOrientation(p, i == 10 ? 2 : 1);
  p.pageSetup().setMarginsMm({});
  if (i == 4 || i == 5) {
    // Fonts of the old continuous-label printers, all fixed pitch.
    p.font(FontKind::Stor).Set("Courier 5cpi", 15, kBold, kPitchFixed);
    p.font(FontKind::Mellan).Set("Courier 10cpi", 15, kBold, kPitchFixed);
    p.font(FontKind::Liten).Set("Courier 17cpi", 15, 0, kPitchFixed);
  } else if (i == 10) {
    SetFonts(p, {"Courier New", 16, 14, 12}, kBold);
  } else {
    SetFonts(p, {"Courier New", 16, 12, 10}, kBold);
  }
}

void DefaultReportSetting(int i, const PrinterBlock& printerTemplate, ReportSetting& out) {
  out.Clear();
  if (!ValidIndex(i)) return;
  out.setFooter(DefaultFooter());
  PrinterBlock p = out.printer();
  p.CopyFrom(printerTemplate);
  // Settings 2, 4 and 6 are landscape; all others are portrait.
  const bool landscape = i == 2 || i == 4 || i == 6;
  SetOrientation(p, landscape ? 2 : 1);
  // Left 5, top 5, right 1, bottom 0 mm, in MarginsMm order.
  p.pageSetup().setMarginsMm({5.0, 5.0, 1.0, 0.0});
  if (i == 3)
    SetFonts(p, {"Courier New", 16, 12, 8}, kBold);
  else if (i == 4)
    SetFonts(p, {"Courier New", 16, 14, 10}, kBold);
  else
    SetFonts(p, {"Arial", 14, 11, 8}, kBold);
  // Overrides whatever column count the template carried.
  p.setColumns(1);
  // Only picture 0 is active. Sizes are divisors, so picture 0 at 6 is one sixth of the report
  // width.
  constexpr int32_t kSizes[layout::report::kPictures] = {6, 4, 5, 5, 5};
  for (int k = 0; k < layout::report::kPictures; ++k) {
    out.setPictureActive(k, k == 0);
    out.setPictureSize(k, kSizes[k]);
  }
}

void DefaultConfigRec(const std::string& dataDir, int programIndex, ConfigRec& out) {
  out.Clear();
  out.setCompetition(0);
  out.setLabelNo(1);
  out.setReportNo(1);
  out.setPath("c:\\windows\\command\\system32");
  out.setFileMask("*.*");
  out.setComputerName(DefaultComputerName());
  out.setDataDir(dataDir);
  out.setIxportDir("");
  out.setFlag(1);
  // A programIndex outside 0..kProgramEntries-1 is ignored by setProgramDataDir.
  out.setProgramDataDir(programIndex, dataDir);
  for (int i = 1; i <= layout::kSettingCount; ++i) {
    out.setLabelName(i, DefaultLabelName(i));
    out.setReportName(i, DefaultReportName(i));
  }
  out.setDialogPage(1);
  // Any value below 100 means the window scale is not set.
  out.setFormScale(1);
}

}  // namespace ligora::config
