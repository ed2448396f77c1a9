/*
 * Moves printer settings between the stored blocks and Qt's QPrinter. ApplyPrinterBlock first
 * picks the output: PDF, the stored printer, the system default or a PDF fallback. It then copies
 * only device-mode values with recognised codes, leaving Qt's defaults for the rest.
 * CapturePrinter goes the other way and ends with SetOrientation, so the page-setup paper size
 * follows the page. Texts cross as cp1252 through FromAnsi and ToAnsi, and fonts convert at 96
 * pixels per inch.
 */
#include "config/PrinterMapping.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cmath>

#include "common/Cp1252.h"
#include "config/Defaults.h"

namespace ligora::config {
namespace {

constexpr int16_t kPaperUser = 256;  // the platform's code of a size given by width and length

std::u16string Wide(const QString& s) {
  // Keeps one unit free for the terminating zero that setWide writes.
  return s.left(static_cast<int>(layout::devmode::kNameUnits) - 1).toStdU16String();
}

QPageSize PageSizeOf(const DevMode& dm) {
  // A code Qt maps to a standard size wins, for example 9 gives A4. Otherwise a width and length
  // of 1000 x 1500 tenths give a custom 100 x 150 mm. Neither gives an invalid size, and the
  // caller then keeps the printer's own size.
  if (dm.paperSize() > 0 && dm.paperSize() != kPaperUser) {
    QPageSize::PageSizeId id = QPageSize::id(dm.paperSize());
    if (id != QPageSize::Custom) return QPageSize(id);
  }
  if (dm.paperWidth() > 0 && dm.paperLength() > 0)
    return QPageSize(QSizeF(dm.paperWidth() / 10.0, dm.paperLength() / 10.0),
                     QPageSize::Millimeter);
  return QPageSize();
}

QMarginsF ToQ(const MarginsMm& m) {
  return QMarginsF(m.left, m.top, m.right, m.bottom);
}

}  // namespace

QString FromAnsi(std::string_view cp1252) {
  QString s;
  s.reserve(static_cast<qsizetype>(cp1252.size()));
  // Each byte becomes exactly one UTF-16 unit, which is why the reserve is the byte count.
  for (unsigned char c : cp1252) s.append(QChar(cp1252ToUnicode(c)));
  return s;
}

std::string ToAnsi(const QString& text) {
  return utf8ToCp1252(text.toStdString());
}

QStringList AvailablePrinterNames() {
  QStringList names = QPrinterInfo::availablePrinterNames();
  // Removed and then appended, so "PDF-fil" appears once and last, even if a system printer
  // carries that name.
  names.removeAll(QString::fromLatin1(kPdfPrinterName));
  names.append(QString::fromLatin1(kPdfPrinterName));
  return names;
}

bool IsPdfPrinter(const PrinterBlock& block) {
  return block.device() == kPdfPrinterName;
}

PrinterFound ApplyPrinterBlock(const PrinterBlock& block, QPrinter& printer) {
  PrinterFound found = PrinterFound::Stored;
  const QString device = FromAnsi(block.device());
  // Checked before the valid flag, so a PDF block always counts as Stored.
  if (IsPdfPrinter(block)) {
    printer.setOutputFormat(QPrinter::PdfFormat);
  } else if (block.valid() && !device.isEmpty() && !QPrinterInfo::printerInfo(device).isNull()) {
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(device);
  } else if (const QString def = QPrinterInfo::defaultPrinterName(); !def.isEmpty()) {
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(def);
    found = PrinterFound::Default;
  } else {
    printer.setOutputFormat(QPrinter::PdfFormat);
    found = PrinterFound::Pdf;
  }

  // Applied after the output and printer name are chosen, so the settings go to that printer.
  const DevMode dm = block.devMode();
  if (QPageSize size = PageSizeOf(dm); size.isValid()) printer.setPageSize(size);
  if (dm.orientation() == 1 || dm.orientation() == 2)
    printer.setPageOrientation(dm.landscape() ? QPageLayout::Landscape : QPageLayout::Portrait);
  if (dm.copies() > 0) printer.setCopyCount(dm.copies());
  // A positive print quality is taken as dpi. Otherwise the Y resolution is used, so -4 with 600
  // gives 600, and neither positive leaves Qt's resolution.
  if (int dpi = dm.printQuality() > 0 ? dm.printQuality() : dm.yResolution(); dpi > 0)
    printer.setResolution(dpi);
  if (dm.color() == 1 || dm.color() == 2)
    printer.setColorMode(dm.color() == 2 ? QPrinter::Color : QPrinter::GrayScale);
  // Codes other than 1..3 leave Qt's duplex setting.
  switch (dm.duplex()) {
    case 1:
      printer.setDuplex(QPrinter::DuplexNone);
      break;
    case 2:
      printer.setDuplex(QPrinter::DuplexLongSide);
      break;
    case 3:
      printer.setDuplex(QPrinter::DuplexShortSide);
      break;
    default:
      break;
  }
  // Collation is applied only when its field bit says it was stored.
  if (dm.fields() & layout::devmode::kFieldCollate) printer.setCollateCopies(dm.collate() == 1);

  const PageSetup ps = block.pageSetup();
  if (ps.flags() & layout::pagesetup::kFlagMargins) {
    QPageLayout pl = printer.pageLayout();
    pl.setUnits(QPageLayout::Millimeter);
    // Each side takes the larger of wanted and minimum, so a wanted left margin of 0 with a
    // minimum of 4.2 mm prints at 4.2 mm.
    const QMarginsF min = pl.minimumMargins();
    const QMarginsF want = PageMargins(ps);
    printer.setPageMargins(
        QMarginsF(std::max(want.left(), min.left()), std::max(want.top(), min.top()),
                  std::max(want.right(), min.right()), std::max(want.bottom(), min.bottom())),
        QPageLayout::Millimeter);
  }
  return found;
}

void CapturePrinter(const QPrinter& printer, PrinterBlock block) {
  const bool pdf = printer.outputFormat() == QPrinter::PdfFormat;
  const QString name = pdf ? QString::fromLatin1(kPdfPrinterName) : printer.printerName();
  const bool sameDevice = block.device() == ToAnsi(name);
  block.setDevice(ToAnsi(name));
  if (pdf) {
    block.setDriver("Qt PDF");
    block.setPort("FILE:");
  } else {
    block.setDriver(ToAnsi(QPrinterInfo::printerInfo(name).makeAndModel()));
    block.setPort("");
  }
  block.setValid(true);

  DevMode dm = block.devMode();
  dm.setDeviceName(Wide(name));
  // A nonzero version already stored is kept.
  if (dm.specVersion() == 0) dm.setSpecVersion(0x0401);
  dm.setStructSize(layout::devmode::kSize);
  if (!sameDevice) block.setDriverExtra({});

  const QPageLayout pl = printer.pageLayout();
  const QPageSize size = pl.pageSize();
  // A size without a platform code gives 0 here and is stored as kPaperUser. A4 gives 9, with 210
  // x 297 mm stored as 2100 x 2970.
  int16_t code = static_cast<int16_t>(size.windowsId());
  const QSizeF mm = size.size(QPageSize::Millimeter);
  dm.setPaperSize(code > 0 ? code : kPaperUser);
  dm.setPaperWidth(static_cast<int16_t>(std::lround(mm.width() * 10)));
  dm.setPaperLength(static_cast<int16_t>(std::lround(mm.height() * 10)));
  dm.setFormName(Wide(size.name()));
  dm.setCopies(static_cast<int16_t>(printer.copyCount()));
  // Qt has one resolution, so it is stored in both fields.
  dm.setPrintQuality(static_cast<int16_t>(printer.resolution()));
  dm.setYResolution(static_cast<int16_t>(printer.resolution()));
  dm.setColor(printer.colorMode() == QPrinter::Color ? 2 : 1);
  dm.setDuplex(printer.duplex() == QPrinter::DuplexLongSide    ? 2
               : printer.duplex() == QPrinter::DuplexShortSide ? 3
                                                               : 1);
  dm.setCollate(printer.collateCopies() ? 1 : 0);
  using namespace layout::devmode;
  dm.addFields(kFieldPaperSize | kFieldPaperLength | kFieldPaperWidth | kFieldFormName |
               kFieldCopies | kFieldPrintQuality | kFieldYResolution | kFieldColor | kFieldDuplex |
               kFieldCollate);

  PageSetup ps = block.pageSetup();
  ps.setStructSize(layout::pagesetup::kSize);
  // Sets the record's unit if none was named, so the FromMm calls below use it; the order matters.
  SetPageMargins(ps, pl.margins(QPageLayout::Millimeter));
  QPageLayout mmLayout = pl;
  mmLayout.setUnits(QPageLayout::Millimeter);
  const QMarginsF min = mmLayout.minimumMargins();
  ps.setMinMargin(0, ps.FromMm(min.left()));
  ps.setMinMargin(1, ps.FromMm(min.top()));
  ps.setMinMargin(2, ps.FromMm(min.right()));
  ps.setMinMargin(3, ps.FromMm(min.bottom()));
  // Also turns the page-setup paper size with the page.
  SetOrientation(block, pl.orientation() == QPageLayout::Landscape ? 2 : 1);
}

void CaptureDefaultPrinter(PrinterBlock block) {
  // The template comes first, so without a default printer the block stays the PDF template. With
  // one, CapturePrinter writes over the template's bytes.
  DefaultPrinterTemplate(block);
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) return;
  QPrinter printer(info, QPrinter::HighResolution);
  CapturePrinter(printer, block);
}

