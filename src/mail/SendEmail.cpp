/*
 * Collects a mail and its SMTP settings through chained setters, then sends it with libcurl. Send,
 * SendAsync and Connect each copy those members into a Job, which runs while holding the
 * process-wide MailSendLock. During the run the Job reads libcurl's debug trace to learn the
 * authentication result, each recipient's reply and whether the DATA was accepted. It turns
 * failures into fixed user texts and reconnects a bounded number of times. A shared Connection
 * keeps one curl handle open between sends whose settings key matches, and SendAsync feeds queued
 * sends to a single worker thread that is started on first use.
 */
#include "mail/SendEmail.h"

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <mutex>

#include "mail/Headers.h"

namespace ligora::mail {

namespace {

// Retries are counted separately before and after MAIL FROM, so one send can reconnect up to this
// many times while connecting and as many again while sending.
constexpr int kMaxReconnections = 5;
constexpr auto kReconnectPause = std::chrono::milliseconds(100);
// Written to the log in place of the password and of every SASL line sent after AUTH.
constexpr char kHidden[] = "********";

// Upper-cases byte by byte; callers use it for case-insensitive matching of replies, host names
// and duplicate recipients.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// True when any of the words occurs in `upper`; the words are upper case, so callers must pass
// text already put through Upper. An empty word list gives false.
bool Has(const std::string& upper, std::initializer_list<const char*> words) {
  return std::any_of(words.begin(), words.end(),
                     [&](const char* w) { return upper.find(w) != std::string::npos; });
}

// Drops the CR, LF and spaces that end libcurl's trace lines, so reply and command comparisons see
// bare text.
std::string TrimEnd(std::string s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

// Host names and IP literals only: nothing that could change the URL built from them.
bool HostOk(const std::string& h) {
  // 253 is the longest DNS name. Colons let IPv6 literals through, but brackets do not, so a host
  // given as "[::1]" fails here; Url adds the brackets itself.
  if (h.empty() || h.size() > 253) return false;
  return std::all_of(h.begin(), h.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':';
  });
}

// call_once makes the global libcurl setup run once, even when the first sends start on two
// threads together.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Owns a curl_slist and frees it on destruction; in Run it lives through curl_easy_perform, which
// reads the recipient list.
struct SList {
  curl_slist* list = nullptr;
  ~SList() { curl_slist_free_all(list); }
  void add(const std::string& s) { list = curl_slist_append(list, s.c_str()); }
};

}  // namespace

// ---- Settings, report, errors

bool SmtpSettings::LocalHost(const std::string& host) {
  const std::string h = Upper(host);
  return h == "127.0.0.1" || h == "::1" || h == "[::1]" || h == "LOCALHOST";
}

// Counts every entry that is not accepted. This includes addresses rejected by CheckAddress before
// any connection and recipients the server never answered.
int SendReport::Refused() const {
  return static_cast<int>(std::count_if(recipients.begin(), recipients.end(),
                                        [](const RecipientResult& r) { return !r.accepted; }));
}

// A single function-static lock for the whole process. Sends and Disconnect hold it exclusively,
// while IsConnected only tries it shared.
SendLock& MailSendLock() {
  static SendLock lock;
  return lock;
}

// Checks in the order listed and the first match wins. Unmatched text comes back unchanged, and
// callers compare the result with the input to tell whether a translation applied. Example: "550
// User unknown" gives the mailbox-does-not-exist text.
std::string TranslateError(const std::string& text) {
  const std::string u = Upper(text);
  if (Has(u, {"INCORRECT AUTHENTICATION DATA"})) return "Incorrect authentication!";
  if (Has(u, {"SOCKET ERROR # 10013"})) return "Firewall is blocking access to the internet!";
  if (Has(u, {"SOCKET ERROR # 10054"})) return "Connection terminated!";
  if (Has(u, {"SOCKET ERROR # 11001"})) return "Host not found!";
  if (Has(u, {"NOT CONNECTED"})) return "Not connected to internet!";
  if (Has(u, {"NO SUCH USER HERE", "USER UNKNOWN", "MAILBOX UNAVAILABLE"}))
    return "The recipient's mailbox does not exist in the destination domain. It was probably "
           "typed incorrectly!";
  if (Has(u, {"MAILBOX IS FULL", "MAIL QUOTA EXCEEDED", "MAILBOX FULL", "DISK QUOTA EXCEEDED",
              "USER IS OVER THE QUOTA"}))
    return "It means that the recipient's inbox is full and cannot receive any more messages!";
  return text;
}

// ---- The connection: one libcurl handle, kept open between sends with the same settings

struct SendEmail::Connection {
  // Null while closed; `key` is the settings key from Job::Key that the handle was opened for.
  CURL* h = nullptr;
  std::string key;

