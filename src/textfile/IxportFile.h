#pragma once
// The import/export file framework. Every text file the program exchanges goes through
// IxportFile: the league exports and the import, the draw's schedule and mask files, the
// display exports. One object is one file, open from OpenIxportFile/OpenIxportFileByName to
// CloseIxportFile; several may be open at once (an XML export and its stylesheet).
//
// Rules it guarantees:
//  1. Lines are cp1252 bytes. A written line ends with CR LF. A read line ends at LF, and one CR
//     in front of the LF is dropped, so CR LF and LF files read alike; a CR elsewhere stays in
//     the line (GetField makes it a blank); a last line without a line end is still a line; a
//     Ctrl-Z (0x1A) as the very last byte is an old DOS end mark and is not read.
//  2. A line is read whole, however long: it is never split into a second line. Only a line
//     beyond kMaxLineBytes (1 MiB, no real exchange file comes near) is cut there; the rest of
//     it is skipped and longLinesCut() counts it.
//  3. A line read is converted from cp850 when LooksLikeOem (common/TextUtils.h) says it was
//     written in the OEM code page; the whole line is converted.
//  4. Writing is all or nothing on failure: a file opened with Mode::Create is written to a
//     hidden temporary in the target's folder; CloseIxportFile syncs it and moves it over the
//     target. The first failed write fails every later write, and the close then removes the
//     temporary, so the target keeps what it held (or stays absent) and the status line says
//     why. Cancel is not a failure: the lines written so far are kept.
//  5. Every byte goes through store::FileSystem, so tests fail any read, write, sync or move.
//  6. Opening resets the counters. The line counter counts every line read or written,
//     the framework's own first comment line included; added and modified count what the caller
//     reports through ImportProgress/ExportProgress.
//  7. Texts for the user (cp1252) go to the pending status message (Messages, box kind 0).
//
// Paths are UTF-8 file-system paths with '/'; a folder is given without a trailing '/'.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Clock.h"
#include "common/Messages.h"
#include "common/Progress.h"
#include "store/FileSystem.h"

namespace ligora::textfile {

enum class Mode : char { Create = 'C', Open = 'O' };

// The comment character that writes no first comment line (the draw's schedule file has its
// own first line).
constexpr char kNoComment = '\0';
constexpr size_t kMaxLineBytes = size_t{1} << 20;

// ---- Fields

// Field n (from 1) of a line split at `sep`: empty when the line has fewer fields; control
// characters (0..31) and 0xFF become blanks; trailing blanks are removed, but a field of blanks
// only keeps one.
std::string GetField(std::string_view line, char sep, int n);
// How many fields GetField sees in the line (at least 1).
int FieldCount(std::string_view line, char sep);

// ---- File dialogs

// What the standard open or save dialog is asked to show.
struct FileDialogRequest {
  Mode mode = Mode::Open;  // Open: the file must exist; Create: no overwrite question
  std::string title;       // cp1252
  std::string filter;      // cp1252 pairs "name|patterns|name|patterns", patterns split by ';'
  std::string defaultExt;  // without the dot; added to a name typed without one
  std::string folder;      // where the dialog starts; empty: the program's choice
  std::string fileName;    // filled in; may be empty
};

// The pairs of a filter: "import/export|*.txt;*.exp|Alla filer (*.*)|*.*" gives
// {"import/export", {"*.txt", "*.exp"}} and {"Alla filer (*.*)", {"*.*"}}. Empty pairs are
// skipped; a label without patterns matches everything.
struct FilterItem {
  std::string label;                  // cp1252, trailing blanks removed
  std::vector<std::string> patterns;  // cp1252
};
std::vector<FilterItem> ParseFilter(std::string_view filter);

// Shows the dialogs: real windows in the program, a script in tests and ligora-cli.
class FileChooser {
 public:
  virtual ~FileChooser() = default;
  // The chosen path, or nothing when the user cancelled.
  virtual std::optional<std::string> Choose(const FileDialogRequest& request) = 0;
};

// The dialog of OpenIxportFile for a start path (a folder, or a file in its folder):
// titles "Välj filnamn" / "Spara fil som...", the import/export filter with the extra filter,
// and the start path's own extension added to it.
FileDialogRequest IxportDialogRequest(store::FileSystem& fs, Mode mode,
                                      std::string_view extraFilter, std::string_view defaultExt,
                                      const std::string& startPath);

// ---- Reading lines

// The lines of a file under rules 1-3, with no messages, counters or windows: what the
// framework reads with, and what a caller uses to look into a file quietly (the file list
// classifying import files, the draw reading its mask file).
class LineReader {
 public:
  // Opens the file for reading only: 0, or the errno.
  int Open(store::FileSystem& fs, const std::string& path);
  // The next line; false at the end of the file or after a read error.
  bool Next(std::string& line);
  void Close();
  bool isOpen() const { return file_ != nullptr; }
  int error() const { return error_; }  // the read error that ended the file, 0 when none
  int longLinesCut() const { return longLinesCut_; }

