#pragma once
// Runs a change to files under the crash model of MemFileSystem: a crash at every event of the
// change (every write, truncation, sync, creation, removal and rename), each with many drawn
// outcomes, and after it returned. A crash before the change returned must leave the state
// before or after it (or one the case also allows); a crash after it returned successfully
// must leave the state after it.
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "store/FileSystem.h"
#include "support/store/FaultFileSystem.h"
#include "support/store/MemFileSystem.h"

namespace ligora::test {

struct CrashCase {
  std::string what;
  // The change; true when it reported success. It may arm faults of its own on fs.
  std::function<bool(store::FaultFileSystem& fs)> run;
  // What a reader finds on the disk a crash left, after whatever recovery opening does: a
  // text that is equal for equal states.
  std::function<std::string(store::MemFileSystem& disk)> recover;
  // Further states a crash before the change returned may leave.
  std::function<bool(const std::string& state)> alsoAllowed;
};

struct CrashResult {
  long events = 0;                    // of the clean run
  std::vector<std::string> syncs;     // what the clean run synced, in order
  std::vector<bool> syncWork;         // which of them had anything to make durable (skipSync 0)
  std::vector<std::string> breaches;  // the first few
  long breachCount = 0;
  long runs = 0;
};

// Outcomes drawn per crash point: LIGORA_CRASH_SEEDS, else `normal`. Seeds 0 (nothing unsynced
// survives) and 1 (all of it does) are always among them.
inline int CrashSeeds(int normal) {
  const char* v = std::getenv("LIGORA_CRASH_SEEDS");
  int n = v ? std::atoi(v) : 0;
  return n >= 2 ? n : normal;
}

// From the files in mem (made durable first) runs the case once cleanly, then crashes it at every
// event; skipSync (1-based, 0 none) makes that sync of every run a no-op. mem is left as the
// clean run left it, made durable.
inline CrashResult CheckCrashes(store::MemFileSystem& mem, const CrashCase& c, int seeds,
                                long skipSync = 0) {
  CrashResult r;
  mem.MarkAllDurable();
  const store::MemFileSystem::Image start = mem.Snapshot();
  auto stateOf = [&](const store::MemFileSystem::Image& image) {
    store::MemFileSystem disk;
    disk.Restore(image);
    return c.recover(disk);
  };
  const std::string before = stateOf(start);
  auto breach = [&](const std::string& text) {
    if (r.breachCount++ < 5) r.breaches.push_back(c.what + ": " + text);
  };

  store::FaultFileSystem fault(mem);
  fault.Clear();
  if (skipSync) fault.SkipSync(skipSync);
  mem.ClearSyncRecord();
  const bool ok = c.run(fault);
  r.events = fault.Events();
  r.syncs = fault.SyncLog();
  r.syncWork = mem.SyncsWithWork();
  const std::string after = stateOf(mem.Snapshot());
  // A change that returned success must survive any crash from here on.
  for (int s = 0; s < seeds; ++s) {
    const std::string state = stateOf(mem.CrashImage(static_cast<uint64_t>(s)));
    ++r.runs;
    if (ok && state != after)
      breach("returned, then crash (seed " + std::to_string(s) +
             ") lost it: " + state.substr(0, 200));
  }
  const store::MemFileSystem::Image end = mem.Snapshot();

  for (long k = 0; k < r.events; ++k) {
    mem.Restore(start);
    fault.Clear();
    fault.CrashAt(k);
    if (skipSync) fault.SkipSync(skipSync);
    c.run(fault);
    for (int s = 0; s < seeds; ++s) {
      const std::string state = stateOf(mem.CrashImage(static_cast<uint64_t>(s)));
      ++r.runs;
      if (state != before && state != after && !(c.alsoAllowed && c.alsoAllowed(state)))
        breach("crash at event " + std::to_string(k) + " seed " + std::to_string(s) + ": " +
               state.substr(0, 200));
    }
  }
  mem.Restore(end);
  return r;
}

}  // namespace ligora::test
