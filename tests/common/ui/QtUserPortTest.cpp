/*
 * Drives the Qt user port against real widgets. Modal message boxes are answered from zero-delay
 * timers, which fire once the box's own event loop is running. The progress window is checked
 * through a Progress stack built on the port, which disables the owner while it is open.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "common/Progress.h"
#include "common/ui/CountForm.h"
#include "common/ui/QtUserPort.h"

namespace ligora {
namespace {

// Answers the next modal message box by pressing the button with the given text, after
// recording every button text it shows.
void pressWhenShown(const QString& text, QStringList* seen) {
  // showBox blocks until the box is answered, so this runs from the box's event loop. The failed
  // ASSERT only leaves the lambda.
  QTimer::singleShot(0, [=] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    for (QAbstractButton* b : box->buttons()) seen->append(b->text());
    for (QAbstractButton* b : box->buttons())
      if (b->text() == text) b->click();
  });
}

TEST(QtUserPort, BoxesHaveSwedishButtons) {
  QtUserPort port;
  QStringList seen;
  pressWhenShown("&Nej", &seen);
  EXPECT_EQ(port.showBox(BoxKind::Question, "??", "Radera?"), Answer::No);
  EXPECT_TRUE(seen.contains("&Ja"));

  seen.clear();
  pressWhenShown(QString::fromUtf8("&Försök igen"), &seen);
  // An error box offers Försök igen, Avbryt and Ignorera. Pressing the first gives Retry.
  EXPECT_EQ(port.showBox(BoxKind::Error, "error", "Fel"), Answer::Retry);
  EXPECT_TRUE(seen.contains("&Avbryt"));
  EXPECT_TRUE(seen.contains("&Ignorera"));
}

// A question whose default is No: Enter and Escape answer Nej, only a click on Ja says yes.
TEST(QtUserPort, AskDefaultNoAnswersNejUnlessJaIsClicked) {
  QtUserPort port;
  struct Case {
    std::function<void(QMessageBox*)> act;
    Answer want;
  } cases[] = {
      {[](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Return); }, Answer::No},
      {[](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Escape); }, Answer::No},
      {[](QMessageBox* b) { b->button(QMessageBox::Yes)->click(); }, Answer::Yes},
  };
  for (const Case& c : cases) {
    QString title, defaultText, text;
    bool leftOpen = false;
    // Capturing by reference is fine because askDefaultNo does not return until this has run.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      title = box->windowTitle();
      text = box->text();
      defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
      c.act(box);
      // If the action left the box open, it is rejected so the call returns, and the check below
      // then fails instead of the test hanging.
      leftOpen = box->isVisible();
      if (leftOpen) box->reject();
    });
    // The question is passed as cp1252 bytes and checked as shown in Unicode.
    EXPECT_EQ(port.askDefaultNo("lag-email", "Skicka kopior till k\xE5ren?"), c.want);
    EXPECT_EQ(title, "lag-email");
    EXPECT_EQ(text, QString::fromUtf8("Skicka kopior till kåren?"));
    EXPECT_EQ(defaultText, "&Nej");
    EXPECT_FALSE(leftOpen);
  }
}

TEST(QtUserPort, ProgressWindowShowsNMinusTwoBarsAndCancels) {
  QWidget owner;
  owner.show();
  QtUserPort port;
  port.setOwner(&owner);
  Messages messages(port);
  Progress progress(messages);
  ASSERT_TRUE(progress.open("lag", 6, true));
  EXPECT_FALSE(owner.isEnabled());
  auto* form = owner.findChild<TCountForm*>("counterform");
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->windowTitle(), "lag");
  EXPECT_EQ(form->palette().color(QPalette::Window), QColor(240, 251, 255));
  int visible = 0;
  // Eight bars exist. Opening with 6 shows four of them.
  for (int i = 1; i <= 8; ++i) visible += form->bar(i)->isVisibleTo(form) ? 1 : 0;
  EXPECT_EQ(visible, 4);
  progress.setLine(3, "rad tre");
  EXPECT_EQ(form->bar(2)->text(), "rad tre");
  EXPECT_FALSE(progress.aborted());
  // Clicking the cancel button makes the next poll report an abort.
  QTest::mouseClick(form->findChild<QPushButton*>("avbryt"), Qt::LeftButton);
  EXPECT_TRUE(progress.aborted());
  progress.close();
  EXPECT_TRUE(owner.isEnabled());
}

}  // namespace
}  // namespace ligora