  ~Connection() { Close(); }
  // Clearing the key as well means the next Run always makes a new handle.
  void Close() {
    if (h) curl_easy_cleanup(h);  // says QUIT on an open SMTP connection
    h = nullptr;
    key.clear();
  }
  // True only when a handle exists and libcurl reports an open socket for it.
  bool Alive() const {
    if (!h) return false;
    curl_socket_t s = CURL_SOCKET_BAD;
    return curl_easy_getinfo(h, CURLINFO_ACTIVESOCKET, &s) == CURLE_OK && s != CURL_SOCKET_BAD;
  }
};

// ---- One send, with copies of everything it needs, so it can run on a worker thread

struct SendEmail::Job {
  // Copies of the sender's members, so setters called after a send starts do not change it. `conn`
  // is shared with the sender so the handle outlives the job.
  MailMessage msg;
  SmtpSettings set;
  LogFn log;
  LogMode mode = LogMode::None;
  SizeFn workBegin, work;
  EndFn workEnd;
  LocalDateTime date;
  bool disconnect = true;
  std::shared_ptr<Connection> conn;

  // What the debug callback saw of one conversation.
  struct Trace {
    Job* job = nullptr;
    // Says what the next final server reply answers. Auth lasts until a reply other than 334, and
    // Data until the reply after the message body.
    enum Phase { Commands, Auth, Data, Quit } phase = Commands;
    bool authenticated = false, mailSent = false, dataAccepted = false;
    // The address of the last RCPT TO sent, held until its reply arrives and then moved into
    // `rcpt`.
    std::string pendingRcpt;
    std::vector<std::pair<std::string, std::string>> rcpt;  // address, final reply
    // The last final reply line, without the continuation lines of a multi-line reply.
    std::string lastReply;
    std::string bytes;  // the message being sent
    // Offset into `bytes` of the next byte that Read hands to libcurl; it starts at zero for each
    // attempt.
    size_t sent = 0;
    bool started = false;
  };

  // Component lines are logged under Component or All, and Lib lines under Lib or All. Forced
  // lines are logged under any mode but None.
  void Component(const char* prefix, const std::string& line) const {
    if (log && (mode == LogMode::Component || mode == LogMode::All)) log(prefix + line);
  }
  void Lib(const std::string& line) const {
    if (log && (mode == LogMode::Lib || mode == LogMode::All)) log("LIB: " + line);
  }
  void Forced(const std::string& line) const {
    if (log && mode != LogMode::None) log("LIB: " + line);
  }

  // The fields are joined with newlines. Any change to one of them, including the password or the
  // sender address, makes Run close the kept handle and connect again. The timeouts are not part
  // of the key because every attempt sets them afresh.
  std::string Key() const {
    return set.host + '\n' + std::to_string(set.port) + '\n' + (set.auth ? "1" : "0") + '\n' +
           set.user + '\n' + set.password + '\n' + (set.Encrypted() ? "1" : "0") + '\n' +
           set.trustedCertificates + '\n' + std::to_string(set.startTlsPort) + '\n' +
           msg.from.address;
  }

  // Runs before any connection is made. Authentication over plain text is allowed only to the host
  // names LocalHost accepts.
  void CheckSettings() const {
    if (!HostOk(set.host)) throw MailError("Host not found!");
    if (set.port <= 0 || set.port > 65535)
      throw MailError("Message: invalid port " + std::to_string(set.port));
    if (set.auth && !set.Encrypted() && !SmtpSettings::LocalHost(set.host))
      throw MailError(
          "Authentication without encryption is refused: the password would travel unencrypted. "
          "Choose SSL/TLS or TSL!");
  }

  std::string Url() const {
    std::string host = set.host;
    if (host.find(':') != std::string::npos && host.front() != '[') host = "[" + host + "]";
    const bool implicit = set.Encrypted() && !set.UsesStartTls();
    return std::string(implicit ? "smtps://" : "smtp://") + host + ":" + std::to_string(set.port);
  }

