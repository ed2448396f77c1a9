// The e-mail dialog, driven offscreen against a real local SMTP server.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <map>

#include "config/LigoraIni.h"
#include "config/SettingsPaths.h"
#include "mail/MailingFixture.h"
#include "mail/ui/TFormSendEmail.h"
#include "registers/Pick.h"
#include "support/Ical.h"
#include "support/MailServer.h"
#include "support/OnModal.h"
#include "support/ScriptedUserPort.h"
#include "support/TempDir.h"

namespace ligora::mail::test {
namespace {

using ligora::test::MailServer;

// In-memory PasswordStore: Read reports NotFound for an absent key and leaves p untouched, Write
// overwrites, and Remove reports Ok even when the key was never there. Tests read and seed
// `entries` directly to see what the dialog stored or to hand it a password before it opens.
struct MemoryKeyring : PasswordStore {
  std::map<std::string, std::string> entries;
  Result Read(const std::string& k, std::string& p) override {
    if (!entries.count(k)) return Result::NotFound;
    p = entries[k];
    return Result::Ok;
  }
  Result Write(const std::string& k, const std::string& p) override {
    entries[k] = p;
    return Result::Ok;
  }
  Result Remove(const std::string& k) override {
    entries.erase(k);
    return Result::Ok;
  }
};

// Answers every pick list by selecting all of its rows and confirming, so a mailing goes to every
// entry of the fixture's data; each title is kept, converted from cp1252 to UTF-8, so a test can
// check which list was shown.
struct PickAll : registers::PickRunner {
  std::vector<std::string> titles;
  bool Run(registers::PickForm& f) override {
    titles.push_back(cp1252ToUtf8(f.Title()));
    for (int i = 0; i < f.Count(); ++i) f.SetSelected(i, true);
    return true;
  }
};

// One call of the dialog's showMessage hook: caption, text and the error flag.
struct Shown {
  QString caption, text;
  bool error;
};

// Make hands each dialog pointers to these members, so every dialog must be destroyed before the
// fixture is.
struct DialogTest : MailingFixture {
  ligora::test::TempDir dir;
  MemoryKeyring keyring;
  SendEmail sender;
  PickAll picks;
  std::vector<Shown> shown;
  // Number of times the dialog called askPassword.
  int asked = 0;
  UserPort* port = nullptr;  // the mailings' question and progress; message boxes when null

