/*
 * Builds the label register window and its label dialog. The dialog edits one label's text in a
 * memo capped at the record's text length. It shows the picture the text names, which the user
 * picks by clicking the picture box, and prints the current text the chosen number of times
 * without saving it. The register form opens one dialog for each label edited. Its own print
 * command sends the register's selected labels to a label host made for that run. OK stores the
 * memo text through EtikettEdit; cancel or closing discards it.
 */
#include "forms/ui/LabelRegForm.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QStatusBar>
#include <QTextEdit>
#include <QVBoxLayout>

#include "common/TextUtils.h"
#include "common/ui/FormParts.h"
#include "common/ui/FormScale.h"
#include "common/ui/QtText.h"
#include "registers/Register.h"

namespace ligora::forms::ui {

using ligora::MakeStatusBar;
using ligora::SetHint;

// ---- TEtikettDlg

TEtikettDlg::TEtikettDlg(QWidget* owner, EtikettEdit& edit, const QFont& memoFont, int formScale,
                         std::function<void(const std::string&, int)> print)
    : QDialog(owner), edit_(edit), print_(std::move(print)) {
  setObjectName("EtikettDlg");
  setWindowTitle("etikett");

  etikettMemo = new QTextEdit(this);
  etikettMemo->setObjectName("etikettMemo");
  etikettMemo->setAcceptRichText(false);
  etikettMemo->setLineWrapMode(QTextEdit::NoWrap);
  etikettMemo->setFont(memoFont);
  // The text is loaded before LimitMemo is connected, so a stored text over the cap is shown whole
  // until the next edit trims it.
  etikettMemo->setPlainText(qs(edit.Memo()));
  LimitMemo(etikettMemo, TEtikettRec::kTextLen);

  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setFrameShape(QFrame::Box);
  Image1->setAlignment(Qt::AlignCenter);
  Image1->setMinimumSize(240, 110);
  Image1->setCursor(Qt::PointingHandCursor);
  SetHint(Image1, "klicka för att välja bild för etikett");
  // With this filter, a click on the picture box opens the file chooser in eventFilter.
  Image1->installEventFilter(this);

  Edit1 = ligora::MakeEdit(this, "Edit1", "antal kopior", 3);
  Edit1->setText("1");
  printbtn = new QPushButton(QString::fromUtf8("S&kriv"), this);
  printbtn->setObjectName("printbtn");
  SetHint(printbtn, "skriv ut valda etiketter");
  // It is not an auto-default button, so Enter triggers the dialog's default button, not printing.
  printbtn->setAutoDefault(false);
  auto* printRow = new QHBoxLayout;
  printRow->addWidget(ligora::WithUpDown(this, Edit1, UpDown1, "UpDown1", EtikettEdit::kCopiesMin,
                                         EtikettEdit::kCopiesMax));
  printRow->addWidget(printbtn);
  printRow->addStretch(1);

  QHBoxLayout* buttons =
      ligora::OkCancelRow(this, okButton, "okButton", cancelButton, "cancelButton");
  StatusBar1 = MakeStatusBar(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(etikettMemo, 1);
  layout->addWidget(Image1);
  layout->addLayout(printRow);
  layout->addLayout(buttons);
  layout->addWidget(StatusBar1);

  connect(okButton, &QPushButton::clicked, this, &TEtikettDlg::accept);
  connect(printbtn, &QPushButton::clicked, this, [this] {
    // Prints the memo as EtikettEdit would store it, not the saved record, with the copy count
    // from Edit1.
    if (print_) print_(EtikettEdit::Stored(memoText()), copies());
  });
  resize(420, 380);
  ApplyFormScale(this, formScale);
  // showPicture runs last, when the memo already holds the loaded text.
  showPicture();
}

std::string TEtikettDlg::memoText() const {
  return cp(etikettMemo->toPlainText());
}

int TEtikettDlg::copies() const {
  int n = 1;
  // A count that does not parse or falls outside the copy range gives 1; for example, "abc" gives
  // 1.
  if (!ParseWhole(cp(Edit1->text()), n, EtikettEdit::kCopiesMin, EtikettEdit::kCopiesMax)) n = 1;
  return n;
}

void TEtikettDlg::choosePicture(const std::string& file) {
  // PictureChosen returns the whole memo text with the chosen file in it, and that replaces the
  // memo; the picture is then read again from the new text.
  etikettMemo->setPlainText(qs(edit_.PictureChosen(file)));
  showPicture();
}

void TEtikettDlg::showPicture() {
  const std::string file = EtikettEdit::PictureOf(memoText());
  // The box is cleared first, so a text without a picture, or a failed load, leaves it empty.
  Image1->clear();
  if (file.empty()) return;
  const QPixmap picture(qs(file));
  if (picture.isNull()) {
    QApplication::beep();
    // The message is kept in status_, so status-tip handling in event can show it again later.
    status_ = qs(EtikettEdit::CannotLoadText(file));
    StatusBar1->showMessage(status_);
    return;
  }
  // The picture is scaled once to the box's current size, keeping its aspect ratio; later resizes
  // do not rescale it.
  Image1->setPixmap(picture.scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

bool TEtikettDlg::eventFilter(QObject* watched, QEvent* e) {
  if (watched == Image1 && e->type() == QEvent::MouseButtonPress) {
    QStringList patterns;
    // The filter lists every format the installed Qt image readers support, such as "*.png".
    for (const QByteArray& f : QImageReader::supportedImageFormats())
      patterns << "*." + QString::fromLatin1(f);
    const QString file =
        QFileDialog::getOpenFileName(this, QString::fromUtf8("välj bild"), QString(),
                                     QString::fromUtf8("bilder (%1)").arg(patterns.join(' ')));
    if (!file.isEmpty()) choosePicture(cp(file));
    // The click is consumed even when the user cancels the chooser.
    return true;
  }
  return QDialog::eventFilter(watched, e);
}

bool TEtikettDlg::event(QEvent* e) {
  if (ligora::ShowStatusTip(e, StatusBar1, status_)) return true;
  return QDialog::event(e);
}

void TEtikettDlg::accept() {
  // OK always closes the dialog; the result of Ok is not checked.
  edit_.Ok(memoText());
  QDialog::accept();
}

void TEtikettDlg::reject() {
  edit_.Cancel();
  QDialog::reject();
}

// ---- TEEtikettRegForm

TEEtikettRegForm::TEEtikettRegForm(QWidget* owner, FormFile& file, Messages& messages,
                                   int formScale, LabelPrinting printing)
    : TERegFormDlg(owner, reg_, formScale),
      reg_(file, messages, this),
      messages_(messages),
      printing_(std::move(printing)) {
  setObjectName("EEtikettRegForm");
  Start();
}

int TEEtikettRegForm::Run(EtikettEdit& edit) {
  // Without a job provider the memo uses a default QFont.
  const QFont font = printing_.job ? DialogFont(printing_.job().printer.medium) : QFont();
  TEtikettDlg dlg(this, edit, font, FormScale(),
                  [this](const std::string& text, int copies) { printText(text, copies); });
  return dlg.exec() == QDialog::Accepted ? 1 : 2;
}

void TEEtikettRegForm::printText(const std::string& text, int copies) {
  PrintOnLabels(this, printing_, messages_, FormScale(),
                [&](LabelHost& host) { PrintLabelCopies(host, text, copies); });
}

void TEEtikettRegForm::PrintSelected() {
  PrintOnLabels(this, printing_, messages_, FormScale(), [&](LabelHost& host) {
    // The host is set only for this click and cleared inside the body, because it lives only while
    // the body runs.
    reg_.SetLabelHost(&host);
    reg_.PrintClick();
    reg_.SetLabelHost(nullptr);
  });
  // The form is synced after every print command, including when PrintOnLabels printed nothing.
  SyncFromRegister();
}

void OpenLabelRegister(QWidget* owner, store::Isam& isam, const std::string& dataDir,
                       Messages& messages, int formScale, const LabelPrinting& printing) {
  FormFile file(isam, messages, LabelFilePath(dataDir), TEtikettRec::kSize);
  // When the file cannot be opened, the label files error is shown and no window opens.
  if (!file.Open()) {
    messages.ShowMessageText(0, LabelFilesErrorText());
    return;
  }
  TEEtikettRegForm form(owner, file, messages, formScale, printing);
  form.exec();
}

}  // namespace ligora::forms::ui
