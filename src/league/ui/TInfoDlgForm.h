#pragma once
// The competition dialog "tävling/turnering": organiser, name, kind of sport, rounds, giro
// details and four contact addresses of the competition buffer. The rules live in
// CompetitionEdit; this window only maps its controls.
#include <QDialog>
#include <QFont>
#include <array>
#include <functional>
#include <optional>

#include "league/CompetitionEdit.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QStatusBar;

namespace ligora::league::ui {

class TInfoDlgForm : public QDialog {
  Q_OBJECT
 public:
  TInfoDlgForm(CompetitionEdit& edit, int formScale, QWidget* parent = nullptr);

  // The address dialog behind the contact buttons; tests replace it.
  using AddressEditor = std::function<std::optional<TAdress>(const TAdress& current, QWidget* parent)>;
  void setAddressEditor(AddressEditor e) { editAddress_ = std::move(e); }
  void setAddressFont(const QFont& f) { addressFont_ = f; }

  void accept() override;  // OK: the checks, then the record is written
  void reject() override;  // cancel and close box: the record as it was

 private:
  void showForm(const CompetitionForm& f);
  CompetitionForm readForm() const;
  void editContact(int k);
  QLineEdit* edit(CompetitionEdit::Field f) const;  // the edit a refusal points at

  CompetitionEdit& edit_;
  int formScale_;
  AddressEditor editAddress_;
  std::optional<QFont> addressFont_;

  QLineEdit* edArr_ = nullptr;
  QLineEdit* edTvl_ = nullptr;
  QLineEdit* edTyp_ = nullptr;
  QLineEdit* edOmg_ = nullptr;
  QLineEdit* edPostgiro_ = nullptr;
  QRadioButton* rbUsePG_ = nullptr;
  QLineEdit* edBankgiro_ = nullptr;
  QRadioButton* rbUseBG_ = nullptr;
  QLineEdit* edBetMottagare_ = nullptr;
  QLineEdit* edAvgift_ = nullptr;
  QCheckBox* cbAttbetala_ = nullptr;
  std::array<QLineEdit*, 4> edKontakt_{};
  QStatusBar* statusBar_ = nullptr;
};

// The dialog in add or change mode, after its checks (data files, ten competitions); true
// when closed with OK. addressFont: the medium font of the current label setting.
bool RunCompetitionDialog(LeagueDb& db, bool add, int formScale, QWidget* parent = nullptr,
                          const QFont* addressFont = nullptr);

}  // namespace ligora::league::ui
