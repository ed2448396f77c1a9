// Result entry, the match mover and the repair opened from the main window's menus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "common/Cp1252.h"
#include "league/Check.h"
#include "registers/Encounters.h"
#include "shell/ui/Program.h"
#include "support/ScriptedUserPort.h"
#include "support/TempDir.h"

namespace ligora::shell {
namespace {

// Runs `fn` on the modal window once it shows; a window left open fails the test.
void OnModal(const char* objectName, std::function<void(QWidget*)> fn) {
  // A zero-delay shot runs in the next event loop, which is the modal loop opened by the command
  // the caller runs next.
  QTimer::singleShot(0, [objectName, fn] {
    QWidget* w = QApplication::activeModalWidget();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), objectName);
    if (const char* dir = std::getenv("LIGORA_SCREENSHOTS"))
      w->grab().save(QString::fromUtf8(dir) + "/program-" + objectName + ".png");
    fn(w);
    // If fn leaves the window open, the test fails, and rejecting the window lets the blocked
    // runCommand return.
    if (w->isVisible()) {
      ADD_FAILURE() << objectName << " stayed open";
      static_cast<QDialog*>(w)->reject();
    }
  });
}

TEST(ProgramResults, MenusOpenResultEntryTheMoverAndTheRepair) {
  test::TempDir root;
  test::ScriptedUserPort port;
  Program program(config::SettingsPaths::Under(root.path()), &port);
  TMainForm* form = program.start();
  form->runCommand("skapanya1");
  league::LeagueDb& db = program.league();
  int32_t n = 0;
  // The competition is written straight through the database: WriteCompetition hands back its
  // number in `n`, and the files for that number are then created.
  db.SetInfoDefaults();
  db.info().setTvl("Korpen");
  ASSERT_TRUE(db.WriteCompetition(true, n));
  ASSERT_TRUE(db.CreateCompetitionFiles(n));
  db.SetKlassDefaults();
  db.klass().setBet("HERRAR");
  ASSERT_TRUE(db.PutKlass(true));
  const int32_t klass = db.ref(league::FileKind::Klass);
  int32_t teams[2];
  for (int i = 0; i < 2; ++i) {
    db.SetKVDefaults();
    db.kv().setKlubb(i ? "BETA" : "ALFA");
    db.kv().setClassNdx(klass);
    ASSERT_TRUE(db.PutKV(true));
    teams[i] = db.ref(league::FileKind::KV);
  }
  for (const char* when : {"2024-09-02 19:00", "2024-09-09 19:00"}) {
    db.SetGameDefaults();
    db.game().setDateTid(when);
    ASSERT_TRUE(db.PutGame(true));
  }
  int32_t p1 = 1;
  // Loads play time 1 into the current game record, and `before` keeps a copy so BringInStep can
  // compare the old game with the new one.
  ASSERT_TRUE(db.FindGame(league::kByNumber, "", p1));
  const league::GameRec before = db.game();
  // Puts the two teams into slot 1 of play time 1 with no score; BringInStep and UpdateGame store
  // it, so result entry and the repair become available.
  db.game().setG(1, {0, teams[0], teams[1], league::kNoScore, league::kNoScore});
  ASSERT_TRUE(registers::BringInStep(db, program.messages(), before, db.game(), p1).ok);
  ASSERT_TRUE(db.UpdateGame());
  form->UpdateMainState();
  EXPECT_TRUE(form->action("reparera1")->isEnabled());
  EXPECT_TRUE(form->action("tbResultat")->isEnabled());

  OnModal("ResultForm", [](QWidget* w) {
    auto* grid = w->findChild<QTableWidget*>("sgMatcher1");
    // Row 1 is the stored match; columns 4 and 6 take the score 2–0.
    grid->item(1, 4)->setText("2");
    grid->item(1, 6)->setText("0");
    w->findChild<QPushButton*>("okButton")->click();
  });
  form->runCommand("tbResultat");
  OnModal("MoveGameForm", [](QWidget* w) {
    w->findChild<QComboBox*>("cbSpeltider1")->setCurrentIndex(0);
    w->findChild<QComboBox*>("cbSpeltider2")->setCurrentIndex(1);
    auto* grid = w->findChild<QTableWidget*>("sgMatcher1");
    // A double-click on the match row moves it from the first chosen play time to the second.
    emit grid->cellDoubleClicked(1, 1);
    if (const char* dir = std::getenv("LIGORA_SCREENSHOTS"))
      w->grab().save(QString::fromUtf8(dir) + "/program-MoveGameForm-moved.png");
    w->findChild<QPushButton*>("okButton")->click();
  });
  form->runCommand("flyttamatcher1");
  EXPECT_TRUE(league::CheckCompetition(db).empty());
  int32_t p2 = 2;
  ASSERT_TRUE(db.FindGame(league::kByNumber, "", p2));
  // The match, with its 2–0 result, is now slot 1 of play time 2, and the check above finds
  // nothing wrong.
  EXPECT_EQ(db.game().G(1), (league::TMatchSlot{1, teams[0], teams[1], 2, 0}));

  // The repair rewrites every team's lists: Nej, the default, leaves them alone.
  program.messages().clearMyMsg();
  form->runCommand("reparera1");
  EXPECT_EQ(port.lastBoxUtf8(),
            "Lagens matchlistor, statistik och räknare byggs om från speltiderna. Fortsätta?");
  EXPECT_EQ(program.messages().myMsg(), "");
  port.answers = {Answer::Yes};
  form->runCommand("reparera1");  // nothing is out of step
  EXPECT_EQ(cp1252ToUtf8(program.messages().myMsg()), "Tävlingen är hel, inget att laga");
  program.shutdown();
}

}  // namespace
}  // namespace ligora::shell
