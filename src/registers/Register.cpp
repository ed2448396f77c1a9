/*
 * Keeps the register window's sorted list and runs its edit, delete and print steps over the
 * virtual file operations. itemIndex_ follows its line through each insert and delete. Editing,
 * deleting and printing reach a line's record again through FixtSelect(RcRtn) before acting, so a
 * line whose record is gone is skipped. An edit removes the old key in DoTheDialogJob1 before the
 * dialog and stores the record in DoTheDialogJob2. StoreSucceeded, checked after each store step,
 * decides whether the list follows.
 */
#include "registers/Register.h"

#include <algorithm>

#include "common/Cp1252.h"
#include "common/TextUtils.h"
#include "print/ReportWriter.h"

namespace ligora::registers {

namespace {

const std::string& LimitText() {
  static const std::string text = ansi("maxantalet uppnått kan ej addera registerpost!");
  return text;
}

// Characters are compared by the Unicode code point of each cp1252 byte, not by the raw byte; when
// one text is a prefix of the other, the shorter comes first.
int CompareUnits(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const char16_t x = cp1252ToUnicode(static_cast<unsigned char>(a[i]));
    const char16_t y = cp1252ToUnicode(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace

// The first comparison ignores case through UpperSwe; only texts that are equal in upper case fall
// back to the exact comparison, which gives a fixed order to texts that differ only in case.
bool ListLess(const std::string& a, const std::string& b) {
  const int c = CompareUnits(UpperSwe(a), UpperSwe(b));
  if (c != 0) return c < 0;
  return CompareUnits(a, b) < 0;
}

TERegister::TERegister(Messages& messages) : messages_(messages) {}

TERegister::~TERegister() = default;

// ---- Virtual operations

bool TERegister::EditEntry(bool add) {
  if (add) {
    // A true CheckBeforeAdding means the register is full, so it beeps, shows the limit text and
    // opens no dialog.
    if (CheckBeforeAdding()) {
      messages_.beep();
      status_ = LimitText();
      return false;
    }
    DoTheDialog(true, -1, 0);
  } else {
    const int ix = FirstSelected();
    if (ix < 0) return false;
    int32_t rc = lines_[static_cast<size_t>(ix)].therec.rec;
    bool exst = false, fileEnd = false;
    FixtSelect(RcRtn, lines_[static_cast<size_t>(ix)].text, rc, exst, fileEnd);
    if (!exst) return false;
    DoTheDialog(false, ix, rc);
  }
  RefreshStatus();
  return true;
}

bool TERegister::EraseEntry() {
  // Nothing selected counts as success.
  if (SelCount() == 0) return true;
  bool ok = true;
  for (size_t i = 0; i < lines_.size(); ++i) {
    RegLine& line = lines_[i];
    if (!line.selected) continue;
    int32_t rc = line.therec.rec;
    bool exst = false, fileEnd = false;
    FixtSelect(RcRtn, line.text, rc, exst, fileEnd);
    if (!exst) continue;  // a stale line: its record is gone, the line goes too
    if (!CheckBeforeDeleting()) {
      // A refused record is deselected, so the final sweep keeps its line.
      line.selected = false;
      continue;
    }
    DelRecSelect(RcRtn, std::string(), rc, true);
    if (StoreSucceeded()) continue;
    ok = false;
    // A record the file kept stays listed, so the list never hides a stored record; one that
    // went although a later step failed goes from the list too.
    FixtSelect(RcRtn, line.text, rc, exst, fileEnd);
    if (exst) line.selected = false;
  }
  // The removal runs from the back so that the indices not yet visited stay valid.
  for (int i = Count() - 1; i >= 0; --i)
    if (lines_[static_cast<size_t>(i)].selected) DeleteLine(i);
  RefreshStatus();
  return ok;
}

bool TERegister::CheckBeforeAdding() {
  return false;
}

bool TERegister::StartPrint() {
  writer_ = nullptr;
  if (!host_) return false;
  printTitle_ = Cut(host_->MainCaption() + ": " + Caption, 64);
  writer_ = host_->OpenReport(printTitle_);
  if (!writer_) return false;
  writer_->ShowStatus(1, printTitle_);
  writer_->PrintTitle(printTitle_);
  writer_->RuleLine();
  return true;
}

void TERegister::StopPrint() {
  if (host_) host_->CloseReport();
  writer_ = nullptr;
}

std::string TERegister::FormPrintStr() {
  return FormRegStr();
}

void TERegister::DoThePrint(int position, int count) {
  if (!writer_) return;
  writer_->ShowCount(position, count);
  writer_->ReserveLines(printTitle_, 1);
  writer_->TabTo(5);
  writer_->PrintLine(FormPrintStr());
}

bool TERegister::CheckBeforeDeleting() {
  return true;
}

// ---- Edit protocol

bool TERegister::DoTheDialogJob1(bool add, int32_t rec) {
  // An add has no old key to remove.
  if (add) return true;
  DelRecSelect(RcRtn, std::string(), rec, false);
  // A key left in place would stay beside the changed one.
  return StoreSucceeded();
}

void TERegister::DoTheDialogJob2(bool add, int ix, int ret, int32_t rec) {
  const bool ok = ret == 1;
  // An edit always stores the record, even after Cancel, because Job1 already removed its key. An
  // add stores only on OK (ret 1).
  if (!add || ok) AddRecSelect(add, rec);
  if (!ok || !StoreSucceeded()) return;  // the store has told the user why
  if (!add) {
    // The old line is the one the dialog was opened for; look it up by record if it moved.
    if (ix < 0 || ix >= Count() || lines_[static_cast<size_t>(ix)].therec.rec != rec)
      ix = IndexOfRec(rec);
    if (ix >= 0) DeleteLine(ix);
  }
  const int pos = AddLine(FormRegStr(), rec);
  // An added record becomes the only selection. An edited one joins the existing selection, unless
  // the list is single-select, where every other line is cleared.
  if (add)
    for (RegLine& l : lines_) l.selected = false;
  itemIndex_ = pos;
  lines_[static_cast<size_t>(pos)].selected = true;
  if (!multi)
    for (int i = 0; i < Count(); ++i)
      if (i != pos) lines_[static_cast<size_t>(i)].selected = false;
}

// ---- Controls

void TERegister::FillList() {
  ClearList();
  ForEachRecord(*this, [this](int32_t rc) { AddLine(FormRegStr(), rc); });
  RefreshStatus();
}

void TERegister::PrintClick() {
  if (SelCount() == 0) return;
  if (StartPrint()) {
    const int count = Count();
    for (int i = 0; i < count; ++i) {
      const RegLine& line = lines_[static_cast<size_t>(i)];
      if (!line.selected) continue;
      int32_t rc = line.therec.rec;
      bool exst = false, fileEnd = false;
      FixtSelect(RcRtn, line.text, rc, exst, fileEnd);
      // Position i + 1 counts every line, selected or not, so the progress shows the place in the
      // list.
      if (exst) DoThePrint(i + 1, count);
      // An aborted report stops the loop, but StopPrint still runs below and closes it.
      if (writer_ && writer_->IsAborted()) break;
    }
  }
  StopPrint();
  RefreshStatus();
}

void TERegister::ListClick() {
  status_ = IntToStrS(Count(), 4) + " [" + IntToStrS(SelCount(), 4) + "]";
}

// ---- List

void TERegister::SetItemIndex(int i) {
  itemIndex_ = (i >= 0 && i < Count()) ? i : -1;
}

int TERegister::FirstSelected() const {
  for (int i = 0; i < Count(); ++i)
    if (lines_[static_cast<size_t>(i)].selected) return i;
  return -1;
}

int TERegister::IndexOfRec(int32_t rec) const {
  for (int i = 0; i < Count(); ++i)
    if (lines_[static_cast<size_t>(i)].therec.rec == rec) return i;
  return -1;
}

void TERegister::ClearList() {
  lines_.clear();
  itemIndex_ = -1;
}

int TERegister::AddLine(const std::string& text, int32_t rec) {
  RegLine line;
  line.text = Cut(text, kMaxLineLen);
  line.therec.Init(rec);
  auto at = ListPos(lines_, line.text);
  const int pos = static_cast<int>(at - lines_.begin());
  lines_.insert(at, std::move(line));
  // An insert at or before the current line moves it down one, so itemIndex_ keeps pointing at the
  // same line.
  if (itemIndex_ >= pos) ++itemIndex_;
  return pos;
}

void TERegister::DeleteLine(int i) {
  if (i < 0 || i >= Count()) return;
  lines_.erase(lines_.begin() + i);
  // Deleting the current line leaves no line current, and deleting a line above it moves it up
  // one.
  if (itemIndex_ == i)
    itemIndex_ = -1;
  else if (itemIndex_ > i)
    --itemIndex_;
}

// ---- Status

void TERegister::RefreshStatus() {
  const std::string& msg = messages_.myMsg();
  // The status changes only when the message differs from the one last seen, so a status set
  // elsewhere, such as the limit text, survives a refresh while the message is unchanged.
  if (msg != lastMsg_) {
    lastMsg_ = msg;
    status_ = msg;
  }
}

}  // namespace ligora::registers
