/*
 * Builds and sends the two team mailings. MailMembers puts every addressed person of the chosen
 * teams into one message. MailSchedules sends each person a message of his own carrying his team's
 * HTML page from TeamPageHtml, with his team's calendar attached when asked. Both gather persons
 * through Addressed, fill the caller's sender from the form without its To, CC and BCC, hand it to
 * the caller's Deliver, and turn each SendReport or MailError into one MailingLine per person
 * through Mark. RecipientFailure decides whether an error ends the rest of a mailing.
 */
#include "mail/TeamMailings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "common/Cp1252.h"
#include "common/TextUtils.h"
#include "mail/Headers.h"
#include "reports/TeamSchedule.h"

namespace ligora::mail {

namespace {

// Line breaks as blanks: a name or place is one line of the mail's table.
std::string Html(const std::string& cp1252) {
  // The stored text is CP1252; it is converted to UTF-8 before the break characters are replaced,
  // and escaping comes last so the markup it adds is never altered.
  std::string text = cp1252ToUtf8(cp1252);
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  return EscapeMarkup(text);
}

// Always emits exactly seven cells: missing cells are empty and cells past the seventh are
// dropped, so Row({"a", "b"}) gives two filled cells and five empty ones, which keeps every row of
// the page's table equally wide.
std::string Row(const std::vector<std::string>& cells, const char* cls = nullptr) {
  std::string r = cls ? std::string("<tr class=\"") + cls + "\">" : std::string("<tr>");
  for (size_t i = 0; i < 7; ++i)
    r += "<td>" + (i < cells.size() ? Html(cells[i]) : std::string()) + "</td>";
  return r + "</tr>\n";
}

// Zero-padded year-month-day; the 16-byte buffer holds the ten characters plus the terminator, and
// snprintf truncates a wider year instead of overrunning.
std::string Date(const LocalDateTime& t) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", t.year, t.month, t.day);
  return buf;
}

// Addresses are compared through this byte-wise lowering everywhere in the file, so two spellings
// that differ only in case count as one recipient.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// One addressed person as the mailings list him: the display name "person: team" and the trimmed
// address.
struct Person {
  std::string name, address;  // UTF-8
};

// The persons of a team with an address, 0..22, each address once.
std::vector<Person> Addressed(const league::KVRec& team, bool gemen) {
  // Persons are visited in index order, so when two persons share an address the first one's name
  // is kept and the later ones are skipped.
  std::vector<Person> out;
  // The team name is computed once; it ends every person's display name.
  const std::string teamName = cp1252ToUtf8(league::PrintedName(team.Klubb(), gemen));
  for (int i = 0; i <= league::kMaxPersons; ++i) {
    const league::TPerson p = team.Person(i);
    const std::string address = TrimAddress(cp1252ToUtf8(p.email));
    if (address.empty()) continue;
    // The duplicate check lowers both sides on each comparison, so it is quadratic in the number
    // of persons kept, at most one per index.
    const bool seen = std::any_of(out.begin(), out.end(), [&](const Person& q) {
      return Lower(q.address) == Lower(address);
    });
    if (seen) continue;
    // OneLine keeps the name from the first address line on one line before ": team" is appended.
    out.push_back(
        {OneLine(cp1252ToUtf8(league::PrintedName(p.adress.lines[0], gemen))) + ": " + teamName,
         address});
  }
  return out;
}

// Whether a failed send was about its recipients (the server answered them) rather than the
// connection or the login, after which every further message would fail the same way.
bool RecipientFailure(const MailError& e) {
  // A non-empty reply means the server answered that recipient, so the failure concerned
  // recipients only; a report with no recipients or only empty replies counts as a connection or
  // login failure, and the callers then stop.
  return std::any_of(e.report().recipients.begin(), e.report().recipients.end(),
                     [](const RecipientResult& r) { return !r.reply.empty(); });
}

// Takes the first recipient whose address matches case-insensitively; when none matches, the line
// is left as it was, unsent with an empty reply.
void Mark(MailingLine& line, const SendReport& report) {
  for (const RecipientResult& r : report.recipients)
    if (Lower(r.address) == Lower(line.address)) {
      line.sent = r.accepted;
      line.reply = r.accepted ? std::string() : r.reply;
      return;
    }
}

// The sender filled from the form without its To, CC and BCC: the mailings place those
// addresses themselves.
void ApplyWithoutRecipients(const MailForm& form, SendEmail& sender) {
  // Works on a copy so the caller's form keeps its To, CC and BCC for the next call.
  MailForm f = form;
  f.to.clear();
  f.cc.clear();
  f.bcc.clear();
  ApplyMailSettings(f, sender);
}

}  // namespace

