#pragma once
// The file-list dialog: the user assembles a list of import files from one folder; the list
// keeps them in the order the import takes them (FileList.h decides). On OK each file
// is handed to the import routine in list order.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <string>

#include "textfile/FileList.h"

namespace ligora::textfile::ui {

class TFileDlgActionForm : public QDialog {
  Q_OBJECT
 public:
  // title, notallowed, sorter and filter are cp1252; folder is a UTF-8 path.
  TFileDlgActionForm(const std::string& title, const std::string& notallowed,
                     const std::string& sorter, const std::string& filter,
                     const std::string& folder, int formScale, QWidget* parent = nullptr);

  // The folder the lists show (UTF-8).
  std::string folder() const { return currentDir_.toStdString(); }
  FileList& chosen() { return list_; }
  // Shows a folder in the folder and file lists; a change of folder empties the chosen list.
  void setFolder(const QString& dir);

  QLineEdit* editDir = nullptr;
  QComboBox* DriveComboBox1 = nullptr;
  QListWidget* DirectoryListBox1 = nullptr;
  QListWidget* FileListBox1 = nullptr;
  QComboBox* FilterComboBox1 = nullptr;
  QPushButton* IncludeBtn = nullptr;
  QPushButton* excludeBtn = nullptr;
  QPushButton* excludeAllBtn = nullptr;
  QListWidget* ActionFilesList = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;
  QStatusBar* StatusBar1 = nullptr;

  void IncludeBtnClick();
  void excludeBtnClick();
  void excludeAllBtnClick();
  void editDirReturn();

 private:
  void fillFolders();
  void fillFiles();
  void showChosen(int selectRow);
  void enableButtons();
  void includeFile(const QString& path);

  FileList list_;
  std::vector<std::vector<std::string>> filterPatterns_;
  QString currentDir_;
};

// Runs the dialog modally. On OK stores the folder in `folder` and calls `routine` for every
// chosen file in list order; the list is emptied. False when cancelled.
bool RunFileDlgAction(QWidget* owner, const std::string& title, const std::string& notallowed,
                      const std::string& sorter, const std::string& filter, std::string& folder,
                      const ImportRoutine& routine, int formScale = 100);

}  // namespace ligora::textfile::ui
