/*
 * A dialog where the user builds a list of files from one folder. It has a line for typing a
 * folder, a list of drives taken from the mounted volumes, the folder's ancestors and subfolders,
 * its files under the chosen filter, and the chosen list held by `list_`. setFolder ties these
 * together: it empties the chosen list when the folder changes, picks the drive, refills the
 * folder and file lists, and redraws the chosen list. Every include or exclude action changes
 * `list_` first and then calls showChosen, which rebuilds ActionFilesList from `list_`, so the
 * widget never holds entries of its own. RunFileDlgAction shows the dialog modally and, on OK,
 * hands the folder and the list to the import routine.
 */
#include "textfile/ui/TFileDlgActionForm.h"

#include <QApplication>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QStorageInfo>
#include <QVBoxLayout>
#include <algorithm>

#include "common/ui/FormScale.h"
#include "common/ui/QtText.h"
#include "common/ui/TypedTextGuard.h"
#include "store/FileSystem.h"
#include "textfile/IxportFile.h"

namespace ligora::textfile::ui {
namespace {

// Item data role that holds the absolute path of each folder and file item. The shown text is
// indented or is only a file name, so every handler reads the path from this role instead.
constexpr int kPathRole = Qt::UserRole;

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text) {
  // Each button gets an object name, like every other widget of the form.
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  return b;
}

// "*.*" means every file, as on the platform the format comes from.
QStringList NameFilters(const std::vector<std::string>& patterns) {
  QStringList out;
  // In a QDir name filter "*.*" matches only names that contain a dot, so it becomes "*", which
  // also lists files with no extension.
  for (const std::string& p : patterns) out << (p == "*.*" ? QStringLiteral("*") : qs(p));
  return out;
}

}  // namespace

