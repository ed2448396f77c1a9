#pragma once
// On-disk layouts of the record store. All integers little-endian; LongInt is int32, Word is
// uint16. Bytes are only touched through the accessors below.
//
// DATA FILE (".DAT"): slots of RecordLength bytes. Slot 0 is the header slot (the rest of it
// zero); record n >= 1 occupies bytes n*RecordLength .. (n+1)*RecordLength-1.
//
//   Data header (first 21 bytes of slot 0)
//   | Off | Size | Field        | Meaning                                                   |
//   |   0 |    4 | FreeHead     | first record of the deleted-record chain, -1 when empty   |
//   |   4 |    4 | FreeCount    | records on the chain                                      |
//   |   8 |    4 | SlotCount    | highest record number handed out                          |
//   |  12 |    4 | RecordLength | bytes per record, >= 21                                   |
//   |  16 |    4 | NumberOfKeys | written as LongInt, only the low byte is read (0..100)    |
//   |  20 |    1 | OpenMark     | 0 after a clean close                                     |
//
//   A deleted record holds the next chain link (-1 or a record number >= 1) in its first
//   4 bytes; a link is never 0.
//
// INDEX FILE (".IX"): rows; a row holds one page slot of every index side by side (index k at
// the sum of PageBytes of indexes 1..k-1). Row 0 holds the key headers; page p >= 1 of index
// k lies at p*RowSize + SlotOffset(k).
//
//   Key header (first 28 bytes of the index's slot in row 0)
//   | Off | Size | Field           | Meaning                                              |
//   |   0 |    4 | FreeHead        | first free page, -1 when none                        |
//   |   4 |    4 | FreeCount       | free pages                                           |
//   |   8 |    4 | SlotCount       | highest page number handed out                       |
//   |  12 |    4 | PageBytes       | 62*KeyLen + 564                                      |
//   |  16 |    4 | RootPage        | 0 while the index is empty                           |
//   |  20 |    1 | AllowDuplicates | Boolean                                              |
//   |  21 |    1 | reserved        | kept as read                                         |
//   |  22 |    4 | EntryCount      | keys in the index                                    |
//   |  26 |    2 | ItemsPerPage    | Word, 62; a stored 0 reads as 62                     |
//
//   Page (PageBytes bytes; only the first 6 + ItemCount*(L+9) are ever written)
//   | Off              | Size            | Field                                       |
//   |   0              |               2 | ItemCount, Word, 1..62                      |
//   |   2              |               4 | LeftChild, 0 in a leaf                      |
//   |   6 + (i-1)(L+9) |               4 | item i: RecRef                              |
//   |  10 + (i-1)(L+9) |               4 | item i: ChildPage (keys after item i)       |
//   |  14 + (i-1)(L+9) |           1 + L | item i: key, length byte and L characters   |
//   A free page holds its chain link in its first 4 bytes.
//
// JOURNAL FILE (".DIA"): byte 0 of no meaning, then entries, each starting with a Word type:
//   | Type  | Entry        | After the type                                              |
//   | 1..62 | page image   | Word key number, items (type*(L+9)), LongInt page, LongInt  |
//   |       |              | left child; whole entry type*(L+9) + 12 bytes               |
//   | 1000  | header image | Word file index (0 data, k index k), 28-byte header image,  |
//   |       |              | LongInt Successor; whole entry 36 bytes                     |
//   | 2000  | end          | nothing                                                     |
//   | 3000  | record image | LongInt record number, LongInt byte count n (= RecordLength), |
//   |       |              | n bytes: the record as it was; whole entry n + 10 bytes     |
//   | 4000  | super-journal | Word byte count n, n bytes: the file name (no folder) of the  |
//   |       |              | super-journal in the journal's own folder, then n and 4000   |
//   |       |              | again as Words, so it is found from the journal's end; whole |
//   |       |              | entry n + 8 bytes                                            |
//   Data header image: FreeHead, FreeCount, SlotCount, RecordLength, NumberOfKeys as five
//   LongInts, a 0 byte, 7 reserved bytes. Index header image: the 28-byte key header.
//   Successor is -2, or the chain link the taken slot held, to be written back into the slot
//   that the image's FreeHead names.
//   A record image is written by PutRec, so a record overwritten in place is never left half
//   old, half new; the replay writes it back at its record number. It is this program's own
//   addition: an installation that predates it stops its replay at the entry with 10180, which
//   can only happen to a journal left by a crash in the middle of a PutRec.
//   A super-journal entry is the last entry of a block's journal, written at the commit of a
//   transaction that changed more than one block. At open it decides: the super-journal gone
//   means the transaction committed and the journal is reset unreplayed; the super-journal
//   there (and naming this journal) means it did not and the journal is replayed.
//   An empty journal is exactly 1 byte long.
//
// SUPER-JOURNAL ("superjournal-" + 16 hex digits, in the journals' folder): text lines
//   "ligora-superjournal 1", then the file name of each block journal of the transaction, then
//   "end". It is written and synced, with its folder, before any journal names it; its removal
//   (with a folder sync) is the commit point of the transaction.
#include <cstdint>
#include <cstring>

#include "common/Bytes.h"

