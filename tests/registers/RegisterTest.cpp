/*
 * Tests the register list base through FakeRegister over a FakeFile. It covers filling and
 * ordering the list, the status line, and how add, change and delete move records, keys and lines.
 * FakeRegister records the dialogs it opens and runs the dialog callback in place of the edit
 * form, which returns 1 for OK and 2 for cancel. Switches such as limit, refuseKey and failDeletes
 * drive the refusal paths.
 */
#include <gtest/gtest.h>

#include "common/Cp1252.h"
#include "registers/FakeRegister.h"
#include "support/ScriptedUserPort.h"

namespace ligora::registers {
namespace {

using test::FakeFile;
using test::FakeRecord;
using test::FakeRegister;

std::vector<std::string> Texts(const TERegister& r) {
  std::vector<std::string> out;
  for (const RegLine& l : r.Lines()) out.push_back(l.text);
  return out;
}

// Indexes of the selected rows, in ascending order.
std::vector<int> SelectedRows(const TERegister& r) {
  std::vector<int> out;
  for (int i = 0; i < r.Count(); ++i)
    if (r.Selected(i)) out.push_back(i);
  return out;
}

struct RegisterFixture : ::testing::Test {
  // port is built before messages, which takes it, and file before reg.
  ligora::test::ScriptedUserPort port;
  Messages messages{port};
  FakeFile file;
  FakeRegister reg{messages, file};

