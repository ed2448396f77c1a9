/*
 * Tests the team register (LagRegister) through a scripted editor: each test sets editor.script,
 * which the register runs inside NewClick or ChangeClick with the live LagEdit, and the script
 * returns 1 after an accepted Ok and 2 after a refusal or Cancel. SetUp adds HERRAR and then DAMER
 * and gives start number 101 to the class record left current, which the proposed numbers show to
 * be DAMER (101 for DAMER, 1 for HERRAR). The tests then compare what the register stored
 * (StoredTeam, StoredClass, UsedRecs, TeamKey) and the list lines, and most end with
 * ExpectConsistent over the whole database.
 */
#include <gtest/gtest.h>

#include "common/Cp1252.h"
#include "registers/LeagueFixture.h"

namespace ligora::registers {
namespace {

using league::FileKind;

struct TeamRegister : test::LeagueFixture {
  // editor is declared before reg, so it is built first and the pointer reg receives already
  // refers to a constructed editor.
  test::ScriptedLagEditor editor;
  LagRegister reg{db, env.messages, &editor};
  // Record numbers of the two classes as addClass returned them, used to read the stored class
  // records and to compare a team's ClassNdx.
  int32_t herr = 0, dam = 0;

  void SetUp() override {
    LeagueFixture::SetUp();
    herr = env.addClass("HERRAR");
    dam = env.addClass("DAMER");
    // Only the in-memory current class record is changed here; UpdateKlass is what writes the
    // start number back to the file.
    db.klass().setStartsnr(101);
    EXPECT_TRUE(db.UpdateKlass());
  }
  // Adds a team through the register: class by name, the number proposed unless given.
  bool Add(const std::string& utf8Name, const std::string& klass, std::string nummer = {}) {
    bool ok = false;
    // The script captures ok, klass and nummer by reference; that is sound only because NewClick
    // runs it and returns before Add does.
    editor.script = [&](LagEdit& e) {
      // An empty class name may make ClassChanged return false, so that case is let through by the
      // second test.
      EXPECT_TRUE(e.ClassChanged(ansi(klass)) || klass.empty());
      LagFields f = e.Fields();
      f.namn = ansi(utf8Name);
      f.klass = ansi(klass);
      // With nummer empty the field keeps the number the editor proposed for the chosen class.
      if (!nummer.empty()) f.nummer = nummer;
      ok = e.Ok(f);
      return ok ? 1 : 2;
    };
    reg.NewClick();
    return ok;
  }
  void Select(int row) {
    // Every other line is deselected first, so ChangeClick and EraseEntry act on this one row
    // only.
    for (int i = 0; i < reg.Count(); ++i) reg.SetSelected(i, false);
    reg.SetSelected(row, true);
  }
};

TEST_F(TeamRegister, ProposedNumberFollowsTheFileAndTheClassWhileAdding) {
  reg.FillList();
  EXPECT_EQ(reg.Caption, "lagregister");
  int proposed = -1, afterHerr = -1;
  editor.script = [&](LagEdit& e) {
    EXPECT_TRUE(e.ClassChanged("damer"));
    // Read after the class was changed to DAMER, so it reflects DAMER's start number 101.
    proposed = e.Number();
    EXPECT_TRUE(e.ClassChosen(1));  // HERRAR, second in the sorted combo
    afterHerr = e.Number();
    e.Cancel();
    return 2;
  };
  reg.NewClick();
  EXPECT_EQ(proposed, 101);  // empty team file: FileLen 1 + 101 - 1
  // Choosing HERRAR recomputes the proposal with its start number 1: FileLen 1 + 1 - 1 gives 1.
  EXPECT_EQ(afterHerr, 1);
  ASSERT_TRUE(Add("Tallby IF", "DAMER"));
  EXPECT_EQ(StoredTeam(1).iSNr(), 101);
  // The stored number is written zero-padded to four digits: 101 becomes "0101".
  EXPECT_EQ(StoredTeam(1).Snr(), "0101");
  editor.script = [&](LagEdit& e) {
    EXPECT_TRUE(e.ClassChanged("DAMER"));
    proposed = e.Number();
    e.Cancel();
    return 2;
  };
  reg.NewClick();
  // With one team now stored, the same sum gives FileLen 2 + 101 - 1 = 102.
  EXPECT_EQ(proposed, 102);
  // An existing team keeps its number when its class changes.
  Select(0);
  editor.script = [&](LagEdit& e) {
    EXPECT_FALSE(e.adding());
    // On a change the combo opens on the team's own class.
    EXPECT_EQ(e.Classes()[static_cast<size_t>(e.ClassIndex())].text, "DAMER");
    EXPECT_TRUE(e.ClassChanged("HERRAR"));
    EXPECT_EQ(e.Number(), 101);
    LagFields f = e.Fields();
    EXPECT_EQ(f.klass, "HERRAR");
    EXPECT_TRUE(e.Ok(f));
    return 1;
  };
  reg.ChangeClick();
  EXPECT_EQ(StoredTeam(1).ClassNdx(), herr);
  // The class change moves the team count: HERRAR goes from 0 to 1 and DAMER from 1 to 0.
  EXPECT_EQ(StoredClass(herr).lagCount(), 1);
  EXPECT_EQ(StoredClass(dam).lagCount(), 0);
  EXPECT_EQ(Lines(reg), std::vector<std::string>{"0101 HERRAR Tallby IF"});
  ExpectConsistent();
}

// OK leaves the chosen class as the current class record, named as the combo box shows it; the
// name goes no further than memory.
TEST_F(TeamRegister, OkMakesTheChosenClassCurrentUnderTheComboText) {
  ASSERT_TRUE(Add("Tallby IF", "HERRAR"));
  Select(0);
  int32_t current = 0;
  std::string bet;
  editor.script = [&](LagEdit& e) {
    LagFields f = e.Fields();
    f.klass = "damer";
    EXPECT_TRUE(e.Ok(f));
    // Read inside the script, right after Ok, while the form is still open.
    current = db.ref(FileKind::Klass);
    bet = db.klass().Bet();
    return 1;
  };
  reg.ChangeClick();
  EXPECT_EQ(current, dam);
  EXPECT_EQ(bet, "damer");
  // The file keeps the class's own upper-case name; the lower-case combo text lives only in the
  // in-memory record.
  EXPECT_EQ(StoredClass(dam).Bet(), "DAMER");
  EXPECT_EQ(Lines(reg), std::vector<std::string>{"0001 DAMER Tallby IF"});
  ExpectConsistent();
}

TEST_F(TeamRegister, ANewClassNameCreatesTheClassOnYesAndStoresNothingOnNo) {
  reg.FillList();
  // The question about adding the class is answered No: Ok fails with the focus on the class and
  // nothing is written.
  env.port.answers = {Answer::No};
  editor.script = [&](LagEdit& e) {
    LagFields f = e.Fields();
    f.namn = "Nya";
    f.klass = "veteraner";
    EXPECT_FALSE(e.Ok(f));
    EXPECT_EQ(e.Focus(), LagControl::Klass);
    e.Cancel();
    return 2;
  };
  reg.NewClick();
  ASSERT_EQ(env.port.boxes.size(), 1u);
  EXPECT_EQ(env.port.boxes[0].kind, BoxKind::Question);
  EXPECT_EQ(cp1252ToUtf8(env.port.boxes[0].text),
            "Klassen\"VETERANER\" saknas.\r\nAddera till registret");
  // Still only the two classes from SetUp and no team.
  EXPECT_EQ(db.UsedRecs(FileKind::Klass), 2);
  EXPECT_EQ(db.UsedRecs(FileKind::KV), 0);

  env.port.answers = {Answer::Yes};
  ASSERT_TRUE(Add("Nya", "veteraner"));
  EXPECT_EQ(db.UsedRecs(FileKind::Klass), 3);
  const league::KlassRec vet = StoredClass(3);
  EXPECT_EQ(vet.Bet(), "VETERANER");
  EXPECT_EQ(vet.lagCount(), 1);
  // A class created from the team form starts with 9999 winning points and startsnr 1.
  EXPECT_EQ(vet.SegrPoints(), 9999);
  EXPECT_EQ(StoredTeam(1).ClassNdx(), 3);
  EXPECT_EQ(StoredTeam(1).iSNr(), 1);  // startsnr 1 of the new class
  // The class register shows it at once.
  KlassRegister classes{db, env.messages};
  classes.FillList();
  EXPECT_EQ(Lines(classes), (std::vector<std::string>{"DAMER", "HERRAR", "VETERANER"}));
  ExpectConsistent();
}

// A team with no class typed is refused with a message of its own; no question offers a
// class without a name, and nothing is stored.
TEST_F(TeamRegister, NoClassIsRefusedWithoutOfferingAnEmptyClass) {
  reg.FillList();
  // Two Yes answers are queued so that any question would create a class; the empty boxes list
  // afterwards shows none was asked.
  env.port.answers = {Answer::Yes, Answer::Yes};  // would add a class if asked
  for (const char* klass : {"", "   "}) {
    SCOPED_TRACE(std::string("\"") + klass + "\"");
    editor.script = [&](LagEdit& e) {
      LagFields f = e.Fields();
      f.namn = "Nya";
      f.klass = klass;
      EXPECT_FALSE(e.Ok(f));
      EXPECT_EQ(cp1252ToUtf8(e.Error()), "Laget måste ha en klass/division!");
      EXPECT_EQ(e.Focus(), LagControl::Klass);
      // Blank or empty text does not count as choosing a class.
      EXPECT_FALSE(e.ClassChanged(klass));  // as when the combo box is left empty
      e.Cancel();
      return 2;
    };
    reg.NewClick();
  }
  EXPECT_TRUE(env.port.boxes.empty());
  EXPECT_EQ(db.UsedRecs(FileKind::Klass), 2);
  EXPECT_EQ(db.UsedRecs(FileKind::KV), 0);
}

TEST_F(TeamRegister, DuplicateNumbersAndNonNumbersAreRefused) {
  ASSERT_TRUE(Add("Ett", "HERRAR"));  // number 1
  struct Case {
    const char* nummer;
    const char* lost;
    const char* win;
    const char* point;
    const char* ranking;
    LagControl focus;
    const char* message;
  } cases[] = {
      {"1", "0", "0", "0", "0", LagControl::Nummer,
       "lagnumret finns redan registrerad. \"0001\" Måste vara unik."},
      {"10000", "0", "0", "0", "0", LagControl::Nummer,
       "fel vid inmatning, endast numerer tillåtna"},
      {"abc", "0", "0", "0", "0", LagControl::Nummer, "fel vid inmatning, endast numerer tillåtna"},
      {"2", "x", "x", "0", "0", LagControl::Lost, "fel vid inmatning, endast numerer tillåtna"},
      {"2", "0", "x", "x", "0", LagControl::Win, "fel vid inmatning, endast numerer tillåtna"},
      {"2", "0", "0", "-5", "x", LagControl::Point, "fel vid inmatning, endast numerer tillåtna"},
      {"2", "0", "0", "0", "1e3", LagControl::Ranking,
       "fel vid inmatning, endast numerer tillåtna"},
  };
  // The cases are checked in field order: when two fields are bad the focus goes to the first, so
  // "x" in lost and win gives Lost, and "-5" in point before "x" in ranking gives Point, showing a
  // negative value is refused too.
  for (const Case& c : cases) {
    // Every refusal beeps exactly once.
    const int beeps = env.port.beeps;
    editor.script = [&](LagEdit& e) {
      LagFields f = e.Fields();
      f.klass = "HERRAR";
      f.nummer = c.nummer;
      f.lost = c.lost;
      f.win = c.win;
      f.point = c.point;
      f.ranking = c.ranking;
      EXPECT_FALSE(e.Ok(f)) << c.nummer;
      EXPECT_EQ(cp1252ToUtf8(e.Error()), c.message);
      EXPECT_EQ(e.Focus(), c.focus);
      e.Cancel();
      return 2;
    };
    reg.NewClick();
    EXPECT_EQ(env.port.beeps, beeps + 1);
    // After every refused case the file still holds only team 1.
    EXPECT_EQ(db.UsedRecs(FileKind::KV), 1);
  }
  // Changed to another team's number: refused too; its own number is fine.
  ASSERT_TRUE(Add("Två", "HERRAR"));  // number 2
  reg.FillList();
  Select(1);
  // In one editor run another team's number is refused and the team's own number 2 is accepted.
  editor.script = [](LagEdit& e) {
    LagFields f = e.Fields();
    f.nummer = "1";
    EXPECT_FALSE(e.Ok(f));
    f.nummer = "2";
    EXPECT_TRUE(e.Ok(f));
    return 1;
  };
  reg.ChangeClick();
  // The key "0002" still leads to record 2.
  EXPECT_TRUE(TeamKey("0002", 2));
  ExpectConsistent();
}

TEST_F(TeamRegister, FieldsAreUpperCasedAndCutButTheEmailKeepsItsCase) {
  editor.script = [](LagEdit& e) {
    // Row 0 holds the titles; row 1 is the leader ("LL"); rows 2 to 23 are the members numbered 1
    // to 22, and row r is stored as Person(r - 1).
    EXPECT_EQ(e.Cell(0, 1), "namn.....");
    EXPECT_EQ(e.Cell(1, 0), "LL");
    EXPECT_EQ(e.Cell(2, 0), " 1");
    EXPECT_EQ(e.Cell(23, 0), "22");
    EXPECT_TRUE(e.SetCell(1, 1, ansi("åsa ledare")));
    EXPECT_TRUE(e.SetCell(1, 2, "storgatan 1"));
    EXPECT_TRUE(e.SetCell(1, 3, ansi("tallby")));
    EXPECT_TRUE(e.SetCell(1, 4, "070-123"));
    EXPECT_TRUE(e.SetCell(1, 5, "Asa.Ledare@Example.se"));
    EXPECT_TRUE(e.SetCell(23, 1, "sista medlemmen med ett mycket langt namn"));
    EXPECT_TRUE(e.SetCell(2, 5, std::string(50, 'm')));
    EXPECT_TRUE(e.ClassChanged("herrar"));
    LagFields f = e.Fields();
    // The name field still holds the editor's starting text at this point.
    EXPECT_EQ(cp1252ToUtf8(f.namn), "ÖÖÖ");
    f.namn = ansi("tallby if och ett alldeles för långt lagnamn");
    f.ranking = "12";
    f.lost = "3";
    f.win = "4";
    f.point = "5";
    EXPECT_TRUE(e.Ok(f));
    return 1;
  };
  reg.NewClick();
  const league::KVRec t = StoredTeam(1);
  // The team name is cut to 30 characters: "TALLBY IF OCH ETT ALLDELES FÖR" is exactly 30.
  EXPECT_EQ(cp1252ToUtf8(t.Klubb()), "TALLBY IF OCH ETT ALLDELES FÖR");
  EXPECT_EQ(t.RNr(), 12);
  EXPECT_EQ(t.bL(), 3);
  EXPECT_EQ(t.bV(), 4);
  EXPECT_EQ(t.bPoints(), 5);
  EXPECT_EQ(t.dNr(), 1);
  const league::TPerson leader = t.Person(0);
  EXPECT_EQ(cp1252ToUtf8(leader.adress.lines[0]), "ÅSA LEDARE");
  EXPECT_EQ(leader.adress.lines[1], "STORGATAN 1");
  EXPECT_EQ(leader.adress.lines[2], "TALLBY");
  EXPECT_EQ(leader.adress.lines[3], "070-123");
  // Column 5 fills two places: the fifth address line upper-cased, and the email field as typed.
  EXPECT_EQ(leader.adress.lines[4], "ASA.LEDARE@EXAMPLE.SE");
  EXPECT_EQ(leader.email, "Asa.Ledare@Example.se");
  EXPECT_EQ(leader.nr, 0);
  // Address lines are cut to 22 characters; "SISTA MEDLEMMEN MED ET" is 22.
  EXPECT_EQ(t.Person(22).adress.lines[0], "SISTA MEDLEMMEN MED ET");
  EXPECT_EQ(t.Person(22).nr, 22);
  // The 50-character email is cut to 40.
  EXPECT_EQ(t.Person(1).email, std::string(40, 'm'));
  ExpectConsistent();
}

TEST_F(TeamRegister, CancelAfterEditingLeavesTheStoredTeamItsKeyAndTheCountersAlone) {
  ASSERT_TRUE(Add("Ett", "HERRAR"));
  reg.FillList();
  const league::KVRec before = StoredTeam(1);
  const league::InfoRec infoBefore = db.info();
  Select(0);
  editor.script = [](LagEdit& e) {
    EXPECT_TRUE(e.SetCell(1, 1, "NAMN"));
    EXPECT_TRUE(e.SetCell(5, 5, "x@y.se"));
    EXPECT_TRUE(e.ClassChanged("DAMER"));
    e.Cancel();
    return 2;
  };
  reg.ChangeClick();
  // Cancel after editing cells and the class writes nothing: the record, its key, the info counter
  // and the class count all stay.
  EXPECT_TRUE(StoredTeam(1) == before);
  EXPECT_TRUE(TeamKey("0001", 1));
  EXPECT_EQ(db.info().lagCount(), infoBefore.lagCount());
  EXPECT_EQ(StoredClass(herr).lagCount(), 1);
  EXPECT_EQ(Lines(reg), std::vector<std::string>{"0001 HERRAR Ett"});
  ExpectConsistent();
}

TEST_F(TeamRegister, CountersFollowAddChangeAndDelete) {
  ASSERT_TRUE(Add("A", "HERRAR"));
  ASSERT_TRUE(Add("B", "HERRAR"));
  ASSERT_TRUE(Add("C", "DAMER"));
  EXPECT_EQ(StoredClass(herr).lagCount(), 2);
  // Two HERRAR teams, each meeting the other twice, give 2 matches.
  EXPECT_EQ(StoredClass(herr).GameCount0(), 2);
  EXPECT_EQ(db.info().lagCount(), 3);
  ExpectConsistent();
  reg.FillList();
  Select(Row(reg, "0002 HERRAR B"));
  editor.script = [](LagEdit& e) {
    LagFields f = e.Fields();
    f.klass = "DAMER";
    f.nummer = "200";
    EXPECT_TRUE(e.Ok(f));
    return 1;
  };
  reg.ChangeClick();
  EXPECT_EQ(StoredClass(herr).lagCount(), 1);
  EXPECT_EQ(StoredClass(dam).lagCount(), 2);
  // The renumbered team keeps record 2 under its new key "0200".
  EXPECT_TRUE(TeamKey("0200", 2));
  ExpectConsistent();
  // All lines are selected, so one EraseEntry deletes every team; the status names a deleted
  // team's number.
  for (int i = 0; i < reg.Count(); ++i) reg.SetSelected(i, true);
  EXPECT_TRUE(reg.EraseEntry());
  EXPECT_EQ(reg.Count(), 0);
  EXPECT_EQ(db.info().lagCount(), 0);
  // With no teams left the match count falls back to 0.
  EXPECT_EQ(db.info().GameCount0(), 0);
  EXPECT_EQ(cp1252ToUtf8(reg.Status()), "StNummer \"0200\", raderad...");
  ExpectConsistent();
}

TEST_F(TeamRegister, AtMost159Teams) {
  // Teams alternate between the two classes; each add must return a record number above 0.
  for (int i = 0; i < 159; ++i) ASSERT_GT(env.addTeam(i % 2 ? herr : dam, "T"), 0) << i;
  reg.FillList();
  EXPECT_EQ(reg.Count(), 159);
  const int runs = editor.runs;
  // At the limit NewClick shows the status message and never runs the editor (runs is unchanged).
  reg.NewClick();
  EXPECT_EQ(editor.runs, runs);
  EXPECT_EQ(cp1252ToUtf8(reg.Status()), "maxantalet uppnått kan ej addera registerpost!");
  Select(0);
  reg.EraseEntry();
  // After one delete there is room again, and number 9999 is accepted as the highest number
  // allowed.
  EXPECT_TRUE(Add("Sista", "HERRAR", "9999"));
  EXPECT_EQ(db.UsedRecs(FileKind::KV), 159);
  ExpectConsistent();
}

TEST_F(TeamRegister, AClassIsNotCreatedBeyondTheClassLimit) {
  // Classes K3 to K9 with HERRAR and DAMER make nine, the most the file takes.
  for (int i = 3; i <= 9; ++i) env.addClass("K" + std::to_string(i));
  editor.script = [](LagEdit& e) {
    // The tenth class is refused inside ClassChanged with an error text and no question box.
    EXPECT_FALSE(e.ClassChanged("TIONDE"));
    EXPECT_EQ(cp1252ToUtf8(e.Error()), "maxantalet uppnått kan ej addera registerpost!");
    e.Cancel();
    return 2;
  };
  reg.NewClick();
  EXPECT_TRUE(env.port.boxes.empty());
  EXPECT_EQ(db.UsedRecs(FileKind::Klass), 9);
}

}  // namespace
}  // namespace ligora::registers
