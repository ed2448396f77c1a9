// ligora-cli ical and "mail schedules --ical": the files read back by Python's icalendar, the
// length stored in ligora.ini beside an untouched LigoRW64.P64, and the attachment as a real
// SMTP server receives it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "mail/MailSettings.h"
#include "mail/MailingFixture.h"
#include "support/Ical.h"
#include "support/MailServer.h"
#include "support/RunCli.h"

namespace ligora::mail::test {
namespace {

using ligora::test::CliResult;
using ligora::test::MailServer;
using ligora::test::ReadFileBytes;
using ligora::test::RunCli;

struct CalendarCliTest : MailingFixture {
  std::string config, oldConfig;

  void SetUp() override {
    MailingFixture::SetUp();
    // A play time arena, and a match left in a placeholder of the draw.
    int32_t g = time1;
    ASSERT_TRUE(db.FindGame(league::kByNumber, "", g));
    db.game().setArena(ansi("Hallen, bana 2"));
    ASSERT_TRUE(db.UpdateGame());
    const int32_t placeholder = env.addPlayTime(ansi("Ändrtid001"));
    Edit(akeri, [&](league::KVRec& t) {
      t.setEncounter(4, {11, berga, placeholder, league::kNoScore, league::kNoScore});
      t.setEncounterCount(4);
    });
    EXPECT_TRUE(db.ShutDown());  // the command line opens the files itself
    // A settings folder of this test's own: ligora.ini goes there.
    oldConfig = std::getenv("XDG_CONFIG_HOME");
    config = (env.temp / "config").string();
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  }
  void TearDown() override {
    setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1);
    unsetenv("LIGORA_SMTP_PASSWORD");
  }
  CliResult Cli(std::vector<std::string> args) {
    args.insert(args.begin(), {"--data", env.dataDir, "--now", "2024-04-16 19:30:00"});
    return RunCli(LIGORA_CLI, args);
  }
};

TEST_F(CalendarCliTest, IcalWritesOneFilePerTeamAndStoresTheLength) {
  ASSERT_EQ(Cli({"settings"}).status, 0);  // makes LigoRW64.P64
  const auto p64 = std::filesystem::path(config) / "LigoRW64" / "LigoRW64.P64";
  const std::string p64Bytes = ReadFileBytes(p64);
  ASSERT_EQ(p64Bytes.size(), 318272u);

  const std::string out = (env.temp / "ut").string();
  std::filesystem::create_directory(out);
  const CliResult r = Cli({"ical", "1", "--teams", "1", "--minutes", "45", out});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string file = out + "/0001 Åkeri _IF_.ics";
  EXPECT_EQ(r.out,
            file + "\tÅkeri <IF>\t2\n" + "utelämnad\tÅkeri <IF>\t11\tÄndrtid001\tplatshållare\n");
  const ligora::test::IcsRead ics = ligora::test::ReadIcsFile(file);
  EXPECT_EQ(ics.errors, std::vector<std::string>{});
  ASSERT_EQ(ics.events.size(), 2u);
  EXPECT_EQ(ics.events[0].summary, "Åkeri <IF> – Berga BK");
  EXPECT_EQ(ics.events[0].location, "Hallen, bana 2");
  EXPECT_EQ(ics.events[0].description,
            "Klass: Herrar A\nMatch: 1\nResultat: 3-1\nAnsv.ledare: Per & Co");
  EXPECT_EQ(ics.events[0].dtstart, "2024-09-02T19:00:00");
  EXPECT_EQ(ics.events[1].summary, "Berga BK – Åkeri <IF>");
  for (const auto& e : ics.events) EXPECT_EQ(e.minutes, 45);

  // The length is kept in ligora.ini beside the settings file, which stays as it was.
  EXPECT_EQ(ReadFileBytes(p64.parent_path() / "ligora.ini"),
            "# ligora: programmets egna inställningar\nkalender_minuter=45\n");
  EXPECT_EQ(ReadFileBytes(p64), p64Bytes);

  // All teams, the stored length, the same UIDs.
  const CliResult all = Cli({"ical", "1", out});
  ASSERT_EQ(all.status, 0) << all.err;
  // Berga and Tomma have nothing to show: no file (a calendar holds at least one event).
  EXPECT_EQ(all.out, file + "\tÅkeri <IF>\t2\n" +
                         "utelämnad\tÅkeri <IF>\t11\tÄndrtid001\tplatshållare\n" +
                         "inga matcher\tBerga BK\ninga matcher\tTomma\n");
  EXPECT_FALSE(std::filesystem::exists(out + "/0002 Berga BK.ics"));
  const ligora::test::IcsRead again = ligora::test::ReadIcsFile(file);
  ASSERT_EQ(again.events.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(again.events[i].uid, ics.events[i].uid);
    EXPECT_EQ(again.events[i].minutes, 45);
  }

  const struct {
    std::vector<std::string> args;
    int status;
  } wrong[] = {
      {{"ical", "1"}, 2},
      {{"ical", "1", "--minutes", "0", out}, 2},
      {{"ical", "1", "--minutes", "1441", out}, 2},
      {{"ical", "11", out}, 2},
      {{"ical", "1", out, out}, 2},
      {{"ical", "1", "--teams", "77", out}, 1},
  };
  for (const auto& w : wrong) EXPECT_EQ(Cli(w.args).status, w.status) << w.args.back();

  // A folder that is not there is made, inside one that is.
  const std::string made = (env.temp / "ny").string();
  const CliResult created = Cli({"ical", "1", "--teams", "1", made});
  ASSERT_EQ(created.status, 0) << created.err;
  EXPECT_TRUE(std::filesystem::exists(made + "/0001 Åkeri _IF_.ics"));
  const CliResult orphan = Cli({"ical", "1", (env.temp / "saknas" / "ny").string()});
  EXPECT_EQ(orphan.status, 1);
  EXPECT_EQ(orphan.err, "katalogen finns inte: " + (env.temp / "saknas").string() + "\n");
  EXPECT_FALSE(std::filesystem::exists(env.temp / "saknas"));
  EXPECT_EQ(ReadFileBytes(p64.parent_path() / "ligora.ini"),
            "# ligora: programmets egna inställningar\nkalender_minuter=45\n");
}

TEST_F(CalendarCliTest, MailSchedulesAttachesTheCalendar) {
  MailServer& server = MailServer::Shared(MailServer::Plain);
  ASSERT_TRUE(server.running());
  server.Take();
  const std::string ini = (env.temp / "sendemail.ini").string();
  ligora::test::WriteFileBytes(
      ini, "[CONFIGURATION]\nfrom=arr@korpen.se\nsmtp_host=127.0.0.1\nsmtp_port=" +
               server.portText() + "\nencrypted=0\nsmtp_auth=1\nsmtp_user=ligora\n");
  setenv("LIGORA_SMTP_PASSWORD", MailServer::kPassword, 1);

  const CliResult r = Cli({"mail", "schedules", "1", "--teams", "1", "--ical", "--config", ini});
  EXPECT_EQ(r.status, 1) << r.err;  // refuse@lag.se
  EXPECT_NE(r.out.find("utelämnad ur kalendern\tÅkeri <IF>: match 11 \"Ändrtid001\": ej placerad"),
            std::string::npos)
      << r.out;
  const auto got = server.Take();
  ASSERT_EQ(got.size(), 2u);  // lena and anna; the refused address gets nothing
  for (const auto& m : got) {
    ASSERT_EQ(m.parts.size(), 2u);
    const ligora::test::ReceivedPart& part = m.parts[1];
    EXPECT_EQ(part.contentType, "text/calendar");
    EXPECT_EQ(part.charset, "utf-8");
    EXPECT_EQ(part.disposition, "attachment");
    EXPECT_EQ(part.filename, "0001 Åkeri _IF_.ics");
    const ligora::test::IcsRead ics = ligora::test::ReadIcs(part.data, env.temp / "bilaga.ics");
    EXPECT_EQ(ics.errors, std::vector<std::string>{});
    ASSERT_EQ(ics.events.size(), 2u);
    EXPECT_EQ(ics.events[0].summary, "Åkeri <IF> – Berga BK");
    EXPECT_EQ(ics.events[0].minutes, 90);  // no ligora.ini: the default
  }

  // Without --ical the mail is the page alone.
  const CliResult plainRun = Cli({"mail", "schedules", "1", "--teams", "2", "--config", ini});
  ASSERT_EQ(plainRun.status, 0) << plainRun.err;
  EXPECT_EQ(plainRun.out.find("kalendern"), std::string::npos);
  const auto plain = server.Take();
  ASSERT_EQ(plain.size(), 1u);  // Berga's one address
  EXPECT_EQ(plain[0].parts.size(), 1u);

  // Ticked, a team without a match to show gets no attachment either.
  ASSERT_EQ(Cli({"mail", "schedules", "1", "--teams", "2", "--ical", "--config", ini}).status, 0);
  const auto berga = server.Take();
  ASSERT_EQ(berga.size(), 1u);
  EXPECT_EQ(berga[0].parts.size(), 1u);
}

}  // namespace
}  // namespace ligora::mail::test
