#include "common/ui/ScreenFit.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace ligora {

QRect FitRect(const QRect& frame, const QRect& available, const QSize& minimum) {
  const int w = std::max(std::min(frame.width(), available.width()), minimum.width());
  const int h = std::max(std::min(frame.height(), available.height()), minimum.height());
  const int x = std::max(std::min(frame.x(), available.x() + available.width() - w), available.x());
  const int y =
      std::max(std::min(frame.y(), available.y() + available.height() - h), available.y());
  return {x, y, w, h};
}

void FitOnScreen(QWidget* window) {
  if (!window || !window->isWindow()) return;
  const QRect frame = window->frameGeometry();  // the client area until the frame is known
  QScreen* screen = QGuiApplication::screenAt(frame.center());
  if (!screen) screen = window->screen();
  if (!screen) return;
  const QSize margins = frame.size() - window->size();
  QRect fitted = FitRect(frame, screen->availableGeometry(), window->minimumSize() + margins);
  // A window nobody placed is placed by Qt (a dialog over its owner) or the window system:
  // only its size is the program's.
  if (!window->testAttribute(Qt::WA_Moved)) fitted.moveTopLeft(frame.topLeft());
  if (fitted.size() != frame.size()) window->resize(fitted.size() - margins);
  if (fitted.topLeft() != frame.topLeft()) window->move(fitted.topLeft());
}

ScreenFitGuard* ScreenFitGuard::Install(QApplication& app) {
  if (auto* g = app.findChild<ScreenFitGuard*>(QString(), Qt::FindDirectChildrenOnly)) return g;
  auto* g = new ScreenFitGuard(&app);
  app.installEventFilter(g);
  return g;
}

bool ScreenFitGuard::eventFilter(QObject* watched, QEvent* event) {
  // The program's own show, before the window system maps the window; a window the user
  // restores (a spontaneous show) stays where he left it.
  if (event->type() != QEvent::Show || event->spontaneous() || !watched->isWidgetType())
    return false;
  auto* w = static_cast<QWidget*>(watched);
  const Qt::WindowType type = w->windowType();
  if (!w->isWindow() || type == Qt::Popup || type == Qt::ToolTip) return false;
  FitOnScreen(w);
  return false;
}

}  // namespace ligora
