// The running program's menus for match protocols, labels, fee forms and the giro and label
// registers: each command reaches its pick list, its "PDF-fil" or its register window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include "forms/ui/GiroRegForm.h"
#include "forms/ui/LabelRegForm.h"
#include "shell/ui/Program.h"
#include "support/OnModal.h"
#include "support/ScriptedUserPort.h"
#include "support/TempDir.h"

namespace ligora::shell {
namespace {

// Runs the external pdftotext with "-layout", writing to stdout ("-"). simplified() folds line
// breaks and runs of spaces, so a phrase can be found even when the layout splits it. If the tool
// is missing, the text is empty and every search fails.
std::string PdfText(const QString& path) {
  QProcess p;
  p.start("pdftotext", {"-layout", path, "-"});
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput()).simplified().toStdString();
}

// Reads pdfinfo's "Pages:" line: with "Pages:          1", the text after the 6 characters of the
// label becomes 1 once stoi skips the spaces; with no such line the result is -1.
int PdfPages(const QString& path) {
  QProcess p;
  p.start("pdfinfo", {path});
  p.waitForFinished(60000);
  const std::string out = p.readAllStandardOutput().toStdString();
  const size_t at = out.find("Pages:");
  return at == std::string::npos ? -1 : std::stoi(out.substr(at + 6));
}

struct ProgramForms : ::testing::Test {
  test::TempDir root;
  test::ScriptedUserPort port;
  Program program{config::SettingsPaths::Under(root.path()), &port};
  TMainForm* form = nullptr;

  // A competition with one class of two teams, each with a leader and two members, and a play
  // time with their match.
  void SetUp() override {
    form = program.start();
    form->runCommand("skapanya1");
    // Queued before "new" opens its modal form, so this fires inside that form's event loop and
    // fills in the competition name.
    QTimer::singleShot(0, [] {
      QWidget* dlg = QApplication::activeModalWidget();
      ASSERT_NE(dlg, nullptr);
      dlg->findChild<QLineEdit*>("edTvl")->setText("Korpen");
      dlg->findChild<QPushButton*>("okButton")->click();
    });
    form->runCommand("new");
    form->runCommand("v00");
    league::LeagueDb& db = program.league();
    league::InfoRec& info = db.info();
    info.setBetMottagare("Korpen");
    info.setPGiroNr("123456-6");
    info.setGiroavg(100);
    info.setGirotom(true);
    // The giro fields are set on the info record and then saved to competition 1, before the class
    // and teams are added.
    ASSERT_TRUE(db.SaveCompetition(1));
    db.SetKlassDefaults();
    db.klass().setBet("HERRAR");
    ASSERT_TRUE(db.PutKlass(true));
    // After PutKlass, ref() gives the record of the class just stored; each team points at it.
    const int32_t cls = db.ref(league::FileKind::Klass);
    std::vector<int32_t> teams;
    for (const char* name : {"ALFA", "BETA"}) {
      db.SetKVDefaults();
      db.kv().setKlubb(name);
      db.kv().setClassNdx(cls);
      // Person 0 is the leader and persons 1 and 2 are members, so ALFA gets "ALFA ledare", "ALFA
      // medlem 1" and "ALFA medlem 2".
      for (int i = 0; i <= 2; ++i) {
        league::TPerson p = db.kv().Person(i);
        p.adress.lines[0] =
            std::string(name) + (i == 0 ? " ledare" : " medlem " + std::to_string(i));
        db.kv().setPerson(i, p);
      }
      ASSERT_TRUE(db.PutKV(true));
      teams.push_back(db.ref(league::FileKind::KV));
    }
    db.SetGameDefaults();
    db.game().setDateTid("2024-09-02 18:00");
    // Match 1 of the play time pairs the two teams with no score yet, so the protocol has one
    // match to print.
    db.game().setG(1, {1, teams[0], teams[1], league::kNoScore, league::kNoScore});
    db.game().setGCount(1);
    ASSERT_TRUE(db.PutGame(true));
  }
  void TearDown() override { program.shutdown(); }

