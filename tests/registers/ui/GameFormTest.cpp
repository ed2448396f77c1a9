/*
 * Qt widget tests of TGameForm, the form that edits one play time, and of TkvGameRegForm, the
 * register window that opens it. Open builds a GameEdit on db after SetGameDefaults and shows a
 * TGameForm over it at a given scale, with the scripted pick runner answering every team pick
 * through picks.script. The tests drive the form with QTest clicks and keys, then check the status
 * bar, the focus, the grid cells and the records written to db. The last two tests go through the
 * register window: OnModal hands the next dialog of a type to a callback, set up before the button
 * click that opens that dialog.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>

#include "common/Cp1252.h"
#include "common/ui/FormParts.h"
#include "common/ui/QtText.h"
#include "registers/FakeRegister.h"
#include "registers/GameFixture.h"
#include "registers/LeagueNav.h"
#include "registers/ui/GameForm.h"
#include "registers/ui/GameRegisterDlg.h"
#include "registers/ui/PickForm.h"
#include "support/OnModal.h"

namespace ligora::registers::ui {
namespace {

using league::FileKind;
using league::kNoScore;
using league::TMatchSlot;

using ligora::test::OnModal;

QPoint CellCenter(QTableWidget* grid, int row, int col) {
  // visualRect is in viewport coordinates, so the clicks built on this point are sent to the
  // grid's viewport, not to the grid.
  return grid->visualRect(grid->model()->index(row, col)).center();
}

// A user's double click: the first click, then the second.
void DoubleClick(QTableWidget* grid, int row, int col) {
  // Both clicks land on the centre of the same cell.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCenter(grid, row, col));
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, CellCenter(grid, row, col));
}

struct GameFormTest : registers::test::GameFixture {
  test::ScriptedPickRunner picks;

  // The edit of a new play time, with its form shown.
  struct Open {
    Open(GameFormTest& t, int scale = 100)
        : edit((t.db.SetGameDefaults(), t.db), t.env.messages, true),
          form(nullptr, edit, scale, &t.picks) {
      form.show();
      // Waiting for exposure gives the form real geometry and focus before any click or key.
      EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    GameEdit edit;
    TGameForm form;
  };
  // A pick that takes the team with this line text.
  void PickLine(const std::string& line) {
    // line is captured by value because the script runs later, when a pick is opened.
    picks.script = [line](PickForm& f) {
      for (int i = 0; i < f.Count(); ++i)
        if (f.Lines()[static_cast<size_t>(i)].text == line) f.SetSelected(i, true);
      return true;
    };
  }
};

// "2025-13-45 25:99" is refused at OK with the focus on the date, a comma in the leader at the
// leader.
TEST_F(GameFormTest, ImpossibleDatesAndCommasAreRefusedAtTheirEdits) {
  Open o(*this);
  TGameForm& f = o.form;
  // Without an active window hasFocus would report false even for the focus widget.
  QApplication::setActiveWindow(&f);
  f.edSpeltid->setText("2025-13-45 25:99");
  QTest::mouseClick(f.okButton, Qt::LeftButton);
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(
      f.StatusBar1->currentMessage(),
      QString::fromUtf8("Speltiden måste vara ett datum och en tid som finns: ÅÅÅÅ-MM-DD TT:MM"));
  EXPECT_TRUE(f.edSpeltid->hasFocus());
  // The whole bad text is selected, so typing replaces it.
  EXPECT_EQ(f.edSpeltid->selectedText(), "2025-13-45 25:99");
  // Screenshots are saved only when the environment names a folder.
  if (const char* shots = std::getenv("LIGORA_SCREENSHOTS")) {
    f.grab().save(QString::fromUtf8(shots) + "/speltid_datum.png");
  }

  f.edSpeltid->setText("2025-03-10 19:00");
  f.edLedare->setText("Anna, Bo");
  QTest::mouseClick(f.okButton, Qt::LeftButton);
  EXPECT_EQ(f.StatusBar1->currentMessage(),
            QString::fromUtf8(
                "Kommatecken kan inte användas här: det skiljer fälten åt i import/exportfilerna"));
  EXPECT_TRUE(f.edLedare->hasFocus());
  f.edLedare->setText("Anna och Bo");
  QTest::mouseClick(f.okButton, Qt::LeftButton);
  EXPECT_FALSE(f.isVisible());
  // Only the in-memory game record is checked: the edit wrote the accepted date there.
  EXPECT_EQ(db.game().DateTid(), "2025-03-10 19:00");
}

TEST_F(GameFormTest, ControlsGridAndScale) {
  Open o(*this);
  TGameForm& f = o.form;
  // The match number is right-aligned in four characters.
  EXPECT_EQ(f.edNummer->text(), "   1");
  EXPECT_EQ(f.edNummer->maxLength(), 5);
  EXPECT_EQ(f.edNummer->toolTip(), "matchnummer");
  EXPECT_EQ(f.udNummer->max(), 9999);
  EXPECT_EQ(f.edSpeltid->text(), "2024-04-16 19:30");
  EXPECT_EQ(f.edSpeltid->maxLength(), 16);
  EXPECT_EQ(f.edSpeltid->toolTip(), "matchens speldatum och tid");
  EXPECT_EQ(f.edLedare->maxLength(), 56);
  EXPECT_EQ(f.edLedare->toolTip(), "matchledare");
  EXPECT_TRUE(f.okButton->isDefault());
  EXPECT_EQ(f.cancelButton->text(), "Avbryt");
  // One title row plus 16 slots, and 7 columns.
  ASSERT_EQ(f.sgGame->rowCount(), 17);
  ASSERT_EQ(f.sgGame->columnCount(), 7);
  QStringList titles;
  for (int c = 0; c < 7; ++c) titles << f.sgGame->item(0, c)->text();
  EXPECT_EQ(titles, (QStringList{"match", "+", "hemmalag..", "+", "bortalag..", ".H.", ".B."}));
  // An empty slot shows "  0" as its match number, ".." in the chooser and -1 in the score column.
  EXPECT_EQ(f.sgGame->item(5, 0)->text(), "  0");
  EXPECT_EQ(f.sgGame->item(5, 1)->text(), "..");
  EXPECT_EQ(f.sgGame->item(5, 6)->text(), "-1");
  // Only the choosers can be selected.
  for (int c = 0; c < 7; ++c)
    EXPECT_EQ(bool(f.sgGame->item(5, c)->flags() & Qt::ItemIsSelectable), c == 1 || c == 3) << c;
  const QFontMetrics fm(f.sgGame->font());
  // Widths are counted in 'X' widths: 33 for a team name, 5 for the match number, 2 for a chooser;
  // rows are one and a half times the height of "gX".
  EXPECT_EQ(f.sgGame->columnWidth(2), fm.horizontalAdvance(QString(33, 'X')));
  EXPECT_EQ(f.sgGame->columnWidth(0), fm.horizontalAdvance(QString(5, 'X')));
  EXPECT_EQ(f.sgGame->columnWidth(1), fm.horizontalAdvance(QString(2, 'X')));
  EXPECT_EQ(f.sgGame->rowHeight(4), fm.boundingRect("gX").height() * 3 / 2);
  // Every slot and column is in view.
  EXPECT_GE(f.sgGame->viewport()->width(), f.sgGame->horizontalHeader()->length());
  EXPECT_GE(f.sgGame->viewport()->height(), f.sgGame->verticalHeader()->length());

  // A click on a name cell leaves the cursor on its chooser; Tab steps from chooser to chooser.
  f.sgGame->setFocus();
  f.sgGame->setCurrentCell(3, 1);
  // A click on the home name cell leaves the current cell on its chooser in column 1.
  QTest::mouseClick(f.sgGame->viewport(), Qt::LeftButton, {}, CellCenter(f.sgGame, 3, 2));
  EXPECT_EQ(f.sgGame->currentColumn(), 1);
  picks.script = [](PickForm&) { return false; };
  // The script returns false, so the pick run by Tab changes nothing.
  QTest::keyClick(f.sgGame, Qt::Key_Tab);
  EXPECT_EQ(f.sgGame->currentRow(), 3);
  EXPECT_EQ(f.sgGame->currentColumn(), 3);
  EXPECT_EQ(picks.runs, 1);  // Tab released on a chooser asks for a team
  EXPECT_EQ(f.StatusBar1->currentMessage(),
            QString::fromUtf8(
                "dubbelklicka eller tryck tangent för att hämta lag, minustecken för inget lag"));

  const double base = f.sgGame->font().pointSizeF();
  Open big(*this, 150);
  // Scale 150 makes the grid font one and a half times the base size.
  EXPECT_NEAR(big.form.sgGame->font().pointSizeF(), base * 1.5, 0.01);
  big.form.reject();
  o.form.reject();
}

TEST_F(GameFormTest, FillASlotByPickClearItWithMinus) {
  Open o(*this);
  TGameForm& f = o.form;
  f.sgGame->setFocus();
  PickLine("0001 ALFA");
  // A double click on the home chooser runs one pick, and the picked line appears in the name
  // column beside it.
  DoubleClick(f.sgGame, 2, 1);
  EXPECT_EQ(picks.runs, 1);
  EXPECT_EQ(f.sgGame->item(2, 2)->text(), "0001 ALFA");

  f.sgGame->setCurrentCell(2, 3);
  PickLine("0002 BETA");
  // Return on the away chooser picks as well.
  QTest::keyClick(f.sgGame, Qt::Key_Return);
  EXPECT_EQ(f.sgGame->item(2, 4)->text(), "0002 BETA");
  EXPECT_TRUE(f.isVisible());  // Enter in the grid picks; it does not press OK

  // A cancelled pick keeps the team.
  picks.script = [](PickForm&) { return false; };
  QTest::keyClick(f.sgGame, Qt::Key_Space);
  EXPECT_EQ(f.sgGame->item(2, 4)->text(), "0002 BETA");
  // Typing changes nothing.
  QTest::keyClicks(f.sgGame, "xy");
  EXPECT_EQ(f.sgGame->item(2, 4)->text(), "0002 BETA");

  // Minus clears only the away team; the home team stays ALFA in the edit.
  QTest::keyClick(f.sgGame, Qt::Key_Minus);
  EXPECT_EQ(f.sgGame->item(2, 4)->text(), "");
  EXPECT_EQ(o.edit.Slot(2).second, 0);
  EXPECT_EQ(o.edit.Slot(2).first, alfa);
  f.reject();
}

TEST_F(GameFormTest, ARefusedSlotShowsItsMessageWithTheCellSelected) {
  Open o(*this);
  TGameForm& f = o.form;
  ASSERT_TRUE(o.edit.SetTeam(6, GameEdit::kHomeCol, alfa));
  ASSERT_TRUE(o.edit.SetTeam(6, GameEdit::kAwayCol, delta));
  QTest::mouseClick(f.okButton, Qt::LeftButton);
  EXPECT_TRUE(f.isVisible());
  // The refusal selects the away chooser (column 3) of the refused slot and beeps once.
  EXPECT_EQ(f.StatusBar1->currentMessage(), "Lagen måste spela i samma division/klass!!");
  EXPECT_EQ(f.sgGame->currentRow(), 6);
  EXPECT_EQ(f.sgGame->currentColumn(), 3);
  EXPECT_TRUE(f.sgGame->item(6, 3)->isSelected());
  EXPECT_EQ(env.port.beeps, 1);

  // A date and time already registered: the edit gets the focus and its text selected.
  ASSERT_TRUE(env.addPlayTime("2024-05-01 19:00"));
  ASSERT_TRUE(o.edit.ClearTeam(6, GameEdit::kHomeCol));
  ASSERT_TRUE(o.edit.ClearTeam(6, GameEdit::kAwayCol));
  f.edSpeltid->setText("2024-05-01 19:00");
  QTest::mouseClick(f.okButton, Qt::LeftButton);
  EXPECT_EQ(f.StatusBar1->currentMessage(),
            QString::fromUtf8(
                "speltiden finns redan registrerad. \"2024-05-01 19:00\" Måste vara unik."));
  EXPECT_TRUE(f.edSpeltid->hasFocus());
  EXPECT_EQ(f.edSpeltid->selectedText(), "2024-05-01 19:00");

  f.edSpeltid->setText("2024-05-02 19:00");
  QTest::mouseClick(f.okButton, Qt::LeftButton);
  // A free date with no bad slot is accepted.
  EXPECT_EQ(f.result(), QDialog::Accepted);
}

TEST_F(GameFormTest, RowsWithAMatchAreDrawnOnRedAndTheTooltipColour) {
  ASSERT_TRUE(Add("2024-05-01 19:00", {{2, alfa, beta}}));
  int32_t p = 0;
  // KeyInUse gives the record number p; FindGame loads that record into db.game(), which the
  // GameEdit built with false then edits.
  ASSERT_TRUE(KeyInUse(db, FileKind::Game, "2024-05-01 19:00", &p));
  ASSERT_TRUE(db.FindGame(league::kByNumber, "", p));
  GameEdit edit(db, env.messages, false);
  TGameForm f(nullptr, edit, 100, &picks);
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  // The current cell is placed on slot 5 so its highlight can be seen.
  f.sgGame->setCurrentCell(5, 1);
  const QImage image = f.sgGame->viewport()->grab().toImage();
  auto colour = [&](int row, int col) {
    const QRect r = f.sgGame->visualRect(f.sgGame->model()->index(row, col));
    // The pixel is taken 2 pixels in from the bottom-right corner so that grid lines are not
    // sampled.
    return QColor(image.pixel(r.bottomRight() - QPoint(2, 2)));
  };
  const QPalette& pal = f.sgGame->palette();
  // In a row with a match the two choosers are red and the other cells take the tooltip colour; a
  // row without one keeps the base colour, and the current cell the highlight.
  EXPECT_EQ(colour(2, 1), QColor(Qt::red));
  EXPECT_EQ(colour(2, 3), QColor(Qt::red));
  EXPECT_EQ(colour(2, 2), pal.color(QPalette::ToolTipBase));
  EXPECT_EQ(colour(2, 6), pal.color(QPalette::ToolTipBase));
  EXPECT_EQ(colour(3, 1), pal.color(QPalette::Base));  // no match: plain
  EXPECT_EQ(colour(5, 1), pal.color(QPalette::Highlight));
  f.reject();
}

// The arena is typed in the form, cut visibly at the 32 characters the record holds, refused
// with a comma like the other exported texts, stored as typed and shown again.
TEST_F(GameFormTest, TheArenaIsTypedCutAtItsFieldAndStored) {
  TkvGameRegForm reg(nullptr, db, env.messages, 100);
  reg.show();
  const QString arena = "Sporthallen Aby, bana 2";  // QTest types ASCII only
  OnModal<TGameForm>([&](TGameForm* d) {
    QStringList labels;  // the label that names the edit
    // Only labels whose buddy is the arena edit are kept.
    for (QLabel* l : d->findChildren<QLabel*>())
      if (l->buddy() == d->edArena) labels << l->text();
    EXPECT_EQ(labels, QStringList{"Arena"});
    EXPECT_EQ(d->edArena->maxLength(), 32);
    d->edSpeltid->setText("2024-05-01 19:00");
    d->edArena->setFocus();
    // Of 40 typed characters the edit keeps 32.
    QTest::keyClicks(d->edArena, QString(40, 'x'));
    EXPECT_EQ(d->edArena->text(), QString(32, 'x'));  // the field takes no more
    d->edArena->clear();
    QTest::keyClicks(d->edArena, arena);
    QTest::mouseClick(d->okButton, Qt::LeftButton);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->StatusBar1->currentMessage(),
              QString::fromUtf8("Kommatecken kan inte användas här: det skiljer fälten åt i "
                                "import/exportfilerna"));
    EXPECT_EQ(d->focusWidget(), d->edArena);
    // The text with a non-ASCII letter is set directly, since QTest types ASCII only.
    d->edArena->setText(QString::fromUtf8("Sporthallen Åby bana 2"));
    if (const char* shots = std::getenv("LIGORA_SCREENSHOTS"))
      d->grab().save(QString::fromUtf8(shots) + "/speltid_arena.png");
    QTest::mouseClick(d->okButton, Qt::LeftButton);
  });
  // The click opens the form; the callback above fills it and presses OK inside this click.
  QTest::mouseClick(reg.newbtn, Qt::LeftButton);
  int32_t p = 0;
  ASSERT_TRUE(KeyInUse(db, FileKind::Game, "2024-05-01 19:00", &p));
  EXPECT_EQ(cp1252ToUtf8(StoredGame(p).Arena()), "Sporthallen Åby bana 2");
  // No leader was typed, so the stored leader is empty.
  EXPECT_EQ(StoredGame(p).Chief(), "");

  // Opened again, the form shows it; a change is stored.
  reg.ERegListBox->item(0)->setSelected(true);
  OnModal<TGameForm>([&](TGameForm* d) {
    EXPECT_EQ(d->edArena->text(), QString::fromUtf8("Sporthallen Åby bana 2"));
    d->edArena->selectAll();
    QTest::keyClicks(d->edArena, "Lillhallen");
    QTest::mouseClick(d->okButton, Qt::LeftButton);
  });
  QTest::mouseClick(reg.changebtn, Qt::LeftButton);
  // The new arena text replaced the old one in the stored record.
  EXPECT_EQ(StoredGame(p).Arena(), "Lillhallen");
}

// The whole road through the windows: a play time filled by hand, a team moved, the play
// time deleted; both teams' lists follow and the league database's check agrees.
TEST_F(GameFormTest, RegisterWindowFillsMovesAndDeletesPlayTimes) {
  TkvGameRegForm reg(nullptr, db, env.messages, 100);  // the real pick window
  EXPECT_EQ(reg.windowTitle(), "spelregister");
  reg.show();
  // Each pick sets up its handler first, then the double click opens the real pick window, whose
  // list must hold exactly one line with this text.
  auto pickByDoubleClick = [](TGameForm* d, int row, int col, const QString& line) {
    OnModal<TEPickForm>([line](TEPickForm* p) {
      EXPECT_EQ(p->windowTitle(), QString::fromUtf8("välj lag"));
      const auto found = p->EPickListBox->findItems(line, Qt::MatchExactly);
      ASSERT_EQ(found.size(), 1);
      p->EPickListBox->setCurrentItem(found[0]);
      QTest::mouseClick(p->okBtn, Qt::LeftButton);
    });
    DoubleClick(d->sgGame, row, col);
  };
  OnModal<TGameForm>([&](TGameForm* d) {
    d->edSpeltid->setText("2024-05-01 19:00");
    d->edLedare->setText("Kalle");
    pickByDoubleClick(d, 1, 1, "0001 ALFA");
    pickByDoubleClick(d, 1, 3, "0002 BETA");
    EXPECT_EQ(d->sgGame->item(1, 4)->text(), "0002 BETA");
    QTest::mouseClick(d->okButton, Qt::LeftButton);
  });
  QTest::mouseClick(reg.newbtn, Qt::LeftButton);
  ASSERT_EQ(reg.ERegListBox->count(), 1);
  EXPECT_EQ(reg.ERegListBox->item(0)->text(), "2024-05-01 19:00");
  int32_t p = 0;
  ASSERT_TRUE(KeyInUse(db, FileKind::Game, "2024-05-01 19:00", &p));
  EXPECT_EQ(StoredGame(p).G(1), (TMatchSlot{1, alfa, beta, kNoScore, kNoScore}));
  // BETA's entry stores the home team ALFA negated; the home team's entry stores its opponent as
  // it is.
  EXPECT_EQ(Entries(beta), (std::vector<TMatchSlot>{{1, -alfa, p, kNoScore, kNoScore}}));
  ExpectConsistent();

  // BETA moves to slot 3 against GAMMA; ALFA leaves with the minus key.
  reg.ERegListBox->item(0)->setSelected(true);
  OnModal<TGameForm>([&](TGameForm* d) {
    EXPECT_EQ(d->edLedare->text(), "Kalle");
    EXPECT_EQ(d->sgGame->item(1, 0)->text(), "  1");
    d->sgGame->setFocus();
    d->sgGame->setCurrentCell(1, 1);
    // Minus on both choosers empties slot 1 before BETA is picked for slot 3.
    QTest::keyClick(d->sgGame, Qt::Key_Minus);
    d->sgGame->setCurrentCell(1, 3);
    QTest::keyClick(d->sgGame, Qt::Key_Minus);
    pickByDoubleClick(d, 3, 1, "0002 BETA");
    pickByDoubleClick(d, 3, 3, "0003 GAMMA");
    QTest::mouseClick(d->okButton, Qt::LeftButton);
  });
  QTest::mouseClick(reg.changebtn, Qt::LeftButton);
  EXPECT_EQ(StoredGame(p).G(1), TMatchSlot{});
  EXPECT_EQ(StoredGame(p).G(3), (TMatchSlot{2, beta, gamma, kNoScore, kNoScore}));
  // ALFA no longer plays, so its list is empty.
  EXPECT_TRUE(Entries(alfa).empty());
  EXPECT_EQ(Entries(beta), (std::vector<TMatchSlot>{{2, gamma, p, kNoScore, kNoScore}}));
  // BETA is now the home team, so GAMMA's entry holds BETA negated.
  EXPECT_EQ(Entries(gamma), (std::vector<TMatchSlot>{{2, -beta, p, kNoScore, kNoScore}}));
  ExpectConsistent();

  // Deleting asks first; Ja deletes.
  env.port.answers = {Answer::Yes};
  reg.ERegListBox->item(0)->setSelected(true);
  // The delete asks first; the queued Yes deletes the play time and both teams' entries.
  QTest::mouseClick(reg.deletebtn, Qt::LeftButton);
  ASSERT_EQ(env.port.boxes.size(), 1u);
  EXPECT_EQ(cp1252ToUtf8(env.port.boxes[0].text), "Speltillfället har matcher. Raderas");
  EXPECT_EQ(reg.ERegListBox->count(), 0);
  EXPECT_TRUE(Entries(beta).empty());
  EXPECT_TRUE(Entries(gamma).empty());
  ExpectConsistent();
}

}  // namespace
}  // namespace ligora::registers::ui
