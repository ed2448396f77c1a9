/*
 * A dialog with Configuration, Recipient and Log tabs: its widgets are read into a MailForm,
 * loaded from and saved to the ini file with the password in a password store, and applied to a
 * SendEmail sender before each send. A send runs in the calling thread, on the sender's worker
 * thread, or as a team mailing through MailMembers or MailSchedules. Callbacks from the sender's
 * thread reach the window through a shared Relay whose guarded target the destructor clears.
 * build() creates every widget and must run before ReadForm or WriteForm; applyMailSettings runs
 * before every send so a password is present and the callbacks point at this window.
 */
#include "mail/ui/TFormSendEmail.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QThread>
#include <QVBoxLayout>
#include <mutex>

#include "common/Clock.h"
#include "common/Cp1252.h"
#include "common/ui/FormScale.h"
#include "common/ui/QtUserPort.h"
#include "config/LigoraIni.h"
#include "config/SettingsPaths.h"
#include "league/LeagueDb.h"
#include "mail/keyring/KeychainStore.h"
#include "registers/LeaguePicks.h"
#include "registers/ui/PickForm.h"

namespace ligora::mail::ui {

namespace {

// Q and S convert between UTF-8 std::string and QString in both directions.
QString Q(const std::string& utf8) {
  return QString::fromStdString(utf8);
}
std::string S(const QString& s) {
  return s.toStdString();
}

// A label that reports clicks (the information panel).
class ClickLabel : public QLabel {
 public:
  using QLabel::QLabel;
  std::function<void()> clicked;

 protected:
  // Only a left click with a handler set does anything; other buttons reach no handler.
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && clicked) clicked();
  }
};

}  // namespace

// Carries functions from the sending thread to the window while it exists.
struct TFormSendEmail::Relay {
  // Guards target, so that posting from the sending thread and clearing in the destructor never
  // interleave.
  std::mutex mutex;
  // Becomes null when the window is deleted, either through QPointer or through the destructor's
  // explicit reset.
  QPointer<TFormSendEmail> target;

  // Drops the function when the window is gone; from another thread it queues the call to the
  // window's thread; on that thread it calls it at once.
  void post(std::function<void()> f) {
    std::unique_lock<std::mutex> g(mutex);
    if (!target) return;
    // The window is the queued call's context object, so the call runs on the window's thread and
    // is discarded if the window is destroyed first.
    if (QThread::currentThread() != target->thread()) {
      // Qt drops the call if the window is deleted before it runs.
      QMetaObject::invokeMethod(target.data(), std::move(f), Qt::QueuedConnection);
      return;
    }
    // The lock is released before the direct call, so code run by f that takes the mutex again,
    // such as a nested post, cannot deadlock on this non-recursive mutex.
    g.unlock();
    f();
  }
};

// store_ binds to *ownStore_ when no store is given, so ownStore_ must be declared, and therefore
// initialised, before store_.
TFormSendEmail::TFormSendEmail(QWidget* parent, SendEmailOptions options)
    : QDialog(parent),
      opt_(std::move(options)),
      sender_(opt_.sender ? *opt_.sender : SendEmail::New()),
      ownStore_(opt_.passwords ? nullptr : std::make_unique<KeychainStore>()),
      store_(opt_.passwords ? *opt_.passwords : *ownStore_),
      relay_(std::make_shared<Relay>()) {
  // From here on the sender's callbacks can reach this window.
  relay_->target = this;
  // Without an explicit ini file the dialog uses the standard sendemail path.
  if (opt_.iniFile.empty()) opt_.iniFile = SendEmailIniPath();
  // Kept as a function member: ensurePassword calls it only when it is set, and a cancelled or
  // empty answer blocks the send.
  askPassword = [this](QString& pw) {
    bool ok = false;
    pw = QInputDialog::getText(
        this, "SendEmail",
        QString::fromUtf8("Lösenord för %1 på %2:").arg(edtUser->text(), edtHost->text()),
        QLineEdit::Password, QString(), &ok);
    return ok;
  };
  // All message boxes go through this member, with the error flag choosing a critical box over an
  // informational one.
  showMessage = [this](const QString& caption, const QString& text, bool error) {
    if (error)
      QMessageBox::critical(this, caption, text);
    else
      QMessageBox::information(this, caption, text);
  };
  // Widgets must exist before the presets and the saved configuration are written into them.
  build();
  // FormCreate: the saved configuration when there is one (over the first preset, for the
  // keys it lacks), else the first preset; the Configuration tab.
  ragLoadSettingsClick(0);
  // The saved file loads over preset 0 just written, so keys the file lacks keep the preset's
  // values.
  if (std::filesystem::exists(opt_.iniFile)) btnLoadConfigurationClick();
  PageControlSendEmail->setCurrentWidget(tabConfiguration);
  // Scaling comes last, after every widget exists.
  ApplyFormScale(this, opt_.formScale);
}

