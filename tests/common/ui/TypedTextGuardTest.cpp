/*
 * Tests the application-wide guard that applies the typed-text rule to line and plain-text edits.
 * The Window fixture installs the guard and builds a dialog with both edits and a status bar. It
 * then sends characters as key events and reads the guard's message back from the bar. Text put in
 * by code is left alone. The file dialog's name field and edits marked kFreeText are not checked.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTest>
#include <QVBoxLayout>

#include "common/ui/TypedTextGuard.h"

namespace ligora {
namespace {

struct Window {
  Window() {
    TypedTextGuard::Install(*qApp);
    auto* layout = new QVBoxLayout(&dlg);
    layout->addWidget(edit = new QLineEdit(&dlg));
    layout->addWidget(memo = new QPlainTextEdit(&dlg));
    layout->addWidget(bar = new QStatusBar(&dlg));
    dlg.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  }
  // Key presses carrying each character, as a keyboard or an input method sends them.
  QString typed(QWidget* w, const QString& text) {
    for (QChar c : text) {
      // Key code 0 with the character as text, so only the text carries the input.
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(w, &press);
    }
    QTest::qWait(1);  // a plain-text edit is mended once its change has finished
    return bar->currentMessage();
  }
  QDialog dlg;
  QLineEdit* edit = nullptr;
  QPlainTextEdit* memo = nullptr;
  QStatusBar* bar = nullptr;
};

TEST(TypedTextGuard, TypedCharactersInEveryEdit) {
  Window w;
  // typed() returns the bar's message after the input.
  EXPECT_EQ(w.typed(w.edit, QString::fromUtf8("O’Neil")), QString::fromUtf8("’ ersattes med '"));
  EXPECT_EQ(w.edit->text(), "O'Neil");
  EXPECT_EQ(
      w.typed(w.edit, QString::fromUtf8(" AB™")),
      QString::fromUtf8("tecknet ™ är inte tillåtet: det läses tillbaka som en annan bokstav"));
  EXPECT_EQ(w.edit->text(), "O'Neil AB");
  // "O'Neil AB" is nine characters long, so the cursor ends up right after the kept text.
  EXPECT_EQ(w.edit->cursorPosition(), 9);

  // A stored text shown in the edit keeps what it holds; only what is typed is looked at.
  w.edit->setText(QString::fromUtf8("Bolag™"));
  w.bar->clearMessage();
  // The bar was cleared, so an empty message shows that typing "s" raised nothing and the stored ™
  // stayed.
  EXPECT_EQ(w.typed(w.edit, "s"), "");
  EXPECT_EQ(w.edit->text(), QString::fromUtf8("Bolag™s"));

  // Pasted text.
  w.edit->clear();
  QApplication::clipboard()->setText(QString::fromUtf8("„Lag” †"));
  // Pasted text is mended too: quotes are replaced, † is dropped and the trailing space is kept.
  QTest::keySequence(w.edit, QKeySequence::Paste);
  EXPECT_EQ(w.edit->text(), "\"Lag\" ");
  EXPECT_EQ(
      w.bar->currentMessage(),
      QString::fromUtf8("tecknet † är inte tillåtet: det läses tillbaka som en annan bokstav"));

  w.memo->setPlainText(QString::fromUtf8("rad™\n"));  // shown, not typed: kept
  w.memo->moveCursor(QTextCursor::End);
  EXPECT_EQ(
      w.typed(w.memo, QString::fromUtf8("snö ‘x’ š")),
      QString::fromUtf8("tecknet š är inte tillåtet: det läses tillbaka som en annan bokstav"));
  // Both quotes are replaced and š is dropped. The bar keeps only the latest message, so š's
  // refusal is what is read.
  EXPECT_EQ(w.memo->toPlainText(), QString::fromUtf8("rad™\nsnö 'x' "));
  // Text appended by code keeps its ™ even after the delayed mending has had a chance to run.
  w.memo->appendPlainText(QString::fromUtf8("ur filen™"));
  QTest::qWait(1);
  EXPECT_EQ(w.memo->toPlainText(), QString::fromUtf8("rad™\nsnö 'x' \nur filen™"));
}

TEST(TypedTextGuard, FileNamesAreFree) {
  Window w;
  QFileDialog files(&w.dlg);
  // A non-native dialog keeps its name field as a Qt widget that the guard could reach.
  files.setOption(QFileDialog::DontUseNativeDialog, true);
  files.show();
  auto* name = files.findChild<QLineEdit*>("fileNameEdit");
  ASSERT_NE(name, nullptr);
  name->clear();
  w.typed(name, QString::fromUtf8("Šoštanj™.kvw"));
  EXPECT_EQ(name->text(), QString::fromUtf8("Šoštanj™.kvw"));

  QLineEdit folder(&w.dlg);
  // This property exempts an edit from the rule.
  folder.setProperty(TypedTextGuard::kFreeText, true);
  folder.show();
  w.typed(&folder, QString::fromUtf8("/hem/š"));
  EXPECT_EQ(folder.text(), QString::fromUtf8("/hem/š"));
}

}  // namespace
}  // namespace ligora
