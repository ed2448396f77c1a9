#pragma once
// The play-time register the main window opens (register > "spelmöten", tool button "möte").
// Modal, only while a competition is open; what it leaves in the pending message
// (Messages::myMsg) is for the main window to show.
#include <QWidget>

#include "common/Messages.h"
#include "league/LeagueDb.h"
#include "registers/ui/RegFormDlg.h"

namespace ligora::registers::ui {

// Returns at once when no competition is open.
void OpenGameRegister(QWidget* owner, league::LeagueDb& db, Messages& messages, int formScale,
                      const RegisterPrinting& printing = {});

}  // namespace ligora::registers::ui
