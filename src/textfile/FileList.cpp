/*
 * Classifies import files by the code of their first tag line, keeps them in a list sorted by
 * entry text, and hands them one by one to an import routine. ClassifyFile reads lines with
 * LineReader up to the first line starting with '*', and ClassifyTagLine matches that line's tag
 * against the sorter string. EntryText starts with the code, so the binary insert in Add puts
 * files in code order. Add first asks refused, which rejects a path already listed and a second
 * file of a once-only code. Run drains the list into the routine.
 */
#include "textfile/FileList.h"

#include <algorithm>

#include "common/Cp1252.h"
#include "common/TextUtils.h"
#include "textfile/IxportFile.h"

namespace ligora::textfile {
namespace {

// Minimum width of the tag column in an entry text; shorter tags are padded with '.'.
constexpr size_t kTagWidth = 12;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Upper case over the whole text (UpperSwe stops at 255 characters).
std::string Upper(std::string_view s) {
  std::string out;
  // Converts in slices of 255 characters, so text of any length is upper-cased whole.
  for (size_t i = 0; i < s.size(); i += 255) out += UpperSwe(s.substr(i, 255));
  return out;
}

}  // namespace

FileClass ClassifyTagLine(std::string_view tagLine, std::string_view sorter) {
  FileClass none{std::string(kNoImportFileCode), "ingen importfil, ta bort"};
  if (tagLine.empty() || tagLine[0] != '*') return none;
  // The tag ends at the first blank or '='; for example "*bas=1" gives "*bas", and a line with
  // neither is the tag whole.
  const std::string_view tag = tagLine.substr(0, tagLine.find_first_of(" ="));
  const std::string wanted = Upper(tag);
  // sorter: a two-digit code in front of each '*' that starts a tag.
  std::vector<size_t> starts;
  // A start is a '*' with two digits right in front of it. In "01*Bas02*Klasser" the starts are 2
  // and 8.
  for (size_t p = 2; p < sorter.size(); ++p)
    if (sorter[p] == '*' && IsDigit(sorter[p - 1]) && IsDigit(sorter[p - 2])) starts.push_back(p);
  for (size_t k = 0; k < starts.size(); ++k) {
    // A tag runs to two bytes before the next start, skipping that start's code. Start 2 ends at
    // 6, giving "*Bas", which matches "*BAS" and yields code "01".
    const size_t end = k + 1 < starts.size() ? starts[k + 1] - 2 : sorter.size();
    if (Upper(sorter.substr(starts[k], end - starts[k])) == wanted)
      return {std::string(sorter.substr(starts[k] - 2, 2)), std::string(tag)};
  }
  return none;
}

FileClass ClassifyFile(store::FileSystem& fs, const std::string& path, std::string_view sorter) {
  LineReader reader;
  std::string line;
  // An unreadable file, or one without a '*' line, falls through to the empty tag line and gets
  // the "99" class.
  if (reader.Open(fs, path) == 0)
    while (reader.Next(line))
      if (!line.empty() && line[0] == '*') return ClassifyTagLine(line, sorter);
  return ClassifyTagLine("", sorter);
}

std::string EntryText(const FileClass& c, const std::string& path) {
  // The path is converted to cp1252 so the text can be shown in the list. Because the text begins
  // with the code, sorting by text sorts by code first.
  return c.code + " " + PadRight(c.tag, '.', kTagWidth) + " " + utf8ToCp1252(path);
}

std::string FileList::RefusalText() {
  return ansi("endast en förekomst tillåten");
}

bool FileList::refused(const FileClass& c, const std::string& path) const {
  // The same path is refused whatever its code.
  for (const FileListEntry& e : entries_)
    if (e.path == path) return true;
  // "99" is always once-only. Any other code is once-only when code + "*" occurs anywhere in
  // notallowed_, e.g. "01" with "01*".
  const bool once =
      c.code == kNoImportFileCode || notallowed_.find(c.code + "*") != std::string::npos;
  return once && std::any_of(entries_.begin(), entries_.end(),
                             [&](const FileListEntry& e) { return e.code == c.code; });
}

int FileList::Add(const FileClass& c, const std::string& path) {
  if (refused(c, path)) return -1;
  FileListEntry entry{c.code, EntryText(c, path), path};
  // upper_bound places the entry after any equal text, and the returned row is its index after
  // insertion.
  const auto at = std::upper_bound(
      entries_.begin(), entries_.end(), entry,
      [](const FileListEntry& a, const FileListEntry& b) { return a.text < b.text; });
  const auto row = at - entries_.begin();
  entries_.insert(at, std::move(entry));
  return static_cast<int>(row);
}

int FileList::AddFile(store::FileSystem& fs, const std::string& path) {
  return Add(ClassifyFile(fs, path, sorter_), path);
}

void FileList::Remove(std::vector<int> rows) {
  // Sorting and removing duplicates, then erasing from the highest row down, keeps the lower
  // indices valid. Rows {3,1,3} become {1,3}, and row 3 is erased before row 1.
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    if (*it >= 0 && *it < size()) entries_.erase(entries_.begin() + *it);
}

int FileList::NearestRow(int previous) const {
  if (entries_.empty()) return -1;
  // Clamps into range: previous 5 with 3 entries gives 2, and -1 gives 0.
  return std::clamp(previous, 0, size() - 1);
}

void FileList::Run(const std::string& folder, const ImportRoutine& routine) {
  // The routine may not change the list under the loop.
  const std::vector<FileListEntry> chosen = std::move(entries_);
  // The moved-from vector is cleared so the list is certainly empty while the routine runs and
  // afterwards.
  entries_.clear();
  const int n = static_cast<int>(chosen.size());
  for (int i = 0; i < n; ++i) routine(chosen[static_cast<size_t>(i)].path, folder, i + 1, n);
}

}  // namespace ligora::textfile
