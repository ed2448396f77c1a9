/*
 * Turns the label and fee menu commands into print runs and opens the label and giro registers.
 * Each print command first checks that the writer exists and is not already open, then asks the
 * pick steps. Only when picks are given does it print, inside PrintReport, on the current label
 * setting's printer. The register commands do nothing until the store is ready.
 */
#include "forms/ui/FormsMenus.h"

#include <QPrinter>

#include "forms/ui/GiroRegForm.h"
#include "forms/ui/LabelRegForm.h"
#include "print/ui/ReportPrint.h"
#include "reports/ui/LeagueReportMenus.h"

namespace ligora::forms::ui {

void FormsMenus::PrintLabels(LabelRun run, int selection) {
  // Without a writer, or while one is open because another report is running, the command returns
  // without showing anything.
  if (!env_.printing.writer || env_.printing.writer->IsOpen()) return;
  const auto picks =
      reports::ui::AskPickSteps(env_.owner, env_.db, env_.formScale(), LabelPickSteps(run));
  if (!picks) return;
  // Klassvis runs pass the picked classes and lagvis runs pass the picked teams; the other pick
  // list is not used.
  const std::vector<int32_t>& chosen = run == LabelRun::Klassvis ? picks->classes : picks->teams;
  const LabelJob job = env_.printing.job();
  print::ui::PrintReport(
      env_.owner, job.printer,
      [&](QPrinter& printer, print::ReportProgress* progress) {
        // A new LabelPrinter and context are made inside the body, for the printer that
        // PrintReport hands it.
        LabelPrinter labels(*env_.printing.writer, env_.messages);
        reports::ReportContext ctx = context();
        PrintLeagueLabels(run, selection, ctx, chosen, labels, job, &printer, progress);
      },
      false, env_.formScale());
}

void FormsMenus::PrintFees(int selection) {
  if (!env_.printing.writer || env_.printing.writer->IsOpen()) return;
  reports::ReportContext ctx = context();
  // The team and receiver checks run before any pick dialog, so a refused fee run never asks for
  // teams; ctx is built here because both the check and the print body use it.
  const std::optional<FeeRun> run = StartFeeRun(ctx);
  if (!run) return;
  const auto picks =
      reports::ui::AskPickSteps(env_.owner, env_.db, env_.formScale(), FeePickSteps());
  if (!picks) return;
  const LabelJob job = env_.printing.job();
  print::ui::PrintReport(
      env_.owner, job.printer,
      [&](QPrinter& printer, print::ReportProgress* progress) {
        LabelPrinter labels(*env_.printing.writer, env_.messages);
        PrintFeeForms(*run, selection, ctx, picks->teams, labels, job, &printer, progress);
      },
      false, env_.formScale());
}

void FormsMenus::LabelRegister() {
  if (!env_.db.storeReady()) return;
  OpenLabelRegister(env_.owner, env_.db.isam(), env_.db.dataDir(), env_.messages, env_.formScale(),
                    env_.printing);
}

void FormsMenus::GiroRegister(GiroKind kind) {
  if (!env_.db.storeReady()) return;
  OpenGiroRegister(env_.owner, env_.db.isam(), env_.db.dataDir(), env_.messages, kind,
                   env_.formScale(), env_.printing,
                   env_.listing ? env_.listing() : registers::ui::RegisterPrinting{});
}

}  // namespace ligora::forms::ui
