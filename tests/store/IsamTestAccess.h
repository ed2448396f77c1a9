#pragma once
// The store's page cache for the crash tests: fewer page buffers than the store allows, so that a
// change outgrows the cache in a small tree and writes pages before it ends (with 8 buffers that
// takes an index of 4 levels).
#include "store/IsamImpl.h"

namespace ligora::store {
struct IsamTestAccess {
  static void ShrinkCache(Isam& isam, int buffers) { isam.impl_->cache.Allocate(buffers); }
};
}  // namespace ligora::store
