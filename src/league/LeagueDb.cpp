#include "league/LeagueDb.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/Cp1252.h"
#include "common/MessageTable.h"
#include "common/TextUtils.h"
#include "league/Rebuild.h"
#include "league/StandingsRulesFile.h"
#include "league/Transaction.h"
#include "store/Layout.h"

namespace ligora::league {
namespace {

constexpr char q = '"';
constexpr size_t kMaxPathLen = 1024;
constexpr size_t kMaxKey = 30;

// Counters are SmallInts on disk: never below zero, never wrapped.
int16_t clamp16(int32_t v) {
  return static_cast<int16_t>(std::clamp<int32_t>(v, 0, 32767));
}

int32_t matchesOf(int32_t teams, int32_t rounds) {
  return teams * (teams - 1) * rounds / 2;
}

std::string keyText(const std::string& key) {
  return Cut(AnsiToOemIfEnabled(key), kMaxKey);
}

}  // namespace

LeagueDb::LeagueDb(store::Isam& isam, Messages& messages, Progress& progress, Clock& clock)
    : isam_(isam), messages_(messages), progress_(progress), clock_(clock) {
  info_.SetDefaults(0);
  klass_.SetDefaults(0, info_.RoundCount());
  kv_.SetDefaults(0, 1);
  SetGameDefaults();
}

LeagueDb::~LeagueDb() {
  // Owners shut down themselves and act on the outcome; this only lets a forgotten store go.
  if (storeReady_) static_cast<void>(ShutDown());
}

// ---------------------------------------------------------------- start-up and shut-down

bool LeagueDb::StartUp(const std::string& dataDir, int32_t rememberedCompetition,
                       const std::vector<std::string>& args) {
  // A refused path leaves no data directory to look in: nothing starts, nothing is opened.
  if (!SetDataDir(dataDir)) return false;
  remembered_ = rememberedCompetition;
  storeReady_ = isam_.InitIsam(args);
  if (!storeReady_) {
    messages_.ShowMessageText(201, isam_.InitIsamFailureText());
    messages_.ShowMessageText(201, GetMessageText(isam_.IsamError()));
  }
  SetInfoDefaults();
  SetKlassDefaults();
  SetKVDefaults();
  SetGameDefaults();
  return storeReady_;
}

bool LeagueDb::ShutDown() {
  const bool saved = CloseCompetition();
  CloseDataFiles();
  if (storeReady_) isam_.ExitIsam();
  storeReady_ = false;
  return saved;
}

bool LeagueDb::SetDataDir(const std::string& path) {
  std::string p = path;
  if (p.size() > 1 && p.back() == '/') p.pop_back();
  // A shortened path would name another folder: a path too long to keep is not taken.
  if (p.size() > kMaxPathLen) {
    messages_.ShowMessageText(
        0, ansi("Sökvägen är för lång (högst 1024 tecken): ") + Cut(utf8ToCp1252(p), 60));
    return false;
  }
  dataDir_ = p;
  return true;
}

bool LeagueDb::ChangeDataDirBegin() {
  if (!CloseCompetition()) return false;
  CloseDataFiles();
  return true;
}

void LeagueDb::ChangeDataDirEnd(const std::string& chosen) {
  if (!chosen.empty()) {
    const std::string before = dataDir_;
    // A competition number belongs to its directory: nothing is selected in a new one.
    if (SetDataDir(chosen) && dataDir_ != before) currentCompetition_ = remembered_ = 0;
  }
  CheckDataFiles();
}

// ---------------------------------------------------------------- files and records

std::string DataFilePath(const std::string& dir, const std::string& name) {
  return dir.empty() ? name : (dir == "/" ? "/" + name : dir + "/" + name);
}

std::string LeagueDb::path(const std::string& name) const {
  return DataFilePath(dataDir_, name);
}

std::string LeagueDb::fileName(FileKind k, int32_t n) {
  static const char* const kNames[] = {"klass", "kv", "game"};
  return kNames[idx(k)] + IntToStrZ(n, 2);
}

unsigned char* LeagueDb::buffer(FileKind k) {
  switch (k) {
    case FileKind::Klass:
      return klass_.data();
    case FileKind::KV:
      return kv_.data();
    default:
      return game_.data();
  }
}

int32_t LeagueDb::recordLength(FileKind k) {
  switch (k) {
    case FileKind::Klass:
      return KlassRec::kSize;
    case FileKind::KV:
      return KVRec::kSize;
    default:
      return GameRec::kSize;
  }
}

std::string LeagueDb::keyOf(FileKind k) const {
  switch (k) {
    case FileKind::Klass:
      return klass_.key();
    case FileKind::KV:
      return kv_.key();
    default:
      return game_.key();
  }
}

void LeagueDb::convertAfterRead(FileKind k) {
  switch (k) {
    case FileKind::Klass:
      klass_.ConvertAfterRead();
      break;
    case FileKind::KV:
      kv_.ConvertAfterRead();
      break;
    default:
      game_.ConvertAfterRead();
      break;
  }
}

std::vector<unsigned char> LeagueDb::convertedForWrite(FileKind k) const {
  switch (k) {
    case FileKind::Klass: {
      KlassRec r = klass_;
      r.ConvertBeforeWrite();
      return {r.data(), r.data() + r.size()};
    }
    case FileKind::KV: {
      KVRec r = kv_;
      r.ConvertBeforeWrite();
      return {r.data(), r.data() + r.size()};
    }
    default: {
      GameRec r = game_;
      r.ConvertBeforeWrite();
      return {r.data(), r.data() + r.size()};
    }
  }
}

void LeagueDb::reportStoreError() {
  messages_.ShowMessageText(201, GetMessageText(isam_.IsamError()));
}

bool LeagueDb::dataDirUsable() {
  if (dataDir_.find(';') == std::string::npos) return true;
  // The store reads "a;b" as two paths: such a folder would put the files elsewhere.
  messages_.ShowMessageText(
      201, ansi("Databiblioteket får inte innehålla \";\": ") + utf8ToCp1252(dataDir_));
  return false;
}

bool LeagueDb::saveOpenCompetition() {
  if (competitionOpen_ && currentCompetition_ == openNumber_)
    return SaveCompetition(currentCompetition_);
  return true;
}

store::FileBlock* LeagueDb::openChecked(const std::string& name, int32_t recLen,
                                        bool quietIfMissing) {
  if (!storeReady_ || !dataDirUsable()) return nullptr;
  for (auto it = heldBlocks_.begin(); it != heldBlocks_.end(); ++it) {
    if (it->first != name) continue;
    store::FileBlock* held = it->second;
    heldBlocks_.erase(it);
    return held;
  }
  store::FileBlock* b = isam_.OpenFileBlock(name);
  heldElsewhere_ = false;
  if (!b || !isam_.IsamSucceeded()) {
    const int32_t err = isam_.IsamError();
    const bool missing = isam_.IsamErrorClass() == 1 || err == store::code::PathNotFound;
    // An open file set is locked for its program's life; the store would only say "Generellt
    // fel".
    heldElsewhere_ = isam_.IsamErrno() == EWOULDBLOCK;
    if (heldElsewhere_)
      messages_.ShowMessageText(
          201, ansi("databiblioteket används av en annan ligora (") + utf8ToCp1252(dataDir_) + ")");
    else if (!(quietIfMissing && missing))
      reportStoreError();
    if (b) isam_.CloseFileBlock(b);
    return nullptr;
  }
  if (isam_.RecordLength(b) != recLen) {
    isam_.CloseFileBlock(b);
    messages_.ShowMessageText(201, ansi("Filen ") + q + utf8ToCp1252(name) + q +
                                       ansi(" har fel postlängd och öppnas inte"));
    return nullptr;
  }
  return b;
}

bool LeagueDb::blockExists(const std::string& name) {
  store::FileSystem& fs = isam_.fileSystem();
  return fs.Exists(store::ResolveExisting(fs, store::BlockFileNames(name).data));
}

bool LeagueDb::blockLeftByCutCreate(const std::string& name, int32_t recLen, int keyLen) {
  store::FileSystem& fs = isam_.fileSystem();
  const store::BlockPaths paths = store::BlockFileNames(name);
  auto sizeOf = [&](const std::string& p) -> int64_t {
    std::unique_ptr<store::File> f;
    int64_t size = -1;
    if (fs.Open(store::ResolveExisting(fs, p), store::OpenMode::ReadOnly, f) != 0 ||
        f->Size(size) != 0)
      return -1;
    return size;
  };
  const int64_t data = sizeOf(paths.data);
  if (data < 0) return !fs.Exists(store::ResolveExisting(fs, paths.data));
  // A create writes the data file's header record, then the index header: a data file of no
  // more than its header beside an index without its header holds no record.
  return data <= recLen && sizeOf(paths.index) < store::PageBytesFor(keyLen);
}

store::FileBlock* LeagueDb::openCompetitionFile(bool quietIfMissing) {
  return openChecked(competitionFileName(), InfoRec::kSize, quietIfMissing);
}

bool LeagueDb::closeCompetitionFile(store::FileBlock*& b) {
  if (!b) return true;
  competitionFileLen_ = isam_.FileLen(b);
  competitionsUsed_ = isam_.UsedRecs(b);
  return closeBlock(competitionFileName(), b);
}

bool LeagueDb::closeBlock(const std::string& name, store::FileBlock*& b) {
  if (!b) return true;
  if (InTransaction()) {
    heldBlocks_.emplace_back(name, b);
    b = nullptr;
    return true;
  }
  isam_.CloseFileBlock(b);
  if (isam_.IsamSucceeded()) return true;
  reportStoreError();
  return false;
}

bool LeagueDb::readRecord(store::FileBlock* b, int32_t n, unsigned char* out, size_t size) {
  if (!b || n < 1 || n >= isam_.FileLen(b)) return false;
  std::vector<unsigned char> tmp(size);
  isam_.GetRec(b, n, tmp.data());
  if (!isam_.IsamSucceeded()) {
    reportStoreError();
    return false;
  }
  if (getLE<int32_t>(tmp.data()) != 0) return false;  // deleted
  std::memcpy(out, tmp.data(), size);
  return true;
}

int32_t LeagueDb::FileLen(FileKind k) {
  auto* b = files_[idx(k)].block;
  return b ? isam_.FileLen(b) : 0;
}

int32_t LeagueDb::UsedRecs(FileKind k) {
  auto* b = files_[idx(k)].block;
  return b ? isam_.UsedRecs(b) : 0;
}

int32_t LeagueDb::TeamsUsed() {
  return competitionOpen_ ? UsedRecs(FileKind::KV) : 0;
}

// ---------------------------------------------------------------- defaults

void LeagueDb::SetInfoDefaults() {
  info_.SetDefaults(competitionFileLen_);
}

void LeagueDb::SetKlassDefaults() {
  klass_.SetDefaults(FileLen(FileKind::Klass), info_.RoundCount());
}

void LeagueDb::SetKVDefaults() {
  kv_.SetDefaults(FileLen(FileKind::KV), klass_.startsnr());
}

void LeagueDb::SetGameDefaults() {
  TimeStamp ts;
  ts.refresh(clock_);
  game_.SetDefaults(FileLen(FileKind::Game), ts.dateTimeText(21));
}

// ---------------------------------------------------------------- find

bool LeagueDb::find(FileKind k, int mode, const std::string& keyIn, int32_t& ref) {
  OpenFile& f = files_[idx(k)];
  if (!competitionOpen_ || !f.block) return false;
  std::string key = keyText(keyIn);
  bool ok = true;
  switch (mode) {
    case kFindKey:
      isam_.FindKey(f.block, 1, ref, key);
      ok = isam_.IsamSucceeded();
      break;
    case kNextKey:
      if (key.empty()) {
        key = f.lastKey;
        ref = f.lastRef;
      }
      isam_.NextKey(f.block, 1, ref, key);
      ok = isam_.IsamSucceeded();
      break;
    case kSearchKey:
      isam_.SearchKey(f.block, 1, ref, key);
      ok = isam_.IsamSucceeded();
      break;
    case kClearKey:
      isam_.ClearKey(f.block, 1);
      ref = 0;
      f.ref = 0;
      f.lastKey.clear();
      f.lastRef = 0;
      return false;
    case kByNumber:
      break;
    default:
      return false;
  }
  if (!ok) {
    if (isam_.IsamErrorClass() != 1) reportStoreError();
    return false;
  }
  if (mode != kByNumber) {
    f.lastKey = key;
    f.lastRef = ref;
  }
  if (!readRecord(f.block, ref, buffer(k), static_cast<size_t>(recordLength(k)))) return false;
  convertAfterRead(k);
  f.ref = ref;
  if (k == FileKind::KV && kv_.ClassNdx() != files_[idx(FileKind::Klass)].ref) {
    int32_t classRef = kv_.ClassNdx();
    find(FileKind::Klass, kByNumber, "", classRef);
  }
  return true;
}

bool LeagueDb::FindKlass(int mode, const std::string& key, int32_t& ref) {
  return find(FileKind::Klass, mode, key, ref);
}
bool LeagueDb::FindKV(int mode, const std::string& key, int32_t& ref) {
  return find(FileKind::KV, mode, key, ref);
}
bool LeagueDb::FindGame(int mode, const std::string& key, int32_t& ref) {
  return find(FileKind::Game, mode, key, ref);
}

void LeagueDb::ResetWalk(FileKind k) {
  int32_t ref = 0;
  find(k, kClearKey, "", ref);
}

// ---------------------------------------------------------------- records by value

template <typename Rec>
std::optional<Rec> LeagueDb::readByValue(FileKind k, int32_t ref) {
  const OpenFile& f = files_[idx(k)];
  if (!competitionOpen_ || !f.block) return std::nullopt;
  Rec r;
  if (!readRecord(f.block, ref, r.data(), r.size())) return std::nullopt;
  r.ConvertAfterRead();
  return r;
}

template <typename Rec>
bool LeagueDb::storeByValue(FileKind k, int32_t ref, const Rec& rec) {
  const OpenFile& f = files_[idx(k)];
  if (!competitionOpen_ || !f.block) return false;
  // A change goes only to a record in use: a free slot holds the store's chain link.
  Rec probe;
  if (!readRecord(f.block, ref, probe.data(), probe.size())) return false;
  Rec out = rec;
  out.ConvertBeforeWrite();
  isam_.PutRec(f.block, ref, out.data());
  if (isam_.IsamSucceeded()) return true;
  reportStoreError();
  return false;
}

std::optional<KlassRec> LeagueDb::Klass(int32_t ref) {
  return readByValue<KlassRec>(FileKind::Klass, ref);
}
std::optional<KVRec> LeagueDb::Team(int32_t ref) {
  return readByValue<KVRec>(FileKind::KV, ref);
}
std::optional<GameRec> LeagueDb::Game(int32_t ref) {
  return readByValue<GameRec>(FileKind::Game, ref);
}
bool LeagueDb::StoreKlass(int32_t ref, const KlassRec& rec) {
  return storeByValue(FileKind::Klass, ref, rec);
}
bool LeagueDb::StoreTeam(int32_t ref, const KVRec& rec) {
  return storeByValue(FileKind::KV, ref, rec);
}
bool LeagueDb::StoreGame(int32_t ref, const GameRec& rec) {
  return storeByValue(FileKind::Game, ref, rec);
}

// ---------------------------------------------------------------- put, update, delete

bool LeagueDb::put(FileKind k, bool adding) {
  OpenFile& f = files_[idx(k)];
  if (!competitionOpen_ || !f.block) return false;
  if (k == FileKind::Klass && klass_.Bet().empty()) klass_.setBet("XXX");
  // The record, its key and the counters it moves go together or not at all.
  Transaction tx(*this);
  int32_t n = f.ref;
  if (adding) {
    std::memset(buffer(k), 0, 4);  // DataStatus: in use
    n = isam_.AddRec(f.block, convertedForWrite(k).data());
    if (!isam_.IsamSucceeded()) {
      reportStoreError();
      return false;
    }
    switch (k) {
      case FileKind::Klass:
        klass_.setLnr(IntToStrZ(n, 2));
        break;
      case FileKind::KV:
        kv_.setDNr(static_cast<int16_t>(n));
        break;
      case FileKind::Game:
        game_.setINr(static_cast<int16_t>(n));
        break;
    }
    f.first = true;
  } else {
    // A change goes only to a record in use: a free slot holds the store's chain link.
    std::vector<unsigned char> probe(static_cast<size_t>(recordLength(k)));
    if (!readRecord(f.block, n, probe.data(), probe.size())) return false;
  }
  isam_.PutRec(f.block, n, convertedForWrite(k).data());
  if (isam_.IsamSucceeded()) isam_.AddKey(f.block, 1, n, keyText(keyOf(k)));
  if (!isam_.IsamSucceeded()) {
    reportStoreError();
    return false;
  }
  const int32_t before = f.ref;
  f.ref = n;
  convertAfterRead(k);
  if (k == FileKind::KV && !teamCounters(+1, adding)) {
    f.ref = adding ? 0 : before;
    return false;
  }
  if (!tx.Commit()) {
    f.ref = adding ? 0 : before;
    return false;
  }
  countersStored_ = true;
  return true;
}

bool LeagueDb::update(FileKind k) {
  OpenFile& f = files_[idx(k)];
  if (!competitionOpen_ || !f.block) return false;
  std::vector<unsigned char> probe(static_cast<size_t>(recordLength(k)));
  if (!readRecord(f.block, f.ref, probe.data(), probe.size())) return false;
  isam_.PutRec(f.block, f.ref, convertedForWrite(k).data());
  if (!isam_.IsamSucceeded()) {
    reportStoreError();
    return false;
  }
  convertAfterRead(k);
  return true;
}

bool LeagueDb::remove(FileKind k, int mode, const std::string& key, int32_t ref,
                      bool reallyDelete) {
  OpenFile& f = files_[idx(k)];
  if (!competitionOpen_ || !f.block) return false;
  if (mode == kFindKey && !find(k, kFindKey, key, ref)) return false;
  if (!readRecord(f.block, ref, buffer(k), static_cast<size_t>(recordLength(k)))) return false;
  // The index holds the key as it was written, which for an old OEM text is not the
  // converted one.
  const std::string storedKey = keyText(keyOf(k));
  convertAfterRead(k);
  if (reallyDelete && k == FileKind::Klass && klass_.lagCount() != 0) {
    messages_.ShowMessageText(
        0, ansi("Klassen ") + q + klass_.Bet() + q + ansi(" är inte utan deltagare!"));
    return false;
  }
  if (reallyDelete && k == FileKind::Game && game_.gCount() != 0) {
    messages_.ShowMessageText(
        0, ansi("Speldagen ") + q + game_.DateTid() + q + ansi(" är inte utan spelmöten!"));
    return false;
  }
  Transaction tx(*this);
  std::string removedKey = storedKey;
  isam_.DeleteKey(f.block, 1, ref, removedKey);
  if (!isam_.IsamSucceeded() && isam_.IsamErrorClass() == 1 && keyText(keyOf(k)) != storedKey) {
    removedKey = keyText(keyOf(k));
    isam_.DeleteKey(f.block, 1, ref, removedKey);
  }
  // A key that is already gone does not keep the record alive.
  const bool keyRemoved = isam_.IsamSucceeded();
  if (!keyRemoved && isam_.IsamErrorClass() != 1) {
    reportStoreError();
    return false;
  }
  std::string deleted;  // told once the deletion stands
  if (reallyDelete) {
    isam_.DeleteRec(f.block, ref);
    if (!isam_.IsamSucceeded()) {
      reportStoreError();
      return false;  // the key comes back with the rollback
    }
    switch (k) {
      case FileKind::Klass:
        deleted = "KlassRecord " + std::string(1, q) + klass_.Bet() + q + ", raderad...";
        break;
      case FileKind::KV:
        deleted = "StNummer " + std::string(1, q) + kv_.Snr() + q + ", raderad...";
        break;
      case FileKind::Game:
        deleted = "Speltiden" + std::string(1, q) + game_.DateTid() + q + ", raderad...";
        break;
    }
  }
  if (k == FileKind::KV && !teamCounters(-1, false)) return false;
  if (!tx.Commit()) return false;
  if (reallyDelete) {
    f.ref = 0;
    f.first = true;
    messages_.ShowMessageText(0, deleted);
  }
  countersStored_ = true;
  return true;
}

bool LeagueDb::PutKlass(bool adding) {
  return put(FileKind::Klass, adding);
}
bool LeagueDb::PutKV(bool adding) {
  return put(FileKind::KV, adding);
}
bool LeagueDb::PutGame(bool adding) {
  return put(FileKind::Game, adding);
}
bool LeagueDb::UpdateKlass() {
  return update(FileKind::Klass);
}
bool LeagueDb::UpdateKV() {
  return update(FileKind::KV);
}
bool LeagueDb::UpdateGame() {
  return update(FileKind::Game);
}
bool LeagueDb::DeleteKlass(int mode, const std::string& key, int32_t ref, bool reallyDelete) {
  return remove(FileKind::Klass, mode, key, ref, reallyDelete);
}
bool LeagueDb::DeleteKV(int mode, const std::string& key, int32_t ref, bool reallyDelete) {
  return remove(FileKind::KV, mode, key, ref, reallyDelete);
}
bool LeagueDb::DeleteGame(int mode, const std::string& key, int32_t ref, bool reallyDelete) {
  return remove(FileKind::Game, mode, key, ref, reallyDelete);
}

// ---------------------------------------------------------------- counters

bool LeagueDb::teamCounters(int delta, bool adding) {
  if (!competitionOpen_) return true;
  int32_t classRef = kv_.ClassNdx();
  // A team without a class (or of a deleted one) counts nowhere.
  if (!find(FileKind::Klass, kByNumber, "", classRef)) return true;
  klass_.setLagCount(clamp16(klass_.lagCount() + delta));
  info_.setLagCount(clamp16(info_.lagCount() + delta));

  const int32_t total = matchesOf(klass_.lagCount(), klass_.RoundCount());
  info_.setGameCount0(clamp16(info_.GameCount0() + total - klass_.GameCount0()));
  klass_.setGameCount0(clamp16(total));
  const bool klassStored = update(FileKind::Klass);
  // Kept on disk at once, so the sums survive a crash before the competition is closed.
  bool stored = saveOpenCompetition() && klassStored;
  // Counted again rather than reset to the total: a team edited (deleted and put again) or
  // added to a class whose matches are partly played leaves those matches played, and a team
  // moved to another class takes its matches with it.
  stored = RecountGamesLeft() && stored;

  if (!adding) return stored;
  std::string msg;
  if (klass_.lagCount() == kMaxTeamsPerClass)
    msg = "Antalet i klassen [" + IntToStrZ(kMaxTeamsPerClass, 3) + "] " + q + klass_.Bet() + q +
          ansi(" för många för programmet (dags att dela klassen)");
  if (info_.lagCount() >= 156 && info_.lagCount() <= kMaxTeamsTotal)
    msg = ansi("Antalet lag i tävlingen [") + IntToStrZ(kMaxTeamsTotal, 4) + "] " +
          (klass_.lagCount() == kMaxTeamsPerClass ? "" : " snart") +
          ansi(" för många för programmet (dags att dela tävlingen)");
  if (!msg.empty()) messages_.ShowMessageText(0, msg);
  return stored;
}

bool LeagueDb::resultCount(int32_t classRef, int delta) {
  std::optional<KlassRec> k = Klass(classRef);
  if (!k) return false;
  Transaction tx(*this);
  k->setGameCount(static_cast<int16_t>(k->gameCount() + delta));
  info_.setGameCount(static_cast<int16_t>(info_.gameCount() + delta));
  return tx.Finish(saveOpenCompetition() && StoreKlass(classRef, *k));
}

bool LeagueDb::ResultAdded(int32_t classRef) {
  return resultCount(classRef, -1);
}

bool LeagueDb::ResultRemoved(int32_t classRef) {
  return resultCount(classRef, +1);
}

// ---------------------------------------------------------------- competition records

int32_t LeagueDb::ReadCompetition(int mode, const std::string& key, int32_t number) {
  int32_t n = 0;
  switch (mode) {
    case kFindKey:
    case kSearchKey:
      if (key.size() >= 1 && key.size() <= 2 &&
          std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; }))
        n = std::stoi(key);
      break;
    case kNextKey:
      n = currentCompetition_ + 1;
      break;
    case kByNumber:
      n = number;
      break;
    default:
      break;
  }
  store::FileBlock* b = openCompetitionFile();
  if (!b) return 0;
  InfoRec r;
  const bool found = n >= 1 && n <= kMaxCompetitions && readRecord(b, n, r.data(), r.size());
  static_cast<void>(closeCompetitionFile(b));  // read only: nothing to lose
  if (!found) return 0;
  r.ConvertAfterRead();
  info_ = r;
  infoOnDisk_ = r;
  infoOnDiskNumber_ = n;
  currentCompetition_ = n;
  return n;
}