TFormSendEmail::~TFormSendEmail() {
  // Clearing the target under the mutex means a post running on the sending thread either finishes
  // queuing before this point or finds no window.
  std::lock_guard<std::mutex> g(relay_->mutex);
  relay_->target = nullptr;  // a send still running reports to nobody
}

// Creates every widget as a child of the dialog, gives each an object name, and wires buttons,
// presets and the attachment menu to their handlers.
void TFormSendEmail::build() {
  setObjectName("FormSendEmail");
  setWindowTitle("SendEmail");
  auto* top = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  btnLoadConfiguration = new QPushButton("Load Configuration", this);
  btnLoadConfiguration->setObjectName("btnLoadConfiguration");
  btnSaveConfiguration = new QPushButton("Save Configuration", this);
  btnSaveConfiguration->setObjectName("btnSaveConfiguration");
  auto* info = new ClickLabel("ligora e-post: info", this);
  info->setObjectName("pnlInfo");
  info->setFrameShape(QFrame::Panel);
  info->setCursor(Qt::PointingHandCursor);
  info->clicked = [this] { pnlInfoClick(); };
  pnlInfo = info;
  bar->addWidget(btnLoadConfiguration);
  bar->addWidget(btnSaveConfiguration);
  bar->addStretch(1);
  bar->addWidget(pnlInfo);
  top->addLayout(bar);

  PageControlSendEmail = new QTabWidget(this);
  PageControlSendEmail->setObjectName("PageControlSendEmail");
  top->addWidget(PageControlSendEmail, 1);
  ProgressBar = new QProgressBar(this);
  ProgressBar->setObjectName("ProgressBar");
  ProgressBar->setValue(0);
  top->addWidget(ProgressBar);

  // Small factories that create a named widget parented to the dialog.
  const auto edit = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    return e;
  };
  const auto combo = [this](const char* name, const QStringList& items) {
    auto* c = new QComboBox(this);
    c->setObjectName(name);
    c->addItems(items);
    return c;
  };
  const auto button = [this](const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    return b;
  };

  // ---- Configuration
  tabConfiguration = new QWidget;
  tabConfiguration->setObjectName("tabConfiguration");
  auto* cfg = new QHBoxLayout(tabConfiguration);
  auto* cf = new QFormLayout;
  edtFrom = edit("edtFrom");
  edtFromName = edit("edtFromName");
  // The index is stored as MailForm::encrypted, so the entries' order is part of the saved
  // settings.
  cmbEncrypted = combo("cmbEncrypted", {"None", "SSL", "TSL", "SSL/TLS"});
  edtHost = edit("edtHost");
  edtPort = edit("edtPort");
  cmbAuth = combo("cmbAuth", {"No", "Yes"});
  edtUser = edit("edtUser");
  edtPassword = edit("edtPassword");
  edtPassword->setEchoMode(QLineEdit::Password);
  chkReceiptRecipient = new QCheckBox("Request read confirmation", this);
  chkReceiptRecipient->setObjectName("chkReceiptRecipient");
  // The index becomes LogMode by a cast in applyMailSettings: 0 Component, 1 Lib, 2 All, 3 None,
  // so the default index 1 means Lib.
  cmbLogMode = combo("cmbLogMode", {"tComponent", "tLib", "tAll", "None"});
  cmbLogMode->setCurrentIndex(1);
  cf->addRow("Email (From)", edtFrom);
  cf->addRow("Name (optional)", edtFromName);
  cf->addRow("Encrypted", cmbEncrypted);
  cf->addRow("Server SMTP", edtHost);
  cf->addRow("Port", edtPort);
  cf->addRow("Auth", cmbAuth);
  cf->addRow("User", edtUser);
  cf->addRow("Password", edtPassword);
  cf->addRow("", chkReceiptRecipient);
  cf->addRow("Log Mode", cmbLogMode);
  Button1 = button("Button1", "Done");
  auto* done = new QHBoxLayout;
  done->addStretch(1);
  done->addWidget(Button1);
  cf->addRow(done);
  cfg->addLayout(cf, 1);
  ragLoadSettings = new QGroupBox("Load Settings - Server SMTP", this);
  ragLoadSettings->setObjectName("ragLoadSettings");
  auto* rl = new QVBoxLayout(ragLoadSettings);
  // One radio button per preset; a click loads preset i over the fields through
  // ragLoadSettingsClick.
  for (size_t i = 0; i < Presets().size(); ++i) {
    auto* r = new QRadioButton(Presets()[i].name, ragLoadSettings);
    r->setObjectName(QStringLiteral("preset%1").arg(i));
    rl->addWidget(r);
    presets_.push_back(r);
    connect(r, &QRadioButton::clicked, this,
            [this, i] { ragLoadSettingsClick(static_cast<int>(i)); });
  }
  rl->addStretch(1);
  cfg->addWidget(ragLoadSettings);
  PageControlSendEmail->addTab(tabConfiguration, "Configuration");

  // ---- Recipient
  tabRecipient = new QWidget;
  tabRecipient->setObjectName("tabRecipient");
  auto* rv = new QVBoxLayout(tabRecipient);
  auto* grid = new QGridLayout;
  edtTo = edit("edtTo");
  edtToName = edit("edtToName");
  edtCc = edit("edtCc");
  edtCcName = edit("edtCcName");
  edtBcc = edit("edtBcc");
  edtBccName = edit("edtBccName");
  edtSubject = edit("edtSubject");
  // Stored as an index in MailForm::priority; index 2, the middle entry, is the default.
  cmbPriority = combo("cmbPriority", {"mpHighest", "mpHigh", "mpNormal", "mpLow", "mpLowest"});
  cmbPriority->setCurrentIndex(2);
  int row = 0;
  // Rows 0 to 2 hold To, CC and BCC with their names; the subject and priority row follows at row
  // 3.
  for (auto [label, a, n] : {std::tuple{"To", edtTo, edtToName}, std::tuple{"CC", edtCc, edtCcName},
                             std::tuple{"BCC", edtBcc, edtBccName}}) {
    grid->addWidget(new QLabel(label, this), row, 0);
    grid->addWidget(a, row, 1);
    grid->addWidget(new QLabel("Name", this), row, 2);
    grid->addWidget(n, row, 3);
    ++row;
  }
  grid->addWidget(new QLabel("Subject", this), row, 0);
  grid->addWidget(edtSubject, row, 1);
  grid->addWidget(new QLabel("Priority", this), row, 2);
  grid->addWidget(cmbPriority, row, 3);
  rv->addLayout(grid);
  rv->addWidget(new QLabel("Message", this));
  mmMessage = new QPlainTextEdit(this);
  mmMessage->setObjectName("mmMessage");
  rv->addWidget(mmMessage, 2);
  lbAttachment = new QListWidget(this);
  lbAttachment->setObjectName("lbAttachment");
  lbAttachment->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lbAttachment->setContextMenuPolicy(Qt::CustomContextMenu);
  lbAttachment->setMaximumHeight(90);
  // The menu's one action removes every selected attachment.
  connect(lbAttachment, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    QMenu menu(this);
    QAction* remove = menu.addAction("Remove");
    remove->setObjectName("Remover1");
    connect(remove, &QAction::triggered, this, &TFormSendEmail::Remover1Click);
    menu.exec(lbAttachment->mapToGlobal(p));
  });
  rv->addWidget(new QLabel("Attachments", this));
  rv->addWidget(lbAttachment);
  auto* buttons = new QHBoxLayout;
  btnAttachment = button("btnAttachment", "Attachment");
  btnInline = button("btnInline", "Inline");
  btnSend = button("btnSend", "Send");
  btnSendAsync = button("btnSendAsync", "Send(Async)");
  maillistBtn = button("maillistBtn", "medlems-email-message");
  lagspelprogramBtn = button("lagspelprogramBtn", "lag-email-message");
  Button2 = button("Button2", "Done");
  for (QPushButton* b :
       {btnAttachment, btnInline, btnSend, btnSendAsync, maillistBtn, lagspelprogramBtn})
    buttons->addWidget(b);
  chkKalender = new QCheckBox("bifoga kalender", this);
  chkKalender->setObjectName("chkKalender");
  chkKalender->setToolTip(QString::fromUtf8(
      "lag-email: lagets spelprogram också som kalenderfil (.ics) för kalenderprogram och "
      "telefoner"));
  // The calendar choice and both mailing buttons appear only when the dialog was opened from the
  // menu.
  chkKalender->setVisible(opt_.fromMenu);
  buttons->addWidget(chkKalender);
  buttons->addStretch(1);
  buttons->addWidget(Button2);
  rv->addLayout(buttons);
  maillistBtn->setVisible(opt_.fromMenu);
  lagspelprogramBtn->setVisible(opt_.fromMenu);
  PageControlSendEmail->addTab(tabRecipient, "Recipient");

  // ---- Log
  tabLog = new QWidget;
  tabLog->setObjectName("tabLog");
  auto* lv = new QVBoxLayout(tabLog);
  memoLog = new QPlainTextEdit(this);
  memoLog->setObjectName("memoLog");
  memoLog->setReadOnly(true);
  lv->addWidget(memoLog);
  PageControlSendEmail->addTab(tabLog, "Log");

  connect(btnLoadConfiguration, &QPushButton::clicked, this,
          &TFormSendEmail::btnLoadConfigurationClick);
  connect(btnSaveConfiguration, &QPushButton::clicked, this,
          &TFormSendEmail::btnSaveConfigurationClick);
  connect(btnAttachment, &QPushButton::clicked, this, [this] { btnAttachmentClick(false); });
  connect(btnInline, &QPushButton::clicked, this, [this] { btnAttachmentClick(true); });
  connect(btnSend, &QPushButton::clicked, this, &TFormSendEmail::btnSendClick);
  connect(btnSendAsync, &QPushButton::clicked, this, &TFormSendEmail::btnSendAsyncClick);
  connect(maillistBtn, &QPushButton::clicked, this, &TFormSendEmail::maillistBtnClick);
  connect(lagspelprogramBtn, &QPushButton::clicked, this, &TFormSendEmail::lagspelprogramBtnClick);
  // Done on the Configuration tab moves to the Recipient tab; Done on the Recipient tab closes the
  // dialog as accepted.
  connect(Button1, &QPushButton::clicked, this,
          [this] { PageControlSendEmail->setCurrentWidget(tabRecipient); });
  connect(Button2, &QPushButton::clicked, this, &QDialog::accept);
  // No button is the default: Enter in a field would otherwise "click" Load Configuration and
  // replace what was typed.
  for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
  // The starting size is set before ApplyFormScale runs in the constructor.
  resize(720, 520);
}

