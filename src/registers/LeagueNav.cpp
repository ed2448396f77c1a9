/*
 * Connects the registers' and picks' navigation to the league database. Find and RecordLength
 * choose the class file, the team file or, for any other kind, the play-time file. LeagueFixt
 * turns one FixtSelect step into one database find, then clears Exst once the walk passes the file
 * length or no competition is open. KeyInUse asks the index directly and reads into a local
 * vector, so the database's record buffers are never touched. SetCurrentRef has to read through
 * the database, so it saves the buffers first and puts them back after the read.
 */
#include "registers/LeagueNav.h"

#include <cstring>
#include <vector>

#include "common/Bytes.h"
#include "common/TextUtils.h"

namespace ligora::registers {

using league::FileKind;

namespace {

bool Find(league::LeagueDb& db, FileKind kind, int mode, const std::string& key, int32_t& rc) {
  switch (kind) {
    case FileKind::Klass:
      return db.FindKlass(mode, key, rc);
    case FileKind::KV:
      return db.FindKV(mode, key, rc);
    default:
      return db.FindGame(mode, key, rc);
  }
}

int32_t RecordLength(FileKind kind) {
  switch (kind) {
    case FileKind::Klass:
      return league::KlassRec::kSize;
    case FileKind::KV:
      return league::KVRec::kSize;
    default:
      return league::GameRec::kSize;
  }
}

}  // namespace

void LeagueFixt(league::LeagueDb& db, FileKind kind, FixtRtnTypes rtn, const std::string& key,
                int32_t& Rc, bool& Exst, bool& FileEnd) {
  // Only the first 30 characters of a key take part in a find or a search.
  const std::string k = Cut(key, 30);
  Exst = false;
  FileEnd = false;
  switch (rtn) {
    case FindRtn:
      Exst = Find(db, kind, league::kFindKey, k, Rc);
      break;
    case NextRtn: {
      Exst = Find(db, kind, league::kNextKey, std::string(), Rc);
      // Not found with the store content: a key whose record is gone, the walk goes on.
      if (!Exst && !db.isam().IsamSucceeded()) FileEnd = true;
      break;
    }
    case ClearRtn:
      // The clear's own result is ignored, and Rc becomes 0 whatever the find left in it.
      Find(db, kind, league::kClearKey, std::string(), Rc);
      Rc = 0;
      break;
    case RcRtn:
      // A record number of 0 or below is never looked up and counts as absent.
      Exst = Rc > 0 && Find(db, kind, league::kByNumber, std::string(), Rc);
      break;
    case SearchRtn:
      Exst = Find(db, kind, league::kSearchKey, k, Rc);
      break;
    default:
      break;
  }
  // This runs after every step, so a record at or past the file length, or any step while no
  // competition is open, ends the walk and is reported as not existing.
  if (!db.CompetitionOpen() || Rc >= db.FileLen(kind)) FileEnd = true;
  if (FileEnd) Exst = false;
}

bool KeyInUse(league::LeagueDb& db, FileKind kind, const std::string& key, int32_t* ref) {
  store::FileBlock* b = db.block(kind);
  if (!db.CompetitionOpen() || !b) return false;
  store::Isam& isam = db.isam();
  int32_t n = 0;
  // The lookup uses index 1, with the key cut to 30 both before and after AnsiToOemIfEnabled.
  isam.FindKey(b, 1, n, Cut(AnsiToOemIfEnabled(Cut(key, 30)), 30));
  // Numbers at or below 0, or at or past the file length, are rejected here so the read below
  // stays inside the file.
  if (!isam.IsamSucceeded() || n <= 0 || n >= isam.FileLen(b)) return false;
  std::vector<unsigned char> rec(static_cast<size_t>(RecordLength(kind)));
  isam.GetRec(b, n, rec.data());
  // A record is in use only when its first four bytes, read as a little-endian int32, are zero; a
  // failed read also counts as not in use.
  if (!isam.IsamSucceeded() || getLE<int32_t>(rec.data()) != 0) return false;
  if (ref) *ref = n;
  return true;
}

bool SetCurrentRef(league::LeagueDb& db, FileKind kind, int32_t rec) {
  // When rec is already current nothing is read, so the buffer is left exactly as it is.
  if (db.ref(kind) == rec) return true;
  // The league database sets its reference only by reading; keep the edited buffer meanwhile.
  switch (kind) {
    case FileKind::Klass: {
      const league::KlassRec keep = db.klass();
      const bool ok = db.FindKlass(league::kByNumber, "", rec);
      db.klass() = keep;
      return ok;
    }
    case FileKind::KV: {
      const league::KVRec keep = db.kv();
      const league::KlassRec keepClass = db.klass();
      int32_t classRef = db.ref(FileKind::Klass);
      const bool ok = db.FindKV(league::kByNumber, "", rec);
      db.kv() = keep;
      // The team read may have read its class too: class buffer and reference go back together.
      if (db.ref(FileKind::Klass) != classRef) {
        // A class that cannot be read again is forgotten: the next read loads it afresh.
        if (classRef <= 0 || !db.FindKlass(league::kByNumber, "", classRef))
          db.ResetWalk(league::FileKind::Klass);
      }
      // The class buffer is restored only after any class re-read, which would otherwise leave the
      // re-read class in it.
      db.klass() = keepClass;
      return ok;
    }
    default: {
      const league::GameRec keep = db.game();
      const bool ok = db.FindGame(league::kByNumber, "", rec);
      db.game() = keep;
      return ok;
    }
  }
}

bool ParseField(const std::string& text, int& value) {
  for (char c : text)
    if (c == '-' || c == '+') return false;
  return ParseWhole(text, value, 0, 32767);
}

}  // namespace ligora::registers
