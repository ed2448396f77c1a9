#pragma once
// Which commands of the main window are enabled, and what the data panel says, in each of the
// three data states: no data files, data files but no competition open, a competition open.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ligora::shell {

// The main window's caption; exports name it as their creator.
inline constexpr char kMainWindowCaption[] = "LigoRW64.2024 240416";

struct CompetitionSlot {
  std::string caption;  // cp1252: a competition name, "vakant" or "raderad"
  bool enabled = false;
  bool checked = false;
};

struct MainStateInput {
  bool dataFilesExist = false;
  bool competitionOpen = false;
  int32_t teamsUsed = 0;           // UsedRecs of the open competition's team file
  bool lottad = false;             // the open competition's schedule has been drawn
  std::string competitionName;     // Tvl of the open competition, cp1252
  std::array<CompetitionSlot, 10> competitionSlots;
};

struct MainStateView {
  std::map<std::string, bool> enabled;  // by object name of menu item or tool button
  bool spelfrdelaChecked = false;
  std::string dataStatusText;  // cp1252
  std::array<CompetitionSlot, 10> competitionSlots;
};

MainStateView ComputeMainState(const MainStateInput& in);

// The default window scale for a screen of this logical size: min(w div 545, h div 312) / 3
// in hundreds, at least 100. A stored scale of 100..300 is used instead.
int DefaultFormScale(int screenWidth, int screenHeight);
int ChooseFormScale(int stored, int screenWidth, int screenHeight);

// The status-bar history: newest text first; the panels show the last `panels` texts.
class StatusHistory {
 public:
  explicit StatusHistory(int panels = 3) : texts_(static_cast<size_t>(panels)) {}
  // Cut to 160 characters; an empty text changes nothing. Returns whether anything changed.
  bool push(const std::string& text);
  const std::string& panel(int i) const { return texts_.at(static_cast<size_t>(i)); }
  int panels() const { return static_cast<int>(texts_.size()); }

 private:
  std::vector<std::string> texts_;
};

// "1a=2233 2=562 ..." : the sizes of the league records, shown by "info".
std::string RecordSizesText();

// The status text when starting the text editor failed (errorCode as the platform reports).
std::string EditorStartFailedText(int errorCode);

}  // namespace ligora::shell
