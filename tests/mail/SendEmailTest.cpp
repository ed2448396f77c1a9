// The mail sender against a real local SMTP server (aiosmtpd) in its three modes.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "mail/Headers.h"
#include "mail/SendEmail.h"
#include "support/MailServer.h"
#include "support/TempDir.h"

namespace ligora::mail {
namespace {

using test::MailServer;
using test::ReceivedMail;

// The body is compared byte for byte with the received HTML part, and its `cid:logo.png` reference
// matches the Content-ID `<logo.png>` that the inline attachment is expected to carry.
const std::string kHtml =
    "<html><body><h1>Spelprogram för lag Åkeri IF</h1><img src=\"cid:logo.png\"></body></html>";

// A fresh SendEmail for each test, a temporary folder for attachment files, and every line the
// sender logs. The log is guarded by logMutex because during SendAsync the callback can run on the
// sender's worker thread while the test thread reads the log.
struct SenderTest : ::testing::Test {
  test::TempDir dir;
  SendEmail s;
  std::vector<std::string> log;
  std::mutex logMutex;

  void SetUp() override {
    // This registers the collecting callback with LogMode::All, so both the library (`LIB:`) and
    // the protocol (`SMTP:`) lines arrive. Later OnLog calls in a test replace this callback.
    s.OnLog(
        [this](const std::string& line) {
          std::lock_guard<std::mutex> g(logMutex);
          log.push_back(line);
        },
        LogMode::All);
  }
  // The connection settings for a server of this mode.
  void Server(MailServer& server, bool ssl, bool tls, bool trust = true) {
    ASSERT_TRUE(server.running());
    // The shared server keeps what earlier tests left, so draining it here means each later Take()
    // returns only this test's messages.
    server.Take();
    s.Host("127.0.0.1").Port(server.port()).Auth(true).UserName(MailServer::kUser);
    s.Password(MailServer::kPassword).SSL(ssl).TLS(tls);
    // An empty path means no trusted certificate file, which the TLS test uses to make
    // verification of the test server's certificate fail.
    s.TrustedCertificates(trust ? MailServer::CertFile() : std::string());
  }
  bool Logged(const std::string& text) {
    std::lock_guard<std::mutex> g(logMutex);
    for (const std::string& l : log)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  // Sends and returns the error text (empty on success).
  std::string SendError() {
    // Send(true) reports failure by throwing MailError. The empty string for success lets tests
    // compare against "" or against one exact message.
    try {
      s.Send(true);
    } catch (const MailError& e) {
      return e.what();
    }
    return {};
  }
};

TEST_F(SenderTest, FullMessageArrivesInEveryMode) {
  const std::string binary = [] {
    std::string b;
    for (int i = 0; i < 5000; ++i) b += static_cast<char>((i * 7 + i / 13) & 0xff);
    return b;
  }();
  test::WriteFileBytes(dir / "tabell.pdf", binary);
  // Passing the length 10 keeps the trailing zero bytes, which a constructor taking only a C
  // string would stop at.
  test::WriteFileBytes(dir / "logo.png", std::string("\x89PNG\r\n\x1a\n\0\0", 10));

  // Implicit TLS with "SSL/TLS" and with "TSL"; STARTTLS on its test port with "TSL".
  struct Case {
    MailServer::Mode mode;
    bool ssl, tls;
  } cases[] = {{MailServer::Plain, false, false},
               {MailServer::Tls, true, true},
               {MailServer::Tls, false, true},
               {MailServer::StartTls, false, true}};
  // The same sender `s` is reused for all four cases, so every setting that varies is set again in
  // each pass.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    MailServer& server = MailServer::Shared(c.mode);
    Server(server, c.ssl, c.tls);
    // StartTlsPort is set to 0 in the other cases so that a value from an earlier pass does not
    // carry over to the implicit-TLS and plain servers.
    s.StartTlsPort(c.mode == MailServer::StartTls ? server.port() : 0);
    s.Clear();
    s.From("arr@korpen.se", "Korpen Östra").AddTo("anna@lag.se", "Anna Åberg: Åkeri IF");
    s.AddCC("cc@lag.se", "Cecilia").AddBCC("dold@lag.se").AddReplyTo("svar@korpen.se");
    s.AddReceiptRecipient("arr@korpen.se").SetPriority(Priority::High);
    s.Subject("spelprogram för lag Åkeri IF").Message(kHtml, true);
    s.AddAttachment((dir / "tabell.pdf").string())
        .AddAttachment((dir / "logo.png").string(), Disposition::Inline);
    const SendReport report = s.Send(true);
    EXPECT_EQ(report.Refused(), 0);

    const std::vector<ReceivedMail> got = server.Take();
    ASSERT_EQ(got.size(), 1u);
    const ReceivedMail& m = got[0];
    // The connection is encrypted in every mode except Plain, including the case with ssl=false
    // and tls=true.
    EXPECT_EQ(m.tls, c.mode != MailServer::Plain);
    EXPECT_EQ(m.login, MailServer::kUser);
    EXPECT_EQ(m.mailFrom, "arr@korpen.se");
    EXPECT_EQ(m.rcptTos, (std::vector<std::string>{"anna@lag.se", "cc@lag.se", "dold@lag.se"}));
    EXPECT_EQ(m.Header("From"), "Korpen Östra <arr@korpen.se>");
    EXPECT_EQ(m.Header("To"), "\"Anna Åberg: Åkeri IF\" <anna@lag.se>");
    EXPECT_EQ(m.Header("Cc"), "Cecilia <cc@lag.se>");
    EXPECT_EQ(m.Header("Reply-To"), "svar@korpen.se");
    EXPECT_EQ(m.Header("Subject"), "spelprogram för lag Åkeri IF");
    // AddReceiptRecipient turns into the read-receipt header, and SetPriority(Priority::High)
    // turns into `2 (High)` on the next line.
    EXPECT_EQ(m.Header("Disposition-Notification-To"), "arr@korpen.se");
    EXPECT_EQ(m.Header("X-Priority"), "2 (High)");
    EXPECT_EQ(m.HeaderCount("Bcc"), 0);
    EXPECT_FALSE(m.Header("Date").empty());
    EXPECT_NE(m.Header("Message-ID").find("@korpen.se>"), std::string::npos);
    // The body comes first, then the inline image, then the PDF, even though the PDF was attached
    // first.
    ASSERT_EQ(m.parts.size(), 3u);
    EXPECT_EQ(m.parts[0].contentType, "text/html");
    EXPECT_EQ(m.parts[0].charset, "utf-8");
    EXPECT_EQ(m.parts[0].data, kHtml);
    EXPECT_EQ(m.parts[1].disposition, "inline");
    EXPECT_EQ(m.parts[1].contentId, "<logo.png>");
    EXPECT_EQ(m.parts[1].data, std::string("\x89PNG\r\n\x1a\n\0\0", 10));
    EXPECT_EQ(m.parts[2].disposition, "attachment");
    EXPECT_EQ(m.parts[2].filename, "tabell.pdf");
    // The content type follows from the `.pdf` file name, since the attachment was added only by
    // path.
    EXPECT_EQ(m.parts[2].contentType, "application/pdf");
    EXPECT_EQ(m.parts[2].data, binary);
  }
}

TEST_F(SenderTest, PortRuleChoosesStartTlsOrImplicitTls) {
  // Ports 25, 587 and 2587 take STARTTLS after a plain greeting, and 465 takes implicit TLS from
  // the first byte.
  EXPECT_TRUE(SmtpSettings::ExplicitTls(25));
  EXPECT_TRUE(SmtpSettings::ExplicitTls(587));
  EXPECT_TRUE(SmtpSettings::ExplicitTls(2587));
  EXPECT_FALSE(SmtpSettings::ExplicitTls(465));
  // A STARTTLS server spoken to with implicit TLS, and an implicit-TLS server spoken to with
  // STARTTLS: neither gets a message, so the rule decides what goes over the wire.
  s.From("arr@korpen.se").AddTo("anna@lag.se").Subject("x").Message("y", false);
  // Short timeouts let the mismatched handshakes below fail within seconds instead of hanging.
  s.Timeouts(2000, 2000);
  MailServer& starttls = MailServer::Shared(MailServer::StartTls);
  // StartTlsPort is still unset here, so the port rule alone decides how the sender speaks to the
  // STARTTLS server.
  Server(starttls, false, true);
  EXPECT_NE(SendError(), "");
  MailServer& tls = MailServer::Shared(MailServer::Tls);
  Server(tls, false, true);
  // Naming the implicit-TLS server's port as the STARTTLS port makes the sender expect a plain
  // greeting where the server opens with TLS.
  s.StartTlsPort(tls.port());
  EXPECT_NE(SendError(), "");
  // Both servers are empty, which proves that neither mismatched exchange got as far as handing
  // over a message.
  EXPECT_TRUE(starttls.Take().empty());
  EXPECT_TRUE(tls.Take().empty());
}

TEST_F(SenderTest, LoginRecipientAndConnectionErrors) {
  MailServer& plain = MailServer::Shared(MailServer::Plain);
  Server(plain, false, false);
  s.From("arr@korpen.se").AddTo("anna@lag.se").Subject("x").Message("y", false);
  s.Password("fel");
  EXPECT_EQ(SendError(), "Incorrect authentication!");
  EXPECT_TRUE(plain.Take().empty());

  // A refused recipient does not stop the others and is reported, not sent.
  s.Password(MailServer::kPassword);
  s.AddTo("refuse@lag.se", "Fel").AddCC("bad address@lag.se").AddBCC("full@lag.se");
  const SendReport r = s.Send(true);
  ASSERT_EQ(r.recipients.size(), 4u);
  EXPECT_TRUE(r.recipients[0].accepted);
  EXPECT_FALSE(r.recipients[1].accepted);
  EXPECT_NE(r.recipients[1].reply.find("550"), std::string::npos);
  EXPECT_FALSE(r.recipients[2].accepted);
  // The malformed address is rejected with a local message that quotes it, while the 550 and 552
  // codes on the other entries come from the server's replies.
  EXPECT_EQ(r.recipients[2].reply, "Invalid e-mail address: \"bad address@lag.se\"");
  EXPECT_FALSE(r.recipients[3].accepted);
  EXPECT_NE(r.recipients[3].reply.find("552"), std::string::npos);
  EXPECT_EQ(r.Refused(), 3);
  std::vector<ReceivedMail> got = plain.Take();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].rcptTos, std::vector<std::string>{"anna@lag.se"});

