/*
 * Builds a complete MIME message as bytes. BuildMessage loads each part from its given data or
 * from its file, writes the headers through the Headers functions, and nests the body in
 * multipart/related when there are inline files. It then nests that in multipart/mixed when there
 * are attachments. Files that cannot be read are listed as skipped instead of failing the build.
 * Boundaries and Message-IDs come from RandomHex's per-thread generator.
 */
#include "mail/Message.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include "mail/Headers.h"

namespace ligora::mail {

namespace {

struct Part {
  std::string name;  // file name, UTF-8
  std::string type;
  std::string data;
  bool inlined = false;
};

std::string RandomHex(int bytes) {
  // Each thread seeds its own generator once, so calls from several threads share no state.
  static thread_local std::mt19937_64 gen{std::random_device{}()};
  std::string s;
  char buf[3];
  for (int i = 0; i < bytes; ++i) {
    std::snprintf(buf, sizeof buf, "%02x", static_cast<unsigned>(gen() & 0xff));
    s += buf;
  }
  return s;
}

std::string ContentType(const std::string& name) {
  static const std::pair<const char*, const char*> kTypes[] = {
      {".pdf", "application/pdf"}, {".png", "image/png"},       {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},     {".gif", "image/gif"},       {".htm", "text/html"},
      {".html", "text/html"},      {".txt", "text/plain"},      {".csv", "text/csv"},
      {".xml", "application/xml"}, {".xsl", "application/xml"}, {".zip", "application/zip"}};
  // The extension is matched without case, so "Scan.PDF" gets application/pdf. Unknown or missing
  // extensions get application/octet-stream.
  std::string ext = std::filesystem::path(name).extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& [e, t] : kTypes)
    if (ext == e) return t;
  return "application/octet-stream";
}

// `key="value"` for a plain ASCII name, else the RFC 2231 form `key*=UTF-8''%..`.
std::string NameParam(const char* key, const std::string& name) {
  // An empty name, or one with a control, non-ASCII byte, '"' or '\', takes the percent-encoded
  // form.
  bool plain = !name.empty();
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    plain = plain && u >= 0x20 && u < 0x7f && c != '"' && c != '\\';
  }
  if (plain) return std::string(key) + "=\"" + name + "\"";
  std::string out = std::string(key) + "*=UTF-8''";
  char buf[4];
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == '.' || c == '-' || c == '_') {
      out += c;
    } else {
      // Each other byte becomes %XX in uppercase hex. For example a blank becomes %20, and a
      // two-byte UTF-8 letter becomes two escapes.
      std::snprintf(buf, sizeof buf, "%%%02X", u);
      out += buf;
    }
  }
  return out;
}

// A Content-ID from the file name: only characters a msg-id may hold.
std::string ContentId(const std::string& name) {
  std::string id;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    id += (std::isalnum(u) || c == '.' || c == '-' || c == '_') ? c : '_';
  }
  return id;
}

std::string AddressList(const std::vector<MailAddress>& list) {
  std::string out;
  for (const MailAddress& a : list) {
    // Addresses that fail CheckAddress are dropped without a word. The rest are joined by comma
    // and a folded line.
    if (!CheckAddress(a.address).empty()) continue;
    if (!out.empty()) out += ",\r\n ";
    out += Mailbox(a.name, a.address);
  }
  return out;
}

std::string Domain(const std::string& address) {
  const size_t at = address.rfind('@');
  // With no '@' the domain falls back to "localhost".
  return at == std::string::npos ? "localhost" : address.substr(at + 1);
}

std::string BodyPart(const MailMessage& m) {
  return std::string("Content-Type: ") + (m.html ? "text/html" : "text/plain") +
         "; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" + Base64Lines(m.body);
}

std::string FilePart(const Part& p) {
  std::string s = "Content-Type: " + p.type + "; " + NameParam("name", p.name) +
                  "\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: " +
                  (p.inlined ? "inline" : "attachment") + "; " + NameParam("filename", p.name) +
                  "\r\n";
  if (p.inlined) s += "Content-ID: <" + ContentId(p.name) + ">\r\n";
  return s + "\r\n" + Base64Lines(p.data);
}

std::string Multipart(const std::string& subtype, const std::vector<std::string>& parts) {
  // A fresh random boundary is made for each multipart level, so nested related and mixed parts
  // never share one.
  const std::string boundary = "=_ligora_" + RandomHex(12);
  std::string s = "Content-Type: multipart/" + subtype + "; boundary=\"" + boundary + "\"\r\n\r\n";
  for (const std::string& p : parts) s += "--" + boundary + "\r\n" + p;
  return s + "--" + boundary + "--\r\n";
}

}  // namespace

std::vector<MailAddress> MailMessage::Recipients() const {
  std::vector<MailAddress> all = to;
  all.insert(all.end(), cc.begin(), cc.end());
  all.insert(all.end(), bcc.begin(), bcc.end());
  return all;
}