  // withDb true opens the dialog as from the menu, with the fixture's database, which shows the
  // mailing buttons. Both hooks are replaced so no modal box blocks the test: messages land in
  // `shown`, and a password request is counted and answered with the test server's password.
  std::unique_ptr<ui::TFormSendEmail> Make(bool withDb = false) {
    ui::SendEmailOptions o;
    o.port = port;
    o.sender = &sender;
    o.passwords = &keyring;
    o.picks = &picks;
    o.iniFile = dir / "sendemail.ini";
    o.fromMenu = withDb;
    o.db = withDb ? &db : nullptr;
    auto d = std::make_unique<ui::TFormSendEmail>(nullptr, o);
    d->showMessage = [this](const QString& c, const QString& t, bool e) {
      shown.push_back({c, t, e});
    };
    d->askPassword = [this](QString& pw) {
      ++asked;
      pw = QString::fromUtf8(MailServer::kPassword);
      return true;
    };
    return d;
  }
  // Fills what a send to the local server needs, except the password, which each test types or
  // leaves to askPassword. encrypted is the cmbEncrypted index: the tests pair 0 with the plain
  // server, 2 with the STARTTLS one and 3 with the TLS one.
  static void Fill(ui::TFormSendEmail& d, const MailServer& s, int encrypted) {
    d.edtFrom->setText("arr@korpen.se");
    d.cmbEncrypted->setCurrentIndex(encrypted);
    d.edtHost->setText("127.0.0.1");
    d.edtPort->setText(QString::fromStdString(s.portText()));
    d.edtUser->setText(MailServer::kUser);
    d.edtTo->setText("anna@lag.se");
    d.edtSubject->setText(QString::fromUtf8("Välkomna"));
    d.mmMessage->setPlainText("<p>Hej</p>");
  }
};

// A dialog made without a database starts on the configuration tab with the first preset and hides
// the member mailing button.
TEST_F(DialogTest, PresetsAndControls) {
  auto d = Make();
  EXPECT_EQ(d->windowTitle(), "SendEmail");
  EXPECT_EQ(d->PageControlSendEmail->currentWidget(), d->tabConfiguration);
  EXPECT_EQ(d->edtHost->text(), "smtp.gmail.com");
  EXPECT_EQ(d->edtPort->text(), "465");
  EXPECT_EQ(d->cmbEncrypted->currentText(), "SSL/TLS");
  EXPECT_EQ(d->cmbLogMode->currentText(), "tLib");
  EXPECT_EQ(d->cmbPriority->currentText(), "mpNormal");
  EXPECT_EQ(d->edtPassword->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(d->maillistBtn->isHidden());
  d->ragLoadSettingsClick(7);
  EXPECT_EQ(d->edtHost->text(), "smtp.elasticemail.com");
  EXPECT_EQ(d->cmbEncrypted->currentText(), "None");
  EXPECT_EQ(d->cmbAuth->currentText(), "Yes");
  // The list holds a.pdf, b.pdf and logo.png in that order; rows 0 and 2 are selected, so removing
  // the selection leaves only b.pdf, shown with its "ATTACHMENTS=" prefix.
  d->AddAttachments({"/a.pdf", "/b.pdf"}, false);
  d->AddAttachments({"/logo.png"}, true);
  d->lbAttachment->item(0)->setSelected(true);
  d->lbAttachment->item(2)->setSelected(true);
  d->Remover1Click();
  ASSERT_EQ(d->lbAttachment->count(), 1);
  EXPECT_EQ(d->lbAttachment->item(0)->text(), "ATTACHMENTS=/b.pdf");
  // Elastic Email's preset: authentication without encryption to another machine is refused.
  d->edtFrom->setText("a@x.se");
  d->edtTo->setText("b@x.se");
  d->edtPassword->setText("x");
  // The refusal is one recorded message, and the dialog switches to the log tab.
  d->btnSendClick();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].text.contains("Authentication without encryption is refused"));
  EXPECT_EQ(d->PageControlSendEmail->currentWidget(), d->tabLog);
  // Opened with the database, the member mailing button shows with its caption.
  auto m = Make(true);
  EXPECT_FALSE(m->maillistBtn->isHidden());
  EXPECT_EQ(m->maillistBtn->text(), "medlems-email-message");
}

TEST_F(DialogTest, SaveMovesThePasswordToTheKeyringAndLoadBringsItBack) {
  auto d = Make();
  d->edtUser->setText("arr");
  d->edtHost->setText("smtp.x.se");
  d->edtPassword->setText(QString::fromUtf8("lösen"));
  d->edtSubject->setText("Rubrik");
  // The INI gets the host but neither a password key nor the password's single-byte form.
  d->btnSaveConfigurationClick();
  const std::string ini = ligora::test::ReadFileBytes(dir / "sendemail.ini");
  EXPECT_NE(ini.find("smtp_host=smtp.x.se"), std::string::npos);
  EXPECT_EQ(ini.find("smtp_password"), std::string::npos);
  EXPECT_EQ(ini.find("l\xF6sen"), std::string::npos);
  struct stat st {};
  ASSERT_EQ(stat((dir / "sendemail.ini").c_str(), &st), 0);
  // Only the owner may read and write the settings file.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(keyring.entries["smtp:arr@smtp.x.se"], "lösen");

  // A second dialog over the same INI and keyring gets the host and subject from the file and the
  // password from the keyring.
  auto again = Make();
  again->btnLoadConfigurationClick();
  EXPECT_EQ(again->edtHost->text(), "smtp.x.se");
  EXPECT_EQ(again->edtSubject->text(), "Rubrik");
  EXPECT_EQ(again->edtPassword->text(), QString::fromUtf8("lösen"));

  // Enter in a field clicks no button: it loaded the INI over what was typed.
  again->show();
  again->edtHost->setText("smtp.ny.se");
  // Return in the host field must not activate a button: the text typed stays and the window stays
  // open.
  QTest::keyClick(again->edtHost, Qt::Key_Return);
  EXPECT_EQ(again->edtHost->text(), "smtp.ny.se");
  EXPECT_TRUE(again->isVisible());
}

// With a saved configuration the dialog opens with it, not with the first preset: a send
// goes where the organiser set it up. Without one it opens with the first preset.
TEST_F(DialogTest, OpensWithTheSavedConfiguration) {
  auto fresh = Make();
  EXPECT_EQ(fresh->edtHost->text(), "smtp.gmail.com");
  EXPECT_TRUE(fresh->findChild<QRadioButton*>("preset0")->isChecked());

  MailForm saved;
  saved.from = "arr@korpen.se";
  saved.fromName = "Korpen";
  saved.host = "smtp.korpen.se";
  saved.port = "587";
  saved.encrypted = kEncTLS;
  saved.user = "arr";
  saved.to = "lagledare@korpen.se";
  saved.subject = "Seriestart";
  ASSERT_EQ(SaveIni(dir / "sendemail.ini", saved), "");
  // Seeded under the key built from the saved user and host, so the dialog fills the password
  // without asking.
  keyring.entries["smtp:arr@smtp.korpen.se"] = "hemligt";

  auto d = Make();
  EXPECT_EQ(d->PageControlSendEmail->currentWidget(), d->tabConfiguration);
  EXPECT_EQ(d->edtHost->text(), "smtp.korpen.se");
  EXPECT_EQ(d->edtPort->text(), "587");
  // kEncTLS appears in the combo as "TSL".
  EXPECT_EQ(d->cmbEncrypted->currentText(), "TSL");
  EXPECT_EQ(d->edtFrom->text(), "arr@korpen.se");
  EXPECT_EQ(d->edtUser->text(), "arr");
  EXPECT_EQ(d->edtPassword->text(), "hemligt");
  EXPECT_EQ(d->edtTo->text(), "lagledare@korpen.se");
  EXPECT_EQ(d->edtSubject->text(), "Seriestart");
  for (QRadioButton* r : d->ragLoadSettings->findChildren<QRadioButton*>())
    EXPECT_FALSE(r->isChecked()) << r->text().toStdString();  // no preset has this host
  EXPECT_TRUE(d->memoLog->toPlainText().contains(QString::fromUtf8("Inställningarna lästa från")));
  // When LIGORA_SCREENSHOTS names a directory, a picture of the dialog is saved there; the
  // assertions do not depend on it.
  if (const char* shots = std::getenv("LIGORA_SCREENSHOTS")) {
    d->resize(900, 520);
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
    d->grab().save(QString::fromUtf8(shots) + "/sendemail-sparad.png");
  }

  // Settings that are a preset's mark that preset.
  ApplyPreset(saved, 1);
  ASSERT_EQ(SaveIni(dir / "sendemail.ini", saved), "");
  EXPECT_TRUE(Make()->findChild<QRadioButton*>("preset1")->isChecked());
}

// "Load Configuration" brings the settings back but keeps a To and a subject being typed.
TEST_F(DialogTest, LoadConfigurationKeepsWhatIsTyped) {
  MailForm saved;
  saved.host = "smtp.korpen.se";
  saved.to = "sparad@korpen.se";
  saved.subject = "Sparad rubrik";
  saved.message = "Sparat brev";
  ASSERT_EQ(SaveIni(dir / "sendemail.ini", saved), "");
  auto d = Make();
  d->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
  d->PageControlSendEmail->setCurrentWidget(d->tabRecipient);
  d->edtTo->clear();
  d->edtSubject->clear();
  // Typed with key events like a user; the host is set directly and is expected to be overwritten
  // by the load.
  QTest::keyClicks(d->edtTo, "anna@lag.se");
  QTest::keyClicks(d->edtSubject, QString::fromUtf8("Ändrad tid"));
  d->edtHost->setText("smtp.annan.se");
  QTest::mouseClick(d->btnLoadConfiguration, Qt::LeftButton);
  EXPECT_EQ(d->edtHost->text(), "smtp.korpen.se");
  EXPECT_EQ(d->edtTo->text(), "anna@lag.se");
  EXPECT_EQ(d->edtSubject->text(), QString::fromUtf8("Ändrad tid"));
  // The message was not typed, so the load puts the saved one back.
  EXPECT_EQ(d->mmMessage->toPlainText(), "Sparat brev");  // nothing typed there
}

// A message typed as plain text reaches the reader as typed: its lines, "<" and "&".
TEST_F(DialogTest, PlainTextMessageArrivesAsTyped) {
  MailServer& server = MailServer::Shared(MailServer::Plain);
  ASSERT_TRUE(server.running());
  // The server is shared between tests; taking its mail first drops anything earlier tests left.
  server.Take();
  auto d = Make();
  Fill(*d, server, 0);
  d->edtPassword->setText(QString::fromUtf8(MailServer::kPassword));
  d->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
  d->PageControlSendEmail->setCurrentWidget(d->tabRecipient);
  d->mmMessage->clear();
  QTest::keyClicks(d->mmMessage, "Hej!");
  QTest::keyClick(d->mmMessage, Qt::Key_Return);
  QTest::keyClicks(d->mmMessage, "Tallby < Berga & Co");
  QTest::keyClick(d->mmMessage, Qt::Key_Return);
  QTest::keyClicks(d->mmMessage, "<Lag 3> spelar 19:00");
  QTest::mouseClick(d->btnSend, Qt::LeftButton);
  // The streamed text is only evaluated when the check fails, that is when shown holds at least
  // one message.
  EXPECT_TRUE(shown.empty()) << shown[0].text.toStdString();
  auto got = server.Take();
  ASSERT_EQ(got.size(), 1u);
  ASSERT_EQ(got[0].parts.size(), 1u);
  EXPECT_EQ(got[0].parts[0].contentType, "text/plain");
  // The three typed lines arrive as a single text/plain part joined by "\n", with "<" and "&"
  // unchanged.
  EXPECT_EQ(got[0].parts[0].data, "Hej!\nTallby < Berga & Co\n<Lag 3> spelar 19:00");

  // Markup typed on purpose still goes as HTML.
  d->mmMessage->setPlainText("<p>Hej<br>alla</p>");
  QTest::mouseClick(d->btnSend, Qt::LeftButton);
  got = server.Take();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].parts.at(0).contentType, "text/html");
}

