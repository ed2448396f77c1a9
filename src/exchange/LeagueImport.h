#pragma once
// The league import: files in the tagged format of LeagueExport.h read into the data
// directory, adding or changing competitions, classes, teams, members, play times and matches
// through the league database. The menu command and `ligora-cli import` run the same code.
//
// A file is read as record groups: a tag line ("*Bas", "*Klasser", "*Lag", "*Lottad",
// "*Speldag", and the data-carrying "*#" member and "*!" match lines) names the section, and
// each section takes a fixed number of data lines per group (7 for "*Bas", 1 for the others).
// ';' lines are comments (logged and shown). Every step is written to the log listing.
//
// Rules kept whatever the file holds (the consistency check passes after every import):
//  1. A tag is looked for in the line's first field only, so a name such as "Pizzeria" in a
//     member line is never taken for the placeholder tag "zz".
//  2. Numbers are read whole (an optional sign and digits, blanks around them) and must fit
//     the field they go to; one that does not is refused with a message, never stored wrapped
//     or cut. Scores lie in 0..9998; team numbers in 0..9999.
//  3. A match is stored in three places (its play time's slot and both teams' lists). They are
//     written team, team, play time; when a later write fails the earlier ones are written back,
//     so a failed step leaves none of the three naming a match the others do not. A new match
//     number is stored in the competition before any team takes it.
//  4. A play time takes at most 16 matches; a 17th is refused and changes nothing.
//  5. Replacing a drawn schedule empties every slot and every team's list, recomputes each
//     team's statistics and gives every class back its matches left to play.
//  6. Records found again by key are updated in place (the key does not change), so a failed
//     write never leaves a record without its key.
//  7. The matches left to play of the classes and the competition are recounted from the play
//     times when a file has been read.
#include <string>
#include <vector>

#include "league/LeagueDb.h"
#include "textfile/IxportFile.h"

namespace ligora::exchange {

// Where the import writes its log listing (texts cp1252).
class ImportLog {
 public:
  virtual ~ImportLog() = default;
  virtual void StartLogList(const std::string& title) = 0;
  virtual void LogListLine(const std::string& line) = 0;
  virtual void EndLogList() = 0;
};

// A log kept in memory: for the command line, the print preview and tests.
class LinesLog : public ImportLog {
 public:
  void StartLogList(const std::string& title) override {
    this->title = title;
    lines.clear();
    running = true;
  }
  void LogListLine(const std::string& line) override { lines.push_back(line); }
  void EndLogList() override { running = false; }

  std::string title;
  std::vector<std::string> lines;
  bool running = false;
};

// The import command's file-list dialog settings.
inline constexpr char kImportTitle[] = "Import";
inline constexpr int kImportProgressLines = 4;

class LeagueImport {
 public:
  LeagueImport(league::LeagueDb& db, const textfile::IxportEnv& env, ImportLog& log);

  // The routine for one file at position p (from 1) of n: the log listing starts with the
  // first file and ends after the last one or on Cancel. True when the file was read to its
  // end; false when it ended early (it could not be opened, no data files, an unknown tag, a
  // limit, a question answered No, a failed write, Cancel); endReason() then says why.
  // After a Cancel the remaining files are not read.
  [[nodiscard]] bool ImportFile(const std::string& path, int position, int count);

  bool cancelled() const { return cancelled_; }
  const std::string& endReason() const { return endReason_; }  // cp1252

 private:
  league::LeagueDb& db_;
  textfile::IxportEnv env_;
  ImportLog& log_;
  bool cancelled_ = false;
  std::string endReason_;
};

// The files in the order the file-list dialog gives them (by the kind of data each holds).
// A file the list refuses (a second "*Bas" file, the same file twice, a file without a
// recognised tag once another is listed) is left out with its reason in `refused` (cp1252).
std::vector<std::string> ImportOrder(store::FileSystem& fs, const std::vector<std::string>& paths,
                                     std::vector<std::string>& refused);

// The question before a file's matches replace a drawn schedule (cp1252), asked with No as the
// default: "Filen innehåller spelfördelning. Den gamla lottningen förstörs. OK?" and, when the
// schedule holds entered results, "\n5 inmatade resultat går förlorade." (1: "1 inmatat
// resultat går förlorat."). No ends the file, the schedule untouched, and the log and the
// status line say kScheduleKeptText.
std::string ReplaceScheduleQuestion(int32_t results);
inline constexpr char kScheduleKeptText[] =
    "Lottningen lämnades som den var: filens matcher importerades inte.";

// Reads a whole number as the import does: blanks around it, an optional sign, digits.
bool ReadImportNumber(std::string_view text, long long& value);

}  // namespace ligora::exchange