bool LeagueDb::WriteCompetition(bool adding, int32_t& number) {
  // An added record gets its number written into it in the same transaction: it is never left
  // on disk without it.
  Transaction tx(*this);
  store::FileBlock* b = openCompetitionFile();
  if (!b) return false;
  bool ok = true;
  int32_t n = number;
  if (adding) {
    info_.setDataStatus(0);
    InfoRec out = info_;
    out.ConvertBeforeWrite();
    n = isam_.AddRec(b, out.data());
    if (!isam_.IsamSucceeded()) {
      reportStoreError();
      ok = false;
    } else if (n > kMaxCompetitions) {
      messages_.ShowMessageText(0, GetMessageText(526));
      ok = false;
    } else {
      info_.setLnr(IntToStrZ(n, 2));
    }
  } else {
    InfoRec probe;
    ok = n >= 1 && n <= kMaxCompetitions && readRecord(b, n, probe.data(), probe.size());
  }
  if (ok) {
    InfoRec out = info_;
    out.ConvertBeforeWrite();
    isam_.PutRec(b, n, out.data());
    if (!isam_.IsamSucceeded()) {
      reportStoreError();
      ok = false;
    }
  }
  ok = closeCompetitionFile(b) && ok;
  if (!tx.Finish(ok)) return false;
  number = n;
  info_.ConvertAfterRead();
  infoOnDisk_ = info_;
  infoOnDiskNumber_ = number;
  currentCompetition_ = number;
  return true;
}

