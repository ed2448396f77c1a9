/*
 * Drives the competition dialog, the address dialog and the data-directory dialog through Qt test
 * input, and checks both the widgets and what reaches the database. Each CompetitionDialog test
 * starts from a freshly created competition 1 with an arranger, bankgiro mode and a second contact
 * saved, opens a CompetitionEdit on it and builds a TInfoDlgForm at form scale 100. Tests that go
 * through RunCompetitionDialog cannot reach the modal dialog directly. They queue a zero-delay
 * timer that finds it as the active modal widget and operates it once its event loop runs. Stored
 * texts are read back through cp1252ToUtf8.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>
#include <filesystem>

#include "common/ui/QtText.h"
#include "league/LeagueEnv.h"
#include "league/ui/TInfoDlgForm.h"
#include "league/ui/TadressDlg.h"
#include "league/ui/Tedatadir.h"
#include "shell/CompetitionCommands.h"

namespace ligora::league::ui {
namespace {

using test::LeagueEnv;

// Looks a child up by object name. A failed lookup is reported with the name, and the null pointer
// is still returned.
template <typename T>
T* Find(QWidget& w, const char* name) {
  T* c = w.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(c, nullptr) << name;
  return c;
}

QString Text(QWidget& w, const char* name) { return Find<QLineEdit>(w, name)->text(); }

// Select-all and Delete clear the edit with key events, so the edit's validators and length limits
// act as they would on typing.
void Retype(QWidget& w, const char* name, const QString& text) {
  QLineEdit* e = Find<QLineEdit>(w, name);
  e->selectAll();
  QTest::keyClick(e, Qt::Key_Delete);
  // QTest types ASCII only; other letters arrive as an input method would give them.
  for (QChar c : text) {
    if (c.unicode() < 128) QTest::keyClick(e, c.toLatin1());
    else e->insert(QString(c));
  }
}

class CompetitionDialog : public ::testing::Test {
 protected:
  // Competition 1 is set up and saved before every test, so each test starts from the same stored
  // record; ansi converts the texts for storage.
  void SetUp() override {
    env.start();
    env.createDataFiles();
    ASSERT_EQ(env.addCompetition("Tallby"), 1);
    InfoRec& r = env.db.info();
    r.setArr(ansi("Korpen Tallby"));
    r.setPgiromode(Tgirotyp::bankgiro1);
    TAdress a;
    a.lines = {ansi("Åsa Ek"), "Gatan 2", "", "", ""};
    r.setKontakt(2, a);
    ASSERT_TRUE(env.db.SaveCompetition(1));
  }
  LeagueEnv env;
};

TEST_F(CompetitionDialog, ShowsTheCompetitionInSwedish) {
  // false here, as against the true that RunCompetitionDialog gets in the add-mode tests; 100 is
  // the form scale that ScaledByFormScale varies.
  auto edit = CompetitionEdit::Begin(env.db, false);
  ASSERT_TRUE(edit);
  TInfoDlgForm dlg(*edit, 100);
  EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8("tävling/turnering"));
  EXPECT_EQ(Text(dlg, "edArr"), "Korpen Tallby");
  // Fields not set in SetUp show the values competition 1 got when it was created; the fee is
  // padded to the edit's five characters.
  EXPECT_EQ(Text(dlg, "edTvl"), "Tallby");
  EXPECT_EQ(Text(dlg, "edOmg"), "2");
  EXPECT_EQ(Text(dlg, "edAvgift"), "  600");
  EXPECT_EQ(Text(dlg, "edPostgiro"), "12 34 56-6");
  EXPECT_EQ(Text(dlg, "edBetMottagare"), "Tallby-Korpen");
  EXPECT_EQ(Text(dlg, "edKontakt2"), QString::fromUtf8("Åsa Ek"));
  EXPECT_EQ(Text(dlg, "edKontakt1"), "");
  // Contacts are read-only in the form; they change only through the address editor, as
  // ContactsAndCancel shows.
  EXPECT_TRUE(Find<QLineEdit>(dlg, "edKontakt2")->isReadOnly());
  // The radio buttons follow the bankgiro mode that SetUp saved.
  EXPECT_FALSE(Find<QRadioButton>(dlg, "rbUsePG")->isChecked());
  EXPECT_TRUE(Find<QRadioButton>(dlg, "rbUseBG")->isChecked());
  EXPECT_EQ(Find<QLineEdit>(dlg, "edArr")->maxLength(), 40);
  EXPECT_EQ(Find<QLineEdit>(dlg, "edTyp")->maxLength(), 30);
  EXPECT_EQ(Find<QLineEdit>(dlg, "edAvgift")->maxLength(), 5);
  EXPECT_EQ(Find<QPushButton>(dlg, "okButton")->text(), "OK");
  EXPECT_EQ(Find<QPushButton>(dlg, "cancelButton")->text(), "Avbryt");
  EXPECT_EQ(Find<QPushButton>(dlg, "btnKontakt3")->text(), " 3 ");
  EXPECT_EQ(Find<QCheckBox>(dlg, "cbAttbetala")->text(), QString::fromUtf8("\"att betala\" ifyllt"));
  QStringList labels;
  for (QLabel* l : dlg.findChildren<QLabel*>()) labels << l->text();
  // Labels are looked up as a set, so their order and layout do not matter.
  for (const char* t : {"arrangör", "tävling", "tävlingstyp", "omgångar", "postgironummer",
                        "bankgironummer", "betalningsmottagare", "avgift"})
    EXPECT_TRUE(labels.contains(QString::fromUtf8(t))) << t;
  dlg.reject();
}

TEST_F(CompetitionDialog, OkWritesWhatWasTyped) {
  auto edit = CompetitionEdit::Begin(env.db, false);
  TInfoDlgForm dlg(*edit, 100);
  dlg.show();
  // The name has non-ASCII letters, so part of it goes through Retype's insert path.
  Retype(dlg, "edTvl", QString::fromUtf8("Höstserien"));
  Retype(dlg, "edTyp", "badminton");
  // The spin buttons are found as the "up" children of their containers. One click adds 1 to the
  // rounds (2 to 3) and 10 to the fee (600 to 610).
  QTest::mouseClick(Find<QWidget>(dlg, "updownOmg")->findChild<QToolButton*>("up"), Qt::LeftButton);
  EXPECT_EQ(Text(dlg, "edOmg"), "3");
  QToolButton* feeUp = Find<QWidget>(dlg, "updownAvgift")->findChild<QToolButton*>("up");
  QTest::mouseClick(feeUp, Qt::LeftButton);
  EXPECT_EQ(Text(dlg, "edAvgift"), "610");
  QTest::mouseClick(Find<QRadioButton>(dlg, "rbUsePG"), Qt::LeftButton);
  EXPECT_FALSE(Find<QRadioButton>(dlg, "rbUseBG")->isChecked());  // they exclude each other
  QTest::mouseClick(Find<QCheckBox>(dlg, "cbAttbetala"), Qt::LeftButton);
  QTest::mouseClick(Find<QPushButton>(dlg, "okButton"), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);

  // Reselecting competition 1 reads the record back from its file, so the checks below see what OK
  // stored, not what the form holds.
  shell::MenuSelectCompetition(env.db, 1);
  const InfoRec& r = env.db.info();
  EXPECT_EQ(cp1252ToUtf8(r.Tvl()), "Höstserien");
  EXPECT_EQ(r.Typ(), "badminton");
  EXPECT_EQ(r.RoundCount(), 3);
  EXPECT_EQ(r.giroavg(), 610);
  EXPECT_EQ(r.pgiromode(), Tgirotyp::plusgiro);
  EXPECT_TRUE(r.girotom());
  // The contact was not touched and keeps its stored text.
  EXPECT_EQ(cp1252ToUtf8(r.Kontakt(2).lines[0]), "Åsa Ek");
}

// OK with an empty name says so and keeps the dialog; nothing is created.
TEST_F(CompetitionDialog, AnEmptyNameIsRefusedWithAMessage) {
  // RunCompetitionDialog blocks in the modal dialog, so the steps run from a zero-delay timer that
  // fires inside its event loop.
  QTimer::singleShot(0, [] {
    QWidget* dlg = QApplication::activeModalWidget();
    ASSERT_NE(dlg, nullptr);
    // A name of spaces only counts as empty.
    Retype(*dlg, "edTvl", "   ");
    QTest::mouseClick(Find<QPushButton>(*dlg, "okButton"), Qt::LeftButton);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(Find<QStatusBar>(*dlg, "StatusBar1")->currentMessage(),
              QString::fromUtf8("Tävlingen måste ha ett namn!"));
    EXPECT_EQ(dlg->focusWidget(), Find<QLineEdit>(*dlg, "edTvl"));
    // After the refusal a real name is typed and accepted, which ends the modal loop.
    Retype(*dlg, "edTvl", "Vinterserien");
    QTest::mouseClick(Find<QPushButton>(*dlg, "okButton"), Qt::LeftButton);
  });
  // With true the dialog adds a competition, so the accepted name becomes competition 2.
  EXPECT_TRUE(RunCompetitionDialog(env.db, true, 100));
  EXPECT_EQ(env.db.CurrentCompetition(), 2);
  EXPECT_EQ(env.db.info().Tvl(), "Vinterserien");
  // No data file numbered 3 exists, so the refused OK created no extra competition.
  EXPECT_FALSE(std::filesystem::exists(env.temp / "kv03.DAT"));
}

// The texts take no more than their fields hold, so nothing is cut unseen when stored; the
// number edits take no letters as they are typed.
TEST_F(CompetitionDialog, EditsTakeWhatTheirFieldsHold) {
  auto edit = CompetitionEdit::Begin(env.db, false);
  TInfoDlgForm dlg(*edit, 100);
  dlg.show();
  // The dialog is made the active window so typed keys reach the focused edit.
  QApplication::setActiveWindow(&dlg);
  const std::pair<const char*, int> texts[] = {{"edArr", 40},      {"edTvl", 40},
                                               {"edTyp", 30},      {"edPostgiro", 32},
                                               {"edBankgiro", 32}, {"edBetMottagare", 32}};
  for (const auto& [name, length] : texts) {
    QLineEdit* e = Find<QLineEdit>(dlg, name);
    e->clear();
    e->setFocus();
    // Five characters too many are typed, and the edit keeps exactly its maximum length.
    QTest::keyClicks(e, QString(length + 5, '0'));  // zeros pass the giro numbers' check
    EXPECT_EQ(e->text(), QString(length, '0')) << name;
  }
  for (const char* name : {"edOmg", "edAvgift"}) {
    QLineEdit* e = Find<QLineEdit>(dlg, name);
    e->clear();
    e->setFocus();
    // Letters are dropped as they are typed, leaving only the digit.
    QTest::keyClicks(e, "a3x");
    EXPECT_EQ(e->text(), "3") << name;
  }
  QTest::mouseClick(Find<QPushButton>(dlg, "okButton"), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  shell::MenuSelectCompetition(env.db, 1);
  // What the edits kept is what is stored: the name and type at full length, and the rounds at 3.
  EXPECT_EQ(env.db.info().Tvl(), std::string(40, '0'));
  EXPECT_EQ(env.db.info().Typ(), std::string(30, '0'));
  EXPECT_EQ(env.db.info().RoundCount(), 3);
}

TEST_F(CompetitionDialog, NumberErrorKeepsTheDialogOpen) {
  auto edit = CompetitionEdit::Begin(env.db, false);
  TInfoDlgForm dlg(*edit, 100);
  dlg.show();
  QApplication::setActiveWindow(&dlg);
  Find<QLineEdit>(dlg, "edAvgift")->setText("12a");  // pasted: the edit does not check
  // OK checks the number itself, refuses the text with a status-bar message and moves focus to the
  // faulty edit.
  QTest::mouseClick(Find<QPushButton>(dlg, "okButton"), Qt::LeftButton);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(Find<QStatusBar>(dlg, "StatusBar1")->currentMessage(),
            QString::fromUtf8("fel vid inmatning, endast numerer tillåtna"));
  EXPECT_EQ(dlg.focusWidget(), Find<QLineEdit>(dlg, "edAvgift"));

  Find<QLineEdit>(dlg, "edAvgift")->setText("75");
  // An empty rounds edit is accepted and stored as 0.
  Find<QLineEdit>(dlg, "edOmg")->setText("");
  QTest::mouseClick(Find<QPushButton>(dlg, "okButton"), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  // These are read straight from the open record: OK has updated db.info() without a reselect.
  EXPECT_EQ(env.db.info().RoundCount(), 0);
  EXPECT_EQ(env.db.info().giroavg(), 75);
}

TEST_F(CompetitionDialog, WrongGiroNumberKeepsTheDialogOpen) {
  auto edit = CompetitionEdit::Begin(env.db, false);
  TInfoDlgForm dlg(*edit, 100);
  dlg.show();
  QApplication::setActiveWindow(&dlg);
  for (const char* name : {"edPostgiro", "edBankgiro"}) {
    // Each giro edit in turn gets a number that fails the check. After the refusal it gets one
    // that passes, so the final OK meets no error.
    Retype(dlg, name, "123456-7");
    QTest::mouseClick(Find<QPushButton>(dlg, "okButton"), Qt::LeftButton);
    EXPECT_TRUE(dlg.isVisible()) << name;
    EXPECT_NE(dlg.result(), QDialog::Accepted) << name;
    EXPECT_EQ(Find<QStatusBar>(dlg, "StatusBar1")->currentMessage(),
              QString::fromUtf8("fel på gironummer"))
        << name;
    EXPECT_EQ(dlg.focusWidget(), Find<QLineEdit>(dlg, name));
    // A screenshot is saved only when LIGORA_SCREENSHOTS names a directory.
    if (const char* dir = std::getenv("LIGORA_SCREENSHOTS"))
      dlg.grab().save(QString::fromUtf8(dir) + "/tavling-" + name + ".png");
    Retype(dlg, name, "123456-6");
  }
  QTest::mouseClick(Find<QPushButton>(dlg, "okButton"), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(env.db.info().BGiroNr(), "123456-6");
}

TEST_F(CompetitionDialog, ContactsAndCancel) {
  auto edit = CompetitionEdit::Begin(env.db, false);
  TInfoDlgForm dlg(*edit, 100);
  TAdress seen;
  // The address editor is replaced by a callback that records what it was given and returns a new
  // contact, so no address dialog is shown.
  dlg.setAddressEditor([&](const TAdress& a, QWidget*) -> std::optional<TAdress> {
    seen = a;
    TAdress b;
    b.lines[0] = "Bo Ny";
    return b;
  });
  dlg.show();
  QTest::mouseClick(Find<QPushButton>(dlg, "btnKontakt2"), Qt::LeftButton);
  EXPECT_EQ(cp1252ToUtf8(seen.lines[0]), "Åsa Ek");
  EXPECT_EQ(Text(dlg, "edKontakt2"), "Bo Ny");
  // The chosen contact is written to the open record at once, before OK.
  EXPECT_EQ(env.db.info().Kontakt(2).lines[0], "Bo Ny");
  Retype(dlg, "edArr", "Annan");

  // Cancel undoes both the contact taken through the editor and the retyped arranger.
  QTest::mouseClick(Find<QPushButton>(dlg, "cancelButton"), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_EQ(cp1252ToUtf8(env.db.info().Kontakt(2).lines[0]), "Åsa Ek");
  EXPECT_EQ(cp1252ToUtf8(env.db.info().Arr()), "Korpen Tallby");
}

// A comma typed into a text the export writes is refused in the status bar, at its edit; a
// contact with one is not taken.
TEST_F(CompetitionDialog, ACommaIsRefusedAtItsEditAndInAContact) {
  const QString refused = QString::fromUtf8(
      "Kommatecken kan inte användas här: det skiljer fälten åt i import/exportfilerna");
  auto edit = CompetitionEdit::Begin(env.db, false);
  TInfoDlgForm dlg(*edit, 100);
  // The returned contact has a comma in its second line.
  dlg.setAddressEditor([&](const TAdress&, QWidget*) -> std::optional<TAdress> {
    TAdress b;
    b.lines = {"Bo Ny", "Byv, 2", "", "", ""};
    return b;
  });
  dlg.show();
  QApplication::setActiveWindow(&dlg);
  QTest::mouseClick(Find<QPushButton>(dlg, "btnKontakt2"), Qt::LeftButton);
  EXPECT_EQ(Find<QStatusBar>(dlg, "StatusBar1")->currentMessage(), refused);
  // The refused contact leaves both the edit and the stored contact as they were.
  EXPECT_EQ(Text(dlg, "edKontakt2"), QString::fromUtf8("Åsa Ek"));
  EXPECT_EQ(cp1252ToUtf8(env.db.info().Kontakt(2).lines[1]), "Gatan 2");

  Retype(dlg, "edBetMottagare", "Korpen, Tallby");
  // On OK the comma in the payee is refused, the dialog stays open and focus goes to that edit.
  QTest::mouseClick(Find<QPushButton>(dlg, "okButton"), Qt::LeftButton);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(Find<QStatusBar>(dlg, "StatusBar1")->currentMessage(), refused);
  EXPECT_EQ(dlg.focusWidget(), Find<QLineEdit>(dlg, "edBetMottagare"));
  Retype(dlg, "edBetMottagare", "Korpen Tallby");
  QTest::mouseClick(Find<QPushButton>(dlg, "okButton"), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(env.db.info().BetMottagare(), "Korpen Tallby");
}

TEST_F(CompetitionDialog, AddModeCreatesTheCompetition) {
  QTimer::singleShot(0, [] {
    QWidget* dlg = QApplication::activeModalWidget();
    ASSERT_NE(dlg, nullptr);
    Retype(*dlg, "edTvl", QString::fromUtf8("Vårserien"));
    EXPECT_EQ(Text(*dlg, "edArr"), "");  // a new competition starts from the defaults
    QTest::mouseClick(Find<QPushButton>(*dlg, "okButton"), Qt::LeftButton);
  });
  // The added competition is opened, its data file is created, and it appears checked as the
  // second entry of the competition menu.
  EXPECT_TRUE(RunCompetitionDialog(env.db, true, 100));
  EXPECT_TRUE(env.db.CompetitionOpen());
  EXPECT_EQ(env.db.CurrentCompetition(), 2);
  EXPECT_TRUE(std::filesystem::exists(env.temp / "kv02.DAT"));
  auto menu = env.db.RebuildCompetitionSlots();
  EXPECT_EQ(cp1252ToUtf8(menu[1].caption), "Vårserien");
  EXPECT_TRUE(menu[1].checked);

  // Cancelling "&ny" brings competition 2 back.
  QTimer::singleShot(0, [] {
    QWidget* dlg = QApplication::activeModalWidget();
    ASSERT_NE(dlg, nullptr);
    // Escape rejects the add-mode dialog, so RunCompetitionDialog returns false and the open
    // competition keeps its name.
    QTest::keyClick(dlg, Qt::Key_Escape);
  });
  EXPECT_FALSE(RunCompetitionDialog(env.db, true, 100));
  EXPECT_TRUE(env.db.CompetitionOpen());
  EXPECT_EQ(env.db.CurrentCompetition(), 2);
  EXPECT_EQ(cp1252ToUtf8(env.db.info().Tvl()), "Vårserien");
}

TEST_F(CompetitionDialog, ScaledByFormScale) {
  auto edit = CompetitionEdit::Begin(env.db, false);
  TInfoDlgForm normal(*edit, 100);
  // Both forms share one edit; at scale 200 the font point size doubles.
  TInfoDlgForm large(*edit, 200);
  EXPECT_NEAR(large.font().pointSizeF(), 2 * normal.font().pointSizeF(), 0.01);
}

// The memo shows the non-empty address lines joined by newlines, without the trailing empty ones.
TEST(AdressDialog, MemoLinesAndLimit) {
  TAdress a;
  a.lines = {"Anna", "Gatan 1", "", "", ""};
  TadressDlg dlg(a, 100);
  EXPECT_EQ(dlg.windowTitle(), "adress");
  QPlainTextEdit* memo = Find<QPlainTextEdit>(dlg, "adressMemo");
  EXPECT_EQ(memo->toPlainText(), "Anna\nGatan 1");
  // Reading back, each memo line fills one address line: a long line is cut to 22 characters, an
  // empty line in the middle stays, and text beyond kMaxChars is not accepted.
  memo->setPlainText(QString::fromUtf8("Örjan\n") + QString(40, 'x') + "\n\nOrt\n\n");
  TAdress b = dlg.adress();
  EXPECT_EQ(cp1252ToUtf8(b.lines[0]), "Örjan");
  EXPECT_EQ(b.lines[1], std::string(22, 'x'));
  EXPECT_EQ(b.lines[2], "");
  EXPECT_EQ(b.lines[3], "Ort");
  memo->setPlainText(QString(200, 'y'));
  EXPECT_EQ(memo->toPlainText().size(), TadressDlg::kMaxChars);
  EXPECT_EQ(Find<QPushButton>(dlg, "cancelButton")->text(), "Avbryt");
}

// An existing start directory is used as given and a missing one is not; an empty title falls back
// to the lowercase default.
TEST(DataDirDialog, StartsInTheCurrentDirectoryAndReturnsTheChoice) {
  test::TempDir dir;
  std::filesystem::create_directory(dir / "liga");
  const QString start = QString::fromStdString((dir / "liga").string());
  {
    Tedatadir dlg(QString::fromUtf8("Välj bibliotek"), start, 100);
    EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8("Välj bibliotek"));
    EXPECT_EQ(dlg.directory().absolutePath(), start);
    // Rejecting leaves no chosen path.
    dlg.reject();
    EXPECT_EQ(dlg.chosenPath(), "");
  }
  {
    Tedatadir dlg("", QString::fromStdString((dir / "saknas").string()), 100);
    EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8("välj bibliotek"));
    EXPECT_NE(dlg.directory().absolutePath(), QString::fromStdString((dir / "saknas").string()));
    dlg.setDirectory(start);
    dlg.selectFile(start);
    // Accepting through the QDialog interface returns the selected directory as the choice.
    static_cast<QDialog&>(dlg).accept();
    EXPECT_EQ(dlg.chosenPath(), start);
  }
}

}  // namespace
}  // namespace ligora::league::ui