QMarginsF PageMargins(const PageSetup& ps) {
  return ToQ(ps.marginsMm());
}

void SetPageMargins(PageSetup ps, const QMarginsF& mm) {
  ps.setMarginsMm({mm.left(), mm.top(), mm.right(), mm.bottom()});
}

QFont ToQFont(const FontRec& font) {
  QFont f(FromAnsi(font.name()));
  // The point size is preferred. Otherwise the stored pixel height is used, taken as positive
  // because it is usually negative.
  if (font.pointSize() > 0)
    f.setPointSize(font.pointSize());
  else if (font.height() != 0)
    f.setPixelSize(std::abs(font.height()));
  f.setBold(font.bold());
  f.setItalic(font.italic());
  f.setUnderline(font.underline());
  f.setStrikeOut(font.strikeOut());
  if (font.pitch() == kPitchFixed) {
    f.setFixedPitch(true);
    // Makes Qt's font matching favour a monospace face when the named family is missing.
    f.setStyleHint(QFont::TypeWriter);
  }
  return f;
}

void FromQFont(const QFont& qfont, FontRec font) {
  uint8_t style = 0;
  if (qfont.bold()) style |= kBold;
  if (qfont.italic()) style |= kItalic;
  if (qfont.underline()) style |= kUnderline;
  if (qfont.strikeOut()) style |= kStrikeOut;
  // A pixel-sized font is converted at 96 dpi: 16 px gives 12 pt.
  int points = qfont.pointSize() > 0
                   ? qfont.pointSize()
                   : static_cast<int>(std::lround(qfont.pixelSize() * 72.0 / 96.0));
  uint8_t pitch = font.pitch();
  // Qt's fixed pitch sets kPitchFixed, and a stale fixed flag falls back to default. A stored
  // variable pitch stays.
  if (qfont.fixedPitch())
    pitch = kPitchFixed;
  else if (pitch == kPitchFixed)
    pitch = kPitchDefault;
  font.Set(ToAnsi(qfont.family()), points, style, pitch);
}

}  // namespace ligora::config
