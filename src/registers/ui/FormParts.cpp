/*
 * Builds the small pieces the register forms share. TUpDown stacks two auto-repeating arrow
 * buttons that step the number in its edit and clamp it. MakeEdit and SetHint give a widget its
 * name, length limit and hint, shown both as tooltip and as status tip. ShowStatusTip turns
 * status-tip events into status bar messages.
 */
#include "registers/ui/FormParts.h"

#include <QHBoxLayout>
#include <QStatusTipEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/ui/QtText.h"
#include "registers/Register.h"

namespace ligora::registers::ui {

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
    // NoFocus keeps the keyboard focus in the edit while the arrows are clicked.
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
  // Text that does not parse starts from min_. With min 0 and max 9999, unparsable text and up
  // gives 1. A typed 12000 and up becomes 9999, because the clamp runs after the step.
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

void SetHint(QWidget* w, const char* hint) {
  w->setToolTip(QString::fromUtf8(hint));
  w->setStatusTip(QString::fromUtf8(hint));
}

bool ShowStatusTip(QEvent* e, QStatusBar* bar, const QString& fallback) {
  if (e->type() != QEvent::StatusTip) return false;
  const QString tip = static_cast<QStatusTipEvent*>(e)->tip();
  // Qt sends an empty tip when the pointer leaves a hinted widget, which would blank the bar. The
  // forms pass their edit's current error as the fallback, so it returns instead.
  bar->showMessage(tip.isEmpty() ? fallback : tip);
  return true;
}

}  // namespace ligora::registers::ui