const char* PriorityName(Priority p) {
  static const char* const kNames[] = {"mpHighest", "mpHigh", "mpNormal", "mpLow", "mpLowest"};
  const int i = static_cast<int>(p);
  // An out-of-range value gets the normal name.
  return i >= 0 && i < 5 ? kNames[i] : "mpNormal";
}

std::string MailDate(const LocalDateTime& t) {
  const std::tm tm = LocalTm(t);
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // tm_gmtoff is in seconds, and off is in minutes. For example +7200 gives off 120 and "+0200",
  // while -19800 gives "-0530".
  const long off = tm.tm_gmtoff / 60;
  char buf[64];
  // The weekday comes from LocalTm, and every other field comes from t directly. The month index
  // (t.month+11)%12 maps month 1 to "Jan" and 12 to "Dec".
  std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d %c%02ld%02ld",
                kDays[tm.tm_wday % 7], t.day, kMonths[(t.month + 11) % 12], t.year, t.hour,
                t.minute, t.second, off < 0 ? '-' : '+', std::abs(off) / 60, std::abs(off) % 60);
  return buf;
}

BuiltMessage BuildMessage(const MailMessage& m, const LocalDateTime& date) {
  BuiltMessage out;
  std::vector<Part> inlined, attached;
  for (const MailPart& mp : m.parts) {
    // A part with a content type already carries its data. Its path is used unchanged as the file
    // name, and no file is read.
    if (!mp.contentType.empty()) {
      Part p{mp.path, mp.contentType, mp.data, mp.disposition == Disposition::Inline};
      (p.inlined ? inlined : attached).push_back(std::move(p));
      continue;
    }
    std::ifstream in(mp.path, std::ios::binary);
    std::ostringstream data;
    if (in) data << in.rdbuf();
    // A file that cannot be opened or read, or a path naming a folder, is recorded in skipped and
    // left out of the message.
    if (!in || in.bad() || std::filesystem::is_directory(mp.path)) {
      out.skipped.push_back(mp.path);
      continue;
    }
    const std::string name = std::filesystem::path(mp.path).filename().string();
    Part p{name, ContentType(name), data.str(), mp.disposition == Disposition::Inline};
    (p.inlined ? inlined : attached).push_back(std::move(p));
  }

  std::string h;
  h += "Date: " + MailDate(date) + "\r\n";
  h += "From: " + Mailbox(m.from.name, m.from.address) + "\r\n";
  const std::string to = AddressList(m.to), cc = AddressList(m.cc);
  // Only blind copies: the empty group says so (a message without To looks like spam).
  if (!to.empty() || cc.empty())
    h += "To: " + (to.empty() ? std::string(kUndisclosed) : to) + "\r\n";
  if (!cc.empty()) h += "Cc: " + cc + "\r\n";
  if (const std::string rt = AddressList(m.replyTo); !rt.empty()) h += "Reply-To: " + rt + "\r\n";
  h += "Subject: " + EncodeText(m.subject, 9) + "\r\n";
  h += "Message-ID: <" + RandomHex(8) + "." + RandomHex(8) + "@" +
       Domain(TrimAddress(m.from.address)) + ">\r\n";
  // The receipt address is trimmed and written only when it passes CheckAddress.
  if (!m.receipt.empty() && CheckAddress(m.receipt).empty())
    h += "Disposition-Notification-To: " + TrimAddress(m.receipt) + "\r\n";
  // Normal priority adds no header. The other levels map to X-Priority 1 to 5 by enum position,
  // with Importance high for the two above Normal and low for the two below.
  if (m.priority != Priority::Normal) {
    static const char* const kX[] = {"1 (Highest)", "2 (High)", "3 (Normal)", "4 (Low)",
                                     "5 (Lowest)"};
    h += std::string("X-Priority: ") + kX[static_cast<int>(m.priority)] + "\r\n";
    h += std::string("Importance: ") + (m.priority < Priority::Normal ? "high" : "low") + "\r\n";
  }
  if (!m.mailAgent.empty()) h += "X-Mailer: " + EncodeText(m.mailAgent, 10) + "\r\n";
  h += "MIME-Version: 1.0\r\n";

  // The nesting is body alone, then related(body, inline files), then mixed(that, attachments).
  // This keeps inline images next to the body that refers to them by Content-ID.
  std::string content = BodyPart(m);
  if (!inlined.empty()) {
    std::vector<std::string> parts{content};
    for (const Part& p : inlined) parts.push_back(FilePart(p));
    content = Multipart("related", parts);
  }
  if (!attached.empty()) {
    std::vector<std::string> parts{content};
    for (const Part& p : attached) parts.push_back(FilePart(p));
    content = Multipart("mixed", parts);
  }
  out.bytes = h + content;
  return out;
}

}  // namespace ligora::mail
