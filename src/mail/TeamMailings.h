#pragma once
// The two league mailings of the e-mail dialog and ligora-cli:
//   "medlems-email": one message to every person with an address in the chosen teams;
//   "lag-email": each such person gets a message of his own with his team's schedule page.
// Recipients are named "person: team". A person's address is used once per message (the same
// address twice in a team gets the team's page once). A refused or invalid address is named
// in the result and the others still get their mail; a connection or login failure stops the
// mailing, and the persons not reached are named as such.
//
// Nobody sees another person's address in the headers:
//   - "lag-email": To names the person alone; the dialog's To, CC and BCC addresses get their
//     copy of every message as blind copies (envelope only). Before such a mailing the caller
//     asks (ConfirmScheduleCopies), because those copies carry every team's persons.
//   - "medlems-email": one message; To is the dialog's To (or "undisclosed-recipients:;" when
//     it has none); the persons and the dialog's CC and BCC are blind copies.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/Clock.h"
#include "common/UserPort.h"
#include "league/LeagueDb.h"
#include "mail/MailSettings.h"
#include "mail/SendEmail.h"
#include "reports/LeagueData.h"
#include "reports/TeamCalendar.h"

namespace ligora::mail {

// The HTML page of "lag-email" (UTF-8, every text escaped): the team, its persons, its schedule
// (reports::BuildTeamSchedule, the rows of the printed team schedule) and the contacts.
std::string TeamPageHtml(const reports::LeagueData& data, const league::KVRec& team,
                         const LocalDateTime& today);

// ---- Mailings
struct MailingLine {
  std::string team, name, address;  // UTF-8
  bool sent = false;
  std::string reply;  // the server's refusal or the error; empty when sent
};
struct MailingResult {
  std::vector<MailingLine> lines;
  int messages = 0;      // messages the server accepted
  bool stopped = false;  // a connection or login error ended the mailing
  std::string error;     // that error
  // With calendars: the matches the attached calendars leave out (placeholders, bad times).
  std::vector<reports::LeftOutMatch> leftOut;
  int Failed() const;
};

// Sends the message the sender holds: SendEmail::Send, or writing it to a file.
using Deliver = std::function<SendReport(SendEmail&)>;
// Whether the user asked to stop between two messages.
using StopAsked = std::function<bool()>;

// "bifoga kalender": each message of "lag-email" carries its team's calendar
// (reports::BuildTeamCalendar) as a text/calendar attachment named like the exported file; a
// team without a match to show gets none.
struct MailCalendar {
  bool attach = false;
  int minutes = 90;  // length of a match (ligora.ini)
};
inline constexpr char kCalendarType[] = "text/calendar; charset=UTF-8";

inline constexpr char kMembersSubject[] = "meddelande till lagen";
inline constexpr char kSchedulePrefix[] = "spelprogram för lag ";

// "lag-email" with addresses in the dialog's To, CC or BCC: says who gets the blind copies and
// asks, No being the default. True when the mailing may start (no such address, or Ja).
[[nodiscard]] bool ConfirmScheduleCopies(const MailForm& form, UserPort& port);
// The question (UTF-8) for these copies.
std::string ScheduleCopiesQuestion(const std::vector<MailAddress>& copies);
inline constexpr char kSchedulesCaption[] = "lag-email";
inline constexpr char kNothingSent[] = "inget skickat";

MailingResult MailMembers(league::LeagueDb& db, const std::vector<int32_t>& teams,
                          const MailForm& form, SendEmail& sender, const Deliver& deliver);
MailingResult MailSchedules(league::LeagueDb& db, const std::vector<int32_t>& teams,
                            const MailForm& form, SendEmail& sender, const Deliver& deliver,
                            const LocalDateTime& today, const StopAsked& stop = {},
                            const MailCalendar& calendar = {});

}  // namespace ligora::mail
