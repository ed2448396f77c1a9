#pragma once
// "indexbygg": the open competition's class, play-time and team files rewritten record by
// record into new files, which numbers the records densely, builds the indexes anew and
// recounts the counters of the classes and the competition.
//
// References follow the new numbers: a team's ClassNdx, its encounters' opponents and play
// times, a play time's home and away teams, a class's winner (SegrNdx). A reference to a
// record that is not in use becomes 0. Each record keeps its own number field in step
// (KlassRec.Lnr, KVRec.dNr, GameRec.iNr) and a team's key is its number (Snr := iSNr).
//
// Crash safety (the files of the data directory D; F one of klassNN, gameNN, kvNN; each file
// group is F.DAT, F.IX and F.DIA):
//   D/filetmp-ny-F.*   the new files, built beside the old ones
//   D/filetmp-NN.skriv the commit record while it is written
//   D/filetmp-NN.klar  the commit record: competition number and the competition's counters
//   D/filetmp-F.*      the old files, moved aside
//  1. Nothing under the competition's own names changes before every new file is complete,
//     flushed, and the folder synced.
//  2. The commit record is written under its temporary name, flushed, moved into place
//     without replacing and the folder synced. From then on the rebuild only goes forward.
//  3. Forward, file by file: the old file is moved aside, the new one moved into its place,
//     neither replacing anything. Each file is then in one of three states (new beside / old
//     aside and new beside / new in place), and any mix of them is finished the same way.
//  4. The folder is synced, the counters of the commit record written into the competition
//     record, the old files removed and the folder synced, and last the commit record removed.
//  5. New files without a commit record are an unfinished build: they are removed, and the
//     competition's files are as they were.
// The next start (checking the data files) and every opening of a competition run the same
// forward step (RecoverRebuilds), so a crash at any point leaves either the old files or the
// new ones. Any other name beginning with "filetmp" (a rebuild of an older installation) is
// never touched: the rebuild refuses while it is there and names it.
#include <cstdint>
#include <string>
#include <vector>

#include "common/Messages.h"
#include "league/LeagueDb.h"
#include "store/Isam.h"

namespace ligora::league {

// The command: the open competition is rebuilt and open again afterwards. Reports through the
// status line (MyMsg). True when the new files are in place.
[[nodiscard]] bool RebuildIndexes(LeagueDb& db);

// Finishes every committed rebuild of the data directory and removes unfinished builds, and
// says so in an information box (a rebuild that still cannot be finished only when
// reportPending). Returns the competitions whose rebuild is still not finished (their files
// stay a mix of old and new until it is).
std::vector<int32_t> RecoverRebuilds(store::Isam& isam, Messages& messages,
                                     const std::string& dataDir, bool reportPending = true);

// Whether competition n has a committed rebuild that is not finished.
bool RebuildPending(store::FileSystem& fs, const std::string& dataDir, int32_t n);

}  // namespace ligora::league
