#pragma once
// A mail as the sender holds it, and its MIME form: the exact bytes that go over SMTP and
// that `ligora-cli mail --dry-run` writes as an .eml file.
//
// Structure of the built message (body always UTF-8, base64):
//   no parts                     the body alone (text/html or text/plain)
//   inline parts only            multipart/related { body, inline parts }
//   attachments only             multipart/mixed { body, attachments }
//   both                         multipart/mixed { multipart/related { body, inline }, attachments
//   }
// An inline part's Content-ID is its file name, so a body refers to it as "cid:NAME". A part
// made in memory goes in as it is, with its own Content-Type.
#include <functional>
#include <string>
#include <vector>

#include "common/Clock.h"

namespace ligora::mail {

enum class Priority { Highest = 0, High, Normal, Low, Lowest };
enum class Disposition { Attachment, Inline };

struct MailAddress {
  std::string address;  // UTF-8, trimmed
  std::string name;
  bool operator==(const MailAddress&) const = default;
};

struct MailPart {
  std::string path;  // UTF-8 file-system path; for a part made in memory, its file name
  Disposition disposition = Disposition::Attachment;
  // A part made in memory (a team's calendar): its Content-Type and bytes. Without a type the
  // part is the file at `path`.
  std::string contentType{};
  std::string data{};
  bool operator==(const MailPart&) const = default;
};

struct MailMessage {
  MailAddress from;
  std::vector<MailAddress> to, cc, bcc, replyTo;
  std::string receipt;  // address asked for a read receipt; empty = none
  Priority priority = Priority::Normal;
  std::string subject;
  std::string body;
  bool html = false;
  std::vector<MailPart> parts;
  std::string mailAgent = "SendEmail";

  // Every To, CC and BCC address, in that order.
  std::vector<MailAddress> Recipients() const;
};

const char* PriorityName(Priority p);  // "mpHighest" .. "mpLowest"

// The RFC 5322 date of a local time ("Tue, 16 Apr 2024 19:30:05 +0200").
std::string MailDate(const LocalDateTime& t);

struct BuiltMessage {
  std::string bytes;                 // CRLF line ends; not yet dot-stuffed
  std::vector<std::string> skipped;  // parts whose file could not be read
};

// The To header of a message with neither To nor CC (its recipients are all blind copies).
inline constexpr char kUndisclosed[] = "undisclosed-recipients:;";

// Builds the message. Addresses that fail CheckAddress are left out of the headers; BCC never
// reaches them. A part whose file cannot be read is left out and named in `skipped`.
BuiltMessage BuildMessage(const MailMessage& m, const LocalDateTime& date);

}  // namespace ligora::mail