// Each copy is listed on its own line, as "name <address>" when it has a name and as the bare
// address otherwise, followed by the closing question.
std::string ScheduleCopiesQuestion(const std::vector<MailAddress>& copies) {
  std::string text =
      "Kopior av varje lags brev, med medlemmarnas adresser och telefonnummer, går som dold "
      "kopia till:\n";
  for (const MailAddress& a : copies)
    text += (a.name.empty() ? a.address : OneLine(a.name) + " <" + a.address + ">") + "\n";
  return text + "Skicka?";
}

// With no To, CC or BCC address there is nothing to confirm and the user is not asked; otherwise
// only an explicit Yes lets the mailing start.
bool ConfirmScheduleCopies(const MailForm& form, UserPort& port) {
  const std::vector<MailAddress> copies = FormAddresses(form);
  return copies.empty() ||
         port.askDefaultNo(kSchedulesCaption, ansi(ScheduleCopiesQuestion(copies))) == Answer::Yes;
}

// Counts every line not sent, including the persons skipped after a stop.
int MailingResult::Failed() const {
  return static_cast<int>(
      std::count_if(lines.begin(), lines.end(), [](const MailingLine& l) { return !l.sent; }));
}

// Builds the page top to bottom: title, team and class rows, one row per person, the schedule with
// its headings, the match counts, then the contacts from the competition info.
std::string TeamPageHtml(const reports::LeagueData& data, const league::KVRec& team,
                         const LocalDateTime& today) {
  const league::InfoRec& info = data.info();
  const std::string title = "LigoRW64: spelprogram: " + info.Tvl() + " " + Date(today);
  std::string h =
      "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n"
      "<meta name=\"generator\" content=\"kavoxxxVisa\">\n"
      "<meta name=\"description\" content=\"kavo publikation till internet för idrottstävlingar "
      "mm\">\n"
      "<title>" +
      Html(title) +
      "</title>\n"
      "<style>body{font-family:Arial,sans-serif;font-size:10pt}table{border-collapse:collapse}"
      "td{padding:1px 6px;white-space:pre}tr.h td{background:#23395d;height:8px}"
      "tr.m td{font-weight:bold;border-bottom:1px solid #23395d}</style>\n"
      "</head><body>\n<h3>" +
      Html(title) + "</h3>\n<table>\n";
  // An empty row with class "h" that the style sheet colours as a bar, followed by an empty spacer
  // row.
  h += Row({}, "h");
  h += Row({});
  const std::string name = data.Shown(team.Klubb());
  // The team's shown name in quotes, alone in the first cell.
  h += Row({"\"" + name + "\""});
  const league::KlassRec* klass = data.klass(team.ClassNdx());
  // A missing class still gives its row: an empty class name and a count of 0.
  h += Row({klass ? klass->Bet() : std::string(), IntToStrS(klass ? klass->lagCount() : 0, 3)});
  h += Row({IntToStrS(team.iSNr(), 4), name});

  // Members 1..22, then the leader; the first one on the row of the ranking number.
  std::vector<std::string> cells{IntToStrS(team.RNr(), 3)};
  bool first = true;
  // n runs 1..kMaxPersons+1 and the modulo maps the last n back to 0, so members come first and
  // index 0 (shown as "LL") comes last.
  for (int n = 1; n <= league::kMaxPersons + 1; ++n) {
    const int i = n % (league::kMaxPersons + 1);
    const league::TPerson p = team.Person(i);
    const auto& l = p.adress.lines;
    // A person whose four address lines are all empty gets no row.
    if (l[0].empty() && l[1].empty() && l[2].empty() && l[3].empty()) continue;
    // Only the first printed person's row keeps the ranking number; later rows start with an empty
    // cell so the columns stay aligned.
    if (!first) cells = {""};
    first = false;
    cells.push_back(i == 0 ? "LL" : IntToStrS(p.nr, 2));
    cells.push_back(data.Shown(l[0]));
    cells.insert(cells.end(), {l[1], l[2], l[3]});
    h += Row(cells);
  }
  // With no person printed, the ranking number still gets a row of its own.
  if (first) h += Row(cells);

  std::vector<std::string> headings;
  // A leading blank is added to each schedule heading.
  for (const char* text : reports::kScheduleHeadings) headings.push_back(std::string(" ") + text);
  h += Row(headings, "m");
  const reports::TeamSchedule s = reports::BuildTeamSchedule(data, team);
  for (const reports::ScheduleRow& r : s.rows)
    h += Row({r.numberText(), r.dateTid, r.opponentSnr, r.opponentName, r.chief, r.resultText()});
  h += "</table>\n";
  // The match summary is printed only when the schedule has at least one match.
  if (s.matches() > 0)
    h += "<p style=\"white-space:pre\">" +
         Html("Antal matcher:" + IntToStrS(s.matches(), 3) + " spelade:" + IntToStrS(s.played, 3) +
              "  kvar:" + IntToStrS(s.unplayed, 3)) +
         "</p>\n";
  h += "<p>" + Html(info.Arr() + " " + info.Tvl()) + "<br>\n";
  // Contacts 1 to 4, each giving only its name line and its phone line; a contact with neither is
  // skipped.
  for (int k = 1; k <= 4; ++k) {
    const league::TAdress a = info.Kontakt(k);
    if (a.lines[0].empty() && a.lines[3].empty()) continue;
    if (!a.lines[0].empty()) h += Html(a.lines[0]) + "<br>\n";
    if (!a.lines[3].empty()) h += Html("Tfn: " + a.lines[3]) + "<br>\n";
  }
  return h + "</p>\n</body></html>\n";
}