bool LeagueDb::SaveCompetition(int32_t number) {
  int32_t n = number;
  return WriteCompetition(false, n);
}

bool LeagueDb::DeleteCompetitionRecord(int32_t number) {
  store::FileBlock* b = openCompetitionFile();
  if (!b) return false;
  InfoRec probe;
  bool ok = number >= 1 && number <= kMaxCompetitions &&
            readRecord(b, number, probe.data(), probe.size());
  if (ok) {
    isam_.DeleteRec(b, number);
    ok = isam_.IsamSucceeded();
    if (!ok) reportStoreError();
  }
  // The deletion is on disk only once the file is closed.
  ok = closeCompetitionFile(b) && ok;
  if (ok && infoOnDiskNumber_ == number) infoOnDiskNumber_ = 0;
  return ok;
}

// ---------------------------------------------------------------- the file set

bool LeagueDb::CheckDataFiles() {
  // A rebuild cut short is finished, or its unfinished build dropped, before anything opens.
  if (storeReady_ && !competitionOpen_ && dataDir_.find(';') == std::string::npos)
    RecoverRebuilds(isam_, messages_, dataDir_);
  store::FileBlock* b = openCompetitionFile(/*quietIfMissing=*/true);
  if (b) {
    static_cast<void>(closeCompetitionFile(b));  // read only: nothing to lose
    dataFilesExist_ = true;
    messages_.ShowMessageText(0, GetMessageText(325));
  } else {
    competitionFileLen_ = competitionsUsed_ = 0;
    dataFilesExist_ = false;
    messages_.ShowMessageText(0, GetMessageText(324));
  }
  SetInfoDefaults();
  return dataFilesExist_;
}

