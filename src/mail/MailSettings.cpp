/*
 * Moves the e-mail form between memory, sendemail.ini, the keyring and a SendEmail sender. LoadIni
 * parses the file into a lowercase "section/key" map and fills only the keys present. SaveIni
 * writes the same keys back in the order of the kConfigTexts and kRecipientTexts tables, through a
 * temporary file. Passwords never go to the file: LoadPassword and SavePassword use a
 * PasswordStore plus a mutex-guarded map that lasts for the run. ApplyMailSettings finally turns
 * the form into sender calls, splitting address fields with AddressesOf and choosing HTML with
 * LooksLikeHtml.
 */
#include "mail/MailSettings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>

#include "common/Cp1252.h"
#include "config/SettingsPaths.h"
#include "mail/Headers.h"

namespace ligora::mail {

namespace {

bool ValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3 and 11110xxx is
    // 4. Any other lead byte, or a sequence running past the end, makes the text invalid.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
    i += n;
  }
  return true;
}

std::string Trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return std::string(s);
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool ToInt(const std::string& text, int& out) {
  const std::string t = Trim(text);
  const char* end = t.data() + t.size();
  auto [p, ec] = std::from_chars(t.data(), end, out);
  // Succeeds only when the trimmed text is a whole number with nothing after it. For example " 42
  // " gives 42, while "42a", "" and a value out of int range fail and leave the result unusable.
  return ec == std::errc() && p == end && !t.empty();
}

std::string EscapeMessage(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\') {
      out += "\\\\";
    } else if (s[i] == '\r') {
      out += "\\n";
      if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
    } else if (s[i] == '\n') {
      out += "\\n";
    } else {
      out += s[i];
    }
  }
  return out;
}

std::string UnescapeMessage(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // Only "\n" and "\\" are escapes. A backslash before any other character, or at the very end,
    // is kept as it is.
    if (s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == 'n' || s[i + 1] == '\\')) {
      out += s[i + 1] == 'n' ? '\n' : '\\';
      ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

// The one value of each key, by "section/key" in lower case.
using IniValues = std::map<std::string, std::string>;

// Lines starting with ';' or '#' are comments, and lines without '=' are ignored. A key before any
// section header is stored under "/key".
IniValues Parse(const std::string& text) {
  IniValues v;
  std::string section;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      section = Lower(Trim(line.substr(1, line.size() - 2)));
      continue;
    }
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = section + "/" + Lower(Trim(line.substr(0, eq)));
    // Section and key names are lowercased, so "[Configuration]" with "SMTP_Host" is found as
    // "configuration/smtp_host". On a duplicate key, only the first value is kept.
    if (!v.count(key)) v[key] = Trim(line.substr(eq + 1));  // the first one counts
  }
  return v;
}

// The text keys of the file, in the order they are written.
struct TextKey {
  const char* section;
  const char* key;
  std::string MailForm::*field;
};
// The table order is the order SaveIni writes the keys. LoadIni reads the same tables, so a text
// key added here is both loaded and saved.
constexpr TextKey kConfigTexts[] = {{"configuration", "from", &MailForm::from},
                                    {"configuration", "from_name", &MailForm::fromName},
                                    {"configuration", "smtp_host", &MailForm::host},
                                    {"configuration", "smtp_port", &MailForm::port},
                                    {"configuration", "smtp_user", &MailForm::user}};
constexpr TextKey kRecipientTexts[] = {
    {"recipient", "to", &MailForm::to},          {"recipient", "to_name", &MailForm::toName},
    {"recipient", "cc", &MailForm::cc},          {"recipient", "cc_name", &MailForm::ccName},
    {"recipient", "bcc", &MailForm::bcc},        {"recipient", "bcc_name", &MailForm::bccName},
    {"recipient", "subject", &MailForm::subject}};

