// arkiv > "spelfördela" in the program: the dialog, the draw and its file, the time in the
// status bar, the folder remembered.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <fstream>
#include <iterator>

#include "common/Cp1252.h"
#include "common/ui/QtText.h"
#include "league/CompetitionEdit.h"
#include "scheduling/ui/TLottnDlgForm.h"
#include "scheduling/ui/TUnplacedForm.h"
#include "shell/ui/Program.h"
#include "support/OnModal.h"
#include "support/ScriptedUserPort.h"
#include "support/TempDir.h"

namespace ligora::scheduling::ui {
namespace {

// The program with a new competition "Höstserien" of one class and its play times.
struct DrawMenu : ::testing::Test {
  test::TempDir root;
  config::SettingsPaths paths = config::SettingsPaths::Under(root.path());
  test::ScriptedUserPort port;
  shell::Program program{paths, &port};
  shell::TMainForm* form = nullptr;

  void League(const char* klassName, int rounds, std::vector<const char*> teams,
              std::vector<const char*> dateTids) {
    form = program.start();
    form->runCommand("skapanya1");
    league::LeagueDb& db = program.league();
    auto competition = league::CompetitionEdit::Begin(db, true);
    ASSERT_TRUE(competition);
    league::CompetitionForm f = competition->form();
    f.tvl = ansi("Höstserien");
    ASSERT_TRUE(competition->Confirm(f).stored);
    ASSERT_TRUE(db.CompetitionOpen());
    db.SetKlassDefaults();
    db.klass().setBet(klassName);
    db.klass().setRoundCount(rounds);
    ASSERT_TRUE(db.PutKlass(true));
    const int32_t klass = db.ref(league::FileKind::Klass);
    for (const char* name : teams) {
      db.SetKVDefaults();
      db.kv().setKlubb(ansi(name));
      db.kv().setClassNdx(klass);
      ASSERT_TRUE(db.PutKV(true));
    }
    for (const char* d : dateTids) {
      db.SetGameDefaults();
      db.game().setDateTid(d);
      ASSERT_TRUE(db.PutGame(true));
    }
    form->UpdateMainState();
  }
};

TEST_F(DrawMenu, SpelfordelaDrawsIntoTheFileOfTheDialog) {
  League("Herrar", 2, {"Alfa", "Beta", "Gamma", "Delta"},
         {"2024-09-02 19:00", "2024-09-09 19:00", "2024-09-16 19:00"});
  ASSERT_FALSE(HasFatalFailure());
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

// With "lista ej placerade matcher" ticked the draw ends in the window of the matches left in
// placeholders, per class with teams and reasons; "skriv ut" prints it ("PDF-fil" asks for the
// file).
TEST_F(DrawMenu, TheTickedBoxListsTheUnplacedMatchesAndPrintsThem) {
  // Two dates for four teams: two of the six matches are left, each team on both dates.
  League("Damer", 1, {"Smashers", "Bollkrok", "Fjädern", "Nätet"},
         {"2024-09-02 19:00", "2024-09-09 19:00"});
  ASSERT_FALSE(HasFatalFailure());

  const QString pdf = QString::fromStdString((root.path() / "ej_placerade.pdf").string());
  bool ticked = false, listed = false, printed = false;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    QWidget* w = QApplication::activeModalWidget();
    if (auto* dlg = qobject_cast<TLottnDlgForm*>(w); dlg && !ticked) {
      ticked = true;
      EXPECT_FALSE(dlg->CheckBoxUnplaced->isChecked());
      EXPECT_EQ(dlg->CheckBoxUnplaced->text(), "lista ej placerade matcher");
      dlg->CheckBoxUnplaced->setChecked(true);
      dlg->okButton->click();
    } else if (auto* files = qobject_cast<QFileDialog*>(w)) {
      test::ChooseFile(files, pdf);
    } else if (auto* list = qobject_cast<TUnplacedForm*>(w); list && !listed) {
      listed = true;
      EXPECT_EQ(list->lblSummary->text(), "2 matcher fick ingen speltid.");
      ASSERT_EQ(list->tvMatches->topLevelItemCount(), 1);
      const QTreeWidgetItem* damer = list->tvMatches->topLevelItem(0);
      EXPECT_EQ(damer->text(0), "Damer");
      ASSERT_EQ(damer->childCount(), 2);
      const QTreeWidgetItem* m = damer->child(0);
      EXPECT_EQ(m->text(0), QString::fromUtf8("Ändrtid003"));
      EXPECT_EQ(m->text(1) + " - " + m->text(2), QString::fromUtf8("1 Smashers - 4 Nätet"));
      EXPECT_EQ(m->text(3),
                QString::fromUtf8("Lag 1 Smashers och lag 4 Nätet har inget ledigt datum kvar"));
      // Not from inside this timer's slot: it would not fire for the file dialog.
      QTimer::singleShot(0, list, [&, list] {
        list->printButton->click();  // the file dialog, then the report
        printed = QFileInfo::exists(pdf);
        list->closeButton->click();
      });
    }
  });
  timer.start(20);
  form->runCommand("spelfrdela1");
  timer.stop();
  ASSERT_TRUE(ticked);
  ASSERT_TRUE(listed);
  ASSERT_TRUE(printed);

  QProcess text;
  text.start("pdftotext", {"-layout", pdf, "-"});
  ASSERT_TRUE(text.waitForFinished(60000));
  const QString page = QString::fromUtf8(text.readAllStandardOutput()).simplified();
  for (const char* line :
       {"Ej placerade matcher", "Höstserien", "2 matcher fick ingen speltid.", "Damer Matcher: 2",
        "ändrtid hemmalag bortalag", "Ändrtid003 1 Smashers 4 Nätet",
        "Lag 1 Smashers och lag 4 Nätet har inget ledigt datum kvar",
        "Ändrtid003 2 Bollkrok 3 Fjädern"})
    EXPECT_TRUE(page.contains(QString::fromUtf8(line))) << line << "\n" << page.toStdString();
  for (const auto& b : port.boxes) ADD_FAILURE() << cp1252ToUtf8(b.text);
}

TEST(UnplacedForm, AListWithoutMatchesSaysEveryMatchGotAPlayTime) {
  test::ScriptedUserPort port;
  Messages messages(port);
  SystemClock clock;
  reports::ReportWriter writer(messages, clock);
  TUnplacedForm w(nullptr, UnplacedReport{}, writer, {}, 100);
  EXPECT_EQ(w.lblSummary->text(), "Alla matcher fick en speltid.");
  EXPECT_TRUE(w.tvMatches->isHidden());
  EXPECT_FALSE(w.printButton->isEnabled());
}

}  // namespace
}  // namespace ligora::scheduling::ui
