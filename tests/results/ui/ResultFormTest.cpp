// The result entry window driven as a user would: typing scores, "klar", a faulty cell,
// another play time, "avbryt", and the colour of a half-entered result.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>

#include "common/Cp1252.h"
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

// The keyboard alone: the cursor starts in the first home score, Tab steps home score, away
// score, next home score, and leaves the grid after the last; digits typed on the play-time
// list or outside a score cell change nothing.
TEST_F(ResultFormTest, ScoresAreTypedFromTheKeyboardAlone) {
  ResultEdit edit(db, env.messages, progress);
  TResultForm form(nullptr, edit, 100);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QApplication::setActiveWindow(&form);
  ASSERT_EQ(form.focusWidget(), form.sgMatcher1);
  EXPECT_EQ(form.sgMatcher1->currentRow(), 1);
  EXPECT_EQ(form.sgMatcher1->currentColumn(), 4);
  Shoot(&form, "resultatinmatning_fokus");

  // Keys go where the focus is, as a user's would.
  auto type = [&](const char* keys) {
    for (const char* k = keys; *k; ++k) QTest::keyClick(QApplication::focusWidget(), *k);
  };
  auto tab = [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); };
  auto at = [&] {
    return std::pair(form.sgMatcher1->currentRow(), form.sgMatcher1->currentColumn());
  };
  type("3");
  tab();
  EXPECT_EQ(at(), std::pair(1, 6));
  type("1");
  tab();
  EXPECT_EQ(at(), std::pair(2, 4));
  type("12");
  tab();
  EXPECT_EQ(at(), std::pair(2, 6));
  type("10");
  tab();  // past the last score the editor closes in the grid
  EXPECT_EQ(at(), std::pair(2, 6));
  EXPECT_EQ(QApplication::focusWidget(), form.sgMatcher1);
  tab();  // and the next Tab leaves it
  EXPECT_EQ(QApplication::focusWidget(), form.okButton);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  EXPECT_EQ(QApplication::focusWidget(), form.sgMatcher1);
  QTest::keyClick(form.sgMatcher1, Qt::Key_Backtab);  // Shift+Tab steps back
  EXPECT_EQ(at(), std::pair(2, 4));

  // A cell outside the scores takes no typing and does not move the cursor.
  form.sgMatcher1->setCurrentCell(5, 1);
  type("0001");
  EXPECT_EQ(at(), std::pair(5, 1));
  // The play-time list is not searched by typed digits: the play time shown stays.
  form.cbSpeltider1->setFocus();
  type("2024-09-09");
  EXPECT_EQ(form.cbSpeltider1->currentIndex(), 0);
  EXPECT_EQ(form.sgMatcher1->item(1, 4)->text(), "3");

  QTest::mouseClick(form.okButton, Qt::LeftButton);
  ASSERT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(StoredGame(p1).G(1).score1, 3);
  EXPECT_EQ(StoredGame(p1).G(1).score2, 1);
  EXPECT_EQ(StoredGame(p1).G(2).score1, 12);
  EXPECT_EQ(StoredGame(p1).G(2).score2, 10);
  ExpectChecked();
}

// A score cell refuses a letter as it is typed.
TEST_F(ResultFormTest, AScoreCellTakesNoLetters) {
  ResultEdit edit(db, env.messages, progress);
  TResultForm form(nullptr, edit, 100);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QApplication::setActiveWindow(&form);
  QTest::keyClick(form.sgMatcher1, '4');
  for (const char* k = "x-y7"; *k; ++k) QTest::keyClick(QApplication::focusWidget(), *k);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(form.sgMatcher1->item(1, 4)->text(), "47");
}

// Whole team names: the team columns are as wide as the longest name, and the rows leave
// room for Å Ä Ö above the text.
TEST_F(ResultFormTest, WholeTeamNamesInColumnsAsWideAsThem) {
  const std::string longName = ansi("ÅNGERMANLÄNDSKA ÖSTRA BOLLAGET");  // 30 characters
  int32_t r = alfa;
  ASSERT_TRUE(db.FindKV(league::kByNumber, "", r));
  db.kv().setKlubb(longName);
  ASSERT_TRUE(db.UpdateKV());
  ResultEdit edit(db, env.messages, progress);
  TResultForm form(nullptr, edit, 100);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  const QString shown = QString::fromUtf8("0001 ÅNGERMANLÄNDSKA ÖSTRA BOLLAGET");
  EXPECT_EQ(form.sgMatcher1->item(1, 1)->text(), shown);
  const QFontMetrics fm(form.sgMatcher1->font());
  EXPECT_GE(form.sgMatcher1->columnWidth(1), fm.horizontalAdvance(shown) + 4);
  // Short names keep the width of 16 "X".
  EXPECT_EQ(form.sgMatcher1->columnWidth(3), fm.horizontalAdvance(QString(16, 'X')));
  EXPECT_GE(form.sgMatcher1->viewport()->width(), form.sgMatcher1->horizontalHeader()->length());
  // The ring of Å stands inside its row: the ink of the text starts below the row's top.
  const int h = form.sgMatcher1->rowHeight(1);
  EXPECT_GE(h, -fm.tightBoundingRect(QString::fromUtf8("Å")).top() + fm.descent() + 4);
  const QImage image = form.sgMatcher1->viewport()->grab().toImage();
  const QRect cell = form.sgMatcher1->visualItemRect(form.sgMatcher1->item(1, 1));
  const QColor back = image.pixelColor(cell.right() - 2, cell.bottom() - 1);
  for (int x = cell.left(); x < cell.left() + fm.horizontalAdvance(QString::fromUtf8("Å")) + 2; ++x)
    EXPECT_EQ(image.pixelColor(x, cell.top()), back) << "ink on the row's top line at " << x;
  Shoot(&form, "resultatinmatning_langa_namn");
  form.reject();
}

}  // namespace
}  // namespace ligora::ui
