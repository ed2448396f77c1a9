#pragma once
// The rules of the competition dialog ("tävling/turnering"): which values it shows, what OK
// checks and stores, and what cancel restores. The dialog only maps its controls to these.
#include <optional>
#include <string>

#include "league/LeagueDb.h"

namespace ligora::league {

// The controls' values (cp1252 texts as typed).
struct CompetitionForm {
  std::string arr, tvl, typ;
  std::string omg;  // rounds
  std::string postgiro, bankgiro, betMottagare;
  bool usePG = false, useBG = false;
  std::string avgift;  // fee
  bool attBetala = false;
};

// A whole number as the number edits accept it: optional blanks and sign, then digits.
std::optional<int32_t> ParseWholeNumber(const std::string& text);

class CompetitionEdit {
 public:
  enum class Field {
    None,
    Omg,
    Avgift,
    // The texts the competition export writes as fields; a comma in one is refused.
    Arr,
    Tvl,
    Typ,
    Postgiro,
    Bankgiro,
    BetMottagare,
    Kontakt1,
    Kontakt2,
    Kontakt3,
    Kontakt4,
  };
  struct Result {
    bool close = false;   // the dialog closes with OK
    bool stored = false;  // the record was written (and, when adding, its files created)
    std::string status;   // text for the dialog's status bar (with a beep)
    Field focus = Field::None;
  };

  // The checks before the dialog opens; when adding, the open competition is closed and the
  // buffer gets its defaults. Empty when the dialog is not to be shown (MyMsg says why).
  [[nodiscard]] static std::optional<CompetitionEdit> Begin(LeagueDb& db, bool adding);

  bool adding() const { return adding_; }
  CompetitionForm form() const;  // the controls filled from the buffer

  // Contact k (1..4) edits the buffer's address at once; cancel restores it. An address with a
  // comma in one of the four lines the export writes is refused: the text for the status bar
  // (with a beep), nothing changed. Empty when taken.
  TAdress contact(int k) const { return db_->info().Kontakt(k); }
  [[nodiscard]] std::string setContact(int k, const TAdress& a);

  // OK: a name, rounds 0..4, the postgiro and bankgiro numbers empty or passing the modulus 10
  // check (kGiroNumberError otherwise), the fee 0..9999; then the record is written.
  [[nodiscard]] Result Confirm(const CompetitionForm& f);
  void Cancel();

  static constexpr const char* kNumberError = "fel vid inmatning, endast numerer till\xE5tna";
  // An empty (or blank) competition name is refused; nothing is stored.
  static constexpr const char* kNameMissingText = "T\xE4vlingen m\xE5ste ha ett namn!";

 private:
  CompetitionEdit(LeagueDb& db, bool adding) : db_(&db), adding_(adding), copy_(db.info()) {}

  LeagueDb* db_;
  bool adding_;
  InfoRec copy_;
};

}  // namespace ligora::league
