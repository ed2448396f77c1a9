#pragma once
// The progress window of a report ("rapport"): printer, job, sheets, items done and five free
// status lines. Its Cancel aborts the job; while it is shown the rest of the program takes no
// input, so no second report can start.
#include <QDialog>
#include <string>

#include "print/ReportProgress.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace ligora::print::ui {

class TrapportDlg : public QDialog, public ReportProgress {
  Q_OBJECT

 public:
  // formScale: the program's dialog scale in percent (100..300).
  explicit TrapportDlg(QWidget* owner, int formScale = 100);

  void start(const std::string& printer) override;
  void setJobTitle(const std::string& title) override;
  void setSheets(const std::string& sheets) override;
  void setCount(const std::string& done, const std::string& total, int percent) override;
  void setStatus(int line, const std::string& text) override;
  bool poll() override;
  void finish() override;

  bool cancelPressed() const { return cancelled_; }

 private:
  QWidget* owner_;
  bool cancelled_ = false;
  QPushButton* cancelBtn_;
  QLabel* device_;
  QLabel* job_;
  QProgressBar* bar1_;
  QProgressBar* bar2_;
  QLabel* sheets_[2];
  QLabel* count_[3];
  QLabel* status_[5];
};

}  // namespace ligora::print::ui