// Reads every field into a form: combo boxes as indices, attachments as their list text including
// the INLINE= or ATTACHMENTS= prefix.
MailForm TFormSendEmail::ReadForm() const {
  MailForm f;
  f.from = S(edtFrom->text());
  f.fromName = S(edtFromName->text());
  f.encrypted = cmbEncrypted->currentIndex();
  f.host = S(edtHost->text());
  f.port = S(edtPort->text());
  f.auth = cmbAuth->currentIndex();
  f.user = S(edtUser->text());
  f.password = S(edtPassword->text());
  f.readConfirmation = chkReceiptRecipient->isChecked();
  f.logMode = cmbLogMode->currentIndex();
  f.to = S(edtTo->text());
  f.toName = S(edtToName->text());
  f.cc = S(edtCc->text());
  f.ccName = S(edtCcName->text());
  f.bcc = S(edtBcc->text());
  f.bccName = S(edtBccName->text());
  f.subject = S(edtSubject->text());
  f.priority = cmbPriority->currentIndex();
  f.message = S(mmMessage->toPlainText());
  for (int i = 0; i < lbAttachment->count(); ++i)
    f.attachments.push_back(S(lbAttachment->item(i)->text()));
  // ApplyTestEnvironment is applied last, after every field has been read.
  ApplyTestEnvironment(f);
  return f;
}