void LeagueDb::CloseDataFiles() {
  if (!dataFilesExist_) return;
  messages_.ShowMessageText(0, GetMessageText(326));
  dataFilesExist_ = false;
}

void LeagueDb::closeCompetitionBlocks() {
  for (FileKind k : {FileKind::Klass, FileKind::KV, FileKind::Game}) {
    OpenFile& f = files_[idx(k)];
    if (f.block) static_cast<void>(closeBlock(path(fileName(k, openNumber_)), f.block));  // told
    f.block = nullptr;
    f.ref = 0;
    f.lastKey.clear();
    f.lastRef = 0;
  }
  competitionOpen_ = false;
  openNumber_ = 0;
}

bool LeagueDb::OpenCompetitionFiles(int32_t n) {
  if (!dataFilesExist_ || n < 1 || n > kMaxCompetitions) return false;
  if (competitionOpen_ && !CloseCompetition()) return false;
  // Files between an old and a new set are never opened: the rebuild is finished first.
  if (RebuildPending(isam_.fileSystem(), dataDir_, n)) {
    RecoverRebuilds(isam_, messages_, dataDir_, /*reportPending=*/false);
    if (RebuildPending(isam_.fileSystem(), dataDir_, n)) {
      messages_.ShowMessageText(0, ansi("Tävling ") + IntToStrZ(n, 2) +
                                       ansi(": indexbygget är inte slutfört, filerna öppnas inte"));
      return false;
    }
  }
  // Class, play-time and team file, each only when the one before opened.
  for (FileKind k : {FileKind::Klass, FileKind::Game, FileKind::KV}) {
    OpenFile& f = files_[idx(k)];
    const std::string name = path(fileName(k, n));
    // "radera alla lag" cut short between removing the team file and creating it anew leaves
    // none: its teams are gone either way, and without the file the competition could never be
    // opened to mend it. An empty one is made; the repair brings the counters in step.
    if (k == FileKind::KV && blockLeftByCutCreate(name, KVRec::kSize, KVRec::kKeyLen)) {
      isam_.CreateFileBlock(name, KVRec::kSize, {{KVRec::kKeyLen, true}});
      if (!isam_.IsamSucceeded()) {
        reportStoreError();
        break;
      }
      messages_.setMyMsg(ansi("Lagfilen saknades och skapades tom: välj arkiv > filvård > reparera"));
    }
    f.block = openChecked(name, recordLength(k), false);
    if (!f.block) break;
  }
  competitionOpen_ =
      std::all_of(files_.begin(), files_.end(), [](const OpenFile& f) { return f.block; });
  openNumber_ = n;  // the names of the blocks closeCompetitionBlocks holds
  if (!competitionOpen_) {
    closeCompetitionBlocks();
    return false;
  }
  remembered_ = n;
  for (auto& f : files_) {
    f.first = true;
    f.ref = 0;
  }
  SetKlassDefaults();
  SetKVDefaults();
  return true;
}

