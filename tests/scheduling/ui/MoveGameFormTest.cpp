// The match mover driven with the mouse: a double click moves a match to the other side, in
// both directions, and a refusal shows in the status bar.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>

#include "results/ResultFixture.h"
#include "scheduling/ui/MoveGameForm.h"

namespace ligora::ui {
namespace {

struct MoveGameFormTest : test::ResultFixture {
  static void DoubleClick(QTableWidget* grid, int row, int col) {
    const QPoint at = grid->visualItemRect(grid->item(row, col)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
  }
};

TEST_F(MoveGameFormTest, ADoubleClickMovesEitherWay) {
  ASSERT_TRUE(Enter(kP1, 1, "3", "1"));
  MoveEdit edit(db, env.messages, progress);
  TMoveGameForm form(nullptr, edit, 100);
  form.show();
  EXPECT_EQ(form.windowTitle(), "matchflyttare");
  EXPECT_EQ(form.cbSpeltider1->currentIndex(), -1);
  DoubleClick(form.sgMatcher1, 1, 1);  // no play time chosen: its grid holds no match
  EXPECT_EQ(form.StatusBar1->currentMessage(), "Ingen match registrerad på speltiden här");

  form.cbSpeltider1->setCurrentIndex(0);
  form.cbSpeltider2->setCurrentIndex(2);
  DoubleClick(form.sgMatcher1, 3, 1);  // an empty row
  EXPECT_EQ(form.StatusBar1->currentMessage(), "Ingen match registrerad på speltiden här");
  DoubleClick(form.sgMatcher1, 1, 1);
  EXPECT_EQ(form.StatusBar1->currentMessage(), "");
  EXPECT_EQ(form.sgMatcher2->item(1, 1)->text(), "0001 ALFA");
  EXPECT_EQ(form.sgMatcher2->item(1, 4)->text(), " 3");
  EXPECT_EQ(form.sgMatcher2->currentRow(), 1);
  EXPECT_EQ(form.sgMatcher1->item(1, 1)->text(), "0003 GAMMA");
  ExpectChecked("moved right");
  if (const char* dir = std::getenv("LIGORA_SCREENSHOTS"))
    form.grab().save(QString::fromUtf8(dir) + "/matchflyttare.png");

  DoubleClick(form.sgMatcher2, 1, 3);  // and back from the right
  EXPECT_EQ(form.StatusBar1->currentMessage(), "");
  EXPECT_EQ(form.sgMatcher1->item(2, 1)->text(), "0001 ALFA");
  EXPECT_EQ(form.sgMatcher1->currentRow(), 2);
  EXPECT_FALSE(edit.HasMatch(1, 1));
  ExpectChecked("moved back");
}

}  // namespace
}  // namespace ligora::ui
