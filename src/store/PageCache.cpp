/*
 * Keeps a pool of page buffers, each PageBufferSize bytes, chained by index into a recency list
 * (head most recent, tail least) and indexed by a map from block, index and page to buffer. A hit
 * in Find moves the buffer to the head. Victim takes the least recent unpinned buffer. Assign
 * binds it to a new page at the head, and Forget unbinds it and puts it at the tail so it is
 * reused first.
 */
#include <new>

#include "store/IsamImpl.h"

namespace ligora::store {

int PageCache::Allocate(int wanted) {
  Release();
  try {
    bufs_.reserve(static_cast<size_t>(wanted));
    for (int i = 0; i < wanted; ++i) {
      PageBuf b;
      // The trailing parentheses zero-fill the buffer.
      b.bytes.reset(new unsigned char[PageBufferSize]());
      bufs_.push_back(std::move(b));
      pushBack(i);
    }
  } catch (const std::bad_alloc&) {
    // Fewer buffers than asked is still a working cache; the caller checks the minimum.
  }
  return Size();
}

void PageCache::Release() {
  bufs_.clear();
  map_.clear();
  head_ = tail_ = -1;
}

void PageCache::unlink(int i) {
  PageBuf& b = bufs_[i];
  if (b.prev >= 0) bufs_[b.prev].next = b.next; else head_ = b.next;
  if (b.next >= 0) bufs_[b.next].prev = b.prev; else tail_ = b.prev;
  b.prev = b.next = -1;
}

void PageCache::pushFront(int i) {
  PageBuf& b = bufs_[i];
  b.prev = -1;
  b.next = head_;
  if (head_ >= 0) bufs_[head_].prev = i; else tail_ = i;
  head_ = i;
}

void PageCache::pushBack(int i) {
  PageBuf& b = bufs_[i];
  b.next = -1;
  b.prev = tail_;
  if (tail_ >= 0) bufs_[tail_].next = i; else head_ = i;
  tail_ = i;
}

int PageCache::Find(const FileBlock* b, int index, int32_t page) {
  // Walks and repeated searches ask for the most recent page again and again.
  if (head_ >= 0) {
    const PageBuf& h = bufs_[head_];
    if (h.block == b && h.index == index && h.page == page) return head_;
  }
  auto it = map_.find(Key{b, index, page});
  if (it == map_.end()) return -1;
  if (head_ != it->second) {
    unlink(it->second);
    pushFront(it->second);
  }
  return it->second;
}

int PageCache::Victim() const {
  // Walks from the least recent end, so pinned buffers are skipped and the oldest unpinned one
  // wins; -1 means every buffer is pinned.
  for (int i = tail_; i >= 0; i = bufs_[i].prev)
    if (bufs_[i].pins == 0) return i;
  return -1;
}

void PageCache::Assign(int i, FileBlock* b, int index, int32_t page) {
  PageBuf& pb = bufs_[i];
  // Drops the old page's key so the map never points a stale page at the reused buffer.
  if (pb.block) map_.erase(Key{pb.block, pb.index, pb.page});
  pb.block = b;
  pb.index = index;
  pb.page = page;
  pb.dirty = pb.freed = false;
  map_[Key{b, index, page}] = i;
  // pushFront expects a detached buffer, so it is unlinked first; otherwise the list would loop.
  unlink(i);
  pushFront(i);
}

void PageCache::Forget(int i) {
  PageBuf& pb = bufs_[i];
  if (pb.block) map_.erase(Key{pb.block, pb.index, pb.page});
  pb.block = nullptr;
  pb.dirty = pb.freed = false;
  pb.pins = 0;
  unlink(i);
  pushBack(i);
}

void PageCache::DropBlock(const FileBlock* b) {
  // Every buffer of the block is unbound, dirty or not, and nothing is written.
  for (int i = 0; i < Size(); ++i)
    if (bufs_[i].block == b) Forget(i);
}

}  // namespace ligora::store
