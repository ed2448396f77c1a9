#pragma once
// The label printer: a job of the report writer on the printer block of the current label
// setting, laying labels out on its sheet geometry. Address labels, the label register and the
// giro forms (one form = one label) all print through it.
//
//   OpenLabels(title, job, device)  copies from the setting, asked ("Antal kopior:") when 0
//   PrintLabel(draw)                `copies` places, draw called for each
//   PrintTextLabel(text)            PrintLabel with the text (or picture) label drawing
//   CloseLabels()                   the job ends without page footer
//
// A draw routine gets the place in tenths of a millimetre from the page's top left corner and
// paints through the helpers below, which convert to the device and fit texts by trying the
// fonts large, medium, small, then each at half size. Texts are cp1252, lines split at CR LF.
#include <QRect>
#include <functional>
#include <string>

#include "common/Messages.h"
#include "forms/LabelLayout.h"
#include "print/PrintSetting.h"
#include "print/ReportProgress.h"
#include "print/ReportWriter.h"

class QPagedPaintDevice;

namespace ligora::config {
class LabelSetting;
}

namespace ligora::forms {

// What a label job takes from the current label setting.
struct LabelJob {
  print::PrintSetting printer;  // device, paper and the three fonts; one column
  LabelGeometry geometry;
  int copies = 1;  // of each label; 0 or less: asked when the job opens
};
LabelJob LabelJobFrom(const config::LabelSetting& setting);

class LabelPrinter {
 public:
  using Draw = std::function<void(LabelPrinter&, const LabelRect& place)>;

  LabelPrinter(print::ReportWriter& writer, Messages& messages);
  ~LabelPrinter();  // an open job is closed
  LabelPrinter(const LabelPrinter&) = delete;
  LabelPrinter& operator=(const LabelPrinter&) = delete;

  // False when nothing may be printed: the copies prompt cancelled, a report already open, no
  // device.
  bool OpenLabels(const std::string& title, const LabelJob& job, QPagedPaintDevice* device,
                  print::ReportProgress* progress = nullptr);
  void PrintLabel(const Draw& draw);
  void PrintTextLabel(const std::string& text);
  void CloseLabels();
  // Where the next label would go; the next label starts a fresh sheet.
  LabelSlot PeekNext() const { return cursor_.Peek(); }
  void StartNewSheet() { cursor_.NewSheet(); }
  bool InsidePage(const LabelRect& r) const { return cursor_.Inside(r); }

  bool IsOpen() const { return open_; }
  bool IsAborted() const { return writer_.IsAborted(); }
  int copies() const { return copies_; }
  int sheet() const { return sheet_; }
  int labelCount() const { return count_; }  // text and picture labels drawn
  print::ReportWriter& writer() { return writer_; }

  // ---- For draw routines.
  QRect ToDevice(const LabelRect& r) const;
  // A label's text: word-wrapped in the place's width with the first font that fits, centred;
  // with none, the last one at the top left. A picture label: its picture stretched into the
  // place, nothing when it cannot be loaded.
  void DrawTextLabel(const LabelRect& place, const std::string& text);
  // A field of a form: lines only at CR LF, with the first font that fits the rectangle (the
  // last one when none does), at its top left or, rightAligned, its top right. An empty text
  // draws nothing.
  void DrawField(const LabelRect& r, const std::string& text, bool rightAligned = false);
  // Where DrawField (left-aligned) puts the text: the part of the page its lines take, in
  // tenths of a millimetre; an empty text takes none.
  LabelRect FieldExtent(const LabelRect& r, const std::string& text);

 private:
  enum class Fit { Centred, TopLeft, TopRight };
  // The first font kind with which the text fits r (the last one when none does), and where it
  // is drawn (device units) with which flags.
  struct Placed {
    QRect rect;
    int inkWidth = 0;  // of the widest line
    char kind = 's';
    int flags = 0;
  };
  Placed place(const LabelRect& r, const QString& s, bool wrap, Fit fit);
  void drawFitted(const LabelRect& r, const std::string& text, bool wrap, Fit fit);
  void newSheet();

  print::ReportWriter& writer_;
  Messages& messages_;
  bool open_ = false;
  int copies_ = 1;
  int sheet_ = 1;
  int count_ = 0;
  LabelCursor cursor_;
};

// Where label jobs are printed. The desktop program supplies one (the label setting's printer
// and a progress window); without it printing does nothing.
class LabelHost {
 public:
  virtual ~LabelHost() = default;
  // An open label job titled `title`; nullptr when the printer or the user declined.
  virtual LabelPrinter* OpenLabels(const std::string& title) = 0;
  // Closes what OpenLabels opened.
  virtual void CloseLabels() = 0;
};

// A label host on a device the caller has chosen.
class DeviceLabelHost : public LabelHost {
 public:
  DeviceLabelHost(LabelPrinter& printer, LabelJob job, QPagedPaintDevice* device,
                  print::ReportProgress* progress)
      : printer_(printer), job_(std::move(job)), device_(device), progress_(progress) {}
  LabelPrinter* OpenLabels(const std::string& title) override {
    return printer_.OpenLabels(title, job_, device_, progress_) ? &printer_ : nullptr;
  }
  void CloseLabels() override { printer_.CloseLabels(); }

 private:
  LabelPrinter& printer_;
  LabelJob job_;
  QPagedPaintDevice* device_;
  print::ReportProgress* progress_;
};

}  // namespace ligora::forms