  // Runs a menu command that prints: every pick list OK on all it offers, the file name given.
  QString PrintFromMenu(const char* command) {
    const QString path = QString::fromStdString((root / command).string()) + ".pdf";
    auto* timer = new QTimer(form);
    QObject::connect(timer, &QTimer::timeout, [path] {
      QWidget* w = QApplication::activeModalWidget();
      if (auto* files = qobject_cast<QFileDialog*>(w)) {
        test::ChooseFile(files, path);
      } else if (auto* d = qobject_cast<QDialog*>(w)) {
        if (auto* all = d->findChild<QPushButton*>("allbtn"); all && all->isEnabled()) all->click();
        if (auto* ok = d->findChild<QPushButton*>("okBtn")) ok->click();
      }
    });
    timer->start(20);
    form->runCommand(command);
    timer->stop();
    // Stopped and deleted right after the command, so no answer reaches a later test's dialogs.
    delete timer;
    return path;
  }
};

TEST_F(ProgramForms, ProtocolsLabelsAndFeeFormsPrintFromTheirMenus) {
  QString pdf = PrintFromMenu("matchprotokollTallby");
  EXPECT_EQ(PdfPages(pdf), 1);
  EXPECT_NE(PdfText(pdf).find("HERRAR Matchnr: 1"), std::string::npos);

  pdf = PrintFromMenu("klassvisLedare");
  std::string text = PdfText(pdf);
  // Names print in their display form (words capitalised).
  for (const char* t : {"Alfa Ledare", "Beta Ledare", "Utskrivna etiketter: 2"})
    EXPECT_NE(text.find(t), std::string::npos) << t << "\n" << text;
  EXPECT_EQ(text.find("Medlem"), std::string::npos) << text;

  // "lagmedlem 1": member 1 of each team only.
  pdf = PrintFromMenu("giroMedlem1");
  text = PdfText(pdf);
  for (const char* t : {"Alfa Medlem 1", "Beta Medlem 1", "Utskrivna blanketter: 2"})
    EXPECT_NE(text.find(t), std::string::npos) << t << "\n" << text;
  EXPECT_EQ(text.find("Medlem 2"), std::string::npos) << text;
}

TEST_F(ProgramForms, EachRegisterItemOpensItsRegisterAndFormDialog) {
  struct Case {
    const char* command;
    const char* dialog;  // the object name of its new-form dialog
  };
  const Case cases[] = {{"plusgiro", "plusgiroDlg"},
                        {"postgiro", "postgiroDlg"},
                        {"bankgiro", "bankgiroDlg"},
                        {"etikettregister", "EtikettDlg"}};
  for (const Case& c : cases) {
    QString registerTitle, dialogName;
    // The outer shot finds the register window. The inner shot is queued before "newbtn" opens its
    // form, so it fires inside that form's modal loop, records the form's name and rejects it.
    // Then "closebtn" ends the register, and runCommand returns.
    QTimer::singleShot(0, [&] {
      auto* reg = qobject_cast<registers::ui::TERegFormDlg*>(QApplication::activeModalWidget());
      ASSERT_NE(reg, nullptr) << c.command;
      registerTitle = reg->windowTitle();
      QTimer::singleShot(0, [&] {
        QWidget* dlg = QApplication::activeModalWidget();
        dialogName = dlg ? dlg->objectName() : QString();
        if (auto* d = qobject_cast<QDialog*>(dlg)) d->reject();
      });
      reg->newbtn->click();
      reg->closebtn->click();
    });
    form->runCommand(c.command);
    EXPECT_EQ(registerTitle,
              std::string(c.command) == "etikettregister" ? "etikettregister" : "giroregister")
        << c.command;
    EXPECT_EQ(dialogName, c.dialog) << c.command;
  }
}

}  // namespace
}  // namespace ligora::shell
