/*
 * Tests the mail header helpers: address checking, display names and encoded subject text, Base64,
 * and the recipient lines of a built message. Most cases are tables run in a loop, with the input
 * streamed into the failure message. The encoded-subject test decodes each encoded word itself, so
 * its check does not depend on a decoder from the code under test.
 */
#include <gtest/gtest.h>

#include "mail/Headers.h"
#include "mail/Message.h"

namespace ligora::mail {
namespace {

// CheckAddress returns an empty string for a usable address and an error text otherwise.
// Surrounding spaces are accepted; line breaks, angle brackets, commas, quotes, repeated dots,
// non-ASCII letters and parentheses are refused.
TEST(MailHeaders, AddressesAreCheckedBeforeUse) {
  struct Case {
    const char* address;
    bool ok;
  } cases[] = {
      {"anna@example.se", true},
      {"  anna.berg+lag@mail.example.se ", true},
      {"", false},
      {"anna", false},
      {"@example.se", false},
      {"anna@", false},
      {"anna berg@example.se", false},
      {"anna@example.se\r\nBcc: evil@example.com", false},
      {"anna@example.se\nRCPT TO:<evil@example.com>", false},
      {"<anna@example.se>", false},
      {"anna@example.se,evil@example.com", false},
      {"\"anna\"@example.se", false},
      {"anna..berg@example.se", false},
      {"anna@.example.se", false},
      {"åsa@example.se", false},
      {"anna@exa(mple).se", false},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckAddress(c.address).empty(), c.ok) << c.address;
  // The error text quotes the address with the carriage return shown as a space, so the message
  // itself stays on one line.
  EXPECT_EQ(CheckAddress("a\rb@x.se"), "Invalid e-mail address: \"a b@x.se\"");
}

// A plain name is written bare, and one with a colon or quotes is quoted with backslash escapes.
// Line breaks become spaces, and a non-ASCII name becomes a UTF-8 encoded word.
TEST(MailHeaders, NamesAndSubjectsStayOnOneLineAndAreEncodedWhenNotAscii) {
  struct Case {
    std::string name;
    std::string mailbox;
  } cases[] = {
      {"", "a@x.se"},
      {"Anna Berg", "Anna Berg <a@x.se>"},
      {"Anna Berg: Tallby IF", "\"Anna Berg: Tallby IF\" <a@x.se>"},
      {"Say \"hi\" \\o/", "\"Say \\\"hi\\\" \\\\o/\" <a@x.se>"},
      {"Anna\r\nBcc: evil@x.se", "\"Anna  Bcc: evil@x.se\" <a@x.se>"},
      {"Åsa", "=?UTF-8?B?w4VzYQ==?= <a@x.se>"},
  };
  for (const Case& c : cases) EXPECT_EQ(Mailbox(c.name, "a@x.se"), c.mailbox) << c.name;

  EXPECT_EQ(EncodeText("meddelande till lagen", 9), "meddelande till lagen");
  EXPECT_EQ(EncodeText("a\r\nBcc: b@x.se", 9), "a  Bcc: b@x.se");
  // A long Swedish subject: several words, each at most 75 characters, folded, and no
  // character cut between two words (each word decodes to whole UTF-8).
  const std::string subject = "spelprogram för lag Östra Ängby Åkeri IF – höstserien på Söder";
  const std::string enc = EncodeText(subject + subject, 9);
  size_t start = 0, words = 0;
  std::string decoded;
  // Each encoded word runs from its 10-character prefix to the next "?="; start moves to that end
  // for the next search.
  while ((start = enc.find("=?UTF-8?B?", start)) != std::string::npos) {
    const size_t end = enc.find("?=", start + 10);
    ASSERT_NE(end, std::string::npos);
    // The length counted includes the prefix and the closing "?=", so a whole word is at most 75
    // characters.
    EXPECT_LE(end + 2 - start, 75u);
    const std::string b64 = enc.substr(start + 10, end - start - 10);
    // Decode with the inverse table.
    std::string bytes;
    uint32_t acc = 0;
    int bits = 0;
    // Each character adds 6 bits, and once 8 or more are held, the top 8 leave as a byte. For
    // "Zg==", the Z gives 6 bits and the g 12, so one byte is emitted with 4 bits left over, and
    // the padding ends the loop.
    for (char ch : b64) {
      if (ch == '=') break;
      const char* tbl = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
      acc = acc << 6 | static_cast<uint32_t>(std::string_view(tbl).find(ch));
      bits += 6;
      if (bits >= 8) {
        bits -= 8;
        bytes += static_cast<char>((acc >> bits) & 0xff);
      }
    }
    // A UTF-8 continuation byte has 10 as its top two bits, so a word starting with one would
    // begin inside a character.
    EXPECT_NE(static_cast<unsigned char>(bytes[0]) & 0xc0, 0x80u)
        << "word starts inside a character";
    decoded += bytes;
    start = end;
    ++words;
  }
  EXPECT_GT(words, 1u);
  EXPECT_EQ(decoded, subject + subject);
  EXPECT_EQ(enc.find('\n') == std::string::npos ? 0 : 1, 1);  // folded
  // Every line break must be part of CRLF followed by a space, the folded form of a header line.
  for (size_t p = enc.find('\n'); p != std::string::npos; p = enc.find('\n', p + 1))
    EXPECT_EQ(enc.substr(p - 1, 3), "\r\n ");
}

// Padding fills the last group to four characters; Base64Lines puts its first CRLF after 76
// characters.
TEST(MailHeaders, Base64) {
  EXPECT_EQ(Base64(""), "");
  EXPECT_EQ(Base64("f"), "Zg==");
  EXPECT_EQ(Base64("fo"), "Zm8=");
  EXPECT_EQ(Base64("foo"), "Zm9v");
  EXPECT_EQ(Base64(std::string("\0\xff", 2)), "AP8=");
  const std::string lines = Base64Lines(std::string(100, 'x'));
  EXPECT_EQ(lines.find("\r\n"), 76u);
}

// The recipient headers of a built message: BCC never appears; a message of blind copies only
// says so with the empty group instead of having no To at all.
TEST(MailHeaders, RecipientHeadersOfABuiltMessage) {
  struct Case {
    std::vector<MailAddress> to, cc, bcc;
    const char* headers;  // the To and Cc lines as built
  } cases[] = {
      {{{"a@x.se", "A"}}, {}, {{"dold@x.se", ""}}, "To: A <a@x.se>\r\n"},
      {{}, {{"c@x.se", ""}}, {{"dold@x.se", ""}}, "Cc: c@x.se\r\n"},
      {{}, {}, {{"dold@x.se", ""}, {"d2@x.se", ""}}, "To: undisclosed-recipients:;\r\n"},
      {{{"fel adress", ""}}, {}, {{"dold@x.se", ""}}, "To: undisclosed-recipients:;\r\n"},
  };
  // An invalid To address is dropped, so a message left with only blind copies gets the empty
  // group. The blind-copy address must not appear anywhere in the header.
  for (const Case& c : cases) {
    MailMessage m;
    m.from = {"arr@x.se", ""};
    m.to = c.to;
    m.cc = c.cc;
    m.bcc = c.bcc;
    const std::string bytes = BuildMessage(m, LocalDateTime{2024, 4, 16, 19, 30, 0}).bytes;
    // The head runs to the CRLF that ends the last header line, leaving out the blank line and the
    // body.
    const std::string head = bytes.substr(0, bytes.find("\r\n\r\n") + 2);
    std::string lines;
    for (size_t p = 0, e; (e = head.find("\r\n", p)) != std::string::npos; p = e + 2)
      if (head.compare(p, 4, "To: ") == 0 || head.compare(p, 4, "Cc: ") == 0)
        lines += head.substr(p, e + 2 - p);
    EXPECT_EQ(lines, c.headers) << head;
    EXPECT_EQ(head.find("dold@"), std::string::npos) << head;
  }
}

}  // namespace
}  // namespace ligora::mail
