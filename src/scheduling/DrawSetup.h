#pragma once
// Before a draw: what the open competition holds (InitDistribution), the rules of the dialog
// TLottnDlgForm ("spelfördelning") and the data the stages read.
//
// InitDistribution refuses a draw, with one box ending ". Ingen spelfördelning möjlig!", when
// there is no team, no class, fewer than one match, a class of more than 16 teams, more than
// 10 classes or more than 4800 matches. The dialog's OK checks, in this order, stopping at the
// first failure (its text in the status bar, a beep, the focus on the control named):
//   1. gamesPerTime > 16                          -> Edit8
//   2. timeCount > 4800                           -> Edit10
//   3. gamesPerTime not a whole number of 1 or more -> Edit10
//   4. timeCount not a whole number of 1 or more    -> Edit8
//   5. no output file                             -> bnUtfil
//   6. an output file that exists and has not been confirmed while the program runs: the
//      question "Filnamnet existerar redan. Skriva över"; No -> bnUtfil
#include <cstdint>
#include <string>
#include <vector>

#include "common/Messages.h"
#include "common/Progress.h"
#include "league/LeagueDb.h"
#include "scheduling/Draw.h"
#include "scheduling/ScheduleFile.h"

namespace ligora::scheduling {

// The file name of a new schedule.
inline constexpr std::string_view kDefaultScheduleName = "SPELDAG.LOT";

// The folder of the default output: the remembered import/export folder, or the data directory
// when none is remembered; without trailing separators.
std::string DefaultOutputFolder(const std::string& remembered, const std::string& dataDir);

// The play times a draw may use: every play-time record but the placeholders ("Ändrtid…") that
// the import of an earlier schedule file stored. A new draw neither counts them nor fills them.
int32_t RealPlayTimeCount(league::LeagueDb& db);

// Counts the open competition into a fresh `lrec` with the dialog's defaults and the default
// output file in `folder`; `classNames` gets the class entries' names. False, after showing
// why, when no draw is possible.
bool InitDistribution(league::LeagueDb& db, Messages& messages, Progress& progress,
                      const std::string& folder, DrawSettings& lrec,
                      std::vector<std::string>& classNames);

// What the stages read: per class entry its teams' numbers (ascending) and names, and the real
// play times in key order (no placeholder).
struct DrawData {
  std::vector<DrawClass> classes;
  std::vector<PlayTimeRecord> playTimes;
};
DrawData ReadDrawData(league::LeagueDb& db, const DrawSettings& lrec,
                      const std::vector<std::string>& classNames);

// ---- The dialog TLottnDlgForm

enum class DrawControl { None, Edit8, Edit10, BnUtfil };

// Its editable controls as the user left them.
struct DrawForm {
  std::string timeCount;      // Edit8
  std::string gamesPerTime;   // Edit10
  bool onePerDate = true;     // CheckBox1
  std::string refineSteps;    // Edit9 (UpDown1 0..10)
  int32_t roundOrder = 1;     // RadioGroup1, item + 1
  int32_t homeAway = 1;       // RadioGroup2, item + 1
  std::string maskFile;       // Edit7
  std::string outFile;        // Edit6
  bool optimise = false;      // "optimera placeringen"
  bool listUnplaced = false;  // cbListUnplaced "lista ej placerade matcher"
};

// FormCreate: the controls filled from Lrec.
DrawForm FormFromSettings(const DrawSettings& lrec);

// Edit8Change and Edit10Change: the other value follows so that play times times matches per
// play time cover every match; both stay within their up-downs (1..4800, 1..16).
struct TimesAndGames {
  int32_t timeCount = 0;
  int32_t gamesPerTime = 0;
  bool operator==(const TimesAndGames&) const = default;
};
TimesAndGames CoupleFromTimes(int32_t gameCount, int32_t timeCount);
TimesAndGames CoupleFromGames(int32_t gameCount, int32_t gamesPerTime);

// Kept while the program runs: the output file last confirmed, so the overwrite question is
// asked once per name.
struct DrawSession {
  std::string lastConfirmedOut;
  std::string lastMaskFile;  // the mask of the schedule written last (RememberDraw)
};

// okButtonClick: stores the form into `lrec` and checks it (order above). False with the
// error and the control to focus; the beep has sounded.
struct FormCheck {
  bool ok = false;
  std::string error;  // cp1252
  DrawControl focus = DrawControl::None;
};
FormCheck CheckDrawForm(const DrawForm& form, DrawSettings& lrec, DrawSession& session,
                        Messages& messages, ScheduleFiles& files);

}  // namespace ligora::scheduling
