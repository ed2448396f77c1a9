/*
 * Holds ligora.ini as its list of lines, so set rewrites only lines carrying its own key and Save
 * writes every other line back unchanged. Load splits the text on '\n' and drops a trailing '\r'.
 * value returns the last matching line. The typed getters parse that text and fall back to their
 * defaults. Save creates the folder and replaces the file whole through ReplaceFileDurably.
 */
#include "config/LigoraIni.h"

#include <fstream>
#include <iterator>

#include "config/DurableFile.h"
#include "config/SettingsPaths.h"

namespace ligora::config {

namespace {

constexpr char kCalendarMinutes[] = "kalender_minuter";

// Strips spaces, tabs and CR at both ends; an all-blank text gives "".
std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  const size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// The key of a "key=value" line; empty for remarks and lines without "=".
std::string KeyOf(const std::string& line) {
  // Keys are matched exactly after trimming, so case matters.
  const std::string t = Trim(line);
  if (t.empty() || t[0] == '#' || t[0] == ';') return {};
  const size_t eq = t.find('=');
  return eq == std::string::npos ? std::string() : Trim(t.substr(0, eq));
}

}  // namespace

// " 90 " gives 90 and "0090" gives 90. "+90", "-5" and "12a" fail the digit check. At most four
// digits keeps stoi from overflowing. "0" and "1441" fail the range check.
bool ParseMinutes(const std::string& text, int& out) {
  const std::string t = Trim(text);
  if (t.empty() || t.size() > 4 || t.find_first_not_of("0123456789") != std::string::npos)
    return false;
  const int v = std::stoi(t);
  if (v < 1 || v > kMaxCalendarMinutes) return false;
  out = v;
  return true;
}

std::filesystem::path LigoraIni::PathIn(const SettingsPaths& paths) {
  return paths.settingsDir / kLigoraIniName;
}

LigoraIni LigoraIni::Load(const std::filesystem::path& file) {
  LigoraIni ini;
  std::ifstream in(file, std::ios::binary);
  if (!in) return ini;
  std::string text(std::istreambuf_iterator<char>(in), {});
  // A file of another kind put here by mistake is not taken apart line by line.
  if (text.size() > 64 * 1024 || text.find('\0') != std::string::npos) return ini;
  // A final '\n' adds no empty line, because the loop stops once start reaches the end. "a\n\nb"
  // gives "a", "", "b".
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ini.lines_.push_back(std::move(line));
    start = end + 1;
  }
  return ini;
}

// Every line is scanned and a later match overwrites an earlier one. A missing key gives "".
// find('=') always succeeds here, because KeyOf is empty without '='.
std::string LigoraIni::value(const std::string& key) const {
  std::string v;
  for (const std::string& line : lines_)
    if (KeyOf(line) == key) v = Trim(line.substr(line.find('=') + 1));
  return v;
}

// The first line with the key is rewritten in place to keep its position.
void LigoraIni::set(const std::string& key, const std::string& value) {
  bool done = false;
  for (auto it = lines_.begin(); it != lines_.end();) {
    if (KeyOf(*it) != key) {
      ++it;
    } else if (!done) {
      *it++ = key + "=" + value;
      done = true;
    } else {
      it = lines_.erase(it);  // a later line would override the new value
    }
  }
  if (done) return;
  // A new file starts with a remark line.
  if (lines_.empty()) lines_.push_back("# ligora: programmets egna inställningar");
  lines_.push_back(key + "=" + value);
}

int LigoraIni::calendarMinutes() const {
  int m = kDefaultCalendarMinutes;
  // A missing key gives "", which ParseMinutes refuses, so the result is 90.
  return ParseMinutes(value(kCalendarMinutes), m) ? m : kDefaultCalendarMinutes;
}

bool LigoraIni::setCalendarMinutes(int minutes) {
  if (minutes < 1 || minutes > kMaxCalendarMinutes) return false;
  set(kCalendarMinutes, std::to_string(minutes));
  return true;
}

std::string LigoraIni::publishFolder() const {
  return value("webbplats_katalog");
}

void LigoraIni::setPublishFolder(const std::string& utf8) {
  std::string line;  // one line, whatever the folder's name holds
  // CR and LF become spaces, so a folder name cannot split into extra lines that Load would read
  // as keys.
  for (char c : utf8) line += c == '\n' || c == '\r' ? ' ' : c;
  set("webbplats_katalog", line);
}

bool LigoraIni::publishLeaders() const {
  // Only an exact "1" is true.
  return value("webbplats_ledare") == "1";
}

void LigoraIni::setPublishLeaders(bool on) {
  set("webbplats_ledare", on ? "1" : "0");
}

std::string LigoraIni::Text() const {
  std::string out;
  // Every line ends in '\n', so Load of this text gives back the same lines.
  for (const std::string& line : lines_) out += line + "\n";
  return out;
}

int LigoraIni::Save(const std::filesystem::path& file, store::FileSystem& fs) const {
  std::error_code ec;
  // A failure here is not returned; the result is ReplaceFileDurably's.
  std::filesystem::create_directories(file.parent_path(), ec);
  return ReplaceFileDurably(fs, file.string(), Text());
}

}  // namespace ligora::config
