/*
 * Keeps one table mapping each TieBreaker to its file and command-line name and to its cp1252
 * words and explanation, and reads and writes the per-competition rules file. ParseStandingsRules
 * and FormatStandingsRules convert between a rules list and comma-separated names.
 * LoadStandingsRules reads the file through store::FileSystem, checks its two-line shape and
 * parses the second line; on any failure it falls back to the default rules with a problem text.
 * SaveStandingsRules writes the header and the list through config::ReplaceFileDurably.
 * StandingsRulesLine returns an empty text for the default rules.
 */
#include "results/StandingsRules.h"

#include <algorithm>
#include <array>
#include <memory>

#include "common/Cp1252.h"
#include "common/TextUtils.h"
#include "config/DurableFile.h"
#include "league/LeagueDb.h"
#include "league/StandingsRulesFile.h"

namespace ligora {
namespace {

// The file's first line, compared after trimming; any other text marks the file damaged.
constexpr std::string_view kHeader = "ligora-tabellregler 1";
// A rules file is a few dozen bytes; anything far larger is not one.
constexpr int64_t kMaxFileSize = 4096;

// words and explanation are UTF-8 literals and are converted with ansi on each call.
struct Info {
  TieBreaker rule;
  std::string_view name;
  std::string_view words;        // UTF-8
  std::string_view explanation;  // UTF-8
};

// AllTieBreakers returns the rules in this table's order; each TieBreaker value appears here once,
// which info relies on to find every rule.
constexpr std::array<Info, 7> kRules = {{
    {TieBreaker::GoalDifference, "malskillnad", "målskillnad",
     "Gjorda minus insläppta mål i alla matcher (med startvärdena)."},
    {TieBreaker::GoalsScored, "gjorda", "gjorda mål",
     "Flest gjorda mål i alla matcher (med startvärdet)."},
    {TieBreaker::Wins, "vinster", "vinster", "Flest vunna matcher."},
    {TieBreaker::FewerLosses, "farre-forluster", "färre förluster",
     "Minst antal förlorade matcher."},
    {TieBreaker::HeadToHeadPoints, "inbordes-poang", "inbördes poäng",
     "Poäng i matcherna mellan lagen som står lika."},
    {TieBreaker::HeadToHeadDifference, "inbordes-malskillnad", "inbördes målskillnad",
     "Målskillnad i matcherna mellan lagen som står lika."},
    {TieBreaker::HeadToHeadScored, "inbordes-gjorda", "inbördes gjorda mål",
     "Gjorda mål i matcherna mellan lagen som står lika."},
}};

const Info& info(TieBreaker rule) {
  // Linear search over the seven entries.
  return *std::find_if(kRules.begin(), kRules.end(), [&](const Info& i) { return i.rule == rule; });
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  // A trailing carriage return is dropped as well, so a file saved with CRLF line ends still
  // matches the header and the names.
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

std::string filePath(const std::string& dataDir, int32_t competition) {
  return league::DataFilePath(dataDir, league::StandingsRulesFileName(competition));
}

}  // namespace

const StandingsRules& DefaultStandingsRules() {
  static const StandingsRules rules = {TieBreaker::GoalDifference};
  return rules;
}

const std::vector<TieBreaker>& AllTieBreakers() {
  static const std::vector<TieBreaker> all = [] {
    std::vector<TieBreaker> v;
    for (const Info& i : kRules) v.push_back(i.rule);
    return v;
  }();
  return all;
}

std::string_view TieBreakerName(TieBreaker rule) {
  return info(rule).name;
}
std::string TieBreakerWords(TieBreaker rule) {
  return ansi(info(rule).words);
}
std::string TieBreakerExplanation(TieBreaker rule) {
  return ansi(info(rule).explanation);
}

bool ParseStandingsRules(std::string_view text, StandingsRules& out, std::string& error) {
  StandingsRules rules;
  // A blank or whitespace-only text means points alone, an empty list.
  if (trim(text).empty()) {
    out = rules;
    return true;
  }
  size_t start = 0;
  // The <= makes a trailing comma yield one more, empty name: "a," parses "a" and then "", which
  // fails with the empty-rule error. After the last name, start becomes size + 1 and the loop
  // ends.
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) comma = text.size();
    const std::string_view name = trim(text.substr(start, comma - start));
    auto it =
        std::find_if(kRules.begin(), kRules.end(), [&](const Info& i) { return i.name == name; });
    if (it == kRules.end()) {
      error = name.empty() ? "tom regel i listan" : "okänd regel: " + std::string(name);
      return false;
    }
    // A name given twice is rejected rather than ignored.
    if (std::find(rules.begin(), rules.end(), it->rule) != rules.end()) {
      error = "regeln finns två gånger: " + std::string(name);
      return false;
    }
    rules.push_back(it->rule);
    start = comma + 1;
  }
  // out is assigned only on success; every error path returns before this line.
  out = std::move(rules);
  return true;
}

