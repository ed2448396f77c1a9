/*
 * Gives an in-memory record file, plus a register, a pick and a pick runner over it, so the
 * generic TERegister and TEPick logic can be driven without disk files. FakeFile keeps its records
 * in a vector numbered from 1 and indexes them as a sorted set of (key, number) pairs. Its Fixt
 * answers find, next and clear on that index and copies the record it reaches into the caller's
 * current buffer. FakeRegister and FakePick both forward FixtSelect to that Fixt with their own
 * current record. FakeRegister's hooks log what the base asks of them and can be set to hit a
 * limit, refuse one key, or fail deletes.
 */
#pragma once
// A small in-memory record file with a key index (duplicates allowed) and a register and a
// pick over it, for the generic register and pick logic.
#include <climits>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "registers/Pick.h"
#include "registers/Register.h"

namespace ligora::registers::test {

struct FakeRecord {
  std::string key;
  std::string line;  // what the list shows
  bool inUse = true;
};

class FakeFile {
 public:
  // Record numbers start at 1; FileLen is the slot count + 1.
  int32_t Add(const FakeRecord& r) {
    recs_.push_back(r);
    const auto n = static_cast<int32_t>(recs_.size());
    // Only records in use go into the index; a record not in use still takes a slot number.
    if (r.inUse) index.emplace(r.key, n);
    return n;
  }
  // One past the last record number: three records give 4, so numbers 1 to 3 lie below it.
  int32_t FileLen() const { return static_cast<int32_t>(recs_.size()) + 1; }
  int UsedRecs() const {
    int n = 0;
    for (const FakeRecord& r : recs_) n += r.inUse ? 1 : 0;
    return n;
  }
  // vector::at throws std::out_of_range for any number outside 1 to size, including 0.
  FakeRecord& at(int32_t n) { return recs_.at(static_cast<size_t>(n - 1)); }
  // Because the index holds (key, number) pairs, duplicate keys live side by side, and removing
  // one pair leaves the others.
  bool HasKey(const std::string& key, int32_t n) const { return index.count({key, n}) > 0; }
  void RemoveKey(const std::string& key, int32_t n) { index.erase({key, n}); }

  // The navigation every register forwards to its file.
  void Fixt(FixtRtnTypes rtn, const std::string& key, int32_t& rc, bool& exst, bool& fileEnd,
            FakeRecord& current) {
    bool stepOk = true;
    fileEnd = false;
    switch (rtn) {
      case FindRtn: {
        // Pairing the key with INT_MIN finds its lowest-numbered record; with (A,2) and (A,5) in
        // the index, A gives 2.
        auto it = index.lower_bound({key, INT_MIN});
        stepOk = it != index.end() && it->first == key;
        rc = stepOk ? it->second : 0;
        break;
      }
      case NextRtn: {
        // NextRtn walks the whole index in key order and resumes after the last pair it returned;
        // after ClearRtn it starts again from the beginning.
        auto it = walkStarted_ ? index.upper_bound(walk_) : index.begin();
        if (it == index.end()) {
          fileEnd = true;
          stepOk = false;
        } else {
          walk_ = *it;
          walkStarted_ = true;
          rc = it->second;
        }
        break;
      }
      case ClearRtn:
        walkStarted_ = false;
        rc = 0;
        stepOk = false;
        break;
      default:
        break;
    }
    // A number at or beyond FileLen counts as end of file.
    if (rc >= FileLen()) fileEnd = true;
    // exst needs a step that worked and a nonzero number. A record that is found but not in use
    // still fills current, yet reports that it does not exist.
    exst = !fileEnd && stepOk && rc != 0;
    if (exst) {
      current = at(rc);
      exst = current.inUse;
    }
  }

  std::set<std::pair<std::string, int32_t>> index;  // (key, record number)

 private:
  std::vector<FakeRecord> recs_;
  // The last pair NextRtn returned, which is where the next step resumes.
  std::pair<std::string, int32_t> walk_{"", 0};
  bool walkStarted_ = false;
};

// What the fake register's edit dialog does with the current record: returns 1 for OK.
using FakeDialog = std::function<int(FakeRecord& current, bool add)>;

class FakeRegister : public TERegister {
 public:
  FakeRegister(Messages& m, FakeFile& f) : TERegister(m), file(f) {}

