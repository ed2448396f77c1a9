#pragma once
// The bounded in-memory sort: nested levels of up to 8192 items, each a 32-bit value with a
// text key of at most 43 characters, read back in ascending key order.
#include <cstdint>
#include <string>
#include <vector>

#include "common/Messages.h"

namespace ligora {

struct SortItem {
  int32_t value = 0;
  std::string key;  // cp1252, at most 43 characters
};

class SortLevels {
 public:
  static constexpr int kMaxDepth = 5;
  static constexpr int kMaxCapacity = 8192;
  static constexpr size_t kMaxKey = 43;

  explicit SortLevels(Messages& messages) : messages_(messages) {}

  // Opens a new level; false (after its information box) when too deep, too large or out of
  // memory.
  bool open(int capacity);
  // Items beyond the level's capacity are ignored.
  void add(int32_t value, std::string_view key);
  void sort();
  // Items in ascending key order; after the last, an all-zero item (value 0, empty key).
  SortItem next();
  void close();
  int depth() const { return static_cast<int>(levels_.size()); }

 private:
  struct Level {
    int capacity = 0;
    std::vector<SortItem> items;
    size_t readPos = 0;
  };
  static void quicksort(std::vector<SortItem>& v, int lo, int hi);

  Messages& messages_;
  std::vector<Level> levels_;
};

}  // namespace ligora
