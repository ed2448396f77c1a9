#pragma once
// Small pieces the register windows share: the up-down beside a numeric edit, labelled edits,
// the OK and Avbryt row, and hints shown in a dialog's status bar.
#include <QLineEdit>
#include <QStatusBar>
#include <QString>
#include <QWidget>
#include <string>

class QDialog;
class QEvent;
class QHBoxLayout;
class QLayout;
class QPushButton;
class QToolButton;

namespace ligora {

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
// A number edit: as MakeEdit, taking digits only as they are typed (a letter beeps and says
// "fel vid inmatning, endast numerer tillåtna").
QLineEdit* MakeNumberEdit(QWidget* parent, const char* name, const char* hint, int maxLength);
// A push button that is never the default by focus alone.
QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, const char* hint);
void SetHint(QWidget* w, const char* hint);

// `edit` with its up-down (object name `name`, min..max) at its right, in one box to lay out.
QWidget* WithUpDown(QWidget* parent, QLineEdit* edit, TUpDown*& ud, const char* name, int min,
                    int max);

// OK (the default button, or okCaption) and Avbryt at the right of a row; Avbryt rejects the
// dialog.
QHBoxLayout* OkCancelRow(QDialog* dialog, QPushButton*& ok, const char* okName,
                         QPushButton*& cancel, const char* cancelName,
                         const char* okCaption = "OK");

// A folder field (edKatalog) with "välj..." (bnKatalog) at its right, which picks a folder.
QHBoxLayout* FolderRow(QWidget* parent, const std::string& folder, QLineEdit*& edit,
                       QPushButton*& choose);

// The status bar at the foot of an edit form.
QStatusBar* MakeStatusBar(QWidget* parent);

// An edit form from top to bottom: its fields, the grid (if any) taking the spare height, the
// buttons and the status bar.
void LayOutForm(QDialog* dialog, QLayout* fields, QWidget* grid, QLayout* buttons, QStatusBar* bar);

// A status-tip event shown in the dialog's status bar; an empty tip brings `fallback` back.
bool ShowStatusTip(QEvent* e, QStatusBar* bar, const QString& fallback);

}  // namespace ligora
