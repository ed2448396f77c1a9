#pragma once
// Match protocols: the score sheet the two teams fill in during a match, one sheet per match of
// every chosen play time, in one of three layouts (menu "matchprotokoll"):
//
//   layout      blocks x rows   member names in   column fractions c1 c2 c3 c4
//   Individual  5 x 7           blocks 1..4       0.06 0.42 0.78 0.89
//   Team        1 x 32          block 1           0.06 0.42 0.78 0.89
//   Club        4 x 8           blocks 1..4       0.12 0.45 0.78 0.89
//
// A sheet is a report of its own (title, competition heading, play time, match line, the two
// teams, the set blocks with the members, the result block, then the ruling drawn over the
// table); all sheets of a run follow each other in one document. Texts are cp1252.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "reports/LeagueReports.h"

namespace ligora::reports {

enum class ProtocolLayout { Individual, Team, Club };

// "protokoll-individuellt", "protokoll-lag", "protokoll-klubb".
const char* ProtocolName(ProtocolLayout l);
std::optional<ProtocolLayout> ProtocolByName(const std::string& name);

struct ProtocolShape {
  int blocks;
  int rows;
  int namedBlocks;                  // member names in blocks 1..namedBlocks
  std::array<double, 4> fractions;  // of the column width in characters: c1..c4
};
ProtocolShape ShapeOf(ProtocolLayout l);

// The character columns c1..c4 for a column of `chars` characters: round(chars * fraction).
std::array<int, 4> ProtocolColumns(ProtocolLayout l, int chars);

// The result as the result line prints it: home and away score right-aligned in 2 joined by
// " -- " when both are below 9999, else "   --".
std::string ProtocolResult(int16_t home, int16_t away);

// The pick list before a protocol run: the play times.
std::vector<PickStep> ProtocolPickSteps();

// Prints one sheet per match of the chosen play times (in the pick order) on `device`, all in
// one document. Stops when the job is cancelled. False when nothing was printed.
bool PrintMatchProtocols(ProtocolLayout l, ReportContext& ctx, const std::vector<int32_t>& times,
                         print::ReportWriter& w, const print::PrintSetting& setting,
                         QPagedPaintDevice* device, print::ReportProgress* progress = nullptr);

}  // namespace ligora::reports