// Guards RunPasswords. Both are function-local statics, so they exist from first use until the
// program ends.
std::mutex& RunMutex() {
  static std::mutex m;
  return m;
}
std::map<std::string, std::string>& RunPasswords() {
  static std::map<std::string, std::string> p;
  return p;
}

}  // namespace

// ---- Presets

const std::vector<Preset>& Presets() {
  static const std::vector<Preset> presets = {
      {"Gmail", "smtp.gmail.com", 465, kEncSSLTLS},
      {"Outlook/Office 365", "smtp.office365.com", 587, kEncTLS},
      {"Hotmail", "smtp-mail.outlook.com", 587, kEncTLS},
      {"Yahoo", "smtp.mail.yahoo.com", 587, kEncTLS},
      {"SendGrid", "smtp.sendgrid.net", 465, kEncTLS},
      {"LocalWeb", "email-ssl.com.br", 465, kEncTLS},
      {"SparkPost", "smtp.sparkpostmail.com", 587, kEncTLS},
      {"Elastic Email", "smtp.elasticemail.com", 587, kEncNone},
      {"Mail", "smtp.mail.com", 465, kEncTLS},
  };
  return presets;
}

void ApplyPreset(MailForm& f, int i) {
  // An index outside the preset list leaves the form unchanged.
  if (i < 0 || i >= static_cast<int>(Presets().size())) return;
  const Preset& p = Presets()[static_cast<size_t>(i)];
  f.host = p.host;
  f.port = std::to_string(p.port);
  f.encrypted = p.encrypted;
  f.auth = 1;
}

int PresetOf(const MailForm& f) {
  for (size_t i = 0; i < Presets().size(); ++i) {
    const Preset& p = Presets()[i];
    // The host is compared trimmed and lowercased, and the port as trimmed decimal text. For
    // example " 465 " matches 465, but "0465" does not.
    if (Lower(Trim(f.host)) == p.host && Trim(f.port) == std::to_string(p.port) &&
        f.encrypted == p.encrypted)
      return static_cast<int>(i);
  }
  return -1;
}

// ---- sendemail.ini

std::filesystem::path SendEmailIniPath() {
  return config::SettingsPaths::FromEnvironment().settingsDir / "sendemail.ini";
}

IniLoad LoadIni(const std::filesystem::path& file, MailForm& f) {
  IniLoad r;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    r.error = "Kan inte läsa " + file.string();
    return r;
  }
  std::ostringstream buf;
  buf << in.rdbuf();
  std::string text = buf.str();
  // The UTF-8 byte order mark is dropped before the validity check so it does not end up in the
  // first key.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  // A single invalid byte anywhere makes the whole file count as cp1252.
  if (!ValidUtf8(text)) text = cp1252ToUtf8(text);
  r.found = true;
  const IniValues v = Parse(text);
  const auto str = [&](const char* key, std::string& out) {
    if (auto it = v.find(key); it != v.end()) out = it->second;
  };
  const auto num = [&](const char* key, int& out, int lo, int hi) {
    int n = 0;
    // A number outside [lo, hi] or text that is not a number is ignored, and the form keeps its
    // value. For example encrypted=7 leaves the previous encryption in place.
    if (auto it = v.find(key); it != v.end() && ToInt(it->second, n) && n >= lo && n <= hi) out = n;
  };
  for (const TextKey& k : kConfigTexts)
    str((std::string(k.section) + "/" + k.key).c_str(), f.*(k.field));
  for (const TextKey& k : kRecipientTexts)
    str((std::string(k.section) + "/" + k.key).c_str(), f.*(k.field));
  num("configuration/encrypted", f.encrypted, 0, 3);
  num("configuration/smtp_auth", f.auth, 0, 1);
  str("configuration/smtp_password", r.legacyPassword);
  // Accepts both numeric values, where any nonzero number is true, and the words true or false in
  // any case. Any other text leaves the flag as it was.
  if (auto it = v.find("configuration/read_confirmation"); it != v.end()) {
    int n = 0;
    if (ToInt(it->second, n)) f.readConfirmation = n != 0;
    const std::string b = Lower(it->second);
    if (b == "true" || b == "false") f.readConfirmation = b == "true";
  }
  num("configuration/type_log", f.logMode, 0, 3);
  num("recipient/priority", f.priority, 0, 4);
  if (auto it = v.find("recipient/message"); it != v.end()) f.message = UnescapeMessage(it->second);
  return r;
}

