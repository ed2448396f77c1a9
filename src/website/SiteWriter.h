#pragma once
// Writes the files of a published website into a folder, for any web server or file host.
//
// Rules that always hold:
//   - Every file is written to a temporary beside it ("NAME.ligora-tmp"), synced and renamed
//     over its name: a reader or a crash sees the old file or the new one, whole.
//   - All temporaries are written before the first rename. A failure or a cancel before that
//     point removes them and leaves the folder as it was (the earlier publication working).
//   - A file whose bytes would not change is not written (nor its time stamp touched).
//   - The manifest ".ligora-webbplats" lists the files the publication wrote, with the time at
//     which each last changed. Only files named in it, that also have one of the site's own
//     names (IsSiteFileName), are ever removed: files of teams or classes that are gone.
//     Nothing else in the folder is touched. Before anything is renamed the manifest lists old
//     and new names, so a publication cut short still knows every file it may have written.
//   - A file that shows the publication time (index page, liga.json) shows the time of the
//     last publication that changed something, so publishing again unchanged writes nothing;
//     any other file is rendered with the time of its own last change (a calendar's DTSTAMP).
#include <functional>
#include <string>
#include <vector>

#include "common/Clock.h"
#include "store/FileSystem.h"

namespace ligora::website {

inline constexpr const char* kManifestName = ".ligora-webbplats";
inline constexpr const char* kTempSuffix = ".ligora-tmp";

struct SiteFile {
  std::string name;  // in the folder, ASCII, one of IsSiteFileName's
  // The bytes for a publication time.
  std::function<std::string(const LocalDateTime& stamp)> render;
  bool showsPublication = false;  // changes whenever any other file does
};

// The names a publication writes: index.html, liga.json, stil.css, klass-SLUG.html (lower-case
// letters, digits and '-'), lag-NNNN.html and lag-NNNN.ics.
bool IsSiteFileName(const std::string& name);

struct WriteOutcome {
  int written = 0;    // files written (new or changed)
  int unchanged = 0;  // files whose bytes were the same
  int removed = 0;    // files of an earlier publication that are gone now
  bool cancelled = false;
  std::string error;  // cp1252; empty when the site was written
  bool ok() const { return error.empty() && !cancelled; }
};

// Called after each file is prepared (done of total); false cancels.
using WriteStep = std::function<bool(int done, int total)>;

// Writes `files` into the existing folder `dir`. `now` is this publication's time.
[[nodiscard]] WriteOutcome WriteSite(store::FileSystem& fs, const std::string& dir,
                                     const std::vector<SiteFile>& files, const LocalDateTime& now,
                                     const WriteStep& step = {});

// "YYYY-MM-DD HH:MM:SS".
std::string StampText(const LocalDateTime& t);

}  // namespace ligora::website
