#pragma once
// Result entry (TResultForm, "resultatinmatning"): a play time chosen in cbSpeltider1, its
// matches in sgMatcher1 with the two score cells of each match open for typing, "klar" saving
// and closing, "avbryt" closing without saving what was typed. Choosing another play time saves
// the one shown first. The rules are ResultEdit's.
#include <QDialog>

#include "common/Messages.h"
#include "common/Progress.h"
#include "league/LeagueDb.h"
#include "results/ResultEntry.h"

class QComboBox;
class QPushButton;
class QStatusBar;
class QTableWidget;

namespace ligora::ui {

class TResultForm : public QDialog {
  Q_OBJECT
 public:
  TResultForm(QWidget* owner, ResultEdit& edit, int formScale);

  QComboBox* cbSpeltider1 = nullptr;
  QTableWidget* sgMatcher1 = nullptr;
  QPushButton* okButton = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QStatusBar* StatusBar1 = nullptr;

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void fillGrid();
  void columns(ResultEdit::Column& home, ResultEdit::Column& away) const;
  void markHalf(int row);
  void showFault();
  void cbSpeltider1Change(int index);
  void okButtonClick();

  ResultEdit& edit_;
};

// register > "resultat" and the tool button: modal, only while a competition is open.
void OpenResultForm(QWidget* owner, league::LeagueDb& db, Messages& messages, int formScale);

}  // namespace ligora::ui
