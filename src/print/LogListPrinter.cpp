/*
 * Prints plain log lines down a page in a bold 10 point fixed-pitch font, indented six 'W' widths,
 * with top and bottom margins of two line heights. LogListPrinter asks its JobOpener for a new
 * device for each print job and starts a job on demand at the first line. When a page is full it
 * ends that job and opens a continuation job. PaintLogList draws a whole list onto one device that
 * the caller supplies, and calls newPage where a page is full.
 */
#include "print/LogListPrinter.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>

#include "print/ReportText.h"

namespace ligora::print {

LogListPrinter::LogListPrinter(JobOpener openJob) : openJob_(std::move(openJob)) {}

LogListPrinter::~LogListPrinter() {
  EndLogList();
}

void LogListPrinter::StartLogList(const std::string& title) {
  if (running_) EndLogList();
  // Set before opening. If no device or painter can be had, LogListLine drops later lines instead
  // of retrying for each one. Only a successful start clears it.
  failed_ = true;
  device_ = openJob_ ? openJob_(title) : nullptr;
  if (!device_) return;
  painter_ = std::make_unique<QPainter>();
  if (!painter_->begin(device_.get())) {
    painter_.reset();
    device_.reset();
    return;
  }
  QFont font("Courier New");
  font.setPointSize(10);
  font.setBold(true);
  font.setStyleHint(QFont::TypeWriter);
  painter_->setFont(font);
  painter_->setPen(Qt::black);
  QFontMetrics fm(font, device_.get());
  x_ = fm.horizontalAdvance("WWWWWW");
  // Integer arithmetic: a font height of 50 pixels gives a line height of 60.
  lineHeight_ = fm.height() * 6 / 5;
  ascent_ = fm.ascent();
  y_ = 2 * lineHeight_;
  bottom_ = device_->height() - 2 * lineHeight_;
  running_ = true;
  failed_ = false;
  ++jobs_;
}

void LogListPrinter::LogListLine(const std::string& text) {
  if (!running_) {
    if (failed_) return;
    StartLogList("logglista");
    if (!running_) return;
  }
  painter_->drawText(QPoint(x_, y_ + ascent_), ToQString(text));
  y_ += lineHeight_;
  // The check follows the drawing, so the page ends after the line that moves y_ past bottom_, and
  // the next line opens a new job.
  if (y_ > bottom_) {
    EndLogList();
    StartLogList(". forts...");
  }
}

void LogListPrinter::EndLogList() {
  if (painter_) painter_->end();
  painter_.reset();
  device_.reset();
  running_ = false;
  failed_ = false;
}

bool PaintLogList(QPagedPaintDevice& device, const std::vector<std::string>& lines) {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  QFont font("Courier New");
  font.setPointSize(10);
  font.setBold(true);
  font.setStyleHint(QFont::TypeWriter);
  painter.setFont(font);
  painter.setPen(Qt::black);
  const QFontMetrics fm(font, &device);
  const int x = fm.horizontalAdvance("WWWWWW");
  const int lineHeight = fm.height() * 6 / 5;
  const int bottom = device.height() - 2 * lineHeight;
  int y = 2 * lineHeight;
  for (const std::string& line : lines) {
    // Checked before each line, so a new page is only begun when a line is left to print.
    if (y > bottom) {
      device.newPage();
      y = 2 * lineHeight;
    }
    painter.drawText(QPoint(x, y + fm.ascent()), ToQString(line));
    y += lineHeight;
  }
  return painter.end();
}

}  // namespace ligora::print
