/*
 * Tests the main window without any data files: the fixture builds TMainForm on a scripted user
 * port and a seeded random source, and gives it `state` as its only view of the data. Each test
 * sets fields of `state` and then makes the form read them, either with UpdateMainState or through
 * a command that refreshes afterwards. The tests then check the menus, tool buttons, status bar
 * and data panel. Other tests cover how commands are installed and run, the status-bar message
 * history, and keyboard access by Alt letters and F10. Those keyboard tests need the shown window
 * to be active.
 */
#include <gtest/gtest.h>

#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTest>
#include <cstdlib>

#include "common/Cp1252.h"
#include "common/ui/QtText.h"
#include "shell/ui/MainForm.h"
#include "support/ScriptedUserPort.h"

namespace ligora::shell {
namespace {

// Members are built in declaration order, so `messages` gets a constructed `port` and `form` gets
// constructed `messages` and `random`; reordering these fields would pass unbuilt objects.
struct MainFormFixture : ::testing::Test {
  test::ScriptedUserPort port;
  Messages messages{port};
  SeededRandom random{1};
  TMainForm form{messages, random};
  MainStateInput state;

  void SetUp() override {
    // The lambda returns `state` by value on every call, so any change a test makes to `state`
    // reaches the form at its next refresh.
    form.setDataStateSource([this] { return state; });
    form.applyPlacement(0, 0, 0, 0, 100);
    // Showing the window lets popups be grabbed and keyboard events reach the menu bar in the
    // later tests.
    form.show();
  }
  // The result of action() is dereferenced without a check, so a misspelt name crashes the test
  // instead of failing it.
  bool enabled(const char* name) { return form.action(name)->isEnabled(); }
};

// Three stages with growing data. Without data files, only "skapanya1" is enabled. With files and
// slots, "select" is enabled but "register1" is not. With an open competition, the chosen slot is
// checked in both menus, and "tbGame" waits for teamsUsed to be above zero.
TEST_F(MainFormFixture, UpdateMainStateFollowsTheDataState) {
  form.UpdateMainState();
  EXPECT_EQ(form.datastatusbar->value(), "<datafiler saknas>");
  for (const char* n : {"select", "new", "importera1", "xregister", "tbKopiera", "tbKlass", "register1"})
    EXPECT_FALSE(enabled(n)) << n;
  EXPECT_TRUE(enabled("skapanya1"));
  for (QAction* a : form.selectMenu->actions()) EXPECT_EQ(a->text(), "vakant");

  state.dataFilesExist = true;
  state.competitionSlots[0] = {ansi("Vårserien"), true, false};
  state.competitionSlots[1] = {"raderad", false, false};
  for (size_t i = 2; i < 10; ++i) state.competitionSlots[i] = {"vakant", false, false};
  form.UpdateMainState();
  EXPECT_EQ(form.datastatusbar->value(), QString::fromUtf8("<tävling ej vald/inmatad>"));
  EXPECT_TRUE(enabled("select"));
  EXPECT_FALSE(enabled("register1"));
  EXPECT_EQ(form.deleteMenu->actions().at(0)->text(), QString::fromUtf8("Vårserien"));
  // Slot 1 has its second field false, so its delete entry is disabled even though it is listed.
  EXPECT_FALSE(form.deleteMenu->actions().at(1)->isEnabled());

  state.competitionOpen = true;
  state.competitionName = ansi("Vårserien");
  state.competitionSlots[0].checked = true;
  form.UpdateMainState();
  EXPECT_EQ(form.datastatusbar->value(), QString::fromUtf8("Tävling: Vårserien <inga lag inmatade>"));
  EXPECT_TRUE(form.selectMenu->actions().at(0)->isChecked());
  EXPECT_TRUE(form.deleteMenu->actions().at(0)->isChecked());
  EXPECT_TRUE(enabled("tbKlass"));
  EXPECT_FALSE(enabled("tbGame"));
  state.teamsUsed = 2;
  form.UpdateMainState();
  EXPECT_TRUE(enabled("tbGame"));
  EXPECT_TRUE(enabled("raderaallamedl"));
}

// A competition's name is shown as stored in both menus, an "&" included (never a shortcut).
TEST_F(MainFormFixture, CompetitionNamesKeepTheirAmpersand) {
  state.dataFilesExist = true;
  state.competitionSlots[0] = {ansi("Tå & Co"), true, false};
  state.competitionSlots[1] = {"A&&B&", true, false};
  for (size_t i = 2; i < 10; ++i) state.competitionSlots[i] = {"vakant", false, false};
  form.UpdateMainState();
  for (QMenu* menu : {form.selectMenu, form.deleteMenu}) {
    QAction* a = menu->actions().at(0);
    // The menu text doubles the "&", so Qt draws it literally, and iconText shows the single "&"
    // the user sees.
    EXPECT_EQ(a->text(), QString::fromUtf8("Tå && Co"));
    EXPECT_EQ(a->iconText(), QString::fromUtf8("Tå & Co"));  // what the menu draws
    EXPECT_TRUE(QKeySequence::mnemonic(a->text()).isEmpty());
    // The stored "A&&B&" must survive unchanged, so every "&" in it is doubled in the text, and no
    // mnemonic is left over.
    EXPECT_EQ(menu->actions().at(1)->iconText(), "A&&B&");
    EXPECT_TRUE(QKeySequence::mnemonic(menu->actions().at(1)->text()).isEmpty());
  }
  if (const char* dir = std::getenv("LIGORA_SCREENSHOTS")) {
    form.selectMenu->popup(form.mapToGlobal(QPoint(0, 0)));
    form.selectMenu->grab().save(QString::fromUtf8(dir) + "/valj.png");
    form.selectMenu->hide();
  }
}

// The giro registers name their form: "short|long" hints split as tool tip and status tip.
TEST_F(MainFormFixture, GiroRegisterItemsNameTheirForm) {
  struct Case {
    const char* item;
    const char* toolTip;
    const char* statusTip;
  } const cases[] = {
      {"plusgiro", "blankett 2021.02", "blankett 2021.2"},
      {"postgiro", "blankett 2021.01", "blankett 2021.01"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(form.action(c.item)->toolTip(), c.toolTip) << c.item;
    EXPECT_EQ(form.action(c.item)->statusTip(), c.statusTip) << c.item;
  }
  // A QMenu does not show its actions' tool tips by default, so the tool tips above are only seen
  // because the menu turns this on.
  EXPECT_TRUE(form.findChild<QMenu*>("xregister")->toolTipsVisible());
}

TEST_F(MainFormFixture, StatusBarKeepsAHistoryOfThree) {
  for (const char* t : {"ett", "två", "tre"}) {
    messages.setMyMsg(ansi(t));
    form.xMyMsgUpdate();
  }
  // Messages show newest first: after "ett", "två", "tre", panel 0 holds "tre" and panel 2 holds
  // "ett".
  EXPECT_EQ(form.emainstatusbar1->panelText(0), QString::fromUtf8("tre"));
  EXPECT_EQ(form.emainstatusbar1->panelText(1), QString::fromUtf8("två"));
  EXPECT_EQ(form.emainstatusbar1->panelText(2), QString::fromUtf8("ett"));
  // The newest message gets a panel twice as wide as the older ones.
  EXPECT_EQ(form.emainstatusbar1->panelWidth(0), 2 * form.emainstatusbar1->panelWidth(1));
  // The same message again changes nothing.
  form.xMyMsgUpdate();
  // Had the repeat been pushed, "tre" would have moved into panel 1.
  EXPECT_EQ(form.emainstatusbar1->panelText(1), QString::fromUtf8("två"));
}

TEST_F(MainFormFixture, CommandsRunThenRefreshOrShowTheMessage) {
  int runs = 0;
  form.setCommand("new", [&] {
    ++runs;
    state.dataFilesExist = true;
  });
  form.action("new")->trigger();
  EXPECT_EQ(runs, 1);
  // trigger() runs the installed lambda; "select" can only be enabled because the form refreshed
  // from `state` afterwards.
  EXPECT_TRUE(enabled("select"));  // "new" is followed by UpdateMainState

  form.runCommand("haltmatcher");  // not built yet: says so in the status bar
  EXPECT_EQ(form.emainstatusbar1->panelText(0), QString::fromUtf8("\"haltmatcher\" finns inte ännu i denna version"));
}

// Whatever changed the data (a register, the import, the draw, result entry, a move, a
// backup's or report's message), the menus, tool buttons and data panel show it afterwards.
TEST_F(MainFormFixture, EveryCommandLeavesTheWindowCurrent) {
  state.dataFilesExist = true;
  state.competitionOpen = true;
  state.competitionName = "Korpen";
  const char* const commands[] = {"tbLag",     "mnuTavlingar", "tbKlass",        "mnuMedlReg",
                                  "tbGame",    "spelmten1",    "importera",      "spelfrdela1",
                                  "resultat4", "tbResultat",   "flyttamatcher1", "email1",
                                  "kopiera1",  "buttonKonfig", "laglista1"};
  for (const char* command : commands) {
    // Each command starts from a refreshed window with no teams, and the ASSERT proves "tbGame"
    // starts disabled, so a pass shows that running the command refreshed the window.
    state.teamsUsed = 0;
    form.UpdateMainState();
    ASSERT_FALSE(enabled("tbGame"));
    form.setCommand(command, [&] { state.teamsUsed = 2; });
    form.runCommand(command);
    EXPECT_TRUE(enabled("tbGame")) << command;
    EXPECT_TRUE(enabled("tbResultat")) << command;
    EXPECT_TRUE(enabled("lag1")) << command;
    EXPECT_EQ(form.datastatusbar->value(), QString::fromUtf8("Tävling: Korpen")) << command;
  }
}

// The top menus open with Alt and their letter, each letter once in the bar; the words stay.
TEST_F(MainFormFixture, AltAndALetterOpensEachTopMenu) {
  state.dataFilesExist = true;
  state.competitionOpen = true;
  form.UpdateMainState();
  form.activateWindow();
  // Key clicks reach the menu bar only once the window is active, so each keyboard test waits for
  // that first.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  struct Case {
    const char* menu;
    const char* words;
    Qt::Key key;
  } const cases[] = {
      {"arkiv", "arkiv", Qt::Key_A},          {"register1", "register", Qt::Key_R},
      {"rapporter1", "rapporter", Qt::Key_P}, {"visningar1", "visningar", Qt::Key_V},
      {"xregister", "xregister", Qt::Key_X},
  };
  QStringList letters;
  for (QAction* top : form.menuBar()->actions())
    letters << QKeySequence::mnemonic(top->text()).toString();
  // "rapporter" takes P because R is already taken by "register"; each letter appears once and in
  // bar order.
  EXPECT_EQ(letters, (QStringList{"Alt+A", "Alt+R", "Alt+P", "Alt+V", "Alt+X"}));
  for (const Case& c : cases) {
    auto* menu = form.findChild<QMenu*>(c.menu);
    ASSERT_NE(menu, nullptr) << c.menu;
    EXPECT_EQ(menu->menuAction()->iconText(), c.words);  // what the bar shows, underline aside
    QTest::keyClick(&form, c.key, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000)) << c.menu;
    if (const char* dir = std::getenv("LIGORA_SCREENSHOTS"); dir && c.key == Qt::Key_A) {
      // The window with its open menu, as the user sees them.
      QPixmap shot = form.grab();
      QPixmap popup = menu->grab();
      // The canvas height is the larger of the window's height and the bottom of the popup, which
      // may hang below the window.
      QPixmap both(shot.width(),
                   std::max(shot.height(), form.mapFromGlobal(menu->pos()).y() + popup.height()));
      both.fill(Qt::white);
      QPainter p(&both);
      p.drawPixmap(0, 0, shot);
      p.drawPixmap(form.mapFromGlobal(menu->pos()) + (form.frameGeometry().topLeft() - form.pos()),
                   popup);
      p.end();
      both.save(QString::fromUtf8(dir) + "/menu-alt-arkiv.png");
    }
    menu->hide();
    // Escape leaves the menu bar's keyboard mode, so the next Alt and letter open their menu from
    // a neutral bar.
    QTest::keyClick(form.menuBar(), Qt::Key_Escape);
  }
}

// F10 takes the keyboard to the menu bar: the first menu opens, arrows go on from there.
TEST_F(MainFormFixture, F10OpensTheMenuBar) {
  state.dataFilesExist = true;
  state.competitionOpen = true;
  form.UpdateMainState();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  auto* arkiv = form.findChild<QMenu*>("arkiv");
  QTest::keyClick(&form, Qt::Key_F10);
  ASSERT_TRUE(QTest::qWaitFor([&] { return arkiv->isVisible(); }, 2000));
  // F10 must also make "arkiv" the bar's active item; Right then moves from there to "register1".
  EXPECT_EQ(form.menuBar()->activeAction(), arkiv->menuAction());
  QTest::keyClick(arkiv, Qt::Key_Right);
  auto* reg = form.findChild<QMenu*>("register1");
  EXPECT_TRUE(QTest::qWaitFor([&] { return reg->isVisible(); }, 2000));
  reg->hide();
}

// The mark follows Lottad whatever the click did to it, drawn or not, command or none.
TEST_F(MainFormFixture, SpelfordelaMarkShowsLottadAfterAClick) {
  struct Case {
    bool open, lottadBefore, drawn, withCommand, checked;
  } cases[] = {
      {true, false, true, true, true},    // the draw ran
      {true, false, false, true, false},  // the dialog was cancelled
      {true, true, true, true, true},     // drawn again
      {true, true, true, false, true},    // no command yet: the click changes nothing
      {false, false, false, true, false},
  };
  QAction* item = form.action("spelfrdela1");
  for (const Case& c : cases) {
    state.competitionOpen = c.open;
    state.lottad = c.lottadBefore;
    form.UpdateMainState();
    // After each refresh, the mark is set only when a competition is open and it was already
    // drawn.
    EXPECT_EQ(item->isChecked(), c.open && c.lottadBefore);
    form.setCommand("spelfrdela1", c.withCommand
                                       ? TMainForm::Command([&] { state.lottad = c.drawn; })
                                       : TMainForm::Command());
    // A closed competition may leave the item disabled; enabling it by hand lets trigger() still
    // run in the last case.
    item->setEnabled(true);
    item->trigger();
    // Triggering a checkable action flips its mark by itself. In case four, with no command, that
    // flip would clear the mark, yet it must stay set because `state.lottad` is still true.
    EXPECT_EQ(item->isChecked(), c.checked) << c.lottadBefore << c.drawn << c.withCommand;
  }
}

}  // namespace
}  // namespace ligora::shell