  // Called after curl_easy_reset on each attempt, so no option carries over. `t` and `errbuf` must
  // outlive curl_easy_perform; Run keeps both as locals of the same loop pass.
  void Configure(CURL* h, Trace& t, char* errbuf) const {
    curl_easy_setopt(h, CURLOPT_URL, Url().c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, set.connectTimeoutMs);
    // This timeout is in whole seconds, with at least one: 2500 ms gives 2 and 500 ms gives 1.
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, std::max(1L, set.readTimeoutMs / 1000));
    if (set.Encrypted()) {
      // CURLUSESSL_ALL makes the transfer fail rather than go on unencrypted when the server
      // cannot do TLS.
      curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
      curl_easy_setopt(h, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
      curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
      curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
      // Without a file, libcurl's default CA bundle is used for peer verification.
      if (!set.trustedCertificates.empty())
        curl_easy_setopt(h, CURLOPT_CAINFO, set.trustedCertificates.c_str());
    } else {
      curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_NONE));
    }
    if (set.auth) {
      curl_easy_setopt(h, CURLOPT_USERNAME, set.user.c_str());
      curl_easy_setopt(h, CURLOPT_PASSWORD, set.password.c_str());
    }
    // The debug callback is the only place libcurl 7.88 shows each recipient's reply.
    curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, &Job::Debug);
    curl_easy_setopt(h, CURLOPT_DEBUGDATA, &t);
  }

  // HEADER_OUT carries the commands sent and HEADER_IN the server replies; both may hold several
  // lines and are split at LF. The callback always returns 0, as libcurl requires.
  static int Debug(CURL*, curl_infotype type, char* data, size_t size, void* user) {
    auto& t = *static_cast<Trace*>(user);
    const Job& j = *t.job;
    std::string text(data, size);
    switch (type) {
      case CURLINFO_TEXT: {
        text = TrimEnd(text);
        const std::string u = Upper(text);
        const bool tls = Has(u, {"SSL", "TLS", "CERTIFICATE", "ALPN", "CAFILE", "CAPATH"});
        j.Component(tls ? "SSL: " : "SMTP: ", text);
        // libcurl writes this line once the TCP connection is open.
        if (text.rfind("Connected to", 0) == 0) j.Lib("Connected");
        break;
      }
      case CURLINFO_HEADER_OUT: {
        size_t pos = 0;
        while (pos < text.size()) {
          size_t nl = text.find('\n', pos);
          if (nl == std::string::npos) nl = text.size();
          const std::string line = TrimEnd(text.substr(pos, nl - pos));
          pos = nl + 1;
          const std::string u = Upper(line);
          // From AUTH on, every sent line is a credential until the server ends the exchange. The
          // AUTH line keeps its mechanism and hides the rest: "AUTH PLAIN xyz" is logged as "AUTH
          // PLAIN ********".
          if (u.rfind("AUTH ", 0) == 0) {
            t.phase = Trace::Auth;
            const size_t sp = line.find(' ', 5);
            j.Lib("Authenticating");
            j.Component("SMTP: ",
                        sp == std::string::npos ? line : line.substr(0, sp) + " " + kHidden);
          } else if (t.phase == Trace::Auth) {
            j.Component("SMTP: ", kHidden);
          } else {
            if (u.rfind("RCPT TO:", 0) == 0) {
              std::string a = line.substr(8);
              if (!a.empty() && a.front() == '<') a = a.substr(1, a.find('>') - 1);
              t.pendingRcpt = a;
            } else if (u.rfind("MAIL FROM:", 0) == 0) {
              t.mailSent = true;
            } else if (u == "DATA") {
              t.phase = Trace::Data;
            } else if (u == "QUIT") {
              t.phase = Trace::Quit;
            }
            j.Component("SMTP: ", line);
          }
        }
        break;
      }
      case CURLINFO_HEADER_IN: {
        size_t pos = 0;
        while (pos < text.size()) {
          size_t nl = text.find('\n', pos);
          if (nl == std::string::npos) nl = text.size();
          const std::string line = TrimEnd(text.substr(pos, nl - pos));
          pos = nl + 1;
          j.Component("SMTP: ", line);
          // "250-..." continues a reply; only the last line, "250 ...", sets the state.
          if (line.size() > 3 && line[3] == '-') continue;  // more lines of this reply follow
          t.lastReply = line;
          // The first three characters are read as the code; a shorter line gives 0.
          const int code = line.size() >= 3 ? std::atoi(line.substr(0, 3).c_str()) : 0;
          // 334 is a SASL challenge and the exchange goes on. Any other code ends it, and only a
          // 2xx code means success.
          if (t.phase == Trace::Auth && code != 334) {
            t.phase = Trace::Commands;
            t.authenticated = code / 100 == 2;
            if (t.authenticated) j.Lib("Authenticated");
          } else if (!t.pendingRcpt.empty()) {
            t.rcpt.emplace_back(t.pendingRcpt, line);
            t.pendingRcpt.clear();
          } else if (t.phase == Trace::Data && code != 354) {
            t.dataAccepted = code / 100 == 2;
            t.phase = Trace::Commands;
          }
        }
        break;
      }
      default:  // the message's bytes and TLS records are not logged
        break;
    }
    return 0;
  }

  // libcurl's upload callback copies the next slice of the message. A return of 0 ends the upload.
  // Example: 10000 bytes read with a 4096-byte buffer gives 4096, 4096, 1808, then 0.
  static size_t Read(char* buffer, size_t size, size_t n, void* user) {
    auto& t = *static_cast<Trace*>(user);
    const Job& j = *t.job;
    if (!t.started) {
      t.started = true;
      j.Lib("Starting transmission");
      // Called once per attempt with the total size; `work` then gets the running count after each
      // slice.
      if (j.workBegin) j.workBegin(static_cast<int64_t>(t.bytes.size()));
    }
    const size_t take = std::min(size * n, t.bytes.size() - t.sent);
    std::copy_n(t.bytes.data() + t.sent, take, buffer);
    t.sent += take;
    if (take > 0 && j.work) j.work(static_cast<int64_t>(t.sent));
    return take;
  }

  // The text of a failed transfer, in the Part's words where one applies.
  static std::string ErrorText(CURLcode code, long osErrno, const Trace& t,
                               const std::string& err) {
    // Specific libcurl codes come first, then refused recipients, then the last server reply. The
    // libcurl text is used only when nothing else applies.
    switch (code) {
      case CURLE_LOGIN_DENIED:
        return "Incorrect authentication!";
      case CURLE_COULDNT_RESOLVE_HOST:
        return "Host not found!";
      case CURLE_COULDNT_CONNECT:
        // The OS errno tells a blocked connection from an absent network; other errnos fall
        // through to the generic text.
        if (osErrno == EACCES || osErrno == EPERM)
          return "Firewall is blocking access to the internet!";
        if (osErrno == ENETUNREACH || osErrno == ENETDOWN || osErrno == EHOSTUNREACH)
          return "Not connected to internet!";
        break;
      case CURLE_RECV_ERROR:
      case CURLE_SEND_ERROR:
      case CURLE_GOT_NOTHING:
        // When every recipient was refused, the refusal is reported rather than the dropped
        // connection.
        if (!AllRefused(t)) return "Connection terminated!";
        break;
      default:
        break;
    }
    if (AllRefused(t)) {
      // AllRefused ensures `rcpt` is not empty; the last refusal stands for all of them.
      const std::string last = t.rcpt.back().second;
      const std::string translated = TranslateError(last);
      return translated != last ? translated : "Message: " + last;
    }
    const std::string translated = TranslateError(t.lastReply);
    if (translated != t.lastReply) return translated;
    // Example: with no reply and libcurl text "Timeout was reached", the result is "Message:
    // Timeout was reached".
    return t.lastReply.empty() ? "Message: " + err : t.lastReply + " Message: " + err;
  }

  // True only when at least one recipient reply was recorded and none starts with '2'. With no
  // replies it is false.
  static bool AllRefused(const Trace& t) {
    return !t.rcpt.empty() && std::none_of(t.rcpt.begin(), t.rcpt.end(), [](const auto& r) {
      return r.second.size() >= 1 && r.second[0] == '2';
    });
  }

  static bool Retryable(CURLcode code, const Trace& t) {
    // No retry once the message was accepted, since it would arrive twice, nor when every
    // recipient was refused, since a retry would be refused again.
    if (t.dataAccepted || AllRefused(t)) return false;
    const std::string u = Upper(t.lastReply);
    if (Has(u, {"CLOSING CONNECTION", "TOO MANY MESSAGES", "CONNECTION CLOSED"}) ||
        u.rfind("421", 0) == 0)
      return true;
    // A success reply as the last thing heard before MAIL FROM means the connection dropped
    // between login and sending.
    if (!t.mailSent && Has(u, {"AUTHENTICATION SUCCEEDED", "250 OK"})) return true;
    return code == CURLE_RECV_ERROR || code == CURLE_SEND_ERROR || code == CURLE_GOT_NOTHING;
  }

  // Connects (and with `sendMessage` sends) with the bounded reconnections; throws MailError.
  SendReport Run(bool sendMessage) {
    GlobalInit();
    CheckSettings();
    // CheckAddress gives an empty string for a usable address and otherwise the error text.
    // Connect skips this check because it sends nothing.
    if (sendMessage && CheckAddress(msg.from.address) != "")
      throw MailError(CheckAddress(msg.from.address));

    SendReport report;
    // These indexes map the server's replies, given in sending order, back to report entries.
    // Addresses failing CheckAddress stay in the report with their error as the reply and are
    // never sent.
    std::vector<size_t> asked;  // indexes into report of the recipients given to the server
    std::vector<std::string> seen;
    for (const MailAddress& a : msg.Recipients()) {
      RecipientResult r{TrimAddress(a.address), a.name, false, CheckAddress(a.address)};
      if (r.reply.empty()) {
        const std::string key = Upper(r.address);
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;  // once per message
        seen.push_back(key);
        asked.push_back(report.recipients.size());
      }
      report.recipients.push_back(std::move(r));
    }
    if (sendMessage && asked.empty()) throw MailError("No recipients!", report);

    std::string bytes;
    if (sendMessage) {
      Lib("Sending email");
      // The message is built once, so every reconnection sends the same bytes with the same Date.
      BuiltMessage built = BuildMessage(msg, date);
      for (const std::string& s : built.skipped) Forced("Attachment: Not found - " + s);
      bytes = std::move(built.bytes);
    }

    int connectRetries = 0, sendRetries = 0;
    for (;;) {
      const std::string key = Key();
      // Connect always starts afresh, while a send reuses the handle only when the settings key
      // matches.
      if (conn->key != key || !sendMessage) conn->Close();
      if (!conn->h) {
        conn->h = curl_easy_init();
        if (!conn->h) throw MailError("Message: the mail library could not start");
        conn->key = key;
        Lib(set.Encrypted() ? (set.ssl && set.tls ? "Defining encryption: SSL/TLS"
                               : set.ssl          ? "Defining encryption: SSL"
                                                  : "Defining encryption: TLS")
                            : "Defining encryption: None");
      }
      CURL* h = conn->h;
      // The reset clears the previous send's options; libcurl keeps the handle's open connection,
      // which is what lets a kept handle skip reconnecting.
      curl_easy_reset(h);
      Trace t;
      t.job = this;
      t.bytes = bytes;
      char errbuf[CURL_ERROR_SIZE] = {};
      Configure(h, t, errbuf);
      SList rcpts;
      if (sendMessage) {
        curl_easy_setopt(h, CURLOPT_MAIL_FROM, ("<" + TrimAddress(msg.from.address) + ">").c_str());
        for (size_t i : asked) rcpts.add("<" + report.recipients[i].address + ">");
        curl_easy_setopt(h, CURLOPT_MAIL_RCPT, rcpts.list);
        // With this option one refused RCPT does not end the transfer. The mail goes to the
        // accepted addresses, and each refusal shows in the report.
        curl_easy_setopt(h, CURLOPT_MAIL_RCPT_ALLLOWFAILS, 1L);
        curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(bytes.size()));
        curl_easy_setopt(h, CURLOPT_READFUNCTION, &Job::Read);
        curl_easy_setopt(h, CURLOPT_READDATA, &t);
      } else {
        // Connect only opens the connection and does no transfer.
        curl_easy_setopt(h, CURLOPT_CONNECT_ONLY, 1L);
      }
      Lib("Connecting");
      const CURLcode code = curl_easy_perform(h);
      long osErrno = 0;
      // Read even after a failure, so ErrorText can tell a firewall block from an absent network.
      curl_easy_getinfo(h, CURLINFO_OS_ERRNO, &osErrno);

      // Each recipient's reply, in the order they were given.
      for (size_t k = 0; k < asked.size() && k < t.rcpt.size(); ++k) {
        RecipientResult& r = report.recipients[asked[k]];
        r.reply = t.rcpt[k].second;
        // Recipients the server never answered keep accepted false.
        r.accepted = !r.reply.empty() && r.reply[0] == '2';
      }

      if (code == CURLE_OK) {
        if (sendMessage) {
          if (t.started) {
            Lib("Transmission completed");
            if (workEnd) workEnd();
          }
          Lib("Email sent");
          for (const RecipientResult& r : report.recipients)
            if (!r.accepted) Forced("Refused: " + r.address + " - " + r.reply);
        }
        // Connect always closes after its check. A send keeps the handle only when `disconnect` is
        // false.
        if (disconnect || !sendMessage) conn->Close();
        return report;
      }

      // A failed handle is never reused; a retry connects afresh.
      conn->Close();
      // Failures before MAIL FROM count against the connecting retries, and later ones against the
      // sending retries.
      const bool connecting = !t.mailSent;
      int& retries = connecting ? connectRetries : sendRetries;
      const std::string text =
          ErrorText(code, osErrno, t, errbuf[0] ? errbuf : curl_easy_strerror(code));
      Forced("Except: " +
             (errbuf[0] ? std::string(errbuf) : std::string(curl_easy_strerror(code))));
      if (!t.lastReply.empty()) Forced(t.lastReply);
      if (Retryable(code, t) && retries < kMaxReconnections) {
        ++retries;
        Forced("Reconnecting: " + std::to_string(retries));
        // The replies of the recipients given to the server are reset, so a retry's replies are
        // not mixed with the old ones. Entries rejected by CheckAddress keep their error.
        for (size_t k : asked)
          report.recipients[k] = {
              report.recipients[k].address, report.recipients[k].name, false, {}};
        std::this_thread::sleep_for(kReconnectPause);
        continue;
      }
      if (connecting) Forced("Email not connected!");
      // The report goes with the error, so callers still see each recipient's reply.
      throw MailError(text, report);
    }
  }
};