 private:
  void fill();

  std::unique_ptr<store::File> file_;
  std::string buffer_;  // bytes read and not yet returned, from taken_
  size_t taken_ = 0;
  int64_t offset_ = 0;
  bool atEnd_ = false;
  bool skipping_ = false;  // skipping the rest of a line cut at kMaxLineBytes
  int error_ = 0;
  int longLinesCut_ = 0;
};

// ---- The file

// What a file of the framework needs from the program.
struct IxportEnv {
  store::FileSystem& fs;
  Messages& messages;
  Progress& progress;
  Clock& clock;
  FileChooser* chooser = nullptr;  // without one, OpenIxportFile acts as if cancelled
  std::string mainCaption;         // cp1252: the main window's caption, for the first line
};

struct IxportCounts {
  int added = 0;
  int modified = 0;
  int lines = 0;
  bool ok = true;  // false: a write or the final move failed, the target was left as it was
};

class IxportFile {
 public:
  explicit IxportFile(IxportEnv env);
  ~IxportFile();  // closes as CloseIxportFile would
  IxportFile(const IxportFile&) = delete;
  IxportFile& operator=(const IxportFile&) = delete;

  // Shows the save (Create) or open dialog starting at `folder` (a folder, or a file in it)
  // and opens the chosen file. `progressLines` > 0 opens a cancellable progress window with
  // that many lines. True when open; `folder` then holds the chosen file's folder.
  // Cancelled: false and nothing written; failed: false and "Kan ej öppna/skapa ixportfilen".
  bool OpenIxportFile(char comment, Mode mode, int progressLines, std::string_view extraFilter,
                      std::string_view defaultExt, std::string& folder);
  // Opens the named file without a dialog: "IxportFile <path> öppen.." or
  // "Kan ej öppna IxportFile: "<path>" <I/O error text>".
  bool OpenIxportFileByName(char comment, Mode mode, const std::string& path, int progressLines);

  // The next line (rules 1-3); false at the end of the file or on a read error.
  bool ReadIxportLine(std::string& line);
  // The line and CR LF; false when this or an earlier write failed.
  bool WriteIxportLine(std::string_view line);
  // The text without a line end, flushed to the file; each LF in it counts as a line written.
  bool WriteIxportText(std::string_view text);
  int IxportLineCount() const { return lines_; }

  // Adds to the counters and shows "Add: 0001 Mod: 0000" and the description (with
  // "..felaktig!!" when neither number is 1) on lines 2 and 3 of the progress window.
  void ImportProgress(std::string_view description, int added = 0, int modified = 0);
  // Adds to the added counter and shows "Export:    7 [  12]" and the description.
  void ExportProgress(std::string_view description, int added, int total);
  // The progress window's Cancel was pressed (false without a window).
  bool Cancelled();

  // Closes the file and the progress window and shows
  // "Import/export av " + lines in 4 + " rader " + the time taken, or what went wrong.
  IxportCounts CloseIxportFile();
  // Closes without a closing text; a created file is not moved into place, so the target keeps
  // what it held (a caller that stopped half-way, e.g. the draw's avbryt).
  void DiscardIxportFile();

  bool isOpen() const { return open_; }
  Mode mode() const { return mode_; }
  const std::string& path() const { return path_; }
  bool writeFailed() const { return writeError_ != 0; }
  int longLinesCut() const { return reader_.longLinesCut(); }

 private:
  bool openPath(char comment, Mode mode, const std::string& path, int progressLines);
  bool flush();
  void failWrite(int err);
  void discardTemporary();

  IxportEnv env_;
  bool open_ = false;
  Mode mode_ = Mode::Open;
  std::string path_;
  std::string tempPath_;
  LineReader reader_;                  // Mode::Open
  std::unique_ptr<store::File> file_;  // Mode::Create: the temporary
  int64_t offset_ = 0;                 // next byte to write
  std::string buffer_;                 // written and not yet flushed
  int writeError_ = 0;
  int readError_ = 0;
  int lines_ = 0;
  int added_ = 0;
  int modified_ = 0;
  bool progressOpen_ = false;
  int64_t startMillis_ = 0;
};

// The text of an I/O error (errno) as the program's message table words it ("Hittar ej
// filen", "Skrivfel på skivan" ...), cp1252.
std::string IoErrorText(store::FileSystem& fs, int err, const std::string& path, bool writing);

// Path helpers ('/' separated).
std::string FolderOf(const std::string& path);  // "" for a bare name
std::string FileNameOf(const std::string& path);
std::string ExtensionOf(const std::string& path);  // with the dot, "" when none

}  // namespace ligora::textfile
