/*
 * One application-wide event filter finds each line edit and plain-text edit as it is polished and
 * hooks it to the typed-text rule, unless it sits in a file dialog or under a free-text widget.
 * Line edits are checked in textEdited, against the previous text kept in a property. Plain-text
 * edits are checked in the document's contentsChange, but only while inputTarget_ marks a key,
 * paste, drop or menu in that edit. Changed input is put back fixed, and ShowTypedTextMessage
 * reports it.
 */
#include "common/ui/TypedTextGuard.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QToolTip>

#include "common/TypedText.h"

namespace ligora {
namespace {

// These property names are stored on the edits: the flag stops a second Polish from connecting
// twice, and kLastText holds the text from before the user's next edit.
constexpr char kGuarded[] = "ligoraTypedTextGuarded";
constexpr char kLastText[] = "ligoraLastText";

TypedText Apply(const QString& s) {
  return ApplyTypedRule(s.toStdString());
}

// Paths and file names: inside a file dialog, or marked free by the window.
bool FreeText(const QWidget* w) {
  for (; w; w = w->parentWidget())
    if (qobject_cast<const QFileDialog*>(w) || w->property(TypedTextGuard::kFreeText).toBool())
      return true;
  return false;
}

}  // namespace

TypedTextGuard* TypedTextGuard::Install(QApplication& app) {
  if (auto* g = app.findChild<TypedTextGuard*>(QString(), Qt::FindDirectChildrenOnly)) return g;
  auto* g = new TypedTextGuard(&app);
  app.installEventFilter(g);
  return g;
}

void ShowTypedTextMessage(QWidget* at, const QString& text) {
  QWidget* window = at->window();
  if (auto* bar = window->findChild<QStatusBar*>()) {
    bar->showMessage(text, 8000);
    return;
  }
  QToolTip::showText(at->mapToGlobal(QPoint(0, at->height())), text, at);
}

void AcceptDigitsOnly(QLineEdit* edit, const QString& refused) {
  static const QRegularExpression digits("[0-9 ]*");
  edit->setValidator(new QRegularExpressionValidator(digits, edit));
  QObject::connect(edit, &QLineEdit::inputRejected, edit, [edit, refused] {
    // inputRejected also fires when the edit is full: with maxLength 4 and "1234" in the edit, a
    // further key stops silently, while a letter typed into "12" beeps.
    if (edit->text().size() >= edit->maxLength() && !edit->hasSelectedText()) return;
    QApplication::beep();
    ShowTypedTextMessage(edit, refused);
  });
}

bool TypedTextGuard::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Polish:  // every widget once, before it is first shown
      if (auto* line = qobject_cast<QLineEdit*>(watched))
        guard(line);
      else if (auto* plain = qobject_cast<QPlainTextEdit*>(watched))
        guard(plain);
      break;
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::Drop:
    case QEvent::ContextMenu:
    case QEvent::MouseButtonRelease:  // a middle-button paste
      if (auto* w = qobject_cast<QWidget*>(watched)) {
        // Mouse and drop events go to the edit's viewport, a child of the edit.
        auto* plain = qobject_cast<QPlainTextEdit*>(w);
        if (!plain) plain = qobject_cast<QPlainTextEdit*>(w->parentWidget());
        if (plain && plain->property(kGuarded).toBool()) {
          inputTarget_ = plain;
          // Cleared once control returns to the event loop, so a change the program makes later,
          // outside user input, is not checked.
          QTimer::singleShot(0, this, [this] { inputTarget_ = nullptr; });
        }
      }
      break;
    default:
      break;
  }
  return false;
}

void TypedTextGuard::guard(QLineEdit* edit) {
  if (edit->property(kGuarded).toBool() || FreeText(edit)) return;
  edit->setProperty(kGuarded, true);
  // Seeded here so that the first edit has a text to compare against.
  edit->setProperty(kLastText, edit->text());
  connect(edit, &QLineEdit::textChanged, edit,
          [edit](const QString& t) { edit->setProperty(kLastText, t); });
  // textEdited comes before textChanged and only for the user's own edits.
  connect(edit, &QLineEdit::textEdited, this,
          [this, edit](const QString& t) { lineEdited(edit, t); });
}

void TypedTextGuard::lineEdited(QLineEdit* edit, const QString& text) {
  const QString old = edit->property(kLastText).toString();
  // What was inserted: the part between the common start and the common end.
  qsizetype head = 0;
  while (head < old.size() && head < text.size() && old[head] == text[head]) ++head;
  qsizetype tail = 0;
  // Bounded by size minus head so the two ends never overlap. Example: old "abc" and new "aXYc"
  // give head 1 and tail 1, so inserted is "XY".
  while (tail < old.size() - head && tail < text.size() - head &&
         old[old.size() - 1 - tail] == text[text.size() - 1 - tail])
    ++tail;
  const QString inserted = text.mid(head, text.size() - head - tail);
  const TypedText t = Apply(inserted);
  if (!t.changed()) return;
  const QString fixed = QString::fromStdString(t.text);
  const qsizetype cursor = edit->cursorPosition();
  // setText emits textChanged, which updates kLastText, but not textEdited, so the fix does not
  // come back here.
  edit->setText(text.left(head) + fixed + text.right(tail));
  // The cursor goes no further than the end of the fix: at 3 after "XY" became "X", min(3, 2) puts
  // it at 2.
  edit->setCursorPosition(static_cast<int>(std::min(cursor, head + fixed.size())));
  // Only a refusal beeps; a replaced quote is reported without one.
  if (!t.refused.empty()) QApplication::beep();
  ShowTypedTextMessage(edit, QString::fromStdString(TypedRuleMessage(t)));
}

void TypedTextGuard::guard(QPlainTextEdit* edit) {
  if (edit->property(kGuarded).toBool() || FreeText(edit)) return;
  edit->setProperty(kGuarded, true);
  connect(edit->document(), &QTextDocument::contentsChange, this,
          [this, edit](int position, int, int added) {
            if (added > 0 && inputTarget_ == edit) plainChanged(edit, position, added);
          });
}

void TypedTextGuard::plainChanged(QPlainTextEdit* edit, int position, int added) {
  QTextCursor range(edit->document());
  range.setPosition(position);
  range.setPosition(position + added, QTextCursor::KeepAnchor);
  // Paragraph separators come back as U+2029; they are line breaks, not typed characters.
  QString inserted = range.selectedText();
  inserted.replace(QChar::ParagraphSeparator, '\n');
  const TypedText t = Apply(inserted);
  if (!t.changed()) return;
  // Not inside the document's own change: once it has finished, if nothing moved meanwhile.
  QTimer::singleShot(0, edit, [edit, position, added, inserted, t] {
    QTextCursor c(edit->document());
    c.setPosition(position);
    c.setPosition(position + added, QTextCursor::KeepAnchor);
    QString now = c.selectedText();
    now.replace(QChar::ParagraphSeparator, '\n');
    // Applied only if the added text is still there unchanged; the timer's context is edit, so a
    // destroyed edit runs nothing.
    if (now != inserted) return;
    c.insertText(QString::fromStdString(t.text));
    edit->setTextCursor(c);
    if (!t.refused.empty()) QApplication::beep();
    ShowTypedTextMessage(edit, QString::fromStdString(TypedRuleMessage(t)));
  });
}

}  // namespace ligora
