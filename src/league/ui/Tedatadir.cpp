/*
 * A modal folder chooser built on Qt's non-native file dialog. The constructor sets directory-only
 * mode, Swedish button labels, the start folder and the form scale. After exec, chosenPath reads
 * the result, and Run wraps both steps into one call that returns the folder or empty text.
 */
#include "league/ui/Tedatadir.h"

#include <QDir>
#include <QFileInfo>

#include "common/ui/FormScale.h"

namespace ligora::league::ui {

Tedatadir::Tedatadir(const QString& caption, const QString& path, int formScale, QWidget* parent)
    : QFileDialog(parent, caption.isEmpty() ? QStringLiteral("välj bibliotek") : caption) {
  setObjectName("edatadir");
  setToolTip(QString::fromUtf8("väljer biblioteket som  är öppnat"));
  // The platform's own chooser cannot be scaled nor driven by tests.
  setOption(QFileDialog::DontUseNativeDialog, true);
  setOption(QFileDialog::ShowDirsOnly, true);
  setFileMode(QFileDialog::Directory);
  setAcceptMode(QFileDialog::AcceptOpen);
  setLabelText(QFileDialog::Accept, "OK");
  setLabelText(QFileDialog::Reject, "Avbryt");
  setLabelText(QFileDialog::LookIn, "Leta i:");
  setLabelText(QFileDialog::FileName, "Mapp:");
  setLabelText(QFileDialog::FileType, "Visa:");
  // A path that is empty or is not an existing folder leaves the dialog's default start folder.
  if (!path.isEmpty() && QFileInfo(path).isDir()) setDirectory(path);
  ApplyFormScale(this, formScale);
}

QString Tedatadir::chosenPath() const {
  if (result() != QDialog::Accepted) return {};
  const QStringList files = selectedFiles();
  // With no selected entry, the folder on show counts as the choice. cleanPath then drops trailing
  // slashes and "." or ".." parts.
  const QString chosen = files.isEmpty() ? directory().absolutePath() : files.first();
  return QDir::cleanPath(chosen);
}

QString Tedatadir::Run(const QString& caption, const QString& path, int formScale, QWidget* parent) {
  Tedatadir dlg(caption, path, formScale, parent);
  dlg.exec();
  return dlg.chosenPath();
}

}  // namespace ligora::league::ui