void KeepTypedRecipient(MailForm& loaded, const MailForm& typed) {
  for (const auto& [address, name] :
       {std::pair{&MailForm::to, &MailForm::toName}, std::pair{&MailForm::cc, &MailForm::ccName},
        std::pair{&MailForm::bcc, &MailForm::bccName}}) {
    // A field counts as typed when either its address or its name holds more than blanks. In that
    // case both are taken from `typed`, so a typed address never gets a loaded name.
    if (Trim(typed.*address).empty() && Trim(typed.*name).empty()) continue;
    loaded.*address = typed.*address;
    loaded.*name = typed.*name;
  }
  if (!Trim(typed.subject).empty()) loaded.subject = typed.subject;
  if (!Trim(typed.message).empty()) loaded.message = typed.message;
}

std::string SaveIni(const std::filesystem::path& file, const MailForm& f) {
  std::string text;
  std::string bad;
  const auto put = [&](const char* key, const std::string& value) {
    // Only the message is escaped, so its line breaks survive as "\n". Every other value loses CR
    // and LF through OneLine and cannot start a new INI line.
    const std::string one = std::string(key) == "message" ? EscapeMessage(value) : OneLine(value);
    const std::string ansi = utf8ToCp1252(one);
    // A value whose round trip through cp1252 comes back different holds a character the file
    // cannot store. The first such key is remembered and nothing is written.
    if (cp1252ToUtf8(ansi) != one && bad.empty()) bad = key;
    text += std::string(key) + "=" + ansi + "\r\n";
  };
  text += "[CONFIGURATION]\r\n";
  for (const TextKey& k : kConfigTexts) put(k.key, f.*(k.field));
  put("encrypted", std::to_string(f.encrypted));
  put("smtp_auth", std::to_string(f.auth));
  put("read_confirmation", f.readConfirmation ? "1" : "0");
  put("type_log", std::to_string(f.logMode));
  text += "\r\n[RECIPIENT]\r\n";
  for (const TextKey& k : kRecipientTexts) put(k.key, f.*(k.field));
  put("priority", std::to_string(f.priority));
  put("message", f.message);
  if (!bad.empty())
    return "Inställningarna sparas inte: \"" + bad + "\" har tecken som filen inte kan hålla";

  std::error_code ec;
  // A failure here is not reported by itself. It shows up as a mkstemp failure in the next step.
  std::filesystem::create_directories(file.parent_path(), ec);
  std::string tmp = file.string() + ".XXXXXX";
  // The temporary file sits in the same folder as the target, so the rename below replaces the old
  // file in one step.
  const int fd = ::mkstemp(tmp.data());  // mode 0600
  if (fd < 0) return "Kan inte skriva " + file.string() + ": " + std::strerror(errno);
  size_t done = 0;
  int err = 0;
  // Repeats write until every byte is out, retrying after EINTR. Any other error stops the loop.
  while (done < text.size() && !err) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno != EINTR) err = errno;
    if (n > 0) done += static_cast<size_t>(n);
  }
  if (!err && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && !err) err = errno;
  // The order is fsync, close, then rename, and the rename happens only if nothing failed before
  // it. Otherwise the temporary file is removed and the old sendemail.ini stays as it was.
  if (!err && std::rename(tmp.c_str(), file.c_str()) != 0) err = errno;
  if (err) {
    ::unlink(tmp.c_str());
    return "Kan inte skriva " + file.string() + ": " + std::strerror(err);
  }
  // Syncing the folder makes the rename itself survive a crash. A failure here does not change the
  // result.
  const int dir =
      ::open(file.parent_path().empty() ? "." : file.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

// ---- Passwords

std::string PasswordKey(const std::string& user, const std::string& host) {
  return "smtp:" + user + "@" + host;
}

void RememberForRun(const std::string& key, const std::string& password) {
  std::lock_guard<std::mutex> g(RunMutex());
  RunPasswords()[key] = password;
}

bool RememberedForRun(const std::string& key, std::string& password) {
  std::lock_guard<std::mutex> g(RunMutex());
  auto it = RunPasswords().find(key);
  if (it == RunPasswords().end()) return false;
  password = it->second;
  return true;
}

void LoadPassword(MailForm& f, const IniLoad& load, PasswordStore& store) {
  const std::string key = PasswordKey(f.user, f.host);
  std::string pw;
  // Lookup order: a password from an old INI, then one remembered during this run, then the
  // keyring. A keyring hit is also remembered for the run, so the next load does not ask the store
  // again.
  if (!load.legacyPassword.empty()) {
    f.password = load.legacyPassword;
  } else if (RememberedForRun(key, pw)) {
    f.password = pw;
  } else if (store.Read(key, pw) == PasswordStore::Result::Ok) {
    f.password = pw;
    RememberForRun(key, pw);
  }
}

std::string SavePassword(const MailForm& f, PasswordStore& store) {
  if (f.password.empty()) return {};
  const std::string key = PasswordKey(f.user, f.host);
  // Remembered before the keyring write, so the password still serves this run when the write
  // fails.
  RememberForRun(key, f.password);
  if (store.Write(key, f.password) == PasswordStore::Result::Ok) return {};
  return "Ingen nyckelring: lösenordet sparas inte, det gäller bara tills programmet avslutas";
}

bool NeedsPassword(const MailForm& f) {
  return f.auth == 1 && f.password.empty();
}

void ApplyTestEnvironment(MailForm& f) {
  if (const char* ca = std::getenv("LIGORA_SMTP_CA_FILE")) f.trustedCertificates = ca;
  int port = 0;
  // The port is taken only when the variable holds a whole number. An unset or non-numeric value
  // leaves startTlsPort alone.
  if (const char* p = std::getenv("LIGORA_SMTP_STARTTLS_PORT"); p && ToInt(p, port))
    f.startTlsPort = port;
}

// ---- The sender from the form

int PortOf(const std::string& text) {
  int n = 0;
  return ToInt(text, n) ? n : 587;
}

std::vector<std::string> AddressesOf(const std::string& field) {
  std::vector<std::string> out;
  size_t start = 0;
  // Using <= lets a field ending in ',' or ';', or an empty field, produce one last empty piece,
  // which is then dropped. For example "a; b,,c" gives a, b and c.
  while (start <= field.size()) {
    size_t end = field.find_first_of(",;", start);
    if (end == std::string::npos) end = field.size();
    const std::string a = TrimAddress(field.substr(start, end - start));
    if (!a.empty()) out.push_back(a);
    start = end + 1;
  }
  return out;
}

std::vector<MailAddress> FormAddresses(const MailForm& f) {
  std::vector<MailAddress> out;
  const auto lower = [](std::string t) {
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return t;
  };
  for (const auto& [field, name] :
       {std::pair{&f.to, &f.toName}, std::pair{&f.cc, &f.ccName}, std::pair{&f.bcc, &f.bccName}}) {
    const std::vector<std::string> list = AddressesOf(*field);
    for (const std::string& a : list) {
      const bool seen = std::any_of(out.begin(), out.end(), [&](const MailAddress& m) {
        return lower(m.address) == lower(a);
      });
      // A duplicate of an earlier address is skipped, so an address in both To and Bcc stays only
      // under To. The name test uses the size of this field's own list, even when some of its
      // entries were skipped.
      if (!seen) out.push_back({a, list.size() == 1 ? *name : std::string()});
    }
  }
  return out;
}

bool LooksLikeHtml(const std::string& body) {
  static const std::set<std::string> kTags = {
      "a",  "b",     "big",   "blockquote", "body",  "br",   "center", "code",  "div",
      "em", "font",  "h1",    "h2",         "h3",    "h4",   "h5",     "h6",    "head",
      "hr", "html",  "i",     "img",        "li",    "meta", "ol",     "p",     "pre",
      "s",  "small", "span",  "strong",     "style", "sub",  "sup",    "table", "tbody",
      "td", "th",    "thead", "title",      "tr",    "u",    "ul"};
  for (size_t lt = body.find('<'); lt != std::string::npos; lt = body.find('<', lt + 1)) {
    const size_t gt = body.find('>', lt);
    if (gt == std::string::npos) break;
    std::string tag = body.substr(lt + 1, gt - lt - 1);
    // A "<!doctype" at the start of a bracket is enough on its own. Otherwise a leading '/' is
    // dropped and the alphanumeric element name is read.
    if (Lower(tag).rfind("!doctype", 0) == 0) return true;
    if (!tag.empty() && tag[0] == '/') tag.erase(0, 1);
    size_t end = 0;
    while (end < tag.size() && std::isalnum(static_cast<unsigned char>(tag[end]))) ++end;
    const std::string rest = tag.substr(end);
    // "<p>", "<br/>", "<a href=...>", "<br />"; "<b och c>" is words in brackets.
    const bool tagLike = rest.empty() || rest == "/" ||
                         (std::isspace(static_cast<unsigned char>(rest[0])) &&
                          (rest.find('=') != std::string::npos || rest.back() == '/'));
    if (end > 0 && tagLike && kTags.count(Lower(tag.substr(0, end)))) return true;
  }
  return false;
}

void ApplyMailSettings(const MailForm& f, SendEmail& s) {
  s.Clear();
  s.From(f.from, f.fromName);
  // A name belongs to its field's address when the field holds one address.
  const auto add = [&](const std::string& field, const std::string& name, auto method) {
    const std::vector<std::string> list = AddressesOf(field);
    for (const std::string& a : list) (s.*method)(a, list.size() == 1 ? name : std::string());
  };
  add(f.to, f.toName, &SendEmail::AddTo);
  add(f.cc, f.ccName, &SendEmail::AddCC);
  add(f.bcc, f.bccName, &SendEmail::AddBCC);
  // A priority outside 0..4 falls back to 2, the middle of the five levels.
  s.SetPriority(static_cast<Priority>(f.priority >= 0 && f.priority <= 4 ? f.priority : 2));
  s.Subject(f.subject);
  s.Message(f.message, LooksLikeHtml(f.message));
  if (f.readConfirmation) s.AddReceiptRecipient(f.from, f.fromName);
  for (const std::string& line : f.attachments) {
    // Lines with any other prefix are ignored. 12 and 7 are the lengths of the two prefixes.
    if (line.rfind("ATTACHMENTS=", 0) == 0)
      s.AddAttachment(line.substr(12), Disposition::Attachment);
    else if (line.rfind("INLINE=", 0) == 0)
      s.AddAttachment(line.substr(7), Disposition::Inline);
  }
  s.Host(f.host);
  s.Port(PortOf(f.port));
  s.Auth(f.auth == 1);
  s.UserName(f.user);
  s.Password(f.password);
  // 0 sets neither flag, 1 sets SSL, 2 sets TLS, and 3 sets both.
  s.SSL(f.encrypted == kEncSSL || f.encrypted == kEncSSLTLS);
  s.TLS(f.encrypted == kEncTLS || f.encrypted == kEncSSLTLS);
  s.TrustedCertificates(f.trustedCertificates);
  s.StartTlsPort(f.startTlsPort);
}

}  // namespace ligora::mail