// ---- The sender

SendEmail::SendEmail() : conn_(std::make_shared<Connection>()) {}

// stopping_ is set under the mutex so the waiting worker cannot miss it. The worker still runs
// every task already queued before it exits.
SendEmail::~SendEmail() {
  {
    std::lock_guard<std::mutex> g(queueMutex_);
    stopping_ = true;
  }
  queueCv_.notify_all();
  if (worker_.joinable()) worker_.join();  // finishes the sends already asked for
}

void SendEmail::workerLoop() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock<std::mutex> g(queueMutex_);
      queueCv_.wait(g, [this] { return stopping_ || !queue_.empty(); });
      // The worker returns only once the queue is empty, so setting stopping_ does not drop queued
      // sends.
      if (queue_.empty()) return;
      task = std::move(queue_.front());
      queue_.pop_front();
    }
    // The task runs outside the mutex, so SendAsync can queue more sends while one is running.
    task();
  }
}

// One function-static instance; its destructor, which joins the worker, runs at program exit.
SendEmail& SendEmail::New() {
  static SendEmail instance;
  return instance;
}

void SendEmail::lib(const std::string& line) const {
  if (log_ && (logMode_ == LogMode::Lib || logMode_ == LogMode::All)) log_("LIB: " + line);
}

// The sender address is stored trimmed; the log shows the name and the address as given.
SendEmail& SendEmail::From(const std::string& address, const std::string& name) {
  msg_.from = {TrimAddress(address), name};
  lib("From: " + Mailbox(name, address));
  return *this;
}

