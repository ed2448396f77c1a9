/*
 * Runs a small plain-text editor window. Menu actions for open, save and save-as go through file
 * dialogs into openFile and saveFile. The document's modified flag drives both the star in the
 * title and the unsaved-changes prompt that guards opening another file and closing. file_ holds
 * the current path and is empty for an unnamed text. folder_ is where the dialogs start.
 */
#include "shell/ui/TextEditorWindow.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>

#include "common/ui/QtText.h"
#include "shell/TextFile.h"

namespace ligora::shell {

TextEditorWindow::TextEditorWindow(const QString& startFolder, QWidget* parent)
    : QMainWindow(parent), folder_(startFolder) {
  setObjectName("TextEditorWindow");
  // Once a close is accepted the window deletes itself, so a pointer to it must not be used after
  // closing.
  setAttribute(Qt::WA_DeleteOnClose);
  edit_ = new QPlainTextEdit(this);
  edit_->setObjectName("editText");
  edit_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  edit_->setLineWrapMode(QPlainTextEdit::NoWrap);
  setCentralWidget(edit_);
  QMenu* fil = menuBar()->addMenu("&Arkiv");
  fil->addAction("&Öppna...", QKeySequence::Open, this, [this] {
    // Cancel in the unsaved-changes prompt, or a failed save, abandons the open.
    if (!maybeSave()) return;
    QString p = QFileDialog::getOpenFileName(this, QString::fromUtf8("Öppna textfil"), folder_,
                                             "Textfiler (*.txt *.TXT *.skv *.SKV);;Alla filer (*)");
    if (!p.isEmpty()) openFile(p);
  });
  fil->addAction("&Spara", QKeySequence::Save, this, [this] {
    QString p = file_;
    // Save asks for a path only while the text has none. An empty dialog result means the user
    // cancelled, and nothing is written.
    if (p.isEmpty()) p = QFileDialog::getSaveFileName(this, "Spara textfil", folder_);
    if (!p.isEmpty()) saveFile(p);
  });
  fil->addAction("Spara &som...", QKeySequence::SaveAs, this, [this] {
    // Save-as starts the dialog at the current file, or at the folder when the text is unnamed.
    QString p = QFileDialog::getSaveFileName(this, "Spara textfil", file_.isEmpty() ? folder_ : file_);
    if (!p.isEmpty()) saveFile(p);
  });
  fil->addSeparator();
  fil->addAction(QString::fromUtf8("S&täng"), QKeySequence::Close, this, &QWidget::close);
  // The title is rebuilt whenever the modified flag flips: on the first edit, and when a load or
  // save clears the flag.
  connect(edit_->document(), &QTextDocument::modificationChanged, this, [this] { updateTitle(); });
  resize(760, 520);
  updateTitle();
}

bool TextEditorWindow::openFile(const QString& path) {
  std::string bytes, error;
  // If reading fails, the text, the file path and the modified flag are left untouched, and only
  // the status bar reports the error.
  if (!ReadTextFile(path.toStdString(), bytes, error)) {
    statusBar()->showMessage(QString::fromUtf8("Kan ej läsa %1: %2").arg(path, QString::fromLocal8Bit(error.c_str())));
    return false;
  }
  edit_->setPlainText(qs(ToLf(bytes)));
  // Clearing the flag after loading makes the opened file count as unchanged, so maybeSave will
  // not prompt for it.
  edit_->document()->setModified(false);
  file_ = path;
  // Later dialogs start in the opened file's folder.
  folder_ = QFileInfo(path).absolutePath();
  updateTitle();
  return true;
}

bool TextEditorWindow::saveFile(const QString& path) {
  std::string error;
  // A failed write leaves the modified flag set, so closing the window still prompts.
  if (!WriteTextFile(path.toStdString(), cp(edit_->toPlainText()), error)) {
    statusBar()->showMessage(QString::fromUtf8("Kan ej spara %1: %2").arg(path, QString::fromLocal8Bit(error.c_str())));
    return false;
  }
  edit_->document()->setModified(false);
  file_ = path;
  updateTitle();
  // The confirmation disappears after 4000 ms.
  statusBar()->showMessage("Sparad: " + path, 4000);
  return true;
}

// Returns true when the caller may drop the text: it was unmodified, Discard was chosen, or the
// save succeeded. It returns false on Cancel, on a cancelled save dialog, or on a failed write.
bool TextEditorWindow::maybeSave() {
  if (!edit_->document()->isModified()) return true;
  QMessageBox box(QMessageBox::Question, "editor", QString::fromUtf8("Texten är ändrad. Spara ändringarna?"),
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
  box.button(QMessageBox::Save)->setText("Spara");
  box.button(QMessageBox::Discard)->setText("Spara inte");
  box.button(QMessageBox::Cancel)->setText("Avbryt");
  int r = box.exec();
  if (r == QMessageBox::Cancel) return false;
  if (r == QMessageBox::Save) {
    QString p = file_.isEmpty() ? QFileDialog::getSaveFileName(this, "Spara textfil", folder_) : file_;
    return !p.isEmpty() && saveFile(p);
  }
  return true;
}

void TextEditorWindow::closeEvent(QCloseEvent* e) {
  // Ignoring the event keeps the window open, and therefore not deleted.
  if (maybeSave()) e->accept();
  else e->ignore();
}

void TextEditorWindow::updateTitle() {
  QString name = file_.isEmpty() ? QString::fromUtf8("namnlös") : QFileInfo(file_).fileName();
  // Example: a modified /data/lag.txt gives the title "editor - lag.txt *".
  setWindowTitle(QString("editor - %1%2").arg(name, edit_->document()->isModified() ? " *" : ""));
}

}  // namespace ligora::shell
