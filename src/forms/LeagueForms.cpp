/*
 * Builds the item lists for league address labels and giro fee forms and prints them through a
 * LabelPrinter. LeagueLabels and FeeForms each yield a header item, one item per person and a
 * closing count item, and the first and last items of LeagueLabels carry group -1 and no status.
 * PrintRun walks a list, refreshing the progress count when the group changes and the status line
 * when the status changes, then hands each item to a print callback. The menu selection picks the
 * persons through LabelPersons or FeePersons.
 */
#include "forms/LeagueForms.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/Cp1252.h"
#include "common/TextUtils.h"
#include "forms/GiroLayout.h"
#include "results/LeagueTeamSource.h"
#include "results/TeamList.h"

namespace ligora::forms {
namespace {

const std::string kCrLf = "\r\n";

std::string Lines(std::initializer_list<std::string> lines) {
  std::string out;
  // Every line, the last included, ends in CR LF.
  for (const std::string& l : lines) out += l + kCrLf;
  return out;
}

std::string Quote(const std::string& s) {
  return "\"" + s + "\"";
}

// Prints the items of a run in order; the progress count follows their group, the status line
// their status.
template <class Item, class PrintOne>
void PrintRun(LabelPrinter& p, const std::vector<Item>& items, int groups, int statusLine,
              PrintOne printOne) {
  int lastGroup = -1;
  std::string lastStatus;
  for (const Item& item : items) {
    if (p.IsAborted()) break;
    // Group -1 leaves the progress count alone. The progress shows group+1 of groups, so the third
    // pick of five shows 3 of 5.
    if (item.group >= 0 && item.group != lastGroup) {
      lastGroup = item.group;
      p.writer().ShowCount(item.group + 1, groups);
    }
    // An empty status is never shown and a repeated one is not rewritten.
    if (!item.status.empty() && item.status != lastStatus) {
      lastStatus = item.status;
      p.writer().ShowStatus(statusLine, item.status);
    }
    printOne(item);
  }
}

}  // namespace

// ---- Labels

PersonSpan LabelPersons(int selection) {
  // Selection 1 takes person 0 alone, 3 person 1 alone, 4 persons 2 to kMaxPersons, and any other
  // value persons 1 to kMaxPersons. LabelItemText names the same cases.
  switch (selection) {
    case 1:
      return {0, 0};
    case 3:
      return {1, 1};
    case 4:
      return {2, league::kMaxPersons};
    default:
      return {1, league::kMaxPersons};
  }
}

std::string LabelItemText(int selection) {
  switch (selection) {
    case 1:
      return "lagledare";
    case 3:
      return "lagmedlemmar 1..1";
    case 4:
      return "lagmedlemmar 2..22";
    default:
      return "alla lagmedlemmar";
  }
}

std::vector<reports::PickStep> LabelPickSteps(LabelRun run) {
  // Static, so the c_str() pointers in the returned steps stay valid after the function returns.
  static const std::string classes = ansi("Välj Klass(er)");
  static const std::string teams = ansi("Välj lag");
  if (run == LabelRun::Klassvis) return {{reports::PickKind::Classes, classes.c_str(), true}};
  return {{reports::PickKind::Teams, teams.c_str(), true}};
}

std::vector<RunLabel> LeagueLabels(LabelRun run, int selection, reports::ReportContext& ctx,
                                   const std::vector<int32_t>& picks) {
  // The teams of each pick: a class's in team-number order, or the team itself.
  std::vector<std::vector<int32_t>> groups;
  if (run == LabelRun::Klassvis) {
    TeamListBuilder builder(ctx.messages);
    LeagueTeamSource source(ctx.db);
    for (int32_t cls : picks) {
      std::vector<int32_t> list;
      builder.BuildTeamList(source, {cls, SortKind::kClassAndNumber}, list);
      groups.push_back(std::move(list));
    }
  } else {
    for (int32_t team : picks) groups.push_back({team});
  }
  const reports::LeagueData d = reports::LeagueData::Load(ctx.db);
  const std::string title =
      (run == LabelRun::Klassvis ? "klassvis " : "lagvis ") + LabelItemText(selection);
  std::vector<RunLabel> out;
  out.push_back(
      {"etiketter" + kCrLf + d.info().Arr() + kCrLf + d.info().Tvl() + kCrLf + title, -1, {}});
  const PersonSpan span = LabelPersons(selection);
  int count = 0;
  for (size_t g = 0; g < groups.size(); ++g) {
    // picks and groups are indexed in step. The class is looked up only for class runs.
    const league::KlassRec* k = run == LabelRun::Klassvis ? d.klass(picks[g]) : nullptr;
    const int nt = static_cast<int>(groups[g].size());
    for (int j = 0; j < nt; ++j) {
      const league::KVRec* t = d.team(groups[g][static_cast<size_t>(j)]);
      // A team that does not load is skipped, but j still counts it in the status's position.
      if (!t) continue;
      const std::string status = run == LabelRun::Klassvis
                                     ? "Klass:" + (k ? k->Bet() : std::string()) +
                                           " antal: " + IntToStrS(j + 1, 4) + " [" +
                                           IntToStrS(nt, 4) + "]"
                                     : Quote(t->Klubb());
      for (int i = span.first; i <= span.last; ++i) {
        const league::TAdress& a = t->Person(i).adress;
        // A person whose three address lines are all empty gets no label and is not counted.
        if (a.lines[0].empty() && a.lines[1].empty() && a.lines[2].empty()) continue;
        ++count;
        out.push_back({d.Shown(t->Klubb()) + kCrLf + d.Shown(a.lines[0]) + kCrLf + a.lines[1] +
                           kCrLf + a.lines[2],
                       static_cast<int>(g), status});
      }
    }
  }
  out.push_back({"Utskrivna etiketter:" + IntToStrS(count, 3), -1, {}});
  return out;
}

bool PrintLeagueLabels(LabelRun run, int selection, reports::ReportContext& ctx,
                       const std::vector<int32_t>& picks, LabelPrinter& p, const LabelJob& job,
                       QPagedPaintDevice* device, print::ReportProgress* progress) {
  if (!ctx.db.CompetitionOpen()) return false;
  const std::vector<RunLabel> labels = LeagueLabels(run, selection, ctx, picks);
  if (!p.OpenLabels(run == LabelRun::Klassvis ? "etiketter.klassvis" : "etiketter.lagvis", job,
                    device, progress))
    return false;
  PrintRun(p, labels, static_cast<int>(picks.size()), 4,
           [&p](const RunLabel& l) { p.PrintTextLabel(l.text); });
  p.CloseLabels();
  return true;
}

// ---- Fee forms

PersonSpan FeePersons(int selection) {
  switch (selection) {
    case 1:
      return {0, 0};
    case 2:
      return {1, league::kMaxPersons};
    case 3:
      return {1, 1};
    default:
      return {0, league::kMaxPersons};
  }
}

TeamFee ComputeTeamFee(int lagCount, int roundCount, int giroavg, bool perMatch, int persons) {
  TeamFee f;
  // Example: 6 teams and 2 rounds give 10 matches. At 50 per match that is a team fee of 500, or
  // 50000 cents, so 4 persons pay 12500 each. A class without teams gives -1 times the rounds,
  // which is clamped to 0. With 0 persons the share is the whole fee.
  f.matches = std::max<int32_t>(0, static_cast<int32_t>(lagCount - 1) * roundCount);
  f.teamFee = perMatch ? f.matches * static_cast<int32_t>(giroavg) : giroavg;
  f.persons = persons;
  const int64_t cents = static_cast<int64_t>(f.teamFee) * 100;
  f.shareCents = persons > 0 ? std::llround(static_cast<double>(cents) / persons) : cents;
  return f;
}

std::string AmountText(int64_t cents) {
  // Example: -12345 cents becomes "-123.45", padded on the left to 9 characters as "  -123.45".
  // Longer texts are not cut.
  const int64_t whole = std::llabs(cents) / 100, part = std::llabs(cents) % 100;
  const std::string text =
      (cents < 0 ? "-" : "") + std::to_string(whole) + "." + IntToStrZ(part, 2);
  return text.size() < 9 ? std::string(9 - text.size(), ' ') + text : text;
}

FeeRun FeeRunOf(const league::InfoRec& info) {
  FeeRun run;
  run.amounts = info.girotom();
  const std::string mode = run.amounts ? "med betalningsuppgift!" : "utan betalningsuppgift!";
  // Plusgiro and postgiro kinds take PGiroNr and bankgiro kinds take BGiroNr.
  run.kind = GiroKindOf(static_cast<int>(info.pgiromode()));
  switch (run.kind) {
    case GiroKind::plusgiro:
      run.title = "PlusGiroblanketter: " + mode;
      run.TillG = info.PGiroNr();
      break;
    case GiroKind::postgiro:
    case GiroKind::postgiro1:
      run.title = "PostGiroblanketter: " + mode;
      run.TillG = info.PGiroNr();
      break;
    case GiroKind::bankgiro:
    case GiroKind::bankgiro1:
      run.title = "BankGiroblanketter: " + mode;
      run.TillG = info.BGiroNr();
      break;
  }
  run.Mottagare = info.BetMottagare();
  return run;
}

std::optional<FeeRun> StartFeeRun(reports::ReportContext& ctx) {
  if (!ctx.db.CompetitionOpen()) return std::nullopt;
  if (ctx.db.TeamsUsed() == 0) {
    ctx.messages.setMyMsg("Inga deltagande lag!");
    return std::nullopt;
  }
  FeeRun run = FeeRunOf(ctx.db.info());
  // With either field missing the user is asked. Yes cancels the run, and any other answer
  // continues.
  if ((run.TillG.empty() || run.Mottagare.empty()) &&
      ctx.messages.ShowMessageText(100, "Betalningsmottagare/GiroNr ej angivna. Avbryta ") ==
          Answer::Yes)
    return std::nullopt;
  return run;
}

std::vector<reports::PickStep> FeePickSteps() {
  static const std::string teams = ansi("Välj lag");
  return {{reports::PickKind::Teams, teams.c_str(), true}};
}

std::vector<RunForm> FeeForms(const FeeRun& run, int selection, const reports::LeagueData& d,
                              const std::vector<int32_t>& teams) {
  const league::InfoRec& info = d.info();
  const int giroavg = info.giroavg();
  std::vector<RunForm> out;
  RunForm first;
  first.rec.setGtxt(Lines({run.title, info.Arr(), info.Tvl(),
                           "Avgift/match:" + AmountText(int64_t{giroavg} * 100), "=========="}));
  out.push_back(first);
  const PersonSpan span = FeePersons(selection);
  int count = 0;
  int64_t total = 0;
  for (size_t g = 0; g < teams.size(); ++g) {
    const league::KVRec* t = d.team(teams[g]);
    if (!t) continue;
    const league::KlassRec* k = d.klass(t->ClassNdx());
    std::vector<int> named;
    // Only persons with a non-empty first address line count as named, and the team fee is split
    // among them.
    for (int i = span.first; i <= span.last; ++i)
      if (!t->Person(i).adress.lines[0].empty()) named.push_back(i);
    const TeamFee fee = ComputeTeamFee(k ? k->lagCount() : 0, k ? k->RoundCount() : 0, giroavg,
                                       info.girodelad(), static_cast<int>(named.size()));
    const bool nameless = named.empty();
    // A team with no named person still gets one form, addressed to span.last. Its share is the
    // whole team fee, because persons is 0.
    if (nameless) named.push_back(span.last);
    for (int i : named) {
      const league::TAdress& a = t->Person(i).adress;
      const std::string name = nameless ? std::string("Namnuppgift saknas!") : d.Shown(a.lines[0]);
      ++count;
      RunForm f;
      f.group = static_cast<int>(g);
      f.status = t->Klubb();
      std::string message =
          Lines({d.Shown(t->Klubb()), name, "Antal matcher :" + IntToStrS(fee.matches, 4),
                 "Avgift        :" + AmountText(int64_t{giroavg} * 100),
                 "Lagavgift     :" + AmountText(int64_t{fee.teamFee} * 100)});
      if (fee.persons > 0) message += "Delad avgift  :" + AmountText(fee.shareCents) + kCrLf;
      f.rec.setGtxt(message);
      f.rec.setGadrtxt(Lines({name, a.lines[1], a.lines[2]}));
      f.rec.setTillG(run.TillG);
      f.rec.setMottagare(run.Mottagare);
      // The total adds every form's share, whether or not the amount is printed, so the sum can
      // differ from the team fees by the rounding of the shares.
      if (run.amounts) f.rec.setAttBetala(AmountText(fee.shareCents));
      total += fee.shareCents;
      out.push_back(f);
    }
  }
  RunForm last;
  last.rec.setGtxt(Lines({"Utskrivna blanketter:" + IntToStrS(count, 3),
                          "Sammanlagda avgifter:" + AmountText(total)}));
  out.push_back(last);
  return out;
}

bool PrintFeeForms(const FeeRun& run, int selection, reports::ReportContext& ctx,
                   const std::vector<int32_t>& teams, LabelPrinter& p, const LabelJob& job,
                   QPagedPaintDevice* device, print::ReportProgress* progress) {
  if (!ctx.db.CompetitionOpen()) return false;
  const reports::LeagueData d = reports::LeagueData::Load(ctx.db);
  const std::vector<RunForm> forms = FeeForms(run, selection, d, teams);
  // The forms are built before the job opens. A refused open returns false with nothing printed.
  if (!OpenGiroJob(p, "giro", job, device, progress)) return false;
  GiroSheet sheet(p, run.kind);
  PrintRun(p, forms, static_cast<int>(teams.size()), 3, [&](const RunForm& f) {
    // The count form closes the run.
    if (&f == &forms.back())
      sheet.PrintClear(f.rec);
    else
      sheet.Print(f.rec);
  });
  CloseGiroJob(p);
  return true;
}

}  // namespace ligora::forms
