#pragma once
// The pick dialog (TEPickForm): a list to choose from, "OK", "&Alla"/"&Ingen" and "Avbryt".
// It mirrors a PickForm, which holds the selection and decides what the buttons do.
#include <QDialog>

#include "registers/Pick.h"

class QListWidget;
class QPushButton;
class QStatusBar;

namespace ligora::registers::ui {

class TEPickForm : public QDialog {
  Q_OBJECT
 public:
  TEPickForm(QWidget* owner, PickForm& form, int formScale);

  QListWidget* EPickListBox = nullptr;
  QPushButton* okBtn = nullptr;
  QPushButton* allbtn = nullptr;
  QPushButton* cancelBtn = nullptr;
  QStatusBar* StatusBar1 = nullptr;

 protected:
  bool event(QEvent* e) override;

 private:
  void sync();
  void pushSelection();
  void allbtnClick();
  void EPickListBoxDblClick();

  PickForm& form_;
  bool syncing_ = false;
};

// Runs picks as TEPickForm windows owned by `owner`.
class QtPickRunner : public PickRunner {
 public:
  QtPickRunner(QWidget* owner, int formScale) : owner_(owner), formScale_(formScale) {}
  bool Run(PickForm& form) override;

 private:
  QWidget* owner_;
  int formScale_;
};

}  // namespace ligora::registers::ui
