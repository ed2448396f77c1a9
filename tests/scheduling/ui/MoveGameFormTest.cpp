// The match mover driven with the mouse: a double click moves a match to the other side, in
// both directions, and a refusal shows in the status bar.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <cstdlib>
#include <functional>

#include "common/ui/QtUserPort.h"
#include "results/ResultFixture.h"
#include "scheduling/ui/MoveGameForm.h"
#include "support/OnModal.h"

namespace ligora::ui {
namespace {

// Builds on test::ResultFixture, which supplies db, env, progress, p1, p2, kP1, Enter, StoredGame
// and ExpectChecked.
struct MoveGameFormTest : test::ResultFixture {
  static void DoubleClick(QTableWidget* grid, int row, int col) {
    // Aims at the centre of the cell's visual rectangle, in viewport coordinates, where mouse
    // events are delivered.
    const QPoint at = grid->visualItemRect(grid->item(row, col)).center();
    // A plain click first makes the cell current; the double click then lands on the same point.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
  }
};

TEST_F(MoveGameFormTest, ADoubleClickMovesEitherWay) {
  // A result must be stored through the fixture before the mover opens; the " 3" later seen in
  // column 4 matches the "3" given here.
  ASSERT_TRUE(Enter(kP1, 1, "3", "1"));
  // No mask is passed and messages go to the fixture's environment, unlike the next test.
  MoveEdit edit(db, env.messages, progress);
  TMoveGameForm form(nullptr, edit, 100);
  form.show();
  EXPECT_EQ(form.windowTitle(), "matchflyttare");
  // Index -1 means neither play time is chosen yet, so both grids start empty.
  EXPECT_EQ(form.cbSpeltider1->currentIndex(), -1);
  DoubleClick(form.sgMatcher1, 1, 1);  // no play time chosen: its grid holds no match
  EXPECT_EQ(form.StatusBar1->currentMessage(), "Ingen match registrerad på speltiden här");

  // Left shows play time 0 and right shows play time 2, so a move from the left goes to play time
  // 2.
  form.cbSpeltider1->setCurrentIndex(0);
  form.cbSpeltider2->setCurrentIndex(2);
  DoubleClick(form.sgMatcher1, 3, 1);  // an empty row
  EXPECT_EQ(form.StatusBar1->currentMessage(), "Ingen match registrerad på speltiden här");
  // Row 1 of the left grid holds ALFA's match, unlike the empty row 3.
  DoubleClick(form.sgMatcher1, 1, 1);
  EXPECT_EQ(form.StatusBar1->currentMessage(), "");
  EXPECT_EQ(form.sgMatcher2->item(1, 1)->text(), "0001 ALFA");
  EXPECT_EQ(form.sgMatcher2->item(1, 4)->text(), " 3");
  // The moved match becomes the current row on the side it arrived at.
  EXPECT_EQ(form.sgMatcher2->currentRow(), 1);
  // Row 1 on the left now shows GAMMA's match, so ALFA's has left that grid.
  EXPECT_EQ(form.sgMatcher1->item(1, 1)->text(), "0003 GAMMA");
  ExpectChecked("moved right");
  // Screenshots are taken only when LIGORA_SCREENSHOTS is set; its value names the folder.
  if (const char* dir = std::getenv("LIGORA_SCREENSHOTS"))
    form.grab().save(QString::fromUtf8(dir) + "/matchflyttare.png");

  // This double click is on column 3, not column 1, so a click anywhere on the match's row moves
  // it.
  DoubleClick(form.sgMatcher2, 1, 3);  // and back from the right
  EXPECT_EQ(form.StatusBar1->currentMessage(), "");
  // Moving back puts ALFA in row 2 on the left, not in its old row 1.
  EXPECT_EQ(form.sgMatcher1->item(2, 1)->text(), "0001 ALFA");
  EXPECT_EQ(form.sgMatcher1->currentRow(), 2);
  EXPECT_FALSE(edit.HasMatch(1, 1));
  ExpectChecked("moved back");
}

// A move onto a date where a team already plays, or that the mask forbids, asks in the
// program's own box; Enter answers Nej (nothing moves), Ja moves.
TEST_F(MoveGameFormTest, AMoveThatBreaksARuleIsAskedNejByDefault) {
  // A real QtUserPort makes the question a genuine modal QMessageBox that OnModal can catch and
  // answer.
  QtUserPort qtPort;
  Messages asking(qtPort);
  // One mask line; the expected text shows team 1 barred on 2024-09-09.
  const scheduling::Mask mask = scheduling::Mask::FromLines({"1,2024-09-09"});
  MoveEdit edit(db, asking, progress, &mask);
  TMoveGameForm form(nullptr, edit, 100);
  form.show();
  form.cbSpeltider1->setCurrentIndex(0);
  // Play time 1 on the right is the 09-09 date named in the question.
  form.cbSpeltider2->setCurrentIndex(1);
  // Snapshots of both stored games, compared after the declined move to show nothing was written.
  const league::GameRec one = StoredGame(p1), two = StoredGame(p2);

  // Nej comes first in the table so ALFA is still in the left grid's row 1 for the Ja case.
  struct Case {
    std::function<void(QMessageBox*)> answer;
    bool moved;
  } const cases[] = {
      {[](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Return); }, false},
      {[](QMessageBox* b) { b->button(QMessageBox::Yes)->click(); }, true},
  };
  for (const Case& c : cases) {
    QString text, title, focused;
    // The handler runs while the box is open; text, title and default button are read before
    // answering, since the box is gone afterwards.
    test::OnModal<QMessageBox>([&](QMessageBox* box) {
      text = box->text();
      title = box->windowTitle();
      // defaultButton may return null, hence the check.
      focused = box->defaultButton() ? box->defaultButton()->text() : QString();
      // The question is saved only in the Nej case, so one run writes one image of it.
      if (const char* dir = std::getenv("LIGORA_SCREENSHOTS"); dir && !c.moved)
        box->grab().save(QString::fromUtf8(dir) + "/move-question.png");
      c.answer(box);
    });
    DoubleClick(form.sgMatcher1, 1, 1);  // ALFA-BETA to 09-09
    EXPECT_EQ(title, "matchflyttare");
    EXPECT_EQ(text, QString::fromUtf8(
                        "Lag 1 Alfa får inte spela 2024-09-09 19:00 enligt masken (2024-09-09).\n"
                        "Lag 2 Beta spelar redan 2024-09-09: 2024-09-09 19:00 mot 3 Gamma.\n\n"
                        "Flytta ändå?"));
    // The default button is Nej, shown with its "&" mnemonic, which is why Return declines.
    EXPECT_EQ(focused, "&Nej");
    if (c.moved) {
      EXPECT_EQ(form.StatusBar1->currentMessage(), "");
      // After Ja, ALFA lands in row 2 on the right, below what that play time already held.
      EXPECT_EQ(form.sgMatcher2->item(2, 1)->text(), "0001 ALFA");
      ExpectChecked("moved after Ja");
    } else {
      // A declined move is reported in the status bar and leaves the left grid as it was.
      EXPECT_EQ(form.StatusBar1->currentMessage(), "Matchen flyttades inte.");
      EXPECT_EQ(form.sgMatcher1->item(1, 1)->text(), "0001 ALFA");
      EXPECT_EQ(StoredGame(p1), one);
      EXPECT_EQ(StoredGame(p2), two);
      if (const char* dir = std::getenv("LIGORA_SCREENSHOTS"))
        form.grab().save(QString::fromUtf8(dir) + "/move-declined.png");
    }
  }
}

}  // namespace
}  // namespace ligora::ui
