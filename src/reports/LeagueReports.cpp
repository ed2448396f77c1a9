#include "reports/LeagueReports.h"

#include <algorithm>
#include <set>

#include "common/Cp1252.h"
#include "common/TextUtils.h"
#include "reports/LeagueBlocks.h"
#include "reports/LeagueData.h"
#include "reports/TeamSchedule.h"
#include "results/LeagueTeamSource.h"
#include "results/TeamList.h"

namespace ligora::reports {
namespace {

std::string Quote(const std::string& s) {
  return "\"" + s + "\"";
}

// The matches of a play time: the slots that hold a team.
std::vector<league::TMatchSlot> MatchesOf(const league::GameRec& g) {
  std::vector<league::TMatchSlot> out;
  for (int i = 1; i <= league::kMaxGamesPerTime; ++i) {
    const league::TMatchSlot s = g.G(i);
    if (s.first != 0 || s.second != 0) out.push_back(s);
  }
  return out;
}

bool Played(const league::TMatchSlot& s) {
  return s.score1 < kPlayedBelowSchedule && s.score2 < kPlayedBelowSchedule;
}

// The teams of each picked class in one order; built before the competition is read, since
// the standings order writes the places.
std::vector<std::vector<int32_t>> TeamLists(ReportContext& ctx, const std::vector<int32_t>& classes,
                                            int32_t sortKind) {
  std::vector<std::vector<int32_t>> lists;
  TeamListBuilder builder(ctx.messages);
  LeagueTeamSource source(ctx.db);
  for (int32_t cls : classes) {
    std::vector<int32_t> list;
    builder.BuildTeamList(source, {cls, sortKind}, list);
    lists.push_back(std::move(list));
  }
  return lists;
}

std::string ClassNameOfTeam(const LeagueData& d, const league::KVRec* t) {
  const league::KlassRec* k = t ? d.klass(t->ClassNdx()) : nullptr;
  return k ? k->Bet() : std::string();
}

// ---- Printed pieces

// The tab of each schedule column (kScheduleHeadings); the result's only when played.
constexpr int kScheduleTabs[] = {1, 13, 34, 40, 72, 104};

void PrintScheduleHeadings(print::ReportWriter& w, const std::string& title, bool withResult) {
  w.ReserveLines(title, 1);
  w.PrintText(kScheduleHeadings[0]);
  for (size_t i = 1; i < (withResult ? 6u : 5u); ++i) {
    w.TabTo(kScheduleTabs[i]);
    w.PrintText(std::string(" ") + kScheduleHeadings[i]);
  }
  w.PrintLine();
  if (!withResult) return;
  w.ReserveLines(title, 1);
  w.PrintLine();
}

void PrintScheduleRow(print::ReportWriter& w, const ScheduleRow& r, bool withResult) {
  const std::string cells[] = {r.numberText(),       " " + r.dateTid, " " + r.opponentSnr,
                               " " + r.opponentName, " " + r.chief,   " " + r.resultText()};
  const size_t n = withResult && r.played ? 6u : 5u;
  for (size_t i = 0; i < n; ++i) {
    w.TabTo(kScheduleTabs[i]);
    // A field keeps to its column: a long name is cut before the next one.
    if (i + 1 < n)
      w.PrintTextBefore(cells[i], kScheduleTabs[i + 1]);
    else
      w.PrintText(cells[i]);
  }
  w.PrintLine();
}

std::string CountsText(int matches, int played, int unplayed) {
  return "Antal matcher:" + IntToStrS(matches, 3) + " spelade:" + IntToStrS(played, 3) +
         " kvar:" + IntToStrS(unplayed, 3);
}

void Finish(print::ReportWriter& w, const LeagueData& d) {
  PrintContactsBlock(w, d);
  w.PrintClosingPictures();
  w.CloseReport(false);
}

// ---- haltmatcher

bool PrintHaltmatcher(ReportContext& ctx, const ReportPicks& picks, print::ReportWriter& w,
                      const print::PrintSetting& setting, QPagedPaintDevice* device,
                      print::ReportProgress* progress) {
  const auto lists = TeamLists(ctx, picks.classes, SortKind::kClassAndNumber);
  const LeagueData d = LeagueData::Load(ctx.db);
  if (!w.OpenReport(Quote("kvar-att-spela"), setting, device, progress)) return false;
  w.ShowStatus(1, "kvar-att-spela");
  w.PrintTitle(Quote("Kvar att spela"));
  PrintCompetitionHeading(w, d);
  int totalPlayed = 0, totalUnplayed = 0;
  const int n = static_cast<int>(picks.classes.size());
  for (int i = 0; i < n && !w.IsAborted(); ++i) {
    w.ShowCount(i + 1, n);
    const league::KlassRec* k = d.klass(picks.classes[static_cast<size_t>(i)]);
    if (!k) continue;
    w.ShowStatus(2, "Klass^: " + Quote(k->Bet()));
    const auto& teams = lists[static_cast<size_t>(i)];
    if (teams.empty()) continue;
    w.FitsLines(true, 13);
    PrintClassHeading(w, *k);
    PrintTeamListHeadings(w, k->Bet());
    const int nt = static_cast<int>(teams.size());
    for (int j = 0; j < nt && !w.IsAborted(); ++j) {
      w.ShowStatus(3, " Antal: " + IntToStrS(j + 1, 4) + " [" + IntToStrS(nt, 4) + "]");
      const league::KVRec* t = d.team(teams[static_cast<size_t>(j)]);
      if (!t) continue;
      const TeamSchedule s = BuildTeamSchedule(d, *t, kPlayedBelowUnplayedList);
      totalPlayed += s.played;
      totalUnplayed += s.unplayed;
      if (s.unplayed == 0) continue;
      const std::string title = k->Bet() + ": " + d.Shown(t->Klubb());
      PrintTeamBlock(w, d, *t, k->Bet());
      w.PushFont('S');
      PrintScheduleHeadings(w, title, false);
      for (const ScheduleRow& r : s.rows) {
        if (r.played) continue;
        w.ReserveLines(title, 1);
        PrintScheduleRow(w, r, false);
      }
      w.PopFont();
      w.ReserveLines(title, 1);
      w.PrintLine(CountsText(s.matches(), s.played, s.unplayed));
      w.RuleLine();
      w.ReserveLines(title, 1);
      w.PrintLine();
    }
    w.ReserveLines("", 2);
    w.PrintLine();
    w.PrintLine();
  }
  w.ReserveLines("", 1);
  w.PrintLine("Antal spelade:" + IntToStrS(totalPlayed, 4) +
              " kvar:" + IntToStrS(totalUnplayed, 4));
  Finish(w, d);
  return true;
}

// ---- laglista

bool PrintLaglista(ReportContext& ctx, const ReportPicks& picks, print::ReportWriter& w,
                   const print::PrintSetting& setting, QPagedPaintDevice* device,
                   print::ReportProgress* progress) {
  const auto lists = TeamLists(ctx, picks.classes, SortKind::kClassAndNumber);
  const LeagueData d = LeagueData::Load(ctx.db);
  if (!w.OpenReport("laglista", setting, device, progress)) return false;
  w.ShowStatus(1, "Laglista klassvis");
  w.PrintTitle("Laglista..");
  PrintCompetitionHeading(w, d);
  const int n = static_cast<int>(picks.classes.size());
  for (int i = 0; i < n && !w.IsAborted(); ++i) {
    w.ShowCount(i + 1, n);
    const league::KlassRec* k = d.klass(picks.classes[static_cast<size_t>(i)]);
    const auto& teams = lists[static_cast<size_t>(i)];
    if (!k || teams.empty()) continue;
    w.FitsLines(true, 13);
    PrintClassHeading(w, *k);
    PrintTeamListHeadings(w, k->Bet());
    const int nt = static_cast<int>(teams.size());
    for (int j = 0; j < nt && !w.IsAborted(); ++j) {
      w.ShowStatus(2, "Klass^:" + k->Bet() + IntToStrS(j + 1, 4) + " Totalt:" + IntToStrS(nt, 4));
      if (const league::KVRec* t = d.team(teams[static_cast<size_t>(j)]))
        PrintTeamBlock(w, d, *t, k->Bet());
    }
    w.ReserveLines("", 2);
    w.PrintLine();
    w.PrintLine();
  }
  Finish(w, d);
  return true;
}

// ---- lagspelprogram

bool PrintLagspelprogram(ReportContext& ctx, const ReportPicks& picks, print::ReportWriter& w,
                         const print::PrintSetting& setting, QPagedPaintDevice* device,
                         print::ReportProgress* progress) {
  const LeagueData d = LeagueData::Load(ctx.db);
  std::optional<ProgressScope> counter;
  if (ctx.counter) counter.emplace(*ctx.counter, "spelprogram", 3, true);
  bool any = false;
  const int n = static_cast<int>(picks.teams.size());
  for (int i = 0; i < n; ++i) {
    const league::KVRec* t = d.team(picks.teams[static_cast<size_t>(i)]);
    if (!t) continue;
    if (ctx.counter) {
      ctx.counter->setLine(2, IntToStrS(i + 1, 4) + " [" + IntToStrS(n, 4) + "] " + t->Klubb());
      if (ctx.counter->aborted()) break;
    }
    const std::string title = "spelpgm: " + Quote(league::GemenName(t->Klubb()));
    if (!w.OpenReport(title, setting, device, progress)) break;
    any = true;
    w.ShowStatus(1, title);
    w.PrintTitle(title);
    PrintCompetitionHeading(w, d);
    const league::KlassRec* k = d.klass(t->ClassNdx());
    if (k) PrintClassHeading(w, *k);
    const std::string name = d.Shown(t->Klubb());
    PrintTeamBlock(w, d, *t, name);
    const TeamSchedule s = BuildTeamSchedule(d, *t);
    w.PushFont('S');
    PrintScheduleHeadings(w, name, true);
    for (const ScheduleRow& r : s.rows) {
      if (w.IsAborted()) break;
      w.ReserveLines(name, 2);
      PrintScheduleRow(w, r, true);
      w.PrintLine();
    }
    w.PopFont();
    w.ShowStatus(2, "Klass: " + (k ? k->Bet() : std::string()));
    if (s.matches() > 0) {
      w.ReserveLines(name, 1);
      w.PrintLine(CountsText(s.matches(), s.played, s.unplayed));
      w.RuleLine();
    }
    Finish(w, d);
    if (w.IsAborted()) break;
  }
  return any;
}

// ---- seriespelprogram

struct TimeChange {
  std::string date, chief;
  bool first = true;
  // Whether the day or the play-time chief differs from the previous play time's.
  bool changed(const league::GameRec& g) {
    const std::string day = Cut(g.DateTid(), 10);
    const bool c = first || day != date || g.Chief() != chief;
    first = false;
    date = day;
    chief = g.Chief();
    return c;
  }
};

std::string TeamNameOr(const LeagueData& d, int32_t rec, const char* missing) {
  const league::KVRec* t = d.team(rec);
  return t ? d.Shown(t->Klubb()) : std::string(missing);
}

bool PrintSeriespelprogram(ReportContext& ctx, const ReportPicks& picks, print::ReportWriter& w,
                           const print::PrintSetting& setting, QPagedPaintDevice* device,
                           print::ReportProgress* progress) {
  const LeagueData d = LeagueData::Load(ctx.db);
  const std::set<int32_t> chosen(picks.classes.begin(), picks.classes.end());
  if (!w.OpenReport("spelschema", setting, device, progress)) return false;
  w.ShowStatus(1, "Spelschema");
  w.PrintTitle("spelschema..");
  PrintCompetitionHeading(w, d);
  if (!picks.allClasses) {
    std::string line;
    for (int32_t cls : picks.classes) {
      const league::KlassRec* k = d.klass(cls);
      if (!k) continue;
      if (!line.empty() &&
          static_cast<int>(line.size() + 1 + k->Bet().size()) > w.CharsPerColumn()) {
        w.ReserveLines("", 1);
        w.PrintLine(line);
        line.clear();
      }
      line += (line.empty() ? "" : " ") + k->Bet();
    }
    if (!line.empty()) {
      w.ReserveLines("", 1);
      w.PrintLine(line);
    }
    w.RuleLine();
    w.RuleLine();
  }
  const int tab = picks.allClasses ? 5 : 3;
  auto matchLine = [&](const league::GameRec& g, const league::TMatchSlot& m) {
    const league::KVRec* home = d.team(m.first);
    std::string line = PadRight(ClassNameOfTeam(d, home), ' ', 23) + " ";
    if (!picks.allClasses) {
      const std::string dt = g.DateTid();
      line += PadRight(dt.size() > 11 ? dt.substr(11) : std::string(), ' ', 7);
    }
    line += IntToStrS(m.nr, 4) + " " + TeamNameOr(d, m.first, "Felifilenkanejfinnaklubb") +
            " <-> " + TeamNameOr(d, m.second, "Felifilenkanejfinnaklubb");
    line = PadRight(line, ' ', 60);
    if (Played(m)) line += "  " + IntToStrS(m.score1, 2) + "-" + IntToStrS(m.score2, 2);
    w.PushFont('S');
    w.ReserveLines("", 1);
    w.TabTo(tab);
    w.PrintLine(line);
    w.PopFont();
  };
  TimeChange change;
  const int n = static_cast<int>(picks.times.size());
  for (int i = 0; i < n && !w.IsAborted(); ++i) {
    w.ShowCount(i + 1, n);
    const league::GameRec* g = d.game(picks.times[static_cast<size_t>(i)]);
    if (!g) continue;
    w.ShowStatus(2, "Speltid " + Quote(g->DateTid()));
    const bool changed = change.changed(*g);
    if (changed) w.RuleLine();
    std::vector<league::TMatchSlot> matches = MatchesOf(*g);
    if (picks.allClasses) {
      w.FitsLines(true, static_cast<double>(matches.size()) + 1);
      w.ReserveLines("", 1);
      w.PrintText(g->DateTid());
      w.TabTo(20);
      w.PrintLine(" " + g->Chief());
      for (const auto& m : matches) matchLine(*g, m);
      w.RuleLine();
      continue;
    }
    std::erase_if(matches, [&](const league::TMatchSlot& m) {
      const league::KVRec* home = d.team(m.first);
      return !home || !chosen.count(home->ClassNdx());
    });
    if (matches.empty() && !changed) continue;
    w.FitsLines(true, static_cast<double>(matches.size()) + (changed ? 1 : 0));
    if (changed) {
      w.ReserveLines("", 1);
      w.PrintText(Cut(g->DateTid(), 10));
      w.TabTo(20);
      w.PrintLine(" " + g->Chief());
    }
    for (const auto& m : matches) matchLine(*g, m);
  }
  Finish(w, d);
  return true;
}

// ---- resultat

// "  .  .  ." filling the line up to 64 characters.
std::string DottedLeader(size_t lineLength) {
  static const std::string run = [] {
    std::string s;
    while (s.size() < 58) s += "  .";
    return s.substr(0, 58);
  }();
  return lineLength >= 64 ? std::string() : run.substr(0, 64 - lineLength);
}

// " 12 Home team <-> 13 Away team": each side cut to 29 characters.
std::string ResultPairing(const LeagueData& d, const league::KVRec& home,
                          const league::KVRec& away) {
  return " " + Cut(home.Snr() + " " + d.Shown(home.Klubb()), 29) + " <-> " +
         Cut(away.Snr() + " " + d.Shown(away.Klubb()), 29);
}

struct ClassMatch {
  const league::TMatchSlot slot;
  const league::KVRec* home;
  const league::KVRec* away;
};

// The matches of a play time whose away team belongs to the class, played or not.
std::vector<ClassMatch> ClassMatches(const LeagueData& d, const league::GameRec& g, int32_t cls,
                                     bool played) {
  std::vector<ClassMatch> out;
  for (const league::TMatchSlot& m : MatchesOf(g)) {
    const league::KVRec* home = d.team(m.first);
    const league::KVRec* away = d.team(m.second);
    if (!home || !away || away->ClassNdx() != cls || Played(m) != played) continue;
    out.push_back({m, home, away});
  }
  return out;
}

void PrintResultBlock(print::ReportWriter& w, const LeagueData& d, const ReportPicks& picks,
                      int32_t cls, bool played) {
  for (int32_t rec : picks.times) {
    if (w.IsAborted()) return;
    const league::GameRec* g = d.game(rec);
    if (!g) continue;
    w.ShowStatus(3, "Speldag: " + Quote(g->DateTid()));
    const std::vector<ClassMatch> matches = ClassMatches(d, *g, cls, played);
    if (matches.empty()) continue;
    w.ReserveLines("", 1);
    w.PrintLine(g->DateTid());
    for (const ClassMatch& m : matches) {
      const std::string line = ResultPairing(d, *m.home, *m.away);
      w.ReserveLines("", 1);
      w.TabTo(5);
      if (played)
        w.PrintTextBefore(line + DottedLeader(line.size()), 69);
      else
        w.PrintText(line + DottedLeader(line.size()));
      if (played) {
        w.TabTo(69);
        w.PrintText(" " + IntToStrS(m.slot.score1, 2) + "-" + IntToStrS(m.slot.score2, 2));
      }
      w.PrintLine();
    }
    w.RuleLine();
  }
}

bool PrintResultat(ReportContext& ctx, const ReportPicks& picks, print::ReportWriter& w,
                   const print::PrintSetting& setting, QPagedPaintDevice* device,
                   print::ReportProgress* progress) {
  const auto lists = TeamLists(ctx, picks.classes, SortKind::kStandings);
  const LeagueData d = LeagueData::Load(ctx.db);
  bool any = false;
  for (size_t i = 0; i < picks.classes.size(); ++i) {
    const league::KlassRec* k = d.klass(picks.classes[i]);
    if (!k) continue;
    if (!w.OpenReport("resultat", setting, device, progress)) break;
    any = true;
    w.ShowStatus(1, "resultat");
    w.PrintTitle("Resultattabell..");
    PrintCompetitionHeading(w, d);
    PrintClassHeading(w, *k, ClassHeadingForm::Registered);
    w.ShowStatus(2, "Klass^: " + Quote(k->Bet()));
    w.ReserveLines("", 1);
    w.PrintLine("Spelade matcher...");
    w.RuleLine();
    PrintResultBlock(w, d, picks, picks.classes[i], true);

    w.ReserveLines("", 2);
    w.PrintLine();
    const std::pair<int, const char*> headings[] = {{31, "Spe"}, {38, "Vun"},     {44, "Oav"},
                                                    {50, "För"}, {58, "Differ."}, {70, "Poäng"}};
    w.PrintText("Lagnamn");
    for (const auto& [tab, text] : headings) {
      w.TabTo(tab);
      w.PrintText(ansi(text));
    }
    w.PrintLine();
    for (int32_t rec : lists[i]) {
      const league::KVRec* t = d.team(rec);
      if (!t) continue;
      w.ReserveLines("", 1);
      w.PrintTextBefore(t->Klubb(), 31);
      w.TabTo(31);
      w.PrintText(IntToStrS(t->nGames(), 2));
      w.TabTo(38);
      w.PrintText(IntToStrS(t->nWon(), 2));
      w.TabTo(44);
      w.PrintText(IntToStrS(t->nSame(), 2));
      w.TabTo(50);
      w.PrintText(IntToStrS(t->nLost(), 2));
      w.TabTo(58);
      w.PrintText(IntToStrS(t->nV(), 3) + "-" + IntToStrS(t->nL(), 3));
      w.TabTo(70);
      w.PrintLine(IntToStrS(t->nPoints() >= 9999 ? 0 : t->nPoints(), 2));
    }

    w.ReserveLines("", 2);
    w.PrintLine();
    w.PrintLine();
    w.RuleLine();
    w.ReserveLines("", 1);
    w.PrintLine("Kommande/kvarvarande matcher...");
    w.RuleLine();
    PrintResultBlock(w, d, picks, picks.classes[i], false);
    Finish(w, d);
    if (w.IsAborted()) break;
  }
  return any;
}

// ---- Displays

void PutScheduleHeader(DisplayGrid& g, bool withResult) {
  const size_t n = withResult ? 6 : 5;
  for (size_t i = 0; i + 1 < n; ++i) g.PutCell(kScheduleHeadings[i]);
  g.EndRow(kScheduleHeadings[n - 1]);
}

void PutScheduleRow(DisplayGrid& g, const ScheduleRow& r, bool withResult) {
  g.PutCell(r.numberText());
  g.PutCell(r.dateTid);
  g.PutCell(r.opponentSnr);
  g.PutCell(r.opponentName);
  g.PutCell(r.chief);
  g.EndRow(withResult ? r.resultShort() : std::string());
}

void PutCounts(DisplayGrid& g, int matches, int played, int unplayed) {
  g.PutCell("Antal matcher:" + IntToStrS(matches, 3));
  g.PutCell("spelade:" + IntToStrS(played, 3));
  g.EndRow("kvar:" + IntToStrS(unplayed, 3));
}

void FillHaltmatcher(DisplayGrid& g, const LeagueData& d, const ReportPicks& picks,
                     const std::vector<std::vector<int32_t>>& lists) {
  int totalPlayed = 0, totalUnplayed = 0;
  for (size_t i = 0; i < picks.classes.size(); ++i) {
    const league::KlassRec* k = d.klass(picks.classes[i]);
    if (!k || lists[i].empty()) continue;
    g.EndRow();
    PutClassRow(g, *k);
    PutTeamListHeaderRows(g);
    for (int32_t rec : lists[i]) {
      const league::KVRec* t = d.team(rec);
      if (!t) continue;
      const TeamSchedule s = BuildTeamSchedule(d, *t, kPlayedBelowUnplayedList);
      totalPlayed += s.played;
      totalUnplayed += s.unplayed;
      if (s.unplayed == 0) continue;
      PutTeamRows(g, d, *t);
      PutScheduleHeader(g, false);
      for (const ScheduleRow& r : s.rows)
        if (!r.played) PutScheduleRow(g, r, false);
      g.PutCell("");
      PutCounts(g, s.matches(), s.played, s.unplayed);
    }
    g.EndRow();
    g.EndRow();
  }
  g.PutCell("Antal spelade:" + IntToStrS(totalPlayed, 4));
  g.EndRow(" kvar:" + IntToStrS(totalUnplayed, 4));
}

void FillLaglista(DisplayGrid& g, const LeagueData& d, const ReportPicks& picks,
                  const std::vector<std::vector<int32_t>>& lists) {
  for (size_t i = 0; i < picks.classes.size(); ++i) {
    const league::KlassRec* k = d.klass(picks.classes[i]);
    if (!k || lists[i].empty()) continue;
    g.EndRow();
    PutClassRow(g, *k);
    PutTeamListHeaderRows(g);
    for (int32_t rec : lists[i]) {
      if (const league::KVRec* t = d.team(rec)) {
        PutTeamRows(g, d, *t);
        g.EndRow();
      }
    }
    g.EndRow();
    g.EndRow("--");
  }
}

void FillLagspelprogram(DisplayGrid& g, const LeagueData& d, const ReportPicks& picks) {
  for (int32_t rec : picks.teams) {
    const league::KVRec* t = d.team(rec);
    if (!t) continue;
    g.EndRow();
    g.EndRow(Quote(league::GemenName(t->Klubb())));
    if (const league::KlassRec* k = d.klass(t->ClassNdx())) PutClassRow(g, *k);
    PutScheduleHeader(g, true);
    const TeamSchedule s = BuildTeamSchedule(d, *t);
    for (const ScheduleRow& r : s.rows) PutScheduleRow(g, r, true);
    PutCounts(g, s.matches(), s.played, s.unplayed);
  }
}

void FillSeriespelprogram(DisplayGrid& g, const LeagueData& d, const ReportPicks& picks) {
  const std::set<int32_t> chosen(picks.classes.begin(), picks.classes.end());
  if (!picks.allClasses) {
    for (int32_t cls : picks.classes)
      if (const league::KlassRec* k = d.klass(cls)) g.PutCell(k->Bet());
    g.EndRow();
  }
  TimeChange change;
  for (int32_t rec : picks.times) {
    const league::GameRec* game = d.game(rec);
    if (!game) continue;
    const bool changed = change.changed(*game);
    std::vector<league::TMatchSlot> matches = MatchesOf(*game);
    if (!picks.allClasses) {
      std::erase_if(matches, [&](const league::TMatchSlot& m) {
        const league::KVRec* home = d.team(m.first);
        return !home || !chosen.count(home->ClassNdx());
      });
      if (matches.empty() && !changed) continue;
    }
    if (picks.allClasses || changed) {
      g.PutCell(picks.allClasses ? game->DateTid() : Cut(game->DateTid(), 10));
      g.EndRow(game->Chief());
    }
    for (const league::TMatchSlot& m : matches) {
      g.PutCell(IntToStrS(m.nr, 4));
      g.PutCell(ClassNameOfTeam(d, d.team(m.first)));
      g.PutCell(TeamNameOr(d, m.first, "Felifilenkanejfinnalag"));
      g.PutCell(" - ");
      g.PutCell(TeamNameOr(d, m.second, "Felifilenkanejfinnalag"));
      g.EndRow(Played(m) ? std::to_string(m.score1) + "-" + std::to_string(m.score2)
                         : std::string());
    }
    g.EndRow();
  }
}

void PutResultMatches(DisplayGrid& g, const LeagueData& d, const ReportPicks& picks, int32_t cls,
                      bool played) {
  for (int32_t rec : picks.times) {
    const league::GameRec* game = d.game(rec);
    if (!game) continue;
    const std::vector<ClassMatch> matches = ClassMatches(d, *game, cls, played);
    if (matches.empty()) continue;
    g.EndRow(game->DateTid());
    for (const ClassMatch& m : matches) {
      g.PutCell("");
      g.PutCell(m.home->Snr());
      g.PutCell(d.Shown(m.home->Klubb()));
      g.PutCell("<->");
      g.PutCell(m.away->Snr());
      g.PutCell(d.Shown(m.away->Klubb()));
      g.EndRow(played ? std::to_string(m.slot.score1) + "-" + std::to_string(m.slot.score2)
                      : std::string());
    }
  }
}

void FillResultat(DisplayGrid& g, const LeagueData& d, const ReportPicks& picks,
                  const std::vector<int32_t>& standings) {
  if (picks.classes.empty()) return;
  const int32_t cls = picks.classes.front();
  const league::KlassRec* k = d.klass(cls);
  if (!k) return;
  PutClassRow(g, *k);
  g.PutCell(k->Bet());
  g.EndRow("Spelade matcher...");
  PutResultMatches(g, d, picks, cls, true);
  g.EndRow("--");
  for (const char* h : {"", "Lagnamn", "Spe", "Vun", "Oav"}) g.PutCell(h);
  g.PutCell(ansi("För"));
  g.PutCell("Differ.");
  g.EndRow(ansi("Poäng"));
  for (int32_t rec : standings) {
    const league::KVRec* t = d.team(rec);
    if (!t) continue;
    g.PutCell(t->Plats() > 0 && t->Plats() < 999 ? IntToStrS(t->Plats(), 3) : std::string());
    g.PutCell(t->Klubb());
    g.PutCell(IntToStrS(t->nGames(), 2));
    g.PutCell(IntToStrS(t->nWon(), 2));
    g.PutCell(IntToStrS(t->nSame(), 2));
    g.PutCell(IntToStrS(t->nLost(), 2));
    g.PutCell(IntToStrS(t->nV(), 3) + "-" + IntToStrS(t->nL(), 3));
    g.EndRow(IntToStrS(t->nPoints() >= 9999 ? 0 : t->nPoints(), 2));
  }
  g.PutCell("--");
  g.PutCell(k->Bet());
  g.EndRow("Kvarvarande matcher...");
  PutResultMatches(g, d, picks, cls, false);
}

}  // namespace

const char* LeagueReportName(LeagueReport r) {
  switch (r) {
    case LeagueReport::Haltmatcher:
      return "haltmatcher";
    case LeagueReport::Laglista:
      return "laglista";
    case LeagueReport::Lagspelprogram:
      return "lagspelprogram";
    case LeagueReport::Seriespelprogram:
      return "seriespelprogram";
    case LeagueReport::Resultat:
      return "resultat";
  }
  return "";
}

std::optional<LeagueReport> LeagueReportByName(const std::string& name) {
  for (LeagueReport r :
       {LeagueReport::Haltmatcher, LeagueReport::Laglista, LeagueReport::Lagspelprogram,
        LeagueReport::Seriespelprogram, LeagueReport::Resultat})
    if (name == LeagueReportName(r)) return r;
  return std::nullopt;
}

std::vector<PickStep> PickSteps(LeagueReport r, bool display) {
  static const std::string classes = ansi("Välj Klass^(er)");
  static const std::string classesDisplay = ansi("Välj Klass(er)");
  static const std::string oneClass = ansi("Välj Klass");
  static const std::string times = ansi("Välj speltid(er)");
  static const std::string teams = ansi("Välj lag");
  switch (r) {
    case LeagueReport::Haltmatcher:
      return {{PickKind::Classes, classes.c_str(), true}};
    case LeagueReport::Laglista:
      return {{PickKind::Classes, (display ? classesDisplay : classes).c_str(), true}};
    case LeagueReport::Lagspelprogram:
      return {{PickKind::Teams, teams.c_str(), true}};
    case LeagueReport::Seriespelprogram:
      return {{PickKind::Classes, (display ? classesDisplay : classes).c_str(), true},
              {PickKind::Times, times.c_str(), true}};
    case LeagueReport::Resultat:
      return {{PickKind::Classes, (display ? oneClass : classes).c_str(), !display},
              {PickKind::Times, times.c_str(), true}};
  }
  return {};
}

bool PrintLeagueReport(LeagueReport r, ReportContext& ctx, const ReportPicks& picks,
                       print::ReportWriter& w, const print::PrintSetting& setting,
                       QPagedPaintDevice* device, print::ReportProgress* progress) {
  if (!ctx.db.CompetitionOpen() || !device) return false;
  switch (r) {
    case LeagueReport::Haltmatcher:
      return PrintHaltmatcher(ctx, picks, w, setting, device, progress);
    case LeagueReport::Laglista:
      return PrintLaglista(ctx, picks, w, setting, device, progress);
    case LeagueReport::Seriespelprogram:
      return PrintSeriespelprogram(ctx, picks, w, setting, device, progress);
    case LeagueReport::Lagspelprogram:
    case LeagueReport::Resultat: {
      w.BeginDocument(device);
      const bool ok = r == LeagueReport::Resultat
                          ? PrintResultat(ctx, picks, w, setting, device, progress)
                          : PrintLagspelprogram(ctx, picks, w, setting, device, progress);
      return w.EndDocument() && ok;
    }
  }
  return false;
}

DisplayGrid FillLeagueDisplay(LeagueReport r, ReportContext& ctx, const ReportPicks& picks,
                              const std::string& today, int scale) {
  std::vector<std::vector<int32_t>> lists;
  if (r == LeagueReport::Haltmatcher || r == LeagueReport::Laglista)
    lists = TeamLists(ctx, picks.classes, SortKind::kClassAndNumber);
  else if (r == LeagueReport::Resultat && !picks.classes.empty())
    lists = TeamLists(ctx, {picks.classes.front()}, SortKind::kStandings);
  const LeagueData d = LeagueData::Load(ctx.db);

  std::string kind;
  switch (r) {
    case LeagueReport::Haltmatcher:
      kind = Quote("kvar-att-spela") + ": ";
      break;
    case LeagueReport::Laglista:
      kind = "laglista klassvis: ";
      break;
    case LeagueReport::Lagspelprogram:
      kind = "spelprogram: ";
      break;
    case LeagueReport::Seriespelprogram:
      kind = "spelschema: ";
      break;
    case LeagueReport::Resultat: {
      const league::KlassRec* k = picks.classes.empty() ? nullptr : d.klass(picks.classes.front());
      kind = "resultattabell: " + (k ? k->Bet() : std::string()) + ": ";
      break;
    }
  }
  DisplayGrid g(DisplayCaption(ctx.programFolder, kind, d, today), scale);
  switch (r) {
    case LeagueReport::Haltmatcher:
      FillHaltmatcher(g, d, picks, lists);
      break;
    case LeagueReport::Laglista:
      FillLaglista(g, d, picks, lists);
      break;
    case LeagueReport::Lagspelprogram:
      FillLagspelprogram(g, d, picks);
      break;
    case LeagueReport::Seriespelprogram:
      FillSeriespelprogram(g, d, picks);
      break;
    case LeagueReport::Resultat:
      FillResultat(g, d, picks, lists.empty() ? std::vector<int32_t>() : lists.front());
      break;
  }
  PutContactsRows(g, d);
  return g;
}

}  // namespace ligora::reports
