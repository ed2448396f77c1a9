#pragma once
// The framework part of the main window: the four information bars, the row of framework
// buttons ("datadir", "konfig", "editor", "info", scale, "avsluta") and the status-bar history.
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QSpinBox>
#include <array>

#include "common/Clock.h"
#include "common/Messages.h"
#include "shell/MainState.h"

namespace ligora::shell {

// A bar with a raised label panel and a value panel.
class InfoBar : public QFrame {
  Q_OBJECT
 public:
  InfoBar(const QString& objectName, const QString& label, const QString& hint, QWidget* parent);
  void setValue(const QString& v) { value_->setText(v); }
  QString value() const { return value_->text(); }
  QString label() const { return label_->text(); }
  void setLabelWidth(int w) { label_->setFixedWidth(w); }

 private:
  QLabel* label_;
  QLabel* value_;
};

// The status bar with its panels; panel 0 is the newest message, twice as wide.
class PanelBar : public QFrame {
  Q_OBJECT
 public:
  explicit PanelBar(QWidget* parent);
  void showHistory(const StatusHistory& h);
  QString panelText(int i) const { return panels_.at(static_cast<size_t>(i))->text(); }
  int panelWidth(int i) const { return panels_.at(static_cast<size_t>(i))->width(); }

 protected:
  void resizeEvent(QResizeEvent*) override { layoutPanels(); }

 private:
  void layoutPanels();
  std::array<QLabel*, 3> panels_{};
  bool historyShown_ = false;
};

class TKavoMainForm : public QMainWindow {
  Q_OBJECT
 public:
  TKavoMainForm(Messages& messages, Random& random, QWidget* parent = nullptr);

  // Shows MyMsg in the status bar when it differs from the last one shown.
  void xMyMsgUpdate();
  void doStatusBar(const std::string& text);
  const StatusHistory& statusHistory() const { return history_; }

  InfoBar* datadirstatusbar = nullptr;
  InfoBar* PrEnvStatusbar = nullptr;
  InfoBar* etikettenvstatusbar = nullptr;
  InfoBar* datastatusbar = nullptr;
  PanelBar* emainstatusbar1 = nullptr;
  QPushButton* buttonDataLib = nullptr;
  QPushButton* buttonKonfig = nullptr;
  QPushButton* editbutton = nullptr;
  QPushButton* infobutton = nullptr;
  QPushButton* quitbutton = nullptr;
  QSpinBox* EditFormScale = nullptr;

 protected:
  // Applies placement and scale (KavoFormCreate); formScale already chosen.
  void KavoFormCreate(int left, int top, int width, int height, int formScale);
  void paintEvent(QPaintEvent*) override;

  Messages& messages_;
  Random& random_;
  int formScale_ = 100;
  int background_ = 0;

 private:
  StatusHistory history_;
  std::string lastShown_;
};

}  // namespace ligora::shell
