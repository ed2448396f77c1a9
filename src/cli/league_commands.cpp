// The league database from the command line: the competition slots, "skapa nya", "radera" and
// "radera alla lag", listings of a competition's classes, teams and play times, and a
// consistency check.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/LeagueSession.h"
#include "common/Cp1252.h"
#include "common/TextUtils.h"
#include "league/Check.h"
#include "league/LeagueDb.h"
#include "results/Repair.h"
#include "results/ResultCheck.h"
#include "shell/CompetitionCommands.h"
#include "store/Inspect.h"

namespace ligora::cli {
namespace {

using league::FileKind;
using league::LeagueDb;

// Walks one file in key order.
template <typename F>
void walk(LeagueDb& db, FileKind kind, F each) {
  // ref is passed by reference into every Find call, and the callback gets it as the record
  // number. While the callback runs, it reads the current record through db.klass(), db.kv() or
  // db.game().
  int32_t ref = 0;
  // Any kind other than Klass and KV walks the game file, so FileKind::Game falls into the default
  // branch.
  auto find = [&](int mode) {
    switch (kind) {
      case FileKind::Klass:
        return db.FindKlass(mode, "", ref);
      case FileKind::KV:
        return db.FindKV(mode, "", ref);
      default:
        return db.FindGame(mode, "", ref);
    }
  };
  // The walk is reset before the first kNextKey step. The loop stops at the first find that
  // returns false, so an empty file calls each zero times.
  db.ResetWalk(kind);
  while (find(league::kNextKey)) each(ref);
}

// Prints one tab-separated line per entry of RebuildCompetitionSlots: its 1-based number, caption,
// and 1 or 0 for enabled. Any argument is a usage error with status 2.
int competitionsCommand(Context& ctx, const std::vector<std::string>& args) {
  if (!args.empty()) return 2;
  LeagueSession s(ctx);
  if (!s.start() || !s.dataFiles()) return 1;
  const auto menu = s.db().RebuildCompetitionSlots();
  for (size_t k = 0; k < menu.size(); ++k)
    ctx.out << k + 1 << '\t' << U8(menu[k].caption) << '\t' << (menu[k].enabled ? 1 : 0) << '\n';
  return 0;
}

// The result of CheckDataFiles is not used; the files are closed before CreateDataFiles runs. A
// failure prints the message Messages holds, but only when there is one.
int createDataFilesCommand(Context& ctx, const std::vector<std::string>& args) {
  if (!args.empty()) return 2;
  LeagueSession s(ctx);
  if (!s.start()) return 1;
  LeagueDb& db = s.db();
  db.CheckDataFiles();
  db.CloseDataFiles();
  if (db.CreateDataFiles()) return 0;
  if (!ctx.messages.myMsg().empty()) ctx.err << U8(ctx.messages.myMsg()) << '\n';
  return 1;
}

// "radera" item n: the menu's question, answered by --yes; status 0 once the competition is gone.
int deleteCompetitionCommand(Context& ctx, const std::vector<std::string>& args) {
  // n is the 1-based competition number, and slot is its 0-based index into the slot list, so n =
  // 3 gives slot 2.
  int32_t n = 0;
  if (!ParseCompetition(args, ctx, n)) return 2;
  LeagueSession s(ctx);
  if (!s.start() || !s.dataFiles()) return 1;
  LeagueDb& db = s.db();
  const size_t slot = static_cast<size_t>(n - 1);
  if (!db.RebuildCompetitionSlots()[slot].enabled) {
    ctx.err << "tävling " << n << " finns inte i " << db.dataDir() << '\n';
    return 1;
  }
  // Cleared first, so the message printed afterwards is only what this deletion left.
  ctx.messages.clearMyMsg();
  shell::MenuDeleteCompetition(db, ctx.messages, n);
  // Success is judged by the slot no longer being enabled, not by a return value. A No answer to
  // the menu's question leaves the slot enabled and gives status 1.
  const bool deleted = !db.RebuildCompetitionSlots()[slot].enabled;
  // The files named, or those that could not be removed.
  if (!ctx.messages.myMsg().empty())
    (deleted ? ctx.out : ctx.err) << U8(ctx.messages.myMsg()) << '\n';
  return deleted ? 0 : 1;
}

// "radera alla lag" in competition n: the menu's question, answered by --yes.
int deleteTeamsCommand(Context& ctx, const std::vector<std::string>& args) {
  int32_t n = 0;
  if (!ParseCompetition(args, ctx, n)) return 2;
  LeagueSession s(ctx);
  if (!s.openCompetition(n)) return 1;
  // Status follows the result of MenuDeleteAllTeams. The message is cleared beforehand, so a
  // failure prints only what this deletion left, and nothing when it left none.
  ctx.messages.clearMyMsg();
  if (shell::MenuDeleteAllTeams(s.db(), ctx.messages)) return 0;
  if (!ctx.messages.myMsg().empty()) ctx.err << U8(ctx.messages.myMsg()) << '\n';
  return 1;
}

// One line per class record, with columns in the order the help text names them: record, class,
// start number, teams, rounds, games, games without result, and points for a win and for a draw.
int classesCommand(Context& ctx, const std::vector<std::string>& args) {
  int32_t n = 0;
  if (!ParseCompetition(args, ctx, n)) return 2;
  LeagueSession s(ctx);
  if (!s.start() || !s.dataFiles() || !s.open(n)) return 1;
  LeagueDb& db = s.db();
  walk(db, FileKind::Klass, [&](int32_t ref) {
    const league::KlassRec& k = db.klass();
    ctx.out << ref << '\t' << U8(k.Bet()) << '\t' << k.startsnr() << '\t' << k.lagCount() << '\t'
            << k.RoundCount() << '\t' << k.GameCount0() << '\t' << k.gameCount() << '\t'
            << k.pointsforwin() << '\t' << k.pointsforsame() << '\n';
  });
  return 0;
}

// One line per team record. The class name comes from a lookup of ClassNdx, and the last column is
// the first address line of person 0, called lagledare in the help.
int teamsCommand(Context& ctx, const std::vector<std::string>& args) {
  int32_t n = 0;
  if (!ParseCompetition(args, ctx, n)) return 2;
  LeagueSession s(ctx);
  if (!s.start() || !s.dataFiles() || !s.open(n)) return 1;
  LeagueDb& db = s.db();
  walk(db, FileKind::KV, [&](int32_t ref) {
    const league::KVRec& t = db.kv();
    // A team of a missing class shows none.
    const std::optional<league::KlassRec> cls = db.Klass(t.ClassNdx());
    const std::string klass = cls ? cls->Bet() : "";
    ctx.out << ref << '\t' << U8(t.Snr()) << '\t' << U8(t.Klubb()) << '\t' << U8(klass) << '\t'
            << t.nGames() << '\t' << t.nWon() << '\t' << t.nSame() << '\t' << t.nLost() << '\t'
            << t.nV() << '\t' << t.nL() << '\t' << t.nPoints() << '\t' << t.Plats() << '\t'
            << U8(t.Person(0).adress.lines[0]) << '\n';
  });
  return 0;
}

// Walks the game file: record number, date and time, arena, person responsible and match count.
int playtimesCommand(Context& ctx, const std::vector<std::string>& args) {
  int32_t n = 0;
  if (!ParseCompetition(args, ctx, n)) return 2;
  LeagueSession s(ctx);
  if (!s.start() || !s.dataFiles() || !s.open(n)) return 1;
  LeagueDb& db = s.db();
  walk(db, FileKind::Game, [&](int32_t ref) {
    const league::GameRec& g = db.game();
    ctx.out << ref << '\t' << U8(g.DateTid()) << '\t' << U8(g.Arena()) << '\t' << U8(g.Chief())
            << '\t' << g.gCount() << '\n';
  });
  return 0;
}

// --repair is recognised only as the last argument. It is removed before the competition number is
// parsed, so "check 3 --repair" parses like "check 3".
int checkCommand(Context& ctx, const std::vector<std::string>& argsIn) {
  std::vector<std::string> args = argsIn;
  const bool repair = !args.empty() && args.back() == "--repair";
  if (repair) args.pop_back();
  int32_t n = 0;
  if (!ParseCompetition(args, ctx, n)) return 2;
  LeagueSession s(ctx);
  if (!s.start() || !s.dataFiles()) return 1;
  LeagueDb& db = s.db();
  if (repair) {
    // What the repair mends goes to stdout first, then what the check still finds.
    if (!s.open(n)) return 1;
    // Repair needs the competition open. A successful CloseCompetition must follow, so that the
    // inspection below reads the files as repair left them. Any failure here returns 1 before
    // checking.
    const RepairOutcome done = RepairCompetition(db, ctx.messages);
    for (const auto& d : done.done) ctx.out << "lagat\t" << U8(d) << '\n';
    if (!done.ok || !db.CloseCompetition()) return 1;
  }
  std::vector<std::string> breaches;  // UTF-8
  bool rebuild = false, rolledBack = false;
  // The store's own look at each file comes first, before anything opens them.
  for (const char* name : {"klass", "kv", "game"}) {
    // Each file name is its base name followed by the competition number as IntToStrZ formats it
    // to width 2.
    const std::string file = name + IntToStrZ(n, 2);
    store::BlockImage image;
    std::string message;
    // A file the inspection cannot read at all counts as one breach that calls for a rebuild, and
    // its block breaches are skipped.
    if (!store::InspectFileBlock(store::RealFileSystem(), db.dataDir() + "/" + file, image,
                                 message)) {
      breaches.push_back(file + "\t" + message);
      rebuild = true;
      continue;
    }
    // Each breach becomes "file<TAB>text". A breach starting with "journal\t" sets rolledBack; any
    // other sets rebuild.
    for (const auto& b : image.breaches) {
      breaches.push_back(file + "\t" + b);
      // A change cut short by a crash: opening the files below puts it back.
      (b.rfind("journal\t", 0) == 0 ? rolledBack : rebuild) = true;
    }
  }
  // The competition opens only after all three files are inspected. CheckAndName then examines the
  // opened data, and its breaches join the store's, all printed before any advice line.
  if (!s.open(n)) return 1;
  const NamedBreaches found = CheckAndName(db);
  for (const auto& b : found.breaches) breaches.push_back(U8(b));
  for (const auto& b : breaches) ctx.out << b << '\n';
  // What mends it, in the order to run it.
  const std::string c = std::to_string(n);
  if (rolledBack)
    ctx.out << "åtgärd\tingen: en avbruten ändring har rullats tillbaka när filerna öppnades\n";
  // A rebuild is advised when either the store inspection or CheckAndName asked for one; the
  // repair advice depends on CheckAndName alone.
  if (rebuild || found.rebuild)
    ctx.out << "åtgärd\tligora-cli rebuild " << c
            << " (arkiv > filvård > indexbygg): bygger om filerna och indexen ur posterna\n";
  if (found.repair)
    ctx.out << "åtgärd\tligora-cli check " << c
            << " --repair (arkiv > filvård > reparera): bygger om matchlistor, statistik och "
               "räknare ur speltiderna\n";
  // Status 1 on any breach, even one whose change was already rolled back on opening.
  return breaches.empty() ? 0 : 1;
}

// Each Register call runs while this array is initialised, before main starts.
const bool registered[] = {
    Register({"competitions", "",
              "de tio tävlingarna som menyn visar dem: nummer, namn, valbar (1/0)",
              competitionsCommand}),
    Register({"create-datafiles", "", "skapar en ny, tom tävlingsfil (\"skapa nya\", utan fråga)",
              createDataFilesCommand}),
    Register({"delete-competition", "N",
              "raderar tävling N och dess filer (\"radera\"; frågar, --yes svarar Ja)",
              deleteCompetitionCommand}),
    Register({"delete-teams", "N",
              "raderar alla lag i tävling N (\"radera alla lag\"; frågar, --yes svarar Ja)",
              deleteTeamsCommand}),
    Register({"classes", "N",
              "klasserna i tävling N: post, klass, startnr, lag, omgångar, matcher, utan resultat, "
              "poäng vinst, poäng oavgjort",
              classesCommand}),
    Register(
        {"teams", "N",
         "lagen i tävling N: post, lagnr, lagnamn, klass, matcher, vunna, oavgjorda, förlorade, "
         "gjorda, insläppta, poäng, placering, lagledare",
         teamsCommand}),
    Register({"playtimes", "N",
              "speltiderna i tävling N: post, datum och tid, arena, ansvarig, matcher",
              playtimesCommand}),
    Register({"check", "N [--repair]",
              "kontrollerar tävling N: filerna, indexen, räknarna, lagens matchlistor och "
              "statistik (status 1 vid fel); --repair bygger först om det som härleds ur "
              "speltiderna",
              checkCommand}),
};

}  // namespace
}  // namespace ligora::cli