namespace ligora::store {

constexpr int PageItems = 62;      // items per page
constexpr int MinItems = 31;       // every page but the root holds at least this many
constexpr int MaxHeight = 8;       // deepest search path
constexpr int MaxKeyBytes = 30;    // longest key
constexpr int MaxItemSize = MaxKeyBytes + 9;
constexpr int PageHeaderSize = 6;
constexpr int DataHeaderSize = 21;
constexpr int HeaderImageSize = 28;
constexpr int KeyHeaderSize = 28;
constexpr int HeaderEntrySize = 36;
constexpr int32_t NoSuccessor = -2;
constexpr uint16_t PageImageMaxType = 62;
constexpr uint16_t HeaderEntryType = 1000;
constexpr uint16_t EndEntryType = 2000;
constexpr uint16_t RecordEntryType = 3000;
constexpr int RecordEntryHead = 10;  // type, record number, byte count
constexpr uint16_t SuperEntryType = 4000;
constexpr int SuperEntryHead = 4;  // type, byte count; the same two Words close the entry
constexpr int SuperEntryExtra = 8;

constexpr int32_t PageBytesFor(int keyLen) { return (keyLen + 9) * PageItems + 6; }
// A page buffer holds one item more than a page, for the moment an insertion overflows.
constexpr int PageBufferSize = PageBytesFor(MaxKeyBytes) + MaxItemSize;

namespace data_header {
constexpr int FreeHead = 0, FreeCount = 4, SlotCount = 8, RecordLength = 12, NumberOfKeys = 16,
              OpenMark = 20;
}
namespace key_header {
constexpr int FreeHead = 0, FreeCount = 4, SlotCount = 8, PageBytes = 12, RootPage = 16,
              AllowDuplicates = 20, Reserved = 21, EntryCount = 22, ItemsPerPage = 26;
}
namespace page {
constexpr int ItemCount = 0, LeftChild = 2, Items = 6;
constexpr int RecRef = 0, ChildPage = 4, Key = 8;  // within an item
}

// The key length that a key header's PageBytes and ItemsPerPage give:
// L = ((PageBytes*10000 - 60000) div ItemsPerPage - 90000) / 10000, which must be exact.
// Returns 0 when it is not exact, else L (possibly out of 1..30).
inline int64_t DerivedKeyLength(int32_t pageBytes, int itemsPerPage) {
  int64_t t = (static_cast<int64_t>(pageBytes) * 10000 - 60000) / itemsPerPage - 90000;
  if (t % 10000 != 0) return 0;
  return t / 10000;
}

// A view on one page held in a buffer of PageBufferSize bytes. Item numbers are 1-based;
// ItemCount was checked against 1..62 when the page was read, so item offsets stay inside
// the buffer (one spare item for an overflowing insertion).
class PageView {
 public:
  PageView(unsigned char* bytes, int keyLen) : p_(bytes), keyLen_(keyLen), size_(keyLen + 9) {}

  int Count() const { return getLE<uint16_t>(p_ + page::ItemCount); }
  void SetCount(int n) {
    assert(n >= 0 && n <= PageItems + 1);
    putLE<uint16_t>(p_ + page::ItemCount, static_cast<uint16_t>(n));
  }
  int32_t Left() const { return getLE<int32_t>(p_ + page::LeftChild); }
  void SetLeft(int32_t v) { putLE<int32_t>(p_ + page::LeftChild, v); }

  unsigned char* Item(int i) {
    assert(i >= 1 && i <= PageItems + 1);
    return p_ + page::Items + (i - 1) * size_;
  }
  const unsigned char* Item(int i) const { return const_cast<PageView*>(this)->Item(i); }
  int32_t Ref(int i) const { return getLE<int32_t>(Item(i) + page::RecRef); }
  int32_t Child(int i) const { return getLE<int32_t>(Item(i) + page::ChildPage); }
  void SetChild(int i, int32_t v) { putLE<int32_t>(Item(i) + page::ChildPage, v); }
  // The page to the right of item i (i = 0: LeftChild).
  int32_t ChildOf(int i) const { return i == 0 ? Left() : Child(i); }
  void SetChildOf(int i, int32_t v) {
    if (i == 0)
      SetLeft(v);
    else
      SetChild(i, v);
  }
  // A stored length above the key length (a damaged page) reads as the key length.
  int KeyLen(int i) const {
    int n = Item(i)[page::Key];
    return n > keyLen_ ? keyLen_ : n;
  }
  const unsigned char* KeyData(int i) const { return Item(i) + page::Key + 1; }

  int ItemSize() const { return size_; }
  int UsedBytes() const { return page::Items + Count() * size_; }
  unsigned char* Bytes() { return p_; }

  // Opens a gap at position i (1..Count()+1) and copies the item there.
  void Insert(int i, const unsigned char* item) {
    int n = Count();
    assert(i >= 1 && i <= n + 1 && n <= PageItems);
    std::memmove(Item(i) + size_, Item(i), static_cast<size_t>((n - i + 1) * size_));
    std::memcpy(Item(i), item, static_cast<size_t>(size_));
    SetCount(n + 1);
  }
  void Remove(int i) {
    int n = Count();
    assert(i >= 1 && i <= n);
    std::memmove(Item(i), Item(i) + size_, static_cast<size_t>((n - i) * size_));
    SetCount(n - 1);
  }

 private:
  unsigned char* p_;
  int keyLen_;
  int size_;
};

}  // namespace ligora::store
