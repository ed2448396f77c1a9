#include "shell/CompetitionCommands.h"

#include "common/Cp1252.h"
#include "common/MessageTable.h"

namespace ligora::shell {
namespace {

bool Confirmed(Messages& messages, const std::string& question) {
  return messages.port().askDefaultNo("??", question) == Answer::Yes;
}

}  // namespace

void MenuSelectCompetition(league::LeagueDb& db, int32_t n) {
  if (!db.CloseCompetition()) return;  // told; the closed competition stays remembered
  db.setRememberedCompetition(n);
  db.ReopenRemembered();
}

void MenuDeleteCompetition(league::LeagueDb& db, Messages& messages, int32_t n) {
  if (n < 1 || n > db.CompetitionFileLen() - 1) return;
  const int32_t before = db.CurrentCompetition();
  if (!db.CloseCompetition()) return;  // told; nothing is deleted on a disk that just failed
  // The question names the competition read by the check.
  const bool asked = db.CanDeleteCompetition(n) &&
                     Confirmed(messages, "KVDataBas: " + db.info().Tvl() + " raderas ");
  // A deletion that took the record but not every file (told) has deleted the competition.
  const bool deleted =
      (asked && db.DeleteCompetition(n)) || db.ReadCompetition(league::kByNumber, "", n) == 0;
  // The competition that was selected comes back, also when the user said no.
  if (before != 0 && (before != n || !deleted))
    db.SelectCompetition(before);
  else
    db.Deselect();
  db.setRememberedCompetition(db.CurrentCompetition());
}

void MenuCreateDataFiles(league::LeagueDb& db, Messages& messages) {
  if (db.CompetitionsUsed() != 0) {
    messages.setMyMsg(GetMessageText(504));
    if (!Confirmed(messages, messages.myMsg())) return;
  }
  if (!db.CloseCompetition()) return;  // told; the old files stay
  db.CloseDataFiles();
  if (!db.CreateDataFiles()) return;  // told by the store; the main window shows no data files
}

void InputInfo(league::LeagueDb& db, Messages& messages, bool add,
               const std::function<bool(bool)>& runDialog) {
  if (!db.DataFilesExist()) {
    db.Deselect();
    return;
  }
  if (db.CompetitionsUsed() > league::kMaxCompetitions - 1 && add) {
    messages.ShowMessageText(0, ansi("Max antal tävlingar uppnått!"));
    messages.beep();
    return;
  }
  runDialog(add);
}

bool MenuDeleteAllTeams(league::LeagueDb& db, Messages& messages) {
  if (!db.CompetitionOpen() || db.UsedRecs(league::FileKind::KV) <= 0) return false;
  if (!Confirmed(messages, "Alla LagData kommer att raderas Ok!")) return false;
  return db.DeleteAllTeams();
}

}  // namespace ligora::shell