namespace {
// An address that trims to empty is dropped without notice. The callers still log it, and their
// count is the list size, which then stays unchanged.
void AddTo(std::vector<MailAddress>& list, const std::string& address, const std::string& name) {
  if (!TrimAddress(address).empty()) list.push_back({TrimAddress(address), name});
}
}  // namespace

SendEmail& SendEmail::AddTo(const std::string& address, const std::string& name) {
  mail::AddTo(msg_.to, address, name);
  lib("To(" + std::to_string(msg_.to.size()) + "): " + OneLine(address));
  return *this;
}

SendEmail& SendEmail::AddCC(const std::string& address, const std::string& name) {
  mail::AddTo(msg_.cc, address, name);
  lib("CC(" + std::to_string(msg_.cc.size()) + "): " + OneLine(address));
  return *this;
}

SendEmail& SendEmail::AddBCC(const std::string& address, const std::string& name) {
  mail::AddTo(msg_.bcc, address, name);
  lib("BCC(" + std::to_string(msg_.bcc.size()) + "): " + OneLine(address));
  return *this;
}

SendEmail& SendEmail::AddReplyTo(const std::string& address, const std::string& name) {
  mail::AddTo(msg_.replyTo, address, name);
  lib("ReplyTo(" + std::to_string(msg_.replyTo.size()) + "): " + OneLine(address));
  return *this;
}