  // Keys in one order, lines in another: the list follows the lines.
  void SetUp() override {
    file.Add({"A", "delta"});
    file.Add({"B", "alpha"});
    file.Add({"C", "charlie"});
    file.Add({"D", "bravo"});
    // Keys A to D map to records 1 to 4 in that order.
    reg.FillList();
  }
  int Row(const std::string& text) {
    for (int i = 0; i < reg.Count(); ++i)
      if (reg.Lines()[static_cast<size_t>(i)].text == text) return i;
    return -1;
  }
};

TEST_F(RegisterFixture, FillListsEveryRecordInLineOrderWithItsRecordNumber) {
  EXPECT_EQ(Texts(reg), (std::vector<std::string>{"alpha", "bravo", "charlie", "delta"}));
  // alpha is record 2 and delta record 1, so each line carries its own record number whatever its
  // position.
  EXPECT_EQ(reg.Lines()[0].therec.rec, 2);
  EXPECT_EQ(reg.Lines()[3].therec.rec, 1);
  EXPECT_TRUE(reg.multi);
  EXPECT_EQ(reg.Caption, "register");
}

TEST(RegisterList, DeletedRecordsAndStaleKeysAreNotListedAndOrderIgnoresCase) {
  ligora::test::ScriptedUserPort port;
  Messages messages{port};
  FakeFile file;
  file.Add({"A", "beta"});
  file.Add({"B", "gone", false});
  file.Add({"C", "Alfa"});
  file.Add({"D", ansi("Östen")});
  file.Add({"E", ansi("älg")});
  file.index.emplace("B", 2);  // a key left pointing at a deleted record
  FakeRegister reg{messages, file};
  reg.FillList();
  // Ordering ignores case, so Alfa precedes beta; neither the deleted record nor the stale key
  // pointing at it adds a line.
  EXPECT_EQ(Texts(reg), (std::vector<std::string>{"Alfa", "beta", ansi("älg"), ansi("Östen")}));
}

TEST_F(RegisterFixture, CountsOnClickShowLinesAndSelectedRightAligned) {
  reg.SetSelected(0, true);
  reg.SetSelected(2, true);
  reg.ListClick();
  // Four lines with two selected, each count padded to width 4.
  EXPECT_EQ(reg.Status(), "   4 [   2]");
}

TEST_F(RegisterFixture, StatusShowsThePendingMessageOnlyWhenItChanged) {
  messages.setMyMsg("first");
  reg.RefreshStatus();
  EXPECT_EQ(reg.Status(), "first");
  reg.ListClick();
  reg.RefreshStatus();  // same message as shown last: the counts stay
  EXPECT_EQ(reg.Status(), "   4 [   0]");
  messages.setMyMsg("second");
  reg.RefreshStatus();
  EXPECT_EQ(reg.Status(), "second");
}

TEST_F(RegisterFixture, AddAtTheLimitBeepsAndOpensNoDialog) {
  // The limit equals the four used records, so adding is refused before any dialog opens.
  reg.limit = 4;
  reg.NewClick();
  EXPECT_EQ(port.beeps, 1);
  EXPECT_EQ(reg.Status(), ansi("maxantalet uppnått kan ej addera registerpost!"));
  EXPECT_TRUE(reg.dialogs.empty());
  EXPECT_EQ(file.UsedRecs(), 4);
}

TEST_F(RegisterFixture, AddWithOkStoresTheRecordAndSelectsOnlyItsLine) {
  reg.SetSelected(0, true);
  reg.dialog = [](FakeRecord& r, bool add) {
    EXPECT_TRUE(add);
    r = {"E", "echo"};
    return 1;
  };
  reg.NewClick();
  // The new record is number 5, so the file length goes from 5 to 6.
  ASSERT_EQ(file.FileLen(), 6);
  EXPECT_EQ(file.at(5).key, "E");
  EXPECT_TRUE(file.HasKey("E", 5));
  EXPECT_EQ(Texts(reg).back(), "echo");
  EXPECT_EQ(reg.ItemIndex(), 4);
  // The earlier selection on row 0 is dropped, leaving only the new line selected.
  EXPECT_EQ(SelectedRows(reg), std::vector<int>{4});
  EXPECT_EQ(reg.Lines()[4].therec.rec, 5);
}

TEST_F(RegisterFixture, CancelledAddStoresNothing) {
  // Edits made in a cancelled dialog are discarded and nothing is written.
  reg.dialog = [](FakeRecord& r, bool) {
    r.key = "Z";
    return 2;
  };
  reg.NewClick();
  EXPECT_EQ(file.FileLen(), 5);
  EXPECT_EQ(reg.puts, 0);
  EXPECT_EQ(reg.Count(), 4);
}

TEST_F(RegisterFixture, ChangeEditsTheFirstSelectedLineAndReplacesItsKeyAndLine) {
  reg.SetSelected(Row("delta"), true);
  reg.SetSelected(Row("bravo"), true);
  reg.dialog = [](FakeRecord& r, bool add) {
    EXPECT_FALSE(add);
    EXPECT_EQ(r.key, "D");  // bravo comes first in the list
    r.key = "X";
    r.line = "zulu";
    return 1;
  };
  reg.ChangeClick();
  // Only the first selected line is edited: record 4.
  EXPECT_EQ(reg.dialogs, std::vector<int32_t>{4});
  EXPECT_FALSE(reg.keyDuringDialog);  // removed while the dialog ran
  EXPECT_FALSE(file.HasKey("D", 4));
  EXPECT_TRUE(file.HasKey("X", 4));
  EXPECT_EQ(file.at(4).line, "zulu");
  // The changed line is re-sorted to the end and becomes the current item.
  EXPECT_EQ(Texts(reg), (std::vector<std::string>{"alpha", "charlie", "delta", "zulu"}));
  EXPECT_EQ(reg.ItemIndex(), 3);
  EXPECT_TRUE(reg.Selected(3));
  EXPECT_TRUE(reg.Selected(Row("delta")));  // a change keeps the other selections
}

TEST_F(RegisterFixture, CancelledChangeLeavesRecordLineAndKeyAsTheyWere) {
  reg.SetSelected(Row("charlie"), true);
  reg.dialog = [](FakeRecord& r, bool) {
    r.key = "Q";
    r.line = "changed";
    return 2;
  };
  reg.ChangeClick();
  // The original key is back and no key Q was added, so there are still four keys.
  EXPECT_TRUE(file.HasKey("C", 3));
  EXPECT_EQ(file.index.size(), 4u);
  EXPECT_EQ(file.at(3).line, "charlie");
  EXPECT_EQ(Texts(reg), (std::vector<std::string>{"alpha", "bravo", "charlie", "delta"}));
}

TEST_F(RegisterFixture, ChangeWithNothingSelectedOrAStaleLineOpensNoDialog) {
  // With nothing selected, no dialog opens.
  reg.ChangeClick();
  file.at(2).inUse = false;  // "alpha" deleted behind the list's back
  reg.SetSelected(Row("alpha"), true);
  reg.ChangeClick();
  EXPECT_TRUE(reg.dialogs.empty());
}

TEST_F(RegisterFixture, DeleteRemovesSelectedLinesAndKeepsARefusedOneUnselected) {
  reg.refuseKey = "C";
  // alpha, charlie and delta are selected, and the register refuses charlie's key C.
  for (const char* t : {"alpha", "charlie", "delta"}) reg.SetSelected(Row(t), true);
  // A refused line still lets EraseEntry return true; the other lines are deleted.
  EXPECT_TRUE(reg.EraseEntry());
  EXPECT_EQ(Texts(reg), (std::vector<std::string>{"bravo", "charlie"}));
  EXPECT_TRUE(SelectedRows(reg).empty());
  EXPECT_FALSE(file.at(1).inUse);
  EXPECT_FALSE(file.at(2).inUse);
  EXPECT_TRUE(file.at(3).inUse);
  EXPECT_TRUE(file.HasKey("C", 3));
  // Rows run alpha, charlie, delta, so delta's key A is the last one deleted.
  EXPECT_EQ(reg.Status(), "deleted A");  // the last message of the pass
}

TEST_F(RegisterFixture, DeleteWithNothingSelectedDeletesNothing) {
  // With nothing selected, EraseEntry returns true and changes nothing.
  EXPECT_TRUE(reg.EraseEntry());
  EXPECT_EQ(file.UsedRecs(), 4);
  EXPECT_EQ(reg.Count(), 4);
}

TEST_F(RegisterFixture, ALineWhoseDeletionFailedStaysListed) {
  reg.failDeletes = true;
  reg.SetSelected(Row("alpha"), true);
  // A failed deletion makes EraseEntry return false and leaves both the line and the record.
  EXPECT_FALSE(reg.EraseEntry());
  EXPECT_EQ(reg.Count(), 4);
  EXPECT_TRUE(file.at(2).inUse);
}

TEST_F(RegisterFixture, SingleSelectKeepsOneLineSelected) {
  reg.multi = false;
  reg.SetSelected(0, true);
  reg.SetSelected(2, true);
  // Selecting row 2 in single mode drops row 0.
  EXPECT_EQ(SelectedRows(reg), std::vector<int>{2});
}

}  // namespace
}  // namespace ligora::registers
