#pragma once
// The league's labels (menu "etiketter") and fee forms (menu "giro"): one address label, or
// one giro form with its share of the team fee, per chosen person of every chosen team,
// between a title label (form) and a count label (form).
//
// A run is built first as a list of labels (forms), each knowing which pick it belongs to,
// then printed through the label printer, so the texts are tested without a printer.
//
// Fee arithmetic, in 32 bits or more (a team fee reaches 60 x 9999):
//   matches   = (teams in the team's class - 1) x rounds of the class
//   team fee  = matches x giroavg when the fee is per match (girodelad), else giroavg
//   share     = team fee / persons with a name in the range (the team fee when none),
//               in hundredths, rounded half up
// Amounts print with two decimals and a point, right-aligned in 9 characters.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "forms/FormRecords.h"
#include "forms/LabelPrinter.h"
#include "reports/LeagueData.h"
#include "reports/LeagueReports.h"

namespace ligora::forms {

// Persons first..last of a team (0 the leader, 1..22 the members).
struct PersonSpan {
  int first = 0, last = 0;
  bool operator==(const PersonSpan&) const = default;
};

// ---- Labels

enum class LabelRun { Klassvis, Lagvis };
// Selections 1 "lagledare", 2 "alla lagmedlemmar", 3 "lag 1..1", 4 "lag 2..22".
PersonSpan LabelPersons(int selection);
// "lagledare", "alla lagmedlemmar", "lagmedlemmar 1..1", "lagmedlemmar 2..22".
std::string LabelItemText(int selection);
std::vector<reports::PickStep> LabelPickSteps(LabelRun run);

struct RunLabel {
  std::string text;  // CR LF between lines
  int group = -1;    // the pick (class or team) it belongs to; -1 for the title and count
  std::string status;
};
// picks: classes (klassvis, teams in team-number order) or teams (lagvis), in pick order.
std::vector<RunLabel> LeagueLabels(LabelRun run, int selection, reports::ReportContext& ctx,
                                   const std::vector<int32_t>& picks);
bool PrintLeagueLabels(LabelRun run, int selection, reports::ReportContext& ctx,
                       const std::vector<int32_t>& picks, LabelPrinter& p, const LabelJob& job,
                       QPagedPaintDevice* device, print::ReportProgress* progress = nullptr);

// ---- Fee forms

// Selections 1 the leader, 2 members 1..22, 3 member 1, any other the leader and members.
PersonSpan FeePersons(int selection);

struct TeamFee {
  int32_t matches = 0;
  int32_t teamFee = 0;
  int persons = 0;         // with a name, in the range
  int64_t shareCents = 0;  // per form
  bool operator==(const TeamFee&) const = default;
};
TeamFee ComputeTeamFee(int lagCount, int roundCount, int giroavg, bool perMatch, int persons);
// Two decimals, right-aligned in 9: 80000 -> "   800.00".
std::string AmountText(int64_t cents);

struct FeeRun {
  GiroKind kind = GiroKind::plusgiro;
  std::string title;  // "PlusGiroblanketter: med betalningsuppgift!" ...
  std::string TillG, Mottagare;
  bool amounts = true;
};
// Kind, title, receiver and amount mode from the competition. Amounts are printed when
// girotom ("\"att betala\" ifyllt") is set.
FeeRun FeeRunOf(const league::InfoRec& info);
// The checks before the team pick: "Inga deltagande lag!" when no team is registered, and the
// question "Betalningsmottagare/GiroNr ej angivna. Avbryta " when the receiver or the giro
// number is missing (yes ends the command). Nothing when the command ends.
std::optional<FeeRun> StartFeeRun(reports::ReportContext& ctx);
std::vector<reports::PickStep> FeePickSteps();

struct RunForm {
  TGiroRec rec;
  int group = -1;  // the team it belongs to; -1 for the title and count forms
  std::string status;
};
std::vector<RunForm> FeeForms(const FeeRun& run, int selection, const reports::LeagueData& d,
                              const std::vector<int32_t>& teams);
bool PrintFeeForms(const FeeRun& run, int selection, reports::ReportContext& ctx,
                   const std::vector<int32_t>& teams, LabelPrinter& p, const LabelJob& job,
                   QPagedPaintDevice* device, print::ReportProgress* progress = nullptr);

}  // namespace ligora::forms
