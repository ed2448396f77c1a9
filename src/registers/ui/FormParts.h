#pragma once
// Small pieces the register forms share: the up-down beside a numeric edit, labelled edits and
// hints shown in a dialog's status bar.
#include <QLineEdit>
#include <QStatusBar>
#include <QString>
#include <QWidget>

class QEvent;
class QToolButton;

namespace ligora::registers::ui {

// Arrows that step the number in their edit within min..max; typed numbers are not limited.
class TUpDown : public QWidget {
  Q_OBJECT
 public:
  TUpDown(QLineEdit* associate, int min, int max, QWidget* parent);
  void step(int delta);
  int min() const { return min_; }
  int max() const { return max_; }

 private:
  QLineEdit* edit_;
  int min_, max_;
};

// An edit with its object name, hint and length limit.
QLineEdit* MakeEdit(QWidget* parent, const char* name, const char* hint, int maxLength);
void SetHint(QWidget* w, const char* hint);

// A status-tip event shown in the dialog's status bar; an empty tip brings `fallback` back.
bool ShowStatusTip(QEvent* e, QStatusBar* bar, const QString& fallback);

}  // namespace ligora::registers::ui
