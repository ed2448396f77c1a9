/*
 * Lays out a report in columns on a paged device, using a pen position, a font stack and a count
 * of used height. OpenReport sets up the painter, geometry and fonts. Text calls move the pen, and
 * reserve or FitsLines call breakColumn when a column is full; past the last column, endPage draws
 * the footer and a continuation header. CloseReport draws the last footer. Between BeginDocument
 * and EndDocument, reports share one device and painter, each starting on a new page. Cancel sets
 * aborted_, which stops drawing while the bookkeeping goes on.
 */
#include "print/ReportWriter.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>
#include <cctype>

#include "common/Cp1252.h"
#include "common/TextUtils.h"
#include "print/ClosingPictures.h"
#include "print/ReportText.h"

namespace ligora::print {
namespace {

QFont MakeFont(const FontSpec& desc, int columns) {
  QFont f(ToQString(desc.name));
  // Point size is divided by the column count and rounded half-even: 11 point in 2 columns is 5.5,
  // which gives 6, and 14 point in 3 columns gives 5. The result is kept at 1 or more.
  f.setPointSize(std::clamp(RoundHalfEven(static_cast<double>(desc.pointSize) / columns), 1, 1000));
  f.setBold(desc.bold);
  f.setItalic(desc.italic);
  f.setUnderline(desc.underline);
  f.setStrikeOut(desc.strikeOut);
  if (desc.pitch == 2) {
    f.setFixedPitch(true);
    f.setStyleHint(QFont::TypeWriter);
  }
  // Text widths as the layouts expect them: glyph advances, no kerning pairs.
  f.setKerning(false);
  return f;
}

std::string Quoted(const std::string& title) {
  return "\"" + title + "\"";
}

// The average character width as the layouts of the reports count it: the weighted average of
// the lower-case letters and the blank (the classic definition behind a font's average width).
// Newer fonts, the metric twins of "Arial" among them, store the average of all their glyphs
// instead, which is wider and would push tab positions past the page.
int WeightedAverageCharWidth(const QFontMetrics& fm) {
  static constexpr int kWeights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6,  35, 20, 56,
                                       56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2,  166};
  double sum = 0;
  for (int i = 0; i < 26; ++i) sum += fm.horizontalAdvance(QChar('a' + i)) * kWeights[i];
  sum += fm.horizontalAdvance(QChar(' ')) * kWeights[26];
  // The 27 weights add up to 1000, so this is the weighted mean. It is kept at 1 or more because
  // callers divide by it.
  return std::max(1, RoundHalfEven(sum / 1000.0));
}

}  // namespace

ReportWriter::ReportWriter(Messages& messages, Clock& clock, std::string programFolderName)
    : messages_(messages), clock_(clock), programFolder_(std::move(programFolderName)) {}

// An open report is closed without a footer before the document, and so its painter, is ended.
ReportWriter::~ReportWriter() {
  if (open_) CloseReport(true);
  EndDocument();
}