  // Every recipient refused: the send fails with the translated reply.
  s.ClearRecipient();
  s.AddTo("refuse@lag.se");
  EXPECT_EQ(
      SendError(),
      "The recipient's mailbox does not exist in the destination domain. It was probably typed "
      "incorrectly!");
  s.ClearRecipient();
  s.AddTo("full@lag.se");
  EXPECT_EQ(SendError(),
            "It means that the recipient's inbox is full and cannot receive any more messages!");
  s.ClearRecipient();
  // With no recipients at all, the error is raised without a server reply to translate.
  EXPECT_EQ(SendError(), "No recipients!");

  // A server that closes the connection: five reconnections, then the error.
  MailServer& drop = MailServer::Shared(MailServer::Drop);
  Server(drop, false, false);
  s.AddTo("anna@lag.se");
  EXPECT_EQ(SendError(), "Connection terminated!");
  // The sender tries exactly five reconnections: attempt 5 is logged and attempt 6 never is,
  // before it gives up with "Connection terminated!".
  EXPECT_TRUE(Logged("LIB: Reconnecting: 5"));
  EXPECT_FALSE(Logged("LIB: Reconnecting: 6"));
  EXPECT_TRUE(Logged("LIB: Email not connected!"));
}

TEST_F(SenderTest, TlsIsVerifiedAndThePasswordNeverTravelsInTheClear) {
  MailServer& tls = MailServer::Shared(MailServer::Tls);
  // trust=false leaves no trusted certificate, so the handshake with the server's certificate must
  // fail and nothing may be delivered.
  Server(tls, true, true, /*trust=*/false);
  s.From("arr@korpen.se").AddTo("anna@lag.se").Subject("x").Message("y", false);
  EXPECT_NE(SendError().find("Message:"), std::string::npos);  // an unknown certificate
  EXPECT_TRUE(tls.Take().empty());

  // Authentication without encryption, to another machine: refused before connecting.
  log.clear();
  // Auth(true) is still set from Server(), and this remote host on 587 has neither SSL nor TLS.
  // The request is refused before any connection, which is proven by the absence of a "Connecting"
  // log line.
  s.Host("smtp.example.invalid").Port(587).SSL(false).TLS(false);
  const std::string e = SendError();
  EXPECT_NE(e.find("Authentication without encryption is refused"), std::string::npos) << e;
  EXPECT_FALSE(Logged("Connecting"));
  // A host that would change the URL is not a host.
  s.Host("127.0.0.1/x@evil").SSL(true);
  EXPECT_EQ(SendError(), "Host not found!");
}

