#pragma once
// The log listing printer of imports and exports: plain lines in "Courier New" 10 point bold,
// every page a print job of its own, so a long log never holds the printer.
#include <QFont>
#include <memory>
#include <string>
#include <vector>

#include "print/PrinterSetup.h"

class QPagedPaintDevice;
class QPainter;

namespace ligora::print {

class LogListPrinter {
 public:
  explicit LogListPrinter(JobOpener openJob);
  ~LogListPrinter();  // ends a running listing
  LogListPrinter(const LogListPrinter&) = delete;
  LogListPrinter& operator=(const LogListPrinter&) = delete;

  // Starts a listing (one job) titled `title`; a running one is ended first.
  void StartLogList(const std::string& title);
  // One line; the first line with no listing running starts one titled "logglista". A full
  // page ends the job and the next line goes to a new job titled ". forts...".
  void LogListLine(const std::string& text);
  void EndLogList();

  bool running() const { return running_; }
  int jobsStarted() const { return jobs_; }

 private:
  JobOpener openJob_;
  std::unique_ptr<QPagedPaintDevice> device_;
  std::unique_ptr<QPainter> painter_;
  bool running_ = false;
  bool failed_ = false;  // the last start had no printer: lines are dropped until EndLogList
  int jobs_ = 0;
  int x_ = 0, y_ = 0, lineHeight_ = 0, bottom_ = 0, ascent_ = 0;
};

// A whole log listing (cp1252 lines) on one paged device: the listing's font and margins,
// a new page where one is full (a print preview, or one PDF file). False when the device
// could not be painted on.
bool PaintLogList(QPagedPaintDevice& device, const std::vector<std::string>& lines);

}  // namespace ligora::print
