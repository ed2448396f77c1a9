/*
 * Builds nested sort levels: open pushes a level with a fixed capacity, add fills it, sort orders
 * it by key bytes, next reads items back and close pops it. Only the top level is touched, so an
 * inner sort must close before the outer one resumes.
 */
#include "common/Sort.h"

#include <new>

#include "common/Cp1252.h"
#include "common/TextUtils.h"

namespace ligora {
namespace {

// Byte order of the code page; a prefix sorts first.
int compareKeys(const std::string& a, const std::string& b) {
  // Bytes compare unsigned, so cp1252 letters above 0x7F sort after ASCII; "AB" precedes "ABC".
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    auto x = static_cast<unsigned char>(a[i]);
    auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace

bool SortLevels::open(int capacity) {
  if (depth() >= kMaxDepth) {
    messages_.ShowMessageText(
        201, ansi("För många olika sorteringar pågående under samma tid. Max:") + IntToStrS(kMaxDepth, 2));
    return false;
  }
  if (capacity > kMaxCapacity) {
    messages_.ShowMessageText(201, ansi("Antal element för stort! Max:") + IntToStrS(kMaxCapacity, 5));
    return false;
  }
  Level level;
  // A negative capacity becomes 0, and then add keeps nothing.
  level.capacity = capacity < 0 ? 0 : capacity;
  try {
    level.items.reserve(static_cast<size_t>(level.capacity));
  } catch (const std::bad_alloc&) {
    messages_.ShowMessageText(201, ansi(" Minnet räcker inte för sortering"));
    return false;
  }
  levels_.push_back(std::move(level));
  return true;
}

void SortLevels::add(int32_t value, std::string_view key) {
  if (levels_.empty()) return;
  Level& l = levels_.back();
  if (static_cast<int>(l.items.size()) >= l.capacity) return;
  l.items.push_back({value, Cut(key, kMaxKey)});
}

void SortLevels::quicksort(std::vector<SortItem>& v, int lo, int hi) {
  while (lo < hi) {
    // The pivot is copied because the swaps below move the element it came from.
    const std::string pivot = v[static_cast<size_t>((lo + hi) / 2)].key;
    int i = lo, j = hi;
    while (i <= j) {
      while (compareKeys(v[static_cast<size_t>(i)].key, pivot) < 0) ++i;
      while (compareKeys(pivot, v[static_cast<size_t>(j)].key) < 0) --j;
      if (i <= j) {
        std::swap(v[static_cast<size_t>(i)], v[static_cast<size_t>(j)]);
        ++i;
        --j;
      }
    }
    // Recurse into the smaller side to bound the stack.
    if (j - lo < hi - i) {
      // Only the smaller part recurses; the while loop takes the larger part with lo or hi moved.
      quicksort(v, lo, j);
      lo = i;
    } else {
      quicksort(v, i, hi);
      hi = j;
    }
  }
}

void SortLevels::sort() {
  if (levels_.empty()) return;
  Level& l = levels_.back();
  // With no items hi is -1, so the loop does not run.
  quicksort(l.items, 0, static_cast<int>(l.items.size()) - 1);
  // Sorting again restarts reading from the first item.
  l.readPos = 0;
}

SortItem SortLevels::next() {
  if (levels_.empty()) return {};
  Level& l = levels_.back();
  if (l.readPos >= l.items.size()) return {};
  return l.items[l.readPos++];
}

void SortLevels::close() {
  if (!levels_.empty()) levels_.pop_back();
}

}  // namespace ligora