// The name is ignored. A later non-empty address replaces the earlier one, and an empty one leaves
// it as it was.
SendEmail& SendEmail::AddReceiptRecipient(const std::string& address, const std::string&) {
  if (!TrimAddress(address).empty()) msg_.receipt = TrimAddress(address);
  lib("ReceiptRecipient: " + OneLine(address));
  return *this;
}

SendEmail& SendEmail::SetPriority(Priority p) {
  msg_.priority = p;
  lib(std::string("Priority: ") + PriorityName(p));
  return *this;
}

SendEmail& SendEmail::Subject(const std::string& text) {
  msg_.subject = text;
  lib("Subject: " + OneLine(text));
  return *this;
}

SendEmail& SendEmail::Message(const std::string& text, bool isHtml) {
  msg_.body = text;
  msg_.html = isHtml;
  // The start of the body only: a team page is long.
  std::string one = OneLine(text);
  // The cut is made at 120 bytes and moves back over UTF-8 continuation bytes (10xxxxxx). Example:
  // if byte 120 is the second byte of "é", the cut falls at 119 and the whole "é" is left out.
  if (one.size() > 120) {
    size_t cut = 120;
    while (cut > 0 && (static_cast<unsigned char>(one[cut]) & 0xc0) == 0x80)
      --cut;  // whole characters
    one = one.substr(0, cut) + " ...";
  }
  lib("Message: " + one);
  return *this;
}

