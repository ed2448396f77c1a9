#pragma once
// The menu command "spelfördela" (Distribute) and ligora-cli's "draw": the counts, the dialog,
// the draw and its schedule file.
//
//   1. InitDistribution, then the dialog; refused or cancelled: nothing more.
//   2. The mask is read once, when its file exists. The output file is created (it stays a
//      temporary until the end); when it cannot be, "Kan inte öppna filen "…" för skrivning"
//      and nothing is drawn.
//   3. Stages A to G under the progress window; "avbryt" stops between two stages and writes
//      nothing. With `optimise`, the optimising stage follows (Optimise.h), its best count on a
//      line of the window; "avbryt" there keeps the best placement found and writes it.
//   4. With listUnplaced, the matches left in placeholders listed with their reasons
//      (Unplaced.h) for the caller to show; nothing else changes.
//   5. The schedule file written and closed: "Lottningsarbete tid (mmm:ss) …" in the status
//      line; or "Fel vid stänging av filen "…"" with any old file kept.
// Whatever happened, the output's folder becomes the remembered import/export folder.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/Clock.h"
#include "common/Messages.h"
#include "common/Progress.h"
#include "league/LeagueDb.h"
#include "scheduling/Draw.h"
#include "scheduling/DrawSetup.h"
#include "scheduling/Optimise.h"
#include "scheduling/ScheduleFile.h"
#include "scheduling/Unplaced.h"

namespace ligora::scheduling {

// TLottnDlgForm as the command sees it: shown on `lrec`; true when closed with OK, `lrec`
// then holds the choices (CheckDrawForm has passed).
class DrawDialog {
 public:
  virtual ~DrawDialog() = default;
  virtual bool Run(DrawSettings& lrec) = 0;
};

struct DrawContext {
  league::LeagueDb& db;
  Messages& messages;
  Progress& progress;
  Clock& clock;    // today's date in the file, the stopwatch
  Random& random;  // the program's is seeded from the clock; tests and the CLI give a seed
  ScheduleFiles& files;
  Clock* stopwatch = nullptr;  // the optimising stage's time limit; nullptr: `clock`
};

struct DrawOutcome {
  bool written = false;
  Draw::Counts counts;
  int64_t millis = 0;
  std::string outFile;
  std::string maskFile;  // the mask the draw used (its file existed); empty: none
  std::optional<OptimiseOutcome> optimised;            // when the optimising stage ran
  std::optional<std::vector<UnplacedMatch>> unplaced;  // listed when the dialog asked for it
};

// `folder`: in, the remembered import/export folder (empty: none); out, the output's folder.
DrawOutcome Distribute(DrawContext& ctx, DrawDialog& dialog, std::string& folder);

// "Lottningsarbete tid (mmm:ss) " and the time.
std::string DrawTimeText(int64_t millis);

// After a draw: a written schedule makes its mask (none when it had none) the one the match
// mover asks about; a draw that wrote nothing changes nothing.
void RememberDraw(DrawSession& session, const DrawOutcome& outcome);

// After a written draw (cp1252): how many matches got a play time and how many wait in
// placeholders, and that the play times show them only once the file is imported.
//   "38 matcher fick en speltid, 2 väntar i ändrtider ("Ändrtid…")."
//   "Speltiderna visar matcherna först när filen är importerad."
std::string AfterDrawText(const Draw::Counts& counts);

// The box after a written draw (caption "spelfördelning"): AfterDrawText, the file's name and
// "Importera filen nu?". True when answered Yes; No leaves the file for a later import. The
// status line is not touched (it keeps the time taken).
[[nodiscard]] bool OfferImport(UserPort& port, const DrawOutcome& outcome);

}  // namespace ligora::scheduling
