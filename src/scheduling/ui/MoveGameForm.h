#pragma once
// The match mover (TMoveGameForm, "matchflyttare"): two play times side by side; a double
// click on a match moves it to the other play time, left to right and right to left alike.
// The rules are MoveEdit's.
#include <QDialog>
#include <string>

#include "common/Messages.h"
#include "league/LeagueDb.h"
#include "scheduling/MoveMatch.h"

class QComboBox;
class QPushButton;
class QStatusBar;
class QTableWidget;

namespace ligora::ui {

class TMoveGameForm : public QDialog {
  Q_OBJECT
 public:
  TMoveGameForm(QWidget* owner, MoveEdit& edit, int formScale);

  QComboBox* cbSpeltider1 = nullptr;
  QTableWidget* sgMatcher1 = nullptr;
  QComboBox* cbSpeltider2 = nullptr;
  QTableWidget* sgMatcher2 = nullptr;
  QPushButton* okButton = nullptr;
  QStatusBar* StatusBar1 = nullptr;

 protected:
  bool event(QEvent* e) override;

 private:
  void fillGrid(int side);
  void speltiderChange(int side, int index);
  void matcherDblClick(int side, int row);

  MoveEdit& edit_;
  QComboBox* combo_[2] = {};
  QTableWidget* grid_[2] = {};
};

// register > "flytta matcher": modal, only while a competition is open. `maskFile`: the mask
// of the last draw; when its file is there, moves that it forbids are questioned.
void OpenMoveGameForm(QWidget* owner, league::LeagueDb& db, Messages& messages, int formScale,
                      const std::string& maskFile = {});

}  // namespace ligora::ui
