#pragma once
#include <QWidget>

namespace ligora {

// Scales a window built at 100 %: its font (inherited by every child) and its size.
// Layout-managed dialogs then grow with their texts.
inline void ApplyFormScale(QWidget* w, int formScale) {
  if (formScale <= 0 || formScale == 100) return;
  QFont f = w->font();
  if (f.pointSizeF() > 0) f.setPointSizeF(f.pointSizeF() * formScale / 100.0);
  else f.setPixelSize(f.pixelSize() * formScale / 100);
  w->setFont(f);
  if (!w->minimumSize().isEmpty()) w->setMinimumSize(w->minimumSize() * formScale / 100);
  w->resize(w->size() * formScale / 100);
}

}  // namespace ligora
