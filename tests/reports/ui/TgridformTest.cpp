/*
 * Tests the grid display window and the league-report menu commands that open it, under a Qt
 * application. Modal dialogs are answered by a timer that polls the active modal widget while the
 * call that opened them waits. The fixture gives every window the same environment: messages,
 * clock, seeded random, PDF page state, a creator text and an export folder, and it records each
 * folder an export later chooses. The first test fills a window cell by cell, opens a second
 * beside it and drives each export button through a replaced file chooser. The others go from the
 * menu's pick list to a display, and on to calendar files and the stored calendar length.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "common/Cp1252.h"
#include "config/LigoraIni.h"
#include "config/SettingsPaths.h"
#include "registers/GameFixture.h"
#include "reports/ui/LeagueReportMenus.h"
#include "reports/ui/TIcalDlg.h"
#include "reports/ui/Tgridform.h"
#include "support/Ical.h"
#include "support/TempDir.h"

namespace ligora::reports::ui {
namespace {

struct TgridformTest : registers::test::GameFixture {
  test::TempDir dir;
  SeededRandom random{7};
  PdfPageState pages;
  QWidget owner;
  std::vector<std::string> stored;  // the folders an export stored

  GridWindowEnv Env() {
    GridWindowEnv e;
    e.messages = &env.messages;
    e.clock = &env.clock;
    e.random = &random;
    e.pdfPages = &pages;
    e.creator = "LigoRW64.2024 240416";
    e.exportFolder = dir.str();
    // Each folder an export reports as chosen is appended to stored, so the tests can count and
    // compare them.
    e.exportFolderChosen = [this](const std::string& folder) { stored.push_back(folder); };
    return e;
  }
};

TEST_F(TgridformTest, ShowsTheCellsAndExportsWithoutBlocking) {
  Tgridform* w = Tgridform::OpenGrid(&owner, ansi("visning: Åby & Co"), Env());
  w->PutCell("LgNr");
  w->EndRow("Lagnamn");
  w->PutCell("   1");
  w->EndRow(ansi("Åby <IF>"));
  w->ShowGrid();
  EXPECT_TRUE(w->isVisible());
  // Showing the grid leaves no override cursor set.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(w->windowTitle(), QString::fromUtf8("visning: Åby & Co"));
  QAbstractItemModel* m = w->estringgrid->model();
  EXPECT_EQ(m->columnCount(), 5);
  // The row's closing text lands in column 1, padded with a leading blank and trailing blanks.
  EXPECT_EQ(m->data(m->index(1, 1)).toString(), QString::fromUtf8(" Åby <IF>   "));
  // Only the first, heading row carries a background colour.
  EXPECT_TRUE(m->data(m->index(0, 3), Qt::BackgroundRole).isValid());  // heading row
  EXPECT_FALSE(m->data(m->index(1, 3), Qt::BackgroundRole).isValid());
  EXPECT_EQ(w->estringgrid->columnWidth(1), w->grid().columnWidth(1));

  // A second window beside the first.
  Tgridform* w2 = Tgridform::ShowDisplay(&owner, DisplayGrid("andra"), Env());
  EXPECT_TRUE(w->isVisible() && w2->isVisible());

  QTest::mouseClick(w->bnJpg, Qt::LeftButton);
  // The jpg button only puts a message in the status bar and writes no file.
  EXPECT_EQ(w->StatusBar1->currentMessage(), QString::fromUtf8("ännu ej implementerat"));

  // Each export starts its dialog where the one before went.
  std::filesystem::create_directory(dir / "ut");
  std::vector<std::string> starts;
  for (auto [button, name] :
       {std::pair{w->bnHtm, "ut/v.htm"}, {w->bnXml, "ut/v.xml"}, {w->bnPdf, "ut/v.pdf"}}) {
    const std::string path = (dir / name).string();
    w->chooseFile = [&](const textfile::FileDialogRequest& r) {
      starts.push_back(r.folder);
      return std::optional<std::string>(path);
    };
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(std::filesystem::exists(path)) << name;
    EXPECT_TRUE(w->StatusBar1->currentMessage().startsWith("Import/export av")) << name;
  }
  // The first dialog opens in the export folder from Env; each later one opens where the previous
  // export went.
  EXPECT_EQ(starts,
            (std::vector<std::string>{dir.str(), (dir / "ut").string(), (dir / "ut").string()}));
  EXPECT_EQ(stored, (std::vector<std::string>(3, (dir / "ut").string())));
  // An .xsl file named after the export ends up beside the others.
  EXPECT_TRUE(std::filesystem::exists(dir / "ut" / "v.xsl"));
  // The HTML export writes Å and the angle brackets as entities.
  EXPECT_NE(test::ReadFileBytes(dir / "ut" / "v.htm").find("&Aring;by &lt;IF&gt;"),
            std::string::npos);
  // Cancelling the save dialog writes nothing.
  w->chooseFile = [](const textfile::FileDialogRequest&) { return std::optional<std::string>(); };
  std::filesystem::remove(dir / "ut" / "v.htm");
  QTest::mouseClick(w->bnHtm, Qt::LeftButton);
  EXPECT_FALSE(std::filesystem::exists(dir / "ut" / "v.htm"));
  // A cancelled dialog stores no folder either.
  EXPECT_EQ(stored.size(), 3u);

  if (const char* shots = std::getenv("LIGORA_SCREENSHOTS")) {
    w->resize(700, 400);
    w->grab().save(QString::fromUtf8(shots) + "/tgridform.png");
  }
  // Closing the first window leaves the second open.
  QTest::mouseClick(w->BitBtn1, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(w2->isVisible());
  w2->close();
}

// The menu command on a league: the picks, then a window of the display.
TEST_F(TgridformTest, MenuCommandShowsTheTeamListOfThePickedClasses) {
  ASSERT_TRUE(Add("2024-09-02 18:00", {{1, alfa, beta}}));
  GiveResult(GameRecOf("2024-09-02 18:00"), 1, 3, 1);
  Progress progress(env.messages);
  print::ReportWriter writer(env.messages, env.clock);
  LeagueReportMenus menus({&owner, db, env.messages, progress, env.clock, random, writer,
                           [] { return print::DefaultPrintSetting(); },
                           [this] { return dir.str(); }, [] { return 100; },
                           "LigoRW64.2024 240416"});
  // The pick list: "&Alla", then OK.
  int picks = 0;
  // The pick dialog is modal and blocks Show, so a timer answers it every 20 ms from inside its
  // event loop.
  auto* timer = new QTimer(&owner);
  QObject::connect(timer, &QTimer::timeout, [&] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      ++picks;
      // Presses "&Alla" only when present and enabled, then OK.
      if (auto* all = d->findChild<QPushButton*>("allbtn"); all && all->isEnabled()) all->click();
      d->findChild<QPushButton*>("okBtn")->click();
    }
  });
  timer->start(20);
  Tgridform* w = menus.Show(LeagueReport::Laglista);
  timer->stop();
  ASSERT_NE(w, nullptr);
  // The team list asks for its picks exactly once.
  EXPECT_EQ(picks, 1);
  EXPECT_TRUE(w->windowTitle().startsWith("LigoRW64: laglista klassvis: Korpen "));
  bool found = false;
  for (int r = 0; r < w->grid().rowCount(); ++r)
    found |= w->grid().cell(1, r) == " Alfa   ";  // the lower-case option re-capitalises
  EXPECT_TRUE(found);
  EXPECT_TRUE(w->bnIcal->isHidden());  // calendars belong to the team schedule
  if (const char* shots = std::getenv("LIGORA_SCREENSHOTS")) {
    w->resize(760, 520);
    w->grab().save(QString::fromUtf8(shots) + "/laglista.png");
  }
  w->close();
}

// "ical" on the team schedule display: the folder and length asked, one file per team chosen,
// the length stored, and the play time that cannot be a calendar event named.
TEST_F(TgridformTest, IcalWritesTheCalendarsOfTheTeamsShown) {
  ASSERT_TRUE(Add("2024-09-02 18:00", {{1, alfa, beta}}));
  GiveResult(GameRecOf("2024-09-02 18:00"), 1, 3, 1);
  // A play time that is no date, stored before the play-time form refused such a text.
  ASSERT_TRUE(Add("2024-09-16 18:00", {{1, alfa, gamma}}));
  {
    // The game is deleted and stored again with a date text that cannot be parsed, so one play
    // time cannot become an event.
    const int32_t week = GameRecOf("2024-09-16 18:00");
    ASSERT_TRUE(db.DeleteGame(league::kByNumber, "", week, false));
    db.game().setDateTid("VECKA 38");
    ASSERT_TRUE(db.PutGame(false));
  }
  Progress progress(env.messages);
  print::ReportWriter writer(env.messages, env.clock);
  LeagueReportMenus menus({&owner, db, env.messages, progress, env.clock, random, writer,
                           [] { return print::DefaultPrintSetting(); },
                           [this] { return dir.str(); }, [] { return 100; },
                           "LigoRW64.2024 240416"});
  const std::string out = (dir / "kalendrar").string();
  std::filesystem::create_directory(out);
  const char* shots = std::getenv("LIGORA_SCREENSHOTS");
  QString boxText;
  int dialogs = 0;
  // Whatever window is modal: the team pick list ("&Alla", OK), the ical dialog, the result box.
  auto* timer = new QTimer(&owner);
  // A QMessageBox is also a QDialog, so the specific kinds are tried before the general pick-list
  // branch.
  QObject::connect(timer, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* ical = qobject_cast<TIcalDlg*>(modal)) {
      ++dialogs;
      // The dialog starts in the export folder with the 90-minute default.
      EXPECT_EQ(ical->folder(), dir.str());  // the export folder
      EXPECT_EQ(ical->minutes(), 90);
      ical->edKatalog->setText(QString::fromStdString(out));
      ical->edMinuter->setValue(75);
      if (shots) ical->grab().save(QString::fromUtf8(shots) + "/ical-dialog.png");
      QTest::mouseClick(ical->okButton, Qt::LeftButton);
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      boxText = box->text();
      box->accept();
    } else if (auto* d = qobject_cast<QDialog*>(modal)) {
      if (auto* all = d->findChild<QPushButton*>("allbtn"); all && all->isEnabled()) all->click();
      d->findChild<QPushButton*>("okBtn")->click();
    }
  });
  timer->start(20);
  Tgridform* w = menus.Show(LeagueReport::Lagspelprogram);
  ASSERT_NE(w, nullptr);
  ASSERT_FALSE(w->bnIcal->isHidden());
  QTest::mouseClick(w->bnIcal, Qt::LeftButton);
  timer->stop();
  EXPECT_EQ(dialogs, 1);

  // The two files are Alfa's and Beta's, each holding only the match on 2024-09-02, because the
  // "VECKA 38" match is left out.
  EXPECT_TRUE(w->StatusBar1->currentMessage().startsWith("ical: 2 kalenderfiler, 2 matcher till "))
      << w->StatusBar1->currentMessage().toStdString();
  EXPECT_TRUE(boxText.contains("match 2 \"VECKA 38\": tiden kan inte l")) << boxText.toStdString();
  // Gamma keeps no event once its only match is left out, so it joins Delta and Epsilon among the
  // teams without a file.
  EXPECT_TRUE(boxText.contains("Utan matcher att visa (ingen fil):\nGamma\nDelta\nEpsilon"))
      << boxText.toStdString();
  // The window's next export starts in the folder the calendars went to.
  std::string start;
  w->chooseFile = [&](const textfile::FileDialogRequest& r) {
    start = r.folder;
    return std::optional<std::string>();
  };
  QTest::mouseClick(w->bnHtm, Qt::LeftButton);
  // The calendar folder becomes the start of the window's next export.
  EXPECT_EQ(start, out);
  const test::IcsRead alfaFile = test::ReadIcsFile(std::filesystem::path(out) / "0001 Alfa.ics");
  EXPECT_EQ(alfaFile.errors, std::vector<std::string>{});
  ASSERT_EQ(alfaFile.events.size(), 1u);
  EXPECT_EQ(alfaFile.events[0].summary, "Alfa – Beta");
  EXPECT_EQ(alfaFile.events[0].minutes, 75);
  EXPECT_NE(alfaFile.events[0].description.find("Resultat: 3-1"), std::string::npos);
  // The chosen length of 75 minutes is saved to the settings file.
  EXPECT_EQ(
      config::LigoraIni::Load(config::LigoraIni::PathIn(config::SettingsPaths::FromEnvironment()))
          .calendarMinutes(),
      75);
  if (shots) {
    w->resize(760, 520);
    w->grab().save(QString::fromUtf8(shots) + "/lagspelprogram-ical.png");
  }
  // Removing the settings file keeps the stored 75 from reaching later tests.
  std::filesystem::remove(config::LigoraIni::PathIn(config::SettingsPaths::FromEnvironment()));
  w->close();
}

}  // namespace
}  // namespace ligora::reports::ui
