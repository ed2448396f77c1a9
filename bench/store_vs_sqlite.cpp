// The record store against SQLite on the same workload, durable change for durable change:
// every AddRec, AddKey, DeleteKey and DeleteRec is one transaction in SQLite too
// (journal_mode=DELETE, synchronous=FULL). Then the same adds, 4 800 of them, as one transaction
// in each. Prints seconds per phase and the ratio store/SQLite.
//
//   bench_store_vs_sqlite [RECORDS] [FOLDER]     (default 20000 records, a folder in /tmp)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "store/Isam.h"

#ifdef __has_include
#if __has_include(<sqlite3.h>)
#include <sqlite3.h>
// Defined only when the SQLite header is found; without it RunSqlite is not compiled and only the
// store figures print.
#define HAVE_SQLITE 1
#endif
#endif

namespace {

using Clock = std::chrono::steady_clock;
constexpr int32_t kRecLen = 64;
// Matches KeyOf: "K" plus 11 zero-padded digits is 12 characters; for example, KeyOf(42) is
// "K00000000042".
constexpr int kKeyLen = 12;
constexpr int kWalks = 10;  // full walks, so the phase is long enough to time

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

[[noreturn]] void Die(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::exit(1);
}

constexpr size_t kBatch = 4800;  // records added in one transaction

// Seconds for each phase of one engine; checksum adds up what was read, and main requires both
// engines to reach the same sum.
struct Phases {
  double add = 0, lookup = 0, walk = 0, remove = 0, batch = 0;
  long checksum = 0;
};

std::string KeyOf(uint32_t v) {
  char b[16];
  // A uint32_t has at most 10 digits, so %011u always gives exactly 11, and the 16-byte buffer
  // holds the 12 characters and the terminator.
  std::snprintf(b, sizeof b, "K%011u", v);
  return b;
}

Phases RunStore(const std::string& dir, const std::vector<std::string>& keys, const std::vector<size_t>& lookupOrder) {
  using namespace ligora::store;
  Phases p;
  Isam isam;
  // The BUFS environment variable sets the number passed to InitIsam (default 200). Text that is
  // not a number gives 0.
  if (!isam.InitIsam({}, std::getenv("BUFS") ? std::atoi(std::getenv("BUFS")) : 200)) Die("InitIsam");
  const std::string name = dir + "/bench";
  isam.CreateFileBlock(name, kRecLen, {{kKeyLen, false}});
  FileBlock* b = isam.OpenFileBlock(name);
  if (!b) Die("OpenFileBlock " + std::to_string(isam.IsamError()));
  std::vector<int32_t> refs(keys.size());
  std::string rec(kRecLen, '\0');

  auto t = Clock::now();
  for (size_t i = 0; i < keys.size(); ++i) {
    // The text starts at offset 4 and is cut to the 60 bytes left; the first four bytes stay zero.
    std::snprintf(rec.data() + 4, kRecLen - 4, "record %zu", i);
    refs[i] = isam.AddRec(b, rec.data());
    // Key 1 is the only key of the block; its reference is what AddRec returned.
    isam.AddKey(b, 1, refs[i], keys[i]);
    if (!isam.IsamSucceeded()) Die("add " + std::to_string(isam.IsamError()));
  }
  p.add = Seconds(t);

  t = Clock::now();
  // Lookups follow the shuffled order, not insertion order. Each must find the reference stored at
  // add time, or the run stops.
  for (size_t i : lookupOrder) {
    int32_t ref = 0;
    isam.FindKey(b, 1, ref, keys[i]);
    isam.GetRec(b, ref, rec.data());
    if (!isam.IsamSucceeded() || ref != refs[i]) Die("lookup");
    p.checksum += rec[4];
  }
  p.lookup = Seconds(t);

  t = Clock::now();
  for (int w = 0; w < kWalks; ++w) {
    // ClearKey restarts the walk at the start of key 1; NextKey then runs until it fails, and each
    // pass must visit every key.
    isam.ClearKey(b, 1);
    int32_t ref = 0;
    std::string key;
    size_t n = 0;
    for (;;) {
      isam.NextKey(b, 1, ref, key);
      if (!isam.IsamSucceeded()) break;
      p.checksum += ref;
      ++n;
    }
    if (n != keys.size()) Die("walk");
  }
  p.walk = Seconds(t);

  t = Clock::now();
  for (size_t i = 0; i < keys.size(); i += 2) {
    isam.DeleteKey(b, 1, refs[i], keys[i]);
    isam.DeleteRec(b, refs[i]);
    if (!isam.IsamSucceeded()) Die("delete " + std::to_string(isam.IsamError()));
  }
  p.remove = Seconds(t);
  isam.CloseFileBlock(b);

  // A new block, filled in one transaction.
  const std::string batchName = dir + "/batch";
  // A second, empty block, so the batch adds are not timed against a tree already holding keys.
  isam.CreateFileBlock(batchName, kRecLen, {{kKeyLen, false}});
  b = isam.OpenFileBlock(batchName);
  if (!b) Die("OpenFileBlock " + std::to_string(isam.IsamError()));
  t = Clock::now();
  {
    // All adds until Commit are one durable change; a failure inside ends the program before
    // Commit.
    Transaction tx(isam);
    for (size_t i = 0; i < std::min(kBatch, keys.size()); ++i) {
      std::snprintf(rec.data() + 4, kRecLen - 4, "record %zu", i);
      isam.AddKey(b, 1, isam.AddRec(b, rec.data()), keys[i]);
      if (!isam.IsamSucceeded()) Die("batch add " + std::to_string(isam.IsamError()));
    }
    if (!tx.Commit()) Die("batch commit " + std::to_string(isam.IsamError()));
  }
  p.batch = Seconds(t);
  isam.CloseFileBlock(b);
  return p;
}

#ifdef HAVE_SQLITE
// Any failing statement ends the program with the SQL text and SQLite's message.
void Exec(sqlite3* db, const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) Die(std::string(sql) + ": " + (err ? err : "?"));
}