TEST_F(DialogTest, SendAsksForAMissingPasswordAndLogsWithTime) {
  MailServer& server = MailServer::Shared(MailServer::Plain);
  ASSERT_TRUE(server.running());
  server.Take();
  auto d = Make();
  Fill(*d, server, 0);
  d->cmbLogMode->setCurrentIndex(2);  // tAll
  // With the password field empty the send asks once, through the hook that returns the server's
  // password.
  d->btnSendClick();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(shown.empty()) << shown[0].text.toStdString();
  EXPECT_EQ(server.Take().size(), 1u);
  const QString log = d->memoLog->toPlainText();
  // Each log line starts with a date and time, then the source tag, here "LIB: ".
  EXPECT_TRUE(
      QRegularExpression("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d LIB: ").match(log).hasMatch())
      << log.toStdString();
  EXPECT_TRUE(log.contains("LIB: Email sent"));
  EXPECT_TRUE(log.contains("SMTP: 235"));
  // The log records the server's 235 reply but never the password.
  EXPECT_FALSE(log.contains(QString::fromUtf8(MailServer::kPassword)));
  // After a finished send the progress bar stands at its maximum.
  EXPECT_GT(d->ProgressBar->maximum(), 0);
  EXPECT_EQ(d->ProgressBar->value(), d->ProgressBar->maximum());
  // The password typed is kept for the run: not asked again.
  d->edtPassword->clear();
  d->btnSendClick();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(server.Take().size(), 1u);

  // The same window over STARTTLS ("TSL" on the test server's STARTTLS port).
  MailServer& starttls = MailServer::Shared(MailServer::StartTls);
  ASSERT_TRUE(starttls.running());
  starttls.Take();
  // Points the client at the test certificate and at the STARTTLS port; both are unset right after
  // so later tests use the defaults.
  setenv("LIGORA_SMTP_CA_FILE", MailServer::CertFile().c_str(), 1);
  setenv("LIGORA_SMTP_STARTTLS_PORT", starttls.portText().c_str(), 1);
  Fill(*d, starttls, 2);
  d->btnSendClick();
  unsetenv("LIGORA_SMTP_CA_FILE");
  unsetenv("LIGORA_SMTP_STARTTLS_PORT");
  EXPECT_TRUE(shown.empty()) << shown[0].text.toStdString();
  const auto got = starttls.Take();
  ASSERT_EQ(got.size(), 1u);
  // The same dialog, with the combo at index 2, delivers over an encrypted connection.
  EXPECT_TRUE(got[0].tls);
}

