/*
 * Draws the start-up splash as a fixed 424 by 350 window centred on the primary screen. The window
 * is filled with a pale colour, framed, and shows a 128-pixel icon above three centred lines of
 * text.
 */
#include "shell/ui/SplashScreen.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>

#include "common/ui/Colour.h"

namespace ligora::shell {

TSplashScreen::TSplashScreen(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName("TSplashScreen");
  setFixedSize(424, 350);
  // The widget's own centre is subtracted from the screen's centre to place it. With no primary
  // screen the window stays where Qt put it.
  if (QScreen* s = QApplication::primaryScreen()) move(s->geometry().center() - rect().center());
}

void TSplashScreen::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), ColourFromNumber(kPaleColour));
  p.setPen(QPen(QColor(29, 79, 115), 3));
  // The adjusted rectangle pulls the 3-pixel frame inward, so that most of the pen falls inside
  // the widget's edges.
  p.drawRect(rect().adjusted(1, 1, -2, -2));
  QPixmap icon = QIcon(":/icons/ligora.png").pixmap(128, 128);
  // (width() - 128) / 2 centres the icon across the window: (424 - 128) / 2 = 148 pixels from the
  // left, spanning y 40 to 168.
  p.drawPixmap((width() - 128) / 2, 40, icon);
  QFont f = font();
  f.setPointSize(28);
  f.setBold(true);
  p.setFont(f);
  p.setPen(QColor(29, 79, 115));
  // The text rows sit in fixed bands below the icon, at y 180, 235 and 300.
  p.drawText(QRect(0, 180, width(), 50), Qt::AlignCenter, "ligora");
  f.setPointSize(11);
  f.setBold(false);
  p.setFont(f);
  p.drawText(QRect(0, 235, width(), 30), Qt::AlignCenter, QString::fromUtf8("seriespel för klubbar och korpföreningar"));
  p.drawText(QRect(0, 300, width(), 30), Qt::AlignCenter, "LigoRW64.2024 240416");
}

}  // namespace ligora::shell
