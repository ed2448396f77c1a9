#pragma once
// The team edit form (TLagForm, "lag"). Its rules are LagEdit's; the members grid shows and
// edits the person fields of the current team record.
#include <QDialog>

#include "registers/LagRegister.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableWidget;

namespace ligora {
class TUpDown;
}

namespace ligora::registers::ui {

class TLagForm : public QDialog {
  Q_OBJECT
 public:
  TLagForm(QWidget* owner, LagEdit& edit, int formScale);

  LagFields fields() const;

  QLineEdit* edNummer = nullptr;
  TUpDown* udNummer = nullptr;
  QLineEdit* edNamn = nullptr;
  QComboBox* cbKlass = nullptr;
  QLineEdit* edRanking = nullptr;
  QLineEdit* edLost = nullptr;
  TUpDown* udLost = nullptr;
  QLineEdit* edWin = nullptr;
  TUpDown* udWin = nullptr;
  QLineEdit* edPoint = nullptr;
  TUpDown* udPoint = nullptr;
  QTableWidget* sgLagMedl = nullptr;
  QPushButton* okButton = nullptr;
  QPushButton* cancelButton = nullptr;
  QStatusBar* StatusBar1 = nullptr;

 public slots:
  void reject() override;

 protected:
  bool event(QEvent* e) override;

 private:
  void fillClasses();
  void fillGrid();
  void layOutGrid();
  void showNumber();
  void cbKlassSelect(int index);
  void cbKlassEdited();
  void sgLagMedlChanged(int row, int col);
  void okButtonClick();
  QWidget* control(LagControl c) const;

  LagEdit& edit_;
  QString validatedClass_;  // the class text last taken or asked about
  bool filling_ = false;
};

}  // namespace ligora::registers::ui
