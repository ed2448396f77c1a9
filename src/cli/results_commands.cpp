/*
 * Adds the standings, results and result commands, each on one competition that LeagueSession
 * opens. standings finds a class by name or record number and builds its team list in standings
 * order, which stores places and the winner. It then prints each team's row and, below the table,
 * the standings rules when they are not the default. results prints every slot of every play time
 * as the result grid shows it. result loads one play time into the result editor and copies the
 * grid's current score columns. It replaces the scores of one slot and saves through the editor's
 * own check.
 */
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/LeagueSession.h"
#include "common/Cp1252.h"
#include "common/TextUtils.h"
#include "league/LeagueDb.h"
#include "results/LeagueTeamSource.h"
#include "results/ResultEntry.h"
#include "results/StandingsRules.h"
#include "results/TeamList.h"
#include "results/TeamStatistics.h"

namespace ligora::cli {
namespace {

using league::FileKind;

// One to six ASCII digits, so std::stoi cannot overflow; signs and empty text fail. The range is
// inclusive.
bool parseNumber(const std::string& s, int32_t lo, int32_t hi, int32_t& out) {
  if (s.empty() || s.size() > 6 || s.find_first_not_of("0123456789") != std::string::npos)
    return false;
  out = std::stoi(s);
  return out >= lo && out <= hi;
}

// The class named `name` (any case), else the class with that record number.
int32_t findClass(league::LeagueDb& db, const std::string& name) {
  // Matching ignores case through UpperSwe on the cp1252 form. A class named "3" is found by name
  // before record 3 is tried.
  const std::string wanted = UpperSwe(utf8ToCp1252(name));
  // Class records are searched from 1, so record 0 is never matched by name or by number.
  const int32_t last = db.FileLen(FileKind::Klass) - 1;
  for (int32_t rec = 1; rec <= last; ++rec) {
    const std::optional<league::KlassRec> k = db.Klass(rec);
    if (k && UpperSwe(k->Bet()) == wanted) return rec;
  }
  int32_t rec = 0;
  // Only when no name matches is the text read as a record number in 1..last, and that record must
  // be readable.
  if (parseNumber(name, 1, last, rec) && db.Klass(rec)) return rec;
  return 0;
}

void printPending(Context& ctx) {
  if (!ctx.messages.myMsg().empty()) ctx.err << U8(ctx.messages.myMsg()) << '\n';
}

// The class's standings, built (places and winner stored) and printed.
int printStandings(Context& ctx, league::LeagueDb& db, const std::string& className) {
  const int32_t cls = findClass(db, className);
  if (cls == 0) {
    ctx.err << "klassen finns inte: " << className << '\n';
    return 1;
  }
  TeamListBuilder builder(ctx.messages);
  std::vector<int32_t> list;
  bool ok;
  {
    LeagueTeamSource source(db);
    // The build result is kept, but the rows it produced are printed even on failure. The message
    // follows at the end, with exit 1.
    ok = builder.BuildTeamList(source, {cls, SortKind::kStandings}, list);
  }
  for (int32_t rec : list) {
    const std::optional<league::KVRec> read = db.Team(rec);
    // Team records that cannot be read are left out of the table.
    if (!read) continue;
    const league::KVRec& t = *read;
    // Columns: place, team number, club, games, won, drawn, lost, the two goal totals and points.
    ctx.out << t.Plats() << '\t' << t.iSNr() << '\t' << U8(t.Klubb()) << '\t' << t.nGames() << '\t'
            << t.nWon() << '\t' << t.nSame() << '\t' << t.nLost() << '\t' << t.nV() << '\t'
            << t.nL() << '\t';
    if (t.nPoints() <= kMaxPoints) ctx.out << t.nPoints();  // none yet: empty
    ctx.out << '\n';
  }
  // The rules under the table when they are not the default.
  const StandingsRulesLoad rules =
      LoadStandingsRules(db.isam().fileSystem(), db.dataDir(), db.CurrentCompetition());
  if (!rules.problem.empty()) ctx.err << U8(rules.problem) << '\n';
  if (const std::string line = StandingsRulesLine(rules.rules); !line.empty())
    ctx.out << U8(line) << '\n';
  if (!ok) printPending(ctx);
  return ok ? 0 : 1;
}

int standingsCommand(Context& ctx, const std::vector<std::string>& args) {
  int32_t competition = 0;
  if (args.size() != 2 || !parseNumber(args[0], 1, league::kMaxCompetitions, competition)) {
    ctx.err << "användning: standings N KLASS (N = tävling 1.." << league::kMaxCompetitions
            << ")\n";
    return 2;
  }
  LeagueSession session(ctx);
  // When the competition cannot be opened, standings returns 1 and no class is looked up.
  const int rc = session.openCompetition(competition) ? printStandings(ctx, session.db(), args[1]) : 1;
  return rc;
}

// The play time whose key is `utf8`, as stored; 0 (and said so) when there is none.
int32_t findPlayTime(Context& ctx, league::LeagueDb& db, const std::string& utf8) {
  const std::string key = utf8ToCp1252(utf8);
  int32_t ref = 0;
  // The round trip to cp1252 must give back the same text, and the key must not be empty, before
  // the play time is searched.
  if (cp1252ToUtf8(key) == utf8 && !key.empty() && db.FindGame(league::kFindKey, key, ref))
    return ref;
  ctx.err << "speltiden finns inte: " << utf8 << '\n';
  return 0;
}

// Every slot of every play time as the result grid shows it.
int resultsCommand(Context& ctx, const std::vector<std::string>& args) {
  int32_t n = 0;
  if (!ParseCompetition(args, ctx, n)) return 2;
  LeagueSession session(ctx);
  if (!session.openCompetition(n)) return 1;
  league::LeagueDb& db = session.db();
  Progress progress(ctx.messages);
  // Play times come in the order ListPlayTimes gives them, and one that cannot be read is skipped.
  for (const PlayTimeItem& item : ListPlayTimes(db, progress)) {
    const std::optional<league::GameRec> read = db.Game(item.rec);
    if (!read) continue;
    const league::GameRec& g = *read;
    const SlotNames names = ReadSlotNames(db, g);
    // Every row from 1 to kMaxGamesPerTime is printed. A row without a match has only the play
    // time and the row number.
    for (int row = 1; row <= league::kMaxGamesPerTime; ++row) {
      ctx.out << U8(item.text) << '\t' << row;
      if (SlotHasMatch(g, row)) {
        const league::TMatchSlot s = g.G(row);
        ctx.out << '\t' << s.nr << '\t' << U8(names[static_cast<size_t>(row)][0]) << '\t'
                << U8(names[static_cast<size_t>(row)][1]) << '\t'
                << (league::IsNoResult(s.score1) || s.score1 < 0 ? -1 : s.score1) << '\t'
                << (league::IsNoResult(s.score2) || s.score2 < 0 ? -1 : s.score2);
      }
      ctx.out << '\n';
    }
  }
  return 0;
}

// One result through the result grid's own check and save.
int resultCommand(Context& ctx, const std::vector<std::string>& args) {
  int32_t n = 0, slot = 0;
  // Exactly five arguments, with the slot in 1..16 as the usage says. The scores are not checked
  // here; the editor's Ok checks them.
  if (args.size() != 5 || !parseNumber(args[0], 1, league::kMaxCompetitions, n) ||
      !parseNumber(args[2], 1, league::kMaxGamesPerTime, slot)) {
    ctx.err << "användning: result N DATETID PLATS HEMMA BORTA (PLATS 1..16, resultat -1 för "
               "inget)\n";
    return 2;
  }
  LeagueSession session(ctx);
  if (!session.openCompetition(n)) return 1;
  league::LeagueDb& db = session.db();
  const int32_t game = findPlayTime(ctx, db, args[1]);
  if (game == 0) return 1;
  Progress progress(ctx.messages);
  ResultEdit edit(db, ctx.messages, progress);
  int index = 0;
  // Finds the editor's index for the play-time record by a linear search of its items.
  while (index < static_cast<int>(edit.Items().size()) &&
         edit.Items()[static_cast<size_t>(index)].rec != game)
    ++index;
  if (!edit.Load(index)) return 1;
  if (!edit.HasMatch(slot)) {
    ctx.err << U8(ansi("Ingen match registrerad på speltiden här")) << '\n';
    return 1;
  }
  ResultEdit::Column home, away;
  // The current home and away cells of every row from 1 up are copied. Ok then checks the whole
  // grid with only the chosen slot changed.
  for (int row = 1; row < ResultEdit::kRows; ++row) {
    home[static_cast<size_t>(row)] = edit.Cell(row, ResultEdit::kHomeScoreCol);
    away[static_cast<size_t>(row)] = edit.Cell(row, ResultEdit::kAwayScoreCol);
  }
  // The scores go in as typed, including "-1" for no result.
  home[static_cast<size_t>(slot)] = args[3];
  away[static_cast<size_t>(slot)] = args[4];
  // Success is exit 0 with no output; otherwise the editor's error text is printed.
  if (edit.Ok(home, away)) return 0;
  ctx.err << U8(edit.Error()) << '\n';
  return 1;
}

const bool registered[] = {
    Register({"standings", "N KLASS",
              "resultattabell för KLASS i tävling N (plats, lagnr, lag, S, V, O, F, +, -, poäng)",
              standingsCommand}),
    Register({"results", "N",
              "varje plats på varje speltid i tävling N: speltid, plats, matchnr, hemmalag, "
              "bortalag, hemma, borta (-1 inget resultat)",
              resultsCommand}),
    Register({"result", "N DATETID PLATS HEMMA BORTA",
              "för in resultatet HEMMA-BORTA för matchen på PLATS av speltiden DATETID "
              "(-1 för inget)",
              resultCommand}),
};

}  // namespace
}  // namespace ligora::cli