std::string FormatStandingsRules(const StandingsRules& rules) {
  std::string s;
  for (TieBreaker r : rules) {
    if (!s.empty()) s += ',';
    s += TieBreakerName(r);
  }
  return s;
}

std::string StandingsRulesLine(const StandingsRules& rules) {
  // The whole list is compared, so {GoalDifference, Wins} is not the default and gets a line.
  return rules == DefaultStandingsRules() ? std::string() : StandingsRulesWords(rules);
}

std::string StandingsRulesWords(const StandingsRules& rules) {
  std::string s = ansi("Tabellregler: poäng");
  for (TieBreaker r : rules) s += ", " + TieBreakerWords(r);
  return s + ".";
}

StandingsRulesLoad LoadStandingsRules(store::FileSystem& fs, const std::string& dataDir,
                                      int32_t competition) {
  StandingsRulesLoad load;
  const std::string path = filePath(dataDir, competition);
  // A missing file gives the default rules with no problem text.
  if (!fs.Exists(path)) return load;
  const std::string damaged = ansi("Filen ") +
                              utf8ToCp1252(league::StandingsRulesFileName(competition)) +
                              ansi(" är skadad; tabellen ordnas efter poäng och målskillnad");
  std::unique_ptr<store::File> f;
  int64_t size = 0;
  std::string bytes;
  // Open failures, size errors and files over kMaxFileSize all count as damaged; f is used only
  // after Open returned 0.
  if (fs.Open(path, store::OpenMode::ReadOnly, f) != 0 || f->Size(size) != 0 || size < 0 ||
      size > kMaxFileSize) {
    load.problem = damaged;
    return load;
  }
  bytes.resize(static_cast<size_t>(size));
  size_t got = 0;
  // An empty file skips the read and then fails the two-line check below.
  const int e = bytes.empty() ? 0 : f->Read(0, bytes.data(), bytes.size(), got);
  static_cast<void>(f->Close());  // read only: nothing to lose
  // A short read also counts as damaged.
  if (e != 0 || got != bytes.size()) {
    load.problem = damaged;
    return load;
  }
  // Exactly the header and one list line, each line ending in a newline.
  std::vector<std::string_view> lines;
  std::string_view rest = bytes;
  // Only text up to the last newline becomes lines; any bytes after it leave rest non-empty, so
  // the file counts as damaged.
  while (!rest.empty()) {
    const size_t nl = rest.find('\n');
    if (nl == std::string_view::npos) break;
    lines.push_back(rest.substr(0, nl));
    rest.remove_prefix(nl + 1);
  }
  StandingsRules rules;
  std::string error;
  // A file holding the header, a newline and a lone second newline gives an empty second line,
  // which parses as points alone; a file whose last line lacks its newline is rejected.
  if (!rest.empty() || lines.size() != 2 || trim(lines[0]) != kHeader ||
      !ParseStandingsRules(lines[1], rules, error)) {
    load.problem = damaged;
    return load;
  }
  load.rules = std::move(rules);
  return load;
}

int SaveStandingsRules(store::FileSystem& fs, const std::string& dataDir, int32_t competition,
                       const StandingsRules& rules) {
  // Always writes both lines with trailing newlines, the exact shape LoadStandingsRules accepts.
  return config::ReplaceFileDurably(
      fs, filePath(dataDir, competition),
      std::string(kHeader) + "\n" + FormatStandingsRules(rules) + "\n");
}

}  // namespace ligora