bool LeagueDb::CreateCompetitionFiles(int32_t n) {
  if (!storeReady_ || n < 1 || n > kMaxCompetitions || !dataDirUsable()) return false;
  isam_.CreateFileBlock(path(fileName(FileKind::Klass, n)), KlassRec::kSize,
                        {{KlassRec::kKeyLen, true}});
  if (isam_.IsamSucceeded())
    isam_.CreateFileBlock(path(fileName(FileKind::Game, n)), GameRec::kSize,
                          {{GameRec::kKeyLen, true}});
  if (isam_.IsamSucceeded())
    isam_.CreateFileBlock(path(fileName(FileKind::KV, n)), KVRec::kSize, {{KVRec::kKeyLen, true}});
  if (!isam_.IsamSucceeded()) {
    reportStoreError();
    return false;
  }
  return OpenCompetitionFiles(n);
}

bool LeagueDb::CreateCompetition(int32_t& number) {
  // The record and its files: a record without files could never be opened, so the record is
  // committed only once the files are made (files a failure leaves are replaced when the number
  // is taken again).
  Transaction tx(*this);
  int32_t n = 0;
  if (!WriteCompetition(true, n)) return false;
  if (!CreateCompetitionFiles(n)) {
    currentCompetition_ = 0;
    return false;
  }
  if (!tx.Commit()) {
    closeCompetitionBlocks();
    currentCompetition_ = 0;
    return false;
  }
  number = n;
  return true;
}

