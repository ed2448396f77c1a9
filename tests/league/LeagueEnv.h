#pragma once
// A league database on a temporary data directory (real files) or on memory, with scripted
// answers, and small helpers that add records the way the registers do.
#include <memory>
#include <string>

#include "common/Clock.h"
#include "common/Cp1252.h"
#include "common/Messages.h"
#include "common/Progress.h"
#include "league/CompetitionEdit.h"
#include "league/LeagueDb.h"
#include "store/FileSystem.h"
#include "store/Isam.h"
#include "support/ScriptedUserPort.h"
#include "support/TempDir.h"

namespace ligora::test {

struct LeagueEnv {
  explicit LeagueEnv(store::FileSystem& fs = store::RealFileSystem(), std::string dir = {})
      : isam(fs), db(isam, messages, progress, clock) {
    if (dir.empty()) dir = temp.str();
    dataDir = dir;
  }

  bool start(int32_t remembered = 0) {
    return db.StartUp(dataDir, remembered) && db.CheckDataFiles();
  }
  // "skapa nya" on an empty directory (no question: no competition exists).
  void createDataFiles() {
    static_cast<void>(db.CloseCompetition());
    db.CloseDataFiles();
    static_cast<void>(db.CreateDataFiles());
  }
  // "&ny" confirmed with this name: the new competition is open afterwards.
  int32_t addCompetition(const std::string& utf8Name, int rounds = 2) {
    auto edit = league::CompetitionEdit::Begin(db, true);
    if (!edit) return 0;
    league::CompetitionForm f = edit->form();
    f.tvl = ansi(utf8Name);
    f.omg = std::to_string(rounds);
    auto r = edit->Confirm(f);
    return r.stored ? db.CurrentCompetition() : 0;
  }
  int32_t addClass(const std::string& utf8Name, int rounds = 2) {
    db.SetKlassDefaults();
    db.klass().setBet(ansi(utf8Name));
    db.klass().setRoundCount(static_cast<int16_t>(rounds));
    return db.PutKlass(true) ? db.ref(league::FileKind::Klass) : 0;
  }
  int32_t addTeam(int32_t classRef, const std::string& utf8Name, int16_t nPoints = league::kNoScore) {
    int32_t r = classRef;
    if (!db.FindKlass(league::kByNumber, "", r)) return 0;
    db.SetKVDefaults();
    db.kv().setKlubb(ansi(utf8Name));
    db.kv().setClassNdx(classRef);
    db.kv().setNPoints(nPoints);
    return db.PutKV(true) ? db.ref(league::FileKind::KV) : 0;
  }
  int32_t addPlayTime(const std::string& dateTid, int16_t matches = 0) {
    db.SetGameDefaults();
    db.game().setDateTid(dateTid);
    db.game().setGCount(matches);
    return db.PutGame(true) ? db.ref(league::FileKind::Game) : 0;
  }
  std::string myMsg() const { return cp1252ToUtf8(messages.myMsg()); }

  TempDir temp;
  std::string dataDir;
  ScriptedUserPort port;
  Messages messages{port};
  Progress progress{messages};
  FixedClock clock{LocalDateTime{2024, 4, 16, 19, 30, 5, 2}};
  store::Isam isam;
  league::LeagueDb db;
};

}  // namespace ligora::test
