#include "config/Settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <vector>

#include "common/Cp1252.h"
#include "common/TextUtils.h"

namespace ligora::config {
namespace {

constexpr int kInfoBox = 201;

std::string Quoted(const std::filesystem::path& p) {
  return "\"" + PathToAnsi(p) + "\"";
}

}  // namespace

std::string WithoutTrailingSeparator(std::string path) {
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  return path;
}

Settings::Settings(Messages& messages, SettingsPaths paths)
    : messages_(messages), paths_(std::move(paths)) {
  DefaultPrinterTemplate(template_.block());
  DefaultConfigRec(PathToAnsi(paths_.dataDir()), programIndex_, config_);
  DefaultLabelSetting(1, template_.block(), label_);
  DefaultReportSetting(1, template_.block(), report_);
}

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
  DefaultPrinterTemplate(template_.block());
  if (capture_) capture_(template_.block());

  EnsureFolder(paths_.settingsDir);
  // One box for a documents folder that cannot be made, not one per sub-folder.
  if (EnsureFolder(paths_.documentDir)) {
    EnsureFolder(paths_.textDir());
    EnsureFolder(paths_.dataDir());
  }

  bool usable = false;
  std::error_code ec;
  if (std::filesystem::exists(paths_.file, ec)) {
    const auto size = std::filesystem::file_size(paths_.file, ec);
    if (ec || size != layout::kFileSize) {
      messages_.ShowMessageText(kInfoBox, ansi("Versionskonflikt av konfigurationsfilen ") +
                                              Quoted(paths_.file) + ansi(" Nollställer. "));
      // The old file is kept beside the new one, so nothing the user had is lost for good.
      std::filesystem::path aside = paths_.file;
      aside += ".old";
      std::filesystem::copy_file(paths_.file, aside,
                                 std::filesystem::copy_options::overwrite_existing, ec);
    } else {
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
    if (!WriteDefaultFile()) WriteFailed();
  }
  CheckDataDir();
}

// The data directory of this program must exist; it becomes the current one. The process's
// working directory is left alone: every path the program builds is absolute.
void Settings::CheckDataDir() {
  std::string dir = WithoutTrailingSeparator(config_.programDataDir(programIndex_));
  if (dir.empty()) {
    dir = PathToAnsi(paths_.dataDir());
    config_.setProgramDataDir(programIndex_, dir);
  }
  int err = 0;
  struct stat st {};
  const std::string native = AnsiToPath(dir).string();
  if (::stat(native.c_str(), &st) != 0)
    err = errno;
  else if (!S_ISDIR(st.st_mode))
    err = ENOTDIR;
  else if (::access(native.c_str(), X_OK) != 0)
    err = errno;
  if (err != 0)
    messages_.setMyMsg("Kan ej byta till biblioteket \"" + dir + "\" " + IntToStrZ(err, 3));
  config_.setDataDir(dir);
}

void Settings::setDataDirPath(const std::filesystem::path& p) {
  config_.setDataDir(WithoutTrailingSeparator(PathToAnsi(p)));
}

bool Settings::ReadAt(size_t offset, unsigned char* data, size_t size) const {
  std::ifstream in(paths_.file, std::ios::binary);
  if (!in) return false;
  in.seekg(static_cast<std::streamoff>(offset));
  in.read(reinterpret_cast<char*>(data), static_cast<std::streamsize>(size));
  return in.good() && static_cast<size_t>(in.gcount()) == size;
}

bool Settings::WriteAt(size_t offset, const unsigned char* data, size_t size) {
  std::fstream f(paths_.file, std::ios::binary | std::ios::in | std::ios::out);
  if (!f) return false;
  f.seekp(static_cast<std::streamoff>(offset));
  f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  f.flush();
  return f.good();
}

bool Settings::WriteDefaultFile() {
  std::vector<unsigned char> bytes(layout::kFileSize, 0);
  std::copy(config_.data(), config_.data() + config_.size(), bytes.begin());
  for (int i = 1; i <= layout::kSettingCount; ++i) {
    LabelSetting l;
    DefaultLabelSetting(i, template_.block(), l);
    std::copy(l.data(), l.data() + l.size(),
              bytes.begin() + static_cast<long>(layout::LabelSettingOffset(i)));
    ReportSetting r;
    DefaultReportSetting(i, template_.block(), r);
    std::copy(r.data(), r.data() + r.size(),
              bytes.begin() + static_cast<long>(layout::ReportSettingOffset(i)));
  }
  // Written beside and renamed, so a broken write never leaves a short file behind.
  std::filesystem::path tmp = paths_.file;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out.good()) {
      std::error_code ec;
      std::filesystem::remove(tmp, ec);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, paths_.file, ec);
  if (ec) std::filesystem::remove(tmp, ec);
  return !ec;
}

bool Settings::EnsureFile() {
  std::error_code ec;
  const auto size = std::filesystem::file_size(paths_.file, ec);
  if (!ec && size == layout::kFileSize) return true;
  // Gone or changed behind our back: the defaults for the settings not in memory.
  std::filesystem::create_directories(paths_.settingsDir, ec);
  return WriteDefaultFile();
}

void Settings::WriteFailed() {
  messages_.setMyMsg(ansi("Kan ej skriva konfigurationsfilen ") + Quoted(paths_.file));
}

bool Settings::Write() {
  bool ok = EnsureFile() && WriteAt(0, config_.data(), config_.size()) &&
            WriteAt(layout::LabelSettingOffset(labelNo()), label_.data(), label_.size()) &&
            WriteAt(layout::ReportSettingOffset(reportNo()), report_.data(), report_.size());
  if (!ok) WriteFailed();
  return ok;
}

bool Settings::WriteConfigRec() {
  bool ok = EnsureFile() && WriteAt(0, config_.data(), config_.size());
  if (!ok) WriteFailed();
  return ok;
}

bool Settings::WriteLabelSetting() {
  bool ok =
      EnsureFile() && WriteAt(layout::LabelSettingOffset(labelNo()), label_.data(), label_.size());
  if (!ok) WriteFailed();
  return ok;
}

bool Settings::WriteReportSetting() {
  bool ok = EnsureFile() &&
            WriteAt(layout::ReportSettingOffset(reportNo()), report_.data(), report_.size());
  if (!ok) WriteFailed();
  return ok;
}

LabelSetting Settings::LoadLabelSetting(int n) const {
  n = ConfigRec::ValidNo(n);
  LabelSetting l;
  std::error_code ec;
  if (std::filesystem::file_size(paths_.file, ec) != layout::kFileSize || ec ||
      !ReadAt(layout::LabelSettingOffset(n), l.data(), l.size()))
    DefaultLabelSetting(n, template_.block(), l);
  return l;
}

ReportSetting Settings::LoadReportSetting(int n) const {
  n = ConfigRec::ValidNo(n);
  ReportSetting r;
  std::error_code ec;
  if (std::filesystem::file_size(paths_.file, ec) != layout::kFileSize || ec ||
      !ReadAt(layout::ReportSettingOffset(n), r.data(), r.size()))
    DefaultReportSetting(n, template_.block(), r);
  return r;
}

bool Settings::SwitchLabelSetting(int n) {
  if (!WriteLabelSetting()) return false;
  config_.setLabelNo(n);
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