// Sends one message for all chosen teams, so result.messages is at most 1 and every line takes its
// fate from that single report or error.
MailingResult MailMembers(league::LeagueDb& db, const std::vector<int32_t>& teams,
                          const MailForm& form, SendEmail& sender, const Deliver& deliver) {
  MailingResult result;
  // Sender settings come from the form; the dialog's own recipients are placed below so they too
  // enter the given list.
  ApplyWithoutRecipients(form, sender);
  sender.Subject(kMembersSubject);
  // Every address goes into the envelope once; a person whose address is already there is
  // still listed, and his line takes that recipient's fate.
  std::vector<std::string> given;
  // Returns true only the first time an address is seen, case-insensitively, and records it.
  const auto fresh = [&given](const std::string& address) {
    if (std::find(given.begin(), given.end(), Lower(address)) != given.end()) return false;
    given.push_back(Lower(address));
    return true;
  };
  // A form address found in the form's To goes into To; every other form address, and every
  // person, goes into BCC, so the persons never see each other.
  const std::vector<std::string> to = AddressesOf(form.to);
  for (const MailAddress& a : FormAddresses(form)) {
    fresh(a.address);
    if (std::find(to.begin(), to.end(), a.address) != to.end())
      sender.AddTo(a.address, a.name);
    else
      sender.AddBCC(a.address, a.name);
  }
  for (int32_t rec : teams) {
    const std::optional<league::KVRec> team = db.Team(rec);
    // A record that no longer yields a team is skipped without a line.
    if (!team) continue;
    const std::string teamName =
        cp1252ToUtf8(league::PrintedName(team->Klubb(), db.info().gemen()));
    for (const Person& p : Addressed(*team, db.info().gemen())) {
      // A person whose address is already in the envelope gets no second BCC entry but still gets
      // a line, which Mark fills from that address's result.
      if (fresh(p.address)) sender.AddBCC(p.address, p.name);
      result.lines.push_back({teamName, p.name, p.address, false, {}});
    }
  }
  try {
    // Deliver may throw MailError; the lines are marked only from the report that comes back or is
    // carried by the error.
    const SendReport report = deliver(sender);
    result.messages = 1;
    for (MailingLine& l : result.lines) Mark(l, report);
  } catch (const MailError& e) {
    // Only a failure not about recipients marks the mailing as stopped.
    result.stopped = !RecipientFailure(e);
    result.error = e.what();
    // Lines the report leaves without a reply take the error text, so every failed line says why.
    for (MailingLine& l : result.lines) {
      Mark(l, e.report());
      if (l.reply.empty()) l.reply = e.what();
    }
  }
  return result;
}

