// The settings file under crashes and failing file calls: a write leaves the old settings or the
// new ones, never a mix or a short file; the reset of a file of the wrong size never loses the
// user's bytes; and when they cannot be saved aside the file is left alone.
#include <gtest/gtest.h>

#include <functional>
#include <iostream>

#include "common/Cp1252.h"
#include "config/Settings.h"
#include "support/CrashCheck.h"
#include "support/ScriptedUserPort.h"
#include "support/TempDir.h"
#include "support/store/FaultFileSystem.h"
#include "support/store/MemFileSystem.h"

namespace ligora::config {
namespace {

using store::FaultFileSystem;
using store::MemFileSystem;

class SettingsDurability : public ::testing::Test {
 protected:
  SettingsDurability() : paths(SettingsPaths::Under(tmp.path())) {
    file = paths.file.string();
    old = file + ".old";
  }

  // Reads the settings from fs, then runs change; true when everything reported success.
  bool RunSettings(store::FileSystem& fs, const std::function<bool(Settings&)>& change) {
    test::ScriptedUserPort port;
    Messages messages(port);
    Settings s(messages, paths, fs);
    s.Read(kProgramIndex);
    const bool ok = change(s);
    return ok && messages.myMsg().empty() &&
           (port.boxes.empty() || port.boxes[0].text.find("Nollst") != std::string::npos);
  }

  // The settings file and its copy aside, named by their bytes.
  std::string Look(MemFileSystem& disk, const std::string& user) const {
    auto name = [&](const std::string& p) {
      if (!disk.Exists(p)) return std::string("absent");
      const std::string b = disk.Contents(p);
      if (b == user) return std::string("the user's");
      return std::to_string(b.size()) + " bytes #" + std::to_string(std::hash<std::string>()(b));
    };
    return "file " + name(file) + ", old " + name(old);
  }

  test::CrashCase Case(const std::string& what, const std::string& user,
                       std::function<bool(Settings&)> change) {
    test::CrashCase c{what,
                      [this, change](FaultFileSystem& fs) { return RunSettings(fs, change); },
                      [this, user](MemFileSystem& disk) { return Look(disk, user); },
                      {}};
    // Saved aside, not yet replaced.
    if (!user.empty())
      c.alsoAllowed = [](const std::string& state) {
        return state == "file the user's, old the user's";
      };
    return c;
  }

  test::TempDir tmp;
  SettingsPaths paths;
  std::string file, old;
};

// Every write under every crash, and every sync of it shown to be needed.
TEST_F(SettingsDurability, ACrashLeavesTheOldSettingsOrTheNew) {
  MemFileSystem fresh;
  ASSERT_TRUE(RunSettings(fresh, [](Settings&) { return true; }));  // the defaults, written
  const MemFileSystem::Image defaults = fresh.Snapshot();
  ASSERT_EQ(defaults.at(file).size(), 318272u);
  std::string user(1000, '\0');
  for (size_t i = 0; i < user.size(); ++i) user[i] = static_cast<char>(i * 7);

  struct Row {
    test::CrashCase crash;
    MemFileSystem::Image start;
  } rows[] = {
      {Case("settings written at exit", "",
            [](Settings& s) {
              s.config().setCompetition(5);
              s.report().setFooter("ny fot");
              return s.Write();
            }),
       defaults},
      {Case("switching the label setting", "",
            [](Settings& s) {
              s.label().setCopies(7);
              return s.SwitchLabelSetting(4);
            }),
       defaults},
      {Case("a file of the wrong size reset to the defaults", user, [](Settings&) { return true; }),
       {{file, user}}},
  };
  // Whole files are renamed into place: a few outcomes per crash point tell all.
  const int seeds = test::CrashSeeds(6);
  const bool table = std::getenv("LIGORA_SYNC_TABLE") != nullptr;
  for (const Row& row : rows) {
    MemFileSystem mem;
    mem.Restore(row.start);
    const test::CrashResult clean = test::CheckCrashes(mem, row.crash, seeds);
    EXPECT_EQ(clean.breachCount, 0) << ::testing::PrintToString(clean.breaches);
    EXPECT_GT(clean.events, 3) << row.crash.what;
    for (size_t j = 1; j <= clean.syncs.size(); ++j) {
      if (!clean.syncWork[j - 1]) continue;
      mem.Restore(row.start);
      const test::CrashResult r = test::CheckCrashes(mem, row.crash, seeds, static_cast<long>(j));
      EXPECT_GT(r.breachCount, 0) << row.crash.what << ": sync " << j << " of "
                                  << clean.syncs[j - 1] << " can be left out and no crash notices";
      if (table)
        std::cout << row.crash.what << "\tsync " << j << "\t" << clean.syncs[j - 1] << "\t"
                  << (r.breaches.empty() ? "NOT CAUGHT" : r.breaches.front()) << "\n";
    }
  }
}

// The file of the wrong size cannot be saved aside: nothing is written over it, now or later,
// and the user is told so.
TEST_F(SettingsDurability, AFailedCopyAsideStopsTheReset) {
  const std::string user(5000, 'u');
  const FaultFileSystem::Op failing[] = {FaultFileSystem::Create, FaultFileSystem::Write,
                                         FaultFileSystem::Sync, FaultFileSystem::Move,
                                         FaultFileSystem::DirSync};
  for (FaultFileSystem::Op op : failing) {
    SCOPED_TRACE(op);
    MemFileSystem mem;
    mem.Restore({{file, user}});
    FaultFileSystem fault(mem);
    fault.FailNth(op, 1);
    test::ScriptedUserPort port;
    Messages messages(port);
    Settings s(messages, paths, fault);
    s.Read(kProgramIndex);
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].kind, BoxKind::Info);
    EXPECT_EQ(port.boxes[0].text, ("Versionskonflikt av konfigurationsfilen \"" + file +
                                   ansi("\" Kan ej spara en kopia (.old), filen lämnas orörd. "))
                                      .substr(0, 160));
    EXPECT_EQ(s.labelName(), "Laser 3x8");  // the defaults, in memory only
    EXPECT_FALSE(s.Write());
    EXPECT_FALSE(s.SwitchReportSetting(2));
    EXPECT_EQ(messages.myMsg(), "Kan ej skriva konfigurationsfilen \"" + file + "\"");
    EXPECT_EQ(mem.Contents(file), user);
    // No temporary left, and a copy only whole (its folder sync may be what failed).
    std::vector<std::string> names;
    mem.List(paths.settingsDir.string(), names);
    for (const auto& n : names) EXPECT_EQ(n.find(".tmp"), std::string::npos) << n;
    if (mem.Exists(old)) {
      EXPECT_EQ(mem.Contents(old), user);
    }
  }

  // On disk: a folder where the copy should go.
  test::WriteFileBytes(paths.file, user);
  std::filesystem::create_directories(old);
  test::ScriptedUserPort port;
  Messages messages(port);
  Settings s(messages, paths);
  s.Read(kProgramIndex);
  ASSERT_EQ(port.boxes.size(), 1u);
  EXPECT_NE(port.boxes[0].text.find("Kan ej spara en kopia"), std::string::npos);
  EXPECT_FALSE(s.Write());
  EXPECT_EQ(test::ReadFileBytes(paths.file), user);
}

}  // namespace
}  // namespace ligora::config