TEST_F(DialogTest, SendAsyncReportsOnTheMainThread) {
  MailServer& server = MailServer::Shared(MailServer::Tls);
  ASSERT_TRUE(server.running());
  server.Take();
  // Trusts the test certificate until the end of the test, including the send that outlives the
  // window.
  setenv("LIGORA_SMTP_CA_FILE", MailServer::CertFile().c_str(), 1);
  auto d = Make();
  Fill(*d, server, 3);
  d->edtPassword->setText(QString::fromUtf8(MailServer::kPassword));
  // Two recipients, one of which the server refuses: the mail still goes to the other, and the
  // message names the refused address.
  d->edtTo->setText("anna@lag.se, refuse@lag.se");
  d->btnSendAsyncClick();
  // Send is disabled while the asynchronous send runs and enabled again once its result is
  // reported.
  EXPECT_FALSE(d->btnSend->isEnabled());
  // qWaitFor runs the event loop for up to 10 seconds, which the result needs to reach the main
  // thread.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.empty(); }, 10000));
  EXPECT_TRUE(shown[0].text.contains("refuse@lag.se")) << shown[0].text.toStdString();
  EXPECT_TRUE(d->btnSend->isEnabled());
  EXPECT_TRUE(d->memoLog->toPlainText().contains("LIB: Email sent"));
  EXPECT_EQ(server.Take().size(), 1u);

  shown.clear();
  d->edtTo->setText("anna@lag.se");
  d->btnSendAsyncClick();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.empty(); }, 10000));
  EXPECT_EQ(shown[0].text, "Message sent!");
  EXPECT_EQ(server.Take().size(), 1u);

  // Closing the window while a send runs: the mail still goes out, the result goes nowhere
  // (the sender outlives the window and reports after it), nothing breaks.
  d->btnSendAsyncClick();
  // Destroys the dialog while its send is still running.
  d.reset();
  std::vector<ligora::test::ReceivedMail> got;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        // Each Take returns what arrived since the last one, so mail is gathered until the first
        // one is seen.
        for (ligora::test::ReceivedMail& m : server.Take()) got.push_back(std::move(m));
        return !got.empty();
      },
      10000));
  unsetenv("LIGORA_SMTP_CA_FILE");
  EXPECT_EQ(got.size(), 1u);
}

