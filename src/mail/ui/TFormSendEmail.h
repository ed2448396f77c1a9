#pragma once
// The e-mail dialog "SendEmail": the mail sender's settings (Configuration), a message with its
// recipients and attachments (Recipient), the sender's log (Log), and the two league mailings.
// Every rule lives in mail/: MailSettings (INI, presets, password) and TeamMailings; this
// window maps its controls to a MailForm and back.
//
// Log lines and progress come from whichever thread sends; they reach memoLog and ProgressBar
// through the window's event queue, and are dropped once the window is gone.
#include <QDialog>
#include <filesystem>
#include <memory>

#include "common/UserPort.h"
#include "mail/MailSettings.h"
#include "mail/TeamMailings.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace ligora::league {
class LeagueDb;
}
namespace ligora::registers {
class PickRunner;
}

namespace ligora::mail::ui {

struct SendEmailOptions {
  league::LeagueDb* db = nullptr;  // the open competition, for the two mailings
  bool fromMenu = false;           // shows the two mailing buttons
  int formScale = 100;
  SendEmail* sender = nullptr;             // the shared sender when null
  PasswordStore* passwords = nullptr;      // the desktop keyring when null
  registers::PickRunner* picks = nullptr;  // the pick window when null
  UserPort* port = nullptr;  // the question and progress window of the mailings; the dialog's
                             // own message boxes when null
  std::filesystem::path iniFile;           // sendemail.ini in the settings folder when empty
};

class TFormSendEmail : public QDialog {
  Q_OBJECT
 public:
  explicit TFormSendEmail(QWidget* parent, SendEmailOptions options = {});
  ~TFormSendEmail() override;

  MailForm ReadForm() const;
  void WriteForm(const MailForm& f);

  // Handlers, public so tests can drive them like clicks.
  void ragLoadSettingsClick(int item);
  void btnLoadConfigurationClick();
  void btnSaveConfigurationClick();
  void btnSendClick();
  void btnSendAsyncClick();
  void maillistBtnClick();
  void lagspelprogramBtnClick();
  void Remover1Click();
  void AddAttachments(const QStringList& files, bool inlined);
  // Asks for the password when the settings authenticate without one; false when cancelled.
  // Tests replace the question.
  std::function<bool(QString& password)> askPassword;
  // Shows a result or an error; tests record them.
  std::function<void(const QString& caption, const QString& text, bool error)> showMessage;

  QTabWidget* PageControlSendEmail = nullptr;
  QWidget* tabConfiguration = nullptr;
  QWidget* tabRecipient = nullptr;
  QWidget* tabLog = nullptr;
  QLineEdit *edtFrom = nullptr, *edtFromName = nullptr, *edtHost = nullptr, *edtPort = nullptr;
  QLineEdit *edtUser = nullptr, *edtPassword = nullptr;
  QComboBox *cmbEncrypted = nullptr, *cmbAuth = nullptr, *cmbLogMode = nullptr,
            *cmbPriority = nullptr;
  QCheckBox* chkReceiptRecipient = nullptr;
  QGroupBox* ragLoadSettings = nullptr;
  QPushButton *Button1 = nullptr, *Button2 = nullptr;
  QLineEdit *edtTo = nullptr, *edtToName = nullptr, *edtCc = nullptr, *edtCcName = nullptr;
  QLineEdit *edtBcc = nullptr, *edtBccName = nullptr, *edtSubject = nullptr;
  QPlainTextEdit* mmMessage = nullptr;
  QListWidget* lbAttachment = nullptr;
  QPushButton *btnAttachment = nullptr, *btnInline = nullptr, *btnSend = nullptr,
              *btnSendAsync = nullptr;
  QPushButton *maillistBtn = nullptr, *lagspelprogramBtn = nullptr;
  // "bifoga kalender": each "lag-email" message carries the team's calendar (.ics). Off when
  // the dialog opens; not kept in sendemail.ini.
  QCheckBox* chkKalender = nullptr;
  QPlainTextEdit* memoLog = nullptr;
  QProgressBar* ProgressBar = nullptr;
  QPushButton *btnLoadConfiguration = nullptr, *btnSaveConfiguration = nullptr;
  QLabel* pnlInfo = nullptr;

 private:
  struct Relay;
  void build();
  // ApplyMailSettings with this window's log and progress; false when the password question
  // was cancelled.
  bool applyMailSettings(MailForm& f);
  bool ensurePassword(MailForm& f);
  void log(const QString& line);
  void showReport(const SendReport& r);
  void showMailing(const char* caption, const MailingResult& r);
  void runMailing(bool schedules);
  std::vector<int32_t> pickTeams(const char* title);
  void btnAttachmentClick(bool inlined);
  void pnlInfoClick();

  UserPort& port();

  SendEmailOptions opt_;
  std::unique_ptr<UserPort> ownPort_;
  SendEmail& sender_;
  std::unique_ptr<PasswordStore> ownStore_;
  PasswordStore& store_;
  std::shared_ptr<Relay> relay_;
  std::vector<QRadioButton*> presets_;
};

}  // namespace ligora::mail::ui
