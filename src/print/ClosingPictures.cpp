/*
 * Draws five built-in closing pictures in code, loads a picture file with those drawings as a
 * fallback, and works out where each picture goes on the page. The slot number is clamped to 0..4
 * the same way everywhere, so the built-in picture and its shown name always match.
 * PlaceClosingPicture moves a shared PictureCursor right to left along rows that stack upwards,
 * and leaves the cursor untouched when a picture cannot be placed.
 */
#include "print/ClosingPictures.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "print/ReportText.h"

namespace ligora::print {
namespace {

// Size of every built-in picture; each draw function uses these pixel coordinates, with y growing
// downwards.
constexpr int kW = 320, kH = 240;

void drawTrophy(QPainter& p) {
  const QColor gold(212, 160, 23), dark(140, 100, 10);
  p.setPen(QPen(dark, 6));
  p.setBrush(Qt::NoBrush);
  // Qt measures arc angles in sixteenths of a degree. The left handle starts at 90° and sweeps
  // 180° counter-clockwise through the left side; the right handle starts at -90° and sweeps
  // through the right side.
  p.drawArc(QRect(70, 40, 70, 80), 90 * 16, 180 * 16);  // handles
  p.drawArc(QRect(180, 40, 70, 80), -90 * 16, 180 * 16);
  p.setBrush(gold);
  p.setPen(QPen(dark, 3));
  QPainterPath cup;
  cup.moveTo(100, 30);
  cup.lineTo(220, 30);
  cup.cubicTo(220, 110, 190, 140, 160, 145);
  cup.cubicTo(130, 140, 100, 110, 100, 30);
  p.drawPath(cup);
  p.drawRect(150, 145, 20, 35);
  p.drawRect(115, 180, 90, 20);
  p.drawRect(100, 200, 120, 18);
  p.setPen(QPen(Qt::white, 5));
  p.drawLine(125, 45, 130, 100);
}

void drawShuttlecock(QPainter& p) {
  p.setPen(QPen(QColor(90, 90, 90), 3));
  p.setBrush(QColor(245, 245, 245));
  QPolygon skirt({QPoint(110, 30), QPoint(210, 30), QPoint(180, 150), QPoint(140, 150)});
  p.drawPolygon(skirt);
  for (int x = 130; x <= 190; x += 20) p.drawLine(x, 30, 160, 150);
  p.setPen(QPen(QColor(200, 40, 40), 5));
  p.drawLine(120, 80, 200, 80);
  p.setPen(QPen(QColor(90, 60, 20), 3));
  p.setBrush(QColor(230, 200, 150));
  p.drawChord(QRect(135, 130, 50, 70), 180 * 16, 180 * 16);
}

void drawBat(QPainter& p) {
  p.setPen(QPen(QColor(60, 30, 10), 3));
  p.setBrush(QColor(150, 90, 40));
  // save/restore keep the translation and the 30° rotation to the handle and blade, so the ball at
  // (235,70) is drawn in unrotated coordinates.
  p.save();
  p.translate(130, 130);
  p.rotate(-30);
  p.drawRoundedRect(QRect(-12, 40, 24, 70), 8, 8);
  p.setBrush(QColor(200, 30, 30));
  p.drawEllipse(QPoint(0, 0), 60, 65);
  p.restore();
  p.setBrush(QColor(255, 150, 40));
  p.setPen(QPen(QColor(160, 80, 0), 2));
  p.drawEllipse(QPoint(235, 70), 22, 22);
}

void drawBall(QPainter& p) {
  p.setPen(QPen(Qt::black, 4));
  p.setBrush(Qt::white);
  p.drawEllipse(QPoint(160, 120), 95, 95);
  p.setBrush(Qt::black);
  QPolygon pent;
  // Pentagon vertices lie at radius 32, 72° apart, starting at -90°, which points straight up
  // because y grows downwards.
  for (int i = 0; i < 5; ++i) {
    double a = (-90 + 72 * i) * 3.14159265358979 / 180.0;
    pent << QPoint(160 + static_cast<int>(32 * std::cos(a)),
                   120 + static_cast<int>(32 * std::sin(a)));
  }
  p.drawPolygon(pent);
  for (int i = 0; i < 5; ++i) {
    double a = (-90 + 72 * i) * 3.14159265358979 / 180.0;
    QPoint from(160 + static_cast<int>(32 * std::cos(a)), 120 + static_cast<int>(32 * std::sin(a)));
    QPoint to(160 + static_cast<int>(90 * std::cos(a)), 120 + static_cast<int>(90 * std::sin(a)));
    p.drawLine(from, to);
  }
}

void drawPodium(QPainter& p) {
  // Left to right the blocks are third, first and second place, so the tallest block (110) stands
  // in the middle; every block rests on y = 220.
  const QColor colours[] = {QColor(205, 127, 50), QColor(212, 160, 23), QColor(170, 170, 180)};
  const int heights[] = {60, 110, 85};
  const char* labels[] = {"3", "1", "2"};
  QFont f("Liberation Sans");
  f.setPixelSize(44);
  f.setBold(true);
  p.setFont(f);
  for (int i = 0; i < 3; ++i) {
    QRect r(40 + i * 82, 220 - heights[i], 80, heights[i]);
    p.setPen(QPen(QColor(60, 60, 60), 3));
    p.setBrush(colours[i]);
    p.drawRect(r);
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, labels[i]);
  }
  p.setPen(QPen(QColor(30, 80, 160), 4));
  p.drawLine(160, 105, 160, 25);
  p.setBrush(QColor(30, 80, 160));
  p.drawPolygon(QPolygon({QPoint(160, 25), QPoint(215, 40), QPoint(160, 55)}));
}

}  // namespace

