#pragma once
// The play-time register window (TkvGameRegForm, "spelregister"): TERegFormDlg on
// GameRegister, each play time edited in TGameForm.
#include "registers/GameRegister.h"
#include "registers/ui/RegFormDlg.h"

namespace ligora::registers::ui {

class TkvGameRegForm : public TERegFormDlg, private GameEditor {
  Q_OBJECT
 public:
  // Picks of the edit form go through `picks`; nullptr shows the program's pick window.
  TkvGameRegForm(QWidget* owner, league::LeagueDb& db, Messages& messages, int formScale,
                 PickRunner* picks = nullptr);

 private:
  int Run(GameEdit& edit) override;
  GameRegister reg_;
  PickRunner* picks_;
};

}  // namespace ligora::registers::ui