TEST_F(SenderTest, LogHidesThePasswordInEveryForm) {
  for (MailServer::Mode mode : {MailServer::Plain, MailServer::Tls}) {
    log.clear();
    Server(MailServer::Shared(mode), mode == MailServer::Tls, mode == MailServer::Tls);
    s.From("arr@korpen.se").AddTo("anna@lag.se").Subject("x").Message("y", false);
    s.Send(true);
    // The password is logged only as a fixed mask, while the AUTH command and its 235 success
    // reply still appear.
    EXPECT_TRUE(Logged("LIB: Password: ********"));
    EXPECT_TRUE(Logged("SMTP: AUTH "));
    EXPECT_TRUE(Logged("SMTP: 235"));
    EXPECT_TRUE(Logged("LIB: Email sent"));
    EXPECT_EQ(Logged("SSL: "), mode == MailServer::Tls);
    const std::string pw = MailServer::kPassword;
    const std::string user = MailServer::kUser;
    // Three forms of the password are checked: the raw text, the SASL PLAIN token (empty
    // authorisation id, NUL, user, NUL, password) in Base64, and the password alone in Base64.
    for (const std::string& secret :
         {pw, Base64(std::string("\0", 1) + user + std::string("\0", 1) + pw), Base64(pw)})
      EXPECT_FALSE(Logged(secret)) << secret;
  }
  // Log modes: the library's lines only in tLib, nothing at all in None.
  s.OnLog([this](const std::string& l) { log.push_back(l); }, LogMode::Lib);
  // The connection settings left by the loop's last pass (the TLS server) are reused. In Lib mode
  // only `LIB:` lines arrive, with no protocol transcript.
  log.clear();
  s.Send(true);
  EXPECT_TRUE(Logged("LIB: Email sent"));
  EXPECT_FALSE(Logged("SMTP: "));
  s.OnLog([this](const std::string& l) { log.push_back(l); }, LogMode::None);
  log.clear();
  // Even a send with a refused recipient, which would otherwise log a reply, leaves the log empty
  // in None mode.
  s.AddTo("refuse@lag.se");
  s.Send(true);
  EXPECT_TRUE(log.empty());
}

