#pragma once
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <array>

#include "common/UserPort.h"

namespace ligora {

// The progress window: up to eight one-line bars and, when cancellable, "avbryt".
class TCountForm : public QDialog, public ProgressView {
  Q_OBJECT
 public:
  TCountForm(QWidget* owner, const QString& caption, int bars, bool cancellable, int formScale);
  void setBar(int bar, const std::string& text) override;
  bool abortPressed() override;
  QLabel* bar(int i) const { return bars_.at(static_cast<size_t>(i - 1)); }

 private:
  std::array<QLabel*, 8> bars_{};
  QPushButton* cancel_ = nullptr;
  bool aborted_ = false;
};

}  // namespace ligora
