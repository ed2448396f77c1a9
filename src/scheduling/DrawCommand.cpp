#include "scheduling/DrawCommand.h"

#include <filesystem>
#include <optional>

#include "common/Cp1252.h"
#include "common/TextUtils.h"
#include "config/SettingsPaths.h"
#include "scheduling/DrawSetup.h"

namespace ligora::scheduling {
namespace {

std::string inQuotes(const std::string& path) {
  return "\"" + config::PathToAnsi(std::filesystem::path(path)) + "\"";
}

std::string folderOf(const std::string& path) {
  return std::filesystem::path(path).parent_path().string();
}

}  // namespace

std::string DrawTimeText(int64_t millis) {
  const int64_t seconds = millis / 1000;
  return "Lottningsarbete tid (mmm:ss) " + IntToStrS(seconds / 60, 3) + ":" +
         IntToStrZ(seconds % 60, 2);
}

DrawOutcome Distribute(DrawContext& ctx, DrawDialog& dialog, std::string& folder) {
  DrawOutcome outcome;
  if (!ctx.db.CompetitionOpen()) return outcome;
  Messages& messages = ctx.messages;
  Progress& progress = ctx.progress;

  DrawSettings lrec;
  std::vector<std::string> classNames;
  const bool ready =
      InitDistribution(ctx.db, messages, progress, DefaultOutputFolder(folder, ctx.db.dataDir()),
                       lrec, classNames) &&
      dialog.Run(lrec);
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
  std::optional<Mask> mask;
  if (!lrec.maskFile.empty() && ctx.files.Exists(lrec.maskFile))
    if (auto lines = ctx.files.ReadLines(lrec.maskFile)) mask = Mask::FromLines(std::move(*lines));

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
    if (draw.n() < 1) {
      messages.ShowMessageText(200,
                               ansi("Antal matcher mindre än en. Ingen spelfördelning möjlig!"));
      return outcome;
    }
    bool going = true;
    if (draw.n() > 1 && (going = stage("Sprider klassernas matcher"))) {
      draw.CountClassMatches();
      draw.SpreadClasses(ctx.random);
    }
    if (going && (going = stage("Fördelar matcherna på speltiderna"))) draw.AssignPlayTimes();
    if (going && (going = stage("Försöker fixa ändrtider"))) draw.Refine();
    if (!going || !stage("Skriver spelfördelningen")) {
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
  if (!closed) {
    messages.ShowMessageText(200, ansi("Fel vid stänging av filen ") + inQuotes(lrec.outFile));
    return outcome;
  }
  outcome.written = true;
  return outcome;
}

}  // namespace ligora::scheduling
