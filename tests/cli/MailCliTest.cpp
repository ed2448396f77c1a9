// ligora-cli mail against a real local SMTP server, on a league made through the database.
#include <gtest/gtest.h>

#include <cstdlib>

#include "mail/MailSettings.h"
#include "mail/MailingFixture.h"
#include "support/MailServer.h"
#include "support/RunCli.h"

namespace ligora::mail::test {
namespace {

using ligora::test::CliResult;
using ligora::test::MailServer;
using ligora::test::RunCli;

// The fixture builds a league through `MailingFixture`, then shuts the database down, because the
// CLI locks and opens the files itself.
struct MailCliTest : MailingFixture {
  std::string ini;

  void SetUp() override {
    MailingFixture::SetUp();
    ASSERT_TRUE(db.ShutDown());  // the command line opens the files itself
    ini = (env.temp / "sendemail.ini").string();
    // Lets the mail client verify the test server's certificate.
    setenv("LIGORA_SMTP_CA_FILE", MailServer::CertFile().c_str(), 1);
  }
  // Environment variables outlive the test inside the process, so each one a test may set is
  // removed here.
  void TearDown() override {
    unsetenv("LIGORA_SMTP_PASSWORD");
    unsetenv("LIGORA_SMTP_STARTTLS_PORT");
    unsetenv("LIGORA_SMTP_CA_FILE");
  }
  // `extra` is placed before "[RECIPIENT]", so its keys belong to the CONFIGURATION section. The
  // "to" address is added to every mailing.
  void WriteIni(const MailServer& s, int encrypted, const std::string& extra = {}) {
    ligora::test::WriteFileBytes(
        ini, "[CONFIGURATION]\nfrom=arr@korpen.se\nsmtp_host=127.0.0.1\nsmtp_port=" + s.portText() +
                 "\nencrypted=" + std::to_string(encrypted) + "\nsmtp_auth=1\nsmtp_user=ligora\n" +
                 extra + "[RECIPIENT]\nto=kopia@korpen.se\nmessage=<p>Hej</p>\n");
  }
  CliResult Cli(std::vector<std::string> args) {
    // The fixed time also appears in the Date header that MembersDryRunWritesTheMessage checks.
    args.insert(args.begin(), {"--data", env.dataDir, "--now", "2024-04-16 19:30:00"});
    return RunCli(LIGORA_CLI, args);
  }
};

TEST_F(MailCliTest, SchedulesOverStartTlsWithThePasswordFromTheEnvironment) {
  MailServer& server = MailServer::Shared(MailServer::StartTls);
  ASSERT_TRUE(server.running());
  // The server is shared between tests. `Take` first drains messages left by earlier runs so later
  // counts see only this test's mail.
  server.Take();
  WriteIni(server, kEncTLS);
  setenv("LIGORA_SMTP_STARTTLS_PORT", server.portText().c_str(), 1);
  setenv("LIGORA_SMTP_PASSWORD", MailServer::kPassword, 1);
  const CliResult r = Cli({"mail", "schedules", "1", "--teams", "1", "--config", ini});
  // Status 1 because the server refuses one address with 550. The other teams' messages are still
  // sent.
  EXPECT_EQ(r.status, 1) << r.err;  // one person refused
  EXPECT_NE(r.out.find("Åkeri <IF>\tlena@lag.se\tLena Ledare: Åkeri <IF>\tskickat\t\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("refuse@lag.se\tFel  Bcc: x@evil.se: Åkeri <IF>\tej skickat\t550"),
            std::string::npos)
      << r.out;
  const auto got = server.Take();
  // Three messages arrive, each one over TLS after STARTTLS.
  ASSERT_EQ(got.size(), 3u);
  for (const auto& m : got) EXPECT_TRUE(m.tls);
  EXPECT_EQ(got[0].Header("Subject"), "spelprogram för lag Åkeri <IF>");
  // The body is HTML, so the angle brackets in the name arrive as "&lt;" and "&gt;".
  EXPECT_NE(
      got[0].parts.at(0).data.find("LigoRW64: spelprogram: Korpen &lt;Vår&gt; 2024 2024-04-16"),
      std::string::npos);

  unsetenv("LIGORA_SMTP_PASSWORD");  // no keyring here, and none in the INI
  // Without a password the send fails with status 1, as does an unknown team number. A non-numeric
  // competition is a usage error with status 2. None of these runs delivers anything.
  EXPECT_EQ(Cli({"mail", "schedules", "1", "--config", ini}).status, 1);
  EXPECT_EQ(Cli({"mail", "schedules", "1", "--teams", "77", "--config", ini}).status, 1);
  EXPECT_EQ(Cli({"mail", "schedules", "x"}).status, 2);
  EXPECT_TRUE(server.Take().empty());
}

TEST_F(MailCliTest, MembersDryRunWritesTheMessage) {
  WriteIni(MailServer::Shared(MailServer::Plain), kEncNone);
  const std::string out = (env.temp / "eml").string();
  // A dry run writes each message as a numbered .eml file. The absence of 002.eml shows that every
  // recipient shares one message.
  const CliResult r = Cli({"mail", "members", "1", "--config", ini, "--dry-run", out});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string eml = ligora::test::ReadFileBytes(std::filesystem::path(out) / "001.eml");
  EXPECT_NE(eml.find("Date: Tue, 16 Apr 2024 19:30:00"), std::string::npos);
  EXPECT_NE(eml.find("Subject: meddelande till lagen\r\n"), std::string::npos);
  for (const char* a :
       {"<lena@lag.se>", "<anna@lag.se>", "<refuse@lag.se>", "<bo@berga.se>", "kopia@korpen.se"})
    EXPECT_NE(eml.find(a), std::string::npos) << a;
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(out) / "002.eml"));

