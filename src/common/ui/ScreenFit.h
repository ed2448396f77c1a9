#pragma once
// Every window opens inside the screen it is shown on. A window larger than the screen's
// available area shrinks to it (not below its minimum size); a saved or computed position that
// would put part of it off the screen (a display centred on a smaller owner, a placement saved
// on a larger or second screen) moves in. One event filter on the application applies this to
// every top-level window as it is shown; a window the program does not place itself keeps the
// placement of Qt and the window system, only its size is fitted. Pop-ups and tool tips place
// themselves.
#include <QObject>
#include <QRect>

class QApplication;
class QWidget;

namespace ligora {

// The rectangle (frame included) moved and shrunk to lie within `available`, as far as
// `minimum` allows; a window that cannot fit starts at the area's top left.
[[nodiscard]] QRect FitRect(const QRect& frame, const QRect& available, const QSize& minimum = {});

// Fits a top-level window to the available area of its screen: the screen under its centre,
// else the one it belongs to.
void FitOnScreen(QWidget* window);

class ScreenFitGuard : public QObject {
  Q_OBJECT
 public:
  explicit ScreenFitGuard(QObject* parent = nullptr) : QObject(parent) {}
  // Installs the guard on the application once; later calls find the first.
  static ScreenFitGuard* Install(QApplication& app);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace ligora
