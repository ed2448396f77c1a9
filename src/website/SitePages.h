#pragma once
// The pages of a published website, the style sheet and liga.json, rendered from a SiteModel.
//
// HTML5 in UTF-8 with lang="sv"; one style sheet (stil.css) for a phone 360 px wide, a desktop
// and paper; tables with their headers marked as headers; no script. Every text of the league
// is escaped (& < > " '), and control characters become blanks, so a name shows as typed.
// Internal links are relative, so the folder can be served from anywhere.
#include <string>
#include <string_view>

#include "common/Clock.h"
#include "website/SiteModel.h"

namespace ligora::website {

// A text of the league (cp1252) as escaped UTF-8 HTML text.
std::string Html(std::string_view cp1252);
// A text of the league (cp1252) as a JSON string, quotes included.
std::string JsonString(std::string_view cp1252);

std::string StyleSheet();
// The start page: competition, organiser, the classes, when the site last changed.
std::string IndexPage(const SiteModel& m, const LocalDateTime& published);
// A class: standings, the schedule with results by play time, the matches left.
std::string ClassPage(const SiteModel& m, int klass);
// A team: its matches and the link to its calendar.
std::string TeamPage(const SiteModel& m, int team);
// liga.json (fields in src/website/README.md).
std::string LeagueJson(const SiteModel& m, const LocalDateTime& published);

}  // namespace ligora::website
