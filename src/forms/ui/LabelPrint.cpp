/*
 * Holds helpers shared by the label and giro windows. One runs a print body on the current label
 * setting's printer through PrintReport and its progress window. One caps a memo, counting each
 * line break as two stored characters. One turns a label setting's font into a dialog font.
 */
#include "forms/ui/LabelPrint.h"

#include <QPrinter>
#include <QTextEdit>

#include "common/ui/QtText.h"
#include "print/ReportText.h"
#include "print/ui/ReportPrint.h"

namespace ligora::forms::ui {

bool PrintOnLabels(QWidget* owner, const LabelPrinting& printing, Messages& messages, int formScale,
                   const std::function<void(LabelHost&)>& body) {
  // A missing job provider also gives false, because the printer comes from it.
  if (!printing.writer || !printing.job || printing.writer->IsOpen()) return false;
  const LabelJob job = printing.job();
  return print::ui::PrintReport(
      owner, job.printer,
      [&](QPrinter& printer, print::ReportProgress* progress) {
        LabelPrinter labels(*printing.writer, messages);
        DeviceLabelHost host(labels, job, &printer, progress);
        body(host);
      },
      false, formScale);
}

void LimitMemo(QTextEdit* memo, size_t maxStored) {
  QObject::connect(memo, &QTextEdit::textChanged, memo, [memo, maxStored] {
    QString text = memo->toPlainText();
    // Each '\n' is counted twice, as CR LF; for example, "ab\ncd" is 5 characters but 6 stored.
    auto stored = [](const QString& t) { return static_cast<size_t>(t.size() + t.count('\n')); };
    if (stored(text) <= maxStored) return;
    QTextCursor c = memo->textCursor();
    const int pos = c.position();
    while (!text.isEmpty() && stored(text) > maxStored) text.chop(1);
    // Setting the text sends textChanged again, but that call finds the text within the cap and
    // returns, so the handler does not loop.
    memo->setPlainText(text);
    c = memo->textCursor();
    c.setPosition(std::min<int>(pos, static_cast<int>(text.size())));
    memo->setTextCursor(c);
  });
}

QFont DialogFont(const print::FontSpec& font) {
  QFont f(print::ToQString(font.name));
  // A size of zero or less falls back to 10 points.
  f.setPointSize(font.pointSize > 0 ? font.pointSize : 10);
  f.setBold(font.bold);
  f.setItalic(font.italic);
  if (font.pitch == 2) f.setStyleHint(QFont::TypeWriter);
  return f;
}

}  // namespace ligora::forms::ui
