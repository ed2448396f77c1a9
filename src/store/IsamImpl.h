#pragma once
// Internals of the record store: the open file block, the page cache and the engine behind
// the Isam facade. Not for use outside src/store.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "store/Isam.h"
#include "store/Layout.h"

namespace ligora::store {

// Header fields of one file of a block: index 0 is the data file, k the index k.
struct Descriptor {
  int32_t freeHead = -1;
  int32_t freeCount = 0;
  int32_t slotCount = 0;
  int32_t length = 0;  // RecordLength, or PageBytes of an index
  // data file
  int32_t numberOfKeysRaw = 0;  // as stored; only the low byte counts
  // index
  int32_t rootPage = 0;
  uint8_t allowDup = 0;
  uint8_t reserved = 0;
  int32_t entryCount = 0;
  uint16_t itemsPerPageRaw = PageItems;
  int keyLen = 0;
  int64_t slotOffset = 0;
  // The chain failed its walk at open (loop, link out of range): nothing is taken from it.
  bool chainBroken = false;
};

// The search path of one index.
struct Position {
  std::array<int32_t, MaxHeight> page{};
  std::array<int, MaxHeight> item{};
  int depth = 0;
  bool valid = false;
};

inline uint64_t PageKey(int k, int32_t p) {
  return (static_cast<uint64_t>(k) << 32) | static_cast<uint32_t>(p);
}

constexpr uint32_t LiveTag = 0x4C42464Bu;  // marks a live block; cleared at close

class FileBlock {
 public:
  uint32_t tag = LiveTag;
  BlockPaths paths;  // as found on disk
  std::unique_ptr<File> data, index, journal;
  int numberOfKeys = 0;
  int64_t rowSize = 0;
  int32_t rows = 0;
  std::vector<Descriptor> desc;  // 0..numberOfKeys
  std::vector<Position> pos;     // 1..numberOfKeys
  std::unordered_set<int32_t> freeRecords;  // records on the data chain (when intact)
  bool needsRecovery = false;  // a rollback failed: only CloseFileBlock is allowed

  // The change in progress (journalled protocol).
  bool inChange = false;
  std::vector<Descriptor> saved;
  std::string pendingJournal;  // entries not yet written to the journal file
  std::string changeJournal;   // every entry of the change, written or not
  int64_t journalLen = 1;
  bool journalUnsynced = false;
  bool journalTouched = false;
  bool journalRewritten = false;  // the commit put the images back after a failed cut
  // A committed transaction's journal that could not be reset: cut before anything is added.
  bool journalStale = false;
  std::vector<char> headerJournalled;
  std::vector<std::string> firstHeaderEntry;
  std::vector<char> headerDirty;
  std::unordered_set<uint64_t> journalledPages;
  // Records written by the change, kept here until its commit; the data file holds every
  // record as it was before the change until then.
  std::unordered_map<int32_t, std::vector<unsigned char>> dirtyRecords;
  // Records whose state before the change is already provided for: imaged, or taken from the
  // chain or past the end in this change.
  std::unordered_set<int32_t> recordsProvided;
  // Slots the change took from (true) or put on (false) the data chain, to undo in reverse.
  std::vector<std::pair<int32_t, bool>> freeLog;
};

struct PageBuf {
  FileBlock* block = nullptr;
  int index = 0;
  int32_t page = 0;
  bool dirty = false;
  bool freed = false;  // only the chain link is to be written
  bool checked = false;  // ItemCount was checked (a raw read of a free slot is not)
  int pins = 0;
  int prev = -1, next = -1;
  std::unique_ptr<unsigned char[]> bytes;
};

// Page buffers shared by every open block, in a ring from most to least recently used.
class PageCache {
 public:
  int Allocate(int wanted);  // buffers actually had
  void Release();
  int Size() const { return static_cast<int>(bufs_.size()); }
  PageBuf& operator[](int i) { return bufs_[i]; }

  int Find(const FileBlock* b, int index, int32_t page);  // -1 when absent; a hit is MRU
  int Victim() const;                                      // LRU unpinned, -1 when none
  void Assign(int i, FileBlock* b, int index, int32_t page);
  void Forget(int i);
  void DropBlock(const FileBlock* b);
  template <typename F>
  void ForEachOf(const FileBlock* b, F f) {
    for (int i = 0; i < Size(); ++i)
      if (bufs_[i].block == b) f(i);
  }

 private:
  struct Key {
    const FileBlock* b;
    int index;
    int32_t page;
    bool operator==(const Key& o) const { return b == o.b && index == o.index && page == o.page; }
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      return std::hash<const void*>()(k.b) ^ (static_cast<size_t>(k.index) * 0x9E3779B97F4A7C15ull) ^
             (static_cast<size_t>(static_cast<uint32_t>(k.page)) * 0xC2B2AE3D27D4EB4Full);
    }
  };
  void unlink(int i);
  void pushFront(int i);
  void pushBack(int i);

  std::vector<PageBuf> bufs_;
  std::unordered_map<Key, int, KeyHash> map_;
  int head_ = -1, tail_ = -1;
};

// One item in packed form (RecRef, ChildPage, length byte, key bytes).
struct ItemBytes {
  unsigned char b[MaxItemSize] = {};
};

class Isam::Impl {
 public:
  explicit Impl(FileSystem& fs) : fs(fs) {}

  // Status
  void Reset();
  void Fail(int32_t code);
  // A failing file-system call: records the first one, maps errno to the Win32-like number
  // and the store's code.
  enum Call { Open, Create, Delete, Read, Write, Close, Flush, Seek, Lock };
  void FailIo(Call call, int err, const std::string& path = {});
  bool Enter(FileBlock* b);  // status reset, store started, live block
  bool EnterStore();