SendEmail& SendEmail::AddAttachment(const std::string& file, Disposition d) {
  std::error_code ec;
  // The file must be a regular file when it is added; otherwise it is left out and logged under
  // any mode but None. The error_code overload keeps this from throwing.
  if (!std::filesystem::is_regular_file(file, ec)) {
    if (log_ && logMode_ != LogMode::None) log_("LIB: Attachment: Not found - " + file);
    return *this;
  }
  msg_.parts.push_back({file, d});
  lib(std::string(d == Disposition::Inline ? "Inline: " : "Attachment: ") + file);
  return *this;
}

SendEmail& SendEmail::AddAttachmentData(const std::string& name, const std::string& contentType,
                                        const std::string& data) {
  // A part made in memory is always an attachment and is not checked here.
  msg_.parts.push_back({name, Disposition::Attachment, contentType, data});
  lib("Attachment: " + OneLine(name));
  return *this;
}

SendEmail& SendEmail::Host(const std::string& host) {
  set_.host = TrimAddress(host);
  lib("Host: " + OneLine(host));
  return *this;
}

SendEmail& SendEmail::Port(int port) {
  set_.port = port;
  lib("Port: " + std::to_string(port));
  return *this;
}

SendEmail& SendEmail::Auth(bool on) {
  set_.auth = on;
  lib(std::string("Auth: ") + (on ? "True" : "False"));
  return *this;
}

SendEmail& SendEmail::UserName(const std::string& user) {
  set_.user = user;
  lib("UserName: " + OneLine(user));
  return *this;
}

SendEmail& SendEmail::Password(const std::string& password) {
  set_.password = password;
  lib(std::string("Password: ") + kHidden);
  return *this;
}

// Unlike the setters above, the encryption and timeout setters log nothing.
SendEmail& SendEmail::SSL(bool on) {
  set_.ssl = on;
  return *this;
}

SendEmail& SendEmail::TLS(bool on) {
  set_.tls = on;
  return *this;
}

SendEmail& SendEmail::TrustedCertificates(const std::string& pemFile) {
  set_.trustedCertificates = pemFile;
  return *this;
}

SendEmail& SendEmail::StartTlsPort(int port) {
  set_.startTlsPort = port;
  return *this;
}

SendEmail& SendEmail::Timeouts(long connectMs, long readMs) {
  set_.connectTimeoutMs = connectMs;
  set_.readTimeoutMs = readMs;
  return *this;
}