// Writes every field except the attachment list, which keeps its items.
void TFormSendEmail::WriteForm(const MailForm& f) {
  edtFrom->setText(Q(f.from));
  edtFromName->setText(Q(f.fromName));
  cmbEncrypted->setCurrentIndex(f.encrypted);
  edtHost->setText(Q(f.host));
  edtPort->setText(Q(f.port));
  cmbAuth->setCurrentIndex(f.auth);
  edtUser->setText(Q(f.user));
  edtPassword->setText(Q(f.password));
  chkReceiptRecipient->setChecked(f.readConfirmation);
  cmbLogMode->setCurrentIndex(f.logMode);
  edtTo->setText(Q(f.to));
  edtToName->setText(Q(f.toName));
  edtCc->setText(Q(f.cc));
  edtCcName->setText(Q(f.ccName));
  edtBcc->setText(Q(f.bcc));
  edtBccName->setText(Q(f.bccName));
  edtSubject->setText(Q(f.subject));
  cmbPriority->setCurrentIndex(f.priority);
  mmMessage->setPlainText(Q(f.message));
}

// Applies preset item over the current fields instead of starting from an empty form.
void TFormSendEmail::ragLoadSettingsClick(int item) {
  MailForm f = ReadForm();
  ApplyPreset(f, item);
  WriteForm(f);
  // The radio button is checked only for an index that names one.
  if (item >= 0 && item < static_cast<int>(presets_.size()))
    presets_[static_cast<size_t>(item)]->setChecked(true);
}

