/*
 * Reads a file block's data, journal and index files and fills a BlockImage with their header
 * fields, free chains, every index's keys in tree order, and one tab-separated line per rule
 * broken; the files are only opened, sized and read. InspectFileBlock resets the caller's image
 * and runs an Inspector over it. Run reads and checks the data header, follows the record free
 * chain, then reads the index headers one after another to find each index's key length and the
 * row size, and then follows each index's free chain and walks its tree. Walk's key-order checks
 * rely on last_ and haveLast_ carrying across pages, and its reference checks rely on freeRecords_
 * being filled first. DumpFileBlock prints a finished image, and KeyField makes each key
 * printable.
 */
#include "store/Inspect.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <cstdio>
#include <memory>
#include <ostream>
#include <set>
#include <unordered_set>

#include "common/Cp1252.h"
#include "store/Isam.h"
#include "store/IsamImpl.h"
#include "store/Layout.h"

namespace ligora::store {

namespace {

std::string Num(int64_t v) { return std::to_string(v); }

// Holds the open files, file sizes and cross-page state for one Run over the caller's image; a
// problem becomes a breach line and the check goes on wherever later steps can still make sense of
// the files.
class Inspector {
 public:
  Inspector(FileSystem& fs, BlockImage& img) : fs_(fs), img_(img) {}

  bool Run(const std::string& name, std::string& message);

 private:
  // The line is "where<TAB>what", with "<TAB>details" appended only when details is non-empty.
  void Breach(const std::string& where, const std::string& what, const std::string& details = {}) {
    img_.breaches.push_back(where + "\t" + what + (details.empty() ? "" : "\t" + details));
  }
  // A short read counts as a failure, so a file that ends too early is reported as a missing part.
  bool Read(File& f, int64_t off, void* buf, size_t n) {
    size_t got = 0;
    return off >= 0 && f.Read(off, buf, n, got) == 0 && got == n;
  }
  // Follows a free chain; returns the slots in chain order.
  std::vector<int32_t> Chain(File& f, const std::string& where, const char* unit, int32_t head, int32_t count,
                             int32_t slotCount, int64_t slotSize, int64_t base, int64_t fileSize);
  void Index(int k, IndexImage& ix, int64_t offset);
  void Walk(int k, IndexImage& ix, int64_t slotOffset, int32_t p, int depth, bool root, std::set<int32_t>& used,
            int& leafDepth);

