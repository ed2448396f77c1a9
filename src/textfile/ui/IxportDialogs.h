#pragma once
// The open and save dialogs of the import/export framework on Qt.
#include <QFileDialog>
#include <QPointer>
#include <QStringList>

#include "textfile/IxportFile.h"

namespace ligora::textfile::ui {

// Qt's name filters for a filter of pairs: "import/export (*.txt *.exp)".
QStringList QtNameFilters(const std::string& filter);

// The dialog for a request, not yet shown: the program's own (not the platform's), so it
// scales and tests can drive it.
void SetUpFileDialog(QFileDialog& dlg, const FileDialogRequest& r, int formScale);

class QtFileChooser : public FileChooser {
 public:
  QtFileChooser(QWidget* owner, int formScale) : owner_(owner), formScale_(formScale) {}
  std::optional<std::string> Choose(const FileDialogRequest& request) override;

 private:
  QPointer<QWidget> owner_;
  int formScale_;
};

}  // namespace ligora::textfile::ui