// Loads the ini file over the current fields; when the file is missing, the error goes to the log
// and the fields stay as they were.
void TFormSendEmail::btnLoadConfigurationClick() {
  const MailForm typed = ReadForm();
  MailForm f = typed;
  const IniLoad load = LoadIni(opt_.iniFile, f);
  if (!load.found) {
    log(Q(load.error));
    return;
  }
  // typed is a copy taken before loading, so KeepTypedRecipient can restore what the user typed
  // from it.
  KeepTypedRecipient(f, typed);
  LoadPassword(f, load, store_);
  WriteForm(f);
  // The preset the settings came from, if any; another host leaves every preset unmarked.
  const int preset = PresetOf(f);
  // A button in an exclusive group cannot be unchecked directly; exclusivity is turned off so
  // every preset can be unchecked when PresetOf finds none, then restored.
  for (size_t i = 0; i < presets_.size(); ++i) presets_[i]->setAutoExclusive(false);
  for (size_t i = 0; i < presets_.size(); ++i)
    presets_[i]->setChecked(static_cast<int>(i) == preset);
  for (size_t i = 0; i < presets_.size(); ++i) presets_[i]->setAutoExclusive(true);
  log(QString::fromUtf8("Inställningarna lästa från ") +
      QString::fromStdString(opt_.iniFile.string()));
  if (!load.legacyPassword.empty())
    log(
        QString::fromUtf8("sendemail.ini har lösenordet i klartext: det flyttas till nyckelringen "
                          "när inställningarna sparas"));
}

