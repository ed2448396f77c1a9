#pragma once
// "tabellregler": the tie-breakers after points of the open competition, added, removed and put
// in order, with a short explanation of the rule chosen and a preview of one class's table under
// the rules as they stand in the dialog. "klar" stores them (StandingsRules.h) and builds the
// standings again, so the stored places follow; "avbryt" leaves everything as it was.
#include <QDialog>

#include "common/Messages.h"
#include "league/LeagueDb.h"
#include "results/StandingsRules.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace ligora::ui {

class TStandingsRulesDlg : public QDialog {
  Q_OBJECT
 public:
  TStandingsRulesDlg(QWidget* owner, league::LeagueDb& db, Messages& messages, int formScale);

  QListWidget* lbRegler = nullptr;      // the chosen rules, in order
  QComboBox* cbNyRegel = nullptr;       // the rules not chosen
  QPushButton* btnLaggTill = nullptr;   // "lägg till"
  QPushButton* btnTaBort = nullptr;     // "ta bort"
  QPushButton* btnUpp = nullptr;        // "upp"
  QPushButton* btnNed = nullptr;        // "ned"
  QLabel* lblForklaring = nullptr;      // the explanation of the rule chosen
  QComboBox* cbKlass = nullptr;         // the class previewed
  QTableWidget* sgTabell = nullptr;     // its table under the rules
  QLabel* lblRegler = nullptr;          // the rules in words
  QPushButton* okButton = nullptr;      // "klar"
  QPushButton* cancelButton = nullptr;  // "avbryt"

  const StandingsRules& rules() const { return rules_; }

 private:
  void refresh();
  void preview();
  void add();
  void removeChosen();
  void move(int by);
  void okClick();

  league::LeagueDb& db_;
  Messages& messages_;
  StandingsRules rules_;
};

// The menu command: modal, only while a competition is open.
void OpenStandingsRulesDlg(QWidget* owner, league::LeagueDb& db, Messages& messages, int formScale);

}  // namespace ligora::ui
