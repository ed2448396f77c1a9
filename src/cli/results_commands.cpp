#include <ostream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/LeagueSession.h"
#include "common/Cp1252.h"
#include "common/TextUtils.h"
#include "league/LeagueDb.h"
#include "results/LeagueTeamSource.h"
#include "results/TeamList.h"
#include "results/TeamStatistics.h"

namespace ligora::cli {
namespace {

using league::FileKind;
using league::kByNumber;

bool parseNumber(const std::string& s, int32_t lo, int32_t hi, int32_t& out) {
  if (s.empty() || s.size() > 6 || s.find_first_not_of("0123456789") != std::string::npos)
    return false;
  out = std::stoi(s);
  return out >= lo && out <= hi;
}

// The class named `name` (any case), else the class with that record number.
int32_t findClass(league::LeagueDb& db, const std::string& name) {
  const std::string wanted = UpperSwe(utf8ToCp1252(name));
  const int32_t last = db.FileLen(FileKind::Klass) - 1;
  for (int32_t rec = 1; rec <= last; ++rec) {
    int32_t r = rec;
    if (db.FindKlass(kByNumber, "", r) && UpperSwe(db.klass().Bet()) == wanted) return rec;
  }
  int32_t rec = 0;
  if (parseNumber(name, 1, last, rec) && db.FindKlass(kByNumber, "", rec)) return rec;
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
    ok = builder.BuildTeamList(source, {cls, SortKind::kStandings}, list);
  }
  for (int32_t rec : list) {
    int32_t r = rec;
    if (!db.FindKV(kByNumber, "", r)) continue;
    const league::KVRec& t = db.kv();
    ctx.out << t.Plats() << '\t' << t.iSNr() << '\t' << U8(t.Klubb()) << '\t' << t.nGames() << '\t'
            << t.nWon() << '\t' << t.nSame() << '\t' << t.nLost() << '\t' << t.nV() << '\t'
            << t.nL() << '\t';
    if (t.nPoints() <= kMaxPoints) ctx.out << t.nPoints();  // none yet: empty
    ctx.out << '\n';
  }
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
  const int rc = session.openCompetition(competition) ? printStandings(ctx, session.db(), args[1]) : 1;
  return rc;
}

const bool registered =
    Register({"standings", "N KLASS",
              "resultattabell för KLASS i tävling N (plats, lagnr, lag, S, V, O, F, +, -, poäng)",
              standingsCommand});

}  // namespace
}  // namespace ligora::cli
