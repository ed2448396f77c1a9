#pragma once
// "publicera webbplats": the open competition as a static website in a folder (pages, style
// sheet, liga.json and each team's calendar), for any web server or file host. The menu item
// and `ligora-cli publish N KATALOG` run this.
//
// Reads the competition after building the standings (which writes places and class winners,
// as the results table does), builds the SiteModel and writes through WriteSite: each file
// whole through a temporary and a rename, only the files whose bytes changed, the files of
// teams and classes that are gone removed, nothing else in the folder touched. A progress
// window with Cancel runs over the files; Cancel leaves the folder as it was.
#include <string>

#include "common/Clock.h"
#include "common/Messages.h"
#include "common/Progress.h"
#include "league/LeagueDb.h"
#include "store/FileSystem.h"
#include "website/SiteModel.h"
#include "website/SiteWriter.h"

namespace ligora::website {

struct PublishRequest {
  std::string dir;       // an existing folder, UTF-8
  bool leaders = false;  // leaders' names on the pages (off by default)
  int calendarMinutes = 90;
};

struct PublishResult {
  WriteOutcome outcome;
  int pages = 0;        // files of the site (pages, calendars, style sheet, liga.json)
  std::string message;  // cp1252: the closing line, or why nothing was published
  bool ok() const { return outcome.ok(); }
};

// The reports the site is built from: every class, team and play time of the open competition
// in the pick lists' orders. Builds the standings (writes places and class winners).
SiteReports BuildSiteReports(league::LeagueDb& db, Messages& messages);

// Publishes the open competition. The closing line on success: "webbplatsen publicerad: N
// filer skrivna, M oförändrade" (", K borttagna" when files were removed).
[[nodiscard]] PublishResult PublishSite(league::LeagueDb& db, Messages& messages,
                                        Progress& progress, Clock& clock,
                                        const PublishRequest& request,
                                        store::FileSystem& fs = store::RealFileSystem());

// The closing line of a publication that wrote the site.
std::string ClosingLine(const WriteOutcome& o);

}  // namespace ligora::website