sqlite3_stmt* Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) Die(sqlite3_errmsg(db));
  return s;
}

// Ends the program when the step gives a code other than want, so each caller states the result it
// expects.
void Step(sqlite3_stmt* s, int want) {
  int rc = sqlite3_step(s);
  if (rc != want) Die("step " + std::to_string(rc));
}

Phases RunSqlite(const std::string& dir, const std::vector<std::string>& keys, const std::vector<size_t>& lookupOrder) {
  Phases p;
  sqlite3* db = nullptr;
  if (sqlite3_open((dir + "/bench.sqlite").c_str(), &db) != SQLITE_OK) Die("sqlite3_open");
  Exec(db, "PRAGMA journal_mode=DELETE");
  Exec(db, "PRAGMA synchronous=FULL");
  // A table of records and an index-organised table of (key, record number): the same two
  // structures as the store's data file and its index.
  Exec(db, "CREATE TABLE recs(n INTEGER PRIMARY KEY, data BLOB)");
  // Keyed on k alone, so the table is ordered by key like the store's index, which is what the
  // walk reads in order.
  Exec(db, "CREATE TABLE keys(k TEXT NOT NULL, ref INTEGER NOT NULL, PRIMARY KEY(k)) WITHOUT ROWID");
  sqlite3_stmt* addRec = Prepare(db, "INSERT INTO recs(data) VALUES(?)");
  sqlite3_stmt* addKey = Prepare(db, "INSERT INTO keys(k, ref) VALUES(?, ?)");
  sqlite3_stmt* find = Prepare(db, "SELECT r.n, r.data FROM keys k JOIN recs r ON r.n = k.ref WHERE k.k = ?");
  sqlite3_stmt* walk = Prepare(db, "SELECT k, ref FROM keys ORDER BY k");
  sqlite3_stmt* delKey = Prepare(db, "DELETE FROM keys WHERE k = ? AND ref = ?");
  sqlite3_stmt* delRec = Prepare(db, "DELETE FROM recs WHERE n = ?");
  // SQLite row numbers are 64-bit, unlike the store's int32_t references.
  std::vector<int64_t> refs(keys.size());
  std::string rec(kRecLen, '\0');

  // Each statement outside BEGIN/COMMIT is its own transaction.
  auto t = Clock::now();
  for (size_t i = 0; i < keys.size(); ++i) {
    std::snprintf(rec.data() + 4, kRecLen - 4, "record %zu", i);
    // SQLITE_STATIC means SQLite does not copy the bytes, so rec and keys[i] must stay unchanged
    // until the step runs; each is rewritten only after its step.
    sqlite3_bind_blob(addRec, 1, rec.data(), kRecLen, SQLITE_STATIC);
    Step(addRec, SQLITE_DONE);
    sqlite3_reset(addRec);
    // Read right after the recs insert, so it is that record's row number, stored as the key's
    // ref.
    refs[i] = sqlite3_last_insert_rowid(db);
    sqlite3_bind_text(addKey, 1, keys[i].data(), static_cast<int>(keys[i].size()), SQLITE_STATIC);
    sqlite3_bind_int64(addKey, 2, refs[i]);
    Step(addKey, SQLITE_DONE);
    sqlite3_reset(addKey);
  }
  p.add = Seconds(t);

  t = Clock::now();
  for (size_t i : lookupOrder) {
    sqlite3_bind_text(find, 1, keys[i].data(), static_cast<int>(keys[i].size()), SQLITE_STATIC);
    Step(find, SQLITE_ROW);
    if (sqlite3_column_int64(find, 0) != refs[i]) Die("sqlite lookup");
    // The blob pointer is read before sqlite3_reset, which ends its validity.
    p.checksum += static_cast<const char*>(sqlite3_column_blob(find, 1))[4];
    sqlite3_reset(find);
  }
  p.lookup = Seconds(t);

  t = Clock::now();
  for (int w = 0; w < kWalks; ++w) {
    size_t n = 0;
    while (sqlite3_step(walk) == SQLITE_ROW) {
      p.checksum += sqlite3_column_int64(walk, 1);
      ++n;
    }
    // The reset lets the same statement walk again from the first key.
    sqlite3_reset(walk);
    if (n != keys.size()) Die("sqlite walk");
  }
  p.walk = Seconds(t);

  t = Clock::now();
  for (size_t i = 0; i < keys.size(); i += 2) {
    sqlite3_bind_text(delKey, 1, keys[i].data(), static_cast<int>(keys[i].size()), SQLITE_STATIC);
    sqlite3_bind_int64(delKey, 2, refs[i]);
    Step(delKey, SQLITE_DONE);
    sqlite3_reset(delKey);
    sqlite3_bind_int64(delRec, 1, refs[i]);
    Step(delRec, SQLITE_DONE);
    sqlite3_reset(delRec);
  }
  p.remove = Seconds(t);

  // New tables for the batch, like the store's new block.
  Exec(db, "CREATE TABLE recs2(n INTEGER PRIMARY KEY, data BLOB)");
  Exec(db, "CREATE TABLE keys2(k TEXT NOT NULL, ref INTEGER NOT NULL, PRIMARY KEY(k)) WITHOUT ROWID");
  sqlite3_stmt* addRec2 = Prepare(db, "INSERT INTO recs2(data) VALUES(?)");
  sqlite3_stmt* addKey2 = Prepare(db, "INSERT INTO keys2(k, ref) VALUES(?, ?)");
  t = Clock::now();
  // BEGIN and COMMIT make all the adds below one transaction.
  Exec(db, "BEGIN");
  for (size_t i = 0; i < std::min(kBatch, keys.size()); ++i) {
    std::snprintf(rec.data() + 4, kRecLen - 4, "record %zu", i);
    sqlite3_bind_blob(addRec2, 1, rec.data(), kRecLen, SQLITE_STATIC);
    Step(addRec2, SQLITE_DONE);
    sqlite3_reset(addRec2);
    sqlite3_bind_text(addKey2, 1, keys[i].data(), static_cast<int>(keys[i].size()), SQLITE_STATIC);
    sqlite3_bind_int64(addKey2, 2, sqlite3_last_insert_rowid(db));
    Step(addKey2, SQLITE_DONE);
    sqlite3_reset(addKey2);
  }
  Exec(db, "COMMIT");
  p.batch = Seconds(t);
  // Each statement is finalized before the database is closed.
  for (auto* s : {addRec, addKey, find, walk, delKey, delRec, addRec2, addKey2}) sqlite3_finalize(s);
  sqlite3_close(db);
  return p;
}
#endif

