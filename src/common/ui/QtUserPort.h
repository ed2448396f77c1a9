#pragma once
#include <QPointer>
#include <QWidget>

#include "common/UserPort.h"

namespace ligora {

// The user port of the desktop program: real message boxes, the number dialog, progress
// windows (TCountForm) and the beep.
class QtUserPort : public UserPort {
 public:
  void setOwner(QWidget* owner) { owner_ = owner; }
  void setFormScale(int scale) { formScale_ = scale; }
  int formScale() const { return formScale_; }

  Answer showBox(BoxKind kind, const std::string& caption, const std::string& text) override;
  Answer askDefaultNo(const std::string& caption, const std::string& text) override;
  bool askNumber(const std::string& prompt, int& value) override;
  void beep() override;
  std::unique_ptr<ProgressView> openProgress(const std::string& caption, int bars,
                                             bool cancellable, bool firstOfStack) override;
  void progressStackEmpty() override;

 private:
  QPointer<QWidget> owner_;
  int formScale_ = 100;
  bool cursorSaved_ = false;
};

}  // namespace ligora
