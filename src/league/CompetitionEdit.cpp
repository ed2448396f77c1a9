#include "league/CompetitionEdit.h"

#include <utility>

#include "common/MessageTable.h"
#include "common/TextUtils.h"

namespace ligora::league {

std::optional<int32_t> ParseWholeNumber(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  const size_t digitsFrom = i;
  int64_t value = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    value = value * 10 + (text[i++] - '0');
    if (value > 999999999) return std::nullopt;
  }
  if (i == digitsFrom) return std::nullopt;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i != text.size()) return std::nullopt;
  return static_cast<int32_t>(negative ? -value : value);
}

std::optional<CompetitionEdit> CompetitionEdit::Begin(LeagueDb& db, bool adding) {
  if (!db.DataFilesExist()) {
    db.currentCompetition_ = 0;
    return std::nullopt;
  }
  if (adding && db.CompetitionsUsed() >= kMaxCompetitions) {
    db.messages().ShowMessageText(0, GetMessageText(526));
    return std::nullopt;
  }
  if (!adding && db.CurrentCompetition() == 0) return std::nullopt;  // nothing to change
  if (adding) {
    if (!db.CloseCompetition()) return std::nullopt;  // its record could not be saved (told)
    db.SetInfoDefaults();
  }
  return CompetitionEdit(db, adding);
}

CompetitionForm CompetitionEdit::form() const {
  const InfoRec& r = db_->info();
  CompetitionForm f;
  f.arr = r.Arr();
  f.tvl = r.Tvl();
  f.typ = r.Typ();
  f.omg = std::to_string(r.RoundCount());
  f.postgiro = r.PGiroNr();
  f.bankgiro = r.BGiroNr();
  f.betMottagare = r.BetMottagare();
  const Tgirotyp mode = r.pgiromode();
  f.usePG = mode == Tgirotyp::plusgiro || mode == Tgirotyp::postgiro || mode == Tgirotyp::postgiro1;
  f.useBG = mode == Tgirotyp::bankgiro || mode == Tgirotyp::bankgiro1;
  f.avgift = IntToStrS(r.giroavg(), 5);
  f.attBetala = r.girotom();
  return f;
}

namespace {

// The export writes a contact's first four lines.
bool ContactHasComma(const TAdress& a) {
  for (size_t l = 0; l < 4; ++l)
    if (HasComma(a.lines[l])) return true;
  return false;
}

}  // namespace

std::string CompetitionEdit::setContact(int k, const TAdress& a) {
  if (ContactHasComma(a)) return kCommaRefusedText;
  db_->info().setKontakt(k, a);
  return {};
}

CompetitionEdit::Result CompetitionEdit::Confirm(const CompetitionForm& f) {
  InfoRec& r = db_->info();
  // A comma would split the field in the export file; one stored before is refused here too.
  const std::pair<const std::string*, Field> texts[] = {
      {&f.arr, Field::Arr},           {&f.tvl, Field::Tvl},
      {&f.typ, Field::Typ},           {&f.postgiro, Field::Postgiro},
      {&f.bankgiro, Field::Bankgiro}, {&f.betMottagare, Field::BetMottagare}};
  for (const auto& [text, field] : texts)
    if (HasComma(*text)) return {false, false, kCommaRefusedText, field};
  for (int k = 1; k <= 4; ++k)
    if (ContactHasComma(r.Kontakt(k)))
      return {false, false, kCommaRefusedText,
              static_cast<Field>(static_cast<int>(Field::Kontakt1) + k - 1)};
  // A competition without a name cannot be told from the others in the lists it appears in.
  if (f.tvl.find_first_not_of(' ') == std::string::npos)
    return {false, false, kNameMissingText, Field::Tvl};
  r.setArr(f.arr);
  r.setTvl(f.tvl);
  r.setTyp(f.typ);

  // Rounds and fee must be whole numbers in the ranges the arrows allow; the fee field is a
  // SmallInt, so a five-digit fee would not survive being stored.
  auto rounds = ParseWholeNumber(f.omg.empty() ? "0" : f.omg);
  if (!rounds || *rounds < 0 || *rounds > 4) return {false, false, kNumberError, Field::Omg};
  r.setRoundCount(static_cast<int16_t>(*rounds));

  r.setPGiroNr(f.postgiro);
  r.setBGiroNr(f.bankgiro);
  // Checked as the giro registers check theirs: a wrong check digit would be printed on every
  // fee form. The stored (cut) text is the one the forms carry.
  if (!LuhnOk(r.PGiroNr())) return {false, false, kGiroNumberError, Field::Postgiro};
  if (!LuhnOk(r.BGiroNr())) return {false, false, kGiroNumberError, Field::Bankgiro};
  if (f.usePG) r.setPgiromode(Tgirotyp::plusgiro);
  if (f.useBG) r.setPgiromode(Tgirotyp::bankgiro);
  r.setBetMottagare(f.betMottagare);

  auto fee = ParseWholeNumber(f.avgift.empty() ? "0" : f.avgift);
  if (!fee || *fee < 0 || *fee > 9999) return {false, false, kNumberError, Field::Avgift};
  r.setGiroavg(static_cast<int16_t>(*fee));
  r.setGirotom(f.attBetala);

  int32_t n = db_->CurrentCompetition();
  if (adding_) {
    if (db_->CreateCompetition(n)) return {true, true, {}, Field::None};
    Cancel();
    return {true, false, {}, Field::None};
  }
  if (!db_->WriteCompetition(false, n)) return {true, false, {}, Field::None};
  // The record stands; files that would not open have been told and stay closed.
  if (!db_->CompetitionOpen() && !db_->OpenCompetitionFiles(n))
    return {true, true, {}, Field::None};
  return {true, true, {}, Field::None};
}

void CompetitionEdit::Cancel() {
  db_->info() = copy_;
  if (!db_->CompetitionOpen()) db_->ReopenRemembered();
}

}  // namespace ligora::league
