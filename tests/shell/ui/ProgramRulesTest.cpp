// "arkiv > tabellregler" from the main window: there only with a competition, and the rules
// chosen in it kept beside the competition's files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <fstream>
#include <sstream>

#include "league/StandingsRulesFile.h"
#include "shell/ui/Program.h"
#include "support/ScriptedUserPort.h"
#include "support/TempDir.h"

namespace ligora::shell {
namespace {

// The rules menu item stays disabled after the data files alone are made. It turns on only once a
// competition with its files and a class exists. Choosing it opens the rules dialog modally, and
// the rule added there is saved to the competition's rules file.
TEST(ProgramRules, MenuOpensTheRulesDialogOfTheOpenCompetition) {
  test::TempDir root;
  test::ScriptedUserPort port;
  Program program(config::SettingsPaths::Under(root.path()), &port);
  TMainForm* form = program.start();
  form->runCommand("skapanya1");
  form->UpdateMainState();
  EXPECT_FALSE(form->action("tabellregler1")->isEnabled());
  league::LeagueDb& db = program.league();
  int32_t n = 0;
  db.SetInfoDefaults();
  db.info().setTvl("Korpen");
  // WriteCompetition sets n to the competition's number, which later names the rules file that is
  // read back.
  ASSERT_TRUE(db.WriteCompetition(true, n));
  ASSERT_TRUE(db.CreateCompetitionFiles(n));
  db.SetKlassDefaults();
  db.klass().setBet("HERRAR");
  ASSERT_TRUE(db.PutKlass(true));
  form->UpdateMainState();
  ASSERT_TRUE(form->action("tabellregler1")->isEnabled());
  EXPECT_EQ(form->action("tabellregler1")->text(), "tabellregler");

  bool shown = false;
  // runCommand blocks in the dialog's modal loop, so the checks are queued on a zero timer and run
  // inside that loop. shown proves they ran, because a failed ASSERT_NE returns only from the
  // lambda.
  QTimer::singleShot(0, [&] {
    QWidget* w = QApplication::activeModalWidget();
    ASSERT_NE(w, nullptr);
    shown = true;
    EXPECT_EQ(w->objectName(), "TStandingsRulesDlg");
    if (const char* dir = std::getenv("LIGORA_SCREENSHOTS"))
      w->grab().save(QString::fromUtf8(dir) + "/program-tabellregler.png");
    auto* box = w->findChild<QComboBox*>("cbNyRegel");
    // The expected file lists "vinster" after "malskillnad", which this test never adds itself.
    box->setCurrentIndex(box->findText("vinster"));
    w->findChild<QPushButton*>("btnLaggTill")->click();
    w->findChild<QPushButton*>("okButton")->click();
    EXPECT_FALSE(w->isVisible());
  });
  form->runCommand("tabellregler1");
  EXPECT_TRUE(shown);
  // The file is read in binary mode so that line endings are compared byte for byte.
  std::ifstream in(league::DataFilePath(db.dataDir(), league::StandingsRulesFileName(n)),
                   std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "ligora-tabellregler 1\nmalskillnad,vinster\n");
  program.shutdown();
}

}  // namespace
}  // namespace ligora::shell
