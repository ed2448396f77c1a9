/*
 * Drives the settings dialog TEKonfigDlg through its named child widgets, against a real settings
 * file in a temporary folder. The fixture reads the settings once. Each test changes widgets,
 * switches tabs or closes the dialog, then checks either the live Settings or a fresh Reread of
 * the file. The font, printer and picture choosers are replaced by lambdas so no real dialog
 * opens. Each chooser's return value decides whether its choice is stored or cancelled.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "common/Cp1252.h"
#include "config/Settings.h"
#include "config/ui/TEKonfigDlg.h"
#include "support/ScriptedUserPort.h"
#include "support/TempDir.h"

namespace ligora::config::ui {
namespace {

class KonfigDlg : public ::testing::Test {
 protected:
  // Member order ensures tmp, paths, port and messages exist before settings is built and read.
  KonfigDlg() : paths(SettingsPaths::Under(tmp.path())), messages(port), settings(messages, paths) {
    settings.Read(kProgramIndex);
  }

  // The settings as the next start reads them.
  std::unique_ptr<Settings> Reread() {
    auto s = std::make_unique<Settings>(messages, paths);
    s->Read(kProgramIndex);
    return s;
  }

  // Looks up a child by object name. A missing name is recorded as a test failure naming it, and
  // the lookup returns null.
  template <typename T>
  T* Find(QWidget& w, const char* name) {
    T* c = w.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
  }

  void SetSpin(QWidget& w, const char* name, int value) {
    Find<QSpinBox>(w, name)->setValue(value);
  }
  void SetText(QWidget& w, const char* name, const QString& text) {
    QLineEdit* e = Find<QLineEdit>(w, name);
    // Selecting everything first makes the typed text replace the old value.
    e->selectAll();
    // QTest types ASCII only; other letters arrive as an input method would put them.
    bool ascii = true;
    for (QChar c : text) ascii = ascii && c.unicode() < 0x80;
    if (ascii)
      QTest::keyClicks(e, text);
    else
      e->insert(text);
  }

  test::TempDir tmp;
  SettingsPaths paths;
  test::ScriptedUserPort port;
  Messages messages;
  Settings settings;
};

// Switching to label 10 before building the dialog makes its tab the current one, shown in red,
// with Giroblanketter's values in the fields.
TEST_F(KonfigDlg, ShowsTheSettingsWithTheCurrentTabInRed) {
  ASSERT_TRUE(settings.SwitchLabelSetting(10));
  TEKonfigDlg dlg(settings, 100);
  EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8("inställningar"));
  QTabBar* et = Find<QTabBar>(dlg, "EtTabControl");
  QTabBar* ra = Find<QTabBar>(dlg, "RaTabControl");
  ASSERT_EQ(et->count(), 10);
  ASSERT_EQ(ra->count(), 10);
  EXPECT_EQ(ra->tabText(0), QString::fromUtf8("arial.stående"));
  EXPECT_EQ(et->tabText(3), QString::fromUtf8("Löpande 2x12 I"));
  EXPECT_EQ(et->currentIndex(), 9);
  EXPECT_EQ(et->tabTextColor(9), QColor(Qt::red));
  EXPECT_NE(et->tabTextColor(0), QColor(Qt::red));

  EXPECT_EQ(Find<QLineEdit>(dlg, "etikettnamn")->text(), "Giroblanketter");
  EXPECT_EQ(Find<QSpinBox>(dlg, "EtYh")->value(), 1018);
  EXPECT_EQ(Find<QSpinBox>(dlg, "EtXmarg")->value(), 25);
  // Font fields show the point size in brackets and then the quoted family. 14 is the middle size
  // in Giroblanketter's default row.
  EXPECT_EQ(Find<QLineEdit>(dlg, "EtFontMellan")->text(), "(14) \"Courier New\"");
  EXPECT_EQ(Find<QLineEdit>(dlg, "RaFontStor")->text(), "(14) \"Arial\"");
  EXPECT_EQ(Find<QLineEdit>(dlg, "EtSkrivarval")->text(), "PDF-fil");
  EXPECT_EQ(Find<QSpinBox>(dlg, "PrBildSize0")->value(), 6);
  EXPECT_TRUE(Find<QCheckBox>(dlg, "cbAktiv0")->isChecked());
  EXPECT_FALSE(Find<QCheckBox>(dlg, "cbAktiv1")->isChecked());
  EXPECT_FALSE(Find<QPushButton>(dlg, "RaUtskriftsformat")->isEnabled());
  EXPECT_FALSE(Find<QPushButton>(dlg, "EtUtskriftsformat")->isEnabled());
  EXPECT_EQ(Find<QLineEdit>(dlg, "datornamn")->maxLength(), 31);
  EXPECT_EQ(Find<QLineEdit>(dlg, "fottext")->maxLength(), 64);
  // 40 characters is what a 41-byte name slot holds after its length byte.
  EXPECT_EQ(Find<QLineEdit>(dlg, "rapportnamn")->maxLength(), 40);
  EXPECT_EQ(Find<QTabWidget>(dlg, "PageControl1")->tabText(1), "etiketter");
}

// Changing the label tab writes the setting being left to the file at once. OK and the exit Write
// then store the rest, which is checked on a fresh read.
TEST_F(KonfigDlg, ChangingTabWritesTheSettingLeftAndClosingWritesTheRest) {
  {
    TEKonfigDlg dlg(settings, 100);
    dlg.show();
    SetSpin(dlg, "EtXmarg", -77);
    Find<QTabBar>(dlg, "EtTabControl")->setCurrentIndex(2);  // label setting 3
    // Label setting 1 is in the file before the dialog closes.
    EXPECT_EQ(settings.LoadLabelSetting(1).left(), -77);
    // Label 3's default height of 300 is now loaded into the fields.
    EXPECT_EQ(Find<QSpinBox>(dlg, "EtYh")->value(), 300);
    EXPECT_EQ(Find<QTabBar>(dlg, "EtTabControl")->tabTextColor(2), QColor(Qt::red));

    SetSpin(dlg, "EtYh", 555);
    SetSpin(dlg, "Etcopies", 3);
    SetText(dlg, "etikettnamn", QString::fromUtf8("Eget ark Å"));
    Find<QTabBar>(dlg, "RaTabControl")->setCurrentIndex(1);
    SetText(dlg, "fottext", QString::fromUtf8("Sidfot för klubben"));
    SetSpin(dlg, "RaKolumnEdit", 2);
    Find<QCheckBox>(dlg, "cbAktiv0")->setChecked(false);
    SetText(dlg, "datornamn", QString::fromUtf8("Kansliet"));
    // Page index 1 is stored as dialog page 2, as the reread shows.
    Find<QTabWidget>(dlg, "PageControl1")->setCurrentIndex(1);
    QTest::mouseClick(Find<QPushButton>(dlg, "okButton"), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
  }
  ASSERT_TRUE(settings.Write());  // as at the program's exit

  auto s = Reread();
  EXPECT_EQ(s->labelNo(), 3);
  EXPECT_EQ(s->reportNo(), 2);
  EXPECT_EQ(s->label().height(), 555);
  EXPECT_EQ(s->label().copies(), 3);
  EXPECT_EQ(s->labelName(), ansi("Eget ark Å"));
  EXPECT_EQ(s->report().footer(), ansi("Sidfot för klubben"));
  EXPECT_EQ(s->report().columns(), 2);
  EXPECT_FALSE(s->report().pictureActive(0));
  EXPECT_EQ(s->config().computerName(), "Kansliet");
  EXPECT_EQ(s->config().dialogPage(), 2);
  // Label 1 keeps the margin written at the tab change.
  EXPECT_EQ(s->LoadLabelSetting(1).left(), -77);
  EXPECT_EQ(s->LoadLabelSetting(2).height(), 370);  // untouched
}

// Closing with reject still writes the file, so a fresh read sees the new report name.
TEST_F(KonfigDlg, ClosingWritesTheFileEvenWithoutTheExitWrite) {
  {
    TEKonfigDlg dlg(settings, 100);
    SetText(dlg, "rapportnamn", "liggande A3");
    dlg.reject();  // the close box
  }
  auto s = Reread();
  EXPECT_EQ(s->reportName(), "liggande A3");
}

// The chooser receives the stored font, the label's "liten" at Courier New 10, and its answer is
// stored as 20-point italic. A chooser returning nothing leaves the font as it was.
TEST_F(KonfigDlg, FontButtonsRunTheFontDialogOnTheStoredFont) {
  TEKonfigDlg dlg(settings, 100);
  QFont seen;
  dlg.setFontChooser([&](const QFont& current, QWidget*) -> std::optional<QFont> {
    seen = current;
    QFont f("Liberation Mono", 20);
    f.setItalic(true);
    return f;
  });
  QTest::mouseClick(Find<QPushButton>(dlg, "EtLiten"), Qt::LeftButton);
  EXPECT_EQ(seen.family(), "Courier New");
  EXPECT_EQ(seen.pointSize(), 10);
  EXPECT_EQ(Find<QLineEdit>(dlg, "EtFontLiten")->text(), "(20) \"Liberation Mono\"");
  const FontRec f = settings.label().printer().font(FontKind::Liten);
  EXPECT_EQ(f.pointSize(), 20);
  EXPECT_EQ(f.style(), kItalic);

  dlg.setFontChooser([](const QFont&, QWidget*) { return std::optional<QFont>(); });  // cancelled
  QTest::mouseClick(Find<QPushButton>(dlg, "RaStor"), Qt::LeftButton);
  EXPECT_EQ(settings.report().printer().font(FontKind::Stor).name(), "Arial");
}

// The printer chooser gets a QPrinter set up from the stored block, here PDF. A true return
// captures its page settings, and a false return discards them.
TEST_F(KonfigDlg, PrinterButtonsStoreTheChosenPrinter) {
  TEKonfigDlg dlg(settings, 100);
  bool wasPdf = false;
  dlg.setPrinterChooser([&](QPrinter& printer, QWidget*) {
    wasPdf = printer.outputFormat() == QPrinter::PdfFormat;
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setPageSize(QPageSize(QPageSize::A3));
    return true;
  });
  QTest::mouseClick(Find<QPushButton>(dlg, "RaSkrivare"), Qt::LeftButton);
  EXPECT_TRUE(wasPdf);
  PrinterBlock p = settings.report().printer();
  EXPECT_EQ(p.devMode().orientation(), 2);
  // 8 is the code the paper mapping table gives for A3.
  EXPECT_EQ(p.devMode().paperSize(), 8);
  EXPECT_TRUE(p.valid());
  EXPECT_EQ(Find<QLineEdit>(dlg, "RaSkrivarval")->text(), "PDF-fil");
  // Margins are not the printer dialog's business: they stay as set up.
  EXPECT_EQ(p.pageSetup().margin(0), 500);

  dlg.setPrinterChooser([](QPrinter& printer, QWidget*) {
    printer.setPageOrientation(QPageLayout::Portrait);
    return false;  // cancelled
  });
  QTest::mouseClick(Find<QPushButton>(dlg, "RaSkrivare"), Qt::LeftButton);
  EXPECT_EQ(settings.report().printer().devMode().orientation(), 2);
}

// A missing picture file shows the built-in picture, while an unreadable one is reported. A chosen
// path is stored unless the chooser returns an empty string.
TEST_F(KonfigDlg, PicturesMissingUnreadableAndChosen) {
  const std::filesystem::path good = tmp / "logga.png";
  QImage img(20, 10, QImage::Format_RGB32);
  img.fill(Qt::blue);
  ASSERT_TRUE(img.save(QString::fromStdString(good.string())));
  const std::filesystem::path bad = tmp / "trasig.png";
  test::WriteFileBytes(bad, "inte en bild");

  settings.report().setPictureFile(1, PathToAnsi(tmp / "saknas.png"));
  settings.report().setPictureFile(2, PathToAnsi(bad));
  TEKonfigDlg dlg(settings, 100);
  EXPECT_EQ(messages.myMsg(), "kan ej ladda filen \"" + PathToAnsi(bad) + "\"");
  EXPECT_FALSE(Find<QToolButton>(dlg, "PrBild1")->icon().isNull());  // the built-in picture

  dlg.setPictureChooser([&](const QString& current, QWidget*) {
    // Slot 3 has no file yet, so the chooser starts from an empty path.
    EXPECT_TRUE(current.isEmpty());
    return QString::fromStdString(good.string());
  });
  QTest::mouseClick(Find<QToolButton>(dlg, "PrBild3"), Qt::LeftButton);
  EXPECT_EQ(settings.report().pictureFile(3), PathToAnsi(good));
  // A cancelled choice keeps the file.
  dlg.setPictureChooser([](const QString&, QWidget*) { return QString(); });
  QTest::mouseClick(Find<QToolButton>(dlg, "PrBild3"), Qt::LeftButton);
  EXPECT_EQ(settings.report().pictureFile(3), PathToAnsi(good));
}

// Form scale 1, the not-set value, scales like 100, so 200 gives twice its font size.
TEST_F(KonfigDlg, ScalesByFormScaleAndTreatsNotSetAsNormal) {
  TEKonfigDlg normal(settings, 1);
  TEKonfigDlg doubled(settings, 200);
  EXPECT_NEAR(doubled.font().pointSizeF(), 2 * normal.font().pointSizeF(), 0.01);
}

}  // namespace
}  // namespace ligora::config::ui
