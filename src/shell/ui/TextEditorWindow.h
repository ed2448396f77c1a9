#pragma once
#include <QMainWindow>
#include <QPlainTextEdit>

namespace ligora::shell {

// A small plain-text editor for import and export files: cp1252 with CR LF, so Swedish letters
// survive the round trip.
class TextEditorWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit TextEditorWindow(const QString& startFolder, QWidget* parent = nullptr);
  bool openFile(const QString& path);
  bool saveFile(const QString& path);
  QPlainTextEdit* editor() const { return edit_; }
  QString currentFile() const { return file_; }

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  bool maybeSave();
  void updateTitle();
  QPlainTextEdit* edit_;
  QString file_;
  QString folder_;
};

}  // namespace ligora::shell
