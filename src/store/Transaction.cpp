// Record store: transactions over several changes and blocks, and the super-journal.
//
// Inside a transaction each block keeps one change open: its before-images accumulate in its
// journal (written and flushed only when a dirty page must leave the cache, and at the commit),
// its pages, headers and records stay in memory, and the files keep their old bytes.
//
// COMMIT of a transaction that changed one block is the commit of a single change (Isam.cpp).
// Over several blocks:
//  1. The super-journal is written in the journals' folder, naming every journal, and synced
//     with its folder, so it exists before anything refers to it.
//  2. Each journal gets its remaining images and an entry naming the super-journal, and is
//     synced. From here a crash replays every journal whose super-journal still exists.
//  3. Each block's pages, headers and records are written and its files synced.
//  4. The super-journal is removed and its folder synced: the commit point. A journal naming a
//     super-journal that is gone belongs to a committed transaction and is reset, not replayed.
//  5. The journals are reset (cut to their byte and synced).
// A failure before the commit point rolls every block back (each journal replayed, the
// super-journal removed after); after it, the change stands.
//
// OPEN (RecoverJournal): a journal without a super-journal entry is replayed as always. One with
// an entry is followed only to a file of the super-journal name pattern in the journal's own
// folder that names the journal back; the super-journal is removed once no journal it names
// still names it. Anything else is damage: the block does not open and nothing is changed.
#include <algorithm>
#include <cstring>
#include <random>

#include "common/TextUtils.h"
#include "store/IsamImpl.h"

