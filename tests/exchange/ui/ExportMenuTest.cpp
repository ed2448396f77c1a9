/*
 * Drives the export commands end to end through the application shell. A league is built on disk
 * with a test environment, and the program is started on the same folders with a scripted user
 * port. Menu commands are then run on the main window while a handler answers the next modal save
 * dialog. The written file is compared with a reference file from its first record marker on. The
 * settings are checked for the remembered import/export folder, both after a save and after a
 * cancelled dialog.
 */
#include <gtest/gtest.h>

#include <QFileDialog>

#include "common/Cp1252.h"
#include "exchange/ExportLeague.h"
#include "exchange/LeagueExport.h"
#include "shell/ui/Program.h"
#include "support/OnModal.h"
#include "support/ScriptedUserPort.h"
#include "support/TempDir.h"

namespace ligora::exchange::ui {
namespace {

// The export reached from the menu, through the real save dialog, into the import/export folder.
TEST(ExportMenu, ExportsFromTheMainWindow) {
  ligora::test::TempDir root;
  const auto paths = config::SettingsPaths::Under(root.path());
  std::filesystem::create_directories(paths.dataDir());
  {
    ligora::test::LeagueEnv env(store::RealFileSystem(), paths.dataDir().string());
    test::BuildExportLeague(env, /*gemen=*/false, /*lottad=*/true);
    // The environment's database is shut down, and the environment destroyed at the end of this
    // block, before the program opens the same data folder.
    ASSERT_TRUE(env.db.ShutDown());
  }
  ligora::test::ScriptedUserPort port;
  shell::Program program(paths, &port);
  shell::TMainForm* form = program.start();
  for (const ExportCommand& c : kExportCommands)
    EXPECT_FALSE(form->action(c.menuItem)->isEnabled());
  form->runCommand("v00");
  // Every export command starts disabled and is enabled only after "v00" has run; the streamed
  // name tells which command failed.
  for (const ExportCommand& c : kExportCommands)
    EXPECT_TRUE(form->action(c.menuItem)->isEnabled()) << c.name;

  const std::string target = (root / "ut" / "lagen.kvw").string();
  std::filesystem::create_directories(root / "ut");
  std::string startFolder;
  ligora::test::OnModal<QFileDialog>([&](QFileDialog* dlg) {
    EXPECT_EQ(dlg->windowTitle(), "Spara fil som...");
    startFolder = dlg->directory().absolutePath().toStdString();
    ligora::test::ChooseFile(dlg, QString::fromStdString(target));
  });
  form->runCommand("lag1");
  // With no import/export folder stored yet, the dialog opens in the text folder.
  EXPECT_EQ(startFolder, paths.textDir().string());  // no folder stored yet
  const std::string written = ligora::test::ReadFileBytes(target);
  const std::string fixture =
      ligora::test::ReadFileBytes(std::string(LIGORA_FIXTURES) + "/exchange/lag.kvw");
  // The date lines hold the real time; the records are the reference file's.
  auto records = [](const std::string& s) { return s.substr(s.find("*Lag")); };
  // records would throw std::out_of_range if "*Lag" were missing, since find then returns npos;
  // this assert stops the test before that happens.
  ASSERT_NE(written.find("*Lag"), std::string::npos);
  EXPECT_EQ(records(written), records(fixture));
  // rfind starting at position 0 can only match at the start, so this checks that the file begins
  // with that header line.
  EXPECT_EQ(written.rfind("; LigoRW64.2024 240416\r\n", 0), 0u);
  EXPECT_EQ(form->emainstatusbar1->panelText(0).left(17), "Import/export av ");
  // The folder of the chosen file becomes the stored import/export folder.
  EXPECT_EQ(program.settings().ixportDirPath(), root.path() / "ut");

  // Cancelled: nothing written, the folder stays.
  ligora::test::OnModal<QFileDialog>([](QFileDialog* dlg) { dlg->reject(); });
  form->runCommand("freningen1");
  EXPECT_EQ(program.settings().ixportDirPath(), root.path() / "ut");
  EXPECT_FALSE(std::filesystem::exists(root / "ut" / "tavling.kvw"));
  program.shutdown();
}

}  // namespace
}  // namespace ligora::exchange::ui
