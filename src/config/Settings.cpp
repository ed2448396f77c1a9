/*
 * Loads and saves a fixed-size settings file made of a main record followed by numbered label and
 * report settings, keeping the main record and the current label and report setting in memory. The
 * constructor fills these with defaults built on the printer template. Read makes the folders,
 * judges the file by its size alone, reads the three current parts or falls back to defaults, and
 * then checks the data directory. Every write goes through WriteParts, which starts from the
 * file's bytes (or from defaults), lays only the given parts over them and replaces the whole
 * file. Once keepFile_ is set, no write happens.
 */
#include "config/Settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "common/Cp1252.h"
#include "common/TextUtils.h"
#include "config/DurableFile.h"

namespace ligora::config {
namespace {

// The box code passed to every ShowMessageText call in this file.
constexpr int kInfoBox = 201;

std::string Quoted(const std::filesystem::path& p) {
  return "\"" + PathToAnsi(p) + "\"";
}

}  // namespace

// Strips '/' and '\\' alike but stops at one character, so "/" stays "/" and "a//" becomes "a".
std::string WithoutTrailingSeparator(std::string path) {
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  return path;
}

// Until Read runs, the defaults use label and report number 1 and an uncaptured printer template,
// because capture_ is not yet set.
Settings::Settings(Messages& messages, SettingsPaths paths, store::FileSystem& fs)
    : messages_(messages), paths_(std::move(paths)), fs_(&fs) {
  DefaultPrinterTemplate(template_.block());
  DefaultConfigRec(PathToAnsi(paths_.dataDir()), programIndex_, config_);
  DefaultLabelSetting(1, template_.block(), label_);
  DefaultReportSetting(1, template_.block(), report_);
}

// Uses the error_code overloads, so nothing throws. A path that exists but is not a directory also
// fails and gets a box.
bool Settings::EnsureFolder(const std::filesystem::path& dir) {
  std::error_code ec;
  if (std::filesystem::is_directory(dir, ec)) return true;
  std::filesystem::create_directories(dir, ec);
  if (!ec && std::filesystem::is_directory(dir, ec)) return true;
  messages_.ShowMessageText(kInfoBox, "kan inte skapa path " + Quoted(dir) + " ");
  return false;
}

void Settings::Read(int programIndex) {
  programIndex_ = programIndex;
  // The template is reset and captured again on every Read, so the defaults follow the current
  // printer.
  DefaultPrinterTemplate(template_.block());
  if (capture_) capture_(template_.block());

  EnsureFolder(paths_.settingsDir);
  // One box for a documents folder that cannot be made, not one per sub-folder.
  if (EnsureFolder(paths_.documentDir)) {
    EnsureFolder(paths_.textDir());
    EnsureFolder(paths_.dataDir());
  }

  bool usable = false;
  // Cleared on each Read, so a later Read can write again once the file has been set aside.
  keepFile_ = false;
  const std::string file = paths_.file.string();
  if (fs_->Exists(file)) {
    if (!HasFileSize()) {
      // The old file is kept beside the new one, so nothing the user had is lost for good;
      // when it cannot be, the file is left alone.
      std::filesystem::path aside = paths_.file;
      aside += ".old";
      std::string old;
      if (ReadWhole(old) && ReplaceFile(aside.string(), old)) {
        messages_.ShowMessageText(kInfoBox, ansi("Versionskonflikt av konfigurationsfilen ") +
                                                Quoted(paths_.file) + ansi(" Nollställer. "));
      } else {
        keepFile_ = true;
        messages_.ShowMessageText(
            kInfoBox, ansi("Versionskonflikt av konfigurationsfilen ") + Quoted(paths_.file) +
                          ansi(" Kan ej spara en kopia (.old), filen lämnas orörd. "));
      }
    } else {
      // The order matters: the main record must be read first, because the label and report
      // offsets depend on the numbers it holds. A right-size file with a failed read still counts
      // as unusable.
      usable =
          ReadAt(0, config_.data(), config_.size()) &&
          ReadAt(layout::LabelSettingOffset(config_.labelNo()), label_.data(), label_.size()) &&
          ReadAt(layout::ReportSettingOffset(config_.reportNo()), report_.data(), report_.size());
      // Numbers outside 1..10 read as 1; store them so.
      if (usable) {
        config_.setLabelNo(config_.labelNo());
        config_.setReportNo(config_.reportNo());
      }
    }
  }
  if (!usable) {
    DefaultConfigRec(PathToAnsi(paths_.dataDir()), programIndex_, config_);
    DefaultLabelSetting(config_.labelNo(), template_.block(), label_);
    DefaultReportSetting(config_.reportNo(), template_.block(), report_);
    // When the file is missing, this creates it. When keepFile_ is set, the file is never touched.
    if (!keepFile_ && !WriteDefaultFile()) WriteFailed();
  }
  CheckDataDir();
}

// The data directory of this program must exist; it becomes the current one. The process's
// working directory is left alone: every path the program builds is absolute.
void Settings::CheckDataDir() {
  std::string dir = WithoutTrailingSeparator(config_.programDataDir(programIndex_));
  // An empty directory for this program falls back to the default data directory, which is also
  // stored in the record.
  if (dir.empty()) {
    dir = PathToAnsi(paths_.dataDir());
    config_.setProgramDataDir(programIndex_, dir);
  }
  int err = 0;
  struct stat st {};
  const std::string native = AnsiToPath(dir).string();
  // The directory must exist, be a directory and be searchable (X_OK). The first failing check
  // sets err.
  if (::stat(native.c_str(), &st) != 0)
    err = errno;
  else if (!S_ISDIR(st.st_mode))
    err = ENOTDIR;
  else if (::access(native.c_str(), X_OK) != 0)
    err = errno;
  if (err != 0)
    messages_.setMyMsg("Kan ej byta till biblioteket \"" + dir + "\" " + IntToStrZ(err, 3));
  // Set even when the check failed; the problem only shows up in MyMsg.
  config_.setDataDir(dir);
}

void Settings::setDataDirPath(const std::filesystem::path& p) {
  config_.setDataDir(WithoutTrailingSeparator(PathToAnsi(p)));
}

bool Settings::ReadAt(size_t offset, unsigned char* data, size_t size) const {
  std::unique_ptr<store::File> f;
  size_t got = 0;
  // True only when the whole size was read. A short read counts as failure.
  return fs_->Open(paths_.file.string(), store::OpenMode::Existing, f) == 0 &&
         f->Read(static_cast<int64_t>(offset), data, size, got) == 0 && got == size;
}

bool Settings::ReadWhole(std::string& bytes) const {
  std::unique_ptr<store::File> f;
  int64_t size = 0;
  if (fs_->Open(paths_.file.string(), store::OpenMode::Existing, f) != 0 || f->Size(size) != 0)
    return false;
  bytes.assign(static_cast<size_t>(size), '\0');
  size_t got = 0;
  return f->Read(0, bytes.data(), bytes.size(), got) == 0 && got == bytes.size();
}

bool Settings::HasFileSize() const {
  std::unique_ptr<store::File> f;
  int64_t size = 0;
  // An exact size match with layout::kFileSize is the only validity test applied to the file.
  return fs_->Open(paths_.file.string(), store::OpenMode::Existing, f) == 0 && f->Size(size) == 0 &&
         size == static_cast<int64_t>(layout::kFileSize);
}

std::string Settings::DefaultFileBytes() const {
  std::string bytes(layout::kFileSize, '\0');
  auto put = [&](size_t offset, const unsigned char* data, size_t size) {
    std::copy(data, data + size, bytes.begin() + static_cast<long>(offset));
  };
  // The main record comes from memory as it is, not from a fresh default. Every numbered setting
  // gets its default.
  put(0, config_.data(), config_.size());
  for (int i = 1; i <= layout::kSettingCount; ++i) {
    LabelSetting l;
    DefaultLabelSetting(i, template_.block(), l);
    put(layout::LabelSettingOffset(i), l.data(), l.size());
    ReportSetting r;
    DefaultReportSetting(i, template_.block(), r);
    put(layout::ReportSettingOffset(i), r.data(), r.size());
  }
  return bytes;
}

bool Settings::ReplaceFile(const std::string& target, const std::string& bytes) {
  return ReplaceFileDurably(*fs_, target, bytes) == 0;
}

bool Settings::WriteDefaultFile() {
  return ReplaceFile(paths_.file.string(), DefaultFileBytes());
}

bool Settings::WriteParts(std::initializer_list<Part> parts) {
  if (keepFile_) return false;
  std::string bytes;
  // Gone or changed behind our back: the defaults for the settings not in memory.
  if (!HasFileSize() || !ReadWhole(bytes)) {
    std::error_code ec;
    // The settings folder may have been removed since Read. Errors are ignored here, and
    // ReplaceFile reports failure instead.
    std::filesystem::create_directories(paths_.settingsDir, ec);
    bytes = DefaultFileBytes();
  }
  // Parts are copied in list order, so a later part overwrites an earlier one where they overlap.
  for (const Part& p : parts)
    std::copy(p.data, p.data + p.size, bytes.begin() + static_cast<long>(p.offset));
  return ReplaceFile(paths_.file.string(), bytes);
}

void Settings::WriteFailed() {
  messages_.setMyMsg(ansi("Kan ej skriva konfigurationsfilen ") + Quoted(paths_.file));
}

bool Settings::Write() {
  bool ok = WriteParts({{0, config_.data(), config_.size()},
                        {layout::LabelSettingOffset(labelNo()), label_.data(), label_.size()},
                        {layout::ReportSettingOffset(reportNo()), report_.data(), report_.size()}});
  if (!ok) WriteFailed();
  return ok;
}

bool Settings::WriteConfigRec() {
  bool ok = WriteParts({{0, config_.data(), config_.size()}});
  if (!ok) WriteFailed();
  return ok;
}

bool Settings::WriteLabelSetting() {
  bool ok = WriteParts({{layout::LabelSettingOffset(labelNo()), label_.data(), label_.size()}});
  if (!ok) WriteFailed();
  return ok;
}

bool Settings::WriteReportSetting() {
  bool ok = WriteParts({{layout::ReportSettingOffset(reportNo()), report_.data(), report_.size()}});
  if (!ok) WriteFailed();
  return ok;
}

LabelSetting Settings::LoadLabelSetting(int n) const {
  // n goes through ConfigRec::ValidNo before its offset is computed. The default is used when the
  // file is the wrong size or the read falls short.
  n = ConfigRec::ValidNo(n);
  LabelSetting l;
  if (!HasFileSize() || !ReadAt(layout::LabelSettingOffset(n), l.data(), l.size()))
    DefaultLabelSetting(n, template_.block(), l);
  return l;
}

ReportSetting Settings::LoadReportSetting(int n) const {
  n = ConfigRec::ValidNo(n);
  ReportSetting r;
  if (!HasFileSize() || !ReadAt(layout::ReportSettingOffset(n), r.data(), r.size()))
    DefaultReportSetting(n, template_.block(), r);
  return r;
}

bool Settings::SwitchLabelSetting(int n) {
  // The current setting is saved first, so its edits are not lost by the switch. The main record,
  // which holds the new number, is not written here.
  if (!WriteLabelSetting()) return false;
  config_.setLabelNo(n);
  // Reads back config_.labelNo() rather than n, so the number the record actually stores decides
  // which setting is loaded.
  label_ = LoadLabelSetting(config_.labelNo());
  return true;
}

bool Settings::SwitchReportSetting(int n) {
  if (!WriteReportSetting()) return false;
  config_.setReportNo(n);
  report_ = LoadReportSetting(config_.reportNo());
  return true;
}

}  // namespace ligora::config
