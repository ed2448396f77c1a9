#pragma once
// The mask of a draw: the dates on which teams cannot play, one rule a line.
//
// A line holds comma-separated fields: field 1 a team number (iSNr), field 2 a date pattern of
// at most 16 characters; further fields are ignored. A line whose field 1 is 6 characters or
// longer is a heading or a remark and is ignored, as is a line whose field 1 is not a number.
//
// A pattern forbids a play time when it occurs in the play time's DateTid, after that DateTid
// has been padded with blanks to the pattern's length and has had a '?' put at every position
// where the pattern holds one: a '?' matches any character at its own position counted from
// the start, and a pattern without '?' matches anywhere. An empty pattern forbids nothing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ligora::scheduling {

// True when `pattern` forbids the play time `dateTid` (both cp1252).
bool PatternForbids(std::string_view pattern, std::string_view dateTid);

class Mask {
 public:
  struct Rule {
    int32_t team = 0;
    std::string pattern;
  };

  // The lines of a mask file as read (cp1252, without line ends).
  static Mask FromLines(std::vector<std::string> lines);

  // The lines as read, for the schedule file's trailer.
  const std::vector<std::string>& lines() const { return lines_; }
  // The rules, ordered by team.
  const std::vector<Rule>& rules() const { return rules_; }
  bool Forbids(int32_t team, std::string_view dateTid) const;
  // The first rule that forbids it; nullptr when none does.
  const Rule* Forbidding(int32_t team, std::string_view dateTid) const;

 private:
  std::vector<std::string> lines_;
  std::vector<Rule> rules_;
};

}  // namespace ligora::scheduling
