// The menu "visningar" of the running program: pick list, then a display window beside the
// main window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "reports/ui/Tgridform.h"
#include "shell/ui/Application.h"
#include "shell/ui/Program.h"
#include "support/ScriptedUserPort.h"
#include "support/TempDir.h"

namespace ligora::shell {
namespace {

TEST(ProgramReports, VisningarOpensAGridWindowPerCommand) {
  test::TempDir root;
  SetUpApplication();  // as the program starts: windows are fitted to their screen
  test::ScriptedUserPort port;
  Program program(config::SettingsPaths::Under(root.path()), &port);
  TMainForm* form = program.start();
  form->runCommand("skapanya1");
  QTimer::singleShot(0, [] {
    QWidget* dlg = QApplication::activeModalWidget();
    ASSERT_NE(dlg, nullptr);
    dlg->findChild<QLineEdit*>("edTvl")->setText("Korpen");
    dlg->findChild<QPushButton*>("okButton")->click();
  });
  form->runCommand("new");
  form->runCommand("v00");
  league::LeagueDb& db = program.league();
  db.SetKlassDefaults();
  db.klass().setBet("HERRAR");
  ASSERT_TRUE(db.PutKlass(true));
  const int32_t cls = db.ref(league::FileKind::Klass);
  for (const char* name : {"ALFA", "BETA"}) {
    db.SetKVDefaults();
    db.kv().setKlubb(name);
    db.kv().setClassNdx(cls);
    ASSERT_TRUE(db.PutKV(true));
  }

  // Every pick list: OK on what it offers selected.
  auto* timer = new QTimer(form);
  QObject::connect(timer, &QTimer::timeout, [] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      if (auto* all = d->findChild<QPushButton*>("allbtn"); all && all->isEnabled()) all->click();
      d->findChild<QPushButton*>("okBtn")->click();
    }
  });
  timer->start(20);
  form->runCommand("laglista1");
  form->runCommand("lagspelprogram1");
  timer->stop();

  std::vector<reports::ui::Tgridform*> windows;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* g = qobject_cast<reports::ui::Tgridform*>(w); g && g->isVisible())
      windows.push_back(g);
  ASSERT_EQ(windows.size(), 2u);
  QStringList titles;
  for (auto* w : windows) titles << w->windowTitle();
  titles.sort();
  EXPECT_TRUE(titles[0].startsWith("LigoRW64: laglista klassvis: Korpen "))
      << titles[0].toStdString();
  EXPECT_TRUE(titles[1].startsWith("LigoRW64: spelprogram: Korpen ")) << titles[1].toStdString();
  EXPECT_TRUE(form->isEnabled());  // the main window takes input while they are open
  // Centred on the smaller main window they would start above and left of the screen.
  const QRect screen = form->screen()->availableGeometry();
  for (auto* w : windows)
    EXPECT_TRUE(screen.contains(w->frameGeometry()))
        << w->frameGeometry().x() << "," << w->frameGeometry().y();
  for (auto* w : windows) w->close();
  program.shutdown();
}

// visningar > "publicera webbplats": the dialog (leaders' names off at first), then the site
// in the chosen folder and the closing line in the status bar.
TEST(ProgramReports, PubliceraWebbplatsWritesTheSiteAndSaysSo) {
  test::TempDir root;
  SetUpApplication();
  test::ScriptedUserPort port;
  Program program(config::SettingsPaths::Under(root.path()), &port);
  TMainForm* form = program.start();
  form->runCommand("skapanya1");
  QTimer::singleShot(0, [] {
    QWidget* dlg = QApplication::activeModalWidget();
    ASSERT_NE(dlg, nullptr);
    dlg->findChild<QLineEdit*>("edTvl")->setText("Korpen");
    dlg->findChild<QPushButton*>("okButton")->click();
  });
  form->runCommand("new");
  form->runCommand("v00");
  league::LeagueDb& db = program.league();
  db.SetKlassDefaults();
  db.klass().setBet("HERRAR");
  ASSERT_TRUE(db.PutKlass(true));
  db.SetKVDefaults();
  db.kv().setKlubb("ALFA");
  db.kv().setClassNdx(db.ref(league::FileKind::Klass));
  ASSERT_TRUE(db.PutKV(true));

  const std::string site = (root / "webb").string();
  std::filesystem::create_directory(site);
  bool leadersTicked = true;
  QTimer::singleShot(0, [&] {
    QWidget* dlg = QApplication::activeModalWidget();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->windowTitle(), "publicera webbplats");
    leadersTicked = dlg->findChild<QCheckBox*>("cbLedare")->isChecked();
    dlg->findChild<QLineEdit*>("edKatalog")->setText(QString::fromStdString(site));
    if (const char* grab = std::getenv("LIGORA_GRAB")) dlg->grab().save(grab);
    dlg->findChild<QPushButton*>("okButton")->click();
  });
  form->runCommand("publicera1");
  EXPECT_FALSE(leadersTicked);
  EXPECT_EQ(form->emainstatusbar1->panelText(0),
            QString::fromUtf8("webbplatsen publicerad: 5 filer skrivna, 0 oförändrade"));
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(site) / "index.html"));
  program.shutdown();
}

}  // namespace
}  // namespace ligora::shell
