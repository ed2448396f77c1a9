// The two league mailings against a real local SMTP server, and the team page.
#include <gtest/gtest.h>

#include <regex>

#include "mail/MailingFixture.h"
#include "mail/TeamMailings.h"
#include "support/MailServer.h"
#include "support/ScriptedUserPort.h"

namespace ligora::mail::test {
namespace {

using ligora::test::MailServer;
using ligora::test::ReceivedMail;

// The cells of the page's rows, tags taken out, "|" between cells.
std::vector<std::string> Rows(const std::string& html) {
  std::vector<std::string> rows;
  std::regex tr("<tr[^>]*>(.*?)</tr>");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), tr); it != std::sregex_iterator();
       ++it) {
    std::string row = (*it)[1];
    row = std::regex_replace(row, std::regex("</td><td>"), "|");
    row = std::regex_replace(row, std::regex("<[^>]*>"), "");
    while (!row.empty() && row.back() == '|') row.pop_back();
    rows.push_back(row);
  }
  return rows;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The header section of a received message as sent, in lower case.
std::string HeaderBytes(const ReceivedMail& m) {
  return Lower(m.raw.substr(0, m.raw.find("\r\n\r\n")));
}

// The addresses of `all` that the message's headers name, besides `own`.
std::vector<std::string> Others(const ReceivedMail& m, const std::vector<std::string>& all,
                                const std::string& own) {
  std::vector<std::string> named;
  const std::string head = HeaderBytes(m);
  for (const std::string& a : all)
    if (a != own && head.find(a) != std::string::npos) named.push_back(a);
  return named;
}

struct MailingTest : MailingFixture {
  SendEmail sender;
  MailForm form;
  MailServer& server = MailServer::Shared(MailServer::Plain);
  Deliver send = [](SendEmail& s) { return s.Send(true); };

  void SetUp() override {
    MailingFixture::SetUp();
    ASSERT_TRUE(server.running());
    server.Take();
    form.from = "arr@korpen.se";
    form.host = "127.0.0.1";
    form.port = server.portText();
    form.user = MailServer::kUser;
    form.password = MailServer::kPassword;
    form.cc = "kopia@korpen.se";
    form.message = "<p>Välkomna!</p>";
  }
};

TEST_F(MailingTest, TeamPageHoldsTheScheduleInOrderEscaped) {
  const reports::LeagueData data = reports::LeagueData::Load(db);
  ASSERT_NE(data.team(akeri), nullptr);
  const std::string html = TeamPageHtml(data, *data.team(akeri), LocalDateTime{2024, 4, 16});
  EXPECT_NE(html.find("<title>LigoRW64: spelprogram: Korpen &lt;Vår&gt; 2024 2024-04-16</title>"),
            std::string::npos);
  EXPECT_NE(html.find("content=\"kavoxxxVisa\""), std::string::npos);
  EXPECT_EQ(html.find("<IF>"), std::string::npos);
  const std::vector<std::string> rows = Rows(html);
  const std::vector<std::string> want = {
      "",
      "",
      "&quot;Åkeri &lt;IF&gt;&quot;",
      "Herrar A|  3",
      "   1|Åkeri &lt;IF&gt;",
      "  7| 1|Anna Åberg",
      "| 2|Anna igen",
      "| 3|Utan Adress",
      "| 4|Fel  Bcc: x@evil.se",
      "|LL|Lena Ledare|Storgatan 1",
      " mNr.| Speldatumtid| LgNr| Lagnamn| Ansv.ledare| ev.resultat",
      "  1 H|2024-09-02 19:00|0002|Berga BK|Per &amp; Co| 3- 1",
      "  4 B|2024-09-09 20:00|0002|Berga BK",
  };
  EXPECT_EQ(rows, want);
  EXPECT_NE(html.find("Antal matcher:  2 spelade:  1  kvar:  1"), std::string::npos);
  EXPECT_NE(html.find("Korpen Östra Korpen &lt;Vår&gt; 2024<br>\nEva Ek<br>\nTfn: 08-123 45<br>"),
            std::string::npos);
}

