/*
 * Tests the class register through a scripted editor that plays the edit form: a test sets
 * editor.script, NewClick or ChangeClick runs it, and the test then checks the list lines, the
 * stored class record and the status text. The fixture's Add wraps a plain add and returns whether
 * the form's Ok took the fields, and Select clears every selection before it picks one line. The
 * fault test builds a fresh fixture for each round and fails the n-th file write, raising n until
 * the change makes fewer than n writes.
 */
#include <gtest/gtest.h>

#include "common/Cp1252.h"
#include "registers/LeagueFixture.h"
#include "support/store/FaultFileSystem.h"

namespace ligora::registers {
namespace {

using league::FileKind;

// The register gets db and env.messages from LeagueFixture and the scripted editor, so its add and
// change forms are played by editor.script.
struct ClassRegister : test::LeagueFixture {
  test::ScriptedKlassEditor editor;
  KlassRegister reg{db, env.messages, &editor};

  // Adds a class through the register's own add flow.
  bool Add(const std::string& utf8Name, const std::string& omg = "2",
           const std::string& start = "1") {
    // ok is captured by reference and is set only while NewClick runs the script; the script
    // returns 1 for OK and 2 for a cancel after a refused Ok.
    bool ok = false;
    editor.script = [&](KlassEdit& e) {
      KlassFields f = e.Fields();
      f.klass = ansi(utf8Name);
      f.omg = omg;
      f.nummerStart = start;
      ok = e.Ok(f);
      if (!ok) e.Cancel();
      return ok ? 1 : 2;
    };
    reg.NewClick();
    return ok;
  }
  void Select(const std::string& utf8Line) {
    // Every line is deselected first, so exactly one line is selected when a change starts.
    for (int i = 0; i < reg.Count(); ++i) reg.SetSelected(i, false);
    reg.SetSelected(Row(reg, utf8Line), true);
  }
};

// A new form starts with XXX, the competition's round count (3 here), 2, 1 and 1. The blank oavg
// is stored as 0 points for a draw, and the name comes back upper-cased in both the list and the
// record.
TEST_F(ClassRegister, NewClassGetsItsDefaultsAndIsStoredUpperCase) {
  reg.FillList();
  EXPECT_EQ(reg.Caption, "register klass/division");
  db.info().setRoundCount(3);
  editor.script = [](KlassEdit& e) {
    EXPECT_TRUE(e.adding());
    KlassFields f = e.Fields();
    EXPECT_EQ(f.klass, "XXX");
    EXPECT_EQ(f.omg, "3");  // the competition's rounds
    EXPECT_EQ(f.win, "2");
    EXPECT_EQ(f.oavg, "1");
    EXPECT_EQ(f.nummerStart, "1");
    f.klass = ansi("division två");
    f.win = "3";
    f.oavg = "";
    f.nummerStart = "101";
    EXPECT_TRUE(e.Ok(f));
    return 1;
  };
  reg.NewClick();
  ASSERT_EQ(Lines(reg), std::vector<std::string>{"DIVISION TVÅ"});
  const league::KlassRec k = StoredClass(1);
  EXPECT_EQ(cp1252ToUtf8(k.Bet()), "DIVISION TVÅ");
  EXPECT_EQ(k.Lnr(), "01");
  EXPECT_EQ(k.RoundCount(), 3);
  EXPECT_EQ(k.pointsforwin(), 3);
  EXPECT_EQ(k.pointsforsame(), 0);
  EXPECT_EQ(k.startsnr(), 101);
  EXPECT_EQ(k.SegrPoints(), 9999);
  EXPECT_EQ(k.lagCount(), 0);
  EXPECT_TRUE(reg.Selected(0));
  ExpectConsistent();
}

// Each refused case must beep exactly once and store nothing, and the focus goes to the first bad
// field in form order. "herrar" clashes with the stored HERRAR, so the name check ignores case,
// and in the "x"/"y" case the focus is Omg even though oavg is bad too.
TEST_F(ClassRegister, OkRefusesDuplicatesAndNonNumbersInFieldOrder) {
  ASSERT_TRUE(Add("Herrar"));
  struct Case {
    const char* klass;
    const char* omg;
    const char* oavg;
    const char* win;
    const char* start;
    KlassControl focus;
    const char* message;
  } cases[] = {
      {"herrar", "2", "1", "2", "1", KlassControl::Klass,
       "Klassen/divisionen finns redan registrerad. \"HERRAR\" Måste vara unik, ändra namnet."},
      {"Damer", "x", "y", "2", "1", KlassControl::Omg,
       "fel vid inmatning, endast numerer tillåtna"},
      {"Damer", "2", "1,5", "z", "1", KlassControl::Oavg,
       "fel vid inmatning, endast numerer tillåtna"},
      {"Damer", "2", "1", "2a", "1", KlassControl::Win,
       "fel vid inmatning, endast numerer tillåtna"},
      {"Damer", "2", "1", "2", "-1", KlassControl::NummerStart,
       "fel vid inmatning, endast numerer tillåtna"},
      {"Damer", "2", "1", "2", "99999", KlassControl::NummerStart,
       "fel vid inmatning, endast numerer tillåtna"},
  };
  for (const Case& c : cases) {
    // The beep count is read per case, so each round checks for exactly one new beep.
    const int beeps = env.port.beeps;
    editor.script = [&](KlassEdit& e) {
      // The braced fields go in the order klass, omg, win, oavg, start, which is not the Case
      // struct's order of omg, oavg, win.
      EXPECT_FALSE(e.Ok({ansi(c.klass), c.omg, c.win, c.oavg, c.start})) << c.klass << c.start;
      EXPECT_EQ(cp1252ToUtf8(e.Error()), c.message);
      EXPECT_EQ(e.Focus(), c.focus);
      e.Cancel();
      return 2;
    };
    reg.NewClick();
    EXPECT_EQ(env.port.beeps, beeps + 1);
    EXPECT_EQ(db.UsedRecs(FileKind::Klass), 1);
  }
  // Rounds beyond the up-down's 4 are taken as typed.
  ASSERT_TRUE(Add("Damer", "7"));
  EXPECT_EQ(StoredClass(2).RoundCount(), 7);
  ExpectConsistent();
}

// An empty name is stored as XXX, so a second empty name clashes with that record and is refused.
TEST_F(ClassRegister, EmptyNameIsCheckedAsTheStoredXXX) {
  ASSERT_TRUE(Add(""));
  EXPECT_EQ(StoredClass(1).Bet(), "XXX");
  EXPECT_FALSE(Add(""));
  EXPECT_EQ(db.UsedRecs(FileKind::Klass), 1);
}

// Saving a class unchanged is not a clash with itself. Renaming it to another class's name is
// refused without regard to case, and a later Ok in the same form can still pass; the renamed
// class keeps record 1.
TEST_F(ClassRegister, RenameToItsOwnNameIsAcceptedToAnothersRefused) {
  ASSERT_TRUE(Add("Herrar"));
  ASSERT_TRUE(Add("Damer"));
  Select("HERRAR");
  editor.script = [](KlassEdit& e) {
    KlassFields f = e.Fields();
    EXPECT_TRUE(e.Ok(f));
    return 1;
  };
  reg.ChangeClick();
  Select("HERRAR");
  editor.script = [](KlassEdit& e) {
    KlassFields f = e.Fields();
    f.klass = "damer";
    EXPECT_FALSE(e.Ok(f));
    f.klass = "veteraner";
    EXPECT_TRUE(e.Ok(f));
    return 1;
  };
  reg.ChangeClick();
  EXPECT_EQ(Lines(reg), (std::vector<std::string>{"DAMER", "VETERANER"}));
  EXPECT_EQ(StoredClass(1).Bet(), "VETERANER");
  ExpectConsistent();
}

// With nine classes stored, NewClick sets the limit status without opening the editor (runs is
// unchanged). Deleting one makes room for a tenth, which brings the count back to nine used
// records.
TEST_F(ClassRegister, NineClassesAtMostUntilOneIsDeleted) {
  for (int i = 1; i <= 9; ++i) ASSERT_TRUE(Add("K" + std::to_string(i)));
  const int runs = editor.runs;
  reg.NewClick();
  EXPECT_EQ(editor.runs, runs);
  EXPECT_EQ(cp1252ToUtf8(reg.Status()), "maxantalet uppnått kan ej addera registerpost!");
  Select("K5");
  EXPECT_TRUE(reg.EraseEntry());
  EXPECT_EQ(cp1252ToUtf8(reg.Status()), "KlassRecord \"K5\", raderad...");
  EXPECT_TRUE(Add("K10"));
  EXPECT_EQ(db.UsedRecs(FileKind::Klass), 9);
  ExpectConsistent();
}

// Team 1 is added to class record 1, HERRAR. With both lines selected, DAMER is deleted, while
// HERRAR is refused and left unselected.
TEST_F(ClassRegister, AClassWithTeamsIsNotDeleted) {
  ASSERT_TRUE(Add("Herrar"));
  ASSERT_TRUE(Add("Damer"));
  ASSERT_GT(env.addTeam(1, "Tallby IF"), 0);
  reg.FillList();
  reg.SetSelected(0, true);
  reg.SetSelected(1, true);
  reg.EraseEntry();
  EXPECT_EQ(Lines(reg), std::vector<std::string>{"HERRAR"});
  EXPECT_FALSE(reg.Selected(0));
  EXPECT_EQ(db.UsedRecs(FileKind::Klass), 1);
  // DAMER went first in list order; the refusal of HERRAR is the last message.
  EXPECT_EQ(cp1252ToUtf8(reg.Status()), "Klassen \"HERRAR\" är inte utan deltagare!");
  ExpectConsistent();
}

// The script writes over the shared class buffer and then cancels. The stored record must compare
// equal to the earlier copy, and the key lookup must still find HERRAR at record 1.
TEST_F(ClassRegister, CancelRestoresEveryFieldAndTheKey) {
  ASSERT_TRUE(Add("Herrar"));
  ASSERT_GT(env.addTeam(1, "Tallby IF"), 0);
  reg.FillList();
  const league::KlassRec before = StoredClass(1);
  Select("HERRAR");
  editor.script = [this](KlassEdit& e) {
    // Whatever happened to the buffer while the form was open.
    db.klass().setBet("NYTT");
    db.klass().setSegrPoints(5);
    db.klass().setLagCount(0);
    db.klass().setRoundCount(4);
    e.Cancel();
    return 2;
  };
  reg.ChangeClick();
  EXPECT_TRUE(StoredClass(1) == before);
  int32_t r = 0;
  EXPECT_TRUE(db.FindKlass(league::kFindKey, "HERRAR", r));
  EXPECT_EQ(r, 1);
  EXPECT_EQ(Lines(reg), std::vector<std::string>{"HERRAR"});
  ExpectConsistent();
}

// Three teams with two rounds give 3 pairs twice, so 6 matches. At one round that becomes 3, and
// the class count and both competition counts follow.
TEST_F(ClassRegister, ChangedRoundsKeepTheMatchCountersRight) {
  ASSERT_TRUE(Add("Herrar", "2"));
  for (const char* t : {"A", "B", "C"}) ASSERT_GT(env.addTeam(1, t), 0);
  EXPECT_EQ(db.info().GameCount0(), 6);
  reg.FillList();
  Select("HERRAR");
  editor.script = [](KlassEdit& e) {
    KlassFields f = e.Fields();
    f.omg = "1";
    EXPECT_TRUE(e.Ok(f));
    return 1;
  };
  reg.ChangeClick();
  EXPECT_EQ(StoredClass(1).GameCount0(), 3);
  EXPECT_EQ(db.info().GameCount0(), 3);
  EXPECT_EQ(db.info().gameCount(), 3);
  ExpectConsistent();
}

// Any write of a class change may fail: the failure is reported, the register does not take
// it for stored, and the competition's sums in memory agree with the class as stored.
TEST(ClassRegisterFaults, EveryFailedWriteIsReported) {
  // n picks which write fails. Each round rebuilds the whole fixture, so an earlier failure leaves
  // nothing behind, and the loop stops at the first n that the change never reaches.
  for (long n = 1;; ++n) {
    // ::testing::Test declares TestBody pure virtual, so a local subclass with an empty body is
    // needed to make a fixture object by hand.
    struct Fresh : ClassRegister {
      void TestBody() override {}
    } t;
    // No gtest runner drives this object, so SetUp is called directly before use.
    t.SetUp();
    ASSERT_TRUE(t.Add("Herrar", "2"));
    for (const char* team : {"A", "B", "C"}) ASSERT_GT(t.env.addTeam(1, team), 0);
    t.reg.FillList();
    t.Select("HERRAR");
    t.editor.script = [](KlassEdit& e) {
      KlassFields f = e.Fields();
      f.klass = "HERRAR A";
      f.omg = "1";
      return e.Ok(f) ? 1 : 2;
    };
    const size_t boxes = t.env.port.boxes.size();

    t.files.FailNth(store::FaultFileSystem::Write, n);
    const long writesBefore = t.files.Count(store::FaultFileSystem::Write);
    t.reg.ChangeClick();
    // hit is true when ChangeClick made at least n writes after the fault was armed. For example,
    // with four writes, n = 5 is not hit and ends the loop on a successful store.
    const bool hit = t.files.Count(store::FaultFileSystem::Write) - writesBefore >= n;
    t.files.Clear();
    if (!hit) {
      EXPECT_TRUE(t.reg.StoreSucceeded());
      EXPECT_EQ(t.StoredClass(1).GameCount0(), 3);
      t.ExpectConsistent();
      break;
    }
    EXPECT_FALSE(t.reg.StoreSucceeded()) << "write " << n;
    // A failed write must show at least one message box and may not pass silently.
    EXPECT_GT(t.env.port.boxes.size(), boxes) << "write " << n << " failed silently";
    // After a failure, the competition's count in memory must match the count stored for the
    // class.
    EXPECT_EQ(t.db.info().GameCount0(), t.StoredClass(1).GameCount0()) << n;
    // Stops the loop in case the writes never run out.
    ASSERT_LT(n, 1000);
  }
}

}  // namespace
}  // namespace ligora::registers
