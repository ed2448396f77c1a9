#pragma once
// Printing labels and giro forms from a window: a label job on the printer of the current
// label setting ("PDF-fil" asks for a file), with the progress window.
#include <QFont>
#include <QWidget>
#include <functional>

#include "common/Messages.h"
#include "forms/LabelRegister.h"
#include "print/ReportWriter.h"

class QTextEdit;

namespace ligora::forms::ui {

struct LabelPrinting {
  print::ReportWriter* writer = nullptr;    // none: nothing is printed
  std::function<LabelJob()> job;            // the current label setting
};

// Runs `body` with a label host on the setting's printer. False when nothing could be
// printed (no writer, a report running, the file dialog cancelled).
bool PrintOnLabels(QWidget* owner, const LabelPrinting& printing, Messages& messages, int formScale,
                   const std::function<void(LabelHost&)>& body);

// Keeps a memo within what its record stores: at most maxStored characters with each line break
// counted as CR LF; typing beyond that is undone.
void LimitMemo(QTextEdit* memo, size_t maxStored);

// A font of a label setting for a dialog's controls.
QFont DialogFont(const print::FontSpec& font);

}  // namespace ligora::forms::ui
