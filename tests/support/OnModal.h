#pragma once
// Drives a modal dialog from a widget test: `fn` runs on the dialog of type T once exec() has
// shown it. A dialog the script left open is closed, so the test fails instead of hanging.
// A script runs at the first turn of the event loop after this call and needs its dialog open
// then. TestMain lets the due scripts take their turn at the end of each test and fails the
// test for every script that did not run; those never run later.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ligora::test {

// Scripts given to OnModal that have not run, by dialog class; `test` counts the tests that
// have ended.
struct ModalScripts {
  std::vector<std::string> pending;
  int test = 0;
};
inline ModalScripts& PendingModalScripts() {
  static ModalScripts scripts;
  return scripts;
}

// At the end of a test: the dialogs its scripts waited for in vain. The scripts are dropped, so
// none runs in a later test.
inline std::vector<std::string> DropModalScripts() {
  ModalScripts& s = PendingModalScripts();
  ++s.test;
  return std::exchange(s.pending, {});
}

template <typename T>
void OnModal(std::function<void(T*)> fn) {
  ModalScripts& scripts = PendingModalScripts();
  const std::string name = T::staticMetaObject.className();
  scripts.pending.push_back(name);
  QTimer::singleShot(0, [fn, name, test = scripts.test] {
    ModalScripts& s = PendingModalScripts();
    if (test != s.test) return;  // its test has ended and failed for it
    auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
    if (!w) return;  // not run: the dialog is not there at its turn
    s.pending.erase(std::find(s.pending.begin(), s.pending.end(), name));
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
