/*
 * Builds the report progress window and answers the ReportProgress calls the writer makes. start
 * shows it application-modal, the set calls fill its labels and the first bar, poll runs pending
 * events so a Cancel click is seen, and finish hides it and hands focus back to the owner. Cancel
 * only sets a flag that poll returns, so the job has to stop by itself.
 */
#include "print/ui/TrapportDlg.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "print/ReportText.h"

namespace ligora::print::ui {
namespace {

// A row of sunken panels, like a status bar of the old window; panels are named panel0...
QFrame* PanelBar(QWidget* parent, const char* name, int panels, QLabel** out) {
  // The last panel takes the stretch and widens with the bar; out must have room for `panels`
  // pointers.
  auto* bar = new QFrame(parent);
  bar->setObjectName(name);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  for (int i = 0; i < panels; ++i) {
    out[i] = new QLabel(bar);
    out[i]->setObjectName(QString("panel%1").arg(i));
    out[i]->setFrameShape(QFrame::Panel);
    out[i]->setFrameShadow(QFrame::Sunken);
    row->addWidget(out[i], i == panels - 1 ? 1 : 0);
  }
  return bar;
}

QLabel* StatusLine(QWidget* parent, const QString& name) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  l->setFrameShape(QFrame::Panel);
  l->setFrameShadow(QFrame::Sunken);
  // A minimum width of 1 means a long text does not have to widen the dialog.
  l->setMinimumWidth(1);
  return l;
}

}  // namespace

TrapportDlg::TrapportDlg(QWidget* owner, int formScale)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), owner_(owner) {
  setObjectName("TrapportDlg");
  setWindowTitle("rapport");
  // Scale is clamped to 100..300; e.g. 150 turns a 9-point font into 13.5 points and the minimum
  // width of 360 into 540.
  const int scale = std::clamp(formScale, 100, 300);
  if (scale != 100) {
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * scale / 100.0);
    setFont(f);
  }
  auto* layout = new QVBoxLayout(this);
  cancelBtn_ = new QPushButton("Cancel", this);
  cancelBtn_->setObjectName("CancelBtn");
  layout->addWidget(cancelBtn_, 0, Qt::AlignHCenter);
  device_ = StatusLine(this, "sbSkrivarDevice");
  job_ = StatusLine(this, "sbSkrivarJobb");
  layout->addWidget(device_);
  layout->addWidget(job_);
  bar1_ = new QProgressBar(this);
  bar1_->setObjectName("ProgressBar1");
  bar2_ = new QProgressBar(this);
  bar2_->setObjectName("ProgressBar2");
  for (QProgressBar* b : {bar1_, bar2_}) {
    b->setRange(0, 100);
    b->setValue(0);
    layout->addWidget(b);
  }
  layout->addWidget(PanelBar(this, "sbRapportSidor", 2, sheets_));
  layout->addWidget(PanelBar(this, "sbAntal", 3, count_));
  // Panel 0 of each bar keeps a fixed caption; setSheets fills panel 1, setCount panels 1 and 2.
  sheets_[0]->setText("  sida:");
  count_[0]->setText("  antal:");
  for (int i = 0; i < 5; ++i) {
    status_[i] = StatusLine(this, QString("StatusBar%1").arg(i + 1));
    layout->addWidget(status_[i]);
  }
  setMinimumWidth(360 * scale / 100);
  connect(cancelBtn_, &QPushButton::clicked, this, [this] { cancelled_ = true; });
}

void TrapportDlg::start(const std::string& printer) {
  // Reset here so a Cancel from an earlier report does not abort this one.
  cancelled_ = false;
  device_->setText(ToQString(printer));
  bar1_->setValue(0);
  // Modal while shown: the owner and every other window wait for the report.
  setWindowModality(Qt::ApplicationModal);
  adjustSize();
  // The owner's centre minus the dialog's own centre gives its top-left corner: owner centre
  // (500,400) and a 360×200 dialog give (320,300).
  if (owner_) move(owner_->geometry().center() - rect().center());
  show();
  // Lets the window paint before the job holds the event loop.
  QApplication::processEvents();
}

void TrapportDlg::setJobTitle(const std::string& title) {
  job_->setText(ToQString(title));
}

void TrapportDlg::setSheets(const std::string& sheets) {
  sheets_[1]->setText(ToQString(sheets));
}

void TrapportDlg::setCount(const std::string& done, const std::string& total, int percent) {
  count_[1]->setText(ToQString(done));
  count_[2]->setText(ToQString(total));
  // A percent out of range is clamped, e.g. 130 shows as 100.
  bar1_->setValue(std::clamp(percent, 0, 100));
}

void TrapportDlg::setStatus(int line, const std::string& text) {
  // Lines outside 1..5 are ignored.
  if (line >= 1 && line <= 5) status_[line - 1]->setText(ToQString(text));
}

bool TrapportDlg::poll() {
  // Clicks reach the Cancel button only while events are processed, here or in start.
  QApplication::processEvents();
  return cancelled_;
}

void TrapportDlg::finish() {
  hide();
  if (owner_) {
    owner_->raise();
    owner_->activateWindow();
  }
}

}  // namespace ligora::print::ui