TEST_F(MailingTest, ScheduleMailingSendsOneMessagePerPerson) {
  const MailingResult r =
      MailSchedules(db, {akeri, tomma, berga}, form, sender, send, LocalDateTime{2024, 4, 16});
  // Åkeri: the leader, Anna (her second entry has the same address), the refused one;
  // Berga: Bo. Tomma has no address.
  ASSERT_EQ(r.lines.size(), 4u);
  EXPECT_EQ(r.messages, 4);
  EXPECT_FALSE(r.stopped);
  EXPECT_EQ(r.lines[0].address, "lena@lag.se");
  EXPECT_EQ(r.lines[1].name, "Anna Åberg: Åkeri <IF>");
  EXPECT_TRUE(r.lines[1].sent);
  EXPECT_EQ(r.lines[2].name, "Fel  Bcc: x@evil.se: Åkeri <IF>");
  EXPECT_FALSE(r.lines[2].sent);
  EXPECT_NE(r.lines[2].reply.find("550"), std::string::npos);
  EXPECT_TRUE(r.lines[3].sent);
  EXPECT_EQ(r.Failed(), 1);

  const std::vector<ReceivedMail> got = server.Take();
  ASSERT_EQ(got.size(), 4u);  // the refused person's message still reached the copy
  EXPECT_EQ(got[0].rcptTos, (std::vector<std::string>{"lena@lag.se", "kopia@korpen.se"}));
  EXPECT_EQ(got[1].Header("To"), "\"Anna Åberg: Åkeri <IF>\" <anna@lag.se>");
  EXPECT_EQ(got[2].rcptTos, std::vector<std::string>{"kopia@korpen.se"});
  EXPECT_EQ(got[0].Header("Subject"), "spelprogram för lag Åkeri <IF>");
  EXPECT_EQ(got[0].HeaderCount("Cc"), 0);  // the dialog's CC is a blind copy
  ASSERT_EQ(got[0].parts.size(), 1u);
  EXPECT_EQ(got[0].parts[0].contentType, "text/html");
  EXPECT_NE(got[0].parts[0].data.find("Antal matcher:  2"), std::string::npos);
  EXPECT_EQ(got[3].Header("Subject"), "spelprogram för lag Berga BK");
  EXPECT_NE(got[3].parts[0].data.find("&quot;Berga BK&quot;"), std::string::npos);
  for (const ReceivedMail& m : got) EXPECT_EQ(m.HeaderCount("Bcc"), 0);
}

// "lag-email" with addresses in all three fields of the dialog: each message names its person
// alone; the dialog's addresses get every message, in the envelope and in no header.
TEST_F(MailingTest, ScheduleCopiesGoBlindAndEachMessageNamesItsPersonAlone) {
  form.to = "till@korpen.se";
  form.toName = "Till Korpen";
  form.bcc = "dold@korpen.se; Kopia@korpen.se";  // kopia is the CC too: one copy
  const MailingResult r =
      MailSchedules(db, {akeri, berga}, form, sender, send, LocalDateTime{2024, 4, 16});
  EXPECT_EQ(r.messages, 4);
  EXPECT_EQ(r.Failed(), 1);  // refuse@lag.se
  const std::vector<std::string> copies{"till@korpen.se", "kopia@korpen.se", "dold@korpen.se"};
  const struct {
    std::string own;
    const char* to;
  } want[] = {
      {"lena@lag.se", "\"Lena Ledare: Åkeri <IF>\" <lena@lag.se>"},
      {"anna@lag.se", "\"Anna Åberg: Åkeri <IF>\" <anna@lag.se>"},
      {"refuse@lag.se", "\"Fel Bcc: x@evil.se: Åkeri <IF>\" <refuse@lag.se>"},
      {"bo@berga.se", "\"Bo Berg: Berga BK\" <bo@berga.se>"},
  };
  std::vector<std::string> everyone = copies;
  for (const auto& w : want) everyone.push_back(w.own);
  const std::vector<ReceivedMail> got = server.Take();
  ASSERT_EQ(got.size(), std::size(want));
  for (size_t i = 0; i < got.size(); ++i) {
    const ReceivedMail& m = got[i];
    SCOPED_TRACE(want[i].own);
    EXPECT_EQ(m.Header("To"), want[i].to);
    EXPECT_EQ(m.HeaderCount("Cc"), 0);
    EXPECT_EQ(m.HeaderCount("Bcc"), 0);
    EXPECT_EQ(Others(m, everyone, want[i].own), std::vector<std::string>{});
    // The server refuses refuse@lag.se; the copies still get that message.
    std::vector<std::string> rcpt;
    if (want[i].own != "refuse@lag.se") rcpt.push_back(want[i].own);
    rcpt.insert(rcpt.end(), copies.begin(), copies.end());
    EXPECT_EQ(m.rcptTos, rcpt);
  }
}

