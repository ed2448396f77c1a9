#pragma once
// The address dialog "adress": the five lines of an address in one memo.
#include <QDialog>
#include <optional>

#include "league/Records.h"

class QFont;
class QPlainTextEdit;

namespace ligora::league::ui {

class TadressDlg : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kMaxChars = 114;

  // font: the medium font of the current label setting (nullptr: the dialog's own).
  TadressDlg(const TAdress& adress, int formScale, const QFont* font = nullptr, QWidget* parent = nullptr);
  // The memo's text as an address (five lines, each cut to 22).
  TAdress adress() const;

  // Modal; empty when cancelled.
  static std::optional<TAdress> Run(const TAdress& adress, int formScale, const QFont* font,
                                    QWidget* parent);

 private:
  QPlainTextEdit* adressMemo_ = nullptr;
};

}  // namespace ligora::league::ui
