#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "common/Cp1252.h"
#include "registers/GameFixture.h"
#include "reports/ui/LeagueReportMenus.h"
#include "reports/ui/Tgridform.h"
#include "support/TempDir.h"

namespace ligora::reports::ui {
namespace {

struct TgridformTest : registers::test::GameFixture {
  test::TempDir dir;
  SeededRandom random{7};
  PdfPageState pages;
  QWidget owner;

  GridWindowEnv Env() {
    GridWindowEnv e;
    e.messages = &env.messages;
    e.clock = &env.clock;
    e.random = &random;
    e.pdfPages = &pages;
    e.creator = "LigoRW64.2024 240416";
    e.exportFolder = dir.str();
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
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(w->windowTitle(), QString::fromUtf8("visning: Åby & Co"));
  QAbstractItemModel* m = w->estringgrid->model();
  EXPECT_EQ(m->columnCount(), 5);
  EXPECT_EQ(m->data(m->index(1, 1)).toString(), QString::fromUtf8(" Åby <IF>   "));
  EXPECT_TRUE(m->data(m->index(0, 3), Qt::BackgroundRole).isValid());  // heading row
  EXPECT_FALSE(m->data(m->index(1, 3), Qt::BackgroundRole).isValid());
  EXPECT_EQ(w->estringgrid->columnWidth(1), w->grid().columnWidth(1));

  // A second window beside the first.
  Tgridform* w2 = Tgridform::ShowDisplay(&owner, DisplayGrid("andra"), Env());
  EXPECT_TRUE(w->isVisible() && w2->isVisible());

  QTest::mouseClick(w->bnJpg, Qt::LeftButton);
  EXPECT_EQ(w->StatusBar1->currentMessage(), QString::fromUtf8("ännu ej implementerat"));

  for (auto [button, name] :
       {std::pair{w->bnHtm, "v.htm"}, {w->bnXml, "v.xml"}, {w->bnPdf, "v.pdf"}}) {
    const std::string path = (dir / name).string();
    w->chooseFile = [&](ExportKind) { return std::optional<std::string>(path); };
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(std::filesystem::exists(path)) << name;
    EXPECT_TRUE(w->StatusBar1->currentMessage().startsWith("Import/export av")) << name;
  }
  EXPECT_TRUE(std::filesystem::exists(dir / "v.xsl"));
  EXPECT_NE(test::ReadFileBytes(dir / "v.htm").find("&Aring;by &lt;IF&gt;"), std::string::npos);
  // Cancelling the save dialog writes nothing.
  w->chooseFile = [](ExportKind) { return std::optional<std::string>(); };
  std::filesystem::remove(dir / "v.htm");
  QTest::mouseClick(w->bnHtm, Qt::LeftButton);
  EXPECT_FALSE(std::filesystem::exists(dir / "v.htm"));

  if (const char* shots = std::getenv("LIGORA_SCREENSHOTS")) {
    w->resize(700, 400);
    w->grab().save(QString::fromUtf8(shots) + "/tgridform.png");
  }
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
  ReportWriter writer(env.messages, env.clock);
  LeagueReportMenus menus({&owner, db, env.messages, progress, env.clock, random, writer,
                           [] { return DefaultPrintSetting(); }, [this] { return dir.str(); },
                           [] { return 100; }, "LigoRW64.2024 240416"});
  // The pick list: "&Alla", then OK.
  int picks = 0;
  auto* timer = new QTimer(&owner);
  QObject::connect(timer, &QTimer::timeout, [&] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      ++picks;
      if (auto* all = d->findChild<QPushButton*>("allbtn"); all && all->isEnabled()) all->click();
      d->findChild<QPushButton*>("okBtn")->click();
    }
  });
  timer->start(20);
  Tgridform* w = menus.Show(LeagueReport::Laglista);
  timer->stop();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(picks, 1);
  EXPECT_TRUE(w->windowTitle().startsWith("LigoRW64: laglista klassvis: Korpen "));
  bool found = false;
  for (int r = 0; r < w->grid().rowCount(); ++r)
    found |= w->grid().cell(1, r) == " Alfa   ";  // the lower-case option re-capitalises
  EXPECT_TRUE(found);
  if (const char* shots = std::getenv("LIGORA_SCREENSHOTS")) {
    w->resize(760, 520);
    w->grab().save(QString::fromUtf8(shots) + "/laglista.png");
  }
  w->close();
}

}  // namespace
}  // namespace ligora::reports::ui
