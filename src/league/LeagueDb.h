#pragma once
// The league database at run time, the data layer under every subsystem: the competition file
// of the data directory, the three files of the open competition, the four record buffers and
// every operation that changes league data. Nothing else writes league records. It asks the
// user nothing: the menu commands and their questions are in shell/CompetitionCommands.h, and
// an operation that destroys data is called only after its question was answered Yes.
//
// Files of a data directory D (NN = the competition number as two digits):
//   D/tabora   InfoRec 2233, no index, record n = competition n (1..10)
//   D/klassNN  KlassRec 562, index 1 on Bet (KeyLen 23, duplicates)
//   D/kvNN     KVRec 11665, index 1 on Snr (KeyLen 5, duplicates)
//   D/gameNN   GameRec 863, index 1 on DateTid (KeyLen 17, duplicates)
// The competition file is opened and closed around each use; the three files of a
// competition stay open while it is selected.
//
// Counters kept by this class (invariants after every team put or delete):
//   KlassRec.lagCount   = the teams whose ClassNdx is that class
//   KlassRec.GameCount0 = lagCount * (lagCount - 1) * RoundCount / 2
//   InfoRec.lagCount, GameCount0, gameCount = the sums over the classes
//   KlassRec.gameCount  = GameCount0 less the class's played matches (GamesLeft.h)
//
// Failures are values: an operation returns false and the user has been told through
// Messages (status line or box). No operation reads bytes outside a record that is in use.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/Clock.h"
#include "common/Messages.h"
#include "common/Progress.h"
#include "league/Records.h"
#include "store/Isam.h"

namespace ligora::league {

// One item of the menus "välj" and "radera" (both show the same ten).
struct CompetitionSlot {
  std::string caption;  // cp1252: the competition's Tvl, "vakant" or "raderad"
  bool enabled = false;
  bool checked = false;
  bool operator==(const CompetitionSlot&) const = default;
};

enum class FileKind { Klass = 0, KV = 1, Game = 2 };

// A file of the data directory: dir + "/" + name ("" is the current folder).
std::string DataFilePath(const std::string& dir, const std::string& name);

// Find modes.
enum FindMode : int {
  kFindKey = 0,    // exact key
  kNextKey = 2,    // next key in index order
  kSearchKey = 3,  // first key equal to or after the text
  kClearKey = 4,   // reset the walk; nothing found
  kByNumber = 5,   // the given record number, no index access
};

class LeagueDb {
 public:
  LeagueDb(store::Isam& isam, Messages& messages, Progress& progress, Clock& clock);
  ~LeagueDb();
  LeagueDb(const LeagueDb&) = delete;
  LeagueDb& operator=(const LeagueDb&) = delete;

  // ---- Start-up and shut-down
  // Takes the data directory and the remembered competition number (the settings keep both),
  // starts the store and gives the buffers their defaults. False when the store could not
  // start or the data directory was refused (its text has been shown; every data operation
  // then fails, and nothing is looked for in another folder).
  [[nodiscard]] bool StartUp(const std::string& dataDir, int32_t rememberedCompetition,
                             const std::vector<std::string>& args = {});
  // Closes the open competition and stops the store. dataDir() and rememberedCompetition()
  // then hold what the settings are to keep. False when the open competition's record could
  // not be saved (told); the store is stopped either way.
  [[nodiscard]] bool ShutDown();
  bool storeReady() const { return storeReady_; }

  // ---- Data directory (a UTF-8 path without a trailing '/')
  const std::string& dataDir() const { return dataDir_; }
  // Drops one trailing '/'; a path longer than 1024 bytes is refused (status message).
  // Does not check or open anything.
  [[nodiscard]] bool SetDataDir(const std::string& path);
  // The "datadir" button around its dialog: ChangeDataDirBegin() before, ChangeDataDirEnd()
  // with the dialog's result after (empty = cancelled: the directory stays). Begin is false
  // when the open competition's record could not be saved (told): the directory stays.
  [[nodiscard]] bool ChangeDataDirBegin();
  void ChangeDataDirEnd(const std::string& chosen);

