/*
 * Asks before repairing the open competition, runs RepairCompetition and reports the outcome. When
 * nothing needed mending, a status line is shown; otherwise a message box gives the repair count,
 * with each repair in its detail text.
 */
#include "results/ui/RepairCommand.h"

#include <QMessageBox>

#include "common/Cp1252.h"
#include "common/ui/QtText.h"
#include "results/Repair.h"

namespace ligora::ui {

void RunRepair(QWidget* owner, league::LeagueDb& db, Messages& messages) {
  if (!db.CompetitionOpen()) return;
  const std::string question =
      ansi("Lagens matchlistor, statistik och räknare byggs om från speltiderna. Fortsätta?");
  // The teams' lists are rewritten from the play times: what only a team held is gone.
  if (messages.port().askDefaultNo("??", question) != Answer::Yes) return;
  const RepairOutcome out = RepairCompetition(db, messages);
  // With nothing mended and out.ok false, no text is shown here.
  if (out.done.empty()) {
    if (out.ok) messages.setMyMsg(ansi("Tävlingen är hel, inget att laga"));
    return;
  }
  QString details;
  for (const std::string& d : out.done) details += qs(d) + '\n';
  const QString summary = QString::fromUtf8("Reparationen lagade %1 fel.").arg(out.done.size());
  QMessageBox box(QMessageBox::Information, "info", summary, QMessageBox::Ok, owner);
  box.setDetailedText(details);
  box.exec();
  // The same summary stays as the status message after the box is closed.
  messages.setMyMsg(cp(summary));
}

}  // namespace ligora::ui
