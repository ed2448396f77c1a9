// The comma separates the fields of the exchange files: every dialog field that an export
// writes as a field refuses one, with the same message, and stores nothing.
#include <gtest/gtest.h>

#include <functional>

#include "common/Cp1252.h"
#include "common/TextUtils.h"
#include "league/CompetitionEdit.h"
#include "registers/GameFixture.h"

namespace ligora::registers {
namespace {

using league::FileKind;

// The one message every refusal must give, compared after conversion from CP1252 to UTF-8.
constexpr char kRefused[] =
    "Kommatecken kan inte användas här: det skiljer fälten åt i import/exportfilerna";

// Adds a team register, played by a scripted team editor, on top of the game fixture's classes and
// teams.
struct CommaRefusal : test::GameFixture {
  // What one attempt gave: false when the text was taken.
  struct Outcome {
    // For the cell and contact attempts, refused also requires that the old value was kept.
    bool refused = false;
    std::string error;  // UTF-8
    // Contact attempts always set this to true, because setContact returns only a message and no
    // focus.
    bool focusRight = false;
  };
  test::ScriptedLagEditor lagEditor;
  LagRegister teams{db, env.messages, &lagEditor};
};

// Each case opens its own form, puts the comma text into one field, and checks the refusal, the
// message, the focus and that no message box was opened. After all cases, ALFA, the class count,
// the game count and the competition name must be as they were.
TEST_F(CommaRefusal, EveryExportedDialogFieldRefusesAComma) {
  const std::string comma = ansi("Ränna, Tå & Co");
  // The records as they were, to see that a refusal stored nothing.
  const league::KVRec alfaBefore = StoredTeam(alfa);
  const int classes = db.UsedRecs(FileKind::Klass);

  // The class buffer is reset to defaults before each form, so one attempt's text cannot carry
  // over into the next.
  auto klass = [&](KlassControl focus) {
    db.SetKlassDefaults();
    KlassEdit e(db, env.messages, true);
    KlassFields f = e.Fields();
    f.klass = comma;
    const bool ok = e.Ok(f);
    e.Cancel();
    return CommaRefusal::Outcome{!ok, cp1252ToUtf8(e.Error()), e.Focus() == focus};
  };
  auto team = [&](const std::function<void(LagFields&)>& type, LagControl focus) {
    db.SetKVDefaults();
    LagEdit e(db, env.messages, true);
    LagFields f = e.Fields();
    // A valid class is set first, so only the field under test can be wrong; the case for a team's
    // class overwrites it.
    f.klass = "HERRAR";
    type(f);
    const bool ok = e.Ok(f);
    e.Cancel();
    return CommaRefusal::Outcome{!ok, cp1252ToUtf8(e.Error()), e.Focus() == focus};
  };
  // A grid cell is refused as it is typed: the cell keeps what it held.
  auto cell = [&](int row, int col) {
    // Positions the team buffer on ALFA by record number, so the change form (false: not adding)
    // opens on its grid.
    int32_t r = alfa;
    EXPECT_TRUE(db.FindKV(league::kByNumber, "", r));
    LagEdit e(db, env.messages, false);
    const std::string before = e.Cell(row, col);
    const bool ok = e.SetCell(row, col, comma);
    // kept means a refused cell still holds its earlier text.
    const bool kept = e.Cell(row, col) == before;
    e.Cancel();
    return CommaRefusal::Outcome{
        !ok && kept, cp1252ToUtf8(e.Error()),
        e.Focus() == LagControl::Grid && e.ErrorRow() == row && e.ErrorCol() == col};
  };
  auto game = [&](std::string GameFields::*text, GameControl focus) {
    db.SetGameDefaults();
    GameEdit e(db, env.messages, true);
    GameFields f = e.Fields();
    // The play-time field gets date-time text followed by a comma; every other game field gets the
    // shared comma string.
    f.*text = text == &GameFields::speltid ? ansi("ÄNDRTID,1") : comma;
    const bool ok = e.Ok(f);
    e.Cancel();
    return CommaRefusal::Outcome{!ok, cp1252ToUtf8(e.Error()), e.Focus() == focus};
  };
  using F = league::CompetitionEdit::Field;
  auto competition = [&](std::string league::CompetitionForm::*text, F focus) {
    // edit is an optional and must hold a value before the form is read.
    auto edit = league::CompetitionEdit::Begin(db, false);
    EXPECT_TRUE(edit.has_value());
    league::CompetitionForm f = edit->form();
    f.*text = comma;
    const league::CompetitionEdit::Result r = edit->Confirm(f);
    edit->Cancel();
    // A refusal must neither close the form nor store anything, and its message comes back in
    // r.status.
    return CommaRefusal::Outcome{!r.close && !r.stored, cp1252ToUtf8(r.status), r.focus == focus};
  };
  auto contact = [&](size_t line) {
    auto edit = league::CompetitionEdit::Begin(db, false);
    EXPECT_TRUE(edit.has_value());
    // Contact 2 is compared as a whole, so a refusal must leave every one of its lines as it was.
    // setContact returns the refusal text, or empty when the lines are taken.
    league::TAdress a = edit->contact(2);
    const league::TAdress before = a;
    a.lines[line] = comma;
    const std::string refused = edit->setContact(2, a);
    const bool kept = edit->contact(2) == before;
    edit->Cancel();
    return CommaRefusal::Outcome{!refused.empty() && kept, cp1252ToUtf8(refused), true};
  };

  // The attempts are lambdas, so they run only inside the loop, one at a time, each under a trace
  // that names its field.
  struct Case {
    const char* field;
    std::function<CommaRefusal::Outcome()> attempt;
  } const cases[] = {
      {"klass/division", [&] { return klass(KlassControl::Klass); }},
      {"lagnamn", [&] { return team([&](LagFields& f) { f.namn = comma; }, LagControl::Namn); }},
      {"klass of a team",
       [&] { return team([&](LagFields& f) { f.klass = comma; }, LagControl::Klass); }},
      {"namn", [&] { return cell(1, 1); }},
      {"gata", [&] { return cell(2, 2); }},
      {"ort", [&] { return cell(3, 3); }},
      {"telefon", [&] { return cell(23, 4); }},
      {"mail", [&] { return cell(1, 5); }},
      {"match datum tid", [&] { return game(&GameFields::speltid, GameControl::Speltid); }},
      {"spelledare", [&] { return game(&GameFields::ledare, GameControl::Ledare); }},
      {"Arena", [&] { return game(&GameFields::arena, GameControl::Arena); }},
      {"arrangör", [&] { return competition(&league::CompetitionForm::arr, F::Arr); }},
      {"tävling", [&] { return competition(&league::CompetitionForm::tvl, F::Tvl); }},
      {"tävlingstyp", [&] { return competition(&league::CompetitionForm::typ, F::Typ); }},
      {"postgironummer",
       [&] { return competition(&league::CompetitionForm::postgiro, F::Postgiro); }},
      {"bankgironummer",
       [&] { return competition(&league::CompetitionForm::bankgiro, F::Bankgiro); }},
      {"betalningsmottagare",
       [&] { return competition(&league::CompetitionForm::betMottagare, F::BetMottagare); }},
      {"kontakt namn", [&] { return contact(0); }},
      {"kontakt gata", [&] { return contact(1); }},
      {"kontakt ort", [&] { return contact(2); }},
      {"kontakt telefon", [&] { return contact(3); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    const CommaRefusal::Outcome o = c.attempt();
    EXPECT_TRUE(o.refused);
    EXPECT_EQ(o.error, kRefused);
    EXPECT_TRUE(o.focusRight);
    EXPECT_EQ(env.port.boxes.size(), 0u);  // refused before any question
  }
  // No refused text may reach the files: ALFA is unchanged, the class count is the same, there is
  // no play time, and the competition name is unchanged.
  EXPECT_TRUE(StoredTeam(alfa) == alfaBefore);
  EXPECT_EQ(db.UsedRecs(FileKind::Klass), classes);
  EXPECT_EQ(db.UsedRecs(FileKind::Game), 0);
  EXPECT_EQ(StoredInfo().Tvl(), "Korpen");

  // What the export does not write as a field stays free: a contact's fifth line.
  auto edit = league::CompetitionEdit::Begin(db, false);
  ASSERT_TRUE(edit.has_value());
  // Index 4 is the fifth line, which the exports do not write, so setContact takes the comma there
  // and returns an empty string.
  league::TAdress a = edit->contact(1);
  a.lines[4] = comma;
  EXPECT_EQ(edit->setContact(1, a), "");
  edit->Cancel();
  ExpectConsistent();
}

// A comma stored before the dialogs refused one is refused at OK, at its field, until it is
// taken out; the rest of the form is as it was.
TEST_F(CommaRefusal, AStoredCommaIsRefusedAtOk) {
  // SetEntries writes straight to the team file, so the comma gets past every form check.
  SetEntries(alfa, [](league::KVRec& t) {
    league::TPerson p = t.Person(4);
    p.adress.lines[2] = "Tallby, Norr";
    t.setPerson(4, p);
  });
  teams.FillList();
  // Selects only the line whose record number is ALFA's.
  for (int i = 0; i < teams.Count(); ++i)
    teams.SetSelected(i, teams.Lines()[static_cast<size_t>(i)].therec.rec == alfa);
  lagEditor.script = [&](LagEdit& e) {
    EXPECT_FALSE(e.Ok(e.Fields()));
    EXPECT_EQ(cp1252ToUtf8(e.Error()), kRefused);
    EXPECT_EQ(e.Focus(), LagControl::Grid);
    EXPECT_EQ(e.ErrorRow(), 5);
    EXPECT_EQ(e.ErrorCol(), 3);
    EXPECT_TRUE(e.SetCell(5, 3, "Tallby Norr"));
    return e.Ok(e.Fields()) ? 1 : 2;
  };
  teams.ChangeClick();
  EXPECT_EQ(StoredTeam(alfa).Person(4).adress.lines[2], "TALLBY NORR");

  league::TAdress k = db.info().Kontakt(3);
  k.lines[1] = "Byv, 2";
  db.info().setKontakt(3, k);
  // Saves the comma into stored competition 1 directly, without the form's check.
  ASSERT_TRUE(db.SaveCompetition(1));
  auto edit = league::CompetitionEdit::Begin(db, false);
  ASSERT_TRUE(edit.has_value());
  // Confirming the unchanged form still refuses, because the stored contact holds the comma.
  const league::CompetitionEdit::Result res = edit->Confirm(edit->form());
  EXPECT_FALSE(res.close);
  EXPECT_EQ(cp1252ToUtf8(res.status), kRefused);
  EXPECT_EQ(res.focus, league::CompetitionEdit::Field::Kontakt3);
  k.lines[1] = "Byv 2";
  EXPECT_EQ(edit->setContact(3, k), "");
  EXPECT_TRUE(edit->Confirm(edit->form()).stored);
  EXPECT_EQ(StoredInfo().Kontakt(3).lines[1], "Byv 2");
}

}  // namespace
}  // namespace ligora::registers