  // ---- State read by the main window
  bool DataFilesExist() const { return dataFilesExist_; }
  bool CompetitionOpen() const { return competitionOpen_; }
  int32_t CurrentCompetition() const { return currentCompetition_; }
  int32_t CompetitionFileLen() const { return competitionFileLen_; }
  int32_t CompetitionsUsed() const { return competitionsUsed_; }
  int32_t rememberedCompetition() const { return remembered_; }
  void setRememberedCompetition(int32_t n) { remembered_ = n; }
  // UsedRecs of the open competition's team file; 0 when none is open.
  int32_t TeamsUsed();
  // The ten slots of the menus "välj" and "radera"; also refreshes CompetitionFileLen and
  // CompetitionsUsed and saves the open competition's record first (a failure is told).
  std::array<CompetitionSlot, 10> RebuildCompetitionSlots();

  // ---- The four record buffers (dialogs edit them in place)
  InfoRec& info() { return info_; }
  KlassRec& klass() { return klass_; }
  KVRec& kv() { return kv_; }
  GameRec& game() { return game_; }

  // Current reference (record last read or written) and first-record flag per file.
  int32_t ref(FileKind k) const { return files_[idx(k)].ref; }
  bool firstRecord(FileKind k) const { return files_[idx(k)].first; }
  void setFirstRecord(FileKind k, bool v) { files_[idx(k)].first = v; }
  // The key the index returned last (a walk with kNextKey continues from it).
  const std::string& lastKey(FileKind k) const { return files_[idx(k)].lastKey; }
  int32_t FileLen(FileKind k);   // 0 when the file is not open
  int32_t UsedRecs(FileKind k);  // 0 when the file is not open
  // For the backup and the index rebuild: the store and the open file blocks.
  store::Isam& isam() { return isam_; }
  store::FileBlock* block(FileKind k) { return files_[idx(k)].block; }
  Messages& messages() { return messages_; }
  Progress& progress() { return progress_; }
  // The file-block name of a competition's file: "klass" + NN, "kv" + NN, "game" + NN.
  static std::string fileName(FileKind k, int32_t n);

  // New-record defaults in the buffers (from the open files' FileLen).
  void SetInfoDefaults();
  void SetKlassDefaults();
  void SetKVDefaults();
  void SetGameDefaults();

  // ---- Find: mode (FindMode), key text, record number in/out; true when found, the record
  // then is in the buffer and is the current reference. With kNextKey an empty key continues
  // from lastKey(). FindKV also reads the team's class into the class buffer.
  // ResetWalk is mode kClearKey: the next kNextKey starts at the first key.
  void ResetWalk(FileKind k);
  [[nodiscard]] bool FindKlass(int mode, const std::string& key, int32_t& ref);
  [[nodiscard]] bool FindKV(int mode, const std::string& key, int32_t& ref);
  [[nodiscard]] bool FindGame(int mode, const std::string& key, int32_t& ref);

  // ---- Records by number, by value: the record buffers, the current references and the
  // walks are left as they are, and no other record is read (a team's class is not).
  // nullopt when no competition is open, the number lies outside the file or names a deleted
  // record, or the store failed (its text has been shown).
  [[nodiscard]] std::optional<KlassRec> Klass(int32_t ref);
  [[nodiscard]] std::optional<KVRec> Team(int32_t ref);
  [[nodiscard]] std::optional<GameRec> Game(int32_t ref);
  // Writes record `ref` in place with `rec`, as Update does: the record only, so its key must be
  // the one stored (a changed key goes through Put), and no counter changes. False, nothing
  // written, when `ref` is not a record in use; false when the store failed (told).
  [[nodiscard]] bool StoreKlass(int32_t ref, const KlassRec& rec);
  [[nodiscard]] bool StoreTeam(int32_t ref, const KVRec& rec);
  [[nodiscard]] bool StoreGame(int32_t ref, const GameRec& rec);

