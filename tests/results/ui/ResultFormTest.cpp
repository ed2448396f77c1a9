// The result entry window driven as a user would: typing scores, "klar", a faulty cell,
// another play time, "avbryt", and the colour of a half-entered result.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>

#include "common/ui/QtText.h"
#include "results/ResultFixture.h"
#include "results/ui/ResultForm.h"

namespace ligora::ui {
namespace {

struct ResultFormTest : test::ResultFixture {
  // Saved for a look when LIGORA_SCREENSHOTS names a folder.
  static void Shoot(QWidget* w, const char* name) {
    if (const char* dir = std::getenv("LIGORA_SCREENSHOTS"))
      w->grab().save(QString::fromUtf8(dir) + "/" + name + ".png");
  }
  static void Type(QTableWidget* grid, int row, int col, const char* text) {
    grid->item(row, col)->setText(QString::fromUtf8(text));
  }
};

TEST_F(ResultFormTest, TypedScoresAreSavedByKlar) {
  ResultEdit edit(db, env.messages, progress);
  TResultForm form(nullptr, edit, 100);
  form.show();
  EXPECT_EQ(form.windowTitle(), "resultatinmatning");
  EXPECT_EQ(form.cbSpeltider1->count(), 3);
  EXPECT_EQ(form.sgMatcher1->item(1, 1)->text(), "0001 ALFA");
  EXPECT_EQ(form.sgMatcher1->currentColumn(), 4);  // the cursor starts in the home score
  EXPECT_TRUE(form.sgMatcher1->item(1, 4)->flags() & Qt::ItemIsEditable);
  EXPECT_FALSE(form.sgMatcher1->item(1, 1)->flags() & Qt::ItemIsEditable);
  Type(form.sgMatcher1, 1, 4, "3");
  Type(form.sgMatcher1, 1, 6, "1");
  Type(form.sgMatcher1, 2, 4, "2");  // half entered: drawn as unfinished
  QApplication::processEvents();
  const QImage shot = form.sgMatcher1->viewport()->grab().toImage();
  const QRect half = form.sgMatcher1->visualItemRect(form.sgMatcher1->item(2, 6));
  const QRect whole = form.sgMatcher1->visualItemRect(form.sgMatcher1->item(1, 6));
  EXPECT_EQ(shot.pixelColor(half.right() - 3, half.bottom() - 3), QColor(255, 190, 110));
  EXPECT_NE(shot.pixelColor(whole.right() - 3, whole.bottom() - 3), QColor(255, 190, 110));
  Shoot(&form, "resultatinmatning");

  QTest::mouseClick(form.okButton, Qt::LeftButton);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(StoredGame(p1).G(1).score1, 3);
  EXPECT_EQ(StoredGame(p1).G(2).score1, 2);
  EXPECT_EQ(StoredTeam(alfa).nWon(), 1);
  EXPECT_EQ(GamesLeft(herr), 11);
  ExpectChecked();
}

TEST_F(ResultFormTest, AFaultyCellKeepsTheFormOnItsPlayTime) {
  ResultEdit edit(db, env.messages, progress);
  TResultForm form(nullptr, edit, 100);
  form.show();
  const auto before = mem.Snapshot();
  Type(form.sgMatcher1, 2, 6, "x");
  QTest::mouseClick(form.okButton, Qt::LeftButton);
  EXPECT_NE(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.StatusBar1->currentMessage(), "fel i resultatinmatingen");
  EXPECT_EQ(form.sgMatcher1->currentRow(), 2);
  EXPECT_EQ(form.sgMatcher1->currentColumn(), 6);
  auto* editor = form.sgMatcher1->viewport()->findChild<QLineEdit*>();  // in editing mode
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->isVisible());
  // Another play time is refused too; the combo goes back.
  form.cbSpeltider1->setCurrentIndex(1);
  EXPECT_EQ(form.cbSpeltider1->currentIndex(), 0);
  EXPECT_EQ(form.sgMatcher1->item(2, 6)->text(), "x");  // kept for correcting
  EXPECT_EQ(mem.Snapshot(), before);

  // Corrected, the change of play time saves the one shown and shows the next.
  Type(form.sgMatcher1, 2, 6, "4");
  Type(form.sgMatcher1, 2, 4, "4");
  form.cbSpeltider1->setCurrentIndex(1);
  EXPECT_EQ(form.cbSpeltider1->currentIndex(), 1);
  EXPECT_EQ(form.sgMatcher1->item(1, 1)->text(), "0002 BETA");
  EXPECT_EQ(StoredGame(p1).G(2).score2, 4);
  // "avbryt" writes nothing of what was typed since.
  Type(form.sgMatcher1, 1, 4, "7");
  Type(form.sgMatcher1, 1, 6, "0");
  const auto saved = mem.Snapshot();
  QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
  EXPECT_EQ(form.result(), QDialog::Rejected);
  EXPECT_EQ(mem.Snapshot(), saved);
}

}  // namespace
}  // namespace ligora::ui
