#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "common/Messages.h"
#include "common/ui/QtUserPort.h"
#include "shell/ui/Application.h"
#include "shell/ui/Program.h"
#include "support/ScriptedUserPort.h"
#include "support/TempDir.h"

namespace ligora::shell {
namespace {

// Titles read exactly as the program gives them. The window system appends the application's
// display name to every title whenever one has been set, so none may be.
TEST(Titles, MainWindowDialogAndBoxReadAsGiven) {
  SetUpApplication();
  // An unset display name follows the application name; a set one would stay put.
  const QString name = QCoreApplication::applicationName();
  QCoreApplication::setApplicationName("probe");
  EXPECT_EQ(QGuiApplication::applicationDisplayName().toStdString(), "probe");
  QCoreApplication::setApplicationName(name);

  test::TempDir root;
  test::ScriptedUserPort port;
  Program program(config::SettingsPaths::Under(root.path()), &port);
  TMainForm* form = program.start();
  EXPECT_EQ(form->windowTitle(), "LigoRW64.2024 240416");

  form->runCommand("skapanya1");
  QString dialogTitle;
  QTimer::singleShot(0, [&] {
    QWidget* dlg = QApplication::activeModalWidget();
    ASSERT_NE(dlg, nullptr);
    dialogTitle = dlg->windowTitle();
    dlg->findChild<QLineEdit*>("edTvl")->setText("A");
    dlg->findChild<QPushButton*>("okButton")->click();
  });
  form->runCommand("new");
  EXPECT_EQ(dialogTitle, QString::fromUtf8("tävling/turnering"));

  // A box takes its caption from the hundreds digit of its code.
  QtUserPort qt;
  Messages messages{qt};
  for (auto [code, caption] :
       {std::pair{201, "info"}, std::pair{101, "??"}, std::pair{301, "error"}}) {
    QString boxTitle;
    QTimer::singleShot(0, [&] {
      QWidget* box = QApplication::activeModalWidget();
      ASSERT_NE(box, nullptr);
      boxTitle = box->windowTitle();
      box->close();
    });
    messages.ShowMessageText(code, "text");
    EXPECT_EQ(boxTitle, caption);
  }
}

}  // namespace
}  // namespace ligora::shell
