/*
 * Works out where the settings file and the user's document folders live, and converts paths to
 * and from the cp1252 text kept in the settings. FromEnvironment reads XDG variables and falls
 * back to the user-dirs.dirs file and then the home folder. Under builds the same layout below one
 * root.
 */
#include "config/SettingsPaths.h"

#include <cstdlib>
#include <fstream>

#include "common/Cp1252.h"

namespace ligora::config {
namespace {

// An unset variable and an empty one both give an empty string, so callers test only for empty.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// Falls back to /tmp when HOME is unset or empty.
std::filesystem::path Home() {
  std::string h = Env("HOME");
  return h.empty() ? std::filesystem::path("/tmp") : std::filesystem::path(h);
}

// XDG_DOCUMENTS_DIR="$HOME/Dokument" in user-dirs.dirs.
std::filesystem::path UserDirsDocuments(const std::filesystem::path& configHome) {
  // If the file cannot be opened, getline fails at once and an empty path is returned.
  std::ifstream in(configHome / "user-dirs.dirs");
  std::string line;
  const std::string key = "XDG_DOCUMENTS_DIR=";
  while (std::getline(in, line)) {
    // Skips every line that does not begin with the key.
    if (line.rfind(key, 0) != 0) continue;
    std::string v = line.substr(key.size());
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    // Example: "$HOME/Dokument" becomes "/Dokument" after the first five characters are cut, then
    // the relative path "Dokument", giving Home()/Dokument. Values that neither start with $HOME
    // nor are absolute are skipped, and the search goes on.
    if (v.rfind("$HOME", 0) == 0)
      return Home() / std::filesystem::path(v.substr(5)).relative_path();
    if (!v.empty() && v.front() == '/') return v;
  }
  return {};
}

}  // namespace

SettingsPaths SettingsPaths::FromEnvironment(std::string_view programFolder) {
  std::filesystem::path configHome = Env("XDG_CONFIG_HOME");
  // Relative values are ignored, as they are for XDG_DOCUMENTS_DIR below.
  if (configHome.empty() || !configHome.is_absolute()) configHome = Home() / ".config";
  std::filesystem::path documents = Env("XDG_DOCUMENTS_DIR");
  if (documents.empty() || !documents.is_absolute()) documents = UserDirsDocuments(configHome);
  if (documents.empty()) documents = Home() / "Documents";

  SettingsPaths p;
  const std::string folder(programFolder);
  p.settingsDir = configHome / folder;
  p.documentDir = documents / folder;
  // The file is named after the folder, so "LigoRW64" gives settingsDir/LigoRW64.P64.
  p.file = p.settingsDir / (folder + ".P64");
  return p;
}

SettingsPaths SettingsPaths::Under(const std::filesystem::path& root,
                                   std::string_view programFolder) {
  SettingsPaths p;
  const std::string folder(programFolder);
  p.settingsDir = root / "config" / folder;
  p.documentDir = root / "documents" / folder;
  p.file = p.settingsDir / (folder + ".P64");
  return p;
}

std::string PathToAnsi(const std::filesystem::path& p) {
  return utf8ToCp1252(p.string());
}

std::filesystem::path AnsiToPath(std::string_view cp1252) {
  return std::filesystem::path(cp1252ToUtf8(cp1252));
}

}  // namespace ligora::config
