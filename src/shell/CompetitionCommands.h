#pragma once
// The commands of the main window's competition menus ("välj", "radera", "skapa nya", "&ny",
// "&ändra", "radera alla lag") over the league database, shared by the window and ligora-cli.
// The questions that destroy data are asked here, never inside the database's operations:
// caption "??", Nej the default (UserPort::askDefaultNo), and the operation runs only after a
// Yes. Each command tells the user how it went (status line or box); the window refreshes
// itself afterwards.
#include <cstdint>
#include <functional>

#include "common/Messages.h"
#include "league/LeagueDb.h"

namespace ligora::shell {

// "välj" item n (1..10): the open competition is closed and n opened.
void MenuSelectCompetition(league::LeagueDb& db, int32_t n);
// "radera" item n (1..10): asks "KVDataBas: " + name + " raderas ", then deletes it. The
// competition that was open comes back unless it was the one deleted.
void MenuDeleteCompetition(league::LeagueDb& db, Messages& messages, int32_t n);
// "skapa nya": over existing competitions asks "Befintliga datafiler kommer att förstöras. OK?"
// first, then makes a new, empty competition file.
void MenuCreateDataFiles(league::LeagueDb& db, Messages& messages);
// "&ny" / "&ändra": the checks of the main window, then `runDialog(add)`.
void InputInfo(league::LeagueDb& db, Messages& messages, bool add,
               const std::function<bool(bool)>& runDialog);
// "radera alla lag": asks "Alla LagData kommer att raderas Ok!" when the open competition has
// teams, then deletes them. False when nothing was deleted (no team, Nej, or a failure: told).
[[nodiscard]] bool MenuDeleteAllTeams(league::LeagueDb& db, Messages& messages);

}  // namespace ligora::shell