void Row(const char* phase, long changes, double store, double sqlite) {
  // A SQLite time of 0, as when SQLite is not built in, prints ratio 0.
  std::printf("%-34s %8ld %10.3f %10.3f %8.2f\n", phase, changes, store, sqlite, sqlite > 0 ? store / sqlite : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
  // atoi gives 0 for text that is not a number.
  const int n = argc > 1 ? std::atoi(argv[1]) : 20000;
  std::string dir;
  if (argc > 2) {
    dir = argv[2];
  } else {
    std::string tmpl = (std::filesystem::temp_directory_path() / "ligora-bench-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so the string holds the new folder's name.
    if (!mkdtemp(tmpl.data())) Die("mkdtemp");
    dir = tmpl;
  }
  // Keys in random order, so inserts and deletes land all over the tree.
  std::mt19937 rng(42);
  std::vector<std::string> keys;
  std::vector<uint32_t> values(static_cast<size_t>(n));
  // The product is unsigned 32-bit, so it wraps before the remainder is taken.
  for (int i = 0; i < n; ++i) values[static_cast<size_t>(i)] = static_cast<uint32_t>(i) * 2654435761u % 4000000007u;
  // The fixed seed 42 gives the same keys and order on each run of the same build.
  std::shuffle(values.begin(), values.end(), rng);
  for (uint32_t v : values) keys.push_back(KeyOf(v));
  // A second shuffle gives a lookup order different from the insert order; both engines get the
  // same keys and order.
  std::vector<size_t> order(keys.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), rng);

  std::printf("%d records, one key each (key length %d, record length %d), folder %s\n", n, kKeyLen, kRecLen,
              dir.c_str());
  Phases s = RunStore(dir, keys, order);
#ifdef HAVE_SQLITE
  Phases q = RunSqlite(dir, keys, order);
  if (s.checksum != q.checksum) Die("the two runs read different data");
  std::printf("SQLite %s, journal_mode=DELETE, synchronous=FULL, one transaction per change\n\n", sqlite3_libversion());
#else
  // Left at zero, so every SQLite column and ratio prints 0.
  Phases q;
  std::printf("SQLite not available: store figures only\n\n");
#endif
  std::printf("%-34s %8s %10s %10s %8s\n", "phase", "changes", "store s", "sqlite s", "ratio");
  // Each add is two changes, a record and a key.
  Row("add (AddRec + AddKey)", 2L * n, s.add, q.add);
  Row("exact lookups (FindKey + GetRec)", 0, s.lookup, q.lookup);
  Row("10 ordered walks (NextKey)", 0, s.walk, q.walk);
  Row("delete half (DeleteKey + DeleteRec)", 2L * ((n + 1) / 2), s.remove, q.remove);
  Row("add in one transaction", 2L * static_cast<long>(std::min<size_t>(kBatch, keys.size())), s.batch,
      q.batch);
  // Per change halves the add time, since each add is two changes; per lookup divides by n.
  std::printf("\nper change: add %.1f us store / %.1f us sqlite; per lookup: %.2f us / %.2f us\n",
              1e6 * s.add / (2.0 * n), 1e6 * q.add / (2.0 * n), 1e6 * s.lookup / n, 1e6 * q.lookup / n);
  // Only the folder made by mkdtemp is removed.
  if (argc <= 2) std::filesystem::remove_all(dir);
  return 0;
}