TEST_F(SenderTest, ProgressAndMissingAttachment) {
  MailServer& plain = MailServer::Shared(MailServer::Plain);
  Server(plain, false, false);
  int64_t size = -1, last = -1;
  int ends = 0;
  // The callbacks record the total size given at the start, the last progress value, and how many
  // times the end was signalled.
  s.OnWorkBegin([&](int64_t n) { size = n; }).OnWork([&](int64_t n) { last = n; }).OnWorkEnd([&] {
    ++ends;
  });
  s.From("arr@korpen.se").AddTo("anna@lag.se").Subject("x").Message(std::string(20000, 'a'), false);
  s.AddAttachment((dir / "saknas.pdf").string());
  EXPECT_TRUE(Logged("LIB: Attachment: Not found - " + (dir / "saknas.pdf").string()));
  s.Send(true);
  // The total is more than the 20000-byte body because it also covers the rest of the message. The
  // last progress value equals the total, and the end fires once.
  EXPECT_GT(size, 20000);
  EXPECT_EQ(last, size);
  EXPECT_EQ(ends, 1);
  const std::vector<ReceivedMail> got = plain.Take();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].parts.size(), 1u);
}

TEST_F(SenderTest, AsyncSendsAreSerialisedAndReportOnThePostersThread) {
  MailServer& plain = MailServer::Shared(MailServer::Plain);
  Server(plain, false, false);
  std::mutex qm;
  std::deque<std::function<void()>> queue;
  // The poster only queues the completion callbacks. They run on the test thread, and only when
  // drain() executes the queue.
  s.SetPoster([&](std::function<void()> f) {
    std::lock_guard<std::mutex> g(qm);
    queue.push_back(std::move(f));
  });
  std::vector<std::pair<bool, std::string>> results;
  const auto done = [&](bool ok, const std::string& e, const SendReport&) {
    results.emplace_back(ok, e);
  };
  // drain polls up to 500 times with 10 ms pauses, about five seconds, until `want` results have
  // arrived.
  const auto drain = [&](size_t want) {
    for (int i = 0; i < 500 && results.size() < want; ++i) {
      std::deque<std::function<void()>> q;
      {
        std::lock_guard<std::mutex> g(qm);
        q.swap(queue);
      }
      for (auto& f : q) f();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  };
  {
    // While another send holds the lock, nothing goes out.
    std::unique_lock<SendLock> held(MailSendLock());
    s.From("arr@korpen.se").AddTo("anna@lag.se").Subject("första").Message("1", false);
    s.SendAsync(done);
    s.Subject("andra").Password("fel");  // the first send keeps what it was given
    s.SendAsync(done);
    // Until the worker waits at the lock with the first send; a send that skips the lock never
    // waits there, and the check below fails.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (MailSendLock().Waiting() == 0 && std::chrono::steady_clock::now() < until)
      std::this_thread::yield();
    EXPECT_EQ(MailSendLock().Waiting(), 1);
    EXPECT_TRUE(plain.Take().empty());
    EXPECT_TRUE(results.empty());
    // IsConnected reports true while a queued send is still pending, even before any connection
    // has been made.
    EXPECT_TRUE(s.IsConnected());  // a send is waiting to run
  }
  // Leaving the block releases the lock, and both sends run in order. The second fails at login
  // with its own password, so only "första" arrives.
  drain(2);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_TRUE(results[0].first) << results[0].second;
  EXPECT_EQ(results[1], std::make_pair(false, std::string("Incorrect authentication!")));
  const std::vector<ReceivedMail> got = plain.Take();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].Header("Subject"), "första");
}

TEST_F(SenderTest, ConnectionIsKeptUntilDisconnect) {
  MailServer& plain = MailServer::Shared(MailServer::Plain);
  Server(plain, false, false);
  // Connect opens the connection and logs in ahead of time. Send(false) then reuses it and leaves
  // it open, so two messages go over one connection until Disconnect.
  s.Connect();  // checks connection and login
  s.From("arr@korpen.se").AddTo("anna@lag.se").Subject("1").Message("y", false);
  s.Send(false);
  EXPECT_TRUE(s.IsConnected());
  s.Subject("2");
  s.Send(false);
  EXPECT_TRUE(s.IsConnected());
  s.Disconnect();
  EXPECT_FALSE(s.IsConnected());
  EXPECT_EQ(plain.Take().size(), 2u);
  s.Password("fel");
  // After Disconnect, Connect logs in again, and a wrong password makes it throw instead of
  // returning false.
  EXPECT_THROW(s.Connect(), MailError);
}

}  // namespace
}  // namespace ligora::mail
