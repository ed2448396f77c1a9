// Record store: index pages, the page cache and the key operations (B-tree of 62-item pages).
#include <cstring>

#include "common/Cp1252.h"
#include "store/IsamImpl.h"

namespace ligora::store {

namespace {

// Keeps a cache buffer from being reused while a page is worked on.
class Pin {
 public:
  // A negative index is accepted and does nothing, so callers can pin whatever Fetch returned (-1
  // on failure) without checking first. The destructor only decrements a count that is above 0.
  Pin(PageCache& c, int i) : c_(c), i_(i) {
    if (i_ >= 0) ++c_[i_].pins;
  }
  ~Pin() {
    if (i_ >= 0 && c_[i_].pins > 0) --c_[i_].pins;
  }
  Pin(const Pin&) = delete;
  Pin& operator=(const Pin&) = delete;

 private:
  PageCache& c_;
  int i_;
};

// Builds the packed item with child page 0, so a new item always starts as a leaf item. The length
// goes in a single byte, so the key must already be shortened by Cut and checked against the
// index's keyLen, as AddKey does.
void MakeItem(ItemBytes& it, int32_t ref, const std::string& key) {
  std::memset(it.b, 0, sizeof it.b);
  putLE<int32_t>(it.b + page::RecRef, ref);
  putLE<int32_t>(it.b + page::ChildPage, 0);
  it.b[page::Key] = static_cast<unsigned char>(key.size());
  std::memcpy(it.b + page::Key + 1, key.data(), key.size());
}

// Keys longer than MaxKeyBytes are shortened here. Two long keys that share those leading bytes
// therefore look the same to every key operation.
std::string Cut(const std::string& key) { return key.size() > MaxKeyBytes ? key.substr(0, MaxKeyBytes) : key; }

const unsigned char* Bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

}  // namespace

const std::array<char16_t, 256>& KeyOrder() {
  // Built once, on first use, from the cp1252 conversion of every byte value 0..255.
  static const std::array<char16_t, 256> order = [] {
    std::array<char16_t, 256> o{};
    for (int i = 0; i < 256; ++i) o[i] = cp1252ToUnicode(static_cast<unsigned char>(i));
    return o;
  }();
  return order;
}

// Ordinal comparison of the UTF-16 forms; a prefix sorts first.
int CompareKeys(const unsigned char* a, int alen, const unsigned char* b, int blen) {
  const auto& o = KeyOrder();
  // Only the shorter length is scanned. For example, "ab" against "abc" matches on both bytes, and
  // the length test then returns -1.
  int n = alen < blen ? alen : blen;
  for (int i = 0; i < n; ++i) {
    // Bytes that differ are ordered by their UTF-16 code units, not by their raw byte values.
    if (a[i] != b[i]) return o[a[i]] < o[b[i]] ? -1 : 1;
  }
  return alen < blen ? -1 : alen > blen ? 1 : 0;
}

// =============================================================================================
// Pages

void Isam::Impl::Corrupt() { Fail(code::General); }

bool Isam::Impl::EvictableBuffer(int& buf) {
  // Victim never returns a pinned buffer. When every buffer is pinned, the operation fails with
  // TooFewBuffers rather than overwriting a page that is in use.
  buf = cache.Victim();
  if (buf < 0) {
    Fail(code::TooFewBuffers);
    return false;
  }
  if (cache[buf].dirty) {
    FileBlock* owner = cache[buf].block;
    // The page's before-image must be on disk before the page is (journal rule 2).
    if (owner->inChange && !SyncJournal(*owner)) return false;
    // A dirty page is written out before its buffer is forgotten, so no change is lost. The caller
    // then Assigns the now-empty buffer to another page.
    if (!WritePage(buf)) return false;
  }
  cache.Forget(buf);
  return true;
}

bool Isam::Impl::WritePage(int buf) {
  PageBuf& pb = cache[buf];
  FileBlock& b = *pb.block;
  size_t n = 4;
  // A freed slot needs only its 4-byte chain link on disk. A live page writes only its used bytes.
  if (!pb.freed) {
    PageView pg = View(buf);
    // An overflowing page (more than PageItems items) is never written. InsertBelow splits or
    // redistributes a page that reaches this state while it holds the page pinned.
    if (pg.Count() > PageItems) {
      Corrupt();
      return false;
    }
    n = static_cast<size_t>(pg.UsedBytes());
  }
  if (!WriteAt(*b.index, SlotOffset(b, pb.index, pb.page), pb.bytes.get(), n)) return false;
  pb.dirty = false;
  return true;
}

int Isam::Impl::Fetch(FileBlock& b, int k, int32_t p, bool raw) {
  const Descriptor& d = b.desc[k];
  // Page numbers run from 1 to slotCount. Page 0 means "no page" in child links and in rootPage.
  if (p < 1 || p > d.slotCount) {
    Corrupt();
    return -1;
  }
  int i = cache.Find(&b, k, p);
  if (i < 0) {
    if (!EvictableBuffer(i)) return -1;
    // On a cache miss, the slot's full length is read into the chosen buffer before the buffer is
    // assigned to (block, index, page). A failed read therefore leaves no stale entry mapped.
    if (!ReadAt(*b.index, SlotOffset(b, k, p), cache[i].bytes.get(), static_cast<size_t>(d.length))) return -1;
    cache.Assign(i, &b, k, p);
    cache[i].checked = false;
  }
  // A raw fetch skips the item-count check, because a free slot's first bytes hold a chain link
  // rather than a count. The check runs once per buffer load and is remembered in checked.
  if (!raw && !cache[i].checked) {
    if (getLE<uint16_t>(cache[i].bytes.get()) > PageItems) {
      // The buffer is forgotten so that bytes with a bad count are re-read rather than served
      // again from the cache.
      cache.Forget(i);
      Corrupt();
      return -1;
    }
    cache[i].checked = true;
  }
  return i;
}

int Isam::Impl::NewPage(FileBlock& b, int k, int32_t p) {
  // A new page is never read from disk. The buffer is zeroed, which gives count 0 and Left 0, and
  // marked dirty.
  int i = cache.Find(&b, k, p);
  if (i < 0) {
    if (!EvictableBuffer(i)) return -1;
    cache.Assign(i, &b, k, p);
  }
  std::memset(cache[i].bytes.get(), 0, PageBufferSize);
  cache[i].checked = true;
  cache[i].freed = false;
  cache[i].dirty = true;
  // Marking the page as journalled means a later Modify of it in this change writes no
  // before-image.
  b.journalledPages.insert(PageKey(k, p));  // a free or new slot has no image to keep
  return i;
}

// Must run before any byte of a cached page changes. The first Modify of a page in a change images
// it into the journal. If that fails, the mark is removed so the next attempt journals the page
// again.
bool Isam::Impl::Modify(FileBlock& b, int k, int buf) {
  // Tells FailOp that this operation changed something and must be rolled back.
  opChanged = true;
  if (b.journalledPages.insert(PageKey(k, cache[buf].page)).second) {
    if (!JournalPage(b, k, buf)) {
      b.journalledPages.erase(PageKey(k, cache[buf].page));
      return false;
    }
  }
  cache[buf].dirty = true;
  return true;
}

// =============================================================================================
// Search

int Isam::Impl::Compare(const FileBlock& b, int k, const unsigned char* key, int keyLen, int32_t ref,
                        const PageView& pg, int i) const {
  int c = CompareKeys(key, keyLen, pg.KeyData(i), pg.KeyLen(i));
  // With duplicates allowed, equal keys are ordered by record ref, so the tree holds distinct
  // (key, ref) pairs. Without duplicates, the ref is ignored.
  if (c == 0 && b.desc[k].allowDup) {
    int32_t r = pg.Ref(i);
    c = ref < r ? -1 : ref > r ? 1 : 0;
  }
  return c;
}

// Binary search as the file format's writer did it, so equal candidates land alike: pos is the
// equal item when found, else the last item below the pair (0 = before item 1).
bool Isam::Impl::SearchPage(const FileBlock& b, int k, const PageView& pg, const unsigned char* key, int keyLen,
                            int32_t ref, int& pos) const {
  int lo = 1, hi = pg.Count(), mid = 0;
  // On an equal item, both bounds move past mid. Example with 3 items and the key equal to item 2:
  // mid=2, hi=1, lo=3, so lo-hi=2 and pos=2. With the key between items 1 and 2: mid=2 sets hi=1,
  // then mid=1 sets lo=2, so lo-hi=1 and pos=1.
  while (hi >= lo) {
    mid = (lo + hi) / 2;
    int c = Compare(b, k, key, keyLen, ref, pg, mid);
    if (c <= 0) hi = mid - 1;
    if (c >= 0) lo = mid + 1;
  }
  if (lo - hi > 1) {
    pos = mid;
    return true;
  }
  // On an empty page hi stays 0, so pos=0. That points at Left, the child before item 1.
  pos = hi;
  return false;
}

// Records one (page, item) pair per level, so that Step can continue in key order from that point.
bool Isam::Impl::Locate(FileBlock& b, int k, const unsigned char* key, int keyLen, int32_t ref, bool& found) {
  Position& ps = b.pos[k];
  ps.depth = 0;
  ps.valid = false;
  found = false;
  int32_t p = b.desc[k].rootPage;
  // A missing pair descends through ChildOf(pos) until it reaches a leaf. A found pair stops at
  // the level that holds it.
  while (p != 0) {
    if (ps.depth >= MaxHeight) {
      Corrupt();
      return false;
    }
    int buf = Fetch(b, k, p);
    if (buf < 0) return false;
    PageView pg = View(buf);
    int pos = 0;
    bool eq = SearchPage(b, k, pg, key, keyLen, ref, pos);
    ps.page[ps.depth] = p;
    ps.item[ps.depth] = pos;
    ++ps.depth;
    if (eq) {
      found = true;
      ps.valid = true;
      return true;
    }
    p = pg.ChildOf(pos);
  }
  while (ps.depth > 0 && ps.item[ps.depth - 1] == 0) --ps.depth;
  // Trailing levels whose item is 0 are dropped, so Step descends again from the deepest level
  // above them. Depth 0 means the pair sorts before every item, and Step then starts at the root.
  ps.valid = true;
  return true;
}

// Returns the pair after the path position held in pos. From an item, it first goes down the child
// right of that item to the leftmost leaf. When a page is used up, it returns to the parent, whose
// next item follows that child in order.
int Isam::Impl::Step(FileBlock& b, int k, int32_t& ref, IsamKeyStr& key) {
  Position& ps = b.pos[k];
  int32_t child = b.desc[k].rootPage;
  int buf = -1;  // the buffer of the top path entry, once fetched
  if (ps.depth > 0) {
    buf = Fetch(b, k, ps.page[ps.depth - 1]);
    if (buf < 0) return -1;
    PageView pg = View(buf);
    int i = ps.item[ps.depth - 1];
    // A path item past the page's count yields no child. The loop below then climbs.
    child = i <= pg.Count() ? pg.ChildOf(i) : 0;
  }
  while (child != 0) {
    if (ps.depth >= MaxHeight) {
      Corrupt();
      return -1;
    }
    buf = Fetch(b, k, child);
    if (buf < 0) return -1;
    ps.page[ps.depth] = child;
    ps.item[ps.depth] = 0;
    ++ps.depth;
    child = View(buf).Left();
  }
  while (ps.depth > 0) {
    if (buf < 0) {
      buf = Fetch(b, k, ps.page[ps.depth - 1]);
      if (buf < 0) return -1;
    }
    PageView pg = View(buf);
    int& i = ps.item[ps.depth - 1];
    if (i < pg.Count()) {
      ++i;
      ref = pg.Ref(i);
      key.assign(reinterpret_cast<const char*>(pg.KeyData(i)), static_cast<size_t>(pg.KeyLen(i)));
      ps.valid = true;
      return 1;
    }
    // At the root with no item left, the walk ends and depth resets to 0. A further Step would
    // start again from the first item.
    if (ps.depth == 1) break;
    --ps.depth;
    buf = -1;
  }
  ps.depth = 0;
  ps.valid = true;
  return 0;
}

// =============================================================================================
// Insertion

// Moves items between two neighbours under their parent's separator sepIdx: the left page keeps
// nLeft of the combined sequence (left items, separator, right items) and the next one becomes
// the separator. merge: everything goes to the left page and the right page is freed.
bool Isam::Impl::Redistribute(FileBlock& b, int k, int32_t parent, int sepIdx, int32_t leftPage,
                              int32_t rightPage, int nLeft, bool merge) {
  // Fetches and pins the parent, the left page and the right page. Each fetch is skipped once an
  // earlier one fails, and pinning -1 is harmless. All three pages go through Modify before any
  // byte changes, so their images reach the journal first.
  int pb = Fetch(b, k, parent);
  Pin pinP(cache, pb);
  int lb = pb < 0 ? -1 : Fetch(b, k, leftPage);
  Pin pinL(cache, lb);
  int rb = lb < 0 ? -1 : Fetch(b, k, rightPage);
  Pin pinR(cache, rb);
  if (rb < 0 || !Modify(b, k, pb) || !Modify(b, k, lb) || !Modify(b, k, rb)) return false;
  PageView par = View(pb), L = View(lb), R = View(rb);
  if (sepIdx < 1 || sepIdx > par.Count()) {
    Corrupt();
    return false;
  }
  const int isz = L.ItemSize();
  std::vector<ItemBytes> seq;
  seq.reserve(static_cast<size_t>(L.Count() + R.Count() + 1));
  auto push = [&](const unsigned char* it) {
    seq.emplace_back();
    std::memcpy(seq.back().b, it, static_cast<size_t>(isz));
  };
  for (int i = 1; i <= L.Count(); ++i) push(L.Item(i));
  push(par.Item(sepIdx));
  // The separator comes down with the right page's Left as its child, so every subtree keeps its
  // place in the combined order.
  putLE<int32_t>(seq.back().b + page::ChildPage, R.Left());
  for (int i = 1; i <= R.Count(); ++i) push(R.Item(i));
  const int total = static_cast<int>(seq.size());

  if (merge) {
    if (total > PageItems) {
      Corrupt();
      return false;
    }
    for (int i = 0; i < total; ++i) std::memcpy(L.Item(i + 1), seq[i].b, static_cast<size_t>(isz));
    L.SetCount(total);
    par.Remove(sepIdx);
    // A merge drops the separator from the parent and returns the emptied right page to the
    // index's free chain. It fails, as Corrupt, if the combined items exceed PageItems.
    return ReturnSlot(b, k, rightPage);
  }
  int nRight = total - nLeft - 1;
  if (nLeft < 1 || nRight < 1 || nLeft > PageItems || nRight > PageItems) {
    Corrupt();
    return false;
  }
  for (int i = 0; i < nLeft; ++i) std::memcpy(L.Item(i + 1), seq[i].b, static_cast<size_t>(isz));
  L.SetCount(nLeft);
  ItemBytes& sep = seq[nLeft];
  R.SetLeft(getLE<int32_t>(sep.b + page::ChildPage));
  for (int i = 0; i < nRight; ++i) std::memcpy(R.Item(i + 1), seq[nLeft + 1 + i].b, static_cast<size_t>(isz));
  R.SetCount(nRight);
  // The new separator points at the right page. Its former child became the right page's Left.
  putLE<int32_t>(sep.b + page::ChildPage, rightPage);
  std::memcpy(par.Item(sepIdx), sep.b, static_cast<size_t>(isz));
  return true;
}

Isam::Impl::Res Isam::Impl::InsertBelow(FileBlock& b, int k, int32_t p, int depth, ItemBytes& item, int32_t parent,
                                        int childIdx) {
  // Recursion is bounded by MaxHeight, so a link cycle in a damaged file ends as Corrupt instead
  // of running without end.
  if (depth >= MaxHeight) {
    Corrupt();
    return Res::Error;
  }
  int buf = Fetch(b, k, p);
  if (buf < 0) return Res::Error;
  int pos = 0;
  {
    PageView pg = View(buf);
    // An equal key, or an equal (key, ref) pair when duplicates are allowed, refuses the insert
    // with KeyExists.
    if (SearchPage(b, k, pg, item.b + page::Key + 1, item.b[page::Key], getLE<int32_t>(item.b), pos)) {
      Fail(code::KeyExists);
      return Res::Error;
    }
    int32_t child = pg.ChildOf(pos);
    if (child != 0) {
      Res r = InsertBelow(b, k, child, depth + 1, item, p, pos);
      // On Up, item now holds the item pushed up from the child. Page p is fetched again because
      // the recursion may have evicted its unpinned buffer.
      if (r != Res::Up) return r;
      buf = Fetch(b, k, p);
      if (buf < 0) return Res::Error;
    }
  }
  Pin pin(cache, buf);
  if (!Modify(b, k, buf)) return Res::Error;
  PageView pg = View(buf);
  pg.Insert(pos + 1, item.b);
  if (pg.Count() <= PageItems) return Res::Done;

  // 63 items: first try to pass some to a neighbour through the parent.
  if (parent != 0) {
    int pb = Fetch(b, k, parent);
    if (pb < 0) return Res::Error;
    Pin pinP(cache, pb);
    PageView par = View(pb);
    // The right sibling is used unless this is the parent's last child. In that case the left
    // sibling is used.
    bool right = childIdx < par.Count();
    int sibIdx = right ? childIdx + 1 : childIdx - 1;
    if (sibIdx < 0) {
      Corrupt();
      return Res::Error;
    }
    int32_t s = par.ChildOf(sibIdx);
    int sb = Fetch(b, k, s);
    if (sb < 0) return Res::Error;
    int n = View(sb).Count();
    if (n < PageItems) {
      // Example with a right sibling of 40 items: keep=52. The 63+1+40=104 combined items give 52
      // left, 1 separator, 51 right. In the left case, the left page keeps 40+63-52=51, so the
      // overflowing page again ends with 52.
      int keep = (n + 64) / 2;  // items the overflowing page keeps
      bool done = right ? Redistribute(b, k, parent, childIdx + 1, p, s, keep, false)
                        : Redistribute(b, k, parent, childIdx, s, p, n + 63 - keep, false);
      return done ? Res::Done : Res::Error;
    }
  }

  // Split: items 1..31 stay, 32 moves up, 33..63 go to a new page.
  int32_t q = 0;
  // The new page comes from the index's free chain or past the end, through TakeSlot.
  if (!TakeSlot(b, k, q)) return Res::Error;
  int qb = NewPage(b, k, q);
  if (qb < 0) return Res::Error;
  pg = View(buf);
  PageView nq = View(qb);
  const int isz = pg.ItemSize();
  ItemBytes up;
  std::memcpy(up.b, pg.Item(MinItems + 1), static_cast<size_t>(isz));
  // The promoted item's child becomes the new page's Left. Its own child is then set to the new
  // page, so the parent can insert it right after the child that split.
  nq.SetLeft(getLE<int32_t>(up.b + page::ChildPage));
  std::memcpy(nq.Item(1), pg.Item(MinItems + 2), static_cast<size_t>(MinItems * isz));
  nq.SetCount(MinItems);
  pg.SetCount(MinItems);
  putLE<int32_t>(up.b + page::ChildPage, q);
  item = up;
  return Res::Up;
}

// =============================================================================================
// Deletion

Isam::Impl::Res Isam::Impl::FixChild(FileBlock& b, int k, int32_t parent, int c) {
  // Mends child c of parent, which has fallen below MinItems. It uses the right sibling unless c
  // is the last child.
  int pb = Fetch(b, k, parent);
  if (pb < 0) return Res::Error;
  Pin pinP(cache, pb);
  PageView par = View(pb);
  if (par.Count() < 1 || c < 0 || c > par.Count()) {
    Corrupt();
    return Res::Error;
  }
  bool right = c < par.Count();
  int32_t ch = par.ChildOf(c);
  int32_t s = par.ChildOf(right ? c + 1 : c - 1);
  int cb = Fetch(b, k, ch);
  if (cb < 0) return Res::Error;
  Pin pinC(cache, cb);
  int sb = Fetch(b, k, s);
  if (sb < 0) return Res::Error;
  int cs = View(cb).Count();
  int f = View(sb).Count();
  // Example: cs=30, f=40, move=5. Right case: nLeft=35, and the 71 combined items leave 35 on the
  // right. With f=31, move=0, so the pages merge into 30+1+31=62 items.
  int move = (f - cs) / 2;  // (f - 30) div 2 for a page that just fell to 30
  bool done;
  if (move >= 1) {
    done = right ? Redistribute(b, k, parent, c + 1, ch, s, cs + move, false)
                 : Redistribute(b, k, parent, c, s, ch, f - move, false);
  } else {
    done = right ? Redistribute(b, k, parent, c + 1, ch, s, 0, true) : Redistribute(b, k, parent, c, s, ch, 0, true);
  }
  if (!done) return Res::Error;
  // The merge or move may have taken the separator out of the parent, which may now be short
  // itself. Short is passed to the caller to mend.
  return View(pb).Count() < MinItems ? Res::Short : Res::Done;
}

// Removes the rightmost item below p. It follows the last child down to a leaf and mends short
// pages on the way back up.
Isam::Impl::Res Isam::Impl::RemoveLast(FileBlock& b, int k, int32_t p, int depth, ItemBytes& out) {
  if (depth >= MaxHeight) {
    Corrupt();
    return Res::Error;
  }
  int buf = Fetch(b, k, p);
  if (buf < 0) return Res::Error;
  PageView pg = View(buf);
  int n = pg.Count();
  if (n < 1) {
    Corrupt();
    return Res::Error;
  }
  if (pg.Left() == 0) {
    if (!Modify(b, k, buf)) return Res::Error;
    std::memcpy(out.b, pg.Item(n), static_cast<size_t>(pg.ItemSize()));
    pg.Remove(n);
    return pg.Count() < MinItems ? Res::Short : Res::Done;
  }
  Res r = RemoveLast(b, k, pg.ChildOf(n), depth + 1, out);
  if (r == Res::Short) return FixChild(b, k, p, n);
  return r;
}

Isam::Impl::Res Isam::Impl::DeleteBelow(FileBlock& b, int k, int32_t p, int depth, const unsigned char* key,
                                        int keyLen, int32_t ref) {
  if (depth >= MaxHeight) {
    Corrupt();
    return Res::Error;
  }
  int buf = Fetch(b, k, p);
  if (buf < 0) return Res::Error;
  PageView pg = View(buf);
  int pos = 0;
  if (!SearchPage(b, k, pg, key, keyLen, ref, pos)) {
    // Not on this page: the search goes into the child before the next larger item. Reaching a
    // leaf means the pair is absent.
    int32_t child = pg.ChildOf(pos);
    if (child == 0) return Res::NotFound;
    Res r = DeleteBelow(b, k, child, depth + 1, key, keyLen, ref);
    if (r == Res::Short) return FixChild(b, k, p, pos);
    return r;
  }
  if (pg.Left() == 0) {
    if (!Modify(b, k, buf)) return Res::Error;
    pg.Remove(pos);
    return pg.Count() < MinItems ? Res::Short : Res::Done;
  }
  // An inner item gives way to its predecessor, the last item of the leaf left of it.
  ItemBytes pred;
  // The predecessor is the last item of the subtree left of item pos.
  Res r = RemoveLast(b, k, pg.ChildOf(pos - 1), depth + 1, pred);
  if (r == Res::Error) return r;
  // Page p is fetched again, since the recursion may have evicted it. Only the key and ref of item
  // pos are replaced, and its child link is restored.
  buf = Fetch(b, k, p);
  if (buf < 0 || !Modify(b, k, buf)) return Res::Error;
  pg = View(buf);
  if (pos > pg.Count()) {
    Corrupt();
    return Res::Error;
  }
  int32_t keepChild = pg.Child(pos);
  std::memcpy(pg.Item(pos), pred.b, static_cast<size_t>(pg.ItemSize()));
  pg.SetChild(pos, keepChild);
  if (r == Res::Short) return FixChild(b, k, p, pos - 1);
  return Res::Done;
}

// =============================================================================================
// Key operations

bool Isam::Impl::CheckIndex(FileBlock* b, int index) {
  // Index numbers run from 1 to numberOfKeys. Number 0 is the data file's descriptor.
  if (index < 1 || index > b->numberOfKeys) {
    Fail(code::BadIndexNumber);
    return false;
  }
  return true;
}

void Isam::AddKey(FileBlock* b, int index, int32_t ref, const IsamKeyStr& key) {
  Impl& m = *impl_;
  if (!m.Enter(b) || !m.CheckIndex(b, index)) return;
  const std::string k = Cut(key);
  Descriptor& d = b->desc[index];
  // The length is checked before StartOp, so this refusal needs no rollback.
  if (static_cast<int>(k.size()) > d.keyLen) {
    m.Fail(code::KeyTooLong);
    return;
  }
  ItemBytes item;
  MakeItem(item, ref, k);
  if (!m.StartOp(*b)) return;
  // A change moves items between pages. This forces the next NextKey to locate its position again.
  b->pos[index].valid = false;
  bool good = true;
  int32_t newRoot = 0;
  Impl::Res r = Impl::Res::Up;
  if (d.rootPage != 0) {
    r = m.InsertBelow(*b, index, d.rootPage, 0, item, 0, 0);
    good = r != Impl::Res::Error;
  }
  if (good && r == Impl::Res::Up) {
    // The index was empty, or the root split: a new root holds the one item.
    int32_t oldRoot = d.rootPage;
    good = m.TakeSlot(*b, index, newRoot);
    int buf = good ? m.NewPage(*b, index, newRoot) : -1;
    good = buf >= 0;
    if (good) {
      PageView pg = m.View(buf);
      pg.SetLeft(oldRoot);
      pg.SetCount(0);
      pg.Insert(1, item.b);
      d.rootPage = newRoot;
    }
  }
  if (good) {
    m.JournalHeader(*b, index, NoSuccessor);
    d.entryCount++;
    good = m.FinishOp(*b);
  }
  // Only a file failure reports AddKeyRepaired. A refusal such as KeyExists passes 0, which keeps
  // its own code.
  if (!good) m.FailOp(*b, m.ioFailure ? code::AddKeyRepaired : 0);
}

void Isam::DeleteKey(FileBlock* b, int index, int32_t ref, const IsamKeyStr& key) {
  Impl& m = *impl_;
  if (!m.Enter(b) || !m.CheckIndex(b, index)) return;
  const std::string k = Cut(key);
  Descriptor& d = b->desc[index];
  b->pos[index].valid = false;
  // An empty index refuses before StartOp, so nothing is journalled.
  if (d.rootPage == 0) {
    m.Fail(code::DeleteKeyNotFound);
    return;
  }
  if (!m.StartOp(*b)) return;
  Impl::Res r = m.DeleteBelow(*b, index, d.rootPage, 0, Bytes(k), static_cast<int>(k.size()), ref);
  bool good = r != Impl::Res::Error && r != Impl::Res::NotFound;
  if (r == Impl::Res::NotFound) m.Fail(code::DeleteKeyNotFound);
  if (good) {
    int buf = m.Fetch(*b, index, d.rootPage);
    good = buf >= 0;
    // A root left with no items is replaced by its Left. For a leaf root that is 0, which leaves
    // the index empty.
    if (good && m.View(buf).Count() == 0) {
      // An empty root gives way to its only child (0 when the index is now empty).
      int32_t oldRoot = d.rootPage;
      int32_t child = m.View(buf).Left();
      good = m.ReturnSlot(*b, index, oldRoot);
      d.rootPage = child;
    }
  }
  if (good) {
    m.JournalHeader(*b, index, NoSuccessor);
    d.entryCount--;
    good = m.FinishOp(*b);
  }
  if (!good) m.FailOp(*b, m.ioFailure ? code::DeleteKeyRepaired : 0);
}

void Isam::FindKey(FileBlock* b, int index, int32_t& ref, const IsamKeyStr& key) {
  Impl& m = *impl_;
  if (!m.Enter(b) || !m.CheckIndex(b, index)) return;
  const std::string k = Cut(key);
  bool found = false;
  // Searches with ref 0. A found pair leaves the path on it, so NextKey continues from there.
  if (!m.Locate(*b, index, Bytes(k), static_cast<int>(k.size()), 0, found)) return;
  if (found) {
    const Position& ps = b->pos[index];
    int buf = m.Fetch(*b, index, ps.page[ps.depth - 1]);
    if (buf >= 0) ref = m.View(buf).Ref(ps.item[ps.depth - 1]);
    return;
  }
  // With duplicates, (key, 0) usually matches no pair. The next pair in order is taken if its key
  // equals the wanted key.
  if (b->desc[index].allowDup) {
    int32_t r = 0;
    std::string next;
    int s = m.Step(*b, index, r, next);
    if (s < 0) return;
    if (s == 1 && next == k) {
      ref = r;
      return;
    }
  }
  m.Fail(code::FindKeyNotFound);
}

void Isam::SearchKey(FileBlock* b, int index, int32_t& ref, IsamKeyStr& key) {
  Impl& m = *impl_;
  if (!m.Enter(b) || !m.CheckIndex(b, index)) return;
  const std::string k = Cut(key);
  bool found = false;
  if (!m.Locate(*b, index, Bytes(k), static_cast<int>(k.size()), 0, found)) return;
  // Gives the exact key, or else the first pair after it, and replaces the caller's key with the
  // stored key.
  if (found) {
    const Position& ps = b->pos[index];
    int buf = m.Fetch(*b, index, ps.page[ps.depth - 1]);
    if (buf < 0) return;
    PageView pg = m.View(buf);
    int i = ps.item[ps.depth - 1];
    ref = pg.Ref(i);
    key.assign(reinterpret_cast<const char*>(pg.KeyData(i)), static_cast<size_t>(pg.KeyLen(i)));
    return;
  }
  int32_t r = 0;
  std::string next;
  int s = m.Step(*b, index, r, next);
  if (s < 0) return;
  if (s == 0) {
    m.Fail(code::SearchKeyNotFound);
    return;
  }
  ref = r;
  key = next;
}

void Isam::NextKey(FileBlock* b, int index, int32_t& ref, IsamKeyStr& key) {
  Impl& m = *impl_;
  if (!m.Enter(b) || !m.CheckIndex(b, index)) return;
  // After AddKey or DeleteKey, the position is rebuilt from the pair the caller passes. If that
  // pair is gone, Step returns the pair that followed it.
  if (!b->pos[index].valid) {
    // Re-found from the pair the caller last had.
    const std::string k = Cut(key);
    bool found = false;
    if (!m.Locate(*b, index, Bytes(k), static_cast<int>(k.size()), ref, found)) return;
  }
  int32_t r = 0;
  std::string next;
  int s = m.Step(*b, index, r, next);
  if (s < 0) return;
  if (s == 0) {
    m.Fail(code::NextKeyEnd);
    return;
  }
  ref = r;
  key = next;
}

void Isam::ClearKey(FileBlock* b, int index) {
  Impl& m = *impl_;
  if (!m.Enter(b) || !m.CheckIndex(b, index)) return;
  // An empty path makes the next NextKey start at the first item.
  b->pos[index].depth = 0;
  b->pos[index].valid = true;
}

int32_t Isam::UsedKeys(FileBlock* b, int index) {
  Impl& m = *impl_;
  if (!m.Enter(b) || !m.CheckIndex(b, index)) return 0;
  // Gives the header's entry count, kept by AddKey and DeleteKey. Returns 0 on a refused call.
  return b->desc[index].entryCount;
}

}  // namespace ligora::store
