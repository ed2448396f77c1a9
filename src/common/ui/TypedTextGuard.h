#pragma once
// Applies the typed-text rule (common/TypedText.h) to every line edit and plain-text edit of
// every window, with one event filter on the application: typographic quotes typed or pasted
// become ' and ", characters that would be read back as other letters or that cp1252 cannot
// hold are refused with a beep. Either way the window's status bar (or, without one, a tool
// tip at the edit) says what happened. Only what the user inserts is looked at: a stored text
// shown in an edit stays as it is. File and folder names are no stored texts: the edits of a
// file dialog, and of any widget whose property "ligoraFreeText" (or an ancestor's) is true, are
// left alone.
#include <QObject>
#include <QPointer>

class QApplication;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace ligora {

class TypedTextGuard : public QObject {
  Q_OBJECT
 public:
  explicit TypedTextGuard(QObject* parent = nullptr) : QObject(parent) {}
  // Installs a guard on the application once; later calls find the first.
  static TypedTextGuard* Install(QApplication& app);
  static constexpr char kFreeText[] = "ligoraFreeText";

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void guard(QLineEdit* edit);
  void guard(QPlainTextEdit* edit);
  void lineEdited(QLineEdit* edit, const QString& text);
  void plainChanged(QPlainTextEdit* edit, int position, int added);

  // The plain-text edit that is handling a user's key, paste, drop or menu right now.
  QPointer<QPlainTextEdit> inputTarget_;
};

// Says it in the window's status bar, or in a tool tip at the widget.
void ShowTypedTextMessage(QWidget* at, const QString& text);

// A number edit: only digits and blanks (a number is shown right-aligned with blanks) can be
// typed. A key refused for that beeps and says `refused`; one refused because the edit is
// full only stops, as every edit does. A text set by the program is shown as it is, so a
// stored value that is no number still reaches the check at OK.
void AcceptDigitsOnly(QLineEdit* edit, const QString& refused);

}  // namespace ligora