bool ReportWriter::OpenReport(const std::string& rawTitle, const PrintSetting& setting,
                              QPagedPaintDevice* device, ReportProgress* progress) {
  // Inside a document only the document's device is accepted. A null device argument means the
  // document's device.
  if (document_.device) {
    if (device && device != document_.device) return false;
    device = document_.device;
  }
  // Only one report can be open at a time. On a refusal nothing is changed.
  if (open_ || !device) return false;
  const std::string title = Cut(rawTitle, 64);
  setting_ = setting;
  aborted_ = false;
  depth_ = 0;
  sheets_ = 1;
  page_ = 1;
  footerTitle_.clear();

  // The document holds a painter only after an earlier report of the same document has closed.
  if (document_.painter) {
    // The next report of a document: a new page of the same job.
    painter_ = std::move(document_.painter);
    device->newPage();
  } else {
    // The page is the device's printable area; the report's own margins lie inside it.
    const QString jobName = ToQString(Cut(programFolder_, 32) + ":" + title);
    if (auto* printer = dynamic_cast<QPrinter*>(device)) {
      printer->setFullPage(false);
      printer->setDocName(jobName);
    } else if (auto* pdf = dynamic_cast<QPdfWriter*>(device)) {
      pdf->setTitle(jobName);
    }
    const QPageLayout layout = device->pageLayout();
    device->setPageMargins(layout.minimumMargins(), layout.units());

    painter_ = std::make_unique<QPainter>();
    // On failure open_ stays false, so every later call on the writer does nothing.
    if (!painter_->begin(device)) {
      painter_.reset();
      messages_.ShowMessageText(200, ansi("Kan ej skapa vald skrivare enligt inställningar"));
      return false;
    }
  }
  painter_->setPen(QPen(Qt::black, 1, Qt::SolidLine));
  painter_->setBrush(Qt::NoBrush);
  device_ = device;
  progress_ = progress;
  open_ = true;
  if (progress_)
    progress_->start(setting.deviceName + "," + setting.driverName + "," + setting.port);

  // Computed after begin, so the size and dpi are those of the active job. metricsOf below needs
  // device_, which is assigned above.
  geo_ = ComputeGeometry(device->width(), device->height(), device->logicalDpiX(),
                         device->logicalDpiY(), setting);
  large_ = MakeFont(setting.large, geo_.columns);
  medium_ = MakeFont(setting.medium, geo_.columns);
  small_ = MakeFont(setting.small, geo_.columns);
  current_ = medium_;
  metrics_ = metricsOf(current_);

  used_ = 0;
  pen_ = QPoint(0, 0);
  col_ = 1;
  if (progress_) {
    progress_->setJobTitle(Cut(programFolder_, 64) + ":" + title);
    progress_->setSheets(IntToStrS(sheets_, 3));
  }
  PushFont('N');  // stays pushed for the whole report
  GotoCell(0, 0);
  // Pushed only to measure the small line height. The footer takes three small lines at the
  // bottom: with top 118, height 6800 and a small line height of 30, footerTop_ is 6828.
  PushFont('S');
  smallLineHeight_ = metrics_.lineHeight;
  footerTop_ = geo_.top + geo_.height - 3 * smallLineHeight_;
  pictureBottom_ = footerTop_;
  pictureCursor_ = geo_.left + geo_.columnWidth;
  pictureRowHeight_ = 0;
  PopFont();
  return true;
}

void ReportWriter::CloseReport(bool withoutFooter) {
  if (!open_) return;
  // Mode 0 draws the final footer, unless withoutFooter is set, and pops the medium font pushed at
  // open.
  endPage(withoutFooter, 0, footerTitle_);
  if (document_.device) {
    // The painter is kept so that the document's next report continues the same job.
    document_.painter = std::move(painter_);
    ++document_.reports;
  } else {
    painter_->end();
    painter_.reset();
  }
  if (progress_) progress_->finish();
  progress_ = nullptr;
  // A depth other than zero here means pushes without matching pops; they are reported and undone.
  if (depth_ != 0) {
    messages_.ShowMessageText(200, IntToStrS(depth_, 3) + " savefontc<>0 prexit");
    while (depth_ > 0) PopFont();
  }
  device_ = nullptr;
  open_ = false;
}

void ReportWriter::BeginDocument(QPagedPaintDevice* device) {
  // Any previous document, and a report still open in it, is ended first.
  EndDocument();
  document_.device = device;
}

bool ReportWriter::EndDocument() {
  if (open_) CloseReport(true);
  // True when at least one report was closed into the document. Ending its painter finishes the
  // job.
  const bool written = document_.reports > 0;
  if (document_.painter) document_.painter->end();
  document_ = Document{};
  return written;
}

ReportWriter::Metrics ReportWriter::metricsOf(const QFont& font) const {
  Metrics m;
  if (!device_) return m;
  QFontMetrics fm(font, device_);
  m.ascent = fm.ascent();
  m.descent = fm.descent();
  // Negative leading is ignored, so the line height is never less than the font height.
  m.lineHeight = fm.height() + std::max(0, fm.leading());
  m.avgCharWidth = WeightedAverageCharWidth(fm);
  return m;
}

void ReportWriter::setCurrentFont(const QFont& font) {
  current_ = font;
  if (painter_ && painter_->isActive()) painter_->setFont(font);
  metrics_ = metricsOf(font);
  if (metrics_.lineHeight <= 0 || metrics_.avgCharWidth <= 0)
    messages_.ShowMessageText(0, "Kan ej finna textinformation om denna font!");
}

const QFont& ReportWriter::fontOfKind(char kind) const {
  switch (kind) {
    case 'B':
    case 'b':
      return large_;
    case 'S':
    case 's':
      return small_;
    default:
      return medium_;
  }
}