TEST_F(DialogTest, TheTwoMailingsFromTheDialog) {
  MailServer& server = MailServer::Shared(MailServer::Plain);
  ASSERT_TRUE(server.running());
  server.Take();
  auto d = Make(true);
  Fill(*d, server, 0);
  d->edtTo->clear();
  d->edtPassword->setText(QString::fromUtf8(MailServer::kPassword));
  // PickAll selects every row of the pick list, so the summary counts 3 sent and 1 not sent, and
  // the server gets the 3 as separate messages.
  d->lagspelprogramBtnClick();
  EXPECT_EQ(picks.titles, std::vector<std::string>{"Emaila lagspelprogram"});
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].text.startsWith("lag-email: 3 skickade, 1 ej skickade"))
      << shown[0].text.toStdString();
  EXPECT_EQ(server.Take().size(), 3u);

  shown.clear();
  // The member mailing goes as one message to the 3 addresses.
  d->maillistBtnClick();
  EXPECT_EQ(picks.titles.back(), "Emaila lag");
  EXPECT_TRUE(shown.at(0).text.startsWith("medlems-email: 3 skickade, 1 ej skickade"));
  const auto got = server.Take();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].rcptTos.size(), 3u);
  EXPECT_EQ(got[0].Header("Subject"), "meddelande till lagen");
}

