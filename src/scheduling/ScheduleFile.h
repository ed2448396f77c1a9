#pragma once
// The schedule file that a draw writes and the mask file it reads: cp1252 text, CR LF line ends.
//
// Schedule file, line by line (lines starting with ';' are comments):
//   ; lottning av spelfördelning: <signature>
//   ; <Arr> <yymmdd> <Tvl>
//   *Speldag
//   per play time of the result, in order: <DateTid>,<Chief>
//     and, when it holds matches, *!<home>-<away>,<home>-<away>,   (team numbers, one per slot)
//   *Lottad
//   ; Antal speltider <play times, right-aligned in 3>
//   ; Antal spel/tid <gamesPerTime in 3>
//   ; Antal matcher <matches in 3>
//   ; endast en match per datum och lag                     (onePerDate)
//   ; försöker fixa ändrtider                               (refineSteps > 0)
//   ; byter i <refineSteps> steg och försöker fixa ändrtider  (refineSteps > 1)
//   ; lagens ej spelbara speltillfällen                      (with a mask, then its lines)
//   ; <mask line> ...
//   ; optimerad placering: <N> matcher i ändrtider           (optimise: N left in placeholders)
//   (an empty line)
//
// The files themselves go through ScheduleFiles, so the draw never touches a path: the program
// uses the import/export framework on the real file system, tests on a memory or failing one.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Clock.h"
#include "common/Messages.h"
#include "common/Progress.h"
#include "scheduling/Draw.h"
#include "scheduling/Mask.h"
#include "store/FileSystem.h"
#include "textfile/IxportFile.h"

namespace ligora::scheduling {

// The text after "; lottning av spelfördelning: ".
inline constexpr std::string_view kScheduleSignature = "ligora w64";
constexpr size_t kMaxLineLen = 255;

struct ScheduleHeader {
  std::string arr;     // organiser (cp1252)
  std::string tvl;     // competition name (cp1252)
  std::string yymmdd;  // today
};

// The lines of the schedule file for a finished draw (cp1252, without line ends; the last one
// is the empty line). `n` is the number of matches drawn; `mask` the mask in use, if any.
std::vector<std::string> ScheduleLines(const ScheduleHeader& header,
                                       const std::vector<SpelTid>& times, int32_t n,
                                       const DrawSettings& settings, const Mask* mask);

// A file being written line by line. Nothing appears under the file's name until Close
// succeeds; dropping the writer without Close leaves any old file as it was.
class LineWriter {
 public:
  virtual ~LineWriter() = default;
  virtual bool WriteLine(std::string_view line) = 0;
  // False when the file could not be completed; the old file, if any, is then kept.
  virtual bool Close() = 0;
};

class ScheduleFiles {
 public:
  virtual ~ScheduleFiles() = default;
  virtual bool Exists(const std::string& path) = 0;
  // The lines of a text file (LF or CR LF; lines in the OEM code page converted), nullopt when
  // it cannot be read.
  virtual std::optional<std::vector<std::string>> ReadLines(const std::string& path) = 0;
  // A file to write, nullptr when it cannot be created.
  virtual std::unique_ptr<LineWriter> Create(const std::string& path) = 0;
  // The file dialog of the button "utfil" (`output`) or "maskfil", starting at `start`.
  virtual textfile::FileDialogRequest DialogRequest(bool output, const std::string& start) = 0;
};

// The mask of `path` as the draw takes it: nullopt when the path is empty, or its file does not
// exist or cannot be read (then no mask is used).
std::optional<Mask> ReadMaskFile(ScheduleFiles& files, const std::string& path);

// On the import/export framework: IxportFile writes the schedule file (no first comment line of
// its own, all or nothing), LineReader reads the mask; the dialogs are the framework's, with
// "export|*.*|" and "lot" for the output, "alla|*.*|" and "msk" for the mask.
class IxportScheduleFiles : public ScheduleFiles {
 public:
  IxportScheduleFiles(store::FileSystem& fs, Messages& messages, Progress& progress, Clock& clock)
      : env_{fs, messages, progress, clock, nullptr, {}} {}
  bool Exists(const std::string& path) override;
  std::optional<std::vector<std::string>> ReadLines(const std::string& path) override;
  std::unique_ptr<LineWriter> Create(const std::string& path) override;
  textfile::FileDialogRequest DialogRequest(bool output, const std::string& start) override;

 private:
  textfile::IxportEnv env_;
};

}  // namespace ligora::scheduling
