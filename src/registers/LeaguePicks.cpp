/*
 * Gives each league pick its line text from the current record buffer of its file. Navigation goes
 * through LeagueFixt, so each FixtSelect step loads the record that FormPickStr then reads.
 */
#include "registers/LeaguePicks.h"

#include "common/TextUtils.h"
#include "registers/LeagueNav.h"

namespace ligora::registers {

using league::FileKind;

std::string TKlassPick::FormPickStr() {
  return db_.klass().Bet();
}

void TKlassPick::FixtSelect(FixtRtnTypes rtn, const std::string& s, int32_t& Rc, bool& Exst,
                            bool& FileEnd) {
  LeagueFixt(db_, FileKind::Klass, rtn, s, Rc, Exst, FileEnd);
}

void TClubPick::InitC(PickRunner* runner, const std::string& title, bool emailOnly, bool isMulti) {
  emailonly = emailOnly;
  // Init reads the list and runs the dialog at once, so emailonly has to be set before this call;
  // preselect is 0 and no sorting is done.
  Init(runner, title, 0, isMulti, false);
}

std::string TClubPick::FormPickStr() {
  const league::KVRec& t = db_.kv();
  return t.Snr() + " " + Cut(t.Klubb(), 35);
}

bool TClubPick::doTheFilter() {
  if (!emailonly) return true;
  const league::KVRec& t = db_.kv();
  // Persons 0 through kMaxPersons inclusive are checked, and any single e-mail address admits the
  // team.
  for (int i = 0; i <= league::kMaxPersons; ++i)
    if (!t.Person(i).email.empty()) return true;
  return false;
}

void TClubPick::FixtSelect(FixtRtnTypes rtn, const std::string& s, int32_t& Rc, bool& Exst,
                           bool& FileEnd) {
  LeagueFixt(db_, FileKind::KV, rtn, s, Rc, Exst, FileEnd);
}

std::string TGamePick::FormPickStr() {
  return db_.game().DateTid();
}

void TGamePick::FixtSelect(FixtRtnTypes rtn, const std::string& s, int32_t& Rc, bool& Exst,
                           bool& FileEnd) {
  LeagueFixt(db_, FileKind::Game, rtn, s, Rc, Exst, FileEnd);
}

}  // namespace ligora::registers
