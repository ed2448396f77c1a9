#pragma once
// The label register ("etikettregister"): free labels kept in the record file "Etikett" of the
// data directory, at most 299, each a text of up to 240 characters or a picture. Its window
// is TEEtikettRegForm, its edit form TEtikettDlg; "S&kriv" prints the chosen labels.
#include <string>

#include "common/Messages.h"
#include "forms/FormRecords.h"
#include "forms/FormRegister.h"
#include "forms/LabelPrinter.h"

namespace ligora::forms {

constexpr int kMaxLabels = 299;

// Prints `text` `copies` times in one job titled "etiketter" (the edit form's "S&kriv").
void PrintLabelCopies(LabelHost& host, const std::string& text, int copies);

// What TEtikettDlg decides. Created on the register's current label, which it keeps a copy of.
class EtikettEdit {
 public:
  static constexpr int kCopiesMin = 1, kCopiesMax = 999;

  explicit EtikettEdit(TEtikettRec& label) : label_(label), saved_(label) {}

  // The memo's first text (lines separated by '\n'): the label's text, or for an empty label
  // the two prompt lines.
  std::string Memo() const;
  // A picture file was chosen: the label's text becomes "BITMAP" and the file name; returns
  // the memo's new text.
  std::string PictureChosen(const std::string& file);
  // The memo's text shown as a picture: its file, or empty for a text label.
  static std::string PictureOf(const std::string& memo) { return PictureFileOf(memo); }
  // "kan ej ladda filen " and the name in double quotes, for a picture that cannot be loaded.
  static std::string CannotLoadText(const std::string& file);
  // The memo's text as the label stores it: CR LF between lines, at most 240 characters.
  static std::string Stored(const std::string& memo);

  void Ok(const std::string& memo);
  void Cancel() { label_ = saved_; }

 private:
  TEtikettRec& label_;
  TEtikettRec saved_;
};

using EtikettEditor = registers::Editor<EtikettEdit>;

class TEEtikettRegister : public FormRegister<TEtikettRec> {
 public:
  TEEtikettRegister(FormFile& file, Messages& messages, EtikettEditor* editor = nullptr);
  void SetEditor(EtikettEditor* editor) { editor_ = editor; }
  void SetLabelHost(LabelHost* host) { labelHost_ = host; }

  std::string FormRegStr() override;
  bool CheckBeforeAdding() override;
  void DoTheDialog(bool add, int ix, int32_t rec) override;
  bool StartPrint() override;
  void DoThePrint(int position, int count) override;
  void StopPrint() override;

 protected:
  std::string DeletedText(const TEtikettRec& deleted) override;

 private:
  EtikettEditor* editor_;
  LabelHost* labelHost_ = nullptr;
  LabelPrinter* printer_ = nullptr;
};

// The file of the label register in a data directory (UTF-8, "" for the current folder).
std::string LabelFilePath(const std::string& dataDir);
// The pending message when the register's file cannot be opened.
std::string LabelFilesErrorText();

}  // namespace ligora::forms
