#pragma once
// Read-only look at a file block's files, for `ligora-cli store dump/check` and for tests:
// headers, free chains, every index's keys in tree order, and every breach of the format's
// rules found on the way. Nothing is written, not even the journal.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "store/FileSystem.h"

namespace ligora::store {

struct KeyEntry {
  std::string key;  // cp1252
  int32_t ref = 0;
};

struct IndexImage {
  int32_t freeHead = -1, freeCount = 0, slotCount = 0, pageBytes = 0, rootPage = 0, entryCount = 0;
  bool allowDuplicates = false;
  int itemsPerPage = 0;
  int keyLen = 0;
  int height = 0;
  std::vector<int32_t> freePages;  // chain order
  std::vector<KeyEntry> keys;      // tree order
};

struct BlockImage {
  std::string dataPath, indexPath, journalPath;
  int32_t freeHead = -1, freeCount = 0, slotCount = 0, recordLength = 0, numberOfKeys = 0;
  int openMark = 0;
  int64_t journalLength = -1;  // -1: no journal file
  std::vector<int32_t> freeRecords;  // chain order
  std::vector<IndexImage> indexes;
  // One line per breach, UTF-8, tab-separated: where, what, details.
  std::vector<std::string> breaches;
};

// false (with a UTF-8 message) when the data file cannot be read at all.
bool InspectFileBlock(FileSystem& fs, const std::string& name, BlockImage& image, std::string& message);

// UTF-8, tab-separated, one item a line.
void DumpFileBlock(const BlockImage& image, std::ostream& out);

// A key as a printable UTF-8 field: cp1252 converted, tabs, line breaks and other controls
// escaped.
std::string KeyField(const std::string& key);

}  // namespace ligora::store
