#pragma once
// Where the settings file and the user's documents live.
#include <filesystem>
#include <string>
#include <string_view>

namespace ligora::config {

inline constexpr char kProgramFolderName[] = "LigoRW64";

struct SettingsPaths {
  std::filesystem::path settingsDir;  // $XDG_CONFIG_HOME/LigoRW64
  std::filesystem::path documentDir;  // <documents>/LigoRW64
  std::filesystem::path file;         // settingsDir/LigoRW64.P64

  std::filesystem::path textDir() const { return documentDir / "text"; }
  std::filesystem::path dataDir() const { return documentDir / "data"; }

  // From the environment: XDG_CONFIG_HOME (else ~/.config); the documents folder from
  // XDG_DOCUMENTS_DIR, else the user-dirs.dirs entry, else ~/Documents.
  static SettingsPaths FromEnvironment(std::string_view programFolder = kProgramFolderName);
  // All below one folder, for tests and tools: root/config and root/documents.
  static SettingsPaths Under(const std::filesystem::path& root,
                             std::string_view programFolder = kProgramFolderName);
};

// A file-system path (UTF-8 on this platform) as the cp1252 text the settings store, and back.
std::string PathToAnsi(const std::filesystem::path& p);
std::filesystem::path AnsiToPath(std::string_view cp1252);

}  // namespace ligora::config
