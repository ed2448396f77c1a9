/*
 * Tests the Qt side of file choosing: turning filter strings into QFileDialog name filters and
 * setting up a dialog from a FileDialogRequest. It also tests TFileDlgActionForm, which lists a
 * folder through a filter, classifies and refuses included files as FileList does, removes
 * entries, changes folder and, through RunFileDlgAction, hands the chosen files to a routine in
 * list order. The files are real, written into a TempDir by ImportFolder. Widgets are driven with
 * QTest clicks and key presses, and OnModal runs a script against the modal dialog while
 * RunFileDlgAction waits.
 */
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QTest>
#include <cstdlib>

#include "common/Cp1252.h"
#include "support/OnModal.h"
#include "support/TempDir.h"
#include "textfile/FileList.h"
#include "textfile/ui/IxportDialogs.h"
#include "textfile/ui/TFileDlgActionForm.h"

// Readable failures.
inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}

namespace ligora::textfile::ui {
namespace {

using ligora::test::OnModal;
using ligora::test::TempDir;
using ligora::test::WriteFileBytes;

// The texts of every item in a list widget, top to bottom.
QStringList Items(QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

// Clears the selection first, so only items whose text is in texts end up selected.
void Select(QListWidget* list, const QStringList& texts) {
  list->clearSelection();
  for (int i = 0; i < list->count(); ++i)
    if (texts.contains(list->item(i)->text())) list->item(i)->setSelected(true);
}

// Two files with the same "*Bas" tag to provoke a refusal, one file without a tag, a hidden file
// and a subfolder.
struct ImportFolder {
  ImportFolder() {
    WriteFileBytes(dir / "klasser.txt", "; klasser\r\n*Klasser\r\nA,2\r\n");
    WriteFileBytes(dir / "lag.kvw", "*Lag\r\n0001,X,A\r\n");
    WriteFileBytes(dir / "bas1.txt", "*Bas\r\n");
    WriteFileBytes(dir / "bas2.txt", "*Bas\r\n");
    WriteFileBytes(dir / "bild.png", "x");
    WriteFileBytes(dir / ".dold.txt", "*Lag\r\n");
    std::filesystem::create_directory(dir / "arkiv");
  }
  TempDir dir;
  QString path(const char* name) const { return QString::fromStdString((dir / name).string()); }
};

TEST(FileDialogs, QtFiltersAndRequest) {
  // Each label|patterns pair becomes the label with its patterns in parentheses, separated by
  // blanks. A label that already holds a parenthesised list does not get it twice.
  EXPECT_EQ(textfile::ui::QtNameFilters("import/export|*.txt;*.kvw|Alla filer (*.*)|*.*"),
            (QStringList{"import/export (*.txt *.kvw)", "Alla filer (*.*)"}));
  EXPECT_EQ(textfile::ui::QtNameFilters("import/export (*.htm;*.html) |*.htm;*.html"),
            QStringList{"import/export (*.htm *.html)"});

  ImportFolder f;
  textfile::FileDialogRequest r;
  r.mode = textfile::Mode::Create;
  r.title = "Spara fil som...";
  r.filter = "import/export|*.txt;*.kvw";
  r.defaultExt = "kvw";
  r.folder = f.dir.str();
  r.fileName = "ny.kvw";
  QFileDialog dlg;
  // Save mode, no overwrite prompt, the non-native dialog and the request's default suffix and
  // folder.
  textfile::ui::SetUpFileDialog(dlg, r, 100);
  EXPECT_EQ(dlg.windowTitle(), "Spara fil som...");
  EXPECT_EQ(dlg.acceptMode(), QFileDialog::AcceptSave);
  EXPECT_TRUE(dlg.testOption(QFileDialog::DontConfirmOverwrite));
  EXPECT_TRUE(dlg.testOption(QFileDialog::DontUseNativeDialog));
  EXPECT_EQ(dlg.defaultSuffix(), "kvw");
  EXPECT_EQ(dlg.directory().canonicalPath(),
            QDir(QString::fromStdString(f.dir.str())).canonicalPath());

  r.mode = textfile::Mode::Open;
  QFileDialog open;
  textfile::ui::SetUpFileDialog(open, r, 100);
  // Open mode only accepts an existing file.
  EXPECT_EQ(open.fileMode(), QFileDialog::ExistingFile);
}

TEST(FileDlgActionForm, ListsClassifiesRefusesAndRemoves) {
  ImportFolder f;
  textfile::ui::TFileDlgActionForm dlg("Import", std::string(textfile::kImportNotAllowed),
                                       std::string(textfile::kImportSorter),
                                       std::string(textfile::kImportFilter), f.dir.str(), 100);
  EXPECT_EQ(dlg.windowTitle(), "Import");
  EXPECT_EQ(dlg.editDir->text(), "*.*");
  // The import filter shows the exchange files; hidden files never show.
  EXPECT_EQ(Items(dlg.FileListBox1),
            (QStringList{"bas1.txt", "bas2.txt", "klasser.txt", "lag.kvw"}));
  EXPECT_EQ(dlg.FilterComboBox1->itemText(dlg.FilterComboBox1->count() - 1), "Alla filer (*.*)");
  dlg.FilterComboBox1->setCurrentIndex(dlg.FilterComboBox1->count() - 1);
  // The "Alla filer" filter adds bild.png, making 5; the hidden file still stays out.
  EXPECT_EQ(Items(dlg.FileListBox1).size(), 5);
  EXPECT_TRUE(Items(dlg.DirectoryListBox1).last().trimmed() == "arkiv");
  // Remove stays disabled while the action list is empty.
  EXPECT_FALSE(dlg.excludeBtn->isEnabled());

  Select(dlg.FileListBox1, {"lag.kvw", "klasser.txt", "bas1.txt"});
  QTest::mouseClick(dlg.IncludeBtn, Qt::LeftButton);
  const QString d = QString::fromStdString(f.dir.str());
  // Included files are ordered by code whatever order they were selected in.
  EXPECT_EQ(Items(dlg.ActionFilesList), (QStringList{"01 *Bas........ " + d + "/bas1.txt",
                                                     "02 *Klasser.... " + d + "/klasser.txt",
                                                     "03 *Lag........ " + d + "/lag.kvw"}));
  EXPECT_TRUE(dlg.excludeBtn->isEnabled());

  Select(dlg.FileListBox1, {"bas2.txt"});
  QTest::mouseClick(dlg.IncludeBtn, Qt::LeftButton);
  EXPECT_EQ(dlg.ActionFilesList->count(), 3);
  // A second "*Bas" file is refused, the list keeps 3 entries and the refusal appears in the
  // status bar.
  EXPECT_EQ(dlg.StatusBar1->currentMessage(), QString::fromUtf8("endast en förekomst tillåten"));

  // A file without a tag goes in once as "99".
  Select(dlg.FileListBox1, {"bild.png"});
  QTest::mouseClick(dlg.IncludeBtn, Qt::LeftButton);
  EXPECT_EQ(Items(dlg.ActionFilesList).last(), "99 ingen importfil, ta bort " + d + "/bild.png");
  if (const char* shots = std::getenv("LIGORA_SCREENSHOTS")) {
    dlg.show();
    dlg.grab().save(QString::fromUtf8(shots) + "/tfiledlgactionform.png");
  }

  // Removing selects the entry nearest the one removed.
  dlg.ActionFilesList->clearSelection();
  // Removing row 1 of 4 leaves 3 rows, and row 1 becomes current.
  dlg.ActionFilesList->item(1)->setSelected(true);
  QTest::mouseClick(dlg.excludeBtn, Qt::LeftButton);
  EXPECT_EQ(dlg.ActionFilesList->count(), 3);
  EXPECT_EQ(dlg.ActionFilesList->currentRow(), 1);

  QTest::mouseClick(dlg.excludeAllBtn, Qt::LeftButton);
  EXPECT_EQ(dlg.ActionFilesList->count(), 0);
  // Removing everything disables the remove-all button, and the folder edit shows the folder.
  EXPECT_EQ(dlg.editDir->text(), d);
  EXPECT_FALSE(dlg.excludeAllBtn->isEnabled());

  // A change of folder empties the list; a folder typed that does not exist changes nothing.
  Select(dlg.FileListBox1, {"bas1.txt"});
  QTest::mouseClick(dlg.IncludeBtn, Qt::LeftButton);
  dlg.editDir->setText(f.path("arkiv"));
  // Return in the folder edit changes folder and empties the action list; an unknown folder leaves
  // both alone.
  QTest::keyClick(dlg.editDir, Qt::Key_Return);
  EXPECT_EQ(dlg.folder(), (f.dir / "arkiv").string());
  EXPECT_EQ(dlg.ActionFilesList->count(), 0);
  dlg.editDir->setText(f.path("saknas"));
  QTest::keyClick(dlg.editDir, Qt::Key_Return);
  EXPECT_EQ(dlg.folder(), (f.dir / "arkiv").string());
}

TEST(FileDlgActionForm, RunCallsTheRoutineInListOrder) {
  ImportFolder f;
  std::string folder = f.dir.str();
  // Runs once the modal dialog is up: it includes three files and accepts.
  OnModal<textfile::ui::TFileDlgActionForm>([](textfile::ui::TFileDlgActionForm* dlg) {
    Select(dlg->FileListBox1, {"lag.kvw", "klasser.txt", "bas2.txt"});
    QTest::mouseClick(dlg->IncludeBtn, Qt::LeftButton);
    QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
  });
  std::vector<std::string> calls;
  // True on OK; the routine gets each full path, the folder, a 1-based position and the count, and
  // substr strips the folder from the path.
  EXPECT_TRUE(textfile::ui::RunFileDlgAction(
      nullptr, "Import", std::string(textfile::kImportNotAllowed),
      std::string(textfile::kImportSorter), std::string(textfile::kImportFilter), folder,
      [&](const std::string& path, const std::string& in, int p, int n) {
        calls.push_back(path.substr(in.size()) + " " + std::to_string(p) + "/" + std::to_string(n));
      }));
  EXPECT_EQ(calls, (std::vector<std::string>{"/bas2.txt 1/3", "/klasser.txt 2/3", "/lag.kvw 3/3"}));

  OnModal<textfile::ui::TFileDlgActionForm>([](textfile::ui::TFileDlgActionForm* dlg) {
    Select(dlg->FileListBox1, {"lag.kvw"});
    QTest::mouseClick(dlg->IncludeBtn, Qt::LeftButton);
    QTest::mouseClick(dlg->btnCancel, Qt::LeftButton);
  });
  calls.clear();
  // Cancel gives false and the routine is never called, though an entry had been included.
  EXPECT_FALSE(textfile::ui::RunFileDlgAction(
      nullptr, "Import", "01*", std::string(textfile::kImportSorter), "", folder,
      [&](const std::string&, const std::string&, int, int) { calls.push_back("x"); }));
  EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace ligora::textfile::ui
