/*
 * Tests the main window's pure helpers and the single-instance lock. ComputeMainState maps a
 * MainStateInput to a view: a status text, an enabled flag per command name, the competition slot
 * captions and the spelfördela check mark. Its three data states are no data files, data files
 * without a competition, and an open competition with or without teams. ChooseFormScale picks a
 * form scale from a stored value and the screen size. StatusHistory keeps recent status texts
 * newest first. The fixed texts are checked as they are, and a second SingleInstance is refused
 * while the first holds its lock.
 */
#include <gtest/gtest.h>

#include "common/Cp1252.h"
#include "shell/MainState.h"
#include "shell/SingleInstance.h"

namespace ligora::shell {
namespace {

TEST(MainState, ThreeDataStates) {
  MainStateInput in;
  // Every slot starts filled and enabled, so the "vakant", disabled slots below must come from the
  // missing data files, not from the input.
  for (auto& s : in.competitionSlots) s = {"x", true, true};
  // No data files.
  MainStateView v = ComputeMainState(in);
  // This text is plain ASCII, so it is compared without the cp1252 conversion used later.
  EXPECT_EQ(v.dataStatusText, "<datafiler saknas>");
  for (const char* n : {"select", "new", "importera1", "xregister", "tbKopiera", "change", "tbKlass",
                        "raderaallamedl", "tbGame", "plusgiro", "etikettregister"})
    EXPECT_FALSE(v.enabled.at(n)) << n;
  for (const auto& s : v.competitionSlots) {
    EXPECT_EQ(s.caption, "vakant");
    EXPECT_FALSE(s.enabled);
  }

  // Data files, no competition.
  in.dataFilesExist = true;
  v = ComputeMainState(in);
  EXPECT_EQ(cp1252ToUtf8(v.dataStatusText), "<tävling ej vald/inmatad>");
  for (const char* n : {"select", "new", "importera", "xregister", "tbKopiera", "bankgiro"})
    EXPECT_TRUE(v.enabled.at(n)) << n;
  for (const char* n : {"change", "delete", "register1", "rapporter1", "tbLag", "lag1"})
    EXPECT_FALSE(v.enabled.at(n)) << n;
  EXPECT_EQ(v.competitionSlots[0].caption, "x");

  // Competition open without teams, then with teams and drawn.
  in.competitionOpen = true;
  // competitionName is held in cp1252; ansi converts the UTF-8 literal into that form.
  in.competitionName = ansi("Korpen 2024");
  // lottad alone sets spelfrdelaChecked, even with no teams entered.
  in.lottad = true;
  v = ComputeMainState(in);
  EXPECT_EQ(cp1252ToUtf8(v.dataStatusText), "Tävling: Korpen 2024 <inga lag inmatade>");
  EXPECT_TRUE(v.enabled.at("change"));
  EXPECT_TRUE(v.enabled.at("tbKlass"));
  for (const char* n : {"raderaallamedl", "medlemmar1", "lag1", "tbGame", "tbResultat"})
    EXPECT_FALSE(v.enabled.at(n)) << n;
  EXPECT_TRUE(v.spelfrdelaChecked);

  // With teams in use, the "<inga lag inmatade>" suffix goes and the team-dependent commands turn
  // on.
  in.teamsUsed = 4;
  v = ComputeMainState(in);
  EXPECT_EQ(cp1252ToUtf8(v.dataStatusText), "Tävling: Korpen 2024");
  for (const char* n : {"raderaallamedl", "medlemmar1", "lag1", "tbGame", "tbResultat"})
    EXPECT_TRUE(v.enabled.at(n)) << n;
}

TEST(MainState, FormScale) {
  struct Case {
    int stored, w, h, want;
  } cases[] = {
      {1, 1920, 1080, 100}, {1, 3840, 2160, 200}, {99, 1920, 1080, 100}, {310, 3840, 2160, 200},
      {150, 3840, 2160, 150}, {300, 800, 600, 300}, {0, 800, 600, 100}, {1, 2560, 1440, 133},
  };
  // Stored 150 and 300 are kept. Stored 0, 1, 99 and 310 give way to the screen: 1920×1080 gives
  // 100, 3840×2160 gives 200, 2560×1440 gives 133 and 800×600 gives 100.
  for (const auto& c : cases) EXPECT_EQ(ChooseFormScale(c.stored, c.w, c.h), c.want) << c.w;
}

TEST(MainState, StatusHistoryKeepsNewestLeft) {
  StatusHistory h;
  // An empty text is refused and is not recorded; "ett" later ends in panel 2, after the empty
  // push.
  EXPECT_FALSE(h.push(""));
  h.push("ett");
  h.push("");
  h.push("två");
  h.push("tre");
  EXPECT_EQ(h.panel(0), "tre");
  EXPECT_EQ(h.panel(1), "två");
  EXPECT_EQ(h.panel(2), "ett");
  h.push(std::string(200, 'x'));
  // A 200-character text is kept as its first 160.
  EXPECT_EQ(h.panel(0).size(), 160u);
}

TEST(MainState, FixedTexts) {
  EXPECT_EQ(RecordSizesText(), "1a=2233 2=562 3a=11665 4=863 5=966 6=322 7=  9");
  EXPECT_EQ(EditorStartFailedText(2), "winexecfel: The specified file was not found.\"notepad\"");
  // Code 5 has no known reason, so the text shows the number itself, padded with spaces.
  EXPECT_EQ(cp1252ToUtf8(EditorStartFailedText(5)), "winexecfel: okänt fel nummer   5\"notepad\"");
}

TEST(SingleInstance, SecondHolderIsRefused) {
  SingleInstance first;
  EXPECT_FALSE(first.alreadyRunning());
  // flock locks belong to the open file description, so a second open in the same process
  // sees the lock just as another process would.
  SingleInstance second;
  EXPECT_TRUE(second.alreadyRunning());
}

}  // namespace
}  // namespace ligora::shell
