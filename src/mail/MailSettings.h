#pragma once
// The e-mail dialog's settings as plain values, sendemail.ini, the provider presets and the
// password rules. Shared by the dialog and ligora-cli.
//
// sendemail.ini (settings folder, mode 0600; every key optional, a missing or unreadable key
// leaves its value as it was). Written in cp1252 like the program's other files; read as
// UTF-8 when the bytes are valid UTF-8, else as cp1252.
//   [CONFIGURATION] from from_name encrypted(0..3) smtp_host smtp_port smtp_auth(0/1)
//                   smtp_user read_confirmation(1/0) type_log(0..3)
//                   smtp_password: read from old files only, never written
//   [RECIPIENT]     to to_name cc cc_name bcc bcc_name subject priority(0..4) message
// The message keeps its line breaks as "\n" and its backslashes as "\\" in the one value.
#include <filesystem>
#include <string>
#include <vector>

#include "mail/PasswordStore.h"
#include "mail/SendEmail.h"

namespace ligora::mail {

enum Encryption { kEncNone = 0, kEncSSL = 1, kEncTLS = 2, kEncSSLTLS = 3 };

// The controls of the e-mail dialog (UTF-8).
struct MailForm {
  std::string from, fromName;
  int encrypted = kEncNone;
  std::string host, port = "587";
  int auth = 1;  // 0 "No", 1 "Yes"
  std::string user, password;
  bool readConfirmation = false;
  int logMode = static_cast<int>(LogMode::Lib);
  std::string to, toName, cc, ccName, bcc, bccName, subject;
  int priority = static_cast<int>(Priority::Normal);
  std::string message;
  std::vector<std::string> attachments;  // "ATTACHMENTS=path" or "INLINE=path"
  // Not in the INI: settings made for tests, from LIGORA_SMTP_CA_FILE and
  // LIGORA_SMTP_STARTTLS_PORT (see SmtpSettings).
  std::string trustedCertificates;
  int startTlsPort = 0;

  bool operator==(const MailForm&) const = default;
};

struct Preset {
  const char* name;
  const char* host;
  int port;
  int encrypted;
};
// "Gmail", "Outlook/Office 365", "Hotmail", "Yahoo", "SendGrid", "LocalWeb", "SparkPost",
// "Elastic Email", "Mail".
const std::vector<Preset>& Presets();
// Host, port, encryption and Auth "Yes" of preset i.
void ApplyPreset(MailForm& f, int i);
// The preset whose host, port and encryption the form has; -1 when none.
int PresetOf(const MailForm& f);

// The file in the settings folder.
std::filesystem::path SendEmailIniPath();

struct IniLoad {
  bool found = false;          // the file exists and was read
  std::string legacyPassword;  // smtp_password of an old file
  std::string error;           // why the file could not be read
};
IniLoad LoadIni(const std::filesystem::path& file, MailForm& f);
// After LoadIni over a form the user has typed in: what he typed stays. A To, CC or BCC with
// its name (either typed keeps both), the subject and the message are taken from `typed`
// when they are not empty there.
void KeepTypedRecipient(MailForm& loaded, const MailForm& typed);
// Writes every value but the password, through a private temporary file renamed into place.
// Returns the empty text or the reason nothing was written (the old file then is unchanged).
std::string SaveIni(const std::filesystem::path& file, const MailForm& f);

// ---- Password rules
// After LoadIni: the password from an old INI, else from the keyring, else the one given
// during this run; the form's password is left alone when none is found.
void LoadPassword(MailForm& f, const IniLoad& load, PasswordStore& store);
// Before SaveIni: puts a typed password into the keyring (and remembers it for the run).
// Returns what to tell the user when there is no keyring (empty when stored).
std::string SavePassword(const MailForm& f, PasswordStore& store);
// True when the form authenticates but has no password yet (the user must be asked).
bool NeedsPassword(const MailForm& f);

// Fills the two test settings from the environment.
void ApplyTestEnvironment(MailForm& f);

// ---- The sender from the form
// The Part's port rule: the number, or 587 when the text is not one.
int PortOf(const std::string& text);
// Splits a To/CC/BCC field at ',' and ';' (trimmed, empties dropped).
std::vector<std::string> AddressesOf(const std::string& field);
// The addresses of the To, CC and BCC fields, in that order, each once (compared without
// case); a field's name goes with its address when the field holds one address.
std::vector<MailAddress> FormAddresses(const MailForm& f);
// True when the message is written in HTML: it has a tag of an element that mail bodies use
// (<p>, <br>, <b>, <a href=...>, </div>, <html>, ...). "a < b & c" and "<Lag 3>" are plain text.
bool LooksLikeHtml(const std::string& body);
// ApplyMailSettings: clears the sender and fills message and connection from the form. A body
// in HTML goes as text/html; one typed as plain text goes as text/plain, so its line breaks,
// "<" and "&" show as typed. Log and progress callbacks are the caller's.
void ApplyMailSettings(const MailForm& f, SendEmail& s);

}  // namespace ligora::mail