namespace ligora::store {

namespace {

constexpr const char* kSuperMagic = "ligora-superjournal 1";
constexpr const char* kSuperPrefix = "superjournal-";
constexpr size_t kSuperHexDigits = 16;

std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string InFolder(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

std::string NewSuperJournalName() {
  static std::mt19937_64 gen{std::random_device{}()};
  static const char* hex = "0123456789abcdef";
  uint64_t v = gen();
  std::string name = kSuperPrefix;
  for (size_t i = 0; i < kSuperHexDigits; ++i) name += hex[(v >> (60 - 4 * i)) & 0xF];
  return name;
}

std::string SuperEntry(const std::string& name) {
  std::string e(name.size() + SuperEntryExtra, '\0');
  auto* p = reinterpret_cast<unsigned char*>(e.data());
  const auto n = static_cast<uint16_t>(name.size());
  putLE<uint16_t>(p, SuperEntryType);
  putLE<uint16_t>(p + 2, n);
  std::memcpy(p + SuperEntryHead, name.data(), name.size());
  putLE<uint16_t>(p + SuperEntryHead + n, n);
  putLE<uint16_t>(p + SuperEntryHead + n + 2, SuperEntryType);
  return e;
}

// Reads a whole small file; false when it cannot be read.
bool ReadSmallFile(FileSystem& fs, const std::string& path, std::string& out, size_t limit) {
  std::unique_ptr<File> f;
  if (fs.Open(path, OpenMode::ReadOnly, f) != 0) return false;
  int64_t size = 0;
  if (f->Size(size) != 0 || size < 0 || static_cast<uint64_t>(size) > limit) return false;
  out.assign(static_cast<size_t>(size), '\0');
  size_t got = 0;
  return f->Read(0, out.data(), out.size(), got) == 0 && got == out.size();
}

// The journal names a super-journal in its last entry (read from the end, without the block's
// key lengths). Empty when it names none.
std::string SuperNamedAtEnd(FileSystem& fs, const std::string& journalPath) {
  std::unique_ptr<File> f;
  if (fs.Open(journalPath, OpenMode::ReadOnly, f) != 0) return {};
  int64_t size = 0;
  if (f->Size(size) != 0 || size < 1 + SuperEntryExtra) return {};
  unsigned char tail[4];
  size_t got = 0;
  if (f->Read(size - 4, tail, 4, got) != 0 || got < 4) return {};
  if (getLE<uint16_t>(tail + 2) != SuperEntryType) return {};
  const int n = getLE<uint16_t>(tail);
  if (size < 1 + n + SuperEntryExtra) return {};
  std::string e(static_cast<size_t>(n) + SuperEntryExtra, '\0');
  if (f->Read(size - static_cast<int64_t>(e.size()), e.data(), e.size(), got) != 0 || got < e.size())
    return {};
  const auto* p = reinterpret_cast<const unsigned char*>(e.data());
  if (getLE<uint16_t>(p) != SuperEntryType || getLE<uint16_t>(p + 2) != n) return {};
  return e.substr(SuperEntryHead, static_cast<size_t>(n));
}

// The journal names of a super-journal; false when it is not a whole one.
bool ParseSuperJournal(const std::string& text, std::vector<std::string>& journals) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t nl = text.find('\n', start);
    if (nl == std::string::npos) return false;  // cut inside a line
    lines.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  if (lines.size() < 3 || lines.front() != kSuperMagic || lines.back() != "end") return false;
  for (size_t i = 1; i + 1 < lines.size(); ++i) {
    const std::string& n = lines[i];
    // Bare names of block journals only: nothing outside the folder, no other kind of file.
    if (n.size() < 5 || n.find('/') != std::string::npos || n.find('\0') != std::string::npos ||
        UpperSwe(n.substr(n.size() - 4)) != ".DIA")
      return false;
    journals.push_back(n);
  }
  return true;
}

}  // namespace

bool IsSuperJournalName(const std::string& name) {
  const size_t prefix = std::strlen(kSuperPrefix);
  if (name.size() != prefix + kSuperHexDigits || name.compare(0, prefix, kSuperPrefix) != 0)
    return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix), name.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// =============================================================================================
// The facade

bool Isam::BeginTransaction() {
  Impl& m = *impl_;
  if (!m.EnterStore()) return false;
  if (m.txDepth == 0) {
    m.txFailed = false;
    m.txError = 0;
    m.txBlocks.clear();
  }
  ++m.txDepth;
  return true;
}

bool Isam::CommitTransaction() {
  Impl& m = *impl_;
  if (!m.EnterStore()) return false;
  if (m.txDepth == 0) {
    m.Fail(code::General);
    return false;
  }
  if (m.txDepth > 1) {
    --m.txDepth;
    if (m.txFailed) m.Fail(m.txError);
    return !m.txFailed;
  }
  const bool good = !m.txFailed && m.CommitTransaction();
  if (m.txFailed) m.Fail(m.txError);
  m.txDepth = 0;
  m.txFailed = false;
  m.txBlocks.clear();
  return good;
}

void Isam::RollbackTransaction() {
  Impl& m = *impl_;
  if (!m.initialised || m.txDepth == 0) return;
  if (!m.txFailed) {
    // Keeps the status of the failure that led here, unless the rollback itself fails.
    const bool ok = m.ok;
    const int32_t error = m.error;
    m.AbortTransaction(0);
    if (m.error != code::RepairFailed) {
      m.ok = ok;
      m.error = error;
    }
    m.txError = m.error != 0 ? m.error : code::General;
  }
  if (--m.txDepth == 0) {
    m.txFailed = false;
    m.txBlocks.clear();
  }
}

bool Isam::InTransaction() const { return impl_->txDepth > 0; }

// =============================================================================================
// Commit and abort

bool Isam::Impl::CommitTransaction() {
  std::vector<FileBlock*> changed;
  for (FileBlock* b : txBlocks) {
    if (!b->inChange) continue;
    bool work = !b->pendingJournal.empty() || b->journalTouched || !b->dirtyRecords.empty() ||
                std::any_of(b->headerDirty.begin(), b->headerDirty.end(), [](char c) { return c != 0; });
    cache.ForEachOf(b, [&](int i) { work = work || cache[i].dirty; });
    if (work) {
      changed.push_back(b);
    } else {
      b->inChange = false;  // only refusals: nothing to write
    }
  }
  bool good = true;
  txSuperPath.clear();
  if (changed.size() == 1)
    good = Commit(*changed.front());
  else if (changed.size() > 1)
    good = CommitAcrossBlocks(changed);
  if (!good) {
    AbortTransaction(0);
    // Once no journal names it; a journal that could not be replayed still needs it.
    if (!txSuperPath.empty() && error != code::RepairFailed) {
      if (fs.Exists(txSuperPath) && fs.Remove(txSuperPath) == 0) fs.SyncDir(ParentDir(txSuperPath));
    }
    txSuperPath.clear();
  }
  return good;
}

void Isam::Impl::AbortTransaction(int32_t repaired) {
  const int32_t failure = error;
  bool repairFailed = false;
  for (FileBlock* b : txBlocks) {
    if (!b->inChange) continue;
    ForgetChange(*b);
    if (b->journalTouched || b->journalLen > 1) {
      if (!(b->journalRewritten || RewriteJournal(*b)) || !Rollback(*b)) {
        b->needsRecovery = true;
        repairFailed = true;
      }
    }
  }
  txBlocks.clear();
  txFailed = true;
  if (repairFailed) {
    Fail(code::RepairFailed);
  } else {
    Fail(repaired ? repaired : failure != 0 ? failure : code::General);
  }
  txError = error;
}

bool Isam::Impl::CommitAcrossBlocks(std::vector<FileBlock*>& changed) {
  const std::string dir = ParentDir(changed.front()->paths.journal);
  for (FileBlock* b : changed) {
    if (ParentDir(b->paths.journal) != dir) {
      Fail(code::General);  // the super-journal must sit beside every journal it names
      return false;
    }
  }
  const std::string name = NewSuperJournalName();
  const std::string superPath = InFolder(dir, name);
  std::string text = std::string(kSuperMagic) + "\n";
  for (FileBlock* b : changed) text += BaseName(b->paths.journal) + "\n";
  text += "end\n";

  // 1. The super-journal, durable with its name.
  {
    std::unique_ptr<File> f;
    if (!OpenFile(superPath, OpenMode::CreateNew, f)) return false;
    const bool written = WriteAt(*f, 0, text.data(), text.size()) && SyncFile(*f);
    f->Close();
    if (!written || !SyncFolder(superPath)) {
      fs.Remove(superPath);
      return false;
    }
  }
  // Whatever fails from here is rolled back by the caller, which removes the super-journal
  // after the journals are replayed.
  txSuperPath = superPath;
  // 2. Every journal complete and naming it.
  const std::string entry = SuperEntry(name);
  for (FileBlock* b : changed) {
    b->pendingJournal += entry;
    if (!SyncJournal(*b)) return false;
    // The entry is not one of the change's images: a rewrite after a failure leaves it out.
    b->changeJournal.resize(b->changeJournal.size() - entry.size());
  }
  // 3. The files.
  for (FileBlock* b : changed)
    if (!WriteChangedFiles(*b)) return false;
  // 4. The commit point.
  if (int e = fs.Remove(superPath)) {
    FailIo(Delete, e, superPath);
    return false;
  }
  if (!SyncFolder(superPath)) {
    // The removal may not last. The super-journal is put back, so the journals are followed
    // again, and the caller undoes the transaction; where even that fails, the removal stands,
    // and so does the transaction.
    const bool ok = this->ok;
    const int32_t err = error;
    std::unique_ptr<File> f;
    if (fs.Open(superPath, OpenMode::CreateNew, f) == 0) {
      size_t written = 0;
      const bool back = f->Write(0, text.data(), text.size(), written) == 0 &&
                        written == text.size() && f->Sync() == 0;
      f->Close();
      if (back && fs.SyncDir(dir) == 0) {
        this->ok = ok;
        error = err;
        return false;
      }
      fs.Remove(superPath);
    }
    Reset();
  }
  txSuperPath.clear();
  // 5. The journals, now stale, are reset. One that cannot be is reset before its block's next
  // change writes anything (the open resets it too: its super-journal is gone).
  bool allReset = true;
  for (FileBlock* b : changed) {
    b->inChange = false;
    b->dirtyRecords.clear();
    if (!ResetJournal(*b)) {
      b->journalStale = true;
      allReset = false;
    }
  }
  if (!allReset) Reset();  // the transaction stands
  return true;
}

// =============================================================================================
// A journal found at open

namespace {

struct JournalScan {
  bool damaged = false;
  std::string super;  // the super-journal its last entry names
};

}  // namespace

bool Isam::Impl::RecoverJournal(FileBlock& b) {
  // Walks the entries first: nothing is applied from a journal that is not one of this block's.
  JournalScan scan;
  int64_t pos = 1;
  for (;;) {
    unsigned char t[2];
    size_t got = 0;
    if (int e = b.journal->Read(pos, t, 2, got)) {
      FailIo(Read, e);
      return false;
    }
    if (got < 2) break;
    const uint16_t type = getLE<uint16_t>(t);
    unsigned char h[8];
    int64_t size = 0;
    if (type >= 1 && type <= PageImageMaxType) {
      if (b.journal->Read(pos + 2, h, 2, got) != 0 || got < 2) break;
      const int k = getLE<uint16_t>(h);
      if (k < 1 || k > b.numberOfKeys) {
        scan.damaged = true;
        break;
      }
      size = 4 + static_cast<int64_t>(type) * (b.desc[k].keyLen + 9) + 8;
    } else if (type == HeaderEntryType) {
      if (b.journal->Read(pos + 2, h, 2, got) != 0 || got < 2) break;
      if (getLE<uint16_t>(h) > b.numberOfKeys) {
        scan.damaged = true;
        break;
      }
      size = HeaderEntrySize;
    } else if (type == RecordEntryType) {
      if (b.journal->Read(pos + 2, h, 8, got) != 0 || got < 8) break;
      if (getLE<int32_t>(h + 4) != b.desc[0].length) {
        scan.damaged = true;
        break;
      }
      size = RecordEntryHead + b.desc[0].length;
    } else if (type == SuperEntryType) {
      if (b.journal->Read(pos + 2, h, 2, got) != 0 || got < 2) break;
      const int n = getLE<uint16_t>(h);
      std::string e(static_cast<size_t>(n) + SuperEntryExtra, '\0');
      if (b.journal->Read(pos, e.data(), e.size(), got) != 0 || got < e.size()) break;  // cut
      const auto* p = reinterpret_cast<const unsigned char*>(e.data());
      if (getLE<uint16_t>(p + SuperEntryHead + n) != n ||
          getLE<uint16_t>(p + SuperEntryHead + n + 2) != SuperEntryType) {
        scan.damaged = true;
        break;
      }
      scan.super = e.substr(SuperEntryHead, static_cast<size_t>(n));
      break;
    } else if (type == EndEntryType) {
      break;
    } else {
      scan.damaged = true;
      break;
    }
    pos += size;
  }
  if (scan.damaged) {
    Fail(code::RepairFailed);
    return false;
  }
  if (scan.super.empty()) return Rollback(b);

  const std::string dir = ParentDir(b.paths.journal);
  if (!IsSuperJournalName(scan.super)) {
    Fail(code::RepairFailed);  // never followed out of the folder or to another kind of file
    return false;
  }
  const std::string superPath = InFolder(dir, scan.super);
  if (!fs.Exists(superPath)) return ResetJournal(b);  // committed
  std::string text;
  std::vector<std::string> journals;
  const std::string own = BaseName(b.paths.journal);
  if (!ReadSmallFile(fs, superPath, text, 1 << 16) || !ParseSuperJournal(text, journals) ||
      std::find(journals.begin(), journals.end(), own) == journals.end()) {
    Fail(code::RepairFailed);
    return false;
  }
  if (!Rollback(b)) return false;
  for (const std::string& j : journals)
    if (j != own && SuperNamedAtEnd(fs, InFolder(dir, j)) == scan.super) return true;
  if (fs.Remove(superPath) == 0) SyncFolder(superPath);
  Reset();  // the block opened; a super-journal left behind is harmless
  return true;
}

}  // namespace ligora::store
