// Record store: start-up, file blocks, record operations, the journal and its replay.
//
// JOURNAL ORDERING. Every AddRec, DeleteRec, AddKey, DeleteKey and PutRec is one change:
//  1. Before a header, an index page or (PutRec) a record is first changed within a change,
//     its before-image is appended to the journal (pending in memory until step 2). Each header
//     and page is journalled once per change; a second slot taken from a chain in the same
//     change appends the current header image with that slot's link as Successor and then the
//     first image again, so the replay restores every overwritten link and ends on the first.
//  2. No byte of the data or index file at or below the last row/slot of the state before the
//     change is written until every journal entry appended so far is written and flushed.
//     (Rows appended beyond the old end need no journal: the old header does not reach them.)
//  3. When the change is complete, the dirty pages, changed headers and records are written
//     and the data and index files flushed.
//  4. Only then is the journal cut to its single byte and flushed; that flush is the commit.
//  5. A failure in any step undoes the change: the block's cached pages are dropped unwritten,
//     the in-memory headers return to their state at the start, and the journal is replayed
//     onto the files (rollback, below), which flushes the files before it resets the journal.
//  6. The replay only writes images; it can be interrupted and run again with the same result,
//     so a journal longer than 1 byte found at open is simply replayed. Its reset is flushed
//     too: the next change writes its entries over the old ones, and a shorter journal must
//     never be followed by an old tail.
//  7. Folder entries are durable only once their folder is synced: a new journal's folder is
//     synced before the journal can hold anything; a block's files are removed data file
//     first, synced, then the others, synced, before new files take their names, and the new
//     names are synced before CreateFileBlock returns.
// The crash tests (tests/store/AtomicityTest.cpp) run every change under a model of a disk that
// keeps any part of what was not synced, and show each flush above needed; src/store/README.md
// lists them.
#include <sys/resource.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "common/TextUtils.h"
#include "common/Cp1252.h"
#include "store/IsamImpl.h"

