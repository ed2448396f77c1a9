#pragma once
#include <QWidget>

namespace ligora::shell {

// Borderless, always on top, centred; a click closes it.
class TSplashScreen : public QWidget {
  Q_OBJECT
 public:
  explicit TSplashScreen(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override { close(); }
};

}  // namespace ligora::shell