// "medlems-email": one message; the members of different teams are blind copies, and so are
// the dialog's CC and BCC; To is the dialog's To, or the empty group when it has none.
TEST_F(MailingTest, MembersMailingSendsOneMessageWithEveryoneBlind) {
  form.bcc = "dold@korpen.se";
  const std::vector<std::string> members{"bo@berga.se", "lena@lag.se", "anna@lag.se",
                                         "refuse@lag.se"};
  const struct {
    const char* to;
    const char* toHeader;
    std::vector<std::string> rcpt;
  } cases[] = {
      {"",
       "undisclosed-recipients:;",
       {"kopia@korpen.se", "dold@korpen.se", "bo@berga.se", "lena@lag.se", "anna@lag.se"}},
      {"till@korpen.se",
       "Till Korpen <till@korpen.se>",
       {"till@korpen.se", "kopia@korpen.se", "dold@korpen.se", "bo@berga.se", "lena@lag.se",
        "anna@lag.se"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.toHeader);
    form.to = c.to;
    form.toName = "Till Korpen";
    const MailingResult r = MailMembers(db, {berga, akeri}, form, sender, send);
    ASSERT_EQ(r.lines.size(), 4u);
    EXPECT_EQ(r.messages, 1);
    EXPECT_EQ(r.Failed(), 1);
    EXPECT_EQ(r.lines[3].address, "refuse@lag.se");
    EXPECT_NE(r.lines[3].reply.find("550"), std::string::npos);
    const std::vector<ReceivedMail> got = server.Take();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].rcptTos, c.rcpt);
    EXPECT_EQ(got[0].Header("Subject"), "meddelande till lagen");
    EXPECT_EQ(got[0].Header("To"), c.toHeader);
    EXPECT_EQ(got[0].HeaderCount("Cc"), 0);
    EXPECT_EQ(got[0].HeaderCount("Bcc"), 0);
    std::vector<std::string> hidden = members;
    hidden.insert(hidden.end(), {"kopia@korpen.se", "dold@korpen.se"});
    EXPECT_EQ(Others(got[0], hidden, ""), std::vector<std::string>{});
    EXPECT_EQ(got[0].parts[0].data, "<p>Välkomna!</p>");
  }

  // No team with an address: the message goes to the dialog's own recipients only.
  form.to.clear();
  const MailingResult only = MailMembers(db, {tomma}, form, sender, send);
  EXPECT_TRUE(only.lines.empty());
  EXPECT_EQ(server.Take().at(0).rcptTos,
            (std::vector<std::string>{"kopia@korpen.se", "dold@korpen.se"}));
}

// The question before "lag-email" sends the dialog's addresses every team's page: asked only
// when there are such addresses, and only Ja lets the mailing start.
TEST_F(MailingTest, CopiesOfTheScheduleMailingAreAskedFor) {
  ligora::test::ScriptedUserPort port;
  MailForm none = form;
  none.cc = " ; ";
  EXPECT_TRUE(ConfirmScheduleCopies(none, port));
  EXPECT_TRUE(port.boxes.empty());

  form.to = "till@korpen.se";
  form.toName = "Till Korpen";
  form.bcc = "dold@korpen.se, kopia@korpen.se";
  const struct {
    std::vector<Answer> answers;
    bool go;
  } cases[] = {{{}, false}, {{Answer::No}, false}, {{Answer::Yes}, true}};
  for (const auto& c : cases) {
    port.boxes.clear();
    port.answers.assign(c.answers.begin(), c.answers.end());
    EXPECT_EQ(ConfirmScheduleCopies(form, port), c.go);
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].kind, BoxKind::Question);
    EXPECT_EQ(port.boxes[0].caption, "lag-email");
    EXPECT_EQ(port.lastBoxUtf8(),
              "Kopior av varje lags brev, med medlemmarnas adresser och telefonnummer, går som "
              "dold kopia till:\nTill Korpen <till@korpen.se>\nkopia@korpen.se\ndold@korpen.se\n"
              "Skicka?");
  }
}

TEST_F(MailingTest, LoginFailureStopsTheMailingAndNamesEveryoneNotReached) {
  form.password = "fel";
  int sends = 0;
  const Deliver counting = [&](SendEmail& s) {
    ++sends;
    return s.Send(true);
  };
  const MailingResult r =
      MailSchedules(db, {akeri, berga}, form, sender, counting, LocalDateTime{2024, 4, 16});
  EXPECT_EQ(sends, 1);
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(r.error, "Incorrect authentication!");
  ASSERT_EQ(r.lines.size(), 4u);
  for (const MailingLine& l : r.lines) EXPECT_EQ(l.reply, "Incorrect authentication!");
}

}  // namespace
}  // namespace ligora::mail::test
