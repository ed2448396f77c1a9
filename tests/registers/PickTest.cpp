/*
 * Exercises the generic pick list through FakePick over a four-record FakeFile whose third record
 * is deleted, so three items are offered. Init builds the items, runs a PickForm through
 * ScriptedPickRunner and keeps the chosen items; the pick's accessors then read that choice.
 * Direct PickForm tests cover the single-select rule, the all button and the status text.
 */
#include <gtest/gtest.h>

#include "registers/FakeRegister.h"

namespace ligora::registers {
namespace {

using test::FakeFile;
using test::FakePick;
using test::FakeRecord;
using test::ScriptedPickRunner;

struct PickFixture : ::testing::Test {
  FakeFile file;
  ScriptedPickRunner runner;
  FakePick pick{file};

  void SetUp() override {
    file.Add({"K1", "delta"});
    file.Add({"K2", "alpha"});
    // Deleted, so never offered.
    file.Add({"K3", "gone", false});
    file.Add({"K4", "charlie"});
  }
  static int Row(const PickForm& f, const std::string& text) {
    for (int i = 0; i < f.Count(); ++i)
      if (f.Lines()[static_cast<size_t>(i)].text == text) return i;
    return -1;
  }
};

TEST_F(PickFixture, SortedPickPreselectsParamAndKeepsTheChosenInItemOrder) {
  runner.script = [](PickForm& f) {
    EXPECT_EQ(f.Title(), "lag");
    EXPECT_TRUE(f.Selected(Row(f, "charlie")));  // record 4 = param
    // The status shows the selected count and, in brackets, the total: one of three here.
    EXPECT_EQ(f.StatusText(), "  1 [  3]");
    f.SetSelected(Row(f, "delta"), true);
    return true;
  };
  pick.Init(&runner, "lag", 4, /*multi=*/true, /*sorted=*/true);
  EXPECT_EQ(runner.shownLines, (std::vector<std::string>{"alpha", "charlie", "delta"}));
  EXPECT_EQ(pick.nitems, 3);
  ASSERT_TRUE(pick.OkExec());
  EXPECT_EQ(pick.Antal(), 2);
  EXPECT_FALSE(pick.Alla());
  EXPECT_EQ(pick.GetPickData(0), 1);  // delta, first in key order
  EXPECT_EQ(pick.current.line, "delta");
  EXPECT_EQ(pick.GetPickData(1), 4);
  // Indexes past the last pick or below zero give -1.
  EXPECT_EQ(pick.GetPickData(2), -1);
  EXPECT_EQ(pick.GetPickData(-1), -1);
  // CheckPickItem maps a record number to its index among the picks: record 4 is pick 1, and
  // record 2 was not picked.
  EXPECT_EQ(pick.CheckPickItem(4), 1);
  EXPECT_EQ(pick.CheckPickItem(2), -1);
  // CheckPickStr does the same by key.
  EXPECT_EQ(pick.CheckPickStr("K1"), 0);
  EXPECT_EQ(pick.CheckPickStr("K2"), -1);
  EXPECT_EQ(pick.CheckPickStr("nope"), -1);
}

TEST_F(PickFixture, UnsortedPickShowsKeyOrder) {
  pick.Init(&runner, "t", 0, true, false);
  // Unsorted lists keep key order K1, K2, K4; with param 0 nothing is preselected.
  EXPECT_EQ(runner.shownLines, (std::vector<std::string>{"delta", "alpha", "charlie"}));
  EXPECT_EQ(runner.preselected, 0);
}

TEST_F(PickFixture, AllButtonSelectsAllThenNoneAndFlipsItsCaption) {
  runner.script = [](PickForm& f) {
    EXPECT_TRUE(f.AllEnabled());
    EXPECT_EQ(f.AllCaption(), "&Alla");
    f.AllClick();
    EXPECT_EQ(f.SelCount(), 3);
    EXPECT_EQ(f.AllCaption(), "&Ingen");
    // With all three selected the count reads 3; with none selected the count before the bracket
    // is left blank.
    EXPECT_EQ(f.StatusText(), "  3 [  3]");
    f.AllClick();
    EXPECT_EQ(f.SelCount(), 0);
    EXPECT_EQ(f.AllCaption(), "&Alla");
    EXPECT_EQ(f.StatusText(), " [  3]");
    // A third click leaves every line selected, which Alla reports after OK.
    f.AllClick();
    return true;
  };
  pick.Init(&runner, "t", 0, true, true);
  EXPECT_TRUE(pick.OkExec());
  EXPECT_TRUE(pick.Alla());
  EXPECT_EQ(pick.Antal(), 3);
}

TEST_F(PickFixture, SingleSelectClosesOnDoubleClickMultiSelectDoesNot) {
  PickForm single("t", false, true);
  single.AddLine("a", 0, false);
  single.AddLine("b", 1, false);
  // In single select, choosing a second line drops the first; the all button is disabled and its
  // click does nothing.
  single.SetSelected(0, true);
  single.SetSelected(1, true);
  EXPECT_EQ(single.SelCount(), 1);
  EXPECT_FALSE(single.AllEnabled());
  single.AllClick();
  EXPECT_EQ(single.SelCount(), 1);
  // A double click ends a single-select dialog but not a multi-select one.
  EXPECT_TRUE(single.DoubleClick());
  PickForm multi("t", true, true);
  EXPECT_FALSE(multi.DoubleClick());
}

TEST_F(PickFixture, CancelOrEmptySelectionIsNoPick) {
  // A cancelled form gives no picks even though param 1 preselected delta.
  runner.script = [](PickForm&) { return false; };
  pick.Init(&runner, "t", 1, true, true);
  EXPECT_FALSE(pick.OkExec());
  EXPECT_EQ(pick.Antal(), 0);
  EXPECT_EQ(pick.GetPickData(0), -1);

  // OK with nothing selected also counts as no pick.
  runner.script = [](PickForm&) { return true; };
  FakePick none{file};
  none.Init(&runner, "t", 0, true, true);
  EXPECT_FALSE(none.OkExec());
  EXPECT_FALSE(none.Alla());
}

TEST_F(PickFixture, EmptyFileOrEverythingFilteredShowsNoDialog) {
  // A filter that rejects every record leaves no items, so the runner never runs.
  pick.filter = [](const FakeRecord&) { return false; };
  pick.Init(&runner, "t", 0, true, true);
  EXPECT_EQ(runner.runs, 0);
  EXPECT_EQ(pick.nitems, 0);
  EXPECT_FALSE(pick.OkExec());
}

TEST_F(PickFixture, FilterLimitsTheOfferAndNegativeNumbersArePreselected) {
  struct MarkingPick : FakePick {
    using FakePick::FakePick;
    void InitTheListData() override {
      FakePick::InitTheListData();
      // Runs after the base list is built. A negative record number marks an item as preselected,
      // and the pick hands it back positive.
      for (PickItem& i : eitems)
        if (i.text == "charlie") i.rec = -i.rec;
    }
  } marking{file};
  // K1 is filtered out, leaving alpha and charlie, with charlie preselected.
  marking.filter = [](const FakeRecord& r) { return r.key != "K1"; };
  runner.script = [](PickForm& f) {
    EXPECT_EQ(f.Count(), 2);
    EXPECT_EQ(f.SelCount(), 1);
    return true;
  };
  marking.Init(&runner, "t", 0, true, true);
  ASSERT_EQ(marking.Antal(), 1);
  EXPECT_EQ(marking.eitems[0].rec, 4);
  EXPECT_TRUE(marking.OkExec());
}

}  // namespace
}  // namespace ligora::registers