  // Primitive I/O with status
  bool ReadAt(File& f, int64_t off, void* buf, size_t n);
  bool WriteAt(File& f, int64_t off, const void* buf, size_t n);
  bool SyncFile(File& f);
  bool TruncateFile(File& f, int64_t size);
  bool OpenFile(const std::string& path, OpenMode mode, std::unique_ptr<File>& f);
  bool SyncFolder(const std::string& path);  // the folder that holds path

  // Headers
  static void EncodeDataHeader(const Descriptor& d, unsigned char* out28);
  static void EncodeKeyHeader(const Descriptor& d, unsigned char* out28);
  bool WriteHeader(FileBlock& b, int f);
  int64_t SlotOffset(const FileBlock& b, int f, int32_t slot) const;

  // Journalled change. Every changing operation runs StartOp, its steps, then FinishOp (which
  // commits unless a transaction is open) or FailOp.
  [[nodiscard]] bool StartOp(FileBlock& b);
  [[nodiscard]] bool FinishOp(FileBlock& b);
  void FailOp(FileBlock& b, int32_t repaired);
  void BeginChange(FileBlock& b);
  bool ReadRecord(FileBlock& b, int32_t ref, unsigned char* out);  // the change's copy first
  void SetRecord(FileBlock& b, int32_t ref, const unsigned char* bytes);
  bool WriteChangedFiles(FileBlock& b);  // pages, headers and records, each file synced
  void JournalHeader(FileBlock& b, int f, int32_t successor);
  bool JournalPage(FileBlock& b, int k, int buf);
  void JournalRecord(FileBlock& b, int32_t ref, const unsigned char* image);
  bool SyncJournal(FileBlock& b);
  bool Commit(FileBlock& b);
  bool ResetJournal(FileBlock& b);
  bool RewriteJournal(FileBlock& b);
  // Undo after a failed step. repaired: the code for a successful rollback (keep 0 to keep
  // the current code, as for a refusal found before anything changed).
  void Abort(FileBlock& b, int32_t repaired);
  bool Rollback(FileBlock& b);
  void ForgetChange(FileBlock& b);  // the in-memory side of an abort
  bool TakeSlot(FileBlock& b, int f, int32_t& slot);
  bool ReturnSlot(FileBlock& b, int f, int32_t slot);

  // Pages
  int Fetch(FileBlock& b, int k, int32_t p, bool raw = false);
  int NewPage(FileBlock& b, int k, int32_t p);
  bool Modify(FileBlock& b, int k, int buf);
  bool WritePage(int buf);
  bool EvictableBuffer(int& buf);
  PageView View(int buf) {
    const PageBuf& pb = cache[buf];
    return PageView(pb.bytes.get(), pb.block->desc[pb.index].keyLen);
  }
  void Corrupt();

  // Tree
  int Compare(const FileBlock& b, int k, const unsigned char* key, int keyLen, int32_t ref,
              const PageView& pg, int i) const;
  bool SearchPage(const FileBlock& b, int k, const PageView& pg, const unsigned char* key, int keyLen,
                  int32_t ref, int& pos) const;
  enum class Res { Done, Up, Short, NotFound, Error };
  Res InsertBelow(FileBlock& b, int k, int32_t p, int depth, ItemBytes& item, int32_t parent, int childIdx);
  Res DeleteBelow(FileBlock& b, int k, int32_t p, int depth, const unsigned char* key, int keyLen,
                  int32_t ref);
  Res RemoveLast(FileBlock& b, int k, int32_t p, int depth, ItemBytes& out);
  Res FixChild(FileBlock& b, int k, int32_t parent, int childIdx);
  bool Redistribute(FileBlock& b, int k, int32_t parent, int sepIdx, int32_t leftPage, int32_t rightPage,
                    int nLeft, bool merge);
  bool Locate(FileBlock& b, int k, const unsigned char* key, int keyLen, int32_t ref, bool& found);
  int Step(FileBlock& b, int k, int32_t& ref, IsamKeyStr& key);  // 1 item, 0 end, -1 error
  bool CheckIndex(FileBlock* b, int index);

  int RemoveBlockFiles(const BlockPaths& paths);

  // Open helpers
  bool ReadKeyHeaders(FileBlock& b);
  void WalkChains(FileBlock& b);
  // A journal found at open: replayed, or reset when it belongs to a committed transaction.
  bool RecoverJournal(FileBlock& b);

  // Transactions (Transaction.cpp)
  bool CommitTransaction();
  void AbortTransaction(int32_t repaired);
  bool CommitAcrossBlocks(std::vector<FileBlock*>& changed);
  int txDepth = 0;
  bool txFailed = false;   // rolled back; the outer levels can only end it
  int32_t txError = 0;
  std::string txSuperPath;  // the super-journal of a commit in progress
  std::vector<FileBlock*> txBlocks;  // blocks with a change in the transaction
  bool opChanged = false;  // the running operation changed something (else a refusal undoes nothing)

  FileSystem& fs;
  bool ok = true;
  int32_t error = 0;
  int32_t dosFunction = 0;
  int32_t dosError = 0;
  int errnoValue = 0;
  bool ioFailure = false;  // the failure came from a file call, not from a refusal
  bool initialised = false;
  bool network = false;
  PageCache cache;
  std::vector<std::unique_ptr<FileBlock>> blocks;
};

// UTF-16 code unit of each cp1252 byte: keys compare by these.
const std::array<char16_t, 256>& KeyOrder();
int CompareKeys(const unsigned char* a, int alen, const unsigned char* b, int blen);

}  // namespace ligora::store
