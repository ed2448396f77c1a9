// The giro form dialogs and the label dialog driven through their controls: which fields each
// dialog shows, OK refusing a bad giro number, "utskrift" and "S&kriv" handing over what is
// stored, and a picture that cannot be loaded.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QTextEdit>

#include "common/Cp1252.h"
#include "common/ui/QtText.h"
#include "forms/ui/GiroRegForm.h"
#include "forms/ui/LabelRegForm.h"
#include "store/FileSystem.h"
#include "store/Isam.h"
#include "support/ScriptedUserPort.h"
#include "support/store/MemFileSystem.h"

namespace ligora::forms::ui {
namespace {

// Fixture: an in-memory store with a plusgiro form file; Isam is initialised before the file
// opens, so each dialog's GiroEdit has a file to store into.
struct FormDialogs : ::testing::Test {
  store::MemFileSystem mem;
  store::Isam isam{mem};
  ligora::test::ScriptedUserPort port;
  Messages messages{port};
  FormFile giroFile{isam, messages, GiroFilePath("/data", GiroKind::plusgiro), TGiroRec::kSize};
  void SetUp() override {
    ASSERT_TRUE(isam.InitIsam());
    ASSERT_TRUE(giroFile.Open());
  }
};

// Holds the last call of a dialog's print callback; copies stays 0 if print never ran.
struct Printed {
  TGiroRec form;
  GiroKind kind = GiroKind::plusgiro;
  int copies = 0;
};

// Builds the dialog class for the kind; any kind other than plusgiro and postgiro gets the
// bankgiro dialog. The callback writes into printed by reference, so printed must outlive the
// dialog.
std::unique_ptr<TGiroDlg> MakeGiroDlg(GiroKind kind, GiroEdit& edit, Printed& printed) {
  const GiroPrint print = [&printed](const TGiroRec& f, GiroKind k, int copies) {
    printed = {f, k, copies};
  };
  switch (kind) {
    case GiroKind::plusgiro:
      return std::make_unique<TplusgiroDlg>(nullptr, edit, GiroFonts{}, 100, print);
    case GiroKind::postgiro:
      return std::make_unique<TpostgiroDlg>(nullptr, edit, GiroFonts{}, 100, print);
    default:
      return std::make_unique<TbankgiroDlg>(nullptr, edit, GiroFonts{}, 100, print);
  }
}

TEST_F(FormDialogs, EachGiroDialogShowsItsFieldsAndChecksItsNumbers) {
  struct Case {
    GiroKind kind;
    const char* caption;
    const char *tillG, *amount;
    bool referens;
    int amountMax, amountStep;
  };
  // Per kind: title, object names of the giro and amount fields, whether a referens field exists,
  // and the amount box's maximum and step.
  const Case cases[] = {
      {GiroKind::plusgiro, "plusgiroblankett", "Edit2", "SpinEdit2", false, 999999, 5},
      {GiroKind::postgiro, "postgiroblankett", "Edit2", "SpinEdit2", true, 9999, 1},
      {GiroKind::bankgiro, "bankgiro", "tillgiro", "attbetala", false, 999999, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    TGiroRec rec;
    GiroEdit edit(giroFile, rec, messages, c.kind);
    Printed printed;
    auto dlg = MakeGiroDlg(c.kind, edit, printed);
    EXPECT_EQ(dlg->windowTitle(), c.caption);
    EXPECT_EQ(dlg->tillG->objectName(), c.tillG);
    EXPECT_EQ(dlg->amount->objectName(), c.amount);
    EXPECT_EQ(dlg->amount->maximum(), c.amountMax);
    EXPECT_EQ(dlg->amount->singleStep(), c.amountStep);
    EXPECT_EQ(dlg->referens != nullptr, c.referens);
    dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));

    dlg->mottagare->setText(QString::fromUtf8("Tallby IF"));
    dlg->tillG->setText("123456-7");
    // "123456-7" differs from the accepted "123456-6" only in its last digit, so OK is refused,
    // the dialog stays and the status bar names the error.
    QTest::mouseClick(dlg->okButton, Qt::LeftButton);
    EXPECT_TRUE(dlg->isVisible()) << "a bad giro number keeps the dialog open";
    EXPECT_EQ(dlg->StatusBar1->currentMessage(), QString::fromUtf8("fel på gironummer"));

    dlg->tillG->setText("123456-6");
    dlg->amount->setValue(150);
    dlg->SpinEdit1->setValue(3);
    // Print hands over the fields as stored from the controls: the giro number, the amount 150 as
    // the text "150", the kind and the three copies.
    QTest::mouseClick(dlg->printButton, Qt::LeftButton);
    EXPECT_EQ(printed.copies, 3);
    EXPECT_EQ(printed.kind, c.kind);
    EXPECT_EQ(printed.form.TillG(), "123456-6");
    EXPECT_EQ(printed.form.AttBetala(), "150");

    // With a number that passes, OK accepts and the record holds the receiver typed first.
    QTest::mouseClick(dlg->okButton, Qt::LeftButton);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(rec.Mottagare(), "Tallby IF");
  }
}

TEST_F(FormDialogs, GiroCancelRestoresTheForm) {
  TGiroRec rec;
  rec.setMottagare("Korpen");
  GiroEdit edit(giroFile, rec, messages, GiroKind::plusgiro);
  Printed printed;
  auto dlg = MakeGiroDlg(GiroKind::plusgiro, edit, printed);
  dlg->mottagare->setText("Annan");
  // Print stores the changed field into rec before printing; Cancel then gives rec back the value
  // it held when the edit began.
  QTest::mouseClick(dlg->printButton, Qt::LeftButton);  // stores the fields
  EXPECT_EQ(rec.Mottagare(), "Annan");
  QTest::mouseClick(dlg->cancelButton, Qt::LeftButton);
  EXPECT_EQ(rec.Mottagare(), "Korpen");
}

TEST_F(FormDialogs, TheLabelDialogPrintsWhatItWouldStoreAndNamesAMissingPicture) {
  TEtikettRec label;
  EtikettEdit edit(label);
  std::string printedText;
  int printedCopies = 0;
  // The print callback gets the label text and the copy count.
  TEtikettDlg dlg(nullptr, edit, QFont(), 100, [&](const std::string& text, int copies) {
    printedText = text;
    printedCopies = copies;
  });
  EXPECT_EQ(dlg.windowTitle(), "etikett");
  EXPECT_EQ(dlg.etikettMemo->toPlainText(),
            QString::fromUtf8("<skriv in text för etiketten här>\n"
                              "<eller klicka på bildytan nedan för att ladda bild>"));
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));

  dlg.etikettMemo->setPlainText(QString::fromUtf8("Åsa Berg\nStorgatan 1"));
  dlg.Edit1->setText("4");
  QTest::mouseClick(dlg.printbtn, Qt::LeftButton);
  // The memo's line breaks reach print as "\r\n", with the text in the encoding ansi gives, and
  // the copies field "4" as 4.
  EXPECT_EQ(printedText, ansi("Åsa Berg\r\nStorgatan 1"));
  EXPECT_EQ(printedCopies, 4);

  // A picture that cannot load still goes into the memo as "BITMAP" and its path; the status bar
  // names the file and the image stays empty.
  dlg.choosePicture("/saknas/bild.png");
  EXPECT_EQ(dlg.etikettMemo->toPlainText(), "BITMAP/saknas/bild.png");
  EXPECT_EQ(dlg.StatusBar1->currentMessage(),
            QString::fromUtf8("kan ej ladda filen \"/saknas/bild.png\""));
  EXPECT_TRUE(dlg.Image1->pixmap().isNull());

  // OK stores the memo text, the picture reference included.
  QTest::mouseClick(dlg.okButton, Qt::LeftButton);
  EXPECT_EQ(label.Etk(), "BITMAP/saknas/bild.png");
}

}  // namespace
}  // namespace ligora::forms::ui