void ReportWriter::PushFont(char kind) {
  if (!open_) return;
  // Past the stack's size the depth still counts, so pushes and pops stay paired, but the font is
  // not changed.
  if (depth_ >= kFontStackSize) {
    // No slot left: the font stays, and the matching pop only counts down.
    ++depth_;
    return;
  }
  Slot& slot = stack_[static_cast<size_t>(depth_++)];
  slot.kind = kind;
  // When aborted, the slot records the kind only. PopFont likewise skips the restore.
  if (aborted_) return;
  slot.saved = current_;
  QFont f = fontOfKind(kind);
  // A lower-case kind halves the point size, for example 'b' with a 7 point large font gives 3.
  if (std::islower(static_cast<unsigned char>(kind)))
    f.setPointSize(std::max(1, f.pointSize() / 2));
  setCurrentFont(f);
}

void ReportWriter::PopFont() {
  if (depth_ <= 0) return;
  // Pops of depths beyond the stack only count down.
  if (depth_ <= kFontStackSize && !aborted_)
    setCurrentFont(stack_[static_cast<size_t>(depth_ - 1)].saved);
  --depth_;
}

bool ReportWriter::fits(double need) const {
  // Leaves room for the three-line footer and one pixel. With height 6800, small line height 30
  // and 6600 used, a need of 100 fits (6790 < 6799), but 110 does not.
  return used_ + need + 3.0 * smallLineHeight_ < geo_.height - 1;
}

// A break never happens in a column that holds nothing yet: it would not make room, and a line
// higher than the page would otherwise break forever.
void ReportWriter::reserve(const std::string& title, double count) {
  if (aborted_) return;
  const double need = metrics_.lineHeight * count;
  // The need is counted after a break as well, so it lands in the new column.
  if (!fits(need) && used_ > 0) breakColumn(title);
  used_ += need;
}

void ReportWriter::ReserveLines(const std::string& title, double count) {
  if (!open_) return;
  // Kept so that the footer drawn at a later break, or at CloseReport, names this title.
  footerTitle_ = Cut(title, 64);
  reserve(footerTitle_, count);
}

bool ReportWriter::FitsLines(bool breakIfNot, double count) {
  if (!open_ || aborted_) return true;
  const bool ok = fits(metrics_.lineHeight * count);
  if (!ok && breakIfNot && used_ > 0) {
    breakColumn("");
    // Replaces whatever the break counted with a fixed amount: two small lines plus the current
    // font's descent.
    used_ = 2.0 * smallLineHeight_ + metrics_.descent;
  }
  return ok;
}

void ReportWriter::breakColumn(const std::string& title) {
  ++col_;
  // Past the last column, endPage in mode 1 starts a new page, which continues in column 1.
  if (col_ > geo_.columns) {
    col_ = 1;
    endPage(false, 1, title);
    return;
  }
  GotoCell(0, 0);
  used_ = 0;
  // A new column starts with two blank lines, reserved first so that used_ includes them.
  reserve("", 2);
  PrintLine("");
  PrintLine("");
}

void ReportWriter::drawTextAt(int x, int y, const std::string& text) {
  if (!painter_ || aborted_ || text.empty()) return;
  // Qt places text by its baseline; adding the ascent makes y the top of the line.
  painter_->drawText(QPoint(x, y + metrics_.ascent), ToQString(text));
}

