// The e-mail dialog as the running program opens it: rapporter > "email".
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <filesystem>

#include "mail/ui/TFormSendEmail.h"
#include "shell/ui/Program.h"
#include "support/ScriptedUserPort.h"
#include "support/TempDir.h"

namespace ligora::shell {
namespace {

// With LIGORA_SCREENSHOTS=DIR, each tab of the dialog is saved there as a PNG to look at.
void SaveTabs(mail::ui::TFormSendEmail& dlg) {
  // Does nothing unless the variable names a folder, which is created if needed.
  const QString dir = qEnvironmentVariable("LIGORA_SCREENSHOTS");
  if (dir.isEmpty()) return;
  QDir().mkpath(dir);
  // Each tab is made current before the grab, since only the visible page is drawn.
  for (int i = 0; i < dlg.PageControlSendEmail->count(); ++i) {
    dlg.PageControlSendEmail->setCurrentIndex(i);
    dlg.grab().save(dir + "/sendemail-" + dlg.PageControlSendEmail->widget(i)->objectName() +
                    ".png");
  }
}

TEST(ProgramMail, RapporterEmailOpensTheDialogOfTheProgram) {
  test::TempDir root;
  test::ScriptedUserPort port;
  Program program(config::SettingsPaths::Under(root.path()), &port);
  TMainForm* form = program.start();
  form->show();

  QAction* email = form->action("email1");
  ASSERT_NE(email, nullptr);
  ASSERT_NE(form->action("rapporter1"), nullptr);
  EXPECT_TRUE(form->action("rapporter1")->menu()->actions().contains(email));
  EXPECT_EQ(email->text(), "email");

  bool seen = false;
  // Fires inside the dialog's modal loop started by trigger(). An ASSERT in the lambda only
  // returns from the lambda, so `seen` shows the dialog was really reached.
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<mail::ui::TFormSendEmail*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    seen = true;
    EXPECT_EQ(dlg->parentWidget(), form);
    EXPECT_EQ(dlg->windowTitle(), "SendEmail");
    EXPECT_EQ(dlg->PageControlSendEmail->currentWidget(), dlg->tabConfiguration);
    EXPECT_EQ(dlg->edtHost->text(), "smtp.gmail.com");  // the first preset
    dlg->PageControlSendEmail->setCurrentWidget(dlg->tabRecipient);
    EXPECT_TRUE(dlg->maillistBtn->isVisible());
    // The recipient tab must be current for isVisible() to hold on its buttons.
    EXPECT_EQ(dlg->maillistBtn->text(), "medlems-email-message");
    EXPECT_TRUE(dlg->lagspelprogramBtn->isVisible());
    EXPECT_EQ(dlg->lagspelprogramBtn->text(), "lag-email-message");
    // The settings go to the program's own settings folder.
    dlg->btnSaveConfigurationClick();
    EXPECT_TRUE(std::filesystem::exists(program.settings().paths().settingsDir / "sendemail.ini"));
    SaveTabs(*dlg);
    // Rejecting ends the modal loop, so trigger() returns and the test can go on.
    dlg->reject();
  });
  email->trigger();
  EXPECT_TRUE(seen);
  program.shutdown();
}

}  // namespace
}  // namespace ligora::shell
