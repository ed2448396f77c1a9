#pragma once
// Drives a modal dialog from a widget test: `fn` runs on the dialog of type T once exec() has
// shown it. A dialog the script left open is closed, so the test fails instead of hanging.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QPointer>
#include <QTimer>
#include <functional>

namespace ligora::test {

template <typename T>
void OnModal(std::function<void(T*)> fn) {
  QTimer::singleShot(0, [fn] {
    auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
    ASSERT_NE(w, nullptr) << "no " << T::staticMetaObject.className();
    QPointer<T> guard(w);
    fn(w);
    if (guard && guard->isVisible()) {
      ADD_FAILURE() << "the dialog stayed open";
      guard->reject();
    }
  });
}

// Chooses `path` in a file dialog and accepts it. selectFile leaves the name edit alone while
// it has the focus, and the focus arrives when the window system gets to it: take it away first,
// and choose again until the dialog reports the choice.
inline void ChooseFile(QFileDialog* dialog, const QString& path) {
  const QString want = QFileInfo(path).absoluteFilePath();
  QElapsedTimer waited;
  waited.start();
  if (QWidget* focus = dialog->focusWidget()) focus->clearFocus();
  dialog->selectFile(path);
  while (dialog->selectedFiles() != QStringList{want} && waited.elapsed() < 10000) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    if (QWidget* focus = dialog->focusWidget()) focus->clearFocus();
    dialog->selectFile(path);
  }
  EXPECT_EQ(dialog->selectedFiles(), QStringList{want});
  static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept checks the name
}

}  // namespace ligora::test
