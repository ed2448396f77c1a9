/*
 * Runs the draw command from start to finish. It reads the settings and class data of the open
 * competition and lets the dialog confirm them. It then runs the draw stages in a progress window,
 * checking between stages whether the user aborted, and writes the schedule lines to the chosen
 * file. Helper texts report the time taken and how many matches got a play time, and OfferImport
 * asks whether to import a file once it has been written.
 */
#include "scheduling/DrawCommand.h"

#include <filesystem>
#include <optional>

#include "common/Cp1252.h"
#include "common/TextUtils.h"
#include "config/SettingsPaths.h"
#include "scheduling/DrawSetup.h"
#include "scheduling/Optimise.h"

namespace ligora::scheduling {
namespace {

// The path goes through config::PathToAnsi before quoting, so messages show it in the ANSI code
// page.
std::string inQuotes(const std::string& path) {
  return "\"" + config::PathToAnsi(std::filesystem::path(path)) + "\"";
}

std::string folderOf(const std::string& path) {
  return std::filesystem::path(path).parent_path().string();
}

}  // namespace

// Only whole seconds count. For example, 125400 ms gives 125 seconds, shown as minute 2 and
// zero-padded second 05.
std::string DrawTimeText(int64_t millis) {
  const int64_t seconds = millis / 1000;
  return "Lottningsarbete tid (mmm:ss) " + IntToStrS(seconds / 60, 3) + ":" +
         IntToStrZ(seconds % 60, 2);
}

// Only a written draw updates the session. A written draw without a mask stores the outcome's
// empty maskFile.
void RememberDraw(DrawSession& session, const DrawOutcome& outcome) {
  if (outcome.written) session.lastMaskFile = outcome.maskFile;
}

std::string AfterDrawText(const Draw::Counts& counts) {
  // Matches that got a real play time are all matches minus those left in placeholders. The
  // singular form is used only for exactly one.
  const int32_t placed = counts.matches - counts.placeholderMatches;
  return std::to_string(placed) + (placed == 1 ? " match" : " matcher") +
         ansi(" fick en speltid, ") + std::to_string(counts.placeholderMatches) +
         ansi(" väntar i ändrtider (\"Ändrtid…\").\n") +
         ansi("Speltiderna visar matcherna först när filen är importerad.");
}

bool OfferImport(UserPort& port, const DrawOutcome& outcome) {
  // With no file written, the user is not asked and the result is false.
  if (!outcome.written) return false;
  const std::string text = AfterDrawText(outcome.counts) + "\n\n" + ansi("Filen: ") +
                           inQuotes(outcome.outFile) + "\n\n" + "Importera filen nu?";
  return port.showBox(BoxKind::Question, ansi("spelfördelning"), text) == Answer::Yes;
}

DrawOutcome Distribute(DrawContext& ctx, DrawDialog& dialog, std::string& folder) {
  DrawOutcome outcome;
  if (!ctx.db.CompetitionOpen()) return outcome;
  Messages& messages = ctx.messages;
  Progress& progress = ctx.progress;

  DrawSettings lrec;
  std::vector<std::string> classNames;
  // The dialog runs only when InitDistribution succeeded, because && short-circuits.
  const bool ready =
      InitDistribution(ctx.db, messages, progress, DefaultOutputFolder(folder, ctx.db.dataDir()),
                       lrec, classNames) &&
      dialog.Run(lrec);
  // The struct is declared before the first early return, so its destructor updates the caller's
  // folder on every later exit. It does so only when the dialog set an output file.
  struct Remember {  // the output's folder, however the command ends
    std::string& folder;
    const DrawSettings& lrec;
    ~Remember() {
      if (!lrec.outFile.empty()) folder = folderOf(lrec.outFile);
    }
  } remember{folder, lrec};
  if (!ready) return outcome;
  outcome.outFile = lrec.outFile;

  const DrawData data = ReadDrawData(ctx.db, lrec, classNames);
  const std::optional<Mask> mask = ReadMaskFile(ctx.files, lrec.maskFile);
  // maskFile is recorded only when a mask was actually read.
  if (mask) outcome.maskFile = lrec.maskFile;

  std::unique_ptr<LineWriter> out = ctx.files.Create(lrec.outFile);
  if (!out) {
    messages.ShowMessageText(
        200, ansi("Kan inte öppna filen ") + inQuotes(lrec.outFile) + ansi(" för skrivning"));
    return outcome;
  }

  TimeStamp today;
  today.refresh(ctx.clock);
  const int64_t start = ctx.clock.steadyMillis();
  bool closed = false;
  {
    ProgressScope window(progress, ansi("spelfördelning"), 5, true);
    progress.setLine(2, ansi("Spelfördelar till ") + inQuotes(lrec.outFile));
    // Shows the stage's line and returns false once the user has aborted.
    auto stage = [&](std::string_view utf8) {
      progress.setLine(3, ansi(utf8));
      return !progress.aborted();
    };

    Draw draw(lrec, data.classes, data.playTimes, mask ? &*mask : nullptr);
    draw.BuildMatchSequence([&](int32_t c) {
      progress.setLine(
          3, "Klasser antal:" + IntToStrS(c, 3) + " [" + IntToStrS(lrec.classCount, 3) + "]");
    });
    for (const std::string& w : draw.warnings()) messages.ShowMessageText(200, w);
    // Without a match nothing is written, and outcome.written stays false.
    if (draw.n() < 1) {
      messages.ShowMessageText(200,
                               ansi("Antal matcher mindre än en. Ingen spelfördelning möjlig!"));
      return outcome;
    }
    bool going = true;
    // Stages B and C run only when there is more than one match, as in Draw::Run.
    if (draw.n() > 1 && (going = stage("Sprider klassernas matcher"))) {
      draw.CountClassMatches();
      draw.SpreadClasses(ctx.random);
    }
    // Each later stage runs only while every earlier check passed, so one abort stops all the
    // rest.
    if (going && (going = stage("Fördelar matcherna på speltiderna"))) draw.AssignPlayTimes();
    if (going && (going = stage("Försöker fixa ändrtider"))) draw.Refine();
    // "avbryt" while optimising keeps the best placement found and writes it.
    bool optimiseCancelled = false;
    if (going && lrec.optimise && (going = stage("Optimerar placeringen"))) {
      Clock& stopwatch = ctx.stopwatch ? *ctx.stopwatch : ctx.clock;
      outcome.optimised =
          OptimiseDraw(draw, stopwatch, ctx.random, [&](int32_t best, int32_t bound) {
            progress.setLine(4, ansi("bästa hittills: ") + std::to_string(best) +
                                    ansi(" matcher i ändrtider (minst ") + std::to_string(bound) +
                                    ")");
            return !progress.aborted();
          });
      optimiseCancelled = outcome.optimised->cancelled;
    }
    // A cancelled optimisation skips the final abort check, so the best placement found is still
    // written.
    if (!going || (!optimiseCancelled && !stage("Skriver spelfördelningen"))) {
      messages.ShowMessageText(0, ansi("Spelfördelningen avbröts. Ingen fil skriven."));
      return outcome;
    }

    outcome.counts = draw.counts();
    if (lrec.listUnplaced)
      outcome.unplaced = ListUnplaced(
          draw.result(), data.classes,
          {draw.settings().gamesPerTime, draw.settings().onePerDate, mask ? &*mask : nullptr});
    const ScheduleHeader header{ctx.db.info().Arr(), ctx.db.info().Tvl(), today.dateTimeText(13)};
    bool wrote = true;
    for (const std::string& line :
         ScheduleLines(header, draw.result(), draw.n(), draw.settings(), mask ? &*mask : nullptr))
      wrote = wrote && out->WriteLine(line);
    closed = wrote && out->Close();
  }
  outcome.millis = ctx.clock.steadyMillis() - start;
  messages.ShowMessageText(0, DrawTimeText(outcome.millis));
  // A failed write or close is reported after the time message, and written stays false.
  if (!closed) {
    messages.ShowMessageText(200, ansi("Fel vid stänging av filen ") + inQuotes(lrec.outFile));
    return outcome;
  }
  outcome.written = true;
  return outcome;
}

}  // namespace ligora::scheduling
