// arkiv > "spelfördela" in the program: the dialog, the draw and its file, the time in the
// status bar, the folder remembered.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <fstream>
#include <iterator>

#include "common/Cp1252.h"
#include "common/ui/QtText.h"
#include "league/CompetitionEdit.h"
#include "scheduling/ui/TLottnDlgForm.h"
#include "shell/ui/Program.h"
#include "support/ScriptedUserPort.h"
#include "support/TempDir.h"

namespace ligora::scheduling::ui {
namespace {

TEST(DrawMenu, SpelfordelaDrawsIntoTheFileOfTheDialog) {
  test::TempDir root;
  const auto paths = config::SettingsPaths::Under(root.path());
  test::ScriptedUserPort port;
  shell::Program program(paths, &port);
  shell::TMainForm* form = program.start();
  form->runCommand("skapanya1");
  league::LeagueDb& db = program.league();
  auto competition = league::CompetitionEdit::Begin(db, true);
  ASSERT_TRUE(competition);
  league::CompetitionForm f = competition->form();
  f.tvl = ansi("Höstserien");
  ASSERT_TRUE(competition->Confirm(f).stored);
  ASSERT_TRUE(db.CompetitionOpen());
  db.SetKlassDefaults();
  db.klass().setBet("Herrar");
  db.klass().setRoundCount(2);
  ASSERT_TRUE(db.PutKlass(true));
  const int32_t klass = db.ref(league::FileKind::Klass);
  for (int k = 0; k < 4; ++k) {
    db.SetKVDefaults();
    db.kv().setClassNdx(klass);
    ASSERT_TRUE(db.PutKV(true));
  }
  for (const char* d : {"2024-09-02 19:00", "2024-09-09 19:00", "2024-09-16 19:00"}) {
    db.SetGameDefaults();
    db.game().setDateTid(d);
    ASSERT_TRUE(db.PutGame(true));
  }
  form->UpdateMainState();
  ASSERT_TRUE(form->action("spelfrdela1")->isEnabled());

  const std::string out = root.str() + "/lottning/V1.LOT";
  std::filesystem::create_directories(root.path() / "lottning");
  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<TLottnDlgForm*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    shown = true;
    EXPECT_EQ(dlg->Edit6->text().toStdString(), paths.dataDir().string() + "/SPELDAG.LOT");
    EXPECT_EQ(dlg->Edit4->text(), "12");
    dlg->Edit6->setText(QString::fromStdString(out));
    dlg->okButton->click();
  });
  form->runCommand("spelfrdela1");
  ASSERT_TRUE(shown);

  std::ifstream in(out, std::ios::binary);
  const std::string file{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(file.rfind(ansi("; lottning av spelfördelning: ligora w64\r\n"), 0), 0u) << file;
  EXPECT_NE(file.find("; Antal matcher  12\r\n"), std::string::npos) << file;
  EXPECT_EQ(cp1252ToUtf8(program.messages().myMsg()).rfind("Lottningsarbete tid (mmm:ss) ", 0), 0u);
  EXPECT_EQ(program.settings().ixportDirPath(), root.path() / "lottning");
  EXPECT_FALSE(form->action("spelfrdela1")->isChecked());  // drawn, not yet imported
  for (const auto& b : port.boxes) ADD_FAILURE() << cp1252ToUtf8(b.text);
}

}  // namespace
}  // namespace ligora::scheduling::ui