  std::string FormRegStr() override { return current.line; }
  bool CheckBeforeAdding() override {
    current = FakeRecord{"NEW", "new line", true};
    // Returns true once the used records reach limit; for example, limit 2 with two used records
    // gives true.
    return file.UsedRecs() >= limit;
  }
  bool CheckBeforeDeleting() override {
    // Only a record whose key equals refuseKey is refused, with a message naming it.
    if (current.key != refuseKey) return true;
    messages_.setMyMsg("refused " + current.key);
    return false;
  }
  void DoTheDialog(bool add, int ix, int32_t rec) override {
    dialogs.push_back(rec);
    FakeRecord copy = current;  // the edit form's copy, restored on cancel
    DoTheDialogJob1(add, rec);
    // Records whether the record's key is still in the index after DoTheDialogJob1, at the moment
    // the dialog would run.
    keyDuringDialog = !add && file.HasKey(copy.key, rec);
    // With no dialog set, the result is 2, and any result other than 1 puts the saved copy back.
    int ret = dialog ? dialog(current, add) : 2;
    if (ret != 1) current = copy;
    DoTheDialogJob2(add, ix, ret, rec);
  }
  void FixtSelect(FixtRtnTypes rtn, const std::string& s, int32_t& rc, bool& exst,
                  bool& fileEnd) override {
    file.Fixt(rtn, s, rc, exst, fileEnd, current);
  }
  void PutRecSelect(int32_t dRec) override { file.at(dRec) = current; }
  void AddRecSelect(bool recs, int32_t& dRec) override {
    ++puts;
    if (recs) {
      // With recs true the record is appended under a new number. Otherwise record dRec is
      // overwritten and its current key is put back in the index.
      dRec = file.Add(current);
      return;
    }
    file.at(dRec) = current;
    file.index.emplace(current.key, dRec);
  }
  void DelRecSelect(FixtRtnTypes, const std::string&, int32_t dRec, bool recs) override {
    // Only a delete with recs true can be made to fail, and it then changes nothing. With recs
    // false only the key is removed, and the record stays in use.
    lastOk = !(recs && failDeletes);
    if (!lastOk) return;
    FakeRecord& r = file.at(dRec);
    file.RemoveKey(r.key, dRec);
    if (recs) {
      r.inUse = false;
      messages_.setMyMsg("deleted " + r.key);
    }
  }
  bool StoreSucceeded() override { return lastOk; }

  FakeFile& file;
  FakeRecord current;
  FakeDialog dialog;
  int limit = 100;
  std::string refuseKey = "-";
  bool failDeletes = false;
  bool lastOk = true;
  bool keyDuringDialog = false;
  int puts = 0;
  std::vector<int32_t> dialogs;
};

class FakePick : public TEPick {
 public:
  explicit FakePick(FakeFile& f) : file(f) {}
  std::string FormPickStr() override { return current.line; }
  // With no filter set, every record passes.
  bool doTheFilter() override { return !filter || filter(current); }
  void FixtSelect(FixtRtnTypes rtn, const std::string& s, int32_t& rc, bool& exst,
                  bool& fileEnd) override {
    file.Fixt(rtn, s, rc, exst, fileEnd, current);
  }
  FakeFile& file;
  FakeRecord current;
  std::function<bool(const FakeRecord&)> filter;
};

// A pick dialog that does what a script says and records what it was shown.
class ScriptedPickRunner : public PickRunner {
 public:
  // Saves the lines and the selection count the form showed before running the script; with no
  // script it answers true.
  bool Run(PickForm& form) override {
    ++runs;
    shownLines.clear();
    for (const auto& l : form.Lines()) shownLines.push_back(l.text);
    preselected = form.SelCount();
    return script ? script(form) : true;
  }
  std::function<bool(PickForm&)> script;
  std::vector<std::string> shownLines;
  int preselected = 0;
  int runs = 0;
};

}  // namespace ligora::registers::test