// Sends one message per addressed person, team by team, and records a line for every person even
// after a stop.
MailingResult MailSchedules(league::LeagueDb& db, const std::vector<int32_t>& teams,
                            const MailForm& form, SendEmail& sender, const Deliver& deliver,
                            const LocalDateTime& today, const StopAsked& stop,
                            const MailCalendar& calendar) {
  MailingResult result;
  // The league data is loaded once and every team's page and calendar are built from it.
  const reports::LeagueData data = reports::LeagueData::Load(db);
  const bool gemen = data.info().gemen();
  const std::vector<MailAddress> copies = FormAddresses(form);
  for (int32_t rec : teams) {
    const league::KVRec* team = data.team(rec);
    if (!team) continue;
    const std::string teamName = cp1252ToUtf8(data.Shown(team->Klubb()));
    const std::vector<Person> persons = Addressed(*team, gemen);
    // A team with no addressed person sends nothing and adds no line.
    if (persons.empty()) continue;
    // The page and calendar are built once per team and reused for each of its persons.
    const std::string page = TeamPageHtml(data, *team, today);
    reports::TeamCalendar ics;
    std::string icsName;
    // leftOut gathers the matches each team's calendar leaves out, so the caller can list them
    // after the mailing.
    if (calendar.attach) {
      ics = reports::BuildTeamCalendar(data, *team,
                                       {db.CurrentCompetition(), calendar.minutes, today});
      icsName = reports::CalendarFileName(data, *team);
      result.leftOut.insert(result.leftOut.end(), ics.leftOut.begin(), ics.leftOut.end());
    }
    // Each person gets his own MailingLine; result.lines grows by exactly one per person.
    for (const Person& p : persons) {
      MailingLine line{teamName, p.name, p.address, false, {}};
      // Once stopped, by an earlier connection or login error or by the user, later persons are
      // not sent to; their reply is the stored error, or "avbruten" when the user asked.
      if (result.stopped || (stop && stop())) {
        result.stopped = true;
        line.reply = result.error.empty() ? "avbruten" : result.error;
        result.lines.push_back(line);
        continue;
      }
      // The sender is filled afresh from the form before every message, then this person is added
      // as its only To.
      ApplyWithoutRecipients(form, sender);
      sender.Subject(kSchedulePrefix + teamName);
      sender.AddTo(p.address, p.name);
      // Form copies go as BCC, except one with the person's own address, so that address is not
      // given twice in one envelope.
      for (const MailAddress& c : copies)
        if (Lower(c.address) != Lower(p.address)) sender.AddBCC(c.address, c.name);
      sender.Message(page, true);
      // A team whose calendar has no events gets no attachment even when calendars were asked for.
      if (calendar.attach && ics.events > 0)
        sender.AddAttachmentData(icsName, kCalendarType, ics.ics);
      try {
        const SendReport report = deliver(sender);
        ++result.messages;
        // messages counts only deliveries that returned a report.
        Mark(line, report);
      } catch (const MailError& e) {
        Mark(line, e.report());
        if (line.reply.empty()) line.reply = e.what();
        // A recipient failure marks this line only and the mailing goes on; any other error stops
        // the persons still to come.
        if (!RecipientFailure(e)) {
          result.stopped = true;
          result.error = e.what();
        }
      }
      result.lines.push_back(line);
    }
  }
  return result;
}

}  // namespace ligora::mail