// Writes the password to the store first and the ini file second; a keyring message is logged even
// when writing the file fails.
void TFormSendEmail::btnSaveConfigurationClick() {
  const MailForm f = ReadForm();
  const std::string keyring = SavePassword(f, store_);
  const std::string error = SaveIni(opt_.iniFile, f);
  if (!keyring.empty()) log(Q(keyring));
  // Only a failure to write the ini file gets a message box; success is logged.
  if (!error.empty()) {
    showMessage("SendEmail", Q(error), true);
    return;
  }
  log(QString::fromUtf8("Inställningarna sparade i ") +
      QString::fromStdString(opt_.iniFile.string()));
}

// Each log line begins with the local date and time in dd/MM/yyyy hh:mm:ss form.
void TFormSendEmail::log(const QString& line) {
  memoLog->appendPlainText(QDateTime::currentDateTime().toString("dd/MM/yyyy hh:mm:ss") + " " +
                           line);
}

// Returns false only when a password is needed and none is remembered or entered; the caller then
// sends nothing.
bool TFormSendEmail::ensurePassword(MailForm& f) {
  if (!NeedsPassword(f)) return true;
  std::string remembered;
  // A password remembered for this user and host in this run is used without asking again.
  if (RememberedForRun(PasswordKey(f.user, f.host), remembered)) {
    f.password = remembered;
  } else {
    QString pw;
    // A missing prompt, a cancelled prompt or an empty answer all refuse the send.
    if (!askPassword || !askPassword(pw) || pw.isEmpty()) return false;
    f.password = S(pw);
    RememberForRun(PasswordKey(f.user, f.host), f.password);
  }
  // Writing the password back to its field means the next ReadForm carries it.
  edtPassword->setText(Q(f.password));
  return true;
}

// Gets the password, routes the sender's log, progress and completion to this window through the
// relay, then applies the form.
bool TFormSendEmail::applyMailSettings(MailForm& f) {
  if (!ensurePassword(f)) return false;
  // The callbacks hold the shared relay, not this, so they stay valid after the window is gone.
  std::shared_ptr<Relay> relay = relay_;
  sender_.OnLog(
      [relay](const std::string& line) {
        relay->post([relay, l = Q(line)] { relay->target->log(l); });
      },
      static_cast<LogMode>(f.logMode));
  sender_.OnWorkBegin([relay](int64_t size) {
    relay->post([relay, size] {
      // The progress bar takes an int, so sizes are clamped at INT32_MAX; a size of 3,000,000,000
      // sets a maximum of 2,147,483,647.
      relay->target->ProgressBar->setMaximum(static_cast<int>(std::min<int64_t>(size, INT32_MAX)));
      relay->target->ProgressBar->setValue(0);
    });
  });
  sender_.OnWork([relay](int64_t sent) {
    relay->post([relay, sent] {
      relay->target->ProgressBar->setValue(static_cast<int>(std::min<int64_t>(sent, INT32_MAX)));
    });
  });
  sender_.OnWorkEnd([relay] {
    relay->post(
        [relay] { relay->target->ProgressBar->setValue(relay->target->ProgressBar->maximum()); });
  });
  // SendAsync's completion callback runs through the relay, on the window's thread.
  sender_.SetPoster([relay](std::function<void()> fn) { relay->post(std::move(fn)); });
  ApplyMailSettings(f, sender_);
  return true;
}

// Logs each refused recipient with the server's reply and, when any was refused, lists them all in
// one error box.
void TFormSendEmail::showReport(const SendReport& r) {
  QStringList refused;
  for (const RecipientResult& x : r.recipients) {
    if (x.accepted) continue;
    refused << Q(x.address + ": " + x.reply);
    log(Q("Not sent to " + x.address + ": " + x.reply));
  }
  if (!refused.isEmpty())
    showMessage("SendEmail",
                QString::fromUtf8("Brevet skickades inte till:\n") + refused.join("\n"), true);
}