// "lag-email" with an address left in CC: the dialog names who gets the blind copies and asks;
// No (the default) sends nothing and says so, Ja sends with the copies blind.
TEST_F(DialogTest, LagEmailAsksBeforeTheDialogsAddressesGetCopies) {
  MailServer& server = MailServer::Shared(MailServer::Plain);
  ASSERT_TRUE(server.running());
  server.Take();
  ligora::test::ScriptedUserPort scripted;
  // Questions go to the scripted port instead of a message box; with no answer queued it gives its
  // default.
  port = &scripted;
  auto d = Make(true);
  Fill(*d, server, 0);
  d->edtTo->clear();
  d->edtCc->setText("kopia@korpen.se");
  d->edtPassword->setText(QString::fromUtf8(MailServer::kPassword));

  d->lagspelprogramBtnClick();  // nothing queued: the default answer
  ASSERT_EQ(scripted.boxes.size(), 1u);
  EXPECT_EQ(scripted.boxes[0].caption, "lag-email");
  EXPECT_NE(scripted.lastBoxUtf8().find("dold kopia till:\nkopia@korpen.se\nSkicka?"),
            std::string::npos);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "lag-email: inget skickat");
  EXPECT_TRUE(d->memoLog->toPlainText().contains("lag-email: inget skickat"));
  // Refusing sends nothing at all, and both the message and the log say so.
  EXPECT_TRUE(server.Take().empty());

  shown.clear();
  // Queues a yes for the next question.
  scripted.answers = {Answer::Yes};
  d->lagspelprogramBtnClick();
  EXPECT_EQ(scripted.boxes.size(), 2u);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].text.startsWith("lag-email: 3 skickade, 1 ej skickade"))
      << shown[0].text.toStdString();
  const auto got = server.Take();
  // 4 messages: the 3 that were sent, plus the one for the person who was not, which is still
  // delivered to the copy address.
  ASSERT_EQ(got.size(), 4u);  // the refused person's message still reaches the copy
  for (const auto& m : got) {
    EXPECT_EQ(m.rcptTos.back(), "kopia@korpen.se");
    EXPECT_EQ(m.HeaderCount("Cc"), 0);
    // The copy is the last RCPT TO but appears nowhere in the header block, which ends at the
    // first blank line.
    EXPECT_EQ(m.raw.substr(0, m.raw.find("\r\n\r\n")).find("kopia@"), std::string::npos);
  }

  // "medlems-email" asks nothing: its message carries nobody's page.
  shown.clear();
  d->maillistBtnClick();
  // Still 2 questions: the member mailing asked none.
  EXPECT_EQ(scripted.boxes.size(), 2u);
  const auto members = server.Take();
  ASSERT_EQ(members.size(), 1u);
  EXPECT_EQ(members[0].Header("To"), "undisclosed-recipients:;");
}

