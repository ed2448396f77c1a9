/*
 * Runs a pick. Init stores the settings; InitTheListData walks the file and collects a line and
 * record number for each record the filter passes. PickDlg shows these lines through the runner
 * and then keeps only the chosen items. Afterwards eitems holds the selection while nitems still
 * counts the lines offered, which is what Alla compares against. PickForm keeps its lines in
 * display order and maps each one back to its item through Line::item.
 */
#include "registers/Pick.h"

#include "common/TextUtils.h"

namespace ligora::registers {

// ---- PickForm

PickForm::PickForm(std::string title, bool multi, bool sort)
    : title_(std::move(title)), multi_(multi), sort_(sort) {}

void PickForm::AddLine(const std::string& text, size_t item, bool selected) {
  Line line{Cut(text, kMaxLineLen), item, false};
  // Unsorted lines are appended; sorted ones go where ListPos places them. The position is taken
  // before the insert so the preselection lands on the new line.
  auto at = sort_ ? ListPos(lines_, line.text) : lines_.end();
  const int pos = static_cast<int>(at - lines_.begin());
  lines_.insert(at, std::move(line));
  if (selected) SetSelected(pos, true);
}

void PickForm::AllClick() {
  if (!multi_) return;
  // allSw is applied and then flipped, so the first click selects every line and the next clears
  // them all.
  for (Line& l : lines_) l.selected = allSw;
  allSw = !allSw;
}

bool PickForm::DoubleClick() {
  return !multi_;
}

std::string PickForm::AllCaption() const {
  return allSw ? "&Alla" : "&Ingen";
}

std::string PickForm::StatusText() const {
  const int sel = SelCount();
  // For example, 2 selected of 10 gives "  2 [ 10]", and none of 10 gives " [ 10]".
  std::string s = sel > 0 ? IntToStrS(sel, 3) : std::string();
  return s + " [" + IntToStrS(Count(), 3) + "]";
}

// ---- TEPick

TEPick::TEPick() = default;
TEPick::~TEPick() = default;

void TEPick::Init(PickRunner* runner, const std::string& title, int32_t preselect, bool isMulti,
                  bool sorted) {
  owner = runner;
  xname = Cut(title, kMaxLineLen);
  param = preselect;
  multi = isMulti;
  sort = sorted;
  OkExecute = false;
  InitTheListData();
  PickDlg();
}

int TEPick::CheckPickItem(int32_t rec) {
  for (size_t i = 0; i < eitems.size(); ++i)
    if (eitems[i].rec == rec) return static_cast<int>(i);
  return -1;
}

int32_t TEPick::GetPickData(int i) {
  if (i < 0 || i >= Antal()) return -1;
  int32_t rc = eitems[static_cast<size_t>(i)].rec;
  bool exst = false, fileEnd = false;
  FixtSelect(RcRtn, std::string(), rc, exst, fileEnd);
  return exst ? rc : -1;
}

int TEPick::CheckPickStr(const std::string& key) {
  int32_t rc = 0;
  bool exst = false, fileEnd = false;
  FixtSelect(FindRtn, key, rc, exst, fileEnd);
  if (!exst) return -1;
  return CheckPickItem(rc);
}

void TEPick::PickDlg() {
  OkExecute = false;
  // With no lines or no runner the dialog is skipped and the selection is emptied, so OkExec is
  // false.
  if (nitems == 0 || !owner) {
    eitems.clear();
    return;
  }
  PickForm form(xname, multi, sort);
  for (size_t i = 0; i < eitems.size(); ++i) {
    PickItem& item = eitems[i];
    // A negative record number marks a preselected item; it is made positive before its line is
    // added, so the kept items carry real record numbers.
    const bool pre = item.rec < 0 || item.rec == param;
    if (item.rec < 0) item.rec = -item.rec;
    form.AddLine(item.text, i, pre);
  }
  OkExecute = owner->Run(form);
  std::vector<PickItem> chosen;
  if (OkExecute) {
    // Kept in item order, whatever order the list showed.
    std::vector<bool> keep(eitems.size(), false);
    for (const PickForm::Line& l : form.Lines())
      if (l.selected && l.item < keep.size()) keep[l.item] = true;
    for (size_t i = 0; i < eitems.size(); ++i)
      if (keep[i]) chosen.push_back(eitems[i]);
  }
  // On Cancel, chosen is empty, so eitems ends up empty too.
  eitems = std::move(chosen);
}

bool TEPick::Alla() {
  // True only when every offered line was chosen.
  return OkExec() && Antal() == nitems;
}

bool TEPick::doTheFilter() {
  return true;
}

void TEPick::InitTheListData() {
  eitems.clear();
  nitems = 0;
  ForEachRecord(*this, [this](int32_t rc) {
    if (!doTheFilter()) return;
    eitems.push_back({Cut(FormPickStr(), kMaxLineLen), rc});
    ++nitems;
  });
}

}  // namespace ligora::registers