  // ---- Put (add or change, key added), Update (record only), Delete (mode 0 finds by key
  // first; without reallyDelete only the key is removed, before re-adding a changed key).
  // Team puts and deletes keep the counters of the class and the competition.
  [[nodiscard]] bool PutKlass(bool adding);
  [[nodiscard]] bool PutKV(bool adding);
  [[nodiscard]] bool PutGame(bool adding);
  [[nodiscard]] bool UpdateKlass();
  [[nodiscard]] bool UpdateKV();
  [[nodiscard]] bool UpdateGame();
  [[nodiscard]] bool DeleteKlass(int mode, const std::string& key, int32_t ref, bool reallyDelete);
  [[nodiscard]] bool DeleteKV(int mode, const std::string& key, int32_t ref, bool reallyDelete);
  [[nodiscard]] bool DeleteGame(int mode, const std::string& key, int32_t ref, bool reallyDelete);
  // Whether the last team put or delete stored the class's and the competition's counters.
  // A put or delete that wrote its record returns true even when they were not (reported).
  bool CountersStored() const { return countersStored_; }

  // A match of class `classRef` got its first result / lost its result: the class's and the
  // competition's gameCount change by one, and both are stored (the competition first). The
  // class buffer is left alone. False when the class is not there or a write failed (told).
  [[nodiscard]] bool ResultAdded(int32_t classRef);
  [[nodiscard]] bool ResultRemoved(int32_t classRef);
  // (league/GamesLeft.h); writes only what differs. False when a write failed. With
  // `pending`, play time pendingRec counts as holding those slots (stored by the caller).
  [[nodiscard]] bool RecountGamesLeft(int32_t pendingRec = 0, const GameRec* pending = nullptr);

  // ---- Competition records (the competition file is opened and closed by each call)
  // mode 0 or 3: number from the two-digit key; 2: CurrentCompetition + 1; 4: none;
  // 5: the given number. Found: CurrentCompetition := the number.
  // Returns the number found, 0 when the record does not exist or is deleted.
  [[nodiscard]] int32_t ReadCompetition(int mode, const std::string& key, int32_t number);
  [[nodiscard]] bool WriteCompetition(bool adding, int32_t& number);
  [[nodiscard]] bool SaveCompetition(int32_t number);
  [[nodiscard]] bool DeleteCompetitionRecord(int32_t number);

  // ---- The file set
  // Whether the competition file is there (also DataFilesExist()); says so in the status line.
  bool CheckDataFiles();
  void CloseDataFiles();
  [[nodiscard]] bool OpenCompetitionFiles(int32_t n);
  [[nodiscard]] bool CreateCompetitionFiles(int32_t n);
  // A new competition from the buffer: its record (number out), then its files, opened. One
  // whose files cannot be made is taken back; should that fail too, the status line names it
  // and its mend. False when no competition was made (told).
  [[nodiscard]] bool CreateCompetition(int32_t& number);
  void SelectCompetition(int32_t n);
  // No competition selected: CurrentCompetition() is 0; files and buffers stay as they are.
  void Deselect() { currentCompetition_ = 0; }
  void ReopenRemembered();
  // The last file that would not open is held by another program (another ligora, or
  // ligora-cli, with the competition open): it said "databiblioteket används av en annan
  // ligora (<katalog>)" in place of the store's text.
  bool HeldElsewhere() const { return heldElsewhere_; }
  // False when the open competition's changed record could not be saved (the store's text has
  // been shown); the files are closed either way.
  [[nodiscard]] bool CloseCompetition();
  // Whether DeleteCompetition(n) would go ahead: no competition open, the data files there
  // and n a competition in use (its record then is in info()). Says nothing.
  [[nodiscard]] bool CanDeleteCompetition(int32_t n);
  // Deletes competition n with its files, once "KVDataBas: " + name + " raderas " was answered
  // Yes (shell/CompetitionCommands.h asks it).
  [[nodiscard]] bool DeleteCompetition(int32_t n);
  // "skapa nya" after its question: a new, empty competition file.
  [[nodiscard]] bool CreateDataFiles();
  // "radera alla lag" once its question was answered Yes: empties the team file and resets the
  // counters. False, asking and changing nothing, when no competition is open or it has no
  // team.
  [[nodiscard]] bool DeleteAllTeams();

  // ---- Transactions (the scoped form is league/Transaction.h). Every write of this class is
  // one transaction, joining the caller's when one is open. The competition file stays open
  // until the outermost end; after a rollback the buffers are read again from the files.
  void BeginTransaction();
  [[nodiscard]] bool CommitTransaction();
  void RollbackTransaction();
  bool InTransaction() const { return !txLevels_.empty(); }