void TFormSendEmail::btnSendClick() {
  // The Log tab is shown before sending so the exchange is visible as it is logged.
  PageControlSendEmail->setCurrentWidget(tabLog);
  MailForm f = ReadForm();
  if (!applyMailSettings(f)) return;
  try {
    showReport(sender_.Send(true));
  } catch (const MailError& e) {
    showReport(e.report());
    showMessage("SendEmail", QString::fromStdString(e.what()), true);
  }
}

void TFormSendEmail::btnSendAsyncClick() {
  PageControlSendEmail->setCurrentWidget(tabLog);
  MailForm f = ReadForm();
  if (!applyMailSettings(f)) return;
  // Both send buttons stay disabled until the completion callback enables them again.
  btnSend->setEnabled(false);
  btnSendAsync->setEnabled(false);
  std::shared_ptr<Relay> relay = relay_;
  sender_.SendAsync([relay](bool ok, const std::string& error, const SendReport& report) {
    // Runs on the main thread, through the relay: the window exists.
    TFormSendEmail* w = relay->target;
    w->btnSend->setEnabled(true);
    w->btnSendAsync->setEnabled(true);
    // Success is announced only when the send succeeded and no recipient was refused; otherwise
    // the refusals and any error are shown.
    if (ok && report.Refused() == 0) {
      w->showMessage("SendEmail", "Message sent!", false);
      return;
    }
    w->showReport(report);
    if (!ok) w->showMessage("SendEmail", QString::fromStdString(error), true);
  });
}

// Returns the picked team records, or an empty list when no competition is open or the pick is
// cancelled.
std::vector<int32_t> TFormSendEmail::pickTeams(const char* title) {
  std::vector<int32_t> teams;
  if (!opt_.db || !opt_.db->CompetitionOpen()) {
    showMessage("SendEmail", QString::fromUtf8("Ingen tävling är vald"), true);
    return teams;
  }
  registers::ui::QtPickRunner qtPicks(this, opt_.formScale);
  registers::TClubPick pick(*opt_.db);
  // Uses the pick runner from the options when given, else a Qt one parented to this dialog; only
  // records above 0 are kept.
  pick.InitC(opt_.picks ? opt_.picks : &qtPicks, ansi(title), true, true);
  if (!pick.OkExec()) return teams;
  for (int i = 0; i < pick.Antal(); ++i)
    if (const int32_t rec = pick.GetPickData(i); rec > 0) teams.push_back(rec);
  return teams;
}

// Logs one line per person, then shows sent and unsent counts with the reasons; the box is an
// error box when anything failed or the mailing stopped.
void TFormSendEmail::showMailing(const char* caption, const MailingResult& r) {
  int sent = 0;
  QStringList failed;
  for (const MailingLine& l : r.lines) {
    log(Q(l.team + ": " + l.address + (l.sent ? " OK" : " - " + l.reply)));
    if (l.sent)
      ++sent;
    else
      failed << Q(l.name + " <" + l.address + ">: " + l.reply);
  }
  QString text = QString::fromUtf8("%1: %2 skickade, %3 ej skickade")
                     .arg(caption)
                     .arg(sent)
                     .arg(failed.size());
  if (!failed.isEmpty()) text += "\n\n" + failed.join("\n");
  showMessage("SendEmail", text, !failed.isEmpty() || r.stopped);
}

// Uses the port from the options when given, else creates a QtUserPort once and keeps it for later
// calls.
UserPort& TFormSendEmail::port() {
  if (opt_.port) return *opt_.port;
  if (!ownPort_) {
    auto own = std::make_unique<QtUserPort>();
    own->setOwner(this);
    own->setFormScale(opt_.formScale);
    ownPort_ = std::move(own);
  }
  return *ownPort_;
}

