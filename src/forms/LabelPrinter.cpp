/*
 * Runs a label job on the report writer. OpenLabels settles the copy count, opens a one-column
 * report and builds a LabelCursor on the printable area converted from pixels to tenths of a
 * millimetre. PrintLabel takes one cursor place per copy, breaks writer sheets until the writer's
 * sheet number reaches the slot's, then calls the draw routine. The draw helpers convert tenths
 * back to device pixels through the device's logical DPI and choose a font by measuring the text
 * with each kind in turn until it fits.
 */
#include "forms/LabelPrinter.h"

#include <QFontMetrics>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <iterator>

#include "common/Cp1252.h"
#include "common/TextUtils.h"
#include "config/Records.h"
#include "forms/FormRecords.h"
#include "print/PageGeometry.h"
#include "print/ReportText.h"
#include "print/SettingsPrintSetting.h"

namespace ligora::forms {
namespace {

// Serves as the measuring box's height, and as its width when not wrapping, so only wrapping
// limits the measured lines.
constexpr int kUnbounded = 1 << 20;
// One inch is 25.4 mm, which is 254 tenths.
constexpr double kTenthsPerInch = 254.0;

}  // namespace

LabelJob LabelJobFrom(const config::LabelSetting& setting) {
  LabelJob job;
  job.printer = print::PrintSettingFrom(setting.printer());
  job.printer.columns = 1;  // label columns are the sheet's, not the report's
  job.geometry = LabelGeometry::From(setting);
  job.copies = setting.copies();
  return job;
}

LabelPrinter::LabelPrinter(print::ReportWriter& writer, Messages& messages)
    : writer_(writer), messages_(messages) {}

LabelPrinter::~LabelPrinter() {
  CloseLabels();
}

bool LabelPrinter::OpenLabels(const std::string& title, const LabelJob& job,
                              QPagedPaintDevice* device, print::ReportProgress* progress) {
  // A second open fails, as does one made while the writer has a report open of its own.
  if (open_ || writer_.IsOpen() || !device) return false;
  copies_ = job.copies;
  // An answer below 1 is raised to 1. Cancelling the prompt returns false before the report is
  // opened.
  if (copies_ <= 0) {
    int asked = 1;
    if (!messages_.port().askNumber("Antal kopior:", asked)) return false;
    copies_ = std::max(1, asked);
  }
  print::PrintSetting setting = job.printer;
  setting.columns = 1;
  if (!writer_.OpenReport(title, setting, device, progress)) return false;
  open_ = true;
  sheet_ = 1;
  count_ = 0;
  const QPagedPaintDevice* d = writer_.Device();
  // Example: 2000 printable pixels at 300 dpi give 2000*254/300 = 1693.33, rounded to 1693 tenths.
  // A DPI of 0 gives 0.
  const auto tenths = [](int pixels, int dpi) {
    return dpi > 0 ? print::RoundHalfEven(pixels * kTenthsPerInch / dpi) : 0;
  };
  cursor_ = LabelCursor(job.geometry, tenths(writer_.PrintableWidth(), d->logicalDpiX()),
                        tenths(writer_.PrintableHeight(), d->logicalDpiY()));
  return true;
}

void LabelPrinter::CloseLabels() {
  if (!open_) return;
  open_ = false;
  writer_.CloseReport(true);
}

void LabelPrinter::newSheet() {
  ++sheet_;
  writer_.ShowStatus(2, "Ark nr:" + IntToStrS(sheet_, 3));
  writer_.PopFont();
  writer_.NewSheet();
  writer_.PushFont('N');
}

void LabelPrinter::PrintLabel(const Draw& draw) {
  if (!open_) return;
  // Each copy takes its own cursor place, so 3 copies fill three places in a row. An abort stops
  // between copies.
  for (int k = 0; k < copies_ && !writer_.IsAborted(); ++k) {
    // After a row or sheet wrap the slot's sheet is ahead of sheet_. The loop below breaks sheets
    // until they match, before anything is drawn.
    const LabelSlot slot = cursor_.Next();
    while (sheet_ < slot.sheet) newSheet();
    draw(*this, slot.rect);
  }
}

void LabelPrinter::PrintTextLabel(const std::string& text) {
  PrintLabel([&text](LabelPrinter& p, const LabelRect& place) { p.DrawTextLabel(place, text); });
}

QRect LabelPrinter::ToDevice(const LabelRect& r) const {
  const QPagedPaintDevice* d = writer_.Device();
  if (!d) return {};
  // Each edge is rounded on its own and the size is taken from the rounded edges. The width is
  // never rounded separately from the edges it spans.
  const double sx = d->logicalDpiX() / kTenthsPerInch, sy = d->logicalDpiY() / kTenthsPerInch;
  const int left = print::RoundHalfEven(r.left * sx), top = print::RoundHalfEven(r.top * sy);
  const int right = print::RoundHalfEven(r.right * sx);
  const int bottom = print::RoundHalfEven(r.bottom * sy);
  return QRect(QPoint(left, top), QSize(right - left, bottom - top));
}

void LabelPrinter::DrawTextLabel(const LabelRect& place, const std::string& text) {
  TEtikettRec probe;
  probe.setEtk(text);
  writer_.ShowStatus(1, probe.Name());
  ++count_;
  writer_.ShowStatus(3, "Antal :" + IntToStrS(count_, 3));
  // Text labels are wrapped and centred. Picture labels are stretched into the place, and an image
  // that fails to load draws nothing.
  if (!IsPictureLabel(text)) {
    drawFitted(place, text, true, Fit::Centred);
    return;
  }
  QPainter* p = writer_.Painter();
  const QImage picture(print::ToQString(PictureFileOf(text)));
  if (p && !picture.isNull()) p->drawImage(ToDevice(place), picture);
}

void LabelPrinter::DrawField(const LabelRect& r, const std::string& text, bool rightAligned) {
  drawFitted(r, text, false, rightAligned ? Fit::TopRight : Fit::TopLeft);
}

LabelPrinter::Placed LabelPrinter::place(const LabelRect& r, const QString& s, bool wrap, Fit fit) {
  const QRect box = ToDevice(r);
  const int align = fit == Fit::TopRight ? Qt::AlignRight : Qt::AlignLeft;
  const int flags = align | Qt::AlignTop | (wrap ? Qt::TextWordWrap : 0);
  // The first kind whose measured box fits wins, so earlier kinds take precedence, and the last
  // kind is used when none fits.
  static constexpr char kKinds[] = {'B', 'N', 'S', 'b', 'n', 's'};
  for (size_t i = 0; i < std::size(kKinds); ++i) {
    writer_.PushFont(kKinds[i]);
    const QFontMetrics fm(writer_.currentFont(), writer_.Device());
    const QRect need =
        fm.boundingRect(QRect(0, 0, wrap ? std::max(1, box.width()) : kUnbounded, kUnbounded),
                        (flags & ~Qt::AlignRight) | Qt::AlignLeft, s);
    writer_.PopFont();
    const bool fits = need.width() <= box.width() && need.height() <= box.height();
    if (fits || i + 1 == std::size(kKinds)) {
      // Wrapped text keeps the width it was measured in, so its lines break the same way.
      const int width = wrap ? box.width() : std::max(box.width(), need.width());
      QRect at(box.left(), box.top(), width, need.height());
      if (fit == Fit::TopRight) at.moveLeft(box.right() + 1 - width);
      // Text that fits no font is not centred; it stays at the box's top left.
      if (fit == Fit::Centred && fits)
        at.translate((box.width() - need.width()) / 2, (box.height() - need.height()) / 2);
      return {at, need.width(), kKinds[i], flags};
    }
  }
  return {};
}

void LabelPrinter::drawFitted(const LabelRect& r, const std::string& text, bool wrap, Fit fit) {
  // An empty text or a missing painter draws nothing and leaves the font stack untouched.
  if (text.empty() || !writer_.Painter()) return;
  const QString s = print::ToQString(FromCrLf(text));
  const Placed at = place(r, s, wrap, fit);
  // The font kind chosen during measuring is pushed again for drawing and popped afterwards, so
  // the stack ends where it started.
  writer_.PushFont(at.kind);
  if (QPainter* p = writer_.Painter()) p->drawText(at.rect, at.flags, s);
  writer_.PopFont();
}

LabelRect LabelPrinter::FieldExtent(const LabelRect& r, const std::string& text) {
  const QPagedPaintDevice* d = writer_.Device();
  // An empty text gives a zero-size rectangle at r's top left corner.
  if (text.empty() || !d) return {r.left, r.top, r.left, r.top};
  const Placed at = place(r, print::ToQString(FromCrLf(text)), false, Fit::TopLeft);
  // Pixels back to tenths, rounded up. Example: an ink width of 355 px at 300 dpi is 355*254/300 =
  // 300.57, giving 301 tenths.
  const double sx = kTenthsPerInch / d->logicalDpiX(), sy = kTenthsPerInch / d->logicalDpiY();
  const int32_t left = print::RoundHalfEven(at.rect.left() * sx);
  const int32_t top = print::RoundHalfEven(at.rect.top() * sy);
  return {left, top, left + static_cast<int32_t>(std::ceil(at.inkWidth * sx)),
          top + static_cast<int32_t>(std::ceil(at.rect.height() * sy))};
}

}  // namespace ligora::forms
