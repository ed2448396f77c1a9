/*
 * A Qt dialog implementing ProgressView: a column of eight label bars, of which only the first few
 * show, and an optional cancel button that sets a flag polled by abortPressed.
 */
#include "common/ui/CountForm.h"

#include <QApplication>
#include <QVBoxLayout>

#include "common/ui/Colour.h"
#include "common/ui/FormScale.h"
#include "common/ui/QtText.h"

namespace ligora {

// The window has a title only, no close button, and stays above other windows.
TCountForm::TCountForm(QWidget* owner, const QString& caption, int bars, bool cancellable,
                       int formScale)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint |
                         Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName("counterform");
  setWindowTitle(caption);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, ColourFromNumber(kPaleColour));
  setPalette(pal);
  auto* layout = new QVBoxLayout(this);
  for (int i = 0; i < 8; ++i) {
    auto* l = new QLabel(this);
    l->setObjectName(QStringLiteral("countW%1").arg(i + 1));
    l->setMinimumWidth(320);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    // All eight labels exist even when hidden, so setBar on a hidden bar still works.
    l->setVisible(i < bars);
    layout->addWidget(l);
    bars_[static_cast<size_t>(i)] = l;
  }
  cancel_ = new QPushButton("avbryt", this);
  cancel_->setObjectName("avbryt");
  cancel_->setVisible(cancellable);
  layout->addWidget(cancel_, 0, Qt::AlignHCenter);
  connect(cancel_, &QPushButton::clicked, this, [this] { aborted_ = true; });
  layout->setSizeConstraint(QLayout::SetFixedSize);
  ApplyFormScale(this, formScale);
  if (cancellable) cancel_->setFocus();
  // Placed before it shows, so the screen check sees where it goes.
  adjustSize();
  // Centred over the owner when there is one.
  if (owner) move(owner->geometry().center() - rect().center());
  show();
  // Processing events here paints the window before the caller's work starts.
  QApplication::processEvents();
}

void TCountForm::setBar(int bar, const std::string& text) {
  if (bar < 1 || bar > 8) return;
  bars_[static_cast<size_t>(bar - 1)]->setText(qs(text));
  // Each update processes events, so the text appears and an avbryt click is delivered during long
  // work.
  QApplication::processEvents();
}

bool TCountForm::abortPressed() {
  QApplication::processEvents();
  return aborted_;
}

}  // namespace ligora
