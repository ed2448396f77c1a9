#pragma once
// The generic register behind every register dialog (TERegFormDlg): a sorted list of the
// records of one file with add, change, delete and print. It knows no record type; a register
// derives from it and supplies the list line, the navigation over its file, the edit dialog
// and the store steps. The dialog window only mirrors the list and forwards clicks here.
//
// Edit protocol of a subclass's DoTheDialog:
//   1. create the edit form (it reads or fills the current record and keeps a copy);
//   2. DoTheDialogJob1(add, rec): a changed record's key is removed, so a new key can be
//      added afresh; when it cannot be (reported), the edit goes no further;
//   3. run the edit form, ret = 1 for OK;
//   4. DoTheDialogJob2(add, ix, ret, rec): on OK, or on any change, the current record is
//      stored and its key added again. A cancelled change therefore gets back its old key
//      (the edit form restored the record); a cancelled add stores nothing.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "common/Messages.h"

namespace ligora::print {
class ReportWriter;
}

namespace ligora::registers {

// Navigation requests of the registers and pick lists (values 0 to 6).
enum FixtRtnTypes : int { FindRtn = 0, FindRcRtn, NextRtn, SearchRtn, ClearRtn, RcRtn, PrevRtn };

// Leads a list line back to its record.
struct Ttherec {
  int32_t rec = 0;
  void Init(int32_t r) { rec = r; }
};

struct RegLine {
  std::string text;  // cp1252, at most 255 characters
  Ttherec therec;
  bool selected = false;
};

constexpr size_t kMaxLineLen = 255;

// Order of a sorted list box: letters compared without case (Swedish upper case), then by
// code unit, so the order is total and stable.
bool ListLess(const std::string& a, const std::string& b);

// Where `text` goes in lines (with a `text` each) kept in ListLess order: after its equals.
template <class Line>
auto ListPos(std::vector<Line>& lines, const std::string& text) {
  return std::upper_bound(lines.begin(), lines.end(), text,
                          [](const std::string& t, const Line& l) { return ListLess(t, l.text); });
}

// The selection of the register and pick lists' lines (a `selected` flag each).
template <class Line>
bool LineSelected(const std::vector<Line>& lines, int i) {
  return i >= 0 && static_cast<size_t>(i) < lines.size() && lines[static_cast<size_t>(i)].selected;
}
// In single-select mode selecting a line deselects the others.
template <class Line>
void SelectLine(std::vector<Line>& lines, int i, bool on, bool multi) {
  if (i < 0 || static_cast<size_t>(i) >= lines.size()) return;
  if (on && !multi)
    for (Line& l : lines) l.selected = false;
  lines[static_cast<size_t>(i)].selected = on;
}
template <class Line>
int SelectedCount(const std::vector<Line>& lines) {
  return static_cast<int>(
      std::count_if(lines.begin(), lines.end(), [](const Line& l) { return l.selected; }));
}

// Walks the file behind `owner`'s FixtSelect (a register or a pick) in key order: each(rc)
// for every record in use, with the record in its buffer.
template <class Owner, class Each>
void ForEachRecord(Owner& owner, Each each) {
  int32_t rc = 0;
  bool exst = false, fileEnd = false;
  owner.FixtSelect(ClearRtn, std::string(), rc, exst, fileEnd);
  fileEnd = false;
  // A damaged index could loop; a file never holds more records than this.
  for (int guard = 0; guard < 1000000; ++guard) {
    owner.FixtSelect(NextRtn, std::string(), rc, exst, fileEnd);
    if (fileEnd) break;
    if (exst) each(rc);
  }
}

// Where register listings are printed: the program's report writer on the current print
// setting. The desktop program supplies one; without it the print button does nothing.
class ReportHost {
 public:
  virtual ~ReportHost() = default;
  virtual std::string MainCaption() = 0;
  // Opens a report titled `title`; nullptr when the user or the printer declined.
  virtual print::ReportWriter* OpenReport(const std::string& title) = 0;
  // Closes what OpenReport opened (nothing when it declined).
  virtual void CloseReport() = 0;
};

// Runs a register's edit form: 1 when closed with OK, 2 when cancelled. The edit's Ok or
// Cancel has been called by then.
template <class Edit>
class Editor {
 public:
  virtual ~Editor() = default;
  virtual int Run(Edit& edit) = 0;
};

// Step 3 of DoTheDialog: 1 for OK; otherwise (no editor, or not OK) the edit is cancelled, 2.
template <class Edit>
int RunEdit(Editor<Edit>* editor, Edit& edit) {
  if (editor && editor->Run(edit) == 1) return 1;
  edit.Cancel();
  return 2;
}

class TERegister {
 public:
  explicit TERegister(Messages& messages);
  virtual ~TERegister();
  TERegister(const TERegister&) = delete;
  TERegister& operator=(const TERegister&) = delete;