// `list_` is built from notallowed and sorter before any widget exists. The steps then run in this
// order: build the widgets, fill the filters and drives, lay out, connect, scale, and last call
// setFolder, because setFolder touches nearly every widget.
TFileDlgActionForm::TFileDlgActionForm(const std::string& title, const std::string& notallowed,
                                       const std::string& sorter, const std::string& filter,
                                       const std::string& folder, int formScale, QWidget* parent)
    : QDialog(parent), list_(notallowed, sorter) {
  setObjectName("FileDlgActionForm");
  // An empty title falls back to a fixed one.
  setWindowTitle(title.empty() ? QString::fromUtf8("välj filer") : qs(title));

  // Folder names keep their case: file names on Linux tell the cases apart.
  editDir = new QLineEdit("*.*", this);
  editDir->setObjectName("editDir");
  editDir->setProperty(TypedTextGuard::kFreeText, true);  // a folder name, stored nowhere
  DriveComboBox1 = new QComboBox(this);
  DriveComboBox1->setObjectName("DriveComboBox1");
  DirectoryListBox1 = new QListWidget(this);
  DirectoryListBox1->setObjectName("DirectoryListBox1");
  DirectoryListBox1->setToolTip(QString::fromUtf8(
      "mappar med systemattribut syns tyvärr inte här, använd ovanstående textinmating"));
  FileListBox1 = new QListWidget(this);
  FileListBox1->setObjectName("FileListBox1");
  // Extended selection lets IncludeBtnClick add several files in one click.
  FileListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  FileListBox1->setToolTip(QString::fromUtf8(
      "dubbelklicka för att lägga till en fil i listan, välj med ctrl och musklick och klicka på "
      "pilen för att lägga till i listan"));
  FilterComboBox1 = new QComboBox(this);
  FilterComboBox1->setObjectName("FilterComboBox1");
  IncludeBtn = MakeButton(this, "IncludeBtn", ">");
  excludeBtn = MakeButton(this, "excludeBtn", "<");
  excludeAllBtn = MakeButton(this, "excludeAllBtn", "<<");
  ActionFilesList = new QListWidget(this);
  ActionFilesList->setObjectName("ActionFilesList");
  ActionFilesList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // The entries are columns padded with dots: a fixed pitch lines them up.
  ActionFilesList->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  btnOK = MakeButton(this, "btnOK", "OK");
  btnCancel = MakeButton(this, "btnCancel", "Avbryt");
  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName("StatusBar1");
  StatusBar1->setSizeGripEnabled(false);

  // The caller's filter first, then every file.
  std::string all = filter;
  while (!all.empty() && all.back() == '|') all.pop_back();
  // Trailing bars are removed first so that exactly one bar separates the caller's pairs from the
  // added pair. For example "Text (*.txt)|*.txt|" becomes "Text (*.txt)|*.txt|Alla filer
  // (*.*)|*.*", and an empty filter gives only the every-file entry.
  if (!all.empty()) all += '|';
  all += "Alla filer (*.*)|*.*";
  // Combo row i and filterPatterns_[i] are pushed together, so fillFiles can find a row's patterns
  // by the combo's current index.
  for (const FilterItem& item : ParseFilter(all)) {
    FilterComboBox1->addItem(qs(item.label));
    filterPatterns_.push_back(item.patterns);
  }
  // Only valid, ready volumes are listed, and each root path appears once even if several volumes
  // report it.
  for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
    if (v.isValid() && v.isReady() && DriveComboBox1->findText(v.rootPath()) < 0)
      DriveComboBox1->addItem(v.rootPath());
  // "/" is always present and first, so setFolder finds a drive for any absolute path.
  if (DriveComboBox1->findText("/") < 0) DriveComboBox1->insertItem(0, "/");

  auto* grid = new QGridLayout;
  grid->addWidget(editDir, 0, 0);
  grid->addWidget(DriveComboBox1, 1, 0);
  grid->addWidget(DirectoryListBox1, 2, 0);
  grid->addWidget(FileListBox1, 0, 1, 3, 1);
  grid->addWidget(FilterComboBox1, 3, 1);
  auto* arrows = new QVBoxLayout;
  arrows->addStretch();
  for (QPushButton* b : {IncludeBtn, excludeBtn, excludeAllBtn}) {
    b->setFixedWidth(40);
    arrows->addWidget(b);
  }
  arrows->addStretch();
  grid->addLayout(arrows, 0, 2, 3, 1);
  grid->addWidget(ActionFilesList, 0, 3, 4, 1);
  grid->setColumnStretch(0, 2);
  grid->setColumnStretch(1, 2);
  grid->setColumnStretch(3, 4);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(grid, 1);
  outer->addLayout(buttons);
  outer->addWidget(StatusBar1);
  // This is the unscaled size; ApplyFormScale below adjusts it.
  resize(820, 420);

  connect(editDir, &QLineEdit::returnPressed, this, &TFileDlgActionForm::editDirReturn);
  // activated fires only on a user's choice, so setFolder's own setCurrentIndex does not loop back
  // into setFolder.
  connect(DriveComboBox1, &QComboBox::activated, this,
          [this](int i) { setFolder(DriveComboBox1->itemText(i)); });
  // itemActivated covers both double-click and Enter on a folder item.
  connect(DirectoryListBox1, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { setFolder(item->data(kPathRole).toString()); });
  // The connection is made after the combo is filled, so filling it does not run fillFiles before
  // any folder is set.
  connect(FilterComboBox1, &QComboBox::currentIndexChanged, this, [this] { fillFiles(); });
  connect(FileListBox1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    // The chosen list's current row is taken before the include, so the selection stays near where
    // it was after the redraw.
    const int row = ActionFilesList->currentRow();
    includeFile(item->data(kPathRole).toString());
    showChosen(row);
  });
  connect(IncludeBtn, &QPushButton::clicked, this, &TFileDlgActionForm::IncludeBtnClick);
  connect(excludeBtn, &QPushButton::clicked, this, &TFileDlgActionForm::excludeBtnClick);
  connect(excludeAllBtn, &QPushButton::clicked, this, &TFileDlgActionForm::excludeAllBtnClick);
  connect(ActionFilesList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    // Double-clicking a chosen entry removes just that row; NearestRow then picks the row to
    // select in the shorter list.
    const int row = ActionFilesList->row(item);
    list_.Remove({row});
    showChosen(list_.NearestRow(row));
  });
  // OK only accepts the dialog; the import itself runs in RunFileDlgAction after exec returns.
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  ApplyFormScale(this, formScale);
  const QString start = QString::fromStdString(folder);
  // An empty start folder, or one that is not a directory, falls back to the process's working
  // directory.
  setFolder(!start.isEmpty() && QFileInfo(start).isDir() ? start : QDir::currentPath());
}

void TFileDlgActionForm::setFolder(const QString& dir) {
  // The path is made absolute and cleaned, so "/srv/data/../data" and "/srv/data" compare equal.
  // Showing the same folder again therefore keeps the chosen list.
  const QString clean = QDir::cleanPath(QDir(dir).absolutePath());
  if (clean != currentDir_) {
    currentDir_ = clean;
    list_.Clear();
  }
  // The drive is the mounted volume holding the folder.
  int drive = -1, longest = -1;
  for (int i = 0; i < DriveComboBox1->count(); ++i) {
    const QString root = DriveComboBox1->itemText(i);
    const bool holds =
        currentDir_ == root || currentDir_.startsWith(root.endsWith('/') ? root : root + '/');
    if (holds && root.size() > longest) drive = i, longest = static_cast<int>(root.size());
  }
  DriveComboBox1->setCurrentIndex(drive);
  fillFolders();
  fillFiles();
  showChosen(-1);
}

