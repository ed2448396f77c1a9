#pragma once
// The play-time edit form (TGameForm, "speltid"): number, date and time, leader and the grid
// of the 16 match slots. Its rules are GameEdit's; the grid only offers the two team choosers
// of each slot: a double click or Enter, Space or Tab picks a team, minus clears it.
#include <QDialog>
#include <memory>

#include "registers/GameRegister.h"

class QKeyEvent;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableWidget;

namespace ligora {
class TUpDown;
}

namespace ligora::registers::ui {

class TGameForm : public QDialog {
  Q_OBJECT
 public:
  // Picks go through `picks`; nullptr shows the program's pick window.
  TGameForm(QWidget* owner, GameEdit& edit, int formScale, PickRunner* picks = nullptr);
  ~TGameForm() override;

  GameFields fields() const;

  QLineEdit* edNummer = nullptr;
  TUpDown* udNummer = nullptr;
  QLineEdit* edSpeltid = nullptr;
  QLineEdit* edLedare = nullptr;
  QLineEdit* edArena = nullptr;
  QTableWidget* sgGame = nullptr;
  QPushButton* okButton = nullptr;
  QPushButton* cancelButton = nullptr;
  QStatusBar* StatusBar1 = nullptr;

 public slots:
  void reject() override;

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void fillGrid();
  void layOutGrid();
  void refreshRow(int row);
  void sgGameSelectCell(int row, int col);
  void sgGameDblClick(int row, int col);
  void sgGameKeyUp(QKeyEvent* key);
  void okButtonClick();

  GameEdit& edit_;
  std::unique_ptr<PickRunner> ownPicks_;
  PickRunner* picks_;
};

}  // namespace ligora::registers::ui