 private:
  struct OpenFile {
    store::FileBlock* block = nullptr;
    int32_t ref = 0;
    bool first = false;
    std::string lastKey;
    int32_t lastRef = 0;
  };
  friend class CompetitionEdit;
  static size_t idx(FileKind k) { return static_cast<size_t>(k); }

  std::string path(const std::string& name) const;
  std::string competitionFileName() const { return path("tabora"); }
  unsigned char* buffer(FileKind k);
  static int32_t recordLength(FileKind k);
  std::string keyOf(FileKind k) const;

  // Shows the store's text for its last error in an information box.
  void reportStoreError();
  // False (and said so) when the data directory's name cannot be given to the store.
  bool dataDirUsable();
  // Saves the competition record when the buffer holds the open competition.
  [[nodiscard]] bool saveOpenCompetition();
  // Opens a file block and checks its record length; nullptr (reported) on failure.
  store::FileBlock* openChecked(const std::string& name, int32_t recordLength, bool quietIfMissing);
  // Whether the data file of a file block is on disk (in any letter case).
  bool blockExists(const std::string& name);
  // Whether a file block is missing or holds only what a create cut short leaves (a data file
  // of no more than its header, an index without its header): no record can be in it.
  bool blockLeftByCutCreate(const std::string& name, int32_t recordLength, int keyLength);
  store::FileBlock* openCompetitionFile(bool quietIfMissing = false);
  [[nodiscard]] bool closeCompetitionFile(store::FileBlock*& b);
  // Reads record n of an open block into `out` when it lies inside the file and is in use.
  bool readRecord(store::FileBlock* b, int32_t n, unsigned char* out, size_t size);
  // The by-value read and write of one record of an open competition file.
  template <typename Rec>
  std::optional<Rec> readByValue(FileKind k, int32_t ref);
  template <typename Rec>
  bool storeByValue(FileKind k, int32_t ref, const Rec& rec);

  bool find(FileKind k, int mode, const std::string& key, int32_t& ref);
  bool put(FileKind k, bool adding);
  bool update(FileKind k);
  bool remove(FileKind k, int mode, const std::string& key, int32_t ref, bool reallyDelete);
  void convertAfterRead(FileKind k);
  std::vector<unsigned char> convertedForWrite(FileKind k) const;

  [[nodiscard]] bool resultCount(int32_t classRef, int delta);
  // Team counters: +1 after a put, -1 after a delete; `adding` enables the warnings.
  [[nodiscard]] bool teamCounters(int delta, bool adding);
  void closeCompetitionBlocks();
  void endTransaction(bool committed);
  // Closes a block, or holds it open until the transaction ends.
  [[nodiscard]] bool closeBlock(const std::string& name, store::FileBlock*& b);
  // The buffers and the open competition's record as the files hold them.
  void reloadBuffers();

  store::Isam& isam_;
  Messages& messages_;
  Progress& progress_;
  Clock& clock_;

  bool storeReady_ = false;
  std::string dataDir_;
  bool dataFilesExist_ = false;
  bool competitionOpen_ = false;
  int32_t currentCompetition_ = 0;
  int32_t competitionFileLen_ = 0;
  int32_t competitionsUsed_ = 0;
  int32_t remembered_ = 0;
  bool heldElsewhere_ = false;
  int32_t openNumber_ = 0;  // competition whose files are open
  bool countersStored_ = true;
  std::vector<bool> txLevels_;  // per open level: whether the store's transaction began
  bool txRolledBack_ = false;
  // Blocks closed while a transaction is open stay open until it ends (closing would take them
  // out of it); an open of the same name takes the block back.
  std::vector<std::pair<std::string, store::FileBlock*>> heldBlocks_;
  // The competition record as last read or written, so unchanged records are not rewritten.
  InfoRec infoOnDisk_;
  int32_t infoOnDiskNumber_ = 0;

  InfoRec info_;
  KlassRec klass_;
  KVRec kv_;
  GameRec game_;
  std::array<OpenFile, 3> files_;
};

}  // namespace ligora::league
