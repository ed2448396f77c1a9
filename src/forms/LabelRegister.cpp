/*
 * Supplies the label register's edit and print steps. EtikettEdit converts between the edit memo
 * and the stored label text. TEEtikettRegister opens one job through its label host in StartPrint,
 * prints the current label on each DoThePrint and closes the job in StopPrint. PrintLabelCopies
 * prints one text repeatedly in a single job.
 */
#include "forms/LabelRegister.h"

#include "common/Cp1252.h"
#include "common/TextUtils.h"
#include "league/LeagueDb.h"

namespace ligora::forms {
namespace {
constexpr char q = '"';
}

void PrintLabelCopies(LabelHost& host, const std::string& text, int copies) {
  if (copies < 1) return;
  LabelPrinter* p = host.OpenLabels("etiketter");
  if (!p) return;
  // PrintTextLabel itself prints the job's own copies count, so the labels printed are copies
  // times that count.
  for (int i = 0; i < copies && !p->IsAborted(); ++i) p->PrintTextLabel(text);
  host.CloseLabels();
}

// ---- EtikettEdit

std::string EtikettEdit::Memo() const {
  const std::string text = label_.Etk();
  if (!text.empty()) return FromCrLf(text);
  return ansi(
      "<skriv in text för etiketten här>\n<eller klicka på bildytan nedan för att ladda bild>");
}

std::string EtikettEdit::PictureChosen(const std::string& file) {
  // A picture's text is cut to kTextLen like typed text, so a long file name is stored truncated.
  label_.setEtk(Stored(std::string(kPictureMark) + file));
  return FromCrLf(label_.Etk());
}

std::string EtikettEdit::CannotLoadText(const std::string& file) {
  return "kan ej ladda filen " + std::string(1, q) + file + q;
}

std::string EtikettEdit::Stored(const std::string& memo) {
  return Cut(ToCrLf(memo), TEtikettRec::kTextLen);
}

void EtikettEdit::Ok(const std::string& memo) {
  label_.setEtk(Stored(memo));
}

// ---- TEEtikettRegister

TEEtikettRegister::TEEtikettRegister(FormFile& file, Messages& messages, EtikettEditor* editor)
    : FormRegister(file, messages), editor_(editor) {
  Caption = "etikettregister";
}

std::string TEEtikettRegister::FormRegStr() {
  return current_.Name();
}

bool TEEtikettRegister::CheckBeforeAdding() {
  current_.clear();
  // The result is true once UsedRecs() reaches 299. current_ is cleared in either case.
  return file_.UsedRecs() > kMaxLabels - 1;
}

void TEEtikettRegister::DoTheDialog(bool add, int ix, int32_t rec) {
  EtikettEdit edit(current_);
  if (!DoTheDialogJob1(add, rec)) return;
  const int ret = registers::RunEdit(editor_, edit);
  DoTheDialogJob2(add, ix, ret, rec);
}

std::string TEEtikettRegister::DeletedText(const TEtikettRec& deleted) {
  return "Etikett " + std::string(1, q) + deleted.Name() + q + ", raderad...";
}

bool TEEtikettRegister::StartPrint() {
  // Without a label host StartPrint fails and nothing is printed.
  printer_ = labelHost_ ? labelHost_->OpenLabels("etiketter") : nullptr;
  return printer_ != nullptr;
}

void TEEtikettRegister::DoThePrint(int position, int count) {
  if (!printer_ || printer_->IsAborted()) return;
  printer_->writer().ShowCount(position, count);
  printer_->PrintTextLabel(current_.Etk());
}

void TEEtikettRegister::StopPrint() {
  if (printer_ && labelHost_) labelHost_->CloseLabels();
  printer_ = nullptr;
}

std::string LabelFilePath(const std::string& dataDir) {
  return league::DataFilePath(dataDir, "Etikett");
}

std::string LabelFilesErrorText() {
  return "fel med Etikettfilerna";
}

}  // namespace ligora::forms