namespace ligora::store {

namespace code {
int ErrorClass(int32_t c) {
  if (c == 0) return 0;
  if (c == 9903 || (c >= 10200 && c <= 10299) || c == 10410) return 1;
  switch (c) {
    case 9900: case 10065: case 10110: case 10306: case 10330: case 10332: case 10335:
    case 10355: case 10360: case 10390: case 10397: case 10399:
      return 2;
    default:
      break;
  }
  if (c >= 10001 && c <= 10009) return 3;
  return 4;
}
}  // namespace code

namespace {

constexpr int32_t kDosFunction[] = {0x6C00, 0x6C00, 0x4100, 0x3F00, 0x4000, 0x3E00, 0x6800, 0x4200, 0x5C00};
constexpr int kMinFileHandles = 64;
constexpr size_t kMaxNameChars = 255;

// Win32 error number for an errno.
int32_t Win32Error(int err) {
  switch (err) {
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EMFILE: case ENFILE: return 4;
    case EACCES: case EPERM: case EROFS: case EISDIR: return 5;
    case EBADF: return 6;
    case ENOMEM: return 8;
    case EWOULDBLOCK: return 32;  // sharing violation: the block is open elsewhere
    case EEXIST: return 80;
    case EINVAL: return 87;
    case ENOSPC: case EDQUOT: return 112;
    case ENAMETOOLONG: return 206;
    case EIO: return 1117;
    default: return 31;
  }
}

size_t Utf8Chars(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

// =============================================================================================
// Status

void Isam::Impl::Reset() {
  ok = true;
  error = 0;
  dosFunction = 0;
  dosError = 0;
  errnoValue = 0;
  ioFailure = false;
}

void Isam::Impl::Fail(int32_t c) {
  ok = false;
  error = c;
}

void Isam::Impl::FailIo(Call call, int err, const std::string& path) {
  ioFailure = true;
  int32_t win = call == Seek ? 131 : Win32Error(err);
  // POSIX says ENOENT for a missing folder as well; Windows tells the two apart.
  if (err == ENOENT && (call == Open || call == Delete || call == Create) && !path.empty()) {
    std::vector<std::string> names;
    if (call == Create || fs.List(ParentDir(path), names) != 0) win = 3;
  }
  if (dosFunction == 0 && dosError == 0) {
    dosFunction = kDosFunction[call];
    dosError = win;
    errnoValue = err;
  }
  int32_t c = code::General;
  switch (call) {
    case Open:
      c = win == 2 ? code::FileNotFound
          : (win == 3 || win == 53) ? code::PathNotFound
          : win == 4  ? code::TooManyFiles
          : win == 12 ? code::InvalidAccess
                      : code::General;
      break;
    case Create:
      c = (win == 3 || win == 53) ? code::PathNotFound : win == 4 ? code::TooManyFiles : code::General;
      break;
    case Delete:
      c = win == 2 ? code::FileNotFound : (win == 3 || win == 53) ? code::PathNotFound : code::General;
      break;
    default:
      c = win == 6 ? code::InvalidHandle : code::General;
      break;
  }
  Fail(c);
}

bool Isam::Impl::EnterStore() {
  Reset();
  if (!initialised) {
    Fail(code::NotInitialised);
    return false;
  }
  return true;
}

bool Isam::Impl::Enter(FileBlock* b) {
  if (!EnterStore()) return false;
  bool live = false;
  for (const auto& ob : blocks)
    if (ob.get() == b) live = true;
  if (!live || b->tag != LiveTag) {
    Fail(code::NotAFileBlock);
    return false;
  }
  if (b->needsRecovery) {
    Fail(code::RepairFailed);
    return false;
  }
  return true;
}

// =============================================================================================
// Primitive I/O. Offsets are 32-bit in the file formats; anything beyond is a position error.

bool Isam::Impl::ReadAt(File& f, int64_t off, void* buf, size_t n) {
  if (off < 0 || off + static_cast<int64_t>(n) > INT32_MAX) {
    FailIo(Seek, off < 0 ? EINVAL : EFBIG);
    return false;
  }
  size_t got = 0;
  if (int e = f.Read(off, buf, n, got)) {
    FailIo(Read, e);
    return false;
  }
  if (got < n) {
    ioFailure = true;
    Fail(code::ShortRead);
    return false;
  }
  return true;
}

bool Isam::Impl::WriteAt(File& f, int64_t off, const void* buf, size_t n) {
  if (off < 0 || off + static_cast<int64_t>(n) > INT32_MAX) {
    FailIo(Seek, off < 0 ? EINVAL : EFBIG);
    return false;
  }
  size_t written = 0;
  if (int e = f.Write(off, buf, n, written)) {
    FailIo(Write, e);
    return false;
  }
  if (written < n) {
    ioFailure = true;
    Fail(code::ShortWrite);
    return false;
  }
  return true;
}

bool Isam::Impl::SyncFile(File& f) {
  if (int e = f.Sync()) {
    FailIo(Flush, e);
    return false;
  }
  return true;
}

bool Isam::Impl::TruncateFile(File& f, int64_t size) {
  if (int e = f.Truncate(size)) {
    FailIo(Write, e);
    return false;
  }
  return true;
}

bool Isam::Impl::OpenFile(const std::string& path, OpenMode mode, std::unique_ptr<File>& f) {
  if (int e = fs.Open(path, mode, f)) {
    FailIo(mode == OpenMode::Existing ? Open : Create, e, path);
    return false;
  }
  return true;
}

bool Isam::Impl::SyncFolder(const std::string& path) {
  if (int e = fs.SyncDir(ParentDir(path))) {
    FailIo(Flush, e);
    return false;
  }
  return true;
}

// =============================================================================================
// Headers

void Isam::Impl::EncodeDataHeader(const Descriptor& d, unsigned char* out) {
  std::memset(out, 0, HeaderImageSize);
  putLE<int32_t>(out + data_header::FreeHead, d.freeHead);
  putLE<int32_t>(out + data_header::FreeCount, d.freeCount);
  putLE<int32_t>(out + data_header::SlotCount, d.slotCount);
  putLE<int32_t>(out + data_header::RecordLength, d.length);
  putLE<int32_t>(out + data_header::NumberOfKeys, d.numberOfKeysRaw);
  out[data_header::OpenMark] = 0;
}

void Isam::Impl::EncodeKeyHeader(const Descriptor& d, unsigned char* out) {
  putLE<int32_t>(out + key_header::FreeHead, d.freeHead);
  putLE<int32_t>(out + key_header::FreeCount, d.freeCount);
  putLE<int32_t>(out + key_header::SlotCount, d.slotCount);
  putLE<int32_t>(out + key_header::PageBytes, d.length);
  putLE<int32_t>(out + key_header::RootPage, d.rootPage);
  out[key_header::AllowDuplicates] = d.allowDup;
  out[key_header::Reserved] = d.reserved;
  putLE<int32_t>(out + key_header::EntryCount, d.entryCount);
  putLE<uint16_t>(out + key_header::ItemsPerPage, d.itemsPerPageRaw);
}

bool Isam::Impl::WriteHeader(FileBlock& b, int f) {
  unsigned char img[HeaderImageSize];
  if (f == 0) {
    EncodeDataHeader(b.desc[0], img);
    return WriteAt(*b.data, 0, img, DataHeaderSize);
  }
  EncodeKeyHeader(b.desc[f], img);
  return WriteAt(*b.index, b.desc[f].slotOffset, img, KeyHeaderSize);
}

int64_t Isam::Impl::SlotOffset(const FileBlock& b, int f, int32_t slot) const {
  if (f == 0) return static_cast<int64_t>(slot) * b.desc[0].length;
  return static_cast<int64_t>(slot) * b.rowSize + b.desc[f].slotOffset;
}

// =============================================================================================
// Journalled change

void Isam::Impl::BeginChange(FileBlock& b) {
  b.inChange = true;
  b.saved = b.desc;
  b.pendingJournal.clear();
  b.changeJournal.clear();
  b.journalTouched = false;
  b.headerJournalled.assign(b.desc.size(), 0);
  b.firstHeaderEntry.assign(b.desc.size(), std::string());
  b.headerDirty.assign(b.desc.size(), 0);
  b.journalledPages.clear();
  b.dirtyRecords.clear();
  b.recordsProvided.clear();
  b.freeLog.clear();
  b.journalRewritten = false;
}

bool Isam::Impl::StartOp(FileBlock& b) {
  if (txFailed) {
    Fail(txError);
    return false;
  }
  opChanged = false;
  if (!b.inChange) {
    BeginChange(b);
    if (txDepth > 0) txBlocks.push_back(&b);
  }
  return true;
}

bool Isam::Impl::FinishOp(FileBlock& b) { return txDepth > 0 || Commit(b); }

void Isam::Impl::FailOp(FileBlock& b, int32_t repaired) {
  if (txDepth == 0) {
    Abort(b, repaired);
  } else if (!opChanged) {
    // A refusal found before this operation changed anything: the transaction goes on.
    for (auto& p : b.pos) p.valid = false;
  } else {
    AbortTransaction(repaired);
  }
}

bool Isam::Impl::ReadRecord(FileBlock& b, int32_t ref, unsigned char* out) {
  const size_t n = static_cast<size_t>(b.desc[0].length);
  if (auto it = b.dirtyRecords.find(ref); it != b.dirtyRecords.end()) {
    std::memcpy(out, it->second.data(), n);
    return true;
  }
  return ReadAt(*b.data, SlotOffset(b, 0, ref), out, n);
}

void Isam::Impl::SetRecord(FileBlock& b, int32_t ref, const unsigned char* bytes) {
  opChanged = true;
  b.dirtyRecords[ref].assign(bytes, bytes + b.desc[0].length);
}

void Isam::Impl::JournalHeader(FileBlock& b, int f, int32_t successor) {
  auto entry = [&](int32_t succ) {
    unsigned char e[HeaderEntrySize];
    putLE<uint16_t>(e, HeaderEntryType);
    putLE<uint16_t>(e + 2, static_cast<uint16_t>(f));
    if (f == 0)
      EncodeDataHeader(b.desc[0], e + 4);
    else
      EncodeKeyHeader(b.desc[f], e + 4);
    putLE<int32_t>(e + 4 + HeaderImageSize, succ);
    return std::string(reinterpret_cast<char*>(e), HeaderEntrySize);
  };
  opChanged = true;
  if (!b.headerJournalled[f]) {
    b.firstHeaderEntry[f] = entry(successor);
    b.pendingJournal += b.firstHeaderEntry[f];
    b.headerJournalled[f] = 1;
  } else if (successor != NoSuccessor) {
    b.pendingJournal += entry(successor);
    b.pendingJournal += b.firstHeaderEntry[f];
  }
  b.headerDirty[f] = 1;
}

bool Isam::Impl::JournalPage(FileBlock& b, int k, int buf) {
  PageView pg = View(buf);
  int n = pg.Count();
  if (n < 1 || n > PageItems) {
    Corrupt();
    return false;
  }
  std::string e(static_cast<size_t>(4 + n * pg.ItemSize() + 8), '\0');
  auto* p = reinterpret_cast<unsigned char*>(e.data());
  putLE<uint16_t>(p, static_cast<uint16_t>(n));
  putLE<uint16_t>(p + 2, static_cast<uint16_t>(k));
  std::memcpy(p + 4, pg.Item(1), static_cast<size_t>(n * pg.ItemSize()));
  putLE<int32_t>(p + 4 + n * pg.ItemSize(), cache[buf].page);
  putLE<int32_t>(p + 8 + n * pg.ItemSize(), pg.Left());
  b.pendingJournal += e;
  return true;
}

void Isam::Impl::JournalRecord(FileBlock& b, int32_t ref, const unsigned char* image) {
  const int32_t n = b.desc[0].length;
  std::string e(static_cast<size_t>(RecordEntryHead + n), '\0');
  auto* p = reinterpret_cast<unsigned char*>(e.data());
  putLE<uint16_t>(p, RecordEntryType);
  putLE<int32_t>(p + 2, ref);
  putLE<int32_t>(p + 6, n);
  std::memcpy(p + RecordEntryHead, image, static_cast<size_t>(n));
  b.pendingJournal += e;
}

bool Isam::Impl::SyncJournal(FileBlock& b) {
  if (b.journalStale && !b.pendingJournal.empty()) {
    if (!ResetJournal(b)) return false;
    b.journalStale = false;
  }
  if (!b.pendingJournal.empty()) {
    b.journalTouched = true;
    if (!WriteAt(*b.journal, b.journalLen, b.pendingJournal.data(), b.pendingJournal.size())) return false;
    b.journalLen += static_cast<int64_t>(b.pendingJournal.size());
    b.changeJournal += b.pendingJournal;
    b.pendingJournal.clear();
    b.journalUnsynced = true;
  }
  if (b.journalUnsynced) {
    if (!SyncFile(*b.journal)) return false;
    b.journalUnsynced = false;
  }
  return true;
}

bool Isam::Impl::ResetJournal(FileBlock& b) {
  b.journalTouched = true;
  if (!TruncateFile(*b.journal, 1) || !SyncFile(*b.journal)) return false;
  b.journalLen = 1;
  b.journalTouched = false;
  return true;
}

bool Isam::Impl::WriteChangedFiles(FileBlock& b) {
  bool indexWritten = false, dataWritten = false;
  bool failed = false;
  cache.ForEachOf(&b, [&](int i) {
    if (!failed && cache[i].dirty) {
      if (!WritePage(i)) failed = true;
      indexWritten = true;
    }
  });
  if (failed) return false;
  for (size_t f = 0; f < b.desc.size(); ++f) {
    if (!b.headerDirty[f]) continue;
    if (!WriteHeader(b, static_cast<int>(f))) return false;
    (f == 0 ? dataWritten : indexWritten) = true;
  }
  // In record order, neighbours in one write, so a transaction's records go out as one pass
  // over the file.
  std::vector<int32_t> refs;
  refs.reserve(b.dirtyRecords.size());
  for (const auto& [ref, bytes] : b.dirtyRecords) refs.push_back(ref);
  std::sort(refs.begin(), refs.end());
  std::vector<unsigned char> run;
  for (size_t i = 0; i < refs.size();) {
    size_t j = i;
    run.clear();
    do {
      const auto& bytes = b.dirtyRecords[refs[j]];
      run.insert(run.end(), bytes.begin(), bytes.end());
      ++j;
    } while (j < refs.size() && refs[j] == refs[j - 1] + 1 && run.size() < (1u << 20));
    if (!WriteAt(*b.data, SlotOffset(b, 0, refs[i]), run.data(), run.size())) return false;
    dataWritten = true;
    i = j;
  }
  if (indexWritten && !SyncFile(*b.index)) return false;
  if (dataWritten && !SyncFile(*b.data)) return false;
  return true;
}

bool Isam::Impl::Commit(FileBlock& b) {
  if (!SyncJournal(b) || !WriteChangedFiles(b)) return false;
  if (b.journalTouched || b.journalLen > 1) {
    b.journalTouched = true;
    if (!TruncateFile(*b.journal, 1)) return false;
    if (!SyncFile(*b.journal)) {
      // The cut may not last. The images go back, and the caller undoes the change; where even
      // that fails, the cut stands, and so does the change.
      if (RewriteJournal(b)) {
        b.journalRewritten = true;
        return false;
      }
      Reset();
    }
    b.journalLen = 1;
    b.journalTouched = false;
  }
  b.inChange = false;
  b.dirtyRecords.clear();
  return true;
}

// The journal file may have lost entries (a failed append, or a reset that was cut but not
// flushed); the images kept in memory are put back on disk before the files are touched.
bool Isam::Impl::RewriteJournal(FileBlock& b) {
  b.changeJournal += b.pendingJournal;
  b.pendingJournal.clear();
  const int64_t end = 1 + static_cast<int64_t>(b.changeJournal.size());
  if (!WriteAt(*b.journal, 1, b.changeJournal.data(), b.changeJournal.size()) || !TruncateFile(*b.journal, end) ||
      !SyncFile(*b.journal))
    return false;
  b.journalLen = end;
  return true;
}

void Isam::Impl::ForgetChange(FileBlock& b) {
  cache.DropBlock(&b);
  b.desc = b.saved;
  for (auto it = b.freeLog.rbegin(); it != b.freeLog.rend(); ++it) {
    if (it->second)
      b.freeRecords.insert(it->first);
    else
      b.freeRecords.erase(it->first);
  }
  b.freeLog.clear();
  b.dirtyRecords.clear();
  for (auto& p : b.pos) p.valid = false;
  b.inChange = false;
  int32_t rows = 0;
  for (size_t f = 1; f < b.desc.size(); ++f) rows = std::max(rows, b.desc[f].slotCount);
  b.rows = rows;
}

void Isam::Impl::Abort(FileBlock& b, int32_t repaired) {
  ForgetChange(b);
  if (b.journalTouched || b.journalLen > 1) {
    int32_t code = error;
    if (!(b.journalRewritten || RewriteJournal(b)) || !Rollback(b)) {
      b.needsRecovery = true;
      Fail(code::RepairFailed);
      return;
    }
    Fail(code);
  }
  if (repaired) Fail(repaired);
}

// Replays the journal onto the files (see the ordering rules at the top).
bool Isam::Impl::Rollback(FileBlock& b) {
  cache.DropBlock(&b);
  auto failRepair = [&] {
    Fail(code::RepairFailed);
    return false;
  };
  unsigned char first = 0;
  if (!WriteAt(*b.journal, 0, &first, 1)) return failRepair();
  int64_t pos = 1;
  bool dataHeaderChanged = false;
  std::vector<unsigned char> buf;
  for (;;) {
    unsigned char t[2];
    size_t got = 0;
    if (int e = b.journal->Read(pos, t, 2, got)) {
      FailIo(Read, e);
      return failRepair();
    }
    if (got < 2) break;  // end of the journal
    uint16_t type = getLE<uint16_t>(t);
    pos += 2;
    if (type >= 1 && type <= PageImageMaxType) {
      unsigned char kn[2];
      if (b.journal->Read(pos, kn, 2, got) != 0 || got < 2) break;
      int k = getLE<uint16_t>(kn);
      if (k < 1 || k > b.numberOfKeys) return failRepair();
      const Descriptor& d = b.desc[k];
      size_t itemBytes = static_cast<size_t>(type) * static_cast<size_t>(d.keyLen + 9);
      buf.assign(itemBytes + 8, 0);
      if (b.journal->Read(pos + 2, buf.data(), buf.size(), got) != 0 || got < buf.size()) break;
      pos += 2 + static_cast<int64_t>(buf.size());
      int32_t pageNo = getLE<int32_t>(buf.data() + itemBytes);
      int32_t left = getLE<int32_t>(buf.data() + itemBytes + 4);
      if (pageNo < 1) return failRepair();
      std::vector<unsigned char> pg(itemBytes + page::Items);
      putLE<uint16_t>(pg.data(), type);
      putLE<int32_t>(pg.data() + page::LeftChild, left);
      std::memcpy(pg.data() + page::Items, buf.data(), itemBytes);
      if (!WriteAt(*b.index, SlotOffset(b, k, pageNo), pg.data(), pg.size())) return failRepair();
    } else if (type == HeaderEntryType) {
      unsigned char e[HeaderEntrySize - 2];
      if (b.journal->Read(pos, e, sizeof e, got) != 0 || got < sizeof e) break;
      pos += sizeof e;
      int f = getLE<uint16_t>(e);
      if (f > b.numberOfKeys) return failRepair();
      const unsigned char* img = e + 2;
      int32_t successor = getLE<int32_t>(e + 2 + HeaderImageSize);
      Descriptor& d = b.desc[f];
      Descriptor n = d;
      n.freeHead = getLE<int32_t>(img + 0);
      n.freeCount = getLE<int32_t>(img + 4);
      n.slotCount = getLE<int32_t>(img + 8);
      int32_t length = getLE<int32_t>(img + 12);
      // An image that would change the block's geometry is not one this block wrote.
      if (length != d.length || n.slotCount < 0) return failRepair();
      if (f == 0) {
        n.numberOfKeysRaw = getLE<int32_t>(img + 16);
        if ((n.numberOfKeysRaw & 0xFF) != b.numberOfKeys) return failRepair();
      } else {
        n.rootPage = getLE<int32_t>(img + key_header::RootPage);
        n.allowDup = img[key_header::AllowDuplicates];
        n.entryCount = getLE<int32_t>(img + key_header::EntryCount);
      }
      if (successor != NoSuccessor) {
        if (n.freeHead < 1) return failRepair();
        unsigned char link[4];
        putLE<int32_t>(link, successor);
        File& file = f == 0 ? *b.data : *b.index;
        if (!WriteAt(file, SlotOffset(b, f, n.freeHead), link, 4)) return failRepair();
      }
      d = n;
      if (f == 0) {
        dataHeaderChanged = true;
      } else if (!WriteHeader(b, f)) {
        return failRepair();
      }
    } else if (type == RecordEntryType) {
      unsigned char h[RecordEntryHead - 2];
      if (b.journal->Read(pos, h, sizeof h, got) != 0 || got < sizeof h) break;
      const int32_t ref = getLE<int32_t>(h);
      const int32_t n = getLE<int32_t>(h + 4);
      // Only a whole record of this file, inside it, is put back.
      if (n != b.desc[0].length || ref < 1 || ref > b.desc[0].slotCount) return failRepair();
      buf.assign(static_cast<size_t>(n), 0);
      if (b.journal->Read(pos + sizeof h, buf.data(), buf.size(), got) != 0 || got < buf.size())
        break;
      pos += static_cast<int64_t>(sizeof h) + n;
      if (!WriteAt(*b.data, SlotOffset(b, 0, ref), buf.data(), buf.size())) return failRepair();
    } else if (type == EndEntryType || type == SuperEntryType) {
      break;  // a super-journal entry is always the last
    } else {
      return failRepair();
    }
  }
  if (dataHeaderChanged && !WriteHeader(b, 0)) return failRepair();
  if (!SyncFile(*b.data)) return failRepair();
  if (b.index && !SyncFile(*b.index)) return failRepair();
  if (!TruncateFile(*b.journal, 1) || !SyncFile(*b.journal)) return failRepair();
  b.journalLen = 1;
  b.journalTouched = false;
  b.journalUnsynced = false;
  int32_t rows = 0;
  for (size_t f = 1; f < b.desc.size(); ++f) rows = std::max(rows, b.desc[f].slotCount);
  b.rows = rows;
  for (auto& p : b.pos) p.valid = false;
  return true;
}

// Taking a slot: the most recently freed one first, else a new one at the end.
bool Isam::Impl::TakeSlot(FileBlock& b, int f, int32_t& slot) {
  Descriptor& d = b.desc[f];
  if (d.freeHead == -1) {
    if (d.slotCount == INT32_MAX) {
      Fail(code::ChainRange);
      return false;
    }
    JournalHeader(b, f, NoSuccessor);
    slot = ++d.slotCount;
    if (f > 0 && slot > b.rows) {
      // A new row beyond the old end, zero-filled in one piece.
      std::vector<unsigned char> zeros(static_cast<size_t>(b.rowSize), 0);
      if (!WriteAt(*b.index, static_cast<int64_t>(slot) * b.rowSize, zeros.data(), zeros.size())) return false;
      b.rows = slot;
    }
    return true;
  }
  if (d.chainBroken || d.freeHead < 1 || d.freeHead > d.slotCount || d.freeCount < 1) {
    Fail(code::ChainRange);
    return false;
  }
  int32_t link = 0;
  if (f == 0) {
    // The link may be one this change wrote, still held with the change.
    std::vector<unsigned char> rec(static_cast<size_t>(d.length));
    if (!ReadRecord(b, d.freeHead, rec.data())) return false;
    link = getLE<int32_t>(rec.data());
  } else {
    int buf = Fetch(b, f, d.freeHead, true);
    if (buf < 0) return false;
    link = getLE<int32_t>(cache[buf].bytes.get());
  }
  if (link == 0 || link > d.slotCount || link < -1) {
    Fail(code::ChainRange);
    return false;
  }
  // A slot on the chain before the change gets its link back in a replay from the header image
  // with the link as Successor. One freed within the change has its whole image in the journal
  // already, which a link written after it would spoil.
  const bool imaged = f == 0 ? b.recordsProvided.count(d.freeHead) != 0
                             : b.journalledPages.count(PageKey(f, d.freeHead)) != 0;
  JournalHeader(b, f, imaged ? NoSuccessor : link);
  slot = d.freeHead;
  d.freeHead = link;
  d.freeCount--;
  return true;
}

bool Isam::Impl::ReturnSlot(FileBlock& b, int f, int32_t slot) {
  Descriptor& d = b.desc[f];
  JournalHeader(b, f, NoSuccessor);
  if (f == 0) {
    std::vector<unsigned char> rec(static_cast<size_t>(d.length));
    if (!ReadRecord(b, slot, rec.data())) return false;
    putLE<int32_t>(rec.data(), d.freeHead);
    SetRecord(b, slot, rec.data());
  } else {
    int buf = Fetch(b, f, slot, true);
    if (buf < 0) return false;
    if (!Modify(b, f, buf)) return false;
    putLE<int32_t>(cache[buf].bytes.get(), d.freeHead);
    cache[buf].freed = true;
    cache[buf].checked = false;
  }
  d.freeHead = slot;
  d.freeCount++;
  return true;
}

// =============================================================================================
// Isam facade: start-up and file blocks

Isam::Isam(FileSystem& fs) : impl_(std::make_unique<Impl>(fs)) {}

Isam::~Isam() {
  if (impl_->initialised) ExitIsam();
}

bool Isam::InitIsam(const std::vector<std::string>& args, int pageBuffers) {
  Impl& m = *impl_;
  m.Reset();
  if (m.initialised) {
    m.Fail(code::InitTwice);
    return false;
  }
  if (pageBuffers <= 7) {
    m.Fail(code::InitTooFewBuffers);
    return false;
  }
  m.network = false;
  for (const auto& a : args)
    if (UpperSwe(a).find("/NET") != std::string::npos) m.network = true;
  struct rlimit rl;
  if (getrlimit(RLIMIT_NOFILE, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY &&
      rl.rlim_cur < static_cast<rlim_t>(kMinFileHandles)) {
    rlimit want = rl;
    want.rlim_cur = std::min<rlim_t>(kMinFileHandles, rl.rlim_max);
    if (want.rlim_cur < static_cast<rlim_t>(kMinFileHandles) || setrlimit(RLIMIT_NOFILE, &want) != 0) {
      m.dosError = 4;
      m.Fail(code::ExtendHandles);
      return false;
    }
  }
  if (m.cache.Allocate(pageBuffers) < MaxHeight) {
    m.cache.Release();
    m.Fail(code::TooFewBuffers);
    return false;
  }
  m.initialised = true;
  return true;
}

void Isam::ExitIsam() {
  Impl& m = *impl_;
  if (!m.EnterStore()) return;
  bool failed = false;
  int32_t firstError = 0;
  while (!m.blocks.empty()) {
    FileBlock* b = m.blocks.back().get();
    CloseFileBlock(b);
    if (!m.ok && !failed) {
      failed = true;
      firstError = m.error;
    }
  }
  m.cache.Release();
  m.initialised = false;
  m.Reset();
  if (failed) m.Fail(firstError);
}

std::string Isam::InitIsamFailureText() const {
  const Impl& m = *impl_;
  std::string t = "IsamDosError: " + IntToStrS(m.dosError, 3) + " IsamError: " + IntToStrS(m.error, 3) +
                  " IsamErrorClass:" + IntToStrS(code::ErrorClass(m.error), 3) +
                  ansi("Ej tillräckligt minne vid initiering av BTREE!") +
                  ansi("eller, Fel nätverk. Kan endast köras lokalt!") +
                  ansi("eller, Arbetsstationens nummer för högt >") + "50" + " eller >" +
                  static_cast<char>(50 + 64);
  if (t.size() > 160) t.resize(160);
  return t;
}

bool Isam::NetworkMode() const { return impl_->network; }

void Isam::CreateFileBlock(const std::string& name, int32_t recordLength, const std::vector<IndexDesc>& indexes) {
  Impl& m = *impl_;
  if (!m.EnterStore()) return;
  if (Utf8Chars(name) > kMaxNameChars) {
    m.FailIo(Impl::Create, ENOTDIR);
    return;
  }
  if (recordLength <= 20 || recordLength > INT32_MAX / 2) {
    m.Fail(code::BadRecordLength);
    return;
  }
  if (indexes.size() > static_cast<size_t>(MaxNrOfKeys)) {
    m.Fail(code::TooManyIndexes);
    return;
  }
  // Checked before anything is deleted or created, so a refused block leaves no files.
  for (const auto& ix : indexes) {
    if (ix.keyLen <= 0 || ix.keyLen > MaxKeyLen) {
      m.Fail(code::BadKeyLength);
      return;
    }
  }
  BlockPaths paths = BlockFileNames(name);
  // Old files of the name go first; one held by an open block stays (and refuses the create).
  std::string oldData = ResolveExisting(m.fs, paths.data);
  std::unique_ptr<File> probe;
  if (m.fs.Open(oldData, OpenMode::Existing, probe) == 0) {
    if (int e = probe->Lock()) {
      m.FailIo(Impl::Create, e);
      return;
    }
    probe.reset();
  }
  m.RemoveBlockFiles(paths);
  if (!m.ok) return;

  std::unique_ptr<File> data;
  if (!m.OpenFile(paths.data, OpenMode::CreateAlways, data)) return;
  std::vector<unsigned char> slot0(static_cast<size_t>(recordLength), 0);
  Descriptor d;
  d.length = recordLength;
  d.numberOfKeysRaw = static_cast<int32_t>(indexes.size());
  unsigned char img[HeaderImageSize];
  Impl::EncodeDataHeader(d, img);
  std::memcpy(slot0.data(), img, DataHeaderSize);
  bool good = m.WriteAt(*data, 0, slot0.data(), slot0.size()) && m.SyncFile(*data);
  if (int e = data->Close(); e && good) {
    m.FailIo(Impl::Close, e);
    good = false;
  }
  if (good && !indexes.empty()) {
    std::unique_ptr<File> index;
    good = m.OpenFile(paths.index, OpenMode::CreateAlways, index);
    if (good) {
      int64_t rowSize = 0;
      for (const auto& ix : indexes) rowSize += PageBytesFor(ix.keyLen);
      std::vector<unsigned char> row(static_cast<size_t>(rowSize), 0);
      int64_t off = 0;
      for (const auto& ix : indexes) {
        Descriptor k;
        k.length = PageBytesFor(ix.keyLen);
        k.allowDup = ix.allowDuplicates ? 1 : 0;
        Impl::EncodeKeyHeader(k, row.data() + off);
        off += k.length;
      }
      good = m.WriteAt(*index, 0, row.data(), row.size()) && m.SyncFile(*index);
      if (int e = index->Close(); e && good) {
        m.FailIo(Impl::Close, e);
        good = false;
      }
      if (!good) m.fs.Remove(paths.index);
    }
  }
  if (!good) {
    m.fs.Remove(paths.data);
    return;
  }
  // The new names (and the old ones gone) survive a crash; an old journal left behind could
  // otherwise come back and be replayed onto the new files.
  if (m.SyncFolder(paths.data) && !indexes.empty() &&
      ParentDir(paths.index) != ParentDir(paths.data))
    m.SyncFolder(paths.index);
}

// The data file goes first and its removal is synced before the others go: a crash part-way
// then leaves the whole block, or none that opens, never a data and index file without the
// journal whose images they may need. The removals are synced too, so a block created next
// under the name never meets an old journal. Returns the errno of the data file's removal.
int Isam::Impl::RemoveBlockFiles(const BlockPaths& paths) {
  const std::string data = ResolveExisting(fs, paths.data);
  const std::string index = ResolveExisting(fs, paths.index);
  const std::string journal = ResolveExisting(fs, paths.journal);
  const int dataError = fs.Remove(data);
  if (dataError == 0 && !SyncFolder(data)) return 0;
  const bool journalRemoved = fs.Remove(journal) == 0;
  const bool indexRemoved = fs.Remove(index) == 0;
  const bool apart = ParentDir(index) != ParentDir(data);
  if ((journalRemoved || (indexRemoved && !apart)) && !SyncFolder(data)) return 0;
  if (indexRemoved && apart) SyncFolder(index);
  return dataError;
}

bool Isam::Impl::ReadKeyHeaders(FileBlock& b) {
  int64_t off = 0;
  int32_t rows = 0;
  for (int k = 1; k <= b.numberOfKeys; ++k) {
    unsigned char h[KeyHeaderSize];
    if (!ReadAt(*b.index, off, h, KeyHeaderSize)) return false;
    Descriptor& d = b.desc[k];
    d.freeHead = getLE<int32_t>(h + key_header::FreeHead);
    d.freeCount = getLE<int32_t>(h + key_header::FreeCount);
    d.slotCount = getLE<int32_t>(h + key_header::SlotCount);
    d.length = getLE<int32_t>(h + key_header::PageBytes);
    d.rootPage = getLE<int32_t>(h + key_header::RootPage);
    d.allowDup = h[key_header::AllowDuplicates];
    d.reserved = h[key_header::Reserved];
    d.entryCount = getLE<int32_t>(h + key_header::EntryCount);
    d.itemsPerPageRaw = getLE<uint16_t>(h + key_header::ItemsPerPage);
    d.slotOffset = off;
    int items = d.itemsPerPageRaw == 0 ? PageItems : d.itemsPerPageRaw;
    if (items > PageItems) {
      Fail(code::TooManyItems);
      return false;
    }
    if (d.length <= 0 || d.length > PageBytesFor(MaxKeyBytes) * PageItems) {
      Fail(code::BadPageSize);
      return false;
    }
    int64_t t = (static_cast<int64_t>(d.length) * 10000 - 60000) / items - 90000;
    if (t % 10000 != 0) {
      Fail(code::BadPageSize);
      return false;
    }
    int64_t L = t / 10000;
    if (L < 1 || L > MaxKeyBytes) {
      Fail(code::KeyLengthRange);
      return false;
    }
    d.keyLen = static_cast<int>(L);
    // Every page must hold 62 items of the derived length; a smaller one would let a full
    // page run into the next index's slot.
    if (d.length < PageBytesFor(d.keyLen)) {
      Fail(code::BadPageSize);
      return false;
    }
    if (d.slotCount < 0) {
      Fail(code::ChainRange);
      return false;
    }
    rows = std::max(rows, d.slotCount);
    off += d.length;
  }
  b.rowSize = off;
  b.rows = rows;
  return true;
}

// Walks the free chains once, so a loop or a stray link is known before it can hand out a
// live slot, and so DeleteRec can refuse a record that is already deleted.
void Isam::Impl::WalkChains(FileBlock& b) {
  for (size_t f = 0; f < b.desc.size(); ++f) {
    Descriptor& d = b.desc[f];
    d.chainBroken = false;
    std::unordered_set<int32_t> seen;
    int32_t cur = d.freeHead;
    while (cur != -1) {
      if (cur < 1 || cur > d.slotCount || seen.count(cur)) {
        d.chainBroken = true;
        break;
      }
      seen.insert(cur);
      unsigned char l[4];
      size_t got = 0;
      File& file = f == 0 ? *b.data : *b.index;
      int64_t off = SlotOffset(b, static_cast<int>(f), cur);
      if (file.Read(off, l, 4, got) != 0 || got < 4) {
        d.chainBroken = true;
        break;
      }
      cur = getLE<int32_t>(l);
      if (cur == 0) {
        d.chainBroken = true;
        break;
      }
    }
    if (f == 0) b.freeRecords = std::move(seen);
  }
}

FileBlock* Isam::OpenFileBlock(const std::string& name) {
  Impl& m = *impl_;
  if (!m.EnterStore()) return nullptr;
  if (Utf8Chars(name) > kMaxNameChars) {
    m.FailIo(Impl::Open, ENOTDIR);
    return nullptr;
  }
  std::unique_ptr<FileBlock> b;
  try {
    b = std::make_unique<FileBlock>();
  } catch (const std::bad_alloc&) {
    m.Fail(code::NoMemoryOpen);
    return nullptr;
  }
  BlockPaths want = BlockFileNames(name);
  b->paths.data = ResolveExisting(m.fs, want.data);
  if (!m.OpenFile(b->paths.data, OpenMode::Existing, b->data)) return nullptr;
  if (int e = b->data->Lock()) {
    m.FailIo(Impl::Open, e);
    return nullptr;
  }
  unsigned char h[DataHeaderSize];
  if (!m.ReadAt(*b->data, 0, h, DataHeaderSize)) return nullptr;
  Descriptor d0;
  d0.freeHead = getLE<int32_t>(h + data_header::FreeHead);
  d0.freeCount = getLE<int32_t>(h + data_header::FreeCount);
  d0.slotCount = getLE<int32_t>(h + data_header::SlotCount);
  d0.length = getLE<int32_t>(h + data_header::RecordLength);
  d0.numberOfKeysRaw = getLE<int32_t>(h + data_header::NumberOfKeys);
  uint8_t openMark = h[data_header::OpenMark];
  b->numberOfKeys = d0.numberOfKeysRaw & 0xFF;
  if (b->numberOfKeys > MaxNrOfKeys) {
    m.Fail(code::TooManyIndexesInFile);
    return nullptr;
  }
  if (d0.length <= 20) {
    m.Fail(code::BadRecordLength);
    return nullptr;
  }
  if (d0.slotCount < 0 || static_cast<int64_t>(d0.slotCount) + 1 > INT32_MAX / d0.length) {
    m.Fail(code::ChainRange);
    return nullptr;
  }
  try {
    b->desc.assign(static_cast<size_t>(b->numberOfKeys) + 1, Descriptor());
    b->pos.assign(static_cast<size_t>(b->numberOfKeys) + 1, Position());
  } catch (const std::bad_alloc&) {
    m.Fail(code::NoMemoryDescriptors);
    return nullptr;
  }
  b->desc[0] = d0;
  if (b->numberOfKeys > 0) {
    b->paths.index = ResolveExisting(m.fs, want.index);
    if (!m.OpenFile(b->paths.index, OpenMode::Existing, b->index)) {
      if (m.error != code::TooManyFiles) m.Fail(code::IndexOpenFailed);
      return nullptr;
    }
    if (!m.ReadKeyHeaders(*b)) return nullptr;
  }
  if (openMark != 0) {
    m.Fail(code::IndexOpenFailed);
    return nullptr;
  }
  b->paths.journal = ResolveExisting(m.fs, want.journal);
  bool created = false;
  if (!m.fs.Exists(b->paths.journal)) {
    b->paths.journal = want.journal;
    if (!m.OpenFile(b->paths.journal, OpenMode::CreateNew, b->journal)) return nullptr;
    created = true;
    // The folder sync keeps the new journal's name: without it a crash could take the journal
    // away while it holds a change's images. Its byte needs no sync of its own: a journal found
    // empty gets it back below, and the first change's journal sync takes it along.
    unsigned char zero = 0;
    if (!m.WriteAt(*b->journal, 0, &zero, 1) || !m.SyncFolder(b->paths.journal)) {
      b->journal.reset();
      m.fs.Remove(b->paths.journal);
      return nullptr;
    }
  } else if (!m.OpenFile(b->paths.journal, OpenMode::Existing, b->journal)) {
    return nullptr;
  }
  int64_t jsize = 0;
  if (int e = b->journal->Size(jsize)) {
    m.FailIo(Impl::Read, e);
    return nullptr;
  }
  b->journalLen = jsize < 1 ? 1 : jsize;
  if (jsize > 1) {
    if (!m.RecoverJournal(*b)) return nullptr;
  } else if (jsize < 1 && !created) {
    // A journal cut to nothing: give it back its byte.
    unsigned char zero = 0;
    if (!m.WriteAt(*b->journal, 0, &zero, 1)) return nullptr;
  }
  m.WalkChains(*b);
  FileBlock* raw = b.get();
  try {
    m.blocks.push_back(std::move(b));
  } catch (const std::bad_alloc&) {
    m.Fail(code::NoMemoryOpen);
    return nullptr;
  }
  return raw;
}

void Isam::CloseFileBlock(FileBlock*& block) {
  Impl& m = *impl_;
  if (!m.EnterStore()) return;
  auto it = std::find_if(m.blocks.begin(), m.blocks.end(), [&](const auto& p) { return p.get() == block; });
  if (it == m.blocks.end() || block == nullptr) {
    m.Fail(code::CloseNotOpen);
    return;
  }
  FileBlock& b = **it;
  bool failed = false;
  if (b.inChange) {
    // Closed inside a transaction that changed it: the transaction cannot stand.
    m.AbortTransaction(0);
    failed = true;
  }
  // Nothing is dirty between changes; a block whose repair failed keeps its journal for the
  // next open.
  if (!b.needsRecovery) {
    m.cache.ForEachOf(&b, [&](int i) {
      if (!failed && m.cache[i].dirty && !m.WritePage(i)) failed = true;
    });
  }
  m.cache.DropBlock(&b);
  for (auto* f : {&b.journal, &b.index, &b.data}) {
    if (*f && (*f)->Close() != 0) failed = true;
    f->reset();
  }
  b.tag = 0;
  m.blocks.erase(it);
  block = nullptr;
  if (failed) m.Fail(code::CloseFailed);
}

void Isam::DeleteFileBlock(const std::string& name) {
  Impl& m = *impl_;
  if (!m.EnterStore()) return;
  BlockPaths paths = BlockFileNames(name);
  std::string data = ResolveExisting(m.fs, paths.data);
  std::unique_ptr<File> probe;
  if (m.fs.Open(data, OpenMode::Existing, probe) == 0) {
    if (int e = probe->Lock()) {
      m.FailIo(Impl::Delete, e);
      return;
    }
    probe.reset();
  }
  // The outcome is the data file's, the one the format deletes last.
  if (int e = m.RemoveBlockFiles(paths)) {
    m.Reset();
    m.FailIo(Impl::Delete, e, data);
  }
}

// =============================================================================================
// Records

int32_t Isam::AddRec(FileBlock* b, const void* record) {
  Impl& m = *impl_;
  if (!m.Enter(b)) return 0;
  Descriptor& d = b->desc[0];
  if (d.freeHead == -1 && static_cast<int64_t>(d.slotCount) + 2 > INT32_MAX / d.length) {
    m.Fail(code::BadRecordLength);  // the file would pass 2^31 bytes
    return 0;
  }
  if (!m.StartOp(*b)) return 0;
  int32_t slot = 0;
  const bool fromChain = d.freeHead != -1;
  if (!m.TakeSlot(*b, 0, slot)) {
    m.FailOp(*b, m.ioFailure ? code::AddRecRepaired : 0);
    return 0;
  }
  if (fromChain) {
    b->freeRecords.erase(slot);
    b->freeLog.emplace_back(slot, true);
  }
  // A slot from the chain gets its link back from the header images, one past the end is
  // beyond the old header's reach: neither needs an image of its own.
  b->recordsProvided.insert(slot);
  m.SetRecord(*b, slot, static_cast<const unsigned char*>(record));
  if (!m.FinishOp(*b)) {
    m.FailOp(*b, code::AddRecRepaired);
    return 0;
  }
  return slot;
}

void Isam::GetRec(FileBlock* b, int32_t ref, void* record) {
  Impl& m = *impl_;
  if (!m.Enter(b)) return;
  if (b->inChange && ref >= 1) {
    m.ReadRecord(*b, ref, static_cast<unsigned char*>(record));
    return;
  }
  m.ReadAt(*b->data, m.SlotOffset(*b, 0, ref), record, static_cast<size_t>(b->desc[0].length));
}

void Isam::PutRec(FileBlock* b, int32_t ref, const void* record) {
  Impl& m = *impl_;
  if (!m.Enter(b)) return;
  // Besides record 0 (the header), a record past the end or on the deleted chain is refused:
  // writing it would overwrite a chain link.
  if (ref < 1 || ref > b->desc[0].slotCount || b->freeRecords.count(ref)) {
    m.Fail(code::PutRecZero);
    return;
  }
  if (!m.StartOp(*b)) return;
  // The record's old bytes go to the journal first (the data file still holds them until the
  // commit), so a crash in the middle of the write leaves the old record or the new one, never
  // a mix. A failure is rolled back and keeps its own code; the record is then as it was.
  if (!b->recordsProvided.count(ref)) {
    std::vector<unsigned char> old(static_cast<size_t>(b->desc[0].length));
    if (!m.ReadAt(*b->data, m.SlotOffset(*b, 0, ref), old.data(), old.size())) {
      m.FailOp(*b, 0);
      return;
    }
    m.JournalRecord(*b, ref, old.data());
    b->recordsProvided.insert(ref);
  }
  m.SetRecord(*b, ref, static_cast<const unsigned char*>(record));
  if (!m.FinishOp(*b)) m.FailOp(*b, 0);
}

void Isam::DeleteRec(FileBlock* b, int32_t ref) {
  Impl& m = *impl_;
  if (!m.Enter(b)) return;
  // A record already on the chain would link to itself and later be handed out twice.
  if (ref <= 0 || ref > b->desc[0].slotCount || b->freeRecords.count(ref)) {
    m.Fail(code::DeleteRecRange);
    return;
  }
  if (!m.StartOp(*b)) return;
  // The chain link overwrites the record's first 4 bytes (its DataStatus), and a later change in
  // the same transaction may take the slot again and write all of it: the whole record is
  // imaged, unless its state before the change is provided for already.
  if (!b->recordsProvided.count(ref)) {
    std::vector<unsigned char> old(static_cast<size_t>(b->desc[0].length));
    if (!m.ReadAt(*b->data, m.SlotOffset(*b, 0, ref), old.data(), old.size())) {
      m.FailOp(*b, code::DeleteRecRepaired);
      return;
    }
    m.JournalRecord(*b, ref, old.data());
    b->recordsProvided.insert(ref);
  }
  if (!m.ReturnSlot(*b, 0, ref)) {
    m.FailOp(*b, code::DeleteRecRepaired);
    return;
  }
  b->freeRecords.insert(ref);
  b->freeLog.emplace_back(ref, false);
  if (!m.FinishOp(*b)) m.FailOp(*b, code::DeleteRecRepaired);
}

int32_t Isam::FileLen(FileBlock* b) {
  if (!impl_->Enter(b)) return 0;
  return b->desc[0].slotCount + 1;
}

int32_t Isam::UsedRecs(FileBlock* b) {
  if (!impl_->Enter(b)) return 0;
  return b->desc[0].slotCount - b->desc[0].freeCount;
}

int32_t Isam::RecordLength(FileBlock* b) {
  if (!impl_->Enter(b)) return 0;
  return b->desc[0].length;
}

int Isam::NumberOfKeys(FileBlock* b) {
  if (!impl_->Enter(b)) return 0;
  return b->numberOfKeys;
}

// =============================================================================================
// Copy

void Isam::CopyFile(const std::string& from, const std::string& to, bool deleteSource) {
  // The copy is written under a temporary name, synced, and moved into place without ever
  // replacing a file: a crash leaves no half-copied file under the real name, and an existing
  // destination is refused (10075) however the race with another writer ends.
  Impl& m = *impl_;
  if (!m.EnterStore()) return;
  std::string source = ResolveExisting(m.fs, from);
  const std::string tmp = to + ".copytmp";
  std::unique_ptr<File> in, out;
  auto fail = [&](Impl::Call call, int e) {
    m.FailIo(call, e, source);
    m.Fail(code::ShortWrite);
  };
  if (m.fs.Exists(to)) return fail(Impl::Create, EEXIST);
  if (int e = m.fs.Open(source, OpenMode::Existing, in)) return fail(Impl::Open, e);
  if (int e = in->Lock()) return fail(Impl::Open, e);  // a block open elsewhere is not copied
  if (int e = m.fs.Open(tmp, OpenMode::CreateAlways, out)) return fail(Impl::Create, e);
  std::vector<char> buf(1 << 16);
  int64_t off = 0;
  for (;;) {
    size_t got = 0, written = 0;
    if (int e = in->Read(off, buf.data(), buf.size(), got)) {
      fail(Impl::Read, e);
      break;
    }
    if (got == 0) break;
    if (int e = out->Write(off, buf.data(), got, written); e || written < got) {
      fail(Impl::Write, e ? e : ENOSPC);
      break;
    }
    off += static_cast<int64_t>(got);
  }
  if (m.ok) {
    if (int e = out->Sync()) fail(Impl::Flush, e);
  }
  if (m.ok) {
    if (int e = out->Close()) fail(Impl::Close, e);
  }
  out.reset();
  in.reset();
  if (m.ok) {
    if (int e = m.fs.Rename(tmp, to, true)) fail(Impl::Create, e);
  }
  if (!m.ok) {
    m.fs.Remove(tmp);
    return;
  }
  if (int e = m.fs.SyncDir(ParentDir(to))) return fail(Impl::Flush, e);
  if (deleteSource) {
    if (int e = m.fs.Remove(source)) return m.FailIo(Impl::Delete, e, source);
    if (int e = m.fs.SyncDir(ParentDir(source))) m.FailIo(Impl::Flush, e, source);
  }
}

// =============================================================================================
// Status accessors

FileSystem& Isam::fileSystem() { return impl_->fs; }

bool Isam::IsamSucceeded() const { return impl_->ok; }
int32_t Isam::IsamError() const { return impl_->error; }
int Isam::IsamErrorClass() const { return code::ErrorClass(impl_->error); }
int32_t Isam::IsamDosFunction() const { return impl_->dosFunction; }
int32_t Isam::IsamDosError() const { return impl_->dosError; }
int Isam::IsamErrno() const { return impl_->errnoValue; }

}  // namespace ligora::store
