#pragma once
// Drives a modal dialog from a widget test: `fn` runs on the dialog of type T once exec() has
// shown it. A dialog the script left open is closed, so the test fails instead of hanging.
#include <gtest/gtest.h>

#include <QApplication>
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

}  // namespace ligora::test