void LeagueDb::SelectCompetition(int32_t n) {
  if (!dataFilesExist_) {
    remembered_ = 0;
    return;
  }
  if (competitionFileLen_ > kMaxCompetitions && n == 0) {
    messages_.ShowMessageText(0, GetMessageText(526));
    return;
  }
  // A record that could not be saved (told) stops the switch: nothing else is opened.
  if (competitionOpen_ && !CloseCompetition()) return;
  if (n > 0) {
    currentCompetition_ = ReadCompetition(kByNumber, "", n);
    // A failed open has been told, and CompetitionOpen() says it to the caller.
    if (currentCompetition_ != 0 && !OpenCompetitionFiles(currentCompetition_)) return;
  } else {
    SetInfoDefaults();
  }
}

void LeagueDb::ReopenRemembered() {
  if (remembered_ > 0 && remembered_ <= competitionFileLen_ && dataFilesExist_)
    SelectCompetition(remembered_);
  else
    remembered_ = 0;
}

bool LeagueDb::CloseCompetition() {
  if (!competitionOpen_) return true;
  // Only a changed record is written back; the buffer may also hold another competition
  // read meanwhile, which is left as it is on disk.
  bool saved = true;
  if (currentCompetition_ == openNumber_ &&
      !(infoOnDiskNumber_ == currentCompetition_ && infoOnDisk_ == info_))
    saved = SaveCompetition(currentCompetition_);
  closeCompetitionBlocks();
  return saved;
}

