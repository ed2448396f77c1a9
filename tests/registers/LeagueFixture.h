/*
 * Supplies register tests with scripted class and team editors and a fixture that opens one
 * competition over an in-memory file system. It also provides helpers that read register lines and
 * stored records. A test sets a script. The register then calls Run, which counts the call and
 * either cancels and returns 2 or hands the edit form to the script, whose return value becomes
 * the modal result.
 */
#pragma once
// An open competition on a temporary data directory, with edit forms that follow a script.
#include <gtest/gtest.h>

#include <functional>

#include "league/Check.h"
#include "league/LeagueEnv.h"
#include "registers/KlassRegister.h"
#include "registers/LagRegister.h"
#include "support/store/FaultFileSystem.h"
#include "support/store/MemFileSystem.h"

namespace ligora::registers::test {

struct ScriptedKlassEditor : KlassEditor {
  int Run(KlassEdit& edit) override {
    ++runs;
    if (!script) {
      edit.Cancel();
      return 2;
    }
    return script(edit);
  }
  std::function<int(KlassEdit&)> script;
  int runs = 0;
};

struct ScriptedLagEditor : LagEditor {
  int Run(LagEdit& edit) override {
    ++runs;
    if (!script) {
      edit.Cancel();
      return 2;
    }
    return script(edit);
  }
  std::function<int(LagEdit&)> script;
  int runs = 0;
};

struct LeagueFixture : ::testing::Test {
  store::MemFileSystem mem;           // the store's own tests cover real files
  store::FaultFileSystem files{mem};  // no faults unless a test asks for them
  // Members are built in declaration order, so mem comes before files and files before env; db
  // then refers into env.
  ligora::test::LeagueEnv env{files, "/data"};
  league::LeagueDb& db = env.db;

  void SetUp() override {
    env.start();
    env.createDataFiles();
    // The new competition must be number 1; the message left from creating it is cleared so tests
    // start with none pending.
    ASSERT_EQ(env.addCompetition("Korpen"), 1);
    env.messages.clearMyMsg();
  }
  // The league database's own consistency check: files, indexes and counters agree.
  void ExpectConsistent() {
    std::vector<std::string> breaches = league::CheckCompetition(db);
    // Converted to UTF-8 so a failure prints readable text.
    for (std::string& b : breaches) b = cp1252ToUtf8(b);
    EXPECT_TRUE(breaches.empty()) << ::testing::PrintToString(breaches);
  }
  std::vector<std::string> Lines(const TERegister& r) {
    std::vector<std::string> out;
    for (const RegLine& l : r.Lines()) out.push_back(cp1252ToUtf8(l.text));
    return out;
  }
  // Returns -1 when no line has that text.
  int Row(const TERegister& r, const std::string& utf8) {
    for (int i = 0; i < r.Count(); ++i)
      if (cp1252ToUtf8(r.Lines()[static_cast<size_t>(i)].text) == utf8) return i;
    return -1;
  }
  league::KlassRec StoredClass(int32_t n) {
    league::KlassRec k;
    // Reads record n into a local record rather than the database's current class record.
    db.isam().GetRec(db.block(league::FileKind::Klass), n, k.data());
    return k;
  }
  league::KVRec StoredTeam(int32_t n) {
    league::KVRec t;
    db.isam().GetRec(db.block(league::FileKind::KV), n, t.data());
    return t;
  }
  bool TeamKey(const std::string& snr, int32_t n) {
    int32_t r = 0;
    // True only if the lookup through index 1 of the team file succeeds and lands on record n.
    db.isam().FindKey(db.block(league::FileKind::KV), 1, r, snr);
    return db.isam().IsamSucceeded() && r == n;
  }
};

}  // namespace ligora::registers::test
