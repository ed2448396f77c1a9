#pragma once
// A register over one league file (classes, teams or play times): navigation and the store
// steps go to the league database, and StoreSucceeded reports the last store call.
#include <cstdint>
#include <functional>
#include <string>

#include "common/Messages.h"
#include "league/LeagueDb.h"
#include "registers/Register.h"

namespace ligora::registers {

class LeagueRegister : public TERegister {
 public:
  LeagueRegister(league::LeagueDb& db, Messages& messages, league::FileKind kind);

  void FixtSelect(FixtRtnTypes FixtRtn, const std::string& sStri, int32_t& Rc, bool& Exst,
                  bool& FileEnd) override;
  void PutRecSelect(int32_t dRec) override;
  void AddRecSelect(bool recs, int32_t& dRec) override;
  bool StoreSucceeded() override { return lastOk_; }

 protected:
  // One dialog's change (the key taken out, the dialog, the record put back and what follows)
  // as one transaction. body says whether the change is to stand; a change that does not, or
  // whose commit fails, leaves the files, the buffers and the list as they were.
  void AsOneChange(const std::function<bool()>& body);

  league::LeagueDb& db_;
  bool lastOk_ = true;

 private:
  bool update();          // the record buffer, at the current reference
  bool put(bool adding);  // the record buffer; adding: as a new record
  league::FileKind kind_;
};

}  // namespace ligora::registers