  FileSystem& fs_;
  BlockImage& img_;
  std::unique_ptr<File> data_, index_;
  // rowSize_ is the sum of every index's pageBytes: one row of the index file holds one page of
  // each index.
  int64_t dataSize_ = 0, indexSize_ = 0, rowSize_ = 0;
  std::unordered_set<int32_t> freeRecords_;
  KeyEntry last_;
  bool haveLast_ = false;
};

// Each free slot's first 4 bytes link to the next slot, and -1 ends the chain. The offset of a
// slot is cur * slotSize + base, so slot 3 with slotSize 100 and base 0 is read at 300. The walk
// stops at the first bad link, and FreeCount is compared against however many slots were reached
// before the stop.
std::vector<int32_t> Inspector::Chain(File& f, const std::string& where, const char* unit, int32_t head,
                                      int32_t count, int32_t slotCount, int64_t slotSize, int64_t base,
                                      int64_t fileSize) {
  std::vector<int32_t> chain;
  std::unordered_set<int32_t> seen;
  int32_t cur = head;
  while (cur != -1) {
    // A zero link is reported before the range check so it gets its own message; details name the
    // slot holding it, or "huvud" when the head itself is 0.
    if (cur == 0) {
      Breach(where, "kedjan har en länk 0", chain.empty() ? "huvud" : std::string(unit) + " " + Num(chain.back()));
      break;
    }
    if (cur < 1 || cur > slotCount) {
      Breach(where, "kedjan pekar utanför 1..SlotCount", Num(cur));
      break;
    }
    // A repeated slot means a loop; it is not pushed a second time.
    if (!seen.insert(cur).second) {
      Breach(where, "kedjan går i ring", std::string(unit) + " " + Num(cur));
      break;
    }
    chain.push_back(cur);
    unsigned char l[4];
    int64_t off = cur * slotSize + base;
    if (off + 4 > fileSize || !Read(f, off, l, 4)) {
      Breach(where, "kedjans länk saknas i filen", std::string(unit) + " " + Num(cur));
      break;
    }
    cur = getLE<int32_t>(l);
  }
  if (static_cast<int64_t>(chain.size()) != count)
    Breach(where, "FreeCount skiljer från kedjans längd", Num(count) + "\t" + Num(static_cast<int64_t>(chain.size())));
  return chain;
}

// Page p of index k sits in row p at slotOffset; for example p = 2, rowSize_ 500 and slotOffset
// 200 give offset 1200. Refusing a page already in used also stops cycles in the tree.
void Inspector::Walk(int k, IndexImage& ix, int64_t slotOffset, int32_t p, int depth, bool root,
                     std::set<int32_t>& used, int& leafDepth) {
  const std::string where = "index " + Num(k);
  const std::string at = "sida " + Num(p);
  if (p < 1 || p > ix.slotCount) {
    Breach(where, "sidnumret utanför 1..SlotCount", Num(p));
    return;
  }
  if (depth >= MaxHeight) {
    Breach(where, "trädet djupare än 8 nivåer", at);
    return;
  }
  if (!used.insert(p).second) {
    Breach(where, "sidan används två gånger", at);
    return;
  }
  std::vector<unsigned char> bytes(PageBufferSize, 0);
  if (!Read(*index_, static_cast<int64_t>(p) * rowSize_ + slotOffset, bytes.data(), static_cast<size_t>(ix.pageBytes))) {
    Breach(where, "sidan saknas i filen", at);
    return;
  }
  PageView pg(bytes.data(), ix.keyLen);
  int n = pg.Count();
  if (n < 1 || n > PageItems) {
    Breach(where, "sidan har fel antal poster", at + "\t" + Num(n));
    return;
  }
  // Only the root may hold fewer than MinItems entries.
  if (!root && n < MinItems) Breach(where, "sidan har för få poster", at + "\t" + Num(n));
  // A page is a leaf when its left child is 0; a branch must then have every child non-zero.
  bool leaf = pg.Left() == 0;
  for (int i = 1; i <= n && !leaf; ++i)
    if (pg.Child(i) == 0) {
      Breach(where, "sidan blandar löv och grenar", at);
      return;
    }
  // Visits in order: child i, then key i+1, and after the last key only the last child, so keys
  // reach ix.keys sorted.
  for (int i = 0; i <= n; ++i) {
    if (!leaf) Walk(k, ix, slotOffset, pg.ChildOf(i), depth + 1, false, used, leafDepth);
    if (i == n) break;
    // The raw stored length byte is checked against keyLen before the key is copied out.
    if (bytes[page::Items + (i) * pg.ItemSize() + page::Key] > ix.keyLen)
      Breach(where, "nyckeln längre än KeyLen", at + "\t" + Num(i + 1));
    KeyEntry e{std::string(reinterpret_cast<const char*>(pg.KeyData(i + 1)), static_cast<size_t>(pg.KeyLen(i + 1))),
               pg.Ref(i + 1)};
    if (haveLast_) {
      const auto* a = reinterpret_cast<const unsigned char*>(last_.key.data());
      const auto* b = reinterpret_cast<const unsigned char*>(e.key.data());
      // Equal keys are a duplicate breach when duplicates are not allowed; when they are, refs
      // must rise strictly. For example, ("AB", 5) followed by ("AB", 3) gives c = 0 and 5 >= 3,
      // so it is an order breach.
      int c = CompareKeys(a, static_cast<int>(last_.key.size()), b, static_cast<int>(e.key.size()));
      if (c == 0 && !ix.allowDuplicates) {
        Breach(where, "dubblett i index utan dubbletter", KeyField(e.key));
      } else if (c > 0 || (c == 0 && last_.ref >= e.ref)) {
        Breach(where, "nycklarna i fel ordning", at + "\t" + KeyField(e.key) + "\t" + Num(e.ref));
      }
    }
    // Record 0 is the header. The record's end, (ref + 1) * recordLength, must lie inside the data
    // file; ref 4 with recordLength 50 needs at least 250 bytes.
    if (e.ref < 1 || e.ref > img_.slotCount || (static_cast<int64_t>(e.ref) + 1) * img_.recordLength > dataSize_)
      Breach(where, "nyckeln pekar på en post som saknas", KeyField(e.key) + "\t" + Num(e.ref));
    else if (freeRecords_.count(e.ref))
      Breach(where, "nyckeln pekar på en borttagen post", KeyField(e.key) + "\t" + Num(e.ref));
    // The key is kept even after a breach, so the EntryCount check counts every key found.
    last_ = e;
    haveLast_ = true;
    ix.keys.push_back(std::move(e));
  }
  // The first leaf reached fixes leafDepth; every later leaf must be at that same depth.
  if (leaf) {
    if (leafDepth < 0) leafDepth = depth;
    if (leafDepth != depth) Breach(where, "löven på olika djup", at);
  }
}

// Only copies the header fields; keyLen is derived afterwards in Run. On a short read ix keeps its
// defaults.
void Inspector::Index(int k, IndexImage& ix, int64_t offset) {
  const std::string where = "index " + Num(k);
  unsigned char h[KeyHeaderSize];
  if (!Read(*index_, offset, h, KeyHeaderSize)) {
    Breach(where, "nyckelhuvudet saknas i filen");
    return;
  }
  ix.freeHead = getLE<int32_t>(h + key_header::FreeHead);
  ix.freeCount = getLE<int32_t>(h + key_header::FreeCount);
  ix.slotCount = getLE<int32_t>(h + key_header::SlotCount);
  ix.pageBytes = getLE<int32_t>(h + key_header::PageBytes);
  ix.rootPage = getLE<int32_t>(h + key_header::RootPage);
  ix.allowDuplicates = h[key_header::AllowDuplicates] != 0;
  ix.entryCount = getLE<int32_t>(h + key_header::EntryCount);
  ix.itemsPerPage = getLE<uint16_t>(h + key_header::ItemsPerPage);
}

// Returns false only when the data file cannot be opened or its header is too short to read; every
// other problem becomes a breach and the result is true.
bool Inspector::Run(const std::string& name, std::string& message) {
  BlockPaths want = BlockFileNames(name);
  img_.dataPath = ResolveExisting(fs_, want.data);
  if (int e = fs_.Open(img_.dataPath, OpenMode::Existing, data_)) {
    message = img_.dataPath + ": " + std::strerror(e);
    return false;
  }
  data_->Size(dataSize_);
  unsigned char h[DataHeaderSize];
  if (!Read(*data_, 0, h, DataHeaderSize)) {
    message = img_.dataPath + ": datahuvudet är avkortat";
    return false;
  }
  img_.freeHead = getLE<int32_t>(h + data_header::FreeHead);
  img_.freeCount = getLE<int32_t>(h + data_header::FreeCount);
  img_.slotCount = getLE<int32_t>(h + data_header::SlotCount);
  img_.recordLength = getLE<int32_t>(h + data_header::RecordLength);
  // Only the low byte of NumberOfKeys counts.
  img_.numberOfKeys = getLE<int32_t>(h + data_header::NumberOfKeys) & 0xFF;
  img_.openMark = h[data_header::OpenMark];

  img_.journalPath = ResolveExisting(fs_, want.journal);
  std::unique_ptr<File> journal;
  if (fs_.Open(img_.journalPath, OpenMode::Existing, journal) == 0) {
    journal->Size(img_.journalLength);
    // A missing journal leaves journalLength at -1; a journal longer than 1 byte still holds the
    // images of an unfinished change.
    if (img_.journalLength > 1) Breach("journal", "avbruten ändring kvar", Num(img_.journalLength) + " byte");
  }

  // A record length under 21 or a negative slot count would make every record offset meaningless,
  // so the chain walk is skipped.
  bool recordsOk = true;
  if (img_.recordLength < 21) {
    Breach("data", "RecordLength under 21", Num(img_.recordLength));
    recordsOk = false;
  }
  if (img_.numberOfKeys > 100) Breach("data", "NumberOfKeys över 100", Num(img_.numberOfKeys));
  if (img_.openMark) Breach("data", "OpenMark satt");
  if (img_.slotCount < 0) {
    Breach("data", "SlotCount negativt", Num(img_.slotCount));
    recordsOk = false;
  }
  if (recordsOk) {
    // Slot 0 is the header, so slotCount 10 with recordLength 32 needs 352 bytes.
    int64_t need = (static_cast<int64_t>(img_.slotCount) + 1) * img_.recordLength;
    if (dataSize_ < need) Breach("data", "filen är kortare än SlotCount poster", Num(img_.slotCount) + "\t" + Num(dataSize_));
    img_.freeRecords = Chain(*data_, "data", "post", img_.freeHead, img_.freeCount, img_.slotCount,
                             img_.recordLength, 0, dataSize_);
    freeRecords_.insert(img_.freeRecords.begin(), img_.freeRecords.end());
  }
  // With no keys, or an impossible key count, the index file is not opened.
  if (img_.numberOfKeys == 0 || img_.numberOfKeys > 100) return true;

  img_.indexPath = ResolveExisting(fs_, want.index);
  if (int e = fs_.Open(img_.indexPath, OpenMode::Existing, index_)) {
    Breach("index", "indexfilen kan inte öppnas", img_.indexPath + "\t" + std::strerror(e));
    return true;
  }
  index_->Size(indexSize_);
  img_.indexes.resize(static_cast<size_t>(img_.numberOfKeys));
  std::vector<int64_t> offsets;
  int64_t off = 0;
  bool geometryOk = true;
  // The index headers lie back to back at the start of the file, each pageBytes wide; offsets[k -
  // 1] is where index k's page lies in every row.
  for (int k = 1; k <= img_.numberOfKeys; ++k) {
    IndexImage& ix = img_.indexes[k - 1];
    offsets.push_back(off);
    Index(k, ix, off);
    const std::string where = "index " + Num(k);
    // ItemsPerPage 0 stands for PageItems.
    int items = ix.itemsPerPage == 0 ? PageItems : ix.itemsPerPage;
    int64_t L = 0;
    if (items > PageItems) {
      Breach(where, "ItemsPerPage över 62", Num(ix.itemsPerPage));
    } else if (ix.pageBytes <= 0 || ix.pageBytes > PageBytesFor(MaxKeyBytes)) {
      Breach(where, "PageBytes ger ingen nyckellängd", Num(ix.pageBytes));
    } else {
      L = DerivedKeyLength(ix.pageBytes, items);
      if (L < 1 || L > MaxKeyBytes || ix.pageBytes < PageBytesFor(static_cast<int>(L))) {
        Breach(where, "PageBytes ger ingen nyckellängd", Num(ix.pageBytes));
        L = 0;
      }
    }
    // Later offsets depend on this index's width, so the first bad geometry ends the loop, and
    // then no index is walked.
    if (L == 0) {
      geometryOk = false;
      break;
    }
    ix.keyLen = static_cast<int>(L);
    off += ix.pageBytes;
  }
  if (!geometryOk) return true;
  rowSize_ = off;
  for (int k = 1; k <= img_.numberOfKeys; ++k) {
    IndexImage& ix = img_.indexes[k - 1];
    const std::string where = "index " + Num(k);
    // Row 0 holds the headers and is not counted; indexSize_ 3000 with rowSize_ 500 gives 5 rows.
    int64_t rowsInFile = rowSize_ ? indexSize_ / rowSize_ - 1 : 0;
    if (ix.slotCount < 0 || ix.slotCount > rowsInFile) {
      Breach(where, "filen har färre sidor än SlotCount", Num(ix.slotCount) + "\t" + Num(rowsInFile));
      // Only a negative SlotCount skips the index; a count that is too large is reported and the
      // walk goes on.
      if (ix.slotCount < 0) continue;
    }
    ix.freePages = Chain(*index_, where, "sida", ix.freeHead, ix.freeCount, ix.slotCount, rowSize_, offsets[k - 1],
                         indexSize_);
    std::set<int32_t> used;
    int leafDepth = -1;
    // Cleared for each index, so the order check never compares keys of two different indexes.
    haveLast_ = false;
    if (ix.rootPage != 0) {
      Walk(k, ix, offsets[k - 1], ix.rootPage, 0, true, used, leafDepth);
      // If no leaf is reached, leafDepth stays -1 and the height is 0.
      ix.height = leafDepth + 1;
    }
    if (static_cast<int64_t>(ix.keys.size()) != ix.entryCount)
      Breach(where, "antalet nycklar skiljer från EntryCount", Num(ix.entryCount) + "\t" + Num(static_cast<int64_t>(ix.keys.size())));
    std::set<int32_t> freeSet(ix.freePages.begin(), ix.freePages.end());
    for (int32_t p : freeSet)
      if (used.count(p)) Breach(where, "sidan både ledig och i trädet", "sida " + Num(p));
    // Every page that exists both in SlotCount and in the file must be either in the tree or on
    // the free chain.
    int32_t limit = static_cast<int32_t>(std::min<int64_t>(ix.slotCount, rowsInFile));
    for (int32_t p = 1; p <= limit; ++p)
      if (!used.count(p) && !freeSet.count(p)) Breach(where, "sidan varken ledig eller i trädet", "sida " + Num(p));
  }
  return true;
}

}  // namespace

// Backslash is doubled first so the escapes stay unambiguous; other control bytes and 0x7F become
// \xHH, and every other byte is converted from cp1252 on its own.
std::string KeyField(const std::string& key) {
  std::string out;
  for (unsigned char c : key) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c < 0x20 || c == 0x7F) {
      char b[8];
      std::snprintf(b, sizeof b, "\\x%02X", c);
      out += b;
    } else {
      out += cp1252ToUtf8(std::string(1, static_cast<char>(c)));
    }
  }
  return out;
}

