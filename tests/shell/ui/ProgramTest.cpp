#include <gtest/gtest.h>

#include <QMenu>

#include "common/Cp1252.h"
#include "shell/ui/Program.h"
#include "support/ScriptedUserPort.h"
#include "support/TempDir.h"

namespace ligora::shell {
namespace {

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
    form->EditFormScale->setValue(150);
    program.shutdown();
  }
  {
    Program program(paths, &port);
    TMainForm* form = program.start();
    EXPECT_TRUE(program.league().DataFilesExist());
    EXPECT_EQ(form->formScale(), 150);
    EXPECT_EQ(form->selectMenu->actions().at(0)->text(), "vakant");
    EXPECT_EQ(program.settings().config().programDataDir(config::kProgramIndex),
              config::PathToAnsi(paths.dataDir()));
  }
  EXPECT_TRUE(port.boxes.empty()) << port.lastBoxUtf8();
}

}  // namespace
}  // namespace ligora::shell
