// Mail from the command line: a message with the e-mail dialog's settings, and the two league
// mailings. --dry-run DIR writes each message as an .eml file instead of sending it.
#include <QCoreApplication>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/LeagueSession.h"
#include "common/Cp1252.h"
#include "config/LigoraIni.h"
#include "config/SettingsPaths.h"
#include "mail/Headers.h"
#include "mail/MailSettings.h"
#include "mail/TeamMailings.h"
#include "mail/keyring/KeychainStore.h"

namespace ligora::cli {
namespace {

using namespace ligora::mail;

// Holds the options of all three mail commands. teamsGiven tells an empty --teams value apart from
// no --teams at all. attach and inlined keep the order the repeatable flags were given in.
struct MailOptions {
  std::string config;
  std::string to, subject, messageFile, dryRun, teams;
  std::vector<std::string> attach, inlined;
  bool teamsGiven = false;
};

// Parses the options after the command's own arguments; false after saying what is wrong.
bool ParseOptions(Context& ctx, const std::vector<std::string>& args, size_t from, bool league,
                  MailOptions& o) {
  // Every option takes a value, so a flag in last place is refused. league decides which flags
  // count: --teams only for the mailings, while --to, --subject, --message, --attach and --inline
  // are only for mail send. --config and --dry-run are accepted by both.
  for (size_t i = from; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (i + 1 >= args.size()) {
      ctx.err << "okänt eller ofullständigt argument: " << a << '\n';
      return false;
    }
    const std::string& v = args[++i];
    // A repeated single-valued option keeps its last value.
    if (a == "--config")
      o.config = v;
    else if (a == "--dry-run")
      o.dryRun = v;
    else if (league && a == "--teams")
      o.teams = v, o.teamsGiven = true;
    else if (!league && a == "--to")
      o.to = v;
    else if (!league && a == "--subject")
      o.subject = v;
    else if (!league && a == "--message")
      o.messageFile = v;
    else if (!league && a == "--attach")
      o.attach.push_back(v);
    else if (!league && a == "--inline")
      o.inlined.push_back(v);
    else {
      ctx.err << "okänt argument: " << a << '\n';
      return false;
    }
  }
  return true;
}

// The dialog's settings from the INI, and the password: LIGORA_SMTP_PASSWORD, an old INI's
// smtp_password, or the keyring. False after saying what is missing.
bool LoadForm(Context& ctx, const MailOptions& o, MailForm& f) {
  // --config overrides the default INI path given by SendEmailIniPath.
  const std::filesystem::path ini =
      o.config.empty() ? SendEmailIniPath() : std::filesystem::path(o.config);
  const IniLoad load = LoadIni(ini, f);
  if (!load.found) {
    ctx.err << load.error << '\n';
    return false;
  }
  ApplyTestEnvironment(f);
  // The password comes from the first source that has one: a non-empty LIGORA_SMTP_PASSWORD, then
  // the INI's plain-text password with a warning, then the keyring. The keyring is tried only when
  // auth is 1 and the run really sends. An empty environment variable counts as unset.
  if (const char* pw = std::getenv("LIGORA_SMTP_PASSWORD"); pw && *pw) {
    f.password = pw;
  } else if (!load.legacyPassword.empty()) {
    f.password = load.legacyPassword;
    ctx.err << ini.string()
            << " har lösenordet i klartext: spara inställningarna i e-postdialogen så flyttas det "
               "till nyckelringen\n";
  } else if (f.auth == 1 && o.dryRun.empty()) {
    // A QCoreApplication is made for the keyring when none exists yet. app is declared before
    // keyring, so the keyring is destroyed first and the application after it, at the end of this
    // block. argc and argv are static because Qt keeps references to them.
    std::unique_ptr<QCoreApplication> app;
    static int argc = 1;
    static char name[] = "ligora-cli";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) app = std::make_unique<QCoreApplication>(argc, argv);
    KeychainStore keyring;
    LoadPassword(f, load, keyring);
  }
  // A dry run never needs the password, so a missing one only stops a real send.
  if (NeedsPassword(f) && o.dryRun.empty()) {
    ctx.err << "inget SMTP-lösenord: ange det i LIGORA_SMTP_PASSWORD eller spara det i "
               "e-postdialogen\n";
    return false;
  }
  return true;
}

// Writes each message to DIR/NNN.eml instead of sending it; every valid address counts as
// accepted.
Deliver DryRun(Context& ctx, const std::string& dir, int& counter) {
  // The lambda holds ctx and counter by reference, so both must outlive every call. counter is
  // shared by all messages one mailing delivers, numbering its files in sequence.
  return [&ctx, dir, &counter](SendEmail& s) {
    SendReport report;
    // A recipient counts as accepted exactly when CheckAddress returns an empty string; otherwise
    // that string becomes its reply.
    for (const MailAddress& a : s.message().Recipients())
      report.recipients.push_back({TrimAddress(a.address), a.name, CheckAddress(a.address).empty(),
                                   CheckAddress(a.address)});
    std::filesystem::create_directories(dir);
    char name[16];
    // The counter is incremented before use, so the first file is 001.eml. From 1000 on the name
    // grows past three digits ("1000.eml"), still well inside the 16-byte buffer.
    std::snprintf(name, sizeof name, "%03d.eml", ++counter);
    const BuiltMessage built = BuildMessage(s.message(), ctx.clock.now());
    std::ofstream out(std::filesystem::path(dir) / name, std::ios::binary);
    out << built.bytes;
    // A failed write throws MailError; sendCommand catches it and reports every recipient as not
    // sent.
    if (!out.flush())
      throw MailError("Kan inte skriva " + (std::filesystem::path(dir) / name).string());
    return report;
  };
}

// Prints one tab-separated result line: address, name, "skickat" or "ej skickat", and the reply.
void PrintLine(Context& ctx, const std::string& address, const std::string& name, bool ok,
               const std::string& reply) {
  ctx.out << OneLine(address) << '\t' << OneLine(name) << '\t' << (ok ? "skickat" : "ej skickat")
          << '\t' << OneLine(reply) << '\n';
}

int sendCommand(Context& ctx, const std::vector<std::string>& args) {
  MailOptions o;
  if (!ParseOptions(ctx, args, 0, false, o)) return 2;
  MailForm f;
  if (!LoadForm(ctx, o, f)) return 1;
  // --to replaces the INI's recipient and clears its display name.
  if (!o.to.empty()) f.to = o.to, f.toName.clear();
  if (!o.subject.empty()) f.subject = o.subject;
  // Attachments are added with an ATTACHMENTS= or INLINE= prefix, all attached files before the
  // inline ones.
  for (const std::string& a : o.attach) f.attachments.push_back("ATTACHMENTS=" + a);
  for (const std::string& a : o.inlined) f.attachments.push_back("INLINE=" + a);
  SendEmail s;
  s.SetClock(&ctx.clock);
  s.OnLog([&ctx](const std::string& line) { ctx.err << line << '\n'; }, LogMode::None);
  // A missing attachment is only reported here: it stays in the list and the send goes on.
  for (const std::string& a : o.attach)
    if (!std::filesystem::is_regular_file(a)) ctx.err << "Attachment: Not found - " << a << '\n';
  ApplyMailSettings(f, s);
  // The body file is read as raw bytes, and a .htm or .html extension marks it as HTML.
  if (!o.messageFile.empty()) {
    std::ifstream in(o.messageFile, std::ios::binary);
    if (!in) {
      ctx.err << "Kan inte läsa " << o.messageFile << '\n';
      return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const std::string ext = std::filesystem::path(o.messageFile).extension().string();
    s.Message(text.str(), ext == ".htm" || ext == ".html");
  }
  int counter = 0;
  const Deliver deliver = o.dryRun.empty() ? Deliver([](SendEmail& m) { return m.Send(true); })
                                           : DryRun(ctx, o.dryRun, counter);
  try {
    const SendReport r = deliver(s);
    for (const RecipientResult& x : r.recipients)
      PrintLine(ctx, x.address, x.name, x.accepted, x.reply);
    // Status 1 as soon as any recipient was refused.
    return r.Refused() == 0 ? 0 : 1;
  } catch (const MailError& e) {
    for (const RecipientResult& x : e.report().recipients)
      PrintLine(ctx, x.address, x.name, false, x.reply);
    ctx.err << e.what() << '\n';
    return 1;
  }
}

// The teams of --teams (team numbers; all when not given), in the team file's order.
bool PickTeams(Context& ctx, league::LeagueDb& db, const MailOptions& o,
               std::vector<int32_t>& picked) {
  return PickTeamNumbers(ctx, db, o.teams, o.teamsGiven, picked);
}

// args is taken by value because --ical is removed from it. The competition number must come
// first, and option parsing starts at index 1.
int mailingCommand(Context& ctx, std::vector<std::string> args, bool schedules) {
  int32_t n = 0;
  if (args.empty() || !ParseCompetition({args[0]}, ctx, n)) return 2;
  // "bifoga kalender": --ical attaches each team's calendar to its schedule mails.
  MailCalendar calendar;
  if (schedules) {
    // std::remove starts after args[0], so the competition number is never taken for --ical. Any
    // number of --ical copies counts as one.
    const auto ical = std::remove(args.begin() + 1, args.end(), std::string("--ical"));
    calendar.attach = ical != args.end();
    args.erase(ical, args.end());
    // The calendar minutes come from the program's own settings INI, not from the mail INI that
    // --config names.
    calendar.minutes =
        config::LigoraIni::Load(config::LigoraIni::PathIn(config::SettingsPaths::FromEnvironment()))
            .calendarMinutes();
  }
  MailOptions o;
  if (!ParseOptions(ctx, args, 1, true, o)) return 2;
  LeagueSession session(ctx);
  // The competition and the team list are checked before the mail settings load, so a bad --teams
  // fails without reading the INI.
  if (!session.openCompetition(n)) return 1;
  std::vector<int32_t> teams;
  if (!PickTeams(ctx, session.db(), o, teams)) return 1;
  MailForm f;
  if (!LoadForm(ctx, o, f)) return 1;
  // The INI's To/CC/BCC would get every team's page: only with --yes (a dry run sends nothing).
  if (schedules && o.dryRun.empty() && !ConfirmScheduleCopies(f, ctx.messages.port())) {
    ctx.err << kSchedulesCaption << ": " << kNothingSent << " (--yes svarar Ja)\n";
    return 1;
  }
  SendEmail s;
  s.SetClock(&ctx.clock);
  int counter = 0;
  const Deliver deliver = o.dryRun.empty() ? Deliver([](SendEmail& m) { return m.Send(true); })
                                           : DryRun(ctx, o.dryRun, counter);
  // Both mailings deliver through the same Deliver, so --dry-run turns every message of either
  // mailing into a file.
  const MailingResult r =
      schedules ? MailSchedules(session.db(), teams, f, s, deliver, ctx.clock.now(), {}, calendar)
                : MailMembers(session.db(), teams, f, s, deliver);
  for (const MailingLine& l : r.lines) {
    ctx.out << OneLine(l.team) << '\t';
    PrintLine(ctx, l.address, l.name, l.sent, l.reply);
  }
  // Matches left out of a team's calendar are listed after the mail lines.
  for (const reports::LeftOutMatch& m : r.leftOut)
    ctx.out << "utelämnad ur kalendern\t" << U8(reports::LeftOutText(m)) << '\n';
  if (!r.error.empty()) ctx.err << r.error << '\n';
  // Status 0 needs no failed line and an empty mailing error.
  return r.Failed() == 0 && r.error.empty() ? 0 : 1;
}

int membersCommand(Context& ctx, const std::vector<std::string>& args) {
  return mailingCommand(ctx, args, false);
}
int schedulesCommand(Context& ctx, const std::vector<std::string>& args) {
  return mailingCommand(ctx, args, true);
}

// Each Register call runs while this array is initialised, before main starts.
const bool registered[] = {
    Register({"mail send",
              "[--config INI] [--to A] [--subject S] [--message FIL] [--attach FIL]... [--inline "
              "FIL]... [--dry-run KATALOG]",
              "skickar ett e-brev med e-postdialogens inställningar (sendemail.ini)", sendCommand}),
    Register({"mail members", "N [--teams X,Y] [--config INI] [--dry-run KATALOG]",
              "medlems-email: ett brev till alla personer med e-postadress i lagen, som dolda "
              "kopior",
              membersCommand}),
    Register({"mail schedules", "N [--teams X,Y] [--ical] [--config INI] [--dry-run KATALOG]",
              "lag-email: varje person får sitt lags spelprogram i ett eget brev (--ical: med "
              "lagets kalender som bilaga); To/CC/BCC i sendemail.ini får dolda kopior, efter "
              "frågan (--yes)",
              schedulesCommand}),
};

}  // namespace
}  // namespace ligora::cli
