#pragma once
// The chosen list of the file-list dialog (TFileDlgActionForm): the import files the user
// assembles, each classified by the kind of data it holds, and handed to an import routine one
// by one in the order the import needs them. The dialog only maps its controls onto this.
//
// Rules:
//  1. A file's tag is the word (up to the first blank or '=') of its first line that begins with
//     '*'. `sorter` pairs two-digit codes with tags ("01*Bas02*Klasser..."); the file's code is
//     the code in front of the sorter tag equal to its tag, compared in upper case. A file with
//     no tag line, or a tag that is no whole tag of `sorter`, gets code "99" and the description
//     "ingen importfil, ta bort".
//  2. An entry's text is the code, a blank, the tag (or the description) padded with '.' to at
//     least 12 characters, a blank and the file's path. Entries are kept sorted by their text
//     (byte order), so the import takes the files in code order.
//  3. A file is refused ("endast en förekomst tillåten") while the list holds an entry of its
//     code, when its code followed by '*' occurs in `notallowed` or its code is "99"; and a
//     file already in the list is refused too.
//  4. Run calls the routine for every entry in list order, with the position from 1 and the
//     number of entries, and then empties the list.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "store/FileSystem.h"

namespace ligora::textfile {

// The league import's classification (its "Import" command).
inline constexpr std::string_view kImportSorter = "01*Bas02*Klasser03*Lag05*Speldag04*Lottad";
inline constexpr std::string_view kImportNotAllowed = "01*";
inline constexpr std::string_view kNoImportFileCode = "99";
// The import's file filter; "*.kvw", the extension the exports write, is in it so an exported
// file shows without switching to every file.
inline constexpr std::string_view kImportFilter =
    "import/export|*.txt;*.exp;*.ixp;*.imp;*.vpx;*.txx;*.exx;*.kv;*.lot;*.kvw";

struct FileClass {
  std::string code;  // two digits
  std::string tag;   // cp1252: the tag as the file has it, or the description of code 99
};

// The class of a file whose first tag line is `tagLine` ("" when it has none).
FileClass ClassifyTagLine(std::string_view tagLine, std::string_view sorter);
// Reads the file up to its first tag line (a file that cannot be read has none).
FileClass ClassifyFile(store::FileSystem& fs, const std::string& path, std::string_view sorter);
// The entry text (cp1252) of a classified file.
std::string EntryText(const FileClass& c, const std::string& path);

struct FileListEntry {
  std::string code;
  std::string text;  // cp1252, as the list shows it
  std::string path;  // UTF-8
};

// The routine an entry is handed to: the file's path, the folder, its position (from 1) and the
// number of files.
using ImportRoutine = std::function<void(const std::string& path, const std::string& folder,
                                         int position, int count)>;

class FileList {
 public:
  FileList(std::string notallowed, std::string sorter)
      : notallowed_(std::move(notallowed)), sorter_(std::move(sorter)) {}

  // The refusal text of rule 3 (cp1252).
  static std::string RefusalText();

  // Adds a classified file; the row it went to, or -1 when refused.
  int Add(const FileClass& c, const std::string& path);
  // Classifies the file and adds it.
  int AddFile(store::FileSystem& fs, const std::string& path);
  // Takes out the entries at these rows (any order, duplicates and rows outside ignored).
  void Remove(std::vector<int> rows);
  void Clear() { entries_.clear(); }

  const std::vector<FileListEntry>& entries() const { return entries_; }
  int size() const { return static_cast<int>(entries_.size()); }
  bool empty() const { return entries_.empty(); }
  // The row to select after a change when `previous` was selected: the nearest one there is,
  // -1 when the list is empty.
  int NearestRow(int previous) const;

  // Rule 4.
  void Run(const std::string& folder, const ImportRoutine& routine);

 private:
  bool refused(const FileClass& c, const std::string& path) const;

  std::string notallowed_;
  std::string sorter_;
  std::vector<FileListEntry> entries_;
};

}  // namespace ligora::textfile
