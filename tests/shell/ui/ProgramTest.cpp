/*
 * These tests drive the main window through Program over a temporary settings folder, mostly with
 * a scripted user port that answers questions and counts beeps. They cover data files and settings
 * surviving a restart, destroying questions that default to Nej, the first team turning on team
 * actions, an off-screen window placement, and an editor that fails to start. Each modal window is
 * answered by a handler queued before the command that opens it, either with a zero timer or with
 * OnModal, because runCommand does not return until that window closes.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "common/Cp1252.h"
#include "registers/ui/LagForm.h"
#include "registers/ui/Registers.h"
#include "shell/ui/Application.h"
#include "shell/ui/Program.h"
#include "support/OnModal.h"
#include "support/ScriptedUserPort.h"
#include "support/TempDir.h"

namespace ligora::shell {
namespace {

// Fills the competition name of the competition dialog when it shows and presses OK.
void answerCompetitionDialog(const QString& name) {
  // The timer fires only once the dialog's modal loop is running, so call this before
  // runCommand("new").
  QTimer::singleShot(0, [name] {
    QWidget* dlg = QApplication::activeModalWidget();
    ASSERT_NE(dlg, nullptr);
    auto* tvl = dlg->findChild<QLineEdit*>("edTvl");
    ASSERT_NE(tvl, nullptr);
    tvl->setText(name);
    dlg->findChild<QPushButton*>("okButton")->click();
  });
}

// Returns the action texts in menu order, so the selection menu's slots can be compared as a list.
QStringList captions(QMenu* menu) {
  QStringList out;
  for (QAction* a : menu->actions()) out << a->text();
  return out;
}

TEST(Program, DataFilesAndSettingsSurviveARestart) {
  test::TempDir root;
  const auto paths = config::SettingsPaths::Under(root.path());
  test::ScriptedUserPort port;
  {
    Program program(paths, &port);
    TMainForm* form = program.start();
    EXPECT_EQ(form->datastatusbar->value(), "<datafiler saknas>");
    // Without data files there is nothing to choose, so the selection action starts disabled.
    EXPECT_FALSE(form->action("select")->isEnabled());
    form->runCommand("skapanya1");
    EXPECT_TRUE(program.league().DataFilesExist());
    EXPECT_TRUE(form->action("select")->isEnabled());
    EXPECT_EQ(form->datastatusbar->value(), QString::fromUtf8("<tävling ej vald/inmatad>"));

    answerCompetitionDialog(QString::fromUtf8("Vårserien"));
    form->runCommand("new");
    answerCompetitionDialog("Höstserien");
    form->runCommand("new");
    // The two competitions take slots 0 and 1, and the next free slot shows "vakant".
    EXPECT_EQ(captions(form->selectMenu).mid(0, 3),
              (QStringList{QString::fromUtf8("Vårserien"), QString::fromUtf8("Höstserien"), "vakant"}));

    form->runCommand("v00");
    EXPECT_EQ(form->datastatusbar->value(), QString::fromUtf8("Tävling: Vårserien <inga lag inmatade>"));
    EXPECT_TRUE(form->selectMenu->actions().at(0)->isChecked());
    EXPECT_TRUE(form->action("tbKlass")->isEnabled());
    form->runCommand("v01");
    // After "v01" selects slot 1, the delete menu's matching entry is checked too.
    EXPECT_TRUE(form->deleteMenu->actions().at(1)->isChecked());
    port.answers = {Answer::Yes};  // to "KVDataBas: ... raderas "
    form->runCommand("r00");
    // The deleted slot keeps its place, is labelled "raderad" and is disabled, and the selection
    // falls to Höstserien.
    EXPECT_EQ(form->selectMenu->actions().at(0)->text(), "raderad");
    EXPECT_FALSE(form->selectMenu->actions().at(0)->isEnabled());
    EXPECT_EQ(form->datastatusbar->value(), QString::fromUtf8("Tävling: Höstserien <inga lag inmatade>"));

    // The scale is changed before shutdown so the second run can show that the setting was saved.
    form->EditFormScale->setValue(150);
    program.shutdown();
  }
  {
    Program program(paths, &port);
    TMainForm* form = program.start();
    EXPECT_TRUE(program.league().DataFilesExist());
    EXPECT_EQ(form->formScale(), 150);
    EXPECT_EQ(form->selectMenu->actions().at(0)->text(), "raderad");
    EXPECT_EQ(form->datastatusbar->value(), QString::fromUtf8("Tävling: Höstserien <inga lag inmatade>"));
    // The remembered competition is stored as 2, while Höstserien was selected as "v01".
    EXPECT_EQ(program.settings().config().programCompetition(config::kProgramIndex), 2);
    EXPECT_EQ(program.settings().config().programDataDir(config::kProgramIndex),
              config::PathToAnsi(paths.dataDir()));
  }
  // The only boxes the port may have seen are questions; the text is converted from cp1252 only
  // for the failure message.
  for (const auto& b : port.boxes) EXPECT_EQ(b.kind, BoxKind::Question) << cp1252ToUtf8(b.text);
}

// The questions that destroy data, as the program asks them: Nej has the focus and is the
// default, so Enter (or Escape) keeps the data.
TEST(Program, DestroyingQuestionsFocusNej) {
  test::TempDir root;
  // No port is passed, so real QMessageBoxes appear and their focus and default button can be
  // read.
  Program program(config::SettingsPaths::Under(root.path()));  // real message boxes
  TMainForm* form = program.start();
  form->runCommand("skapanya1");  // no competition yet: nothing to ask
  answerCompetitionDialog("Korpen");
  form->runCommand("new");
  form->runCommand("v00");
  league::LeagueDb& db = program.league();
  db.SetKlassDefaults();
  db.klass().setBet("HERRAR");
  ASSERT_TRUE(db.PutKlass(true));
  db.SetKVDefaults();
  db.kv().setKlubb("ALFA");
  db.kv().setClassNdx(db.ref(league::FileKind::Klass));
  ASSERT_TRUE(db.PutKV(true));
  form->UpdateMainState();

  // Each case holds a command, its exact question text and the key pressed. Return and Escape must
  // both leave the data untouched.
  struct Case {
    const char* command;
    const char* question;
    Qt::Key key;
  } const cases[] = {
      {"raderaallamedl", "Alla LagData kommer att raderas Ok!", Qt::Key_Return},
      {"r00", "KVDataBas: Korpen raderas ", Qt::Key_Return},
      {"skapanya1", "Befintliga datafiler kommer att förstöras. OK?", Qt::Key_Escape},
  };
  for (const Case& c : cases) {
    QString text, focused, byDefault;
    // OnModal is set up before the command, and its handler runs once the box is the modal widget.
    test::OnModal<QMessageBox>([&](QMessageBox* box) {
      text = box->text();
      if (QWidget* f = box->focusWidget())
        if (auto* b = qobject_cast<QAbstractButton*>(f)) focused = b->text();
      byDefault = box->defaultButton() ? box->defaultButton()->text() : QString();
      if (const char* dir = std::getenv("LIGORA_SCREENSHOTS"))
        box->grab().save(QString::fromUtf8(dir) + "/fraga-" + c.command + ".png");
      QTest::keyClick(box, c.key);
    });
    form->runCommand(c.command);
    EXPECT_EQ(text, QString::fromUtf8(c.question)) << c.command;
    EXPECT_EQ(focused, "&Nej") << c.command;
    EXPECT_EQ(byDefault, "&Nej") << c.command;
    // Everything is still there.
    EXPECT_TRUE(db.CompetitionOpen()) << c.command;
    // The one team is the KV record put above, and it must survive every case.
    EXPECT_EQ(db.TeamsUsed(), 1) << c.command;
    EXPECT_EQ(form->datastatusbar->value(), "Tävling: Korpen") << c.command;
    EXPECT_EQ(form->selectMenu->actions().at(0)->text(), "Korpen") << c.command;
  }
  program.shutdown();
}

// The first team typed in the team register turns on what needs teams: "möte", "resultat",
// the class and team exports, and the data panel drops "<inga lag inmatade>".
TEST(Program, TheFirstTeamTypedTurnsOnWhatNeedsTeams) {
  test::TempDir root;
  test::ScriptedUserPort port;  // Yes to adding the team's new class
  Program program(config::SettingsPaths::Under(root.path()), &port);
  TMainForm* form = program.start();
  form->runCommand("skapanya1");
  answerCompetitionDialog("Korpen");
  form->runCommand("new");
  form->runCommand("v00");
  EXPECT_EQ(form->datastatusbar->value(), QString::fromUtf8("Tävling: Korpen <inga lag inmatade>"));
  // Before any team exists, every action that needs teams is disabled.
  for (const char* n : {"tbGame", "tbResultat", "lag1", "medlemmar1", "raderaallamedl"})
    EXPECT_FALSE(form->action(n)->isEnabled()) << n;

  // The handlers are nested. The register form opens modally from the toolbar, and its newbtn
  // opens TLagForm modally, so the TLagForm handler must be queued before newbtn is clicked.
  test::OnModal<registers::ui::TkvLagRegForm>([](registers::ui::TkvLagRegForm* reg) {
    test::OnModal<registers::ui::TLagForm>([](registers::ui::TLagForm* f) {
      QTest::keyClicks(f->edNamn, "Tallby IF");
      f->cbKlass->setEditText("HERRAR");
      QTest::mouseClick(f->okButton, Qt::LeftButton);
    });
    QTest::mouseClick(reg->newbtn, Qt::LeftButton);
    QTest::mouseClick(reg->closebtn, Qt::LeftButton);
  });
  // The toolbar button is clicked, rather than calling runCommand, so the toolbar's own path is
  // exercised.
  QTest::mouseClick(form->ToolBar1->widgetForAction(form->action("tbLag")), Qt::LeftButton);
  EXPECT_EQ(program.league().TeamsUsed(), 1);
  EXPECT_EQ(form->datastatusbar->value(), QString::fromUtf8("Tävling: Korpen"));
  for (const char* n : {"tbGame", "tbResultat", "lag1", "medlemmar1", "raderaallamedl"})
    EXPECT_TRUE(form->action(n)->isEnabled()) << n;
  program.shutdown();
}

// A placement saved on a larger or second screen: the main window opens inside this one.
TEST(Program, MainWindowSavedOffTheScreenOpensInsideIt) {
  SetUpApplication();
  test::TempDir root;
  const auto paths = config::SettingsPaths::Under(root.path());
  test::ScriptedUserPort port;
  {
    Program program(paths, &port);
    TMainForm* form = program.start();
    form->move(5000, 4000);
    program.shutdown();
    EXPECT_EQ(program.settings().config().windowLeft(), 5000);
  }
  Program program(paths, &port);
  TMainForm* form = program.start();
  form->show();
  // The window must be shown and exposed before its frame geometry and screen are compared.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
  EXPECT_TRUE(form->screen()->availableGeometry().contains(form->frameGeometry()))
      << form->x() << "," << form->y();
  program.shutdown();
}

// A companion editor on the PATH that cannot start: the status bar says why, with a beep.
TEST(Program, EditorStartFailureShowsItsReason) {
  test::TempDir root;
  // The file carries the editor's name but holds text, and it gets owner execute permission, so
  // starting it fails.
  const auto editor = root / "editkavo";
  test::WriteFileBytes(editor, "not a program");
  std::filesystem::permissions(editor, std::filesystem::perms::owner_all);
  const QByteArray path = qgetenv("PATH");
  // PATH is narrowed to the temporary folder so that only this file is found, then restored once
  // the command returns.
  qputenv("PATH", QByteArray::fromStdString(root.str()));
  test::ScriptedUserPort port;
  Program program(config::SettingsPaths::Under(root.path()), &port);
  TMainForm* form = program.start();
  form->runCommand("editbutton");
  qputenv("PATH", path);
  // The status bar's first panel shows the launch error text, and the port records exactly one
  // beep.
  EXPECT_EQ(
      form->emainstatusbar1->panelText(0).toStdString(),
      "winexecfel: The .EXE file is invalid (non-Win32 .EXE or error in .EXE image).\"notepad\"");
  EXPECT_EQ(port.beeps, 1);
}

}  // namespace
}  // namespace ligora::shell
