/*
 * Builds the pieces shared by the program's dialogs: line edits with hints, a pair of arrow
 * buttons bound to an edit, OK/Cancel and folder rows, a status bar and the dialog's vertical
 * layout, plus routing of status tips to that bar.
 */
#include "common/ui/FormParts.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/TextUtils.h"
#include "common/ui/QtText.h"
#include "common/ui/TypedTextGuard.h"

namespace ligora {

TUpDown::TUpDown(QLineEdit* associate, int min, int max, QWidget* parent)
    : QWidget(parent), edit_(associate), min_(min), max_(max) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* up = new QToolButton(this);
  up->setObjectName("up");
  up->setArrowType(Qt::UpArrow);
  up->setAutoRepeat(true);
  auto* down = new QToolButton(this);
  down->setObjectName("down");
  down->setArrowType(Qt::DownArrow);
  down->setAutoRepeat(true);
  for (QToolButton* b : {up, down}) {
    // The arrows take no focus, so the edit keeps it during clicks; auto repeat keeps stepping
    // while a button is held.
    b->setFocusPolicy(Qt::NoFocus);
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    b->setMinimumHeight(4);
    layout->addWidget(b);
  }
  connect(up, &QToolButton::clicked, this, [this] { step(1); });
  connect(down, &QToolButton::clicked, this, [this] { step(-1); });
}

void TUpDown::step(int delta) {
  int v = min_;
  // An unreadable text restarts from min_, and an empty text reads as 0. With min 1 and max 12,
  // "12" and up stays 12, and "x" and up gives 2.
  if (!ParseWhole(cp(edit_->text()), v, -2147483647, 2147483647)) v = min_;
  v += delta;
  if (v < min_) v = min_;
  if (v > max_) v = max_;
  edit_->setText(QString::number(v));
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, const char* hint, int maxLength) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setMaxLength(maxLength);
  SetHint(e, hint);
  return e;
}

QLineEdit* MakeNumberEdit(QWidget* parent, const char* name, const char* hint, int maxLength) {
  QLineEdit* e = MakeEdit(parent, name, hint, maxLength);
  AcceptDigitsOnly(e, qs(kNumbersOnlyText));
  return e;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, const char* hint) {
  auto* b = new QPushButton(QString::fromUtf8(caption), parent);
  b->setObjectName(name);
  SetHint(b, hint);
  // Not auto-default, so Enter in the dialog does not press this button just because it has focus.
  b->setAutoDefault(false);
  return b;
}

void SetHint(QWidget* w, const char* hint) {
  w->setToolTip(QString::fromUtf8(hint));
  // The status tip lets ShowStatusTip show the same hint in the dialog's status bar.
  w->setStatusTip(QString::fromUtf8(hint));
}

QWidget* WithUpDown(QWidget* parent, QLineEdit* edit, TUpDown*& ud, const char* name, int min,
                    int max) {
  auto* box = new QWidget(parent);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  // The edit is moved into the box so that it and the arrows form one row; the edit takes the
  // stretch.
  edit->setParent(box);
  ud = new TUpDown(edit, min, max, box);
  ud->setObjectName(name);
  row->addWidget(edit, 1);
  row->addWidget(ud);
  return box;
}

QHBoxLayout* OkCancelRow(QDialog* dialog, QPushButton*& ok, const char* okName,
                         QPushButton*& cancel, const char* cancelName, const char* okCaption) {
  ok = new QPushButton(QString::fromUtf8(okCaption), dialog);
  ok->setObjectName(okName);
  // OK is the default for Enter; only Cancel is wired here, so the caller connects OK.
  ok->setDefault(true);
  cancel = new QPushButton("Avbryt", dialog);
  cancel->setObjectName(cancelName);
  cancel->setAutoDefault(false);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(ok);
  row->addWidget(cancel);
  return row;
}

QHBoxLayout* FolderRow(QWidget* parent, const std::string& folder, QLineEdit*& edit,
                       QPushButton*& choose) {
  edit = new QLineEdit(QString::fromStdString(folder), parent);
  edit->setObjectName("edKatalog");
  edit->setMinimumWidth(320);
  choose = new QPushButton(QString::fromUtf8("välj..."), parent);
  choose->setObjectName("bnKatalog");
  // The lambda copies the pointer rather than the reference parameter, which would dangle after
  // return.
  QLineEdit* field = edit;
  QObject::connect(choose, &QPushButton::clicked, parent, [parent, field] {
    const QString dir =
        QFileDialog::getExistingDirectory(parent, QString::fromUtf8("Välj katalog"), field->text());
    // A cancelled chooser returns an empty text and leaves the field unchanged.
    if (!dir.isEmpty()) field->setText(QDir::toNativeSeparators(dir));
  });
  auto* row = new QHBoxLayout;
  row->addWidget(edit, 1);
  row->addWidget(choose);
  return row;
}

QStatusBar* MakeStatusBar(QWidget* parent) {
  auto* bar = new QStatusBar(parent);
  bar->setObjectName("StatusBar1");
  bar->setSizeGripEnabled(false);
  return bar;
}

void LayOutForm(QDialog* dialog, QLayout* fields, QWidget* grid, QLayout* buttons,
                QStatusBar* bar) {
  auto* layout = new QVBoxLayout(dialog);
  layout->addLayout(fields);
  if (grid) layout->addWidget(grid, 1);
  layout->addLayout(buttons);
  layout->addWidget(bar);
  // No bottom margin, so the status bar meets the window edge.
  layout->setContentsMargins(9, 9, 9, 0);
}

bool ShowStatusTip(QEvent* e, QStatusBar* bar, const QString& fallback) {
  // Returns false for other events so the caller's filter passes them on.
  if (e->type() != QEvent::StatusTip) return false;
  const QString tip = static_cast<QStatusTipEvent*>(e)->tip();
  // An empty tip, sent when the pointer leaves a hinted widget, shows the fallback instead of
  // clearing the bar.
  bar->showMessage(tip.isEmpty() ? fallback : tip);
  return true;
}

}  // namespace ligora
