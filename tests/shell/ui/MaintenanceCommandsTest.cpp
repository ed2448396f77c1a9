// "filvård" in the main window: "säkerhetskopiera" with its folder dialog, and "indexbygg".
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include "league/Season.h"
#include "shell/ui/Program.h"
#include "support/OnModal.h"

namespace ligora::shell {
namespace {

// Answers the next modal folder dialog: the folder, or cancel for an empty one.
void AnswerFolderDialog(const QString& folder, QString* caption) {
  // runCommand blocks inside the dialog's own event loop, so this timer polls every 20 ms from
  // there until a folder dialog is the active modal.
  auto* timer = new QTimer;
  // The timer has no parent, so it stops itself and is freed by deleteLater once it has answered
  // one dialog.
  QObject::connect(timer, &QTimer::timeout, [timer, folder, caption] {
    auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!d) return;
    timer->stop();
    timer->deleteLater();
    *caption = d->windowTitle();
    if (folder.isEmpty()) {
      d->reject();
      return;
    }
    d->setDirectory(folder);
    test::ChooseFile(d, folder);
  });
  timer->start(20);
}

// Builds a season on disk before the program starts, opens it with "v00", and checks three things:
// the index rebuild leaves the data equal, the copy writes the folder, and a cancelled copy shows
// no box.
TEST(MaintenanceCommands, BackupAndRebuildFromTheMenu) {
  test::TempDir root, backup;
  const auto paths = config::SettingsPaths::Under(root.path());
  std::filesystem::create_directories(paths.dataDir());
  std::vector<std::string> before;
  {
    // `env` lives only in this block, so it is gone before the program opens the same data folder.
    test::LeagueEnv env(store::RealFileSystem(), paths.dataDir().string());
    test::BuildSeason(env);
    before = test::Describe(env.db);
  }
  test::ScriptedUserPort port;
  Program program(paths, &port);
  TMainForm* form = program.start();
  form->runCommand("v00");
  ASSERT_TRUE(program.league().CompetitionOpen());
  EXPECT_TRUE(form->action("kopiera1")->isEnabled());
  EXPECT_TRUE(form->action("indexbygg1")->isEnabled());

  form->runCommand("indexbygg1");
  EXPECT_EQ(form->emainstatusbar1->panelText(0),
            "indexbygger 01: 3 klasser, 7 lag, 3 speltider ...klart!!");
  EXPECT_EQ(form->datastatusbar->value(), QString::fromUtf8("Tävling: Korpen"));
  // The rebuild must leave the data unchanged: the description taken before the program started
  // must match.
  EXPECT_EQ(test::Describe(program.league()), before);

  QString caption;
  AnswerFolderDialog(QString::fromStdString(backup.str()), &caption);
  form->runCommand("kopiera1");
  EXPECT_EQ(caption, "kopiera till...");
  EXPECT_EQ(port.lastBoxUtf8(),
            "DuDiraRav nr.01 kopierad till " + backup.str() + " ..lyckad kopiering!!");
  EXPECT_TRUE(std::filesystem::exists(backup / "kv01.DAT"));
  EXPECT_TRUE(program.league().CompetitionOpen());

  // The tool button runs the same command; a cancelled folder dialog copies nothing.
  const size_t boxes = port.boxes.size();
  AnswerFolderDialog("", &caption);
  form->runCommand("tbKopiera");
  // The same count of boxes shows that the cancelled dialog produced no success or failure
  // message.
  EXPECT_EQ(port.boxes.size(), boxes);
  EXPECT_TRUE(program.league().CompetitionOpen());
}

}  // namespace
}  // namespace ligora::shell