// mode 0 ends the report, mode > 0 continues it on a new page.
void ReportWriter::endPage(bool withoutFooter, int mode, const std::string& title) {
  PushFont('S');
  if (!withoutFooter && !aborted_) {
    const int lh = metrics_.lineHeight;
    painter_->drawLine(geo_.left + geo_.width - 1, footerTop_, geo_.left + 1, footerTop_);
    std::string line1 = title.empty() ? std::string() : Quoted(title) + " ";
    if (mode > 0) line1 += "forts... ";
    // Centred across the whole width: x = left + (width - text width) / 2.
    drawTextAt(geo_.left + (geo_.width - TextWidth(line1)) / 2, footerTop_ + lh, line1);
    TimeStamp stamp;
    stamp.refresh(clock_);
    const std::string line2 = setting_.footerText + " " + stamp.dateTimeText(21);
    drawTextAt(geo_.left + (geo_.width - TextWidth(line2)) / 2, footerTop_ + 2 * lh, line2);
  }
  PopFont();
  if (mode == 0) {
    PopFont();  // the medium font pushed at open
    return;
  }
  // When aborted, no page is begun, but the sheet and page counters still advance.
  if (!aborted_) device_->newPage();
  PushFont('S');
  used_ = 0;
  ++sheets_;
  ++page_;
  if (progress_) progress_->setSheets(IntToStrS(sheets_, 3));
  if (withoutFooter) {
    PopFont();
    return;
  }
  GotoCell(0, 0);
  reserve("", 2);
  std::string header = "forts.. ";
  if (!title.empty()) header += Quoted(title);
  header += " sida: " + IntToStrS(page_, 3);
  // Centred in character cells: with 60 characters per column and a 20-character header, the
  // header tabs to 20.
  TabTo((CharsPerColumn() - static_cast<int>(header.size())) / 2);
  PrintLine(header);
  RuleLine();
  PrintLine("");
  PopFont();
  // Called after the pop, so the indent uses the width of the font now current.
  TabTo(1);
}

void ReportWriter::TabTo(int column) {
  if (!open_) return;
  // Negative columns count as 0. Column k lies k average character widths right of the current
  // column's left edge.
  pen_.setX(geo_.columnLeft(col_) + std::max(column, 0) * metrics_.avgCharWidth);
}

void ReportWriter::GotoCell(int column, double line) {
  if (!open_) return;
  TabTo(column);
  if (line >= 0)
    pen_.setY(geo_.top + RoundHalfEven(line * metrics_.lineHeight));
  else
    pen_.setY(pen_.y() + RoundHalfEven(-line * metrics_.lineHeight));
}

void ReportWriter::MoveToX(int x) {
  if (!open_) return;
  pen_.setX(geo_.columnLeft(col_) + x);
}

void ReportWriter::PrintText(const std::string& text) {
  if (!open_ || aborted_) return;
  drawTextAt(pen_.x(), pen_.y(), text);
  pen_.setX(pen_.x() + TextWidth(text));
}

void ReportWriter::PrintTextBefore(const std::string& text, int nextColumn) {
  if (!open_ || aborted_) return;
  const int limit = geo_.columnLeft(col_) + std::max(nextColumn, 0) * metrics_.avgCharWidth;
  if (pen_.x() + TextWidth(text) <= limit) {
    PrintText(text);
    return;
  }
  std::string cut = text;
  // The text is shortened from its end until it stops one blank's width before the next column,
  // possibly down to nothing.
  const int room = limit - TextWidth(" ");
  while (!cut.empty() && pen_.x() + TextWidth(cut) > room) cut.pop_back();
  PrintText(cut);
}

void ReportWriter::PrintLine(const std::string& text) {
  if (!open_) return;
  PrintText(text);
  GotoCell(1, -1);
  // Polling at each line lets Cancel take effect during long reports.
  pollUser();
}

void ReportWriter::RuleLine(Rule form) {
  if (!open_) return;
  PushFont('S');
  if (form == Rule::Drawn && !aborted_) {
    const int c = col_;
    // Spans the current column inset by one pixel. In column 2 with left 118, column width 2335
    // and gap 12, the rule runs from x 4799 to x 2466.
    const int right = geo_.left + c * geo_.columnWidth - 1 + (c - 1) * geo_.gap;
    const int left = geo_.left + (c - 1) * geo_.columnWidth + 1 + (c - 1) * geo_.gap;
    const QPen old = painter_->pen();
    QPen wide = old;
    wide.setWidth(2);
    painter_->setPen(wide);
    painter_->drawLine(right, pen_.y(), left, pen_.y());
    painter_->setPen(old);
  }
  // The pen advances by the small font's descent, and that distance is counted as used height.
  pen_.setY(pen_.y() + metrics_.descent);
  used_ += metrics_.descent;
  TabTo(1);
  PopFont();
}

void ReportWriter::PrintTitle(const std::string& title) {
  if (!open_) return;
  PushFont('B');
  // The large line height is reserved while the large font is pushed. One medium line is reserved
  // afterwards for the blank line.
  reserve("", 1);
  TabTo((CharsPerColumn() - static_cast<int>(title.size())) / 2);
  PrintLine(title);
  PopFont();
  reserve("", 1);
  PrintLine("");
}

