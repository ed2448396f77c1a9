// Windows open inside the screen they are shown on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QTest>

#include "common/ui/ScreenFit.h"

namespace ligora {
namespace {

TEST(ScreenFit, RectangleMovesInAndShrinksToTheArea) {
  const QRect area(0, 30, 800, 570);  // a panel above
  struct Case {
    QRect frame;
    QSize minimum;
    QRect fitted;
  } const cases[] = {
      {{100, 100, 300, 200}, {}, {100, 100, 300, 200}},      // inside: as it was
      {{-40, -107, 625, 526}, {}, {0, 30, 625, 526}},        // centred on a smaller owner
      {{700, 500, 300, 200}, {}, {500, 400, 300, 200}},      // past the right and bottom
      {{5000, 3000, 545, 312}, {}, {255, 288, 545, 312}},    // saved on a larger screen
      {{10, 40, 1200, 900}, {}, {0, 30, 800, 570}},          // larger than the area
      {{10, 40, 1200, 900}, {900, 100}, {0, 30, 900, 570}},  // a minimum wider than the area
      {{0, 30, 800, 570}, {}, {0, 30, 800, 570}},            // exactly the area
  };
  for (const Case& c : cases)
    EXPECT_EQ(FitRect(c.frame, area, c.minimum), c.fitted)
        << c.frame.x() << "," << c.frame.y() << " " << c.frame.width() << "x" << c.frame.height();
}

// Through the guard on the application, as every window of the program is shown.
TEST(ScreenFit, WindowsShownOffTheScreenOpenInsideIt) {
  ScreenFitGuard::Install(*qApp);
  const QRect area = QApplication::primaryScreen()->availableGeometry();
  struct Case {
    QPoint pos;
    QSize size;
  } const cases[] = {
      {{-40, -107}, {300, 200}},
      {{area.right() - 10, area.bottom() - 10}, {300, 200}},
      {{20, 20}, {area.width() + 200, area.height() + 100}},
  };
  for (const Case& c : cases) {
    QWidget w(nullptr, Qt::Window);
    w.resize(c.size);
    w.move(c.pos);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_TRUE(area.contains(w.frameGeometry()))
        << w.frameGeometry().x() << "," << w.frameGeometry().y() << " " << w.frameGeometry().width()
        << "x" << w.frameGeometry().height();
  }

  // A dialog nobody placed is placed by Qt over its owner; its size is fitted.
  QWidget owner;
  owner.setGeometry(area.x() + 50, area.y() + 50, 200, 100);
  owner.show();
  QDialog dlg(&owner);
  dlg.resize(area.width() + 300, 100);
  dlg.show();
  EXPECT_TRUE(area.contains(dlg.frameGeometry()));
}

}  // namespace
}  // namespace ligora
