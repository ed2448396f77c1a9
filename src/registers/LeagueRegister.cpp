/*
 * Binds the generic register to one league file. FixtSelect goes through LeagueFixt, and each
 * store step records its success in lastOk_, which StoreSucceeded reports to the edit and delete
 * protocol. update and put choose the database call that matches the register's file kind.
 */
#include "registers/LeagueRegister.h"

#include "league/Transaction.h"
#include "registers/LeagueNav.h"

namespace ligora::registers {

using league::FileKind;

LeagueRegister::LeagueRegister(league::LeagueDb& db, Messages& messages, FileKind kind)
    : TERegister(messages), db_(db), kind_(kind) {}

void LeagueRegister::FixtSelect(FixtRtnTypes rtn, const std::string& sStri, int32_t& Rc, bool& Exst,
                                bool& FileEnd) {
  LeagueFixt(db_, kind_, rtn, sStri, Rc, Exst, FileEnd);
}

void LeagueRegister::PutRecSelect(int32_t dRec) {
  // The reference is moved to dRec without touching the edited buffer, so the update writes the
  // buffer to dRec rather than to the record read last.
  lastOk_ = SetCurrentRef(db_, kind_, dRec) && update();
}

void LeagueRegister::AddRecSelect(bool recs, int32_t& dRec) {
  if (recs) {
    lastOk_ = put(true);
    // A new record's number is known only after the put, so it is taken from the reference the put
    // left behind.
    if (lastOk_) dRec = db_.ref(kind_);
    return;
  }
  lastOk_ = SetCurrentRef(db_, kind_, dRec) && put(false);
}

void LeagueRegister::AsOneChange(const std::function<bool()>& body) {
  league::Transaction tx(db_);
  const bool ok = body();
  if (tx.Finish(ok)) return;
  lastOk_ = false;
  if (ok) FillList();  // the list took the change that was rolled back
}

bool LeagueRegister::update() {
  switch (kind_) {
    case FileKind::Klass:
      return db_.UpdateKlass();
    case FileKind::KV:
      return db_.UpdateKV();
    case FileKind::Game:
      return db_.UpdateGame();
  }
  return false;
}

bool LeagueRegister::put(bool adding) {
  switch (kind_) {
    case FileKind::Klass:
      return db_.PutKlass(adding);
    case FileKind::KV:
      return db_.PutKV(adding);
    case FileKind::Game:
      return db_.PutGame(adding);
  }
  return false;
}

}  // namespace ligora::registers
