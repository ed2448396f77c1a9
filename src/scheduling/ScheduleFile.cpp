/*
 * Builds the schedule file's lines from a finished draw and connects ScheduleFiles to the
 * import/export framework. ScheduleLines only produces strings. A LineWriter from Create writes
 * them, and IxportLineWriter lets the file appear only after Close succeeds. ReadLines and
 * ReadMaskFile go the other way and turn a mask file into a Mask. Any failure on that path gives
 * nullopt, so the draw runs without a mask.
 */
#include "scheduling/ScheduleFile.h"

#include "common/Cp1252.h"
#include "common/TextUtils.h"

namespace ligora::scheduling {
namespace {

// Slots are read from 1 to nG, so slot 0 of G is never written. Every pair gets a trailing comma,
// the last one too: slots 3-5 and 7-2 give "*!3-5,7-2,".
std::string matchLine(const SpelTid& t) {
  std::string line = "*!";
  for (int32_t j = 1; j <= t.nG; ++j) {
    const TeamPair& m = t.G[static_cast<size_t>(j)];
    line += std::to_string(m.home) + "-" + std::to_string(m.away) + ",";
  }
  return line;
}

// Nothing reaches the target unless Close succeeds: dropped unclosed (the draw stopped), the
// temporary goes and any old file stays.
class IxportLineWriter : public LineWriter {
 public:
  explicit IxportLineWriter(const textfile::IxportEnv& env) : file_(env) {}
  ~IxportLineWriter() override { file_.DiscardIxportFile(); }
  bool Open(const std::string& path) {
    // kNoComment stops the framework from adding a first line of its own, because ScheduleLines
    // already starts with the signature line.
    return file_.OpenIxportFileByName(textfile::kNoComment, textfile::Mode::Create, path, 0);
  }
  bool WriteLine(std::string_view line) override { return file_.WriteIxportLine(line); }
  // A writer whose Open failed reports false without calling CloseIxportFile. Otherwise the result
  // is the close's ok flag.
  bool Close() override { return file_.isOpen() && file_.CloseIxportFile().ok; }

 private:
  textfile::IxportFile file_;
};

}  // namespace

// Times are written in the order given, with one info line each and a match line only when the
// time holds matches, so empty play times still appear. The settings lines follow the checks
// below: refineSteps 2 gives both the "försöker fixa" line and the "byter i 2 steg" line.
std::vector<std::string> ScheduleLines(const ScheduleHeader& header,
                                       const std::vector<SpelTid>& times, int32_t n,
                                       const DrawSettings& settings, const Mask* mask) {
  std::vector<std::string> lines;
  // Literals with å, ä or ö pass through ansi, so the file stays cp1252 like the other lines.
  lines.push_back(ansi("; lottning av spelfördelning: ") + std::string(kScheduleSignature));
  lines.push_back("; " + header.arr + " " + header.yymmdd + " " + header.tvl);
  lines.push_back("*Speldag");
  for (const SpelTid& t : times) {
    lines.push_back(t.Inf());
    if (t.nG > 0) lines.push_back(matchLine(t));
  }
  lines.push_back("*Lottad");
  // Width 3 right-aligns the count, so 7 play times give "; Antal speltider   7".
  lines.push_back("; Antal speltider " + IntToStrS(static_cast<int64_t>(times.size()), 3));
  lines.push_back("; Antal spel/tid " + IntToStrS(settings.gamesPerTime, 3));
  lines.push_back("; Antal matcher " + IntToStrS(n, 3));
  if (settings.onePerDate > 0) lines.push_back("; endast en match per datum och lag");
  if (settings.refineSteps > 0) lines.push_back(ansi("; försöker fixa ändrtider"));
  if (settings.refineSteps > 1)
    lines.push_back("; byter i " + std::to_string(settings.refineSteps) +
                    ansi(" steg och försöker fixa ändrtider"));
  if (mask) {
    lines.push_back(ansi("; lagens ej spelbara speltillfällen"));
    // Each mask line is prefixed and then cut to kMaxLineLen, so a long mask line loses its tail.
    for (const std::string& l : mask->lines()) lines.push_back(Cut("; " + l, kMaxLineLen));
  }
  if (settings.optimise) {
    int32_t left = 0;
    // Only placeholder times count: two placeholders holding 2 and 1 matches give N = 3.
    for (const SpelTid& t : times) left += t.placeholder ? t.nG : 0;
    lines.push_back(ansi("; optimerad placering: ") + std::to_string(left) +
                    ansi(" matcher i ändrtider"));
  }
  lines.emplace_back();
  return lines;
}

bool IxportScheduleFiles::Exists(const std::string& path) {
  return env_.fs.Exists(path);
}

std::optional<std::vector<std::string>> IxportScheduleFiles::ReadLines(const std::string& path) {
  textfile::LineReader reader;
  // A non-zero Open result and a read error after the loop both give nullopt, so a partly read
  // file never counts as read.
  if (reader.Open(env_.fs, path) != 0) return std::nullopt;
  std::vector<std::string> lines;
  for (std::string line; reader.Next(line);) lines.push_back(line);
  if (reader.error() != 0) return std::nullopt;
  return lines;
}

std::unique_ptr<LineWriter> IxportScheduleFiles::Create(const std::string& path) {
  auto writer = std::make_unique<IxportLineWriter>(env_);
  // An empty path fails before any open. The unopened writer is then dropped, and its destructor's
  // discard runs.
  if (path.empty() || !writer->Open(path)) return nullptr;
  return writer;
}

textfile::FileDialogRequest IxportScheduleFiles::DialogRequest(bool output,
                                                               const std::string& start) {
  textfile::FileDialogRequest r =
      textfile::IxportDialogRequest(env_.fs, output ? textfile::Mode::Create : textfile::Mode::Open,
                                    "", output ? "lot" : "msk", start);
  // The filter is set after the framework builds the request and replaces whatever it chose.
  r.filter = output ? "export|*.*|" : "alla|*.*|";
  return r;
}

std::optional<Mask> ReadMaskFile(ScheduleFiles& files, const std::string& path) {
  // Exists is checked first, so a missing mask file means no mask rather than a read failure.
  if (path.empty() || !files.Exists(path)) return std::nullopt;
  if (auto lines = files.ReadLines(path)) return Mask::FromLines(std::move(*lines));
  return std::nullopt;
}

}  // namespace ligora::scheduling