  // ---- Virtual operations, in slot order.
  virtual bool EditEntry(bool add);                             // 1
  virtual bool EraseEntry();                                    // 2
  virtual std::string FormRegStr() = 0;                         // 3
  virtual bool CheckBeforeAdding();                             // 4 true: full
  virtual bool StartPrint();                                    // 5
  virtual void StopPrint();                                     // 6
  virtual std::string FormPrintStr();                           // 7
  virtual void DoThePrint(int position, int count);             // 8
  virtual bool CheckBeforeDeleting();                           // 9
  virtual void DoTheDialog(bool add, int ix, int32_t rec) = 0;  // 10
  virtual void FixtSelect(FixtRtnTypes FixtRtn, const std::string& sStri, int32_t& Rc, bool& Exst,
                          bool& FileEnd) = 0;               // 11
  virtual void PutRecSelect(int32_t dRec) = 0;              // 12
  virtual void AddRecSelect(bool recs, int32_t& dRec) = 0;  // 13
  virtual void DelRecSelect(FixtRtnTypes delRtn, const std::string& sStri, int32_t dRec,
                            bool recs) = 0;  // 14
  // The store's success flag after the last store call (the result of EraseEntry).
  virtual bool StoreSucceeded() { return true; }

  bool DoTheDialogJob1(bool add, int32_t rec);
  void DoTheDialogJob2(bool add, int ix, int ret, int32_t rec);

  // ---- What the dialog's controls do.
  void FillList();  // form creation: every record of the file, then the status
  void NewClick() { EditEntry(true); }
  void ChangeClick() { EditEntry(false); }
  void DeleteClick() { EraseEntry(); }
  void PrintClick();
  void ListClick();  // the counts: lines and selected lines

  // ---- The list (kept in line-text order) and its selection.
  const std::vector<RegLine>& Lines() const { return lines_; }
  int Count() const { return static_cast<int>(lines_.size()); }
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int i);
  bool Selected(int i) const { return LineSelected(lines_, i); }
  void SetSelected(int i, bool on) { SelectLine(lines_, i, on, multi); }
  int SelCount() const { return SelectedCount(lines_); }
  int FirstSelected() const;  // -1 when none
  int IndexOfRec(int32_t rec) const;
  void ClearList();

  // ---- The status bar.
  const std::string& Status() const { return status_; }
  void SetStatus(const std::string& text) { status_ = text; }
  // Shows the pending message when it differs from the one shown last.
  void RefreshStatus();

  bool multi = true;
  std::string Caption = "register";
  void SetReportHost(ReportHost* host) { host_ = host; }
  Messages& messages() { return messages_; }

 protected:
  int AddLine(const std::string& text, int32_t rec);  // sorted; returns its position
  void DeleteLine(int i);

  Messages& messages_;
  ReportHost* host_ = nullptr;
  print::ReportWriter* writer_ = nullptr;
  std::string printTitle_;

 private:
  std::vector<RegLine> lines_;
  int itemIndex_ = -1;
  std::string status_;
  std::string lastMsg_;
};

}  // namespace ligora::registers
