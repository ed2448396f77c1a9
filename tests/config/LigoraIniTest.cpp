// ligora.ini beside the settings file: defaults for whatever is missing or damaged, a round
// trip that keeps the lines it does not own, and a write that fails leaving the old file.
#include <gtest/gtest.h>

#include "config/LigoraIni.h"
#include "config/SettingsPaths.h"
#include "support/TempDir.h"
#include "support/store/FaultFileSystem.h"

namespace ligora::config {
namespace {

using test::ReadFileBytes;
using test::WriteFileBytes;

TEST(LigoraIni, DefaultsWhenMissingOrDamaged) {
  test::TempDir tmp;
  // The ini file sits in the same folder as the settings file.
  const auto file = LigoraIni::PathIn(SettingsPaths::Under(tmp.path()));
  EXPECT_EQ(file.parent_path(), SettingsPaths::Under(tmp.path()).file.parent_path());
  // A missing file gives the default.
  EXPECT_EQ(LigoraIni::Load(file).calendarMinutes(), kDefaultCalendarMinutes);
  std::filesystem::create_directories(file.parent_path());
  // Values from 1 to 1440 are accepted, with spaces and CRLF trimmed. Anything else falls back to
  // the default, 90 here: zero, negative, suffixed, empty, overflowing, commented out, followed by
  // binary bytes, or missing the '='. When the key repeats, the last line wins.
  const std::pair<std::string, int> cases[] = {
      {"kalender_minuter=45\n", 45},
      {"  kalender_minuter = 120 \r\n", 120},
      {"kalender_minuter=1440", 1440},
      {"kalender_minuter=1441\n", 90},
      {"kalender_minuter=0\n", 90},
      {"kalender_minuter=-30\n", 90},
      {"kalender_minuter=45min\n", 90},
      {"kalender_minuter=\n", 90},
      {"kalender_minuter=99999999999999999999\n", 90},
      {"# kalender_minuter=45\n", 90},
      {"kalender_minuter=30\nkalender_minuter=60\n", 60},        // the last line holds
      {std::string("kalender_minuter=45\n\0\x01\xff", 23), 90},  // not a text file
      {"kalender_minuter", 90},
  };
  for (const auto& [text, minutes] : cases) {
    WriteFileBytes(file, text);
    EXPECT_EQ(LigoraIni::Load(file).calendarMinutes(), minutes) << text;
  }
}

TEST(LigoraIni, RoundTripKeepsOtherLines) {
  test::TempDir tmp;
  const auto file = LigoraIni::PathIn(SettingsPaths::Under(tmp.path()));
  LigoraIni fresh = LigoraIni::Load(file);
  // Out-of-range values are refused and not stored.
  EXPECT_FALSE(fresh.setCalendarMinutes(0));
  EXPECT_FALSE(fresh.setCalendarMinutes(1441));
  ASSERT_TRUE(fresh.setCalendarMinutes(75));
  // Save returns 0 on success and an error code otherwise.
  ASSERT_EQ(fresh.Save(file), 0);  // makes the folder too
  EXPECT_EQ(LigoraIni::Load(file).calendarMinutes(), 75);

  WriteFileBytes(file, "; remark\nframtida=ja\nkalender_minuter=30\nkalender_minuter=40\n");
  LigoraIni ini = LigoraIni::Load(file);
  ASSERT_TRUE(ini.setCalendarMinutes(50));
  ASSERT_EQ(ini.Save(file), 0);
  // Comments and unknown keys stay in place, and the repeated key becomes a single line where the
  // first one stood.
  EXPECT_EQ(ReadFileBytes(file), "; remark\nframtida=ja\nkalender_minuter=50\n");
  // No temporary file is left behind after a successful save.
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
}

// The website's folder (one line whatever its name holds) and the leaders' tick, off unless
// stored as 1.
TEST(LigoraIni, WebsiteFolderAndLeaders) {
  test::TempDir tmp;
  const auto file = LigoraIni::PathIn(SettingsPaths::Under(tmp.path()));
  LigoraIni ini = LigoraIni::Load(file);
  EXPECT_EQ(ini.publishFolder(), "");
  EXPECT_FALSE(ini.publishLeaders());
  // Line breaks in the folder are saved as spaces, so its text cannot add keys. The leaders' tick
  // stays off even though the folder text contains "webbplats_ledare=1".
  ini.setPublishFolder("/hem/Åsa/webb\nplats=1\nwebbplats_ledare=1");
  ini.setPublishLeaders(false);
  ASSERT_EQ(ini.Save(file), 0);
  const LigoraIni back = LigoraIni::Load(file);
  EXPECT_EQ(back.publishFolder(), "/hem/Åsa/webb plats=1 webbplats_ledare=1");
  EXPECT_FALSE(back.publishLeaders());
  // Only "1" turns the tick on.
  for (const auto& [text, on] :
       std::initializer_list<std::pair<const char*, bool>>{{"webbplats_ledare=1\n", true},
                                                           {"webbplats_ledare=ja\n", false},
                                                           {"webbplats_ledare=0\n", false}}) {
    WriteFileBytes(file, text);
    EXPECT_EQ(LigoraIni::Load(file).publishLeaders(), on) << text;
  }
}

TEST(LigoraIni, AFailedWriteLeavesTheOldFile) {
  test::TempDir tmp;
  const auto file = tmp / "ligora.ini";
  WriteFileBytes(file, "kalender_minuter=30\n");
  // The first write, sync or move fails with ENOSPC. Save returns that code, and the old file is
  // left intact with no temporary file beside it.
  for (auto op : {store::FaultFileSystem::Write, store::FaultFileSystem::Sync,
                  store::FaultFileSystem::Move}) {
    store::FaultFileSystem fs(store::RealFileSystem());
    fs.FailNth(op, 1, ENOSPC);
    LigoraIni ini = LigoraIni::Load(file);
    ini.setCalendarMinutes(60);
    EXPECT_EQ(ini.Save(file, fs), ENOSPC) << op;
    EXPECT_EQ(ReadFileBytes(file), "kalender_minuter=30\n") << op;
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp")) << op;
  }
}

}  // namespace
}  // namespace ligora::config
