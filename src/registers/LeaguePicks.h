#pragma once
// Pick lists over the league files: classes, teams and play times.
#include <string>

#include "league/LeagueDb.h"
#include "registers/Pick.h"

namespace ligora::registers {

// Lines: the class name.
class TKlassPick : public TEPick {
 public:
  explicit TKlassPick(league::LeagueDb& db) : db_(db) {}
  std::string FormPickStr() override;
  void FixtSelect(FixtRtnTypes FixtRtn, const std::string& sStri, int32_t& Rc, bool& Exst,
                  bool& FileEnd) override;

 private:
  league::LeagueDb& db_;
};

// Lines: team number, a blank, team name. With emailonly only teams where the leader or a
// member has an e-mail address are offered.
class TClubPick : public TEPick {
 public:
  explicit TClubPick(league::LeagueDb& db) : db_(db) {}
  // Without sorting and without preselection.
  void InitC(PickRunner* owner, const std::string& title, bool emailOnly, bool isMulti);
  std::string FormPickStr() override;
  bool doTheFilter() override;
  void FixtSelect(FixtRtnTypes FixtRtn, const std::string& sStri, int32_t& Rc, bool& Exst,
                  bool& FileEnd) override;

  bool emailonly = false;

 private:
  league::LeagueDb& db_;
};

// Lines: the play time's date and time.
class TGamePick : public TEPick {
 public:
  explicit TGamePick(league::LeagueDb& db) : db_(db) {}
  std::string FormPickStr() override;
  void FixtSelect(FixtRtnTypes FixtRtn, const std::string& sStri, int32_t& Rc, bool& Exst,
                  bool& FileEnd) override;

 private:
  league::LeagueDb& db_;
};

}  // namespace ligora::registers
