/*
 * Declares the class edit dialog: public edit and up-down pointers set by its constructor, an OK
 * handler that keeps the form open until KlassEdit accepts, and overrides that report cancel and
 * route status tips to the form's bar.
 */
#pragma once
// The class edit form (TklassDlg, "klass/division"). Its rules are KlassEdit's.
#include <QDialog>

#include "registers/KlassRegister.h"

class QLineEdit;
class QPushButton;
class QStatusBar;

namespace ligora {
class TUpDown;
}

namespace ligora::registers::ui {

class TklassDlg : public QDialog {
  Q_OBJECT
 public:
  TklassDlg(QWidget* owner, KlassEdit& edit, int formScale);

  KlassFields fields() const;

  QLineEdit* edKlass = nullptr;
  QLineEdit* edOmg = nullptr;
  TUpDown* udOmg = nullptr;
  QLineEdit* edWin = nullptr;
  TUpDown* udWin = nullptr;
  QLineEdit* edOavg = nullptr;
  TUpDown* udOavg = nullptr;
  QLineEdit* edNummerStart = nullptr;
  TUpDown* udNummerStart = nullptr;
  QPushButton* BitBtn1 = nullptr;  // OK
  QPushButton* BitBtn2 = nullptr;  // Avbryt
  QStatusBar* StatusBar1 = nullptr;

 public slots:
  void reject() override;

 protected:
  bool event(QEvent* e) override;

 private:
  void BitBtn1Click();
  // Returns nullptr for a KlassControl that has no edit.
  QLineEdit* control(KlassControl c) const;

  KlassEdit& edit_;
};

}  // namespace ligora::registers::ui
