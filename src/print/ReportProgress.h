#pragma once
// The progress window of a report ("rapport"). The program shows TrapportDlg; tests and the
// command-line program use their own. Texts are cp1252 and already formatted by the writer.
#include <string>

namespace ligora::print {

class ReportProgress {
 public:
  virtual ~ReportProgress() = default;
  // Shows the window; its owner takes no input until finish(). `printer` is device name,
  // driver name and port joined by commas.
  virtual void start(const std::string& printer) = 0;
  virtual void setJobTitle(const std::string& title) = 0;
  virtual void setSheets(const std::string& sheets) = 0;  // the sheet count, right-aligned in 3
  // done right-aligned in 5, total as "[" + right-aligned in 5 + "]", percent 0..100.
  virtual void setCount(const std::string& done, const std::string& total, int percent) = 0;
  virtual void setStatus(int line, const std::string& text) = 0;  // line 1..5
  // Lets the user interface process pending events; true once Cancel was pressed.
  virtual bool poll() = 0;
  // Closes the window; the owner is usable again and brought to the top.
  virtual void finish() = 0;
};

}  // namespace ligora::print
