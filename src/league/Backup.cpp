#include "league/Backup.h"

#include <vector>

#include "common/Cp1252.h"
#include "common/MessageTable.h"
#include "common/TextUtils.h"
#include "league/StandingsRulesFile.h"

namespace ligora::league {
namespace {

constexpr char q = '"';

struct Copy {
  int line;  // progress line of its group
  std::string from, to;
};

std::string progressText(const Copy& c, bool ok) {
  return q + utf8ToCp1252(c.from) + q + " --> " + q + utf8ToCp1252(c.to) + q +
         (ok ? " ..klart" : " ..error");
}

// What follows "Fel vid kopiering!!" when the folder already holds a file of the backup.
std::string AlreadyThereText(const std::string& path) {
  return " Filen " + std::string(1, q) + utf8ToCp1252(path) + q + " finns redan.";
}

}  // namespace

bool BackupCompetition(LeagueDb& db, const ChooseFolder& choose) {
  std::string dir = choose("kopiera till...", cp1252ToUtf8(db.info().BackupPath()));
  if (dir.empty()) return false;
  if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  const std::string dirText = utf8ToCp1252(dir);
  // Kept only when it names the same folder when read back.
  if (dirText.size() < InfoRec::kBackupPathLen && cp1252ToUtf8(dirText) == dir)
    db.info().setBackupPath(dirText);

  Messages& messages = db.messages();
  store::Isam& isam = db.isam();
  store::FileSystem& fs = isam.fileSystem();
  ProgressScope window(db.progress(), "backup", 6, true);
  const int32_t n = db.CompetitionOpen() ? db.CurrentCompetition() : 0;
  const std::string nn = IntToStrZ(n, 2);
  // Saves the competition record with its new backup folder. One that cannot be saved (told)
  // stops the backup: the copy would miss what the user just changed.
  if (!db.CloseCompetition()) {
    if (n != 0) db.SelectCompetition(n);
    return false;
  }
  db.CloseDataFiles();

  // Group by group (competition file, classes, teams, play times), index, journal and data.
  std::vector<Copy> plan;
  const std::string groups[] = {"tabora", "klass" + nn, "kv" + nn, "game" + nn};
  for (int g = 0; g < 4; ++g)
    for (const char* ext : {"IX", "DIA", "DAT"}) {
      const std::string name = groups[g] + "." + ext;
      const std::string from = store::ResolveExisting(fs, DataFilePath(db.dataDir(), name));
      if (fs.Exists(from)) plan.push_back({g + 2, from, DataFilePath(dir, name)});
    }
  // The standings rules travel with the competition.
  if (n != 0) {
    const std::string rules = StandingsRulesFileName(n);
    const std::string from = store::ResolveExisting(fs, DataFilePath(db.dataDir(), rules));
    if (fs.Exists(from)) plan.push_back({2, from, DataFilePath(dir, rules)});
  }

  std::string failure;
  std::vector<std::string> made;
  // A folder holding any of the names (in any letter case) holds another backup: nothing of
  // it is mixed with this one.
  // The box names the file found, rather than the copy's "Skrivning av fel antal bytes".
  for (const Copy& c : plan) {
    const std::string there = store::ResolveExisting(fs, c.to);
    if (fs.Exists(there)) {
      db.progress().setLine(c.line, progressText(c, false));
      failure = AlreadyThereText(there);
      break;
    }
  }
  for (size_t i = 0; failure.empty() && i < plan.size(); ++i) {
    const Copy& c = plan[i];
    isam.CopyFile(c.from, c.to, false);
    db.progress().setLine(c.line, progressText(c, isam.IsamSucceeded()));
    if (!isam.IsamSucceeded())
      failure = GetMessageText(isam.IsamError());
    else
      made.push_back(c.to);
    if (failure.empty() && db.progress().aborted()) failure = ansi(" avbruten");
  }
  if (!failure.empty()) {
    for (const std::string& p : made) fs.Remove(p);
    fs.SyncDir(dir);
    messages.ShowMessageText(201, GetMessageText(516) + failure);
  } else {
    messages.ShowMessageText(201, GetMessageText(512) + " nr." + nn + GetMessageText(513) +
                                      dirText + GetMessageText(515));
  }

  db.CheckDataFiles();
  if (n != 0) db.SelectCompetition(n);
  return failure.empty();
}

}  // namespace ligora::league
