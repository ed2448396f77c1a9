/*
 * Turns the data state into what the main window shows: which menu items and tool buttons, by
 * object name, are enabled, the data panel text, and the competition menu slots. It also chooses
 * the window scale from the screen size or a stored value, and builds a few status texts.
 * StatusHistory keeps the newest status texts first, in a fixed number of panels.
 */
#include "shell/MainState.h"

#include <algorithm>
#include <cmath>

#include "common/Cp1252.h"
#include "common/Messages.h"
#include "common/TextUtils.h"

namespace ligora::shell {

MainStateView ComputeMainState(const MainStateInput& in) {
  const bool noFiles = !in.dataFilesExist;
  const bool noComp = !in.competitionOpen;
  // No team is possible without an open competition, so this also covers noComp.
  const bool noTeams = noComp || in.teamsUsed < 1;

  MainStateView v;
  for (const char* name : {"select", "new", "importera1", "importera", "xregister", "tbKopiera"})
    v.enabled[name] = !noFiles;
  for (const char* name : {"change", "tabellregler1", "exportera1", "freningen1", "tvlingar1",
                           "resultat3", "spelfrdela1", "kopiera1", "indexbygg1", "reparera1",
                           "delete", "register1", "visningar1", "rapporter1", "tbKlass", "tbLag"})
    v.enabled[name] = !noComp;
  for (const char* name : {"raderaallamedl", "medlemmar1", "lag1", "tbGame", "tbResultat"})
    v.enabled[name] = !noTeams;
  // These follow the same rule as the first group, enabled exactly when data files exist.
  for (const char* name : {"plusgiro", "postgiro", "bankgiro", "etikettregister"})
    v.enabled[name] = in.dataFilesExist;

  v.spelfrdelaChecked = in.competitionOpen && in.lottad;

  if (in.competitionOpen) {
    v.dataStatusText = ansi("Tävling: ") + in.competitionName;
    if (in.teamsUsed < 1) v.dataStatusText += " <inga lag inmatade>";
  } else if (in.dataFilesExist) {
    v.dataStatusText = ansi("<tävling ej vald/inmatad>");
  } else {
    v.dataStatusText = "<datafiler saknas>";
  }

  v.competitionSlots = in.competitionSlots;
  // Without data files, all ten slots become "vakant", disabled and unchecked, whatever the input
  // holds.
  if (noFiles) {
    for (auto& s : v.competitionSlots) s = {"vakant", false, false};
  }
  return v;
}

// For example, 1920×1080 gives min(3, 3) = 3, then 1.0, so 100. 3840×2160 gives min(7, 6) = 6, so
// 200. 1024×768 gives 1, then 0.33, raised to 1.0, so 100.
int DefaultFormScale(int screenWidth, int screenHeight) {
  const int s = std::min(screenWidth / 545, screenHeight / 312);
  const double d = std::max(s / 3.0, 1.0);
  return static_cast<int>(std::lround(d * 100));
}

// A stored value outside 100..300, for example 0, falls back to the default, capped at 300.
int ChooseFormScale(int stored, int screenWidth, int screenHeight) {
  if (stored >= 100 && stored <= 300) return stored;
  return std::min(DefaultFormScale(screenWidth, screenHeight), 300);
}

bool StatusHistory::push(const std::string& text) {
  if (text.empty()) return false;
  // Each older text moves down one panel and the last one drops out. With three panels, pushing
  // "c" onto ["b", "a", "z"] gives ["c", "b", "a"].
  for (size_t i = texts_.size() - 1; i > 0; --i) texts_[i] = texts_[i - 1];
  texts_[0] = Cut(text, kMyMsgMax);
  return true;
}

std::string RecordSizesText() {
  return "1a=" + IntToStrS(2233, 3) + " 2=" + IntToStrS(562, 3) + " 3a=" + IntToStrS(11665, 3) +
         " 4=" + IntToStrS(863, 3) + " 5=" + IntToStrS(966, 3) + " 6=" + IntToStrS(322, 3) +
         " 7=" + IntToStrS(9, 3);
}

// Codes 0, 2, 3 and 11 have their own text. Any other code, including 5, reports "okänt fel
// nummer" followed by the number.
std::string EditorStartFailedText(int code) {
  std::string reason;
  switch (code) {
    case 0: reason = "The system is out of memory or resources."; break;
    case 2: reason = "The specified file was not found."; break;
    case 3: reason = "The specified path was not found."; break;
    case 11: reason = "The .EXE file is invalid (non-Win32 .EXE or error in .EXE image)."; break;
    default: reason = ansi("okänt fel nummer ") + IntToStrS(code, 3); break;
  }
  return "winexecfel: " + reason + "\"notepad\"";
}

}  // namespace ligora::shell
