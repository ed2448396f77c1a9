/*
 * Prepares a draw and checks its dialog. InitDistribution counts the open competition's classes,
 * teams, matches and real play times into a fresh DrawSettings, and refuses the draw with one
 * message box. FormFromSettings fills the dialog from those settings, and CoupleFromTimes and
 * CoupleFromGames keep its two counts consistent as either is edited. CheckDrawForm copies the
 * form back into the settings and validates it. ReadDrawData then collects, for each stored class
 * entry, its teams in class-and-number order, along with the real play times the stages fill.
 */
#include "scheduling/DrawSetup.h"

#include <algorithm>
#include <optional>

#include "common/Cp1252.h"
#include "common/TextUtils.h"
#include "league/Records.h"
#include "results/LeagueTeamSource.h"
#include "results/TeamList.h"

namespace ligora::scheduling {
namespace {

using league::FileKind;

// Rounds up, and a divisor of zero or less gives 0. Example: 38 matches over 4 play times gives
// (38 + 3) / 4 = 10.
int32_t ceilDiv(int32_t a, int32_t b) {
  return b <= 0 ? 0 : (a + b - 1) / b;
}

// A whole number as typed (blanks around allowed); nullopt for anything else. Large numbers
// are capped, so they still compare as too large.
std::optional<int64_t> wholeNumber(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  // Only blanks are trimmed; a tab or any other character left in the text makes the parse fail.
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  const bool negative = text.front() == '-';
  // A lone sign leaves nothing to read and gives nullopt; "-5" gives -5, which the dialog's checks
  // then reject as less than 1.
  if (negative || text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  int64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    // Capping at every digit keeps v from overflowing: "99999999999" gives INT32_MAX, which still
    // compares above kMaxTimes and kMaxGamesPerTime.
    v = std::min<int64_t>(v * 10 + (c - '0'), INT32_MAX);
  }
  return negative ? -v : v;
}

}  // namespace

std::string DefaultOutputFolder(const std::string& remembered, const std::string& dataDir) {
  std::string folder = remembered.empty() ? dataDir : remembered;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

int32_t RealPlayTimeCount(league::LeagueDb& db) {
  int32_t count = 0, ref = 0;
  // Walks every play-time record from the start, skipping the placeholders an imported schedule
  // left.
  db.ResetWalk(league::FileKind::Game);
  while (db.FindGame(league::kNextKey, "", ref))
    if (!league::IsPlaceholderTime(db.game().DateTid())) ++count;
  return count;
}

bool InitDistribution(league::LeagueDb& db, Messages& messages, Progress& progress,
                      const std::string& folder, DrawSettings& lrec,
                      std::vector<std::string>& classNames) {
  std::string message;
  {
    // The window lives only in this block, so it is closed before any refusal box is shown below.
    ProgressScope window(progress, "", 4, false);
    progress.setLine(2, "Initierar variabler!");
    lrec = DrawSettings{};
    lrec.maxClasses = kMaxClasses;
    lrec.maxTeams = kMaxTeams;
    lrec.maxTimes = kMaxTimes;
    lrec.maxGamesPerTime = kMaxGamesPerTime;
    // The root folder already ends in a separator, so it gives "/SPELDAG.LOT"; an empty folder
    // gives the bare name.
    lrec.outFile = (folder.empty() || folder == "/" ? folder : folder + "/") +
                   std::string(kDefaultScheduleName);
    // Both start at the real play-time count; timeCount is the one the dialog edits and
    // CheckDrawForm overwrites.
    lrec.registeredTimes = lrec.timeCount = RealPlayTimeCount(db);
    classNames.clear();

    if (db.UsedRecs(FileKind::KV) < 1) {
      message = "Inga deltagande lag finns";
    } else if (db.UsedRecs(FileKind::Klass) < 1) {
      message = "Inga klasser finns";
    } else {
      const int32_t total = db.UsedRecs(FileKind::Klass);
      int32_t walked = 0;
      int32_t ref = 0;
      db.ResetWalk(league::FileKind::Klass);
      while (db.FindKlass(league::kNextKey, "", ref)) {
        ++walked;
        progress.setLine(3, "Antal " + std::to_string(walked) + " [" + std::to_string(total) + "]");
        const league::KlassRec& k = db.klass();
        // Teams and matches are summed over every class, including those past kMaxClasses, so the
        // totals stay true when the class limit is exceeded.
        lrec.teamCount += k.lagCount();
        lrec.gameCount += k.GameCount0();
        // The walk goes on after an oversized class; each one found replaces the message, and a
        // class-count overflow below replaces it again, so the box shows only the last of these.
        if (k.lagCount() > kMaxClassTeams)
          message = "maxantalet " + IntToStrS(k.lagCount(), 3) + " [" +
                    IntToStrS(kMaxClassTeams, 3) + "] i klassen \"" + k.Bet() +
                    ansi("\" överskridet");
        // Entries past kMaxClasses are counted but neither stored nor named, so classNames never
        // holds more than kMaxClasses names.
        if (walked > kMaxClasses) continue;
        // Entries are stored from index 1, following the walk count; the last field keeps the
        // class record's reference, which ReadDrawData uses to select the class.
        lrec.classes[static_cast<size_t>(walked)] = {k.lagCount(), k.GameCount0(), 0, ref};
        classNames.push_back(k.Bet());
      }
      lrec.classCount = walked;
      // The draw's arrays hold 10 classes and 4800 matches.
      if (walked > kMaxClasses)
        message = "maxantalet " + IntToStrS(walked, 3) + " [" + IntToStrS(kMaxClasses, 3) +
                  ansi("] klasser överskridet");
    }
    if (lrec.gameCount >= 1) {
      // With no real play time, one match per play time is proposed: 38 matches give 38 play times
      // of 1; with 4 play times they give 10 per play time.
      if (lrec.timeCount == 0) lrec.timeCount = lrec.gameCount;
      lrec.gamesPerTime = ceilDiv(lrec.gameCount, lrec.timeCount);
    }
    // The match checks speak only when nothing else went wrong, so a competition without classes
    // reports that first.
    if (message.empty() && lrec.gameCount < 1) message = ansi("Antal matcher mindre än en");
    if (message.empty() && lrec.gameCount > kMaxMatches)
      message = "maxantalet " + IntToStrS(lrec.gameCount, 4) + " [" + IntToStrS(kMaxMatches, 4) +
                ansi("] matcher överskridet");
    lrec.roundOrder = 1;
    lrec.homeAway = 1;
    lrec.onePerDate = 1;
    lrec.refineSteps = 2;
  }
  if (message.empty()) return true;
  messages.ShowMessageText(200, message + ansi(". Ingen spelfördelning möjlig!"));
  return false;
}

DrawData ReadDrawData(league::LeagueDb& db, const DrawSettings& lrec,
                      const std::vector<std::string>& classNames) {
  DrawData data;
  {
    LeagueTeamSource source(db);
    TeamListBuilder builder(db.messages());
    for (int32_t c = 1; c <= std::min(lrec.classCount, kMaxClasses); ++c) {
      DrawClass dc;
      // A class entry without a name in classNames keeps an empty name rather than failing.
      if (static_cast<size_t>(c) <= classNames.size())
        dc.name = classNames[static_cast<size_t>(c - 1)];
      std::vector<int32_t> recs;
      builder.BuildTeamList(
          source, {lrec.classes[static_cast<size_t>(c)].classNdx, SortKind::kClassAndNumber}, recs);
      for (int32_t rec : recs)
        if (auto team = source.readTeam(rec)) {
          dc.teamNumbers.push_back(team->iSNr);
          dc.teamNames.push_back(league::PrintedName(team->klubb, db.info().gemen()));
        }
      data.classes.push_back(std::move(dc));
    }
  }
  int32_t ref = 0;
  db.ResetWalk(league::FileKind::Game);
  // Same walk and filter as RealPlayTimeCount, so playTimes has registeredTimes entries when the
  // database has not changed since InitDistribution.
  while (db.FindGame(league::kNextKey, "", ref))
    if (!league::IsPlaceholderTime(db.game().DateTid()))
      data.playTimes.push_back({db.game().DateTid(), db.game().Chief()});
  return data;
}

DrawForm FormFromSettings(const DrawSettings& lrec) {
  DrawForm f;
  f.timeCount = std::to_string(lrec.timeCount);
  f.gamesPerTime = std::to_string(lrec.gamesPerTime);
  f.onePerDate = lrec.onePerDate != 0;
  f.refineSteps = std::to_string(lrec.refineSteps);
  f.roundOrder = lrec.roundOrder;
  f.homeAway = lrec.homeAway;
  f.maskFile = lrec.maskFile;
  f.outFile = lrec.outFile;
  f.optimise = lrec.optimise;
  f.listUnplaced = lrec.listUnplaced;
  return f;
}

TimesAndGames CoupleFromTimes(int32_t gameCount, int32_t timeCount) {
  // The edited count is clamped, the other is derived from it, then the edited one is recomputed
  // so no play time is left empty: 38 matches and 12 play times give 4 per play time, then 10 play
  // times.
  const int32_t p = std::clamp(timeCount, 1, kMaxTimes);
  const int32_t g = std::clamp(ceilDiv(gameCount, p), 1, kMaxGamesPerTime);
  return {std::clamp(ceilDiv(gameCount, g), 1, kMaxTimes), g};
}

TimesAndGames CoupleFromGames(int32_t gameCount, int32_t gamesPerTime) {
  const int32_t g = std::clamp(gamesPerTime, 1, kMaxGamesPerTime);
  // Mirrors CoupleFromTimes: 38 matches at 16 per play time give 3 play times, then 13 per play
  // time. Zero matches give 1 and 1.
  const int32_t p = std::clamp(ceilDiv(gameCount, g), 1, kMaxTimes);
  return {p, std::clamp(ceilDiv(gameCount, p), 1, kMaxGamesPerTime)};
}

FormCheck CheckDrawForm(const DrawForm& form, DrawSettings& lrec, DrawSession& session,
                        Messages& messages, ScheduleFiles& files) {
  const std::optional<int64_t> times = wholeNumber(form.timeCount);
  const std::optional<int64_t> games = wholeNumber(form.gamesPerTime);
  // Every field is copied into lrec before any check, so lrec holds the form's values even when
  // the check fails; text that is not a whole number is stored as 0.
  lrec.timeCount = static_cast<int32_t>(times.value_or(0));
  lrec.gamesPerTime = static_cast<int32_t>(games.value_or(0));
  lrec.onePerDate = form.onePerDate ? 1 : 0;
  // Refine steps are never refused: unreadable text becomes 0 and anything outside
  // 0..kMaxRefineSteps is clamped.
  lrec.refineSteps = static_cast<int32_t>(
      std::clamp<int64_t>(wholeNumber(form.refineSteps).value_or(0), 0, kMaxRefineSteps));
  lrec.roundOrder = form.roundOrder;
  lrec.homeAway = form.homeAway;
  lrec.maskFile = form.maskFile;
  lrec.outFile = form.outFile;
  lrec.optimise = form.optimise;
  lrec.listUnplaced = form.listUnplaced;

  auto fail = [&](std::string_view utf8, DrawControl focus) {
    messages.beep();
    return FormCheck{false, ansi(utf8), focus};
  };
  // The too-large checks come first, so a number over a limit is reported as too large rather than
  // reaching the at-least-1 checks.
  if (games && *games > kMaxGamesPerTime)
    return fail("Antal matcher per speltid är för stort. Flera speltider!", DrawControl::Edit8);
  if (times && *times > kMaxTimes)
    return fail("Antal speltider är för stort. Minska matcher/speltid", DrawControl::Edit10);
  if (!games || *games < 1)
    return fail("Antal matcher per speltid måste vara minst 1.", DrawControl::Edit10);
  if (!times || *times < 1) return fail("Antal speltider måste vara minst 1.", DrawControl::Edit8);
  if (form.outFile.empty())
    return fail("Filnamn för import/exportfil måste anges.", DrawControl::BnUtfil);
  // The question is asked only for a name other than the last one accepted. A name that passes is
  // remembered whether or not its file existed, so a file this draw later writes under that name
  // is overwritten without asking again.
  if (form.outFile != session.lastConfirmedOut) {
    // The box appears only for an existing file; any answer but Yes refuses the name and leaves
    // lastConfirmedOut unchanged.
    if (files.Exists(form.outFile) &&
        messages.ShowMessageText(100, ansi("Filnamnet existerar redan. Skriva över")) !=
            Answer::Yes)
      return fail("Ändra filnamnet för import/exportfil.", DrawControl::BnUtfil);
    session.lastConfirmedOut = form.outFile;
  }
  return {true, {}, DrawControl::None};
}

}  // namespace ligora::scheduling
