/*
 * Shows an address as plain text in one memo, converting with AdressToMemo on the way in and
 * MemoToAdress on the way out. A textChanged handler keeps the memo within kMaxChars by truncating
 * the text and putting the cursor back. Run shows the dialog modally and returns the converted
 * address only on OK.
 */
#include "league/ui/TadressDlg.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/ui/FormScale.h"
#include "common/ui/QtText.h"

namespace ligora::league::ui {

TadressDlg::TadressDlg(const TAdress& adress, int formScale, const QFont* font, QWidget* parent)
    : QDialog(parent) {
  setObjectName("adressDlg");
  setWindowTitle("adress");
  auto* layout = new QVBoxLayout(this);
  adressMemo_ = new QPlainTextEdit(this);
  adressMemo_->setObjectName("adressMemo");
  if (font) adressMemo_->setFont(*font);
  adressMemo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  adressMemo_->setPlainText(qs(AdressToMemo(adress)));
  // The memo holds at most 114 characters; typing past that is undone.
  connect(adressMemo_, &QPlainTextEdit::textChanged, this, [this] {
    const QString text = adressMemo_->toPlainText();
    if (text.size() <= kMaxChars) return;
    QTextCursor c = adressMemo_->textCursor();
    const int pos = c.position();
    // setPlainText fires textChanged again, but the shortened text passes the size check, so the
    // handler does not recurse further.
    adressMemo_->setPlainText(text.left(kMaxChars));
    c.setPosition(std::min(pos, kMaxChars));
    adressMemo_->setTextCursor(c);
  });
  layout->addWidget(adressMemo_);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
  ok->setObjectName("okButton");
  // With no default or auto-default button, Return does not accept the dialog and is left to the
  // memo for new lines.
  ok->setDefault(false);
  ok->setAutoDefault(false);
  QPushButton* cancel = buttons->addButton("Avbryt", QDialogButtonBox::RejectRole);
  cancel->setObjectName("cancelButton");
  cancel->setAutoDefault(false);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  resize(320, 200);
  ApplyFormScale(this, formScale);
}

TAdress TadressDlg::adress() const { return MemoToAdress(cp(adressMemo_->toPlainText())); }

std::optional<TAdress> TadressDlg::Run(const TAdress& adress, int formScale, const QFont* font,
                                       QWidget* parent) {
  TadressDlg dlg(adress, formScale, font, parent);
  // adress() reads the memo after exec returns but while dlg still exists, so the text typed
  // before OK is what gets converted.
  if (dlg.exec() != QDialog::Accepted) return std::nullopt;
  return dlg.adress();
}

}  // namespace ligora::league::ui