// Only the message is reset, and its mail agent survives. Settings, callbacks and the kept
// connection stay as they are.
SendEmail& SendEmail::Clear() {
  const std::string agent = msg_.mailAgent;
  msg_ = MailMessage{};
  msg_.mailAgent = agent;
  return *this;
}

// Besides the recipients, this drops the parts and the receipt and resets the priority; sender,
// subject and body stay for the next mail.
SendEmail& SendEmail::ClearRecipient() {
  msg_.priority = Priority::Normal;
  msg_.to.clear();
  msg_.cc.clear();
  msg_.bcc.clear();
  msg_.replyTo.clear();
  msg_.receipt.clear();
  msg_.parts.clear();
  return *this;
}

SendEmail& SendEmail::OnLog(LogFn fn, LogMode mode) {
  log_ = std::move(fn);
  logMode_ = mode;
  return *this;
}

SendEmail& SendEmail::OnWorkBegin(SizeFn fn) {
  workBegin_ = std::move(fn);
  return *this;
}

SendEmail& SendEmail::OnWork(SizeFn fn) {
  work_ = std::move(fn);
  return *this;
}

SendEmail& SendEmail::OnWorkEnd(EndFn fn) {
  workEnd_ = std::move(fn);
  return *this;
}

SendEmail& SendEmail::SetPoster(Poster p) {
  poster_ = std::move(p);
  return *this;
}

std::unique_ptr<SendEmail::Job> SendEmail::makeJob(bool disconnect) {
  auto job = std::make_unique<Job>();
  job->msg = msg_;
  job->set = set_;
  job->log = log_;
  job->mode = logMode_;
  job->workBegin = workBegin_;
  job->work = work_;
  job->workEnd = workEnd_;
  SystemClock system;
  // The date is taken when the job is made, so a queued SendAsync carries the time of the call,
  // not of the sending. The injected clock is used when one is set.
  job->date = clock_ ? clock_->now() : system.now();
  job->disconnect = disconnect;
  job->conn = conn_;
  return job;
}

// Throws MailError on failure; the handle is always closed afterwards.
void SendEmail::Connect() {
  auto job = makeJob(true);
  std::unique_lock<SendLock> lock(MailSendLock());
  job->Run(false);
}

// Blocks until the send ends or fails with MailError, waiting first for any other send holding the
// lock.
SendReport SendEmail::Send(bool disconnect) {
  auto job = makeJob(disconnect);
  std::unique_lock<SendLock> lock(MailSendLock());
  return job->Run(true);
}

// The job is copied on the calling thread, so later setter calls do not affect it. Every exception
// becomes ok=false; an exception other than MailError leaves the report empty.
void SendEmail::SendAsync(DoneFn done, bool disconnect) {
  std::shared_ptr<Job> job = makeJob(disconnect);
  auto task = [job, poster = poster_, done = std::move(done)] {
    bool ok = true;
    std::string error;
    SendReport report;
    {
      std::unique_lock<SendLock> lock(MailSendLock());
      try {
        report = job->Run(true);
      } catch (const MailError& e) {
        ok = false;
        error = e.what();
        report = e.report();
      } catch (const std::exception& e) {
        ok = false;
        error = std::string("Message: ") + e.what();
      }
    }
    if (!done) return;
    auto deliver = [done, ok, error, report] { done(ok, error, report); };
    // The poster decides where `done` runs; without one it runs on the worker thread.
    if (poster)
      poster(deliver);
    else
      deliver();
  };
  std::lock_guard<std::mutex> g(queueMutex_);
  queue_.push_back(std::move(task));
  // The worker is started on the first SendAsync. This happens under queueMutex_, so two callers
  // cannot both start it.
  if (!worker_.joinable()) worker_ = std::thread([this] { workerLoop(); });
  queueCv_.notify_one();
}

// Waits for a running send to finish before closing the handle.
void SendEmail::Disconnect() {
  std::unique_lock<SendLock> lock(MailSendLock());
  conn_->Close();
}

bool SendEmail::IsConnected() {
  // A failed try means a send holds the lock exclusively, so true is returned without waiting.
  std::shared_lock<SendLock> lock(MailSendLock(), std::try_to_lock);
  if (!lock.owns_lock()) return true;  // a send is running
  return conn_->Alive();
}

}  // namespace ligora::mail