void ReportWriter::PrintClosingPictures() {
  if (!open_) return;
  // Cursor and row height restart on each call. pictureBottom_ keeps the value left by OpenReport
  // or an earlier call.
  pictureCursor_ = geo_.left + geo_.columnWidth;
  pictureRowHeight_ = 0;
  for (int k = 0; k < 5 && !aborted_; ++k) {
    const ClosingPicture& want = setting_.pictures[static_cast<size_t>(k)];
    if (!want.active) continue;
    LoadedPicture pic = LoadClosingPicture(want.fileName, k);
    if (progress_) progress_->setStatus(5, pic.shownName);
    if (pic.image.isNull()) {
      messages_.ShowMessageText(0, "kan ej ladda filen " + Quoted(want.fileName));
      continue;
    }
    PictureCursor pc{pictureCursor_, pictureRowHeight_, pictureBottom_};
    auto place = PlaceClosingPicture(pc, geo_, col_, pen_.y(), want.sizeDivisor, pic.image.width(),
                                     pic.image.height());
    pictureCursor_ = pc.cursor;
    pictureRowHeight_ = pc.rowHeight;
    pictureBottom_ = pc.bottom;
    // The cursor state returned by PlaceClosingPicture is kept even when the picture gets no
    // place.
    if (!place) continue;
    const QRect r = *place;
    painter_->drawRect(QRectF(r.x(), r.y(), r.width(), r.height()));
    // The image is drawn one pixel inside its frame.
    painter_->drawImage(QRect(r.x() + 1, r.y() + 1, r.width() - 2, r.height() - 2), pic.image);
  }
}

void ReportWriter::ShowCount(int done, int total) {
  if (!open_) return;
  if (progress_) {
    // With a total of 0, done is used as the percent directly. For 3 of 8, 37.5 rounds half-even
    // to 38.
    int percent = total == 0 ? done : RoundHalfEven(static_cast<double>(done) / total * 100.0);
    progress_->setCount(IntToStrS(done, 5), "[" + IntToStrS(total, 5) + "]",
                        std::clamp(percent, 0, 100));
  }
  pollUser();
}

void ReportWriter::ShowStatus(int line, const std::string& text) {
  // Other line numbers are ignored.
  if (open_ && progress_ && line >= 1 && line <= 5) progress_->setStatus(line, text);
}

void ReportWriter::pollUser() {
  // Once aborted, the window is no longer polled.
  if (progress_ && !aborted_ && progress_->poll()) abortJob();
}

void ReportWriter::abortJob() {
  aborted_ = true;
  // A system printer may drop the job; a PDF file is still ended at CloseReport, so it stays a
  // valid document with the pages printed so far.
  if (auto* printer = dynamic_cast<QPrinter*>(device_);
      printer && printer->outputFormat() == QPrinter::NativeFormat)
    printer->abort();
}

QPainter* ReportWriter::Painter() const {
  // Null when no report is open, the job is aborted or the painter is inactive, so direct drawing
  // through it is skipped.
  return open_ && !aborted_ && painter_ && painter_->isActive() ? painter_.get() : nullptr;
}

void ReportWriter::DrawLine(QPoint from, QPoint to, int width) {
  QPainter* p = Painter();
  if (!p) return;
  const QPen old = p->pen();
  QPen pen = old;
  pen.setWidth(width);
  pen.setStyle(Qt::SolidLine);
  p->setPen(pen);
  p->drawLine(from, to);
  p->setPen(old);
}

void ReportWriter::NewSheet() {
  if (!open_ || aborted_) return;
  // Starts a new page with no footer or header; the column and pen position are left as they are.
  device_->newPage();
  ++sheets_;
  ++page_;
  used_ = 0;
  if (progress_) progress_->setSheets(IntToStrS(sheets_, 3));
}

int ReportWriter::CharsPerColumn() const {
  // 0 while the average character width is unknown.
  return metrics_.avgCharWidth > 0 ? geo_.columnWidth / metrics_.avgCharWidth : 0;
}

int ReportWriter::TextWidth(const std::string& text) const {
  if (!device_) return 0;
  // Measured with the current font, not the font in use when the text was drawn.
  return QFontMetrics(current_, device_).horizontalAdvance(ToQString(text));
}

}  // namespace ligora::print