void TFormSendEmail::runMailing(bool schedules) {
  const std::vector<int32_t> teams = pickTeams(schedules ? "Emaila lagspelprogram" : "Emaila lag");
  // A cancelled or empty pick ends the mailing before any field is read.
  if (teams.empty()) return;
  PageControlSendEmail->setCurrentWidget(tabLog);
  MailForm f = ReadForm();
  // The dialog's addresses would get every team's page: only when the user says so.
  if (schedules && !ConfirmScheduleCopies(f, port())) {
    const QString text = Q(std::string(kSchedulesCaption) + ": " + kNothingSent);
    log(text);
    showMessage("SendEmail", text, false);
    return;
  }
  // The password is asked for only after the copies have been confirmed, so a declined mailing
  // never prompts.
  if (!applyMailSettings(f)) return;
  // Every message is sent with the connection closed afterwards.
  const Deliver send = [](SendEmail& s) { return s.Send(true); };
  if (!schedules) {
    showMailing("medlems-email", MailMembers(*opt_.db, teams, f, sender_, send));
    return;
  }
  // A progress view exists only with a port from the options; without one no letter count is shown
  // and the user cannot stop the mailing.
  std::unique_ptr<ProgressView> progress =
      opt_.port ? opt_.port->openProgress("lag-email", 3, true, true) : nullptr;
  int n = 0;
  // n counts delivery attempts, so the bar shows "brev 1", "brev 2" and so on as each message
  // starts.
  const Deliver counted = [&](SendEmail& s) {
    if (progress) progress->setBar(1, ansi("brev " + std::to_string(++n)));
    return s.Send(true);
  };
  SystemClock clock;
  MailCalendar calendar;
  calendar.attach = chkKalender->isChecked();
  // The length of a match comes from ligora.ini in the settings folder found from the environment.
  calendar.minutes =
      config::LigoraIni::Load(config::LigoraIni::PathIn(config::SettingsPaths::FromEnvironment()))
          .calendarMinutes();
  const MailingResult r = MailSchedules(
      *opt_.db, teams, f, sender_, counted, clock.now(),
      [&] { return progress && progress->abortPressed(); }, calendar);
  // Every match left out of an attached calendar is logged with its reason.
  for (const reports::LeftOutMatch& m : r.leftOut)
    log(QString::fromUtf8("Utelämnad ur kalendern: ") + Q(cp1252ToUtf8(reports::LeftOutText(m))));
  // The progress view is closed before the port is told its progress stack is empty.
  progress.reset();
  if (opt_.port) opt_.port->progressStackEmpty();
  showMailing("lag-email", r);
}

void TFormSendEmail::maillistBtnClick() {
  runMailing(false);
}
void TFormSendEmail::lagspelprogramBtnClick() {
  runMailing(true);
}

// The prefix records whether each file goes inline or as an attachment; the list text is what
// ReadForm passes on.
void TFormSendEmail::AddAttachments(const QStringList& files, bool inlined) {
  for (const QString& f : files) lbAttachment->addItem((inlined ? "INLINE=" : "ATTACHMENTS=") + f);
}

// The file dialog starts in the documents folder from the settings paths.
void TFormSendEmail::btnAttachmentClick(bool inlined) {
  const QString start =
      QString::fromStdString(config::SettingsPaths::FromEnvironment().documentDir.string());
  AddAttachments(QFileDialog::getOpenFileNames(this, inlined ? "Inline" : "Attachment", start),
                 inlined);
}

// Deleting a list item also removes it from the list widget.
void TFormSendEmail::Remover1Click() {
  for (QListWidgetItem* item : lbAttachment->selectedItems()) delete item;
}

// Shows a fixed text about TLS, the settings file and the keyring as an informational box.
void TFormSendEmail::pnlInfoClick() {
  showMessage(
      "SendEmail",
      QString::fromUtf8("ligora skickar e-post över SMTP med TLS (SSL/TLS eller STARTTLS).\n"
                        "Inställningarna sparas i sendemail.ini i programmets inställningsmapp; "
                        "lösenordet sparas i skrivbordets nyckelring, aldrig i filen.\n"
                        "Förval finns för de vanligaste e-posttjänsterna."),
      false);
}

}  // namespace ligora::mail::ui