bool LeagueDb::CanDeleteCompetition(int32_t n) {
  if (competitionOpen_ || !dataFilesExist_ || n < 1 || n >= competitionFileLen_ ||
      n > kMaxCompetitions)
    return false;
  return ReadCompetition(kByNumber, "", n) != 0;
}

bool LeagueDb::DeleteCompetition(int32_t n) {
  if (!CanDeleteCompetition(n)) return false;
  // The record goes first: once it is gone, so is the competition, and files a failed removal
  // leaves behind are replaced when the number is taken again. Files removed first would leave
  // a competition that no longer opens should its record then stay.
  if (!DeleteCompetitionRecord(n)) {
    messages_.setMyMsg("KVDataBas: " + info_.Tvl() + ansi(" kunde inte raderas"));
    return false;
  }
  currentCompetition_ = 0;
  std::string summary;
  std::string failures;
  for (FileKind k : {FileKind::Klass, FileKind::KV, FileKind::Game}) {
    const std::string name = fileName(k, n);
    // Files a failed create never made are as good as deleted.
    if (blockExists(path(name))) isam_.DeleteFileBlock(path(name));
    if (isam_.IsamSucceeded())
      summary += q + name + q + " ";
    else
      failures += "Filerna " + std::string(1, q) + name + q + " kunde inta raderas! ";
  }
  // The standings rules go with the competition: a new one under the number starts plain.
  if (const std::string rules = StandingsRulesFileName(n); isam_.fileSystem().Exists(path(rules))) {
    if (isam_.fileSystem().Remove(path(rules)) == 0)
      summary += q + rules + q + " ";
    else
      failures += "Filerna " + std::string(1, q) + rules + q + " kunde inta raderas! ";
  }
  // The competition is gone with its record; files a failed removal leaves are told, and
  // replaced when the number is taken again.
  messages_.ShowMessageText(0, TrimRight(summary + failures));
  return true;
}

bool LeagueDb::CreateDataFiles() {
  if (dataFilesExist_) {
    messages_.ShowMessageText(0, GetMessageText(325));
    return false;
  }
  if (!storeReady_ || !dataDirUsable()) return false;
  isam_.CreateFileBlock(competitionFileName(), InfoRec::kSize, {});
  if (!isam_.IsamSucceeded()) {
    reportStoreError();
    return false;
  }
  currentCompetition_ = remembered_ = 0;
  infoOnDiskNumber_ = 0;
  return CheckDataFiles();
}

bool LeagueDb::DeleteAllTeams() {
  if (!competitionOpen_ || UsedRecs(FileKind::KV) <= 0) return false;
  ProgressScope window(progress_, "Skapar nya personfiler", 3, false);

  // One transaction takes the teams out of everything: the play times are emptied of their
  // matches, every team record and key is deleted, and the counters of the competition and the
  // classes start again. Only then is the team file made anew, so it starts again at record 1;
  // it holds no team by then, so a crash before that leaves the same league.
  {
    Transaction tx(*this);
    ResetWalk(FileKind::Game);
    int32_t g = 0;
    while (FindGame(kNextKey, "", g)) {
      bool holdsMatches = game_.gCount() != 0;
      for (int i = 1; i <= kMaxGamesPerTime && !holdsMatches; ++i)
        holdsMatches = !(game_.G(i) == TMatchSlot{});
      if (!holdsMatches) continue;
      for (int i = 1; i <= kMaxGamesPerTime; ++i) game_.setG(i, TMatchSlot{});
      game_.setGCount(0);
      if (!UpdateGame()) return false;
    }
    store::FileBlock* teams = files_[idx(FileKind::KV)].block;
    for (int32_t n = 1, len = isam_.FileLen(teams); n < len; ++n) {
      KVRec t;
      if (!readRecord(teams, n, t.data(), t.size())) continue;
      std::string key = keyText(t.key());
      isam_.DeleteKey(teams, 1, n, key);
      if (!isam_.IsamSucceeded() && isam_.IsamErrorClass() != 1) {
        reportStoreError();
        return false;
      }
      isam_.DeleteRec(teams, n);
      if (!isam_.IsamSucceeded()) {
        reportStoreError();
        return false;
      }
    }
    info_.setLagCount(0);
    info_.setGameCount(0);
    info_.setGameCount0(0);
    info_.setLottad(false);
    if (!saveOpenCompetition()) return false;
    ResetWalk(FileKind::Klass);
    int32_t ref = 0;
    while (FindKlass(kNextKey, "", ref)) {
      progress_.setLine(2, klass_.Bet());
      klass_.setLagCount(0);
      klass_.setGameCount(0);
      klass_.setGameCount0(0);
      klass_.setSegrPoints(kNoScore);
      klass_.setSegrNdx(0);
      if (!UpdateKlass()) return false;
    }
    if (!tx.Commit()) return false;
  }

  OpenFile& teams = files_[idx(FileKind::KV)];
  const std::string name = path(fileName(FileKind::KV, openNumber_));
  isam_.CloseFileBlock(teams.block);
  teams.block = nullptr;
  if (!isam_.IsamSucceeded()) reportStoreError();
  isam_.CreateFileBlock(name, KVRec::kSize, {{KVRec::kKeyLen, true}});
  if (isam_.IsamSucceeded())
    teams.block = openChecked(name, KVRec::kSize, false);
  else
    reportStoreError();
  if (!teams.block) {
    // The teams are gone and the league is whole; without its team file the competition
    // cannot stay open, and the next open makes the file.
    static_cast<void>(CloseCompetition());
    messages_.setMyMsg(ansi("Lagfilen kunde inte skapas: välj tävlingen igen (arkiv > välj)"));
    return true;
  }
  teams.ref = 0;
  teams.first = true;
  SetKVDefaults();
  return true;
}

