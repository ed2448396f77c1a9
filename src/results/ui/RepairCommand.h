#pragma once
// arkiv > filvård > "reparera": after a question, the data derived from the play times is
// rebuilt (results/Repair.h) and what was mended is shown.
#include <QWidget>

#include "common/Messages.h"
#include "league/LeagueDb.h"

namespace ligora::ui {

void RunRepair(QWidget* owner, league::LeagueDb& db, Messages& messages);

}  // namespace ligora::ui
