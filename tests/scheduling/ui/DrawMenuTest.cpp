// arkiv > "spelfördela" in the program: the dialog, the draw and its file, the time in the
// status bar, the folder remembered.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <cstdlib>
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
void StartWithLeague(shell::Program& program, shell::TMainForm*& form, const char* klassName,
                     int rounds, std::vector<const char*> teams,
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

struct DrawMenu : ::testing::Test {
  test::TempDir root;
  config::SettingsPaths paths = config::SettingsPaths::Under(root.path());
  test::ScriptedUserPort port;
  shell::Program program{paths, &port};
  shell::TMainForm* form = nullptr;

  void League(const char* klassName, int rounds, std::vector<const char*> teams,
              std::vector<const char*> dateTids) {
    StartWithLeague(program, form, klassName, rounds, teams, dateTids);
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
  port.answers = {Answer::No};  // the file is left for later
  form->runCommand("spelfrdela1");
  ASSERT_TRUE(shown);

  std::ifstream in(out, std::ios::binary);
  const std::string file{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(file.rfind(ansi("; lottning av spelfördelning: ligora w64\r\n"), 0), 0u) << file;
  EXPECT_NE(file.find("; Antal matcher  12\r\n"), std::string::npos) << file;
  EXPECT_EQ(cp1252ToUtf8(program.messages().myMsg()).rfind("Lottningsarbete tid (mmm:ss) ", 0), 0u);
  EXPECT_EQ(program.settings().ixportDirPath(), root.path() / "lottning");
  EXPECT_FALSE(form->action("spelfrdela1")->isChecked());  // drawn, not yet imported
  // One box: the counts and the offer to import, answered No.
  ASSERT_EQ(port.boxes.size(), 1u);
  EXPECT_EQ(cp1252ToUtf8(port.boxes[0].caption), "spelfördelning");
  // Three dates for four teams: 6 of the 12 matches fit.
  EXPECT_EQ(port.lastBoxUtf8().rfind("6 matcher fick en speltid, 6 väntar i ändrtider", 0), 0u)
      << port.lastBoxUtf8();
  EXPECT_TRUE(port.answers.empty());
  EXPECT_EQ(program.league().game().gCount(), 0);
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
  port.answers = {Answer::No};  // after the list: the file is left for later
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
  ASSERT_EQ(port.boxes.size(), 1u);
  EXPECT_EQ(port.lastBoxUtf8().rfind("4 matcher fick en speltid, 2 väntar i ändrtider", 0), 0u)
      << port.lastBoxUtf8();
}

// With the program's own boxes: after the draw the box gives the counts and Ja imports the
// file at once, with the import's log; the play times then hold the matches. A second draw
// offers the same, and the import asks before it replaces the schedule, Nej focused.
TEST(DrawMenuBoxes, JaImportsTheFileAndASecondImportAsksBeforeReplacing) {
  test::TempDir root;
  const config::SettingsPaths paths = config::SettingsPaths::Under(root.path());
  shell::Program program{paths};  // real message boxes
  shell::TMainForm* form = nullptr;
  StartWithLeague(program, form, "Damer", 1, {"Smashers", "Bollkrok", "Fjädern", "Nätet"},
                  {"2024-09-02 19:00", "2024-09-09 19:00"});
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  const char* shots = std::getenv("LIGORA_SCREENSHOTS");
  auto shoot = [&](QWidget* w, const char* name) {
    if (shots) w->grab().save(QString::fromUtf8(shots) + "/" + name);
  };

  struct Seen {
    QString offer, replace, replaceDefault;
    int logs = 0;
  };
  // Drives whatever modal window comes: the dialog (OK), the box after the draw (Ja), the
  // replace question (Enter: its default), the log (closed).
  auto drive = [&](Seen& seen, QTimer& timer, const char* prefix) {
    QObject::connect(&timer, &QTimer::timeout, [&, prefix] {
      QWidget* w = QApplication::activeModalWidget();
      if (auto* dlg = qobject_cast<TLottnDlgForm*>(w)) {
        dlg->okButton->click();
      } else if (auto* box = qobject_cast<QMessageBox*>(w)) {
        const QString text = box->text();
        const QString def = box->defaultButton() ? box->defaultButton()->text() : QString();
        if (box->windowTitle() == QString::fromUtf8("spelfördelning")) {
          seen.offer = text;
          shoot(box, (std::string(prefix) + "-after-draw-box.png").c_str());
          box->button(QMessageBox::Yes)->click();
        } else {
          seen.replace = text;
          seen.replaceDefault = def;
          shoot(box, (std::string(prefix) + "-replace-question.png").c_str());
          QTest::keyClick(box, Qt::Key_Return);
        }
      } else if (auto* log = qobject_cast<QPrintPreviewDialog*>(w)) {
        ++seen.logs;
        shoot(log, (std::string(prefix) + "-import-log.png").c_str());
        log->reject();
      }
    });
    timer.start(20);
  };

  Seen first;
  {
    QTimer timer;
    drive(first, timer, "draw1");
    form->runCommand("spelfrdela1");
  }
  // Two dates for four teams: four matches get a play time, two wait.
  EXPECT_TRUE(first.offer.startsWith(
      QString::fromUtf8("4 matcher fick en speltid, 2 väntar i ändrtider (\"Ändrtid…\").\n"
                        "Speltiderna visar matcherna först när filen är importerad.\n\nFilen: \"")))
      << first.offer.toStdString();
  EXPECT_TRUE(first.offer.endsWith(QString::fromUtf8("SPELDAG.LOT\"\n\nImportera filen nu?")))
      << first.offer.toStdString();
  EXPECT_EQ(first.logs, 1);
  EXPECT_TRUE(first.replace.isEmpty());  // nothing drawn before: nothing to replace
  league::LeagueDb& db = program.league();
  int32_t ref = 0;
  ASSERT_TRUE(db.FindGame(league::kFindKey, "2024-09-02 19:00", ref));
  EXPECT_EQ(db.game().gCount(), 2);
  EXPECT_TRUE(db.FindGame(league::kFindKey, ansi("Ändrtid003"), ref));
  EXPECT_TRUE(form->action("spelfrdela1")->isChecked());
  EXPECT_EQ(cp1252ToUtf8(program.messages().myMsg()).rfind("Lottningsarbete tid (mmm:ss) ", 0), 0u)
      << cp1252ToUtf8(program.messages().myMsg());

  // Again: the placeholders just imported are no play times of the new draw; the import asks.
  Seen second;
  {
    QTimer timer;
    drive(second, timer, "draw2");
    form->runCommand("spelfrdela1");
  }
  EXPECT_TRUE(second.offer.startsWith(QString::fromUtf8("4 matcher fick en speltid, 2 väntar")))
      << second.offer.toStdString();
  EXPECT_EQ(
      second.replace,
      QString::fromUtf8("Filen innehåller spelfördelning. Den gamla lottningen förstörs. OK?"));
  EXPECT_EQ(second.replaceDefault, "&Nej");
  EXPECT_EQ(second.logs, 1);
  EXPECT_EQ(cp1252ToUtf8(program.messages().myMsg()),
            "Lottningen lämnades som den var: filens matcher importerades inte.");
  ASSERT_TRUE(db.FindGame(league::kFindKey, "2024-09-02 19:00", ref));
  EXPECT_EQ(db.game().gCount(), 2);
}

TEST(UnplacedForm, AListWithoutMatchesSaysEveryMatchGotAPlayTime) {
  test::ScriptedUserPort port;
  Messages messages(port);
  SystemClock clock;
  print::ReportWriter writer(messages, clock);
  TUnplacedForm w(nullptr, UnplacedReport{}, writer, {}, 100);
  EXPECT_EQ(w.lblSummary->text(), "Alla matcher fick en speltid.");
  EXPECT_TRUE(w.tvMatches->isHidden());
  EXPECT_FALSE(w.printButton->isEnabled());
}

}  // namespace
}  // namespace ligora::scheduling::ui
