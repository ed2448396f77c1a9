#pragma once
// The data-directory dialog: a folder chooser that starts in the current data directory.
#include <QFileDialog>
#include <QString>

namespace ligora::league::ui {

class Tedatadir : public QFileDialog {
  Q_OBJECT
 public:
  // path: the current data directory; one that does not exist is not shown.
  Tedatadir(const QString& caption, const QString& path, int formScale, QWidget* parent = nullptr);

  // The chosen folder after OK; empty otherwise.
  QString chosenPath() const;

  // Modal: the chosen folder, or an empty text when cancelled.
  static QString Run(const QString& caption, const QString& path, int formScale, QWidget* parent);
};

}  // namespace ligora::league::ui
