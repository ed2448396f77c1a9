#pragma once
// Pick lists (TEPick): the user chooses one or several records of a file before a report, a
// display or a mailing. Init reads the file and runs the dialog at once; afterwards the
// caller asks OkExec, Antal, Alla, GetPickData, CheckPickStr and CheckPickItem.
#include <cstdint>
#include <string>
#include <vector>

#include "registers/Register.h"

namespace ligora::registers {

struct PickItem {
  std::string text;  // cp1252, at most 255 characters
  int32_t rec = 0;   // negative: offered preselected
};

// The pick dialog (TEPickForm) while it is shown: its lines, their selection and the
// "&Alla"/"&Ingen" switch. The window mirrors it; tests drive it directly.
class PickForm {
 public:
  struct Line {
    std::string text;
    size_t item = 0;  // position in the pick's item list
    bool selected = false;
  };

  PickForm(std::string title, bool multi, bool sort);

  void AddLine(const std::string& text, size_t item, bool selected);
  const std::vector<Line>& Lines() const { return lines_; }
  int Count() const { return static_cast<int>(lines_.size()); }
  bool Selected(int i) const { return LineSelected(lines_, i); }
  void SetSelected(int i, bool on) { SelectLine(lines_, i, on, multi_); }
  int SelCount() const { return SelectedCount(lines_); }

  // allbtn: all lines, then none, and so on.
  void AllClick();
  // True when the double click closes the dialog with OK (single-select only).
  bool DoubleClick();
  std::string AllCaption() const;  // "&Alla" or "&Ingen"
  bool AllEnabled() const { return multi_; }
  // The number selected right-aligned in 3 (left out when none), " [", the lines in 3, "]".
  std::string StatusText() const;

  const std::string& Title() const { return title_; }
  bool Multi() const { return multi_; }
  bool Sort() const { return sort_; }
  bool allSw = true;

 private:
  std::string title_;
  bool multi_;
  bool sort_;
  std::vector<Line> lines_;
};

// Shows a pick dialog modally. The desktop program shows TEPickForm; tests script it.
class PickRunner {
 public:
  virtual ~PickRunner() = default;
  // True when the dialog closed with OK; the selection is left in `form`.
  virtual bool Run(PickForm& form) = 0;
};

class TEPick {
 public:
  TEPick();
  virtual ~TEPick();
  TEPick(const TEPick&) = delete;
  TEPick& operator=(const TEPick&) = delete;

  // ---- Virtual operations, in slot order.
  virtual void Init(PickRunner* owner, const std::string& title, int32_t param, bool multi,
                    bool sorted);
  virtual int CheckPickItem(int32_t rec);
  virtual int32_t GetPickData(int i);
  virtual int CheckPickStr(const std::string& key);
  virtual void PickDlg();
  virtual bool Alla();
  virtual bool doTheFilter();
  virtual void InitTheListData();
  virtual std::string FormPickStr() = 0;
  virtual void FixtSelect(FixtRtnTypes FixtRtn, const std::string& sStri, int32_t& Rc, bool& Exst,
                          bool& FileEnd) = 0;

  bool OkExec() const { return OkExecute && Antal() > 0; }
  int Antal() const { return static_cast<int>(eitems.size()); }

  std::vector<PickItem> eitems;
  std::string xname;
  bool multi = false;
  bool sort = false;
  PickRunner* owner = nullptr;
  int32_t param = 0;
  bool OkExecute = false;
  int nitems = 0;
};

}  // namespace ligora::registers
