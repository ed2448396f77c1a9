#include "textfile/ui/IxportDialogs.h"

#include <QDir>
#include <QFileInfo>

#include "common/ui/FormScale.h"
#include "common/ui/QtText.h"

namespace ligora::textfile::ui {

QStringList QtNameFilters(const std::string& filter) {
  QStringList out;
  for (const FilterItem& item : ParseFilter(filter)) {
    QString label = qs(item.label);
    // A label that names its patterns already ("import/export (*.htm;*.html)") gets Qt's form.
    if (label.endsWith(')') && label.lastIndexOf('(') > 0)
      label = label.left(label.lastIndexOf('(')).trimmed();
    QStringList patterns;
    for (const std::string& p : item.patterns) patterns << qs(p);
    out << QStringLiteral("%1 (%2)").arg(label, patterns.join(' '));
  }
  return out;
}

void SetUpFileDialog(QFileDialog& dlg, const FileDialogRequest& r, int formScale) {
  dlg.setWindowTitle(qs(r.title));
  dlg.setOption(QFileDialog::DontUseNativeDialog, true);
  dlg.setOption(QFileDialog::ReadOnly, false);
  const bool save = r.mode == Mode::Create;
  dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Open: the file must exist; save: no overwrite question. Either way the folder must exist.
  dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
  dlg.setNameFilters(QtNameFilters(r.filter));
  dlg.setDefaultSuffix(qs(r.defaultExt));
  dlg.setLabelText(QFileDialog::Accept, save ? "Spara" : QString::fromUtf8("Öppna"));
  dlg.setLabelText(QFileDialog::Reject, "Avbryt");
  dlg.setLabelText(QFileDialog::LookIn, "Leta i:");
  dlg.setLabelText(QFileDialog::FileName, "Filnamn:");
  dlg.setLabelText(QFileDialog::FileType, "Filtyp:");
  const QString folder = QString::fromStdString(r.folder);
  if (!folder.isEmpty() && QFileInfo(folder).isDir()) dlg.setDirectory(folder);
  if (!r.fileName.empty()) dlg.selectFile(QString::fromStdString(r.fileName));
  ApplyFormScale(&dlg, formScale);
}

std::optional<std::string> QtFileChooser::Choose(const FileDialogRequest& request) {
  QFileDialog dlg(owner_);
  dlg.setObjectName(request.mode == Mode::Create ? "SaveDialog" : "OpenDialog");
  SetUpFileDialog(dlg, request, formScale_);
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  // A typed path into a folder that does not exist fails at opening, with its message.
  return QDir::cleanPath(dlg.selectedFiles().first()).toStdString();
}

}  // namespace ligora::textfile::ui
