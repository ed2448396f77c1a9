#pragma once
// TSendEmail: the program's one mail sender, on libcurl's SMTP. It holds a message (Message.h)
// and the connection settings, sends in the calling thread (Send) or on a worker thread
// (SendAsync), and reports each recipient's fate.
//
// Rules that always hold:
//   - Sends are serialised: every send holds MailSendLock() for writing from its first byte
//     to its last; at most one SMTP conversation of the program is under way.
//   - The password is never logged (it shows as "********", and so do the client's lines of
//     an AUTH exchange) and never goes over an unencrypted connection to another machine:
//     authentication without SSL/TLS is refused unless the host is 127.0.0.1, ::1 or localhost.
//   - TLS is always verified (peer and host name) and at least TLS 1.2. Ports 25, 587 and 2587
//     use STARTTLS (required); every other port implicit TLS.
//   - A recipient the server refuses does not stop the others: the report names each
//     recipient as accepted or refused with the server's reply. An address that fails
//     CheckAddress is refused before the server is asked. Only when no recipient is accepted
//     does the send fail.
//   - A message the server accepted is never sent again: reconnections (at most 5 for a
//     failed connection and 5 for a failed send, 100 ms apart) happen only before that.
// Errors are thrown as MailError carrying the translated text and the recipients' report.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "mail/Message.h"

namespace ligora::mail {

enum class LogMode { Component = 0, Lib = 1, All = 2, None = 3 };

struct RecipientResult {
  std::string address;
  std::string name;
  bool accepted = false;
  std::string reply;  // the server's reply, or why it was refused before asking
};

struct SendReport {
  std::vector<RecipientResult> recipients;
  int Refused() const;
};

class MailError : public std::runtime_error {
 public:
  MailError(const std::string& text, SendReport report = {})
      : std::runtime_error(text), report_(std::move(report)) {}
  const SendReport& report() const { return report_; }

 private:
  SendReport report_;
};

// The connection settings (defaults as a new sender has them).
struct SmtpSettings {
  std::string host;
  int port = 587;
  bool auth = true;
  std::string user;
  std::string password;
  bool ssl = false;
  bool tls = false;
  // Settings made for tests: a PEM file trusted instead of the system's certificates, and
  // one more port that uses STARTTLS (a test server cannot listen on 587).
  std::string trustedCertificates;
  int startTlsPort = 0;
  long connectTimeoutMs = 60000;
  long readTimeoutMs = 60000;

  bool Encrypted() const { return ssl || tls; }
  // True when STARTTLS is used (ports 25, 587, 2587), false for implicit TLS.
  static bool ExplicitTls(int port) { return port == 25 || port == 587 || port == 2587; }
  bool UsesStartTls() const {
    return ExplicitTls(port) || (startTlsPort > 0 && port == startTlsPort);
  }
  static bool LocalHost(const std::string& host);
};

// The program-wide single-writer lock around every send (a shared mutex). It counts the sends
// waiting for it, so a test sees a send held back by another without guessing a time.
class SendLock {
 public:
  void lock() {
    ++waiting_;
    mutex_.lock();
    --waiting_;
  }
  bool try_lock() { return mutex_.try_lock(); }
  void unlock() { mutex_.unlock(); }
  void lock_shared() { mutex_.lock_shared(); }
  bool try_lock_shared() { return mutex_.try_lock_shared(); }
  void unlock_shared() { mutex_.unlock_shared(); }
  int Waiting() const { return waiting_; }

 private:
  std::shared_mutex mutex_;
  std::atomic<int> waiting_{0};
};
SendLock& MailSendLock();

// The Part's error texts from a server's or the library's text (compared in upper case);
// the text itself when none applies.
std::string TranslateError(const std::string& text);

class SendEmail {
 public:
  using LogFn = std::function<void(const std::string& line)>;
  using SizeFn = std::function<void(int64_t)>;
  using EndFn = std::function<void()>;
  using DoneFn = std::function<void(bool success, const std::string& error, const SendReport&)>;
  // Runs a function on the main thread (the desktop program posts it to its event loop).
  using Poster = std::function<void(std::function<void()>)>;

  SendEmail();
  ~SendEmail();  // waits for a background send still running
  SendEmail(const SendEmail&) = delete;
  SendEmail& operator=(const SendEmail&) = delete;

  // The shared instance.
  static SendEmail& New();

  SendEmail& From(const std::string& address, const std::string& name = {});
  SendEmail& AddTo(const std::string& address, const std::string& name = {});
  SendEmail& AddCC(const std::string& address, const std::string& name = {});
  SendEmail& AddBCC(const std::string& address, const std::string& name = {});
  SendEmail& AddReplyTo(const std::string& address, const std::string& name = {});
  SendEmail& AddReceiptRecipient(const std::string& address, const std::string& name = {});
  SendEmail& SetPriority(Priority p);
  SendEmail& Subject(const std::string& text);
  SendEmail& Message(const std::string& text, bool isHtml);
  SendEmail& AddAttachment(const std::string& file, Disposition d = Disposition::Attachment);
  // An attachment made in memory: its file name, Content-Type and bytes.
  SendEmail& AddAttachmentData(const std::string& name, const std::string& contentType,
                               const std::string& data);
  SendEmail& Host(const std::string& host);
  SendEmail& Port(int port);
  SendEmail& Auth(bool on);
  SendEmail& UserName(const std::string& user);
  SendEmail& Password(const std::string& password);
  SendEmail& SSL(bool on);
  SendEmail& TLS(bool on);
  SendEmail& TrustedCertificates(const std::string& pemFile);
  SendEmail& StartTlsPort(int port);
  SendEmail& Timeouts(long connectMs, long readMs);
  SendEmail& Clear();
  SendEmail& ClearRecipient();

  SendEmail& OnLog(LogFn fn, LogMode mode);
  SendEmail& OnWorkBegin(SizeFn fn);
  SendEmail& OnWork(SizeFn fn);
  SendEmail& OnWorkEnd(EndFn fn);
  // Where SendAsync's callback runs; without a poster it runs on the worker thread.
  SendEmail& SetPoster(Poster p);

  // Connects, negotiates TLS and authenticates, then closes: the settings are checked
  // without sending. Throws MailError.
  void Connect();
  // Connects when needed, sends, and with `disconnect` closes the connection. Throws
  // MailError; a report with refused recipients is not an error.
  SendReport Send(bool disconnect = true);
  // Send on a worker thread with a copy of the message and settings; `done` then runs through
  // the poster with (success, error text, report).
  void SendAsync(DoneFn done, bool disconnect = true);
  void Disconnect();
  // True while a connection kept from an earlier send is open, or a send is running.
  bool IsConnected();

  const MailMessage& message() const { return msg_; }
  const SmtpSettings& settings() const { return set_; }
  // Clock for the Date header; the system clock when none is given.
  void SetClock(Clock* clock) { clock_ = clock; }

  struct Connection;  // a libcurl handle with the settings it was opened with
  struct Job;

 private:
  void lib(const std::string& line) const;
  void changeSetting();
  std::unique_ptr<Job> makeJob(bool disconnect);

  MailMessage msg_;
  SmtpSettings set_;
  LogFn log_;
  LogMode logMode_ = LogMode::None;
  SizeFn workBegin_, work_;
  EndFn workEnd_;
  Poster poster_;
  Clock* clock_ = nullptr;
  std::shared_ptr<Connection> conn_;
  // Background sends run one after another, in the order they were asked for, on one thread.
  void workerLoop();
  std::mutex queueMutex_;
  std::condition_variable queueCv_;
  std::deque<std::function<void()>> queue_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace ligora::mail
