#pragma once
// ligora.ini: the program's own settings beside LigoRW64.P64, which keeps its fixed size and
// layout. A UTF-8 text of "key=value" lines; lines starting with "#" or ";" are remarks.
//
// Reading never fails: a missing file, an unreadable line or a value out of range gives the
// default of that key. Writing keeps every line it does not own (keys of a later version,
// remarks) and replaces the file whole (DurableFile.h), so a crash leaves the old or the new.
//
// Keys:
//   kalender_minuter  length of a match in the team calendars, 1..1440 minutes (default 90)
//   webbplats_katalog the folder "publicera webbplats" last wrote into (UTF-8; default none)
//   webbplats_ledare  1: the published pages show leaders' names (default 0)
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "store/FileSystem.h"

namespace ligora::config {

struct SettingsPaths;

inline constexpr char kLigoraIniName[] = "ligora.ini";
inline constexpr int kDefaultCalendarMinutes = 90;
inline constexpr int kMaxCalendarMinutes = 24 * 60;

class LigoraIni {
 public:
  // The file beside the settings file.
  static std::filesystem::path PathIn(const SettingsPaths& paths);
  // The file's values; defaults for whatever is missing or damaged.
  static LigoraIni Load(const std::filesystem::path& file);
  // The whole file; 0 or the errno of the failed step.
  int Save(const std::filesystem::path& file,
           store::FileSystem& fs = store::RealFileSystem()) const;

  int calendarMinutes() const;
  // Values outside 1..1440 are refused (false, nothing changed).
  bool setCalendarMinutes(int minutes);

  std::string publishFolder() const;
  void setPublishFolder(const std::string& utf8);
  bool publishLeaders() const;
  void setPublishLeaders(bool on);

  // The text Save writes.
  std::string Text() const;

 private:
  // Every line as read, in order; a key's value is the last line that sets it.
  std::vector<std::string> lines_;
  std::string value(const std::string& key) const;
  void set(const std::string& key, const std::string& value);
};

// A length of a match in minutes, 1..1440, digits only (a sign or anything after is refused).
bool ParseMinutes(const std::string& text, int& out);

}  // namespace ligora::config
