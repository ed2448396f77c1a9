#pragma once
// The settings file: the main record, ten label settings and ten report settings, of which
// the current label and report setting are held in memory. Read at start, written at exit;
// writing touches only the main record and the two current settings, so the other settings
// stay as they are in the file. Every write makes a whole new file beside the old one, synced,
// and renames it over the old one, so a crash leaves the old settings or the new ones.
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>

#include "common/Messages.h"
#include "config/Defaults.h"
#include "config/Records.h"
#include "config/SettingsPaths.h"
#include "store/FileSystem.h"

namespace ligora::config {

// Fills a printer block from the platform's current printer (see PrinterMapping.h); the
// defaults are built on it. Without one the template is "PDF-fil".
using PrinterCapture = std::function<void(PrinterBlock)>;

// This program's framework program number.
inline constexpr int kProgramIndex = 6;

class Settings {
 public:
  explicit Settings(Messages& messages, SettingsPaths paths = SettingsPaths::FromEnvironment(),
                    store::FileSystem& fs = store::RealFileSystem());

  // Called before Read; the GUI passes CaptureDefaultPrinter.
  void setPrinterCapture(PrinterCapture capture) { capture_ = std::move(capture); }

  // Creates the settings and document folders when missing, reads the file (a missing file or
  // one of the wrong size is replaced by the defaults, after an information box for the
  // latter; the latter is first copied to LigoRW64.P64.old, and when that copy fails the file
  // is left as it is and not written during this run) and checks the data directory of
  // program programIndex, which becomes the current data directory. Problems end up in boxes
  // or MyMsg; the program always goes on.
  void Read(int programIndex = kProgramIndex);
  // The main record and the current label and report setting, each at its place. False (and
  // MyMsg set) when the file cannot be written.
  bool Write();

  // The current label (report) setting written at its number; nothing else is touched.
  bool WriteLabelSetting();
  bool WriteReportSetting();
  bool WriteConfigRec();
  // Writes the current setting, then makes setting n current and reads it from the file (its
  // default when the file cannot give it). When the write fails nothing changes.
  bool SwitchLabelSetting(int n);
  bool SwitchReportSetting(int n);
  // Label / report setting n as stored in the file, without making it current; its default
  // when the file cannot give it.
  LabelSetting LoadLabelSetting(int n) const;
  ReportSetting LoadReportSetting(int n) const;

  ConfigRec& config() { return config_; }
  const ConfigRec& config() const { return config_; }
  LabelSetting& label() { return label_; }
  const LabelSetting& label() const { return label_; }
  ReportSetting& report() { return report_; }
  const ReportSetting& report() const { return report_; }
  int labelNo() const { return config_.labelNo(); }
  int reportNo() const { return config_.reportNo(); }
  std::string labelName() const { return config_.labelName(labelNo()); }     // cp1252
  std::string reportName() const { return config_.reportName(reportNo()); }  // cp1252

  // The current data directory and the import/export folder as file-system paths.
  std::filesystem::path dataDirPath() const { return AnsiToPath(config_.dataDir()); }
  void setDataDirPath(const std::filesystem::path& p);
  std::filesystem::path ixportDirPath() const { return AnsiToPath(config_.ixportDir()); }
  void setIxportDirPath(const std::filesystem::path& p) { config_.setIxportDir(PathToAnsi(p)); }

  // The printer the defaults were built on.
  const PrinterBlock printerTemplate() const { return template_.block(); }
  const SettingsPaths& paths() const { return paths_; }
  Messages& messages() { return messages_; }
  int programIndex() const { return programIndex_; }

 private:
  struct Part {
    size_t offset;
    const unsigned char* data;
    size_t size;
  };
  bool ReadAt(size_t offset, unsigned char* data, size_t size) const;
  bool ReadWhole(std::string& bytes) const;
  bool HasFileSize() const;
  std::string DefaultFileBytes() const;
  // The file as it is (made whole from the defaults when missing or of another size) with the
  // parts written over it, put in place of the old one.
  bool WriteParts(std::initializer_list<Part> parts);
  // Writes target + ".tmp", syncs it, renames it over target and syncs the folder.
  bool ReplaceFile(const std::string& target, const std::string& bytes);
  bool WriteDefaultFile();
  bool EnsureFolder(const std::filesystem::path& dir);
  void CheckDataDir();
  void WriteFailed();

  Messages& messages_;
  SettingsPaths paths_;
  store::FileSystem* fs_;
  bool keepFile_ = false;  // the file could not be saved aside: it is never written
  PrinterCapture capture_;
  PrinterBlockBuffer template_;
  ConfigRec config_;
  LabelSetting label_;
  ReportSetting report_;
  int programIndex_ = kProgramIndex;
};

// Removes trailing separators, keeping a lone "/".
std::string WithoutTrailingSeparator(std::string path);

}  // namespace ligora::config
