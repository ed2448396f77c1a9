#pragma once
// "säkerhetskopiera": the competition file and the open competition's three files, with every
// store file of each, copied to a folder the user picks. The copy never replaces a file: a
// folder that already holds any of the files is refused before anything is copied, and a copy
// that fails on the way takes back the files it made, so the folder is either as it was or
// holds the whole backup.
#include <functional>
#include <string>

#include "league/LeagueDb.h"

namespace ligora::league {

// Runs the data-directory dialog: caption "kopiera till...", the start folder (UTF-8 path);
// returns the chosen folder, empty when cancelled.
using ChooseFolder =
    std::function<std::string(const std::string& caption, const std::string& start)>;

// The command. The same competition is open afterwards; the outcome is shown in an
// information box. True when the backup is complete.
[[nodiscard]] bool BackupCompetition(LeagueDb& db, const ChooseFolder& choose);

}  // namespace ligora::league
