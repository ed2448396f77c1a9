#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include "common/Cp1252.h"
#include "shell/ui/Program.h"
#include "support/ScriptedUserPort.h"
#include "support/TempDir.h"

namespace ligora::shell {
namespace {

// Fills the competition name of the competition dialog when it shows and presses OK.
void answerCompetitionDialog(const QString& name) {
  QTimer::singleShot(0, [name] {
    QWidget* dlg = QApplication::activeModalWidget();
    ASSERT_NE(dlg, nullptr);
    auto* tvl = dlg->findChild<QLineEdit*>("edTvl");
    ASSERT_NE(tvl, nullptr);
    tvl->setText(name);
    dlg->findChild<QPushButton*>("okButton")->click();
  });
}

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
    EXPECT_FALSE(form->action("select")->isEnabled());
    form->runCommand("skapanya1");
    EXPECT_TRUE(program.league().DataFilesExist());
    EXPECT_TRUE(form->action("select")->isEnabled());
    EXPECT_EQ(form->datastatusbar->value(), QString::fromUtf8("<tävling ej vald/inmatad>"));

    answerCompetitionDialog(QString::fromUtf8("Vårserien"));
    form->runCommand("new");
    answerCompetitionDialog("Höstserien");
    form->runCommand("new");
    EXPECT_EQ(captions(form->selectMenu).mid(0, 3),
              (QStringList{QString::fromUtf8("Vårserien"), QString::fromUtf8("Höstserien"), "vakant"}));

    form->runCommand("v00");
    EXPECT_EQ(form->datastatusbar->value(), QString::fromUtf8("Tävling: Vårserien <inga lag inmatade>"));
    EXPECT_TRUE(form->selectMenu->actions().at(0)->isChecked());
    EXPECT_TRUE(form->action("tbKlass")->isEnabled());
    form->runCommand("v01");
    EXPECT_TRUE(form->deleteMenu->actions().at(1)->isChecked());
    form->runCommand("r00");  // the scripted port answers Yes to "KVDataBas: ... raderas "
    EXPECT_EQ(form->selectMenu->actions().at(0)->text(), "raderad");
    EXPECT_FALSE(form->selectMenu->actions().at(0)->isEnabled());
    EXPECT_EQ(form->datastatusbar->value(), QString::fromUtf8("Tävling: Höstserien <inga lag inmatade>"));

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
    EXPECT_EQ(program.settings().config().programCompetition(config::kProgramIndex), 2);
    EXPECT_EQ(program.settings().config().programDataDir(config::kProgramIndex),
              config::PathToAnsi(paths.dataDir()));
  }
  for (const auto& b : port.boxes) EXPECT_EQ(b.kind, BoxKind::Question) << cp1252ToUtf8(b.text);
}

// A companion editor on the PATH that cannot start: the status bar says why, with a beep.
TEST(Program, EditorStartFailureShowsItsReason) {
  test::TempDir root;
  const auto editor = root / "editkavo";
  test::WriteFileBytes(editor, "not a program");
  std::filesystem::permissions(editor, std::filesystem::perms::owner_all);
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", QByteArray::fromStdString(root.str()));
  test::ScriptedUserPort port;
  Program program(config::SettingsPaths::Under(root.path()), &port);
  TMainForm* form = program.start();
  form->runCommand("editbutton");
  qputenv("PATH", path);
  EXPECT_EQ(
      form->emainstatusbar1->panelText(0).toStdString(),
      "winexecfel: The .EXE file is invalid (non-Win32 .EXE or error in .EXE image).\"notepad\"");
  EXPECT_EQ(port.beeps, 1);
}

}  // namespace
}  // namespace ligora::shell
