/*
 * Implements the text exchange framework: field splitting, path helpers, I/O error texts, the
 * file-dialog request, a buffered line reader, and IxportFile, which reads or writes one file.
 * Reading goes through LineReader, which fills a buffer in 64 KiB chunks and splits it at LF.
 * Writing appends lines to buffer_ and flushes them to a hidden temporary, which CloseIxportFile
 * syncs and renames over the target. An IxportFile must be opened through OpenIxportFile or
 * OpenIxportFileByName, both of which go through openPath, before any read or write. It is closed
 * with CloseIxportFile or DiscardIxportFile, and the first write error, kept in writeError_,
 * blocks every later write and the final rename.
 */
#include "textfile/IxportFile.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include "common/Cp1252.h"
#include "common/MessageTable.h"
#include "common/TextUtils.h"

namespace ligora::textfile {
namespace {

// Used both as the read size of each fill and as the buffer size at which WriteIxportLine flushes.
constexpr size_t kChunk = 64 * 1024;
constexpr char kCtrlZ = 0x1A;
constexpr std::string_view kBaseFilter = "import/export|*.txt;*.exp;*.ixp;*.imp;*.vpx;*.txx;*.exx";

// Files that must start with their own first byte: no comment line in front.
bool OwnFirstLine(const std::string& path) {
  std::string ext = ExtensionOf(path);
  // Lowers ASCII letters only, so ".XML" matches ".xml" in the list below.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  });
  for (const char* e : {".xml", ".css", ".xsl", ".htm", ".html", ".pdf"})
    if (ext == e) return true;
  return false;
}

// An existing folder with something in it (the in-memory file system has no empty folders).
bool IsFolder(store::FileSystem& fs, const std::string& path) {
  std::vector<std::string> names;
  // Counts as a folder only when Exists reports nothing there and listing the path succeeds with
  // at least one name.
  return !path.empty() && !fs.Exists(path) && fs.List(path, names) == 0 && !names.empty();
}

std::string Quoted(const std::string& path) {
  return "\"" + utf8ToCp1252(path) + "\"";
}

}  // namespace

// ---- Fields

std::string GetField(std::string_view line, char sep, int n) {
  // Fields count from 1; n of 0 or below gives empty.
  if (n < 1) return {};
  size_t start = 0;
  // Skips n-1 separators; running out first means too few fields. With ';' the line "a;b;;  "
  // gives "b" for n=2, "" for n=3, " " for n=4 and "" for n=5.
  for (int k = 1; k < n; ++k) {
    const size_t p = line.find(sep, start);
    if (p == std::string_view::npos) return {};
    start = p + 1;
  }
  size_t end = line.find(sep, start);
  if (end == std::string_view::npos) end = line.size();
  std::string field(line.substr(start, end - start));
  for (char& ch : field) {
    const auto c = static_cast<unsigned char>(ch);
    // This also turns a stray CR or tab into a blank.
    if (c < 32 || c == 0xFF) ch = ' ';
  }
  const size_t last = field.find_last_not_of(' ');
  // A field of blanks only keeps a single blank, while an empty field stays empty.
  if (last == std::string::npos) return field.empty() ? field : std::string(" ");
  field.resize(last + 1);
  return field;
}

int FieldCount(std::string_view line, char sep) {
  // Separators plus one, so an empty line has one (empty) field.
  return 1 + static_cast<int>(std::count(line.begin(), line.end(), sep));
}

// ---- Paths

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  // A bare name has no folder, and a file right under the root keeps "/" as its folder.
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string FileNameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ExtensionOf(const std::string& path) {
  const std::string name = FileNameOf(path);
  const size_t dot = name.rfind('.');
  // The dot is searched in the file name only. A leading dot, as in ".profile", is no extension.
  return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
}

std::string IoErrorText(store::FileSystem& fs, int err, const std::string& path, bool writing) {
  int number = writing ? 101 : 100;  // "Skrivfel på skivan" / "Läsfel på skivan"
  switch (err) {
    case ENOENT: {
      std::vector<std::string> names;
      const std::string folder = FolderOf(path);
      // A missing file whose folder can be listed, or that has no folder part, gives message 2. A
      // missing folder gives 3, the same as ENOTDIR.
      number = folder.empty() || fs.List(folder, names) == 0 ? 2 : 3;
      break;
    }
    case ENOTDIR:
      number = 3;
      break;
    case EMFILE:
    case ENFILE:
      number = 4;
      break;
    case EACCES:
    case EPERM:
    case EISDIR:
      number = 5;
      break;
    case EROFS:
      number = 150;
      break;
    case ENOSPC:
    case EDQUOT:
      number = 101;
      break;
    default:
      break;
  }
  // Any errno not listed keeps the general read or write message.
  return GetMessageText(number);
}

// ---- Dialogs

FileDialogRequest IxportDialogRequest(store::FileSystem& fs, Mode mode,
                                      std::string_view extraFilter, std::string_view defaultExt,
                                      const std::string& startPath) {
  FileDialogRequest r;
  r.mode = mode;
  r.title = mode == Mode::Create ? "Spara fil som..." : ansi("Välj filnamn");
  // The extra filter is capped at 64 bytes and the default extension at 12. An extra starting with
  // ';' extends the base patterns; any other extra becomes its own item, so "*.abc" gives
  // "import/export (*.abc) |*.abc".
  const std::string extra(extraFilter.substr(0, 64));
  if (extra.empty())
    r.filter = kBaseFilter;
  else if (extra[0] == ';')
    r.filter = std::string(kBaseFilter) + extra;
  else
    r.filter = "import/export (" + extra + ") |" + extra;
  r.defaultExt = std::string(defaultExt.substr(0, 12));
  if (!r.defaultExt.empty() && r.defaultExt[0] == '.') r.defaultExt.erase(0, 1);
  // A start path is a file when one exists there; otherwise it is a folder when its last part
  // has no '.' or it is an existing folder ("my.files").
  std::string start = startPath;
  while (start.size() > 1 && start.back() == '/') start.pop_back();
  // Trailing '/' are trimmed, keeping a lone "/". A missing "/d/out" starts the dialog in that
  // folder, while "/d/out.txt" starts in "/d" with the name "out.txt".
  if (start.empty() || (!fs.Exists(start) && (FileNameOf(start).find('.') == std::string::npos ||
                                              IsFolder(fs, start)))) {
    r.folder = start;
  } else {
    r.folder = FolderOf(start);
    r.fileName = FileNameOf(start);
    const std::string ext = ExtensionOf(start);
    const std::string pattern = "*" + utf8ToCp1252(ext);
    // Only the last pattern of the last item is compared. Appending ";*.ext" adds to that item, so
    // a filter ending "*.exx" with start "x.kv" gains ";*.kv".
    if (!ext.empty() && ParseFilter(r.filter).back().patterns.back() != pattern)
      r.filter += ";" + pattern;
  }
  return r;
}

std::vector<FilterItem> ParseFilter(std::string_view filter) {
  std::vector<std::string> parts;
  for (size_t start = 0;;) {
    const size_t bar = filter.find('|', start);
    // When no '|' follows, npos as the length takes the rest, so a filter without '|' is a single
    // label with no patterns.
    parts.emplace_back(filter.substr(start, bar == std::string_view::npos ? bar : bar - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  std::vector<FilterItem> items;
  // Parts go in pairs of label and patterns; an odd last part is a label alone.
  for (size_t i = 0; i < parts.size(); i += 2) {
    FilterItem item{TrimRight(parts[i]), {}};
    const std::string patterns = i + 1 < parts.size() ? parts[i + 1] : std::string();
    // The <= bound still visits the piece after a trailing ';'. Blank pieces are dropped and
    // leading blanks are trimmed.
    for (size_t start = 0; start <= patterns.size();) {
      size_t semi = patterns.find(';', start);
      if (semi == std::string::npos) semi = patterns.size();
      const std::string p = TrimRight(patterns.substr(start, semi - start));
      if (!p.empty() && p.find_first_not_of(' ') != std::string::npos)
        item.patterns.push_back(p.substr(p.find_first_not_of(' ')));
      start = semi + 1;
    }
    if (item.label.empty() && item.patterns.empty()) continue;
    if (item.patterns.empty()) item.patterns.push_back("*");
    items.push_back(std::move(item));
  }
  return items;
}

// ---- The file

IxportFile::IxportFile(IxportEnv env) : env_(std::move(env)) {}

IxportFile::~IxportFile() {
  // Closing here shows the closing message and moves a created file into place, as CloseIxportFile
  // does.
  if (open_) CloseIxportFile();
}

bool IxportFile::OpenIxportFile(char comment, Mode mode, int progressLines,
                                std::string_view extraFilter, std::string_view defaultExt,
                                std::string& folder) {
  // An open file is closed normally first, with its message and its move.
  if (open_) CloseIxportFile();
  const FileDialogRequest request =
      IxportDialogRequest(env_.fs, mode, extraFilter, defaultExt, folder);
  const std::optional<std::string> chosen =
      env_.chooser ? env_.chooser->Choose(request) : std::optional<std::string>();
  // No chooser, a cancel and an empty path all give false with no message.
  if (!chosen || chosen->empty()) return false;
  if (!openPath(comment, mode, *chosen, progressLines)) {
    env_.messages.setMyMsg(ansi("Kan ej öppna/skapa ixportfilen ") + Quoted(*chosen));
    return false;
  }
  // The caller's folder changes only on success, so its next dialog starts where this file was.
  folder = FolderOf(*chosen);
  return true;
}

bool IxportFile::OpenIxportFileByName(char comment, Mode mode, const std::string& path,
                                      int progressLines) {
  if (open_) CloseIxportFile();
  if (!openPath(comment, mode, path, progressLines)) {
    env_.messages.setMyMsg(
        ansi("Kan ej öppna IxportFile: ") + Quoted(path) + " " +
        IoErrorText(env_.fs, writeError_ ? writeError_ : readError_, path, mode == Mode::Create));
    return false;
  }
  env_.messages.setMyMsg("IxportFile " + utf8ToCp1252(path) + ansi(" öppen.."));
  return true;
}

bool IxportFile::openPath(char comment, Mode mode, const std::string& path, int progressLines) {
  // Every counter and error is reset so a reused object starts fresh for the new file.
  mode_ = mode;
  path_ = path;
  buffer_.clear();
  offset_ = 0;
  writeError_ = readError_ = 0;
  lines_ = added_ = modified_ = 0;
  if (mode == Mode::Create) {
    const std::string folder = FolderOf(path);
    // The temporary sits beside the target so CloseIxportFile can rename it over the target:
    // "/d/out.txt" gives "/d/.out.txt.ligora-tmp", and "out.txt" gives ".out.txt.ligora-tmp".
    tempPath_ = (folder.empty()  ? ""
                 : folder == "/" ? "/"
                                 : folder + "/") +
                "." + FileNameOf(path) + ".ligora-tmp";
    if (const int err = env_.fs.Open(tempPath_, store::OpenMode::CreateAlways, file_)) {
      writeError_ = err;
      file_.reset();
      return false;
    }
  } else {
    tempPath_.clear();
    if (const int err = reader_.Open(env_.fs, path)) {
      readError_ = err;
      return false;
    }
  }
  // open_ is set only after a successful open, so a failed open leaves nothing for close or the
  // destructor to do.
  open_ = true;
  startMillis_ = env_.clock.steadyMillis();
  if (progressLines > 0)
    progressOpen_ = env_.progress.open(utf8ToCp1252(path), progressLines, /*cancellable=*/true);
  // The comment line goes through WriteIxportLine, so it is counted in lines_ and buffered like
  // any other line.
  if (mode == Mode::Create && comment != kNoComment && !OwnFirstLine(path))
    WriteIxportLine(std::string(1, comment) + " " + env_.mainCaption);
  return true;
}

// ---- Reading

int LineReader::Open(store::FileSystem& fs, const std::string& path) {
  // Closing and resetting every field lets one reader be reused for another file.
  Close();
  buffer_.clear();
  taken_ = 0;
  offset_ = 0;
  atEnd_ = skipping_ = false;
  error_ = longLinesCut_ = 0;
  error_ = fs.Open(path, store::OpenMode::ReadOnly, file_);
  if (error_) file_.reset();
  return error_;
}

void LineReader::Close() {
  if (file_) file_->Close();
  file_.reset();
}

void LineReader::fill() {
  // Drops the bytes already returned before appending. The buffer grows past a chunk only while
  // collecting a line without LF, bounded near kMaxLineBytes plus one chunk.
  buffer_.erase(0, taken_);
  taken_ = 0;
  const size_t old = buffer_.size();
  buffer_.resize(old + kChunk);
  size_t got = 0;
  const int err = file_->Read(offset_, buffer_.data() + old, kChunk, got);
  if (err) got = 0;
  buffer_.resize(old + got);
  offset_ += static_cast<int64_t>(got);
  if (err) error_ = err;
  // A short read or an error marks the end, so Next stops calling fill. Only then is the last
  // buffered byte checked for Ctrl-Z.
  if (err || got < kChunk) {
    atEnd_ = true;
    if (!buffer_.empty() && buffer_.back() == kCtrlZ) buffer_.pop_back();
  }
}

bool LineReader::Next(std::string& line) {
  if (!file_) return false;
  std::string raw;
  bool cut = false;
  for (;;) {
    if (skipping_) {  // the rest of a line that was cut
      // Discards through the next LF, loading chunks as needed; reaching the end while skipping
      // ends the file.
      const size_t lf = buffer_.find('\n', taken_);
      if (lf != std::string::npos) {
        taken_ = lf + 1;
        skipping_ = false;
      } else {
        taken_ = buffer_.size();
        if (atEnd_) return false;
        fill();
        continue;
      }
    }
    const size_t lf = buffer_.find('\n', taken_);
    // A line of up to kMaxLineBytes bytes before its LF is returned whole; the LF is consumed but
    // not kept.
    if (lf != std::string::npos && lf - taken_ <= kMaxLineBytes) {
      raw.assign(buffer_, taken_, lf - taken_);
      taken_ = lf + 1;
      break;
    }
    // With no LF within the limit and more than kMaxLineBytes pending, the first kMaxLineBytes
    // bytes are returned and skipping_ discards the rest next time. A 3 MiB line thus gives one 1
    // MiB line.
    if (buffer_.size() - taken_ > kMaxLineBytes) {
      raw.assign(buffer_, taken_, kMaxLineBytes);
      taken_ += kMaxLineBytes;
      skipping_ = cut = true;
      ++longLinesCut_;
      break;
    }
    if (atEnd_) {
      // Leftover bytes without an LF form a final line; when nothing is left, the file has ended.
      if (taken_ >= buffer_.size()) return false;
      raw.assign(buffer_, taken_, std::string::npos);
      taken_ = buffer_.size();
      break;
    }
    fill();
  }
  // Only a whole line loses its final CR; a cut line keeps its last byte.
  if (!cut && !raw.empty() && raw.back() == '\r') raw.pop_back();
  line = OemToAnsiIfNeeded(raw);
  return true;
}

bool IxportFile::ReadIxportLine(std::string& line) {
  // Fails on a Create file; lines_ counts only lines actually returned.
  if (!open_ || mode_ != Mode::Open || !reader_.Next(line)) return false;
  ++lines_;
  return true;
}

// ---- Writing

void IxportFile::failWrite(int err) {
  // Keeps the first error. A short write with errno 0 is recorded as EIO, so a failure never
  // leaves writeError_ at 0.
  if (!writeError_) writeError_ = err ? err : EIO;
}

bool IxportFile::flush() {
  if (writeError_) return false;
  if (buffer_.empty()) return true;
  size_t written = 0;
  // Writes the whole buffer at offset_. offset_ and the buffer change only when every byte was
  // written.
  const int err = file_->Write(offset_, buffer_.data(), buffer_.size(), written);
  if (err || written != buffer_.size()) {
    failWrite(err);
    return false;
  }
  offset_ += static_cast<int64_t>(written);
  buffer_.clear();
  return true;
}

bool IxportFile::WriteIxportLine(std::string_view line) {
  if (!open_ || mode_ != Mode::Create || writeError_) return false;
  buffer_.append(line);
  buffer_ += "\r\n";
  ++lines_;
  // Lines collect until the buffer reaches kChunk and then go out in one write. The result is
  // false when that flush, or an earlier write, failed.
  return buffer_.size() < kChunk || flush();
}

bool IxportFile::WriteIxportText(std::string_view text) {
  if (!open_ || mode_ != Mode::Create || writeError_) return false;
  buffer_.append(text);
  // Each LF counts as a line, so "a\nb" adds one.
  lines_ += static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  return flush();
}

// ---- Progress

void IxportFile::ImportProgress(std::string_view description, int added, int modified) {
  // Counters accumulate even without a progress window, so CloseIxportFile can still report them.
  added_ += added;
  modified_ += modified;
  if (!progressOpen_) return;
  env_.progress.setLine(2, "Add: " + IntToStrZ(added_, 4) + " Mod: " + IntToStrZ(modified_, 4));
  std::string text(description);
  // Any call where neither count is 1 is marked, including the default 0 and 0.
  if (added != 1 && modified != 1) text += "..felaktig!!";
  env_.progress.setLine(3, text);
}

void IxportFile::ExportProgress(std::string_view description, int added, int total) {
  added_ += added;
  if (!progressOpen_) return;
  env_.progress.setLine(2, "Export: " + IntToStrS(added_, 4) + " [" + IntToStrS(total, 4) + "]");
  env_.progress.setLine(3, description);
}

bool IxportFile::Cancelled() {
  // Without a progress window there is nothing to press, so this is always false.
  return progressOpen_ && env_.progress.aborted();
}

// ---- Closing

void IxportFile::discardTemporary() {
  // Only Create mode sets tempPath_, so reading never removes a file here.
  if (!tempPath_.empty()) env_.fs.Remove(tempPath_);
}

void IxportFile::DiscardIxportFile() {
  if (!open_) return;
  open_ = false;
  if (mode_ == Mode::Create) {
    // Buffered lines are dropped unflushed and the temporary is removed, leaving the target as it
    // was.
    if (file_) file_->Close();
    file_.reset();
    discardTemporary();
  } else {
    reader_.Close();
  }
  buffer_.clear();
  if (progressOpen_) {
    env_.progress.close();
    progressOpen_ = false;
  }
}

IxportCounts IxportFile::CloseIxportFile() {
  // Counts are taken before closing. A file not open reports ok as true.
  IxportCounts c{added_, modified_, lines_, true};
  if (!open_) return c;
  open_ = false;
  if (mode_ == Mode::Create) {
    // Order matters: flush, sync, close, then rename. Close runs even after an error so the handle
    // is released, and any error recorded on the way skips the rename.
    flush();
    if (!writeError_) {
      if (const int err = file_->Sync()) failWrite(err);
    }
    if (const int err = file_->Close(); err) failWrite(err);
    file_.reset();
    if (!writeError_) {
      // The rename may replace an existing target. The folder is then synced, with "." standing in
      // for the folder of a bare name.
      if (const int err = env_.fs.Rename(tempPath_, path_, /*noReplace=*/false))
        failWrite(err);
      else
        env_.fs.SyncDir(FolderOf(path_).empty() ? "." : FolderOf(path_));
    }
    // After any write, sync, close or rename error, the temporary is removed.
    if (writeError_) discardTemporary();
  } else {
    // The reader's error is 0 when the file ended normally.
    readError_ = reader_.error();
    reader_.Close();
  }
  buffer_.clear();
  if (progressOpen_) {
    env_.progress.close();
    progressOpen_ = false;
  }
  // Only one message is shown: a write error first, then a read error, else the line count and the
  // time since openPath.
  if (writeError_) {
    env_.messages.setMyMsg("Kan ej skriva ixportfilen " + Quoted(path_) + " " +
                           IoErrorText(env_.fs, writeError_, path_, true) +
                           ansi(", filen är orörd"));
  } else if (readError_) {
    env_.messages.setMyMsg(ansi("Kan ej läsa ixportfilen ") + Quoted(path_) + " " +
                           IoErrorText(env_.fs, readError_, path_, false));
  } else {
    env_.messages.setMyMsg("Import/export av " + IntToStrS(lines_, 4) + " rader " +
                           ElapsedText(env_.clock.steadyMillis() - startMillis_));
  }
  c.ok = !writeError_ && !readError_;
  return c;
}

}  // namespace ligora::textfile
