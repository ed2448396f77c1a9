/*
 * Parses a mask file's lines into rules of team number and date pattern, and answers whether a
 * team may play at a play time. FromLines keeps the raw lines and a rule list sorted by team;
 * Forbidding binary-searches that list and tests each of the team's patterns with PatternForbids.
 */
#include "scheduling/Mask.h"

#include <algorithm>
#include <optional>

namespace ligora::scheduling {
namespace {

constexpr size_t kPatternLen = 16;
constexpr size_t kRemarkLen = 6;  // a field 1 this long or longer marks a heading or remark

// Field n (from 1) of a comma-separated line: control characters and 0xFF as blanks, trailing
// blanks removed (a field of blanks keeps one).
std::string field(std::string_view line, int n) {
  size_t start = 0;
  for (int i = 1; i < n; ++i) {
    const size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) return {};
    start = comma + 1;
  }
  const size_t end = std::min(line.find(',', start), line.size());
  std::string f(line.substr(start, end - start));
  for (char& c : f) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 32 || b == 255) c = ' ';
  }
  const size_t last = f.find_last_not_of(' ');
  // An all-blank field keeps one blank and an empty field stays empty: "12,   " gives field 2 " ",
  // a pattern that PatternForbids still tests.
  f.resize(last == std::string::npos ? std::min<size_t>(f.size(), 1) : last + 1);
  return f;
}

std::optional<int32_t> teamNumber(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  text.remove_prefix(first);
  bool negative = false;
  if (text.front() == '-' || text.front() == '+') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  int32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    // Field 1 is shorter than kRemarkLen, so at most five digits are read and the value cannot
    // overflow.
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

}  // namespace

bool PatternForbids(std::string_view pattern, std::string_view dateTid) {
  if (pattern.empty()) return false;
  // The DateTid as the test sees it: padded with blanks, '?' where the pattern has one.
  auto seen = [&](size_t i) {
    // seen indexes from the DateTid's start, not from the offset, which ties each '?' to its own
    // position.
    if (i < pattern.size() && pattern[i] == '?') return '?';
    return i < dateTid.size() ? dateTid[i] : ' ';
  };
  // Offsets stop where the whole pattern still fits in the padded length, so a DateTid shorter
  // than the pattern is tested only at offset 0, against its blank padding.
  const size_t length = std::max(dateTid.size(), pattern.size());
  for (size_t at = 0; at + pattern.size() <= length; ++at) {
    size_t i = 0;
    while (i < pattern.size() && seen(at + i) == pattern[i]) ++i;
    if (i == pattern.size()) return true;
  }
  return false;
}

Mask Mask::FromLines(std::vector<std::string> lines) {
  Mask m;
  for (const std::string& line : lines) {
    const std::string f1 = field(line, 1);
    if (f1.size() >= kRemarkLen) continue;
    const std::optional<int32_t> team = teamNumber(f1);
    if (!team) continue;
    std::string pattern = field(line, 2);
    if (pattern.size() > kPatternLen) pattern.resize(kPatternLen);
    m.rules_.push_back({*team, std::move(pattern)});
  }
  // The sort is stable, so a team's rules keep file order and Forbidding returns the earliest
  // matching line.
  std::stable_sort(m.rules_.begin(), m.rules_.end(),
                   [](const Rule& a, const Rule& b) { return a.team < b.team; });
  m.lines_ = std::move(lines);
  return m;
}

bool Mask::Forbids(int32_t team, std::string_view dateTid) const {
  return Forbidding(team, dateTid) != nullptr;
}

const Mask::Rule* Mask::Forbidding(int32_t team, std::string_view dateTid) const {
  auto it = std::lower_bound(rules_.begin(), rules_.end(), team,
                             [](const Rule& r, int32_t t) { return r.team < t; });
  for (; it != rules_.end() && it->team == team; ++it)
    if (PatternForbids(it->pattern, dateTid)) return &*it;
  return nullptr;
}

}  // namespace ligora::scheduling