// ---------------------------------------------------------------- transactions

void LeagueDb::BeginTransaction() {
  if (txLevels_.empty()) txRolledBack_ = false;
  txLevels_.push_back(isam_.BeginTransaction());
}

bool LeagueDb::CommitTransaction() {
  if (txLevels_.empty()) return false;
  const bool begun = txLevels_.back();
  txLevels_.pop_back();
  bool ok = begun && isam_.CommitTransaction();
  if (!ok && !txRolledBack_) {
    txRolledBack_ = true;
    // A commit that failed: the store has undone everything; an inner level's failure was told
    // where it happened.
    if (txLevels_.empty()) reportStoreError();
  }
  if (txRolledBack_) ok = false;
  if (txLevels_.empty()) endTransaction(ok);
  return ok;
}

void LeagueDb::RollbackTransaction() {
  if (txLevels_.empty()) return;
  const bool begun = txLevels_.back();
  txLevels_.pop_back();
  if (begun) isam_.RollbackTransaction();
  txRolledBack_ = true;
  if (txLevels_.empty()) endTransaction(false);
}

void LeagueDb::endTransaction(bool committed) {
  std::vector<std::pair<std::string, store::FileBlock*>> held;
  held.swap(heldBlocks_);
  for (auto& [name, b] : held) static_cast<void>(closeBlock(name, b));  // a failure is told
  if (!committed) reloadBuffers();
  txRolledBack_ = false;
}

void LeagueDb::reloadBuffers() {
  // A competition whose record the rollback took away (one the transaction created) is closed.
  if (competitionOpen_) {
    store::FileBlock* b = openCompetitionFile();
    InfoRec r;
    const bool exists = b && readRecord(b, openNumber_, r.data(), r.size());
    static_cast<void>(closeCompetitionFile(b));  // read only: nothing to lose
    if (!exists) {
      closeCompetitionBlocks();
      currentCompetition_ = 0;
      SetInfoDefaults();
    }
  }
  for (FileKind k : {FileKind::Klass, FileKind::KV, FileKind::Game}) {
    OpenFile& f = files_[idx(k)];
    if (!f.block || f.ref <= 0) continue;
    if (readRecord(f.block, f.ref, buffer(k), static_cast<size_t>(recordLength(k))))
      convertAfterRead(k);
    else
      f.ref = 0;  // a record the rollback took away
  }
  if (infoOnDiskNumber_ > 0) {
    store::FileBlock* b = openCompetitionFile();
    InfoRec r;
    if (b && readRecord(b, infoOnDiskNumber_, r.data(), r.size())) {
      r.ConvertAfterRead();
      infoOnDisk_ = r;
      if (currentCompetition_ == infoOnDiskNumber_) info_ = r;
    } else {
      infoOnDiskNumber_ = 0;  // an added record that was rolled back
    }
    static_cast<void>(closeCompetitionFile(b));  // read only: nothing to lose
  }
}

// ---------------------------------------------------------------- competition slots

std::array<CompetitionSlot, 10> LeagueDb::RebuildCompetitionSlots() {
  std::array<CompetitionSlot, 10> slots;
  for (auto& s : slots) s.caption = "vakant";
  int32_t a = currentCompetition_;
  if (!dataFilesExist_) return slots;
  store::FileBlock* b = openCompetitionFile();
  if (!b) return slots;
  competitionFileLen_ = isam_.FileLen(b);
  competitionsUsed_ = isam_.UsedRecs(b);

  InfoRec r;
  // The open competition's record is saved first (when it changed) so its name is current.
  if (a != 0 && competitionOpen_ && a == openNumber_ &&
      !(infoOnDiskNumber_ == a && infoOnDisk_ == info_) && readRecord(b, a, r.data(), r.size())) {
    InfoRec out = info_;
    out.ConvertBeforeWrite();
    isam_.PutRec(b, a, out.data());
    if (isam_.IsamSucceeded()) {
      infoOnDisk_ = info_;
      infoOnDiskNumber_ = a;
    } else {
      reportStoreError();
    }
  }
  for (int k = 0; k < kMaxCompetitions; ++k) {
    const int32_t e = k + 1;
    CompetitionSlot& s = slots[static_cast<size_t>(k)];
    if (e > competitionFileLen_ - 1) continue;
    if (readRecord(b, e, r.data(), r.size())) {
      r.ConvertAfterRead();
      s.caption = r.Tvl();
      s.enabled = true;
      s.checked = e == a;
    } else {
      s.caption = "raderad";
    }
  }
  if (a != 0) {
    if (readRecord(b, a, r.data(), r.size())) {
      r.ConvertAfterRead();
      info_ = r;
      infoOnDisk_ = r;
      infoOnDiskNumber_ = a;
    } else {
      a = 0;
    }
  }
  static_cast<void>(closeCompetitionFile(b));  // read only: nothing to lose
  currentCompetition_ = a;
  return slots;
}

}  // namespace ligora::league
