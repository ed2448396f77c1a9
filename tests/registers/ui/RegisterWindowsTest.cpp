/*
 * Drives the league register windows through Qt events and checks both what they show and what
 * ends up in the fixture's database. Each test fills the fixture with classes and teams, builds a
 * class form (TkvKLassRegForm), a team form (TkvLagRegForm) or a pick dialog, and clicks through
 * it as a user would. Where a button opens a modal dialog, the OnModal callback for that dialog
 * type is set up before the click, and the callback fills, checks and closes the dialog. Stored
 * records are then read back with StoredClass or StoredTeam, and most tests end with
 * ExpectConsistent. Refusals appear as status-bar text, as beeps and as message boxes recorded by
 * env.port.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>

#include "common/Cp1252.h"
#include "common/ui/FormParts.h"
#include "common/ui/QtText.h"
#include "print/ReportWriter.h"
#include "registers/LeagueFixture.h"
#include "registers/LeaguePicks.h"
#include "registers/RegisterPrint.h"
#include "registers/ui/KlassDlg.h"
#include "registers/ui/LagForm.h"
#include "registers/ui/PickForm.h"
#include "registers/ui/Registers.h"
#include "support/OnModal.h"

namespace ligora::registers::ui {
namespace {

using league::FileKind;

using ligora::test::OnModal;

// Returns the texts of all rows in list order, so a whole list can be compared with one expected
// QStringList.
QStringList Items(QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

// Clears any selection and then selects each row whose text equals text exactly. If several rows
// match, all of them are selected; if none match, nothing is selected.
void SelectOnly(QListWidget* list, const QString& text) {
  list->clearSelection();
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->text() == text) list->item(i)->setSelected(true);
}

// Adds nothing to LeagueFixture; it gives the tests below a named fixture with the database, env
// and record helpers.
struct RegisterWindows : registers::test::LeagueFixture {};

// The classes are added as HERRAR and then DAMER, yet the list shows DAMER first, so the form
// sorts classes by name rather than by storage order.
TEST_F(RegisterWindows, RegisterDialogHasItsButtonsHintsAndCounts) {
  env.addClass("HERRAR");
  env.addClass("DAMER");
  TkvKLassRegForm form(nullptr, db, env.messages, 100);
  EXPECT_EQ(form.windowTitle(), "register klass/division");
  EXPECT_EQ(form.newbtn->text(), "&Ny");
  EXPECT_EQ(form.changebtn->text(), QString::fromUtf8("&Ändra"));
  EXPECT_EQ(form.deletebtn->text(), "&Radera");
  EXPECT_EQ(form.printbtn->text(), "S&kriv");
  EXPECT_EQ(form.closebtn->text(), QString::fromUtf8("&Stäng"));
  EXPECT_TRUE(form.closebtn->isDefault());
  // The double space is part of the expected tooltip and must match exactly.
  EXPECT_EQ(form.changebtn->toolTip(), QString::fromUtf8("ändra den valda  registerposten"));
  EXPECT_EQ(form.ERegListBox->toolTip(),
            QString::fromUtf8("dubbelklicka för att ändra vald registerpost"));
  EXPECT_EQ(form.ERegListBox->selectionMode(), QAbstractItemView::ExtendedSelection);
  EXPECT_EQ(Items(form.ERegListBox), (QStringList{"DAMER", "HERRAR"}));
  form.show();
  // Waiting for the window to be exposed gives the list a layout, so visualItemRect returns a real
  // rectangle to click in.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  const QRect r = form.ERegListBox->visualItemRect(form.ERegListBox->item(1));
  // Clicks the centre of the second row, HERRAR; the status text that follows is checked verbatim.
  QTest::mouseClick(form.ERegListBox->viewport(), Qt::LeftButton, {}, r.center());
  EXPECT_EQ(form.StatusBar1->currentMessage(), "   2 [   1]");
  // Escape closes with OK, like "&Stäng".
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(RegisterWindows, AddAClassThenRefuseADuplicate) {
  // Starts from an empty register, so the new class becomes record 1.
  TkvKLassRegForm form(nullptr, db, env.messages, 100);
  form.show();
  // The dialog opens with the placeholder name XXX and a 22-character limit on the name.
  OnModal<TklassDlg>([](TklassDlg* d) {
    EXPECT_EQ(d->windowTitle(), "klass/division");
    EXPECT_EQ(d->edKlass->text(), "XXX");
    EXPECT_EQ(d->edKlass->maxLength(), 22);
    d->edKlass->clear();
    // The name is typed in lower case; the list and the duplicate message below show it
    // upper-cased, DIV TVÅ.
    QTest::keyClicks(d->edKlass, QString::fromUtf8("div två"));
    d->edNummerStart->setText("101");
    d->udOmg->step(5);  // the arrows stop at 4
    EXPECT_EQ(d->edOmg->text(), "4");
    // BitBtn1 accepts the dialog; BitBtn2 further down cancels it.
    QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
  });
  QTest::mouseClick(form.newbtn, Qt::LeftButton);
  // The new class is added to the list and left selected.
  EXPECT_EQ(Items(form.ERegListBox), QStringList{QString::fromUtf8("DIV TVÅ")});
  EXPECT_TRUE(form.ERegListBox->item(0)->isSelected());
  // The 101 typed in edNummerStart and the round count clamped to 4 are what startsnr() and
  // RoundCount() return.
  EXPECT_EQ(StoredClass(1).startsnr(), 101);
  EXPECT_EQ(StoredClass(1).RoundCount(), 4);

  OnModal<TklassDlg>([](TklassDlg* d) {
    // This name differs from the stored one only in letter case and is still refused as a
    // duplicate, so names are compared after upper-casing.
    d->edKlass->setText(QString::fromUtf8("Div Två"));
    QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    // A refusal leaves the dialog open so the entry can be corrected.
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->StatusBar1->currentMessage(),
              QString::fromUtf8("Klassen/divisionen finns redan registrerad. \"DIV TVÅ\" Måste "
                                "vara unik, ändra namnet."));
    d->edKlass->setText("B");
    // The name is now free, so the check that is left is the number field: a letter in edWin is
    // caught at OK with a status message.
    d->edWin->setText("tre");
    QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(d->StatusBar1->currentMessage(),
              QString::fromUtf8("fel vid inmatning, endast numerer tillåtna"));
    QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
  });
  QTest::mouseClick(form.newbtn, Qt::LeftButton);
  // The second dialog was cancelled and added nothing, so one class remains.
  EXPECT_EQ(db.UsedRecs(FileKind::Klass), 1);
  // The port counts two beeps over both dialogs, the same number as the refusals shown in the
  // second one.
  EXPECT_EQ(env.port.beeps, 2);
  ExpectConsistent();
}

TEST_F(RegisterWindows, CancelledClassEditLeavesTheClassAsItWas) {
  env.addClass("HERRAR");
  // The whole record is kept so that any field changed by the cancelled edit would make the
  // comparison below fail.
  const league::KlassRec before = StoredClass(1);
  TkvKLassRegForm form(nullptr, db, env.messages, 100);
  form.show();
  // With HERRAR selected, changebtn opens the dialog on that class.
  SelectOnly(form.ERegListBox, "HERRAR");
  OnModal<TklassDlg>([](TklassDlg* d) {
    EXPECT_EQ(d->edKlass->text(), "HERRAR");
    d->edKlass->setText("ANDRAT");
    d->edOmg->setText("3");
    // Fields are changed before cancelling, so the test shows that edits are discarded and not
    // merely never made.
    QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
  });
  QTest::mouseClick(form.changebtn, Qt::LeftButton);
  // The comparison uses == on the whole record, not field by field.
  EXPECT_TRUE(StoredClass(1) == before);
  EXPECT_EQ(Items(form.ERegListBox), QStringList{"HERRAR"});
  ExpectConsistent();
}

TEST_F(RegisterWindows, DeletingAClassWithTeamsIsRefusedInTheStatusBar) {
  const int32_t herr = env.addClass("HERRAR");
  env.addClass("DAMER");
  env.addTeam(herr, "Tallby IF");
  TkvKLassRegForm form(nullptr, db, env.messages, 100);
  form.show();
  // Selects both classes, one with a team and one without, before deleting.
  form.ERegListBox->selectAll();
  QTest::mouseClick(form.deletebtn, Qt::LeftButton);
  // DAMER has no teams and is deleted. HERRAR stays, the selection is cleared and the status bar
  // names the class that was kept.
  EXPECT_EQ(Items(form.ERegListBox), QStringList{"HERRAR"});
  EXPECT_TRUE(form.ERegListBox->selectedItems().isEmpty());
  EXPECT_EQ(form.StatusBar1->currentMessage(),
            QString::fromUtf8("Klassen \"HERRAR\" är inte utan deltagare!"));
  ExpectConsistent();
}

TEST_F(RegisterWindows, AddATeamThatCreatesItsClass) {
  TkvLagRegForm form(nullptr, db, env.messages, 100);
  EXPECT_EQ(form.windowTitle(), "lagregister");
  form.show();
  // The scripted port answers Yes to the single question box, which asks whether to add the
  // missing class.
  env.port.answers = {Answer::Yes};
  OnModal<TLagForm>([](TLagForm* f) {
    EXPECT_EQ(f->windowTitle(), "lag");
    // The grid has 24 rows and 6 columns. Row 0 holds titles and column 0 holds labels; rows 1
    // (label LL) to 23 (label 22) hold members, so grid row r is stored as Person(r - 1).
    EXPECT_EQ(f->sgLagMedl->rowCount(), 24);
    EXPECT_EQ(f->sgLagMedl->columnCount(), 6);
    EXPECT_EQ(f->sgLagMedl->item(0, 5)->text(), "mail.....");
    EXPECT_EQ(f->sgLagMedl->item(1, 0)->text(), "LL");
    EXPECT_EQ(f->sgLagMedl->item(23, 0)->text(), "22");
    EXPECT_EQ(f->edNummer->text(), "1");
    EXPECT_EQ(f->okButton->toolTip(), "spara inmatningen");
    f->edNamn->setText("tallby if");
    // VETERANER does not exist yet, so OK asks before storing the team.
    f->cbKlass->setEditText("veteraner");
    // Row 1 is Person(0). Column 1 ends up upper-cased in adress.lines[0], while the e-mail in
    // column 5 keeps its case.
    f->sgLagMedl->item(1, 1)->setText(QString::fromUtf8("åsa berg"));
    f->sgLagMedl->item(1, 5)->setText("Asa@Berg.se");
    QTest::mouseClick(f->okButton, Qt::LeftButton);
  });
  QTest::mouseClick(form.newbtn, Qt::LeftButton);
  ASSERT_EQ(env.port.boxes.size(), 1u);
  // The box text is held as cp1252 and converted before comparing; the missing space after Klassen
  // is part of the expected text.
  EXPECT_EQ(cp1252ToUtf8(env.port.boxes[0].text),
            "Klassen\"VETERANER\" saknas.\r\nAddera till registret");
  // The list row shows the four-digit team number, the class and the team name, which appears as
  // Tallby IF although it was typed in lower case.
  EXPECT_EQ(Items(form.ERegListBox), QStringList{"0001 VETERANER Tallby IF"});
  EXPECT_EQ(StoredClass(1).Bet(), "VETERANER");
  // The class created on the fly counts the new team.
  EXPECT_EQ(StoredClass(1).lagCount(), 1);
  const league::KVRec t = StoredTeam(1);
  // The team points at class index 1, the class that the Yes answer created.
  EXPECT_EQ(t.ClassNdx(), 1);
  EXPECT_EQ(cp1252ToUtf8(t.Person(0).adress.lines[0]), "ÅSA BERG");
  EXPECT_EQ(t.Person(0).email, "Asa@Berg.se");
  ExpectConsistent();
}

// The member grid scrolled to the e-mail column and the last members still names its rows
// ("LL", 1..22) and its columns; number edits take no letters as typed; a team without a class
// is refused without a question; the register's rows have room for Å Ä Ö.
TEST_F(RegisterWindows, TeamFormKeepsItsLabelsAndRefusesWhatItCannotStore) {
  const int32_t herr = env.addClass("HERRAR");
  env.addTeam(herr, "ÅSA ÄNGAR ÖRBY");
  TkvLagRegForm form(nullptr, db, env.messages, 100);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  {
    // The row must be tall enough for the ring on Å. The top of tightBoundingRect is negative
    // above the baseline, so its negation is the height above the baseline; the descent plus 4
    // pixels are added below it.
    const QFontMetrics fm(form.ERegListBox->font());
    const int ring = -fm.tightBoundingRect(QString::fromUtf8("Å")).top();
    EXPECT_GE(form.ERegListBox->visualItemRect(form.ERegListBox->item(0)).height(),
              ring + fm.descent() + 4);
  }
  // A screenshot is saved only when LIGORA_SCREENSHOTS names a folder.
  if (const char* shots = std::getenv("LIGORA_SCREENSHOTS"))
    form.grab().save(QString::fromUtf8(shots) + "/lagregister.png");
  // Selecting the team makes changebtn open it in TLagForm.
  form.ERegListBox->item(0)->setSelected(true);
  OnModal<TLagForm>([&](TLagForm* f) {
    QTableWidget* g = f->sgLagMedl;
    QStringList rows, columns;
    // Both loops start at 1 to skip the hidden title row and label column, which gives 23 row
    // labels and 5 column titles.
    for (int r = 1; r < g->rowCount(); ++r)
      rows << g->model()->headerData(r, Qt::Vertical).toString();
    for (int c = 1; c < g->columnCount(); ++c)
      columns << g->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(rows.front(), "LL");
    EXPECT_EQ(rows.back(), "22");
    EXPECT_EQ(rows.size(), 23);
    EXPECT_EQ(columns,
              (QStringList{"namn.....", "gata.....", "ort......", "telefon..", "mail....."}));
    EXPECT_TRUE(g->isRowHidden(0));     // the titles stand in the header
    EXPECT_TRUE(g->isColumnHidden(0));  // the labels too
    // Writes the last member's e-mail in the bottom-right cell and scrolls there, so both scroll
    // bars must move.
    g->item(23, 5)->setText("sist@exempel.se");
    g->scrollToItem(g->item(23, 5));
    // Lets the scroll and layout take effect before the scroll bars and header geometry are read.
    QApplication::processEvents();
    EXPECT_GT(g->horizontalScrollBar()->value(), 0);
    EXPECT_GT(g->verticalScrollBar()->value(), 0);
    // Scrolled, the labels are where they were: left of the cells, in view.
    EXPECT_TRUE(g->verticalHeader()->isVisible());
    // The vertical header sits at the frame edge with the viewport to its right, so the labels did
    // not scroll away with the cells.
    EXPECT_EQ(g->verticalHeader()->geometry().left(), g->frameWidth());
    EXPECT_GT(g->viewport()->geometry().left(), g->verticalHeader()->geometry().left());
    EXPECT_TRUE(g->horizontalHeader()->isVisible());
    if (const char* shots = std::getenv("LIGORA_SCREENSHOTS"))
      f->grab().save(QString::fromUtf8(shots) + "/lag_rullad.png");

    // Letters do not reach a number edit; the refusal is said.
    f->edRanking->clear();
    f->edRanking->setFocus();
    // The a is dropped as it is typed, which leaves 12, and the status bar says why.
    QTest::keyClicks(f->edRanking, "1a2");
    EXPECT_EQ(f->edRanking->text(), "12");
    EXPECT_EQ(f->StatusBar1->currentMessage(),
              QString::fromUtf8("fel vid inmatning, endast numerer tillåtna"));
    // No class: refused at OK with a message, no question.
    f->cbKlass->setEditText("");
    QTest::mouseClick(f->okButton, Qt::LeftButton);
    // The form stays open after the refusal.
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->StatusBar1->currentMessage(),
              QString::fromUtf8("Laget måste ha en klass/division!"));
    f->cbKlass->setEditText("HERRAR");
    // With a class that exists, OK stores the team without any question box.
    QTest::mouseClick(f->okButton, Qt::LeftButton);
  });
  QTest::mouseClick(form.changebtn, Qt::LeftButton);
  EXPECT_TRUE(env.port.boxes.empty());
  // The 12 typed into edRanking is what RNr() returns.
  EXPECT_EQ(StoredTeam(1).RNr(), 12);
  // Grid row 23 is stored as Person(22), the last member.
  EXPECT_EQ(StoredTeam(1).Person(22).email, "sist@exempel.se");
  ExpectConsistent();
}

TEST_F(RegisterWindows, TeamFormRefusesABadNumberAndCancelKeepsTheTeam) {
  const int32_t herr = env.addClass("HERRAR");
  // Two teams in one class; the first has team number 1, which appears as 0001 in the message
  // below.
  env.addTeam(herr, "ETT");
  env.addTeam(herr, "TVÅ");
  const league::KVRec before = StoredTeam(2);
  TkvLagRegForm form(nullptr, db, env.messages, 100);
  form.show();
  ASSERT_EQ(form.ERegListBox->count(), 2);
  // Opens the second row of the list in TLagForm.
  form.ERegListBox->item(1)->setSelected(true);
  OnModal<TLagForm>([](TLagForm* f) {
    EXPECT_EQ(f->cbKlass->currentText(), "HERRAR");
    // Team number 1 is already taken by the other team.
    f->edNummer->setText("1");
    f->sgLagMedl->item(3, 2)->setText("NY GATA");
    QTest::mouseClick(f->okButton, Qt::LeftButton);
    EXPECT_EQ(f->StatusBar1->currentMessage(),
              QString::fromUtf8("lagnumret finns redan registrerad. \"0001\" Måste vara unik."));
    // The refused number is left selected, ready to be typed over.
    EXPECT_EQ(f->edNummer->selectedText(), "1");
    // Cancelling after a refused OK must discard both the number and the grid edit.
    QTest::mouseClick(f->cancelButton, Qt::LeftButton);
  });
  QTest::mouseClick(form.changebtn, Qt::LeftButton);
  EXPECT_TRUE(StoredTeam(2) == before);
  // TeamKey(before.Snr(), 2) still holds after the cancel, along with the unchanged record.
  EXPECT_TRUE(TeamKey(before.Snr(), 2));
  ExpectConsistent();
}

// A comma typed into a grid cell is refused at once (the cell keeps what it held); one in the
// team name is refused at OK with the focus on the name.
TEST_F(RegisterWindows, TeamFormRefusesACommaInTheGridAndTheName) {
  // The same text is used for both refusals, the one in the grid and the one at OK.
  const QString refused = QString::fromUtf8(
      "Kommatecken kan inte användas här: det skiljer fälten åt i import/exportfilerna");
  const int32_t herr = env.addClass("HERRAR");
  env.addTeam(herr, "ETT");
  TkvLagRegForm form(nullptr, db, env.messages, 100);
  form.show();
  form.ERegListBox->item(0)->setSelected(true);
  OnModal<TLagForm>([&](TLagForm* f) {
    f->sgLagMedl->item(2, 2)->setText("Byv 2");
    // Setting the text is enough to trigger the check. This cell goes back to its earlier empty
    // text, while the cell next to it keeps Byv 2.
    f->sgLagMedl->item(2, 3)->setText("Tallby, Norr");
    EXPECT_EQ(f->StatusBar1->currentMessage(), refused);
    EXPECT_EQ(f->sgLagMedl->item(2, 3)->text(), "");
    EXPECT_EQ(f->sgLagMedl->item(2, 2)->text(), "Byv 2");
    // Unlike a grid cell, the name edit takes the comma, and the refusal comes only at OK.
    f->edNamn->setText(QString::fromUtf8("Ränna, Tå & Co"));
    QTest::mouseClick(f->okButton, Qt::LeftButton);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->StatusBar1->currentMessage(), refused);
    EXPECT_EQ(f->focusWidget(), f->edNamn);
    if (const char* shots = std::getenv("LIGORA_SCREENSHOTS")) {
      f->grab().save(QString::fromUtf8(shots) + "/lag_kommatecken.png");
    }
    // Without the comma, the same OK stores the team and closes the form.
    f->edNamn->setText(QString::fromUtf8("Ränna Tå & Co"));
    QTest::mouseClick(f->okButton, Qt::LeftButton);
  });
  QTest::mouseClick(form.changebtn, Qt::LeftButton);
  const league::KVRec t = StoredTeam(1);
  // Row 2 is Person(1). Grid column 2 is stored upper-cased in adress.lines[1], and column 3 stays
  // empty because its entry with a comma was refused.
  EXPECT_EQ(cp1252ToUtf8(t.Klubb()), "RÄNNA TÅ & CO");
  EXPECT_EQ(t.Person(1).adress.lines[1], "BYV 2");
  EXPECT_EQ(t.Person(1).adress.lines[2], "");
  ExpectConsistent();
}

TEST_F(RegisterWindows, PickWithAllThenSingleSelectDoubleClick) {
  env.addClass("HERRAR");
  env.addClass("DAMER");
  env.addClass("JUNIORER");
  // The runner shows TEPickForm for both picks below; its second argument is passed as given.
  QtPickRunner runner(nullptr, 100);
  TKlassPick all(db);
  OnModal<TEPickForm>([](TEPickForm* p) {
    EXPECT_EQ(p->windowTitle(), "klasser");
    EXPECT_TRUE(p->allbtn->isEnabled());
    EXPECT_EQ(p->allbtn->text(), "&Alla");
    EXPECT_EQ(p->allbtn->toolTip(), QString::fromUtf8("väljer alla respektive ingen"));
    EXPECT_EQ(p->cancelBtn->text(), "Avbryt");
    EXPECT_EQ(p->StatusBar1->currentMessage(), "  1 [  3]");  // param preselects
    // Alla selects all three rows and turns the button into Ingen.
    QTest::mouseClick(p->allbtn, Qt::LeftButton);
    EXPECT_EQ(p->allbtn->text(), "&Ingen");
    EXPECT_EQ(p->EPickListBox->selectedItems().size(), 3);
    EXPECT_EQ(p->StatusBar1->currentMessage(), "  3 [  3]");
    QTest::mouseClick(p->okBtn, Qt::LeftButton);
  });
  // The OnModal above is set before Init and OkExec, which run this pick. The third argument and
  // the two flags are passed as given.
  all.Init(&runner, "klasser", 2, true, true);
  EXPECT_TRUE(all.OkExec());
  // Alla() reports that every class was picked, and Antal() gives the count.
  EXPECT_TRUE(all.Alla());
  EXPECT_EQ(all.Antal(), 3);

  TKlassPick one(db);
  OnModal<TEPickForm>([](TEPickForm* p) {
    // With the fourth Init argument false, the all button is disabled.
    EXPECT_FALSE(p->allbtn->isEnabled());
    EXPECT_EQ(p->EPickListBox->item(2)->text(), "JUNIORER");
    const QRect r = p->EPickListBox->visualItemRect(p->EPickListBox->item(2));
    QTest::mouseClick(p->EPickListBox->viewport(), Qt::LeftButton, {}, r.center());
    // The first click selects JUNIORER, and the double-click accepts it without okBtn.
    QTest::mouseDClick(p->EPickListBox->viewport(), Qt::LeftButton, {}, r.center());
  });
  one.Init(&runner, "klass", 0, false, true);
  ASSERT_TRUE(one.OkExec());
  EXPECT_EQ(one.Antal(), 1);
  // The pick data is 3, the third class added, not the row index 2.
  EXPECT_EQ(one.GetPickData(0), 3);
}

TEST_F(RegisterWindows, ListingIsPrintedThroughTheReportWriter) {
  env.addClass("HERRAR");
  env.addClass("DAMER");
  // KlassRegister is driven without a window: it is filled, selected and printed directly.
  KlassRegister reg(db, env.messages);
  reg.FillList();
  // Both rows are selected, so both classes are printed.
  reg.SetSelected(0, true);
  reg.SetSelected(1, true);
  const std::string pdf = env.temp.str() + "/lista.pdf";
  {
    QPdfWriter writer(QString::fromStdString(pdf));
    FixedClock clock{LocalDateTime{2024, 4, 16, 19, 30, 5, 2}};
    print::ReportWriter report(env.messages, clock);
    const print::PrintSetting setting = print::DefaultPrintSetting();
    // The host sends the report to the PDF writer; its last argument is the title prefix checked
    // below.
    WriterReportHost host(report, setting, &writer, nullptr, "ligora");
    reg.SetReportHost(&host);
    reg.PrintClick();
    // PrintClick leaves the report closed.
    EXPECT_FALSE(report.IsOpen());
  }
  QProcess p;
  p.start("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
  // Waits up to 30 seconds for pdftotext.
  ASSERT_TRUE(p.waitForFinished(30000));
  const QString text = QString::fromUtf8(p.readAllStandardOutput());
  EXPECT_TRUE(text.contains("ligora: register klass/division")) << text.toStdString();
  // DAMER before HERRAR follows the sorted list order.
  EXPECT_LT(text.indexOf("DAMER"), text.indexOf("HERRAR"));
  // This check is needed because a missing DAMER gives indexOf -1, which would also pass the
  // comparison above.
  EXPECT_GE(text.indexOf("DAMER"), 0);
}

}  // namespace
}  // namespace ligora::registers::ui
