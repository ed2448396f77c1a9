#pragma once
// A real SMTP server for the mail tests: tests/fixtures/mail/smtpd.py (aiosmtpd) on a free
// port of 127.0.0.1, started with the system's Python. STARTTLS and implicit TLS use a
// certificate for 127.0.0.1 and localhost made by openssl when first needed; the sender
// trusts it through its trusted-certificates setting.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace ligora::test {

struct ReceivedPart {
  std::string contentType, charset, disposition, filename, contentId;
  std::string data;  // decoded bytes
};

// One message as Python's e-mail parser read it.
struct ReceivedMail {
  std::string mailFrom;
  std::vector<std::string> rcptTos;
  std::string login;
  bool tls = false;
  std::vector<std::pair<std::string, std::string>> headers;  // decoded values
  std::string raw;
  std::vector<ReceivedPart> parts;

  std::string Header(const std::string& name) const;  // first one; empty when missing
  int HeaderCount(const std::string& name) const;
};

class MailServer {
 public:
  enum Mode { Plain, StartTls, Tls, Drop };
  static constexpr char kUser[] = "ligora";
  static constexpr char kPassword[] = "hemlig åäö";

  explicit MailServer(Mode mode);
  ~MailServer();
  MailServer(const MailServer&) = delete;
  MailServer& operator=(const MailServer&) = delete;

  // One server per mode for the whole test program.
  static MailServer& Shared(Mode mode);
  // The PEM certificate the TLS modes present.
  static const std::string& CertFile();

  bool running() const { return port_ > 0; }
  int port() const { return port_; }
  std::string portText() const { return std::to_string(port_); }
  // The messages received since the last call, oldest first.
  std::vector<ReceivedMail> Take();

 private:
  int port_ = 0;
  int pid_ = -1;
  int stdinFd_ = -1;
  std::filesystem::path dir_;
};

}  // namespace ligora::test