// Without a port of the program the dialog asks with its own message box: Nej is its default,
// so Enter sends nothing.
TEST_F(DialogTest, LagEmailQuestionBoxHasNejAsDefault) {
  MailServer& server = MailServer::Shared(MailServer::Plain);
  ASSERT_TRUE(server.running());
  server.Take();
  auto d = Make(true);
  Fill(*d, server, 0);
  d->edtTo->setText("till@korpen.se");
  d->edtPassword->setText(QString::fromUtf8(MailServer::kPassword));
  QString text, defaultText;
  // OnModal handles the next modal QMessageBox: it records the text and the default button, then
  // presses Return, which triggers that default.
  ligora::test::OnModal<QMessageBox>([&](QMessageBox* box) {
    text = box->text();
    defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
    if (const char* shots = std::getenv("LIGORA_SCREENSHOTS"))
      box->grab().save(QString::fromUtf8(shots) + "/sendemail-kopior.png");
    QTest::keyClick(box, Qt::Key_Return);
  });
  d->lagspelprogramBtnClick();
  // "&" marks the mnemonic letter of the button text.
  EXPECT_EQ(defaultText, "&Nej");
  // The address in To is the one named for the blind copies here.
  EXPECT_TRUE(text.contains("dold kopia till:\ntill@korpen.se\nSkicka?")) << text.toStdString();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "lag-email: inget skickat");
  EXPECT_TRUE(server.Take().empty());
}

// "bifoga kalender": off when the dialog opens; ticked, every "lag-email" message carries its
// team's calendar with the length from ligora.ini.
TEST_F(DialogTest, BifogaKalenderAttachesEachTeamsCalendar) {
  MailServer& server = MailServer::Shared(MailServer::Plain);
  ASSERT_TRUE(server.running());
  server.Take();
  // Writes ligora.ini, at the path the settings environment gives, with a 60-minute match length;
  // it is removed once the calendar part has been checked.
  const auto iniFile = config::LigoraIni::PathIn(config::SettingsPaths::FromEnvironment());
  config::LigoraIni ini;
  ini.setCalendarMinutes(60);
  ASSERT_EQ(ini.Save(iniFile), 0);
  // The calendar box shows only on a dialog opened with the database, and starts unticked.
  auto d = Make(true);
  EXPECT_FALSE(d->chkKalender->isHidden());
  EXPECT_FALSE(d->chkKalender->isChecked());
  Fill(*d, server, 0);
  d->edtTo->clear();
  d->edtPassword->setText(QString::fromUtf8(MailServer::kPassword));
  QTest::mouseClick(d->chkKalender, Qt::LeftButton);
  ASSERT_TRUE(d->chkKalender->isChecked());
  if (const char* shots = std::getenv("LIGORA_SCREENSHOTS")) {
    d->PageControlSendEmail->setCurrentWidget(d->tabRecipient);
    d->resize(900, 520);
    d->grab().save(QString::fromUtf8(shots) + "/sendemail-kalender.png");
  }
  d->lagspelprogramBtnClick();
  const auto got = server.Take();
  ASSERT_EQ(got.size(), 3u);  // lena and anna of Åkeri, bo of Berga
  for (const auto& m : got) {
    // Berga has no match to show: its mail has no calendar.
    const bool akeri = m.Header("Subject") == "spelprogram för lag Åkeri <IF>";
    ASSERT_EQ(m.parts.size(), akeri ? 2u : 1u) << m.Header("Subject");
    if (!akeri) continue;
    EXPECT_EQ(m.parts[1].contentType, "text/calendar");
    EXPECT_EQ(m.parts[1].disposition, "attachment");
    // ReadIcs writes the attachment to bilaga.ics in the temp dir and parses it; both events carry
    // the 60 minutes from ligora.ini.
    const ligora::test::IcsRead ics = ligora::test::ReadIcs(m.parts[1].data, dir / "bilaga.ics");
    EXPECT_EQ(ics.errors, std::vector<std::string>{});
    ASSERT_EQ(ics.events.size(), 2u);
    for (const auto& e : ics.events) EXPECT_EQ(e.minutes, 60);
  }
  std::filesystem::remove(iniFile);

  // Unticked, the page goes alone.
  QTest::mouseClick(d->chkKalender, Qt::LeftButton);
  d->lagspelprogramBtnClick();
  const auto plain = server.Take();
  ASSERT_EQ(plain.size(), 3u);
  for (const auto& m : plain) EXPECT_EQ(m.parts.size(), 1u);
}

}  // namespace
}  // namespace ligora::mail::test
