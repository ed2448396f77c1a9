/*
 * Starts a Python SMTP server as a child process, passing it a mode, a fresh temporary directory
 * and the shared certificate and key, and learns its port from the first line it prints. Take
 * reads the .json files in that directory, parses each into a ReceivedMail and deletes them.
 * Shared keeps one server per mode alive until the program ends, and CertFile makes a single
 * certificate that all of them use. Closing the child's standard input is how the destructor asks
 * it to stop.
 */
#include "support/MailServer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <thread>

#include "support/RunCli.h"
#include "support/TempDir.h"

namespace ligora::test {

namespace {

std::string Str(const QJsonValue& v) {
  return v.toString().toStdString();
}
// Raw message and part data arrive base64-encoded in the JSON, so arbitrary bytes survive the
// trip; this decodes them back.
std::string Bytes(const QJsonValue& v) {
  return QByteArray::fromBase64(v.toString().toLatin1()).toStdString();
}

ReceivedMail ParseMail(const std::string& json) {
  const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
  ReceivedMail m;
  m.mailFrom = Str(o["mail_from"]);
  for (const QJsonValue& r : o["rcpt_tos"].toArray()) m.rcptTos.push_back(Str(r));
  m.login = Str(o["login"]);
  m.tls = o["tls"].toBool();
  // Each header is a two-element array, name then value, and their order is kept.
  for (const QJsonValue& h : o["headers"].toArray())
    m.headers.emplace_back(Str(h.toArray()[0]), Str(h.toArray()[1]));
  m.raw = Bytes(o["raw"]);
  for (const QJsonValue& pv : o["parts"].toArray()) {
    const QJsonObject p = pv.toObject();
    m.parts.push_back({Str(p["content_type"]), Str(p["charset"]), Str(p["disposition"]),
                       Str(p["filename"]), Str(p["content_id"]), Bytes(p["data"])});
  }
  return m;
}

}  // namespace

// Names match without regard to case, and the first match wins, so a repeated header yields its
// earliest value.
std::string ReceivedMail::Header(const std::string& name) const {
  for (const auto& [k, v] : headers)
    if (strcasecmp(k.c_str(), name.c_str()) == 0) return v;
  return {};
}

int ReceivedMail::HeaderCount(const std::string& name) const {
  return static_cast<int>(std::count_if(headers.begin(), headers.end(), [&](const auto& h) {
    return strcasecmp(h.first.c_str(), name.c_str()) == 0;
  }));
}

const std::string& MailServer::CertFile() {
  // The static TempDir lives until the program ends, so key.pem stays beside the certificate; the
  // constructor finds the key through the certificate's parent directory.
  static TempDir dir;
  static const std::string cert = [] {
    const std::string c = (dir / "cert.pem").string();
    RunCli("/usr/bin/openssl",
           {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
            "-keyout", (dir / "key.pem").string(), "-out", c, "-days", "2", "-subj",
            "/CN=localhost", "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost"});
    return c;
  }();
  return cert;
}

MailServer::MailServer(Mode mode) {
  static const char* const kModes[] = {"plain", "starttls", "tls", "drop"};
  std::string tmpl = (std::filesystem::temp_directory_path() / "ligora-smtpd-XXXXXX").string();
  // If this or the pipes fail, port_ stays 0 and running() reports false.
  if (!mkdtemp(tmpl.data())) return;
  dir_ = tmpl;
  const std::string cert = CertFile();
  const std::string key = (std::filesystem::path(cert).parent_path() / "key.pem").string();
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) return;
  const std::string script = std::string(LIGORA_FIXTURES) + "/mail/smtpd.py";
  pid_ = fork();
  // In the child, stdin reads from the in pipe and stdout writes to the out pipe; exit code 127
  // means exec failed.
  if (pid_ == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    close(in[1]);
    close(out[0]);
    execl("/usr/bin/python3", "python3", script.c_str(), kModes[mode], dir_.c_str(), cert.c_str(),
          key.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  stdinFd_ = in[1];
  std::string line;
  char c;
  while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
  close(out[0]);
  if (line.rfind("PORT ", 0) == 0) port_ = std::atoi(line.c_str() + 5);
}

MailServer::~MailServer() {
  if (stdinFd_ >= 0) close(stdinFd_);  // the server stops when its input ends
  if (pid_ > 0) {
    // Waits up to about one second (50 × 20 ms) for a clean exit, then kills and reaps the child.
    for (int i = 0; i < 50; ++i) {
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  std::error_code ec;
  if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

MailServer& MailServer::Shared(Mode mode) {
  static std::map<Mode, std::unique_ptr<MailServer>> servers;
  auto& s = servers[mode];
  if (!s) s = std::make_unique<MailServer>(mode);
  return *s;
}

std::vector<ReceivedMail> MailServer::Take() {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir_, ec))
    if (e.path().extension() == ".json") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  std::vector<ReceivedMail> out;
  for (const auto& f : files) {
    out.push_back(ParseMail(ReadFileBytes(f)));
    // Removing each file after reading it means the next Take returns only mail received since.
    std::filesystem::remove(f, ec);
  }
  return out;
}

}  // namespace ligora::test