std::string BuiltinClosingPictureName(int number) {
  // 7 gives PrBildres4 and -1 gives PrBildres0.
  return "PrBildres" + std::to_string(std::clamp(number, 0, 4));
}

QImage BuiltinClosingPicture(int number) {
  QImage img(kW, kH, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  switch (std::clamp(number, 0, 4)) {
    case 0:
      drawTrophy(p);
      break;
    case 1:
      drawShuttlecock(p);
      break;
    case 2:
      drawBat(p);
      break;
    case 3:
      drawBall(p);
      break;
    default:
      drawPodium(p);
      break;
  }
  return img;
}

LoadedPicture LoadClosingPicture(const std::string& fileName, int number) {
  LoadedPicture out;
  QString path = ToQString(fileName);
  QFileInfo info(path);
  // An empty name, or a path that is not an existing regular file, falls back to the built-in
  // picture.
  if (fileName.empty() || !info.isFile()) {
    out.image = BuiltinClosingPicture(number);
    out.shownName = BuiltinClosingPictureName(number);
    out.builtin = true;
    return out;
  }
  out.shownName = fileName.substr(0, 128);
  const QString suffix = info.suffix().toUpper();
  const bool jpeg = suffix == "JPG" || suffix == "JPEG";
  // A .jpg/.jpeg name forces the JPEG decoder with content sniffing off, and any other name lets
  // Qt detect the format from the bytes. If a non-JPEG file fails to decode, image stays null and
  // builtin stays false.
  QImageReader reader(path, jpeg ? QByteArray("JPEG") : QByteArray());
  reader.setDecideFormatFromContent(!jpeg);
  out.image = reader.read();
  if (out.image.isNull() && jpeg) {
    // Named as JPEG but something else inside: go by the content.
    QImageReader any(path);
    any.setDecideFormatFromContent(true);
    out.image = any.read();
  }
  return out;
}

std::optional<QRect> PlaceClosingPicture(PictureCursor& pc, const PageGeometry& g,
                                         int currentColumn, int penY, int sizeDivisor,
                                         int pictureWidth, int pictureHeight) {
  if (pictureWidth <= 0 || pictureHeight <= 0) return std::nullopt;
  // The target width is (columnWidth - 2s) / s in integer arithmetic. For example, columnWidth
  // 1000 with s 5 gives 198, so a 400x300 picture scales by 0.495 to 198x148.
  const int s = std::clamp(sizeDivisor, 1, 9);
  const double scale = static_cast<double>((g.columnWidth - 2 * s) / s) / pictureWidth;
  // A freak aspect ratio could not be placed anyway; keep the height within int range.
  if (scale * pictureHeight > 1e8) return std::nullopt;
  const int w = static_cast<int>(scale * pictureWidth);
  const int h = static_cast<int>(scale * pictureHeight);
  if (w <= 2 || h <= 2) return std::nullopt;
  // Columns before 1 count as column 1. Each column is tried from the same cursor state, shifted
  // right by (k-1) column widths.
  for (int k = std::max(currentColumn, 1); k <= g.columns; ++k) {
    const PictureCursor before = pc;
    // Each picture takes its width plus a 2-pixel gap to the left of the cursor. A cursor at 300
    // with w 198 moves to 100; the next 198-wide picture no longer fits, so a new row begins.
    if (pc.cursor - w - 2 < 0) {
      // The row is full: a new one starts above it.
      if (pc.rowHeight == 0) pc.rowHeight = h;
      pc.bottom -= pc.rowHeight + 2;
      pc.rowHeight = 0;
      pc.cursor = g.left + g.columnWidth - w - 2;
    } else {
      pc.cursor -= w + 2;
    }
    pc.rowHeight = std::max(pc.rowHeight, h);
    // The picture's bottom sits 2 pixels above the row bottom; it is accepted only when its top is
    // at or below penY.
    QRect place((k - 1) * g.columnWidth + pc.cursor, pc.bottom - h - 2, w, h);
    if (place.y() >= penY) return place;
    pc = before;  // it would cover printed text
  }
  // No column from currentColumn to g.columns had room below penY, and pc is back to its value on
  // entry.
  return std::nullopt;
}

}  // namespace ligora::print
