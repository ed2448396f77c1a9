#pragma once
// The pieces of a mail header that come from outside text (names, subjects, addresses):
// every name and subject is made safe and readable here, every address is checked here.
// Rules that always hold for what these functions return:
//   - no CR or LF inside a header value except the folding written by this file (CRLF SP);
//   - non-ASCII text only as RFC 2047 encoded words (UTF-8, base64);
//   - an address either passes CheckAddress or is never written to a header or the envelope.
// All texts are UTF-8.
#include <string>
#include <string_view>

namespace ligora::mail {

// Every CR and LF becomes a blank, so a name or subject can never add a header or a
// recipient; the text still goes out.
std::string OneLine(std::string_view text);

// Trims blanks; empty when `address` is fit for a header and the envelope, otherwise the
// reason it is refused ("Invalid e-mail address: ..."). Accepts local@domain in ASCII without
// blanks, controls, quotes or the characters <>()[],;:\ .
std::string CheckAddress(std::string_view address);
std::string TrimAddress(std::string_view address);

std::string Base64(std::string_view bytes);
// Base64 in lines of 76 characters, each ended by CRLF.
std::string Base64Lines(std::string_view bytes);

// Unstructured header text (the subject): printable ASCII stays as it is; anything else
// becomes encoded words of at most 75 characters, folded with CRLF SP. `used` is the length
// of the header line before the text ("Subject: " = 9).
std::string EncodeText(std::string_view utf8, size_t used);
// A mailbox for From/To/Cc/Reply-To: `name <address>`, the name quoted or encoded as needed;
// just the address when the name is empty. The address must have passed CheckAddress.
std::string Mailbox(std::string_view name, std::string_view address);

}  // namespace ligora::mail