  // The same mailing sent for real, over plain SMTP with AUTH on this machine.
  MailServer& server = MailServer::Shared(MailServer::Plain);
  ASSERT_TRUE(server.running());
  server.Take();
  setenv("LIGORA_SMTP_PASSWORD", MailServer::kPassword, 1);
  const CliResult sent = Cli({"mail", "members", "1", "--teams", "1,2", "--config", ini});
  EXPECT_EQ(sent.status, 1) << sent.err;  // refuse@lag.se
  const auto got = server.Take();
  ASSERT_EQ(got.size(), 1u);
  // The real send reaches the server as one message: the configured copy address first, then the
  // members. The refused address is left out, and that refusal gives status 1.
  EXPECT_EQ(got[0].rcptTos, (std::vector<std::string>{"kopia@korpen.se", "lena@lag.se",
                                                      "anna@lag.se", "bo@berga.se"}));
}

TEST_F(MailCliTest, SendOverImplicitTlsWithAnOldIniPassword) {
  MailServer& server = MailServer::Shared(MailServer::Tls);
  ASSERT_TRUE(server.running());
  server.Take();
  // The password is stored in plain text in the INI as cp1252 bytes. The run still succeeds and
  // warns on stderr with "klartext".
  WriteIni(server, kEncSSLTLS, "smtp_password=hemlig \xE5\xE4\xF6\n");  // cp1252, as old files are
  // The length 4 is needed because the attachment contains a NUL byte. It must arrive byte for
  // byte as the second part.
  ligora::test::WriteFileBytes(env.temp / "bilaga.bin", std::string("\0\1\2\xff", 4));
  ligora::test::WriteFileBytes(env.temp / "brev.txt", "Hej!\nRad två");
  const CliResult r =
      Cli({"mail", "send", "--config", ini, "--to", "anna@lag.se", "--subject", "Möte", "--message",
           (env.temp / "brev.txt").string(), "--attach", (env.temp / "bilaga.bin").string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "anna@lag.se\t\tskickat\t250 OK\n");
  EXPECT_NE(r.err.find("klartext"), std::string::npos);
  const auto got = server.Take();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].Header("Subject"), "Möte");
  // A message taken from a text file is sent as text/plain, its line break kept.
  EXPECT_EQ(got[0].parts.at(0).contentType, "text/plain");
  EXPECT_EQ(got[0].parts.at(0).data, "Hej!\nRad två");
  EXPECT_EQ(got[0].parts.at(1).data, std::string("\0\1\2\xff", 4));
}

}  // namespace
}  // namespace ligora::mail::test