bool InspectFileBlock(FileSystem& fs, const std::string& name, BlockImage& image, std::string& message) {
  // Clears the image so no breaches or fields from an earlier inspection remain.
  image = BlockImage();
  Inspector in(fs, image);
  return in.Run(name, message);
}

void DumpFileBlock(const BlockImage& img, std::ostream& out) {
  out << "data\tfil\t" << img.dataPath << '\n';
  out << "data\tFreeHead\t" << img.freeHead << '\n';
  out << "data\tFreeCount\t" << img.freeCount << '\n';
  out << "data\tSlotCount\t" << img.slotCount << '\n';
  out << "data\tRecordLength\t" << img.recordLength << '\n';
  out << "data\tNumberOfKeys\t" << img.numberOfKeys << '\n';
  out << "data\tOpenMark\t" << img.openMark << '\n';
  for (int32_t r : img.freeRecords) out << "data\tledig post\t" << r << '\n';
  // The journal lines appear only when a journal was opened, meaning journalLength is not -1.
  if (img.journalLength >= 0) {
    out << "journal\tfil\t" << img.journalPath << '\n';
    out << "journal\tlängd\t" << img.journalLength << '\n';
  }
  for (size_t k = 0; k < img.indexes.size(); ++k) {
    const IndexImage& ix = img.indexes[k];
    const std::string w = "index " + std::to_string(k + 1);
    // The index file's path is printed once, before the first index's lines.
    if (k == 0) out << "index\tfil\t" << img.indexPath << '\n';
    out << w << "\tFreeHead\t" << ix.freeHead << '\n';
    out << w << "\tFreeCount\t" << ix.freeCount << '\n';
    out << w << "\tSlotCount\t" << ix.slotCount << '\n';
    out << w << "\tPageBytes\t" << ix.pageBytes << '\n';
    out << w << "\tRootPage\t" << ix.rootPage << '\n';
    out << w << "\tAllowDuplicates\t" << (ix.allowDuplicates ? 1 : 0) << '\n';
    out << w << "\tEntryCount\t" << ix.entryCount << '\n';
    out << w << "\tItemsPerPage\t" << ix.itemsPerPage << '\n';
    out << w << "\tKeyLen\t" << ix.keyLen << '\n';
    out << w << "\thöjd\t" << ix.height << '\n';
    for (int32_t p : ix.freePages) out << w << "\tledig sida\t" << p << '\n';
    for (const auto& e : ix.keys) out << w << "\tnyckel\t" << KeyField(e.key) << '\t' << e.ref << '\n';
  }
}

}  // namespace ligora::store