// Example: for "/srv/data" the list is "/", "  srv" and "    data" (the current item), followed by
// each subfolder indented six spaces.
void TFileDlgActionForm::fillFolders() {
  DirectoryListBox1->clear();
  QFileIconProvider icons;
  const QIcon folderIcon = icons.icon(QFileIconProvider::Folder);
  // The folder's ancestors from the root down, then its subfolders one step further in.
  QStringList parts = currentDir_.split('/', Qt::SkipEmptyParts);
  QString path = "/";
  auto add = [&](const QString& text, const QString& full, int depth) {
    auto* item = new QListWidgetItem(folderIcon, QString(depth * 2, ' ') + text, DirectoryListBox1);
    item->setData(kPathRole, full);
    return item;
  };
  QListWidgetItem* current = add("/", "/", 0);
  for (int i = 0; i < parts.size(); ++i) {
    // The root gets no extra slash, so paths are "/srv" and not "//srv".
    path = path == "/" ? "/" + parts[i] : path + "/" + parts[i];
    current = add(parts[i], path, i + 1);
  }
  DirectoryListBox1->setCurrentItem(current);
  const QStringList subs =
      QDir(currentDir_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  for (const QString& s : subs)
    add(s, currentDir_ == "/" ? "/" + s : currentDir_ + "/" + s,
        static_cast<int>(parts.size()) + 1);
}

void TFileDlgActionForm::fillFiles() {
  FileListBox1->clear();
  const int f = FilterComboBox1->currentIndex();
  // With no valid filter row (for example index -1) every file is listed.
  const QStringList filters = f >= 0 && static_cast<size_t>(f) < filterPatterns_.size()
                                  ? NameFilters(filterPatterns_[static_cast<size_t>(f)])
                                  : QStringList{"*"};
  // Plain files: read-only, archive and normal ones; hidden files stay out as on the original.
  const QFileInfoList files =
      QDir(currentDir_).entryInfoList(filters, QDir::Files, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& fi : files) {
    auto* item = new QListWidgetItem(fi.fileName(), FileListBox1);
    item->setData(kPathRole, fi.absoluteFilePath());
  }
  // The include button depends on how many files are listed, so its state is refreshed after each
  // refill.
  enableButtons();
}

void TFileDlgActionForm::showChosen(int selectRow) {
  ActionFilesList->clear();
  // The list is rebuilt from `list_` every time, so row i of the widget is always entry i of
  // `list_`, which the exclude handlers rely on.
  for (const FileListEntry& e : list_.entries()) ActionFilesList->addItem(qs(e.text));
  const int row = list_.NearestRow(selectRow);
  if (row >= 0) ActionFilesList->setCurrentRow(row);
  enableButtons();
}

void TFileDlgActionForm::enableButtons() {
  // The include button is enabled whenever any file is listed, even if none is selected.
  IncludeBtn->setEnabled(FileListBox1->count() > 0);
  excludeBtn->setEnabled(!list_.empty());
  excludeAllBtn->setEnabled(!list_.empty());
}

void TFileDlgActionForm::includeFile(const QString& path) {
  // A negative result means FileList refused the file: the dialog beeps and shows FileList's
  // refusal text. Nothing is redrawn here; callers call showChosen once after all their adds.
  if (list_.AddFile(store::RealFileSystem(), path.toStdString()) < 0) {
    QApplication::beep();
    StatusBar1->showMessage(qs(FileList::RefusalText()));
  }
}

void TFileDlgActionForm::IncludeBtnClick() {
  // The row is taken before any add, so showChosen can select near it afterwards.
  const int row = ActionFilesList->currentRow();
  for (QListWidgetItem* item : FileListBox1->selectedItems())
    includeFile(item->data(kPathRole).toString());
  showChosen(row);
}

void TFileDlgActionForm::excludeBtnClick() {
  std::vector<int> rows;
  for (const QModelIndex& i : ActionFilesList->selectionModel()->selectedRows())
    rows.push_back(i.row());
  if (rows.empty()) return;
  // The lowest removed row is kept, so the selection lands where the first removed entry was. An
  // empty selection returns without a redraw.
  const int first = *std::min_element(rows.begin(), rows.end());
  list_.Remove(rows);
  showChosen(first);
}

void TFileDlgActionForm::excludeAllBtnClick() {
  list_.Clear();
  // Clearing the list also puts the current folder's path into the folder line.
  editDir->setText(currentDir_);
  showChosen(-1);
}

void TFileDlgActionForm::editDirReturn() {
  const QString typed = editDir->text().trimmed();
  // Only an existing directory is taken. Any other input shows the current folder again, which
  // keeps the chosen list because the folder has not changed.
  setFolder(!typed.isEmpty() && QFileInfo(typed).isDir() ? typed : currentDir_);
}

bool RunFileDlgAction(QWidget* owner, const std::string& title, const std::string& notallowed,
                      const std::string& sorter, const std::string& filter, std::string& folder,
                      const ImportRoutine& routine, int formScale) {
  TFileDlgActionForm dlg(title, notallowed, sorter, filter, folder, formScale, owner);
  if (dlg.exec() != QDialog::Accepted) return false;
  // The caller's folder is updated only on OK, and before the run, so the run gets the folder the
  // dialog ended on.
  folder = dlg.folder();
  dlg.chosen().Run(folder, routine);
  return true;
}

}  // namespace ligora::textfile::ui
