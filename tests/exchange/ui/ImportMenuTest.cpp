/*
 * Runs the import command from the main window on prepared folders. Empty data files are created
 * by a league environment, two import files are written into the text folder, and the program is
 * started with a scripted user port. A handler for the next file-list dialog selects every listed
 * file, moves them into the action list and presses OK. Before pressing OK it arms a timer that
 * finds the modal log preview and closes it. Afterwards the test checks the preview's title, the
 * remembered folder, and that the imported competition is open and passes its consistency check.
 */
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>

#include "exchange/ImportEnv.h"
#include "league/Check.h"
#include "shell/ui/Program.h"
#include "support/OnModal.h"
#include "support/ScriptedUserPort.h"
#include "support/TempDir.h"
#include "textfile/ui/TFileDlgActionForm.h"

namespace ligora::exchange::ui {
namespace {

// "&importera" from the main window: the real file-list dialog in the import/export folder, the
// files imported in code order, the log listing in a print preview window.
TEST(ImportMenu, ImportsTheChosenFilesAndShowsTheLog) {
  ligora::test::TempDir root;
  const auto paths = config::SettingsPaths::Under(root.path());
  std::filesystem::create_directories(paths.dataDir());
  std::filesystem::create_directories(paths.textDir());
  {
    ligora::test::LeagueEnv env(store::RealFileSystem(), paths.dataDir().string());
    env.start();
    env.createDataFiles();
    EXPECT_TRUE(env.db.ShutDown());
  }
  ligora::test::WriteFileBytes(paths.textDir() / "lag.txt",
                               test::ImportFileBytes("*Lag\n1,Tallby IF,DIV 1\n2,Öster,DIV 1\n"));
  ligora::test::WriteFileBytes(paths.textDir() / "bas.txt",
                               test::ImportFileBytes(test::kBaseLeague));

  ligora::test::ScriptedUserPort port;
  shell::Program program(paths, &port);
  shell::TMainForm* form = program.start();
  const char* shots = std::getenv("LIGORA_SCREENSHOTS");  // a folder for the windows' pictures
  std::vector<std::string> previewed;
  ligora::test::OnModal<textfile::ui::TFileDlgActionForm>(
      [&](textfile::ui::TFileDlgActionForm* dlg) {
        EXPECT_EQ(dlg->windowTitle(), "Import");
        EXPECT_EQ(dlg->folder(), paths.textDir().string());
        for (int i = 0; i < dlg->FileListBox1->count(); ++i)
          dlg->FileListBox1->item(i)->setSelected(true);
        // Include moves the selected files into the action list, which must hold both files with
        // the *Bas entry first, numbered 01.
        QTest::mouseClick(dlg->IncludeBtn, Qt::LeftButton);
        ASSERT_EQ(dlg->ActionFilesList->count(), 2);
        EXPECT_TRUE(dlg->ActionFilesList->item(0)->text().startsWith("01 *Bas"));
        if (shots) dlg->grab().save(QString(shots) + "/import-filelist.png");
        // The preview opens once the files are read.
        QTimer::singleShot(300, [&] {
          auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
          ASSERT_NE(preview, nullptr);
          if (shots) preview->grab().save(QString(shots) + "/import-log.png");
          previewed.push_back(preview->windowTitle().toStdString());
          // Rejecting ends the preview's modal loop, so the import command can return to the test.
          preview->reject();
        });
        QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
      });
  form->runCommand("importera");
  EXPECT_EQ(previewed, std::vector<std::string>{"importlogg"});
  // The folder the files were imported from becomes the stored import/export folder.
  EXPECT_EQ(program.settings().ixportDirPath(), paths.textDir());
  league::LeagueDb& db = program.league();
  ASSERT_TRUE(db.CompetitionOpen());
  EXPECT_EQ(db.UsedRecs(league::FileKind::KV), 2);
  // An empty list means the competition check found no problem.
  EXPECT_EQ(league::CheckCompetition(db), std::vector<std::string>{});
}

}  // namespace
}  // namespace ligora::exchange::ui
