/*
 * Checks the translation in both directions between the stored printer block (device mode, page
 * setup and font records) and Qt's QPrinter and QFont. Each case builds a block in a zeroed
 * buffer, usually from the default PDF template, and applies it to a QPrinter with
 * ApplyPrinterBlock. It then inspects Qt's values and reads them back with CapturePrinter for
 * comparison. Bytes Qt has no setting for must come back unchanged, and a missing printer falls
 * back to the default printer or to PDF output.
 */
#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <vector>

#include "common/Bytes.h"
#include "config/Defaults.h"
#include "config/PrinterMapping.h"

namespace ligora::config {
namespace {

// Owns a zeroed buffer of the printer-block size. block() returns a view that writes straight into
// bytes, so the Block must outlive every view taken from it.
struct Block {
  std::vector<unsigned char> bytes = std::vector<unsigned char>(layout::printer::kSize, 0);
  PrinterBlock block() { return PrinterBlock(bytes.data()); }
};

// A block filled by the default printer template, whose device is the PDF printer.
Block PdfBlock() {
  Block b;
  DefaultPrinterTemplate(b.block());
  return b;
}

// Every paper code in the table, upright and turned, must reach Qt as the listed page size and
// orientation and come back as the same code. Device-mode sizes are in tenths of a millimetre,
// with a tolerance of 1.
TEST(PrinterMapping, PaperCodesAndOrientationMapBothWays) {
  struct Case {
    int16_t code;
    QPageSize::PageSizeId id;
    int16_t widthTenths, lengthTenths;
  } cases[] = {
      {9, QPageSize::A4, 2100, 2970},
      {8, QPageSize::A3, 2970, 4200},
      {11, QPageSize::A5, 1480, 2100},
      {27, QPageSize::EnvelopeDL, 1100, 2200},
      {40, QPageSize::FanFoldGerman, 2159, 3048},
  };
  for (const auto& c : cases) {
    for (int16_t orientation : {int16_t{1}, int16_t{2}}) {
      SCOPED_TRACE(testing::Message() << c.code << " orientation " << orientation);
      Block b = PdfBlock();
      SetPaper(b.block().devMode(), c.code);
      SetOrientation(b.block(), orientation);
      QPrinter printer(QPrinter::HighResolution);
      EXPECT_EQ(ApplyPrinterBlock(b.block(), printer), PrinterFound::Stored);
      EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
      EXPECT_EQ(printer.pageLayout().pageSize().id(), c.id);
      EXPECT_EQ(printer.pageLayout().orientation(),
                orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);

      // Captured into a fresh zeroed block so nothing carries over from the first one.
      Block back;
      CapturePrinter(printer, back.block());
      const DevMode dm = back.block().devMode();
      EXPECT_EQ(dm.paperSize(), c.code);
      EXPECT_EQ(dm.orientation(), orientation);
      EXPECT_NEAR(dm.paperWidth(), c.widthTenths, 1);
      EXPECT_NEAR(dm.paperLength(), c.lengthTenths, 1);
      EXPECT_EQ(back.block().device(), "PDF-fil");
      EXPECT_TRUE(back.block().valid());
      // The page-setup paper size is turned with the page (hundredths of a millimetre).
      const PageSetup ps = back.block().pageSetup();
      // The page setup uses hundredths of a millimetre and swaps the sides when the page is
      // turned. A4 landscape gives 29700 by 21000, within 10.
      const int32_t shortSide = c.widthTenths * 10, longSide = c.lengthTenths * 10;
      EXPECT_NEAR(ps.paperWidth(), orientation == 2 ? longSide : shortSide, 10);
      EXPECT_NEAR(ps.paperHeight(), orientation == 2 ? shortSide : longSide, 10);
    }
  }
}

// Flag 8 stores margins in hundredths of a millimetre. Flag 4, as the second row works out, stores
// thousandths of an inch: 1000 becomes 25.4 mm.
TEST(PrinterMapping, MarginsInEitherUnitReachTheQtLayoutAndComeBackInTheSameUnit) {
  struct Case {
    uint32_t unit;
    int32_t raw[4];
    double mm[4];
  } cases[] = {
      {8, {500, 500, 100, 0}, {5, 5, 1, 0}},
      {4, {1000, 500, 250, 0}, {25.4, 12.7, 6.35, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unit);
    Block b = PdfBlock();
    PageSetup ps = b.block().pageSetup();
    // The unit bit is combined with 2, as in the defaults.
    ps.setFlags(c.unit | 2);
    for (int i = 0; i < 4; ++i) ps.setMargin(i, c.raw[i]);

    QPrinter printer(QPrinter::HighResolution);
    ApplyPrinterBlock(b.block(), printer);
    const QMarginsF m = printer.pageLayout().margins(QPageLayout::Millimeter);
    EXPECT_NEAR(m.left(), c.mm[0], 0.01);
    EXPECT_NEAR(m.top(), c.mm[1], 0.01);
    EXPECT_NEAR(m.right(), c.mm[2], 0.01);
    EXPECT_NEAR(m.bottom(), c.mm[3], 0.01);

    // The margins are zeroed first so the captured values must come from the printer, not from
    // leftovers.
    for (int i = 0; i < 4; ++i) ps.setMargin(i, 0);
    CapturePrinter(printer, b.block());
    // Mask 12 keeps just the two unit bits, 4 and 8.
    EXPECT_EQ(ps.flags() & 12, c.unit);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(ps.margin(i), c.raw[i], 1) << i;
  }
}

// Duplex is left out: the PDF engine has none.
TEST(PrinterMapping, CopiesResolutionColourAndCollationMapBothWays) {
  Block b = PdfBlock();
  DevMode dm = b.block().devMode();
  dm.setCopies(3);
  dm.setPrintQuality(300);
  // Colour value 1 must reach Qt as grayscale.
  dm.setColor(1);
  dm.setCollate(1);
  // The collation flag is set in the field mask along with the value.
  dm.addFields(layout::devmode::kFieldCollate);
  QPrinter printer(QPrinter::HighResolution);
  ApplyPrinterBlock(b.block(), printer);
  EXPECT_EQ(printer.copyCount(), 3);
  EXPECT_EQ(printer.resolution(), 300);
  EXPECT_EQ(printer.colorMode(), QPrinter::GrayScale);
  EXPECT_TRUE(printer.collateCopies());

  Block back;
  CapturePrinter(printer, back.block());
  const DevMode d = back.block().devMode();
  EXPECT_EQ(d.copies(), 3);
  EXPECT_EQ(d.printQuality(), 300);
  EXPECT_EQ(d.yResolution(), 300);
  EXPECT_EQ(d.color(), 1);
  EXPECT_EQ(d.collate(), 1);
  // Capture fills in the device mode's size and stores the device name as UTF-16.
  EXPECT_EQ(d.structSize(), 220);
  EXPECT_EQ(d.deviceName(), u"PDF-fil");
}

// Bytes outside the fields the mapping interprets must survive an apply and a capture untouched.
// The driver's private bytes are kept only while the device stays the same.
TEST(PrinterMapping, BytesQtHasNoSettingForAreKeptAsRead) {
  Block b;
  // A repeating pattern of seven values makes any byte the mapping overwrote stand out.
  for (size_t i = 0; i < b.bytes.size(); ++i) b.bytes[i] = static_cast<unsigned char>(0xA0 + i % 7);
  PrinterBlock p = b.block();
  p.setDevice("PDF-fil");
  p.devMode().setOrientation(1);
  p.devMode().setPaperSize(9);
  p.devMode().setPrintQuality(600);
  p.devMode().setDriverExtra(4);
  p.pageSetup().setFlags(8 | 2);
  for (int i = 0; i < 4; ++i) p.pageSetup().setMargin(i, 1000);
  const std::vector<unsigned char> before = b.bytes;

  QPrinter printer(QPrinter::HighResolution);
  ApplyPrinterBlock(p, printer);
  CapturePrinter(printer, p);

  // Interpreted ranges (block offsets): names, valid flag, device-mode fields Qt sets, the
  // page-setup size, flags, paper size and margins.
  auto interpreted = [](size_t off) {
    // Offsets are within the block: the device mode starts at 552 and the page setup at 8968.
    const size_t dm = 552, ps = 8968;
    if (off < 244 || off == 544) return true;
    const std::pair<size_t, size_t> dmRanges[] = {{0, 64},  {68, 70}, {72, 84},
                                                  {86, 88}, {90, 98}, {100, 166}};
    for (auto [from, to] : dmRanges)
      if (off >= dm + from && off < dm + to) return true;
    if (off >= ps && off < ps + 4) return true;
    if (off >= ps + 32 && off < ps + 76) return true;
    return false;
  };
  for (size_t off = 0; off < before.size(); ++off) {
    if (interpreted(off)) continue;
    ASSERT_EQ(b.bytes[off], before[off]) << "block byte " << off;
  }
  // The same device keeps the driver's private bytes.
  EXPECT_EQ(p.devMode().driverExtra(), 4);

  // Another device drops them: they belong to the old driver.
  p.setDevice("en annan skrivare");
  // The stored device name differs from the printer's, so the capture drops the driver bytes and
  // stores the printer's name.
  CapturePrinter(printer, p);
  EXPECT_EQ(p.devMode().driverExtra(), 0);
  EXPECT_EQ(p.device(), "PDF-fil");
}

// The outcome depends on the machine: the block falls back to the default printer if there is one,
// and to PDF output otherwise. Either way, the printer list must end with the PDF entry exactly
// once.
TEST(PrinterMapping, AMissingPrinterFallsBackAndTheListAlwaysHasPdf) {
  Block b = PdfBlock();
  b.block().setDevice("Skrivare som inte finns");
  QPrinter printer(QPrinter::HighResolution);
  const PrinterFound found = ApplyPrinterBlock(b.block(), printer);
  if (QPrinterInfo::defaultPrinterName().isEmpty()) {
    EXPECT_EQ(found, PrinterFound::Pdf);
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
  } else {
    EXPECT_EQ(found, PrinterFound::Default);
  }
  const QStringList names = AvailablePrinterNames();
  ASSERT_FALSE(names.isEmpty());
  EXPECT_EQ(names.back(), "PDF-fil");
  EXPECT_EQ(names.count("PDF-fil"), 1);

  Block captured;
  CaptureDefaultPrinter(captured.block());
  EXPECT_TRUE(captured.block().valid());
  EXPECT_FALSE(captured.block().device().empty());
}

// A QFont coming back replaces the stored name, size, style and pitch, but leaves the charset and
// colour as they were.
TEST(PrinterMapping, FontsMapBothWays) {
  // 100 bytes, the spacing of the font records inside a printer block.
  std::vector<unsigned char> bytes(100, 0);
  FontRec f(bytes.data());
  f.setCharset(1);
  f.setColor(0x112233);
  f.Set("Courier New", 16, kBold | kItalic | kUnderline, kPitchFixed);

  const QFont q = ToQFont(f);
  EXPECT_EQ(q.family(), "Courier New");
  EXPECT_EQ(q.pointSize(), 16);
  EXPECT_TRUE(q.bold());
  EXPECT_TRUE(q.italic());
  EXPECT_TRUE(q.underline());
  EXPECT_FALSE(q.strikeOut());
  EXPECT_TRUE(q.fixedPitch());

  QFont other("Liberation Sans", 9);
  other.setStrikeOut(true);
  FromQFont(other, f);
  EXPECT_EQ(f.name(), "Liberation Sans");
  EXPECT_EQ(f.pointSize(), 9);
  // The height is derived from the point size and stored as a negative value, -12 for 9 points.
  EXPECT_EQ(f.height(), -12);
  EXPECT_EQ(f.style(), kStrikeOut);
  EXPECT_EQ(f.pitch(), kPitchDefault);
  EXPECT_EQ(f.charset(), 1);
  EXPECT_EQ(f.color(), 0x112233);
}

}  // namespace
}  // namespace ligora::config
