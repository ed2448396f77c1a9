#pragma once
// One league operation as one store transaction: every record, key and counter it changes, in
// the competition file and in the open competition's files, is stored whole or not at all. A
// transaction begun inside another joins it; the outermost one decides.
//
//   league::Transaction tx(db);
//   ... the operation's writes ...
//   return tx.Finish(ok);  // committed when ok, else rolled back
//
// Not committed, it rolls back when it goes out of scope. After a rollback the record buffers
// hold what the files hold again, so no window shows what was undone.
#include "league/LeagueDb.h"

namespace ligora::league {

class Transaction {
 public:
  explicit Transaction(LeagueDb& db) : db_(db) { db_.BeginTransaction(); }
  ~Transaction() {
    if (!ended_) db_.RollbackTransaction();
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // False when the commit failed (told, and everything rolled back).
  [[nodiscard]] bool Commit() {
    if (ended_) return false;
    ended_ = true;
    return db_.CommitTransaction();
  }
  // The operation's outcome: ok commits, anything else rolls back; true when committed.
  [[nodiscard]] bool Finish(bool ok) {
    if (ok) return Commit();
    if (!ended_) db_.RollbackTransaction();
    ended_ = true;
    return false;
  }

 private:
  LeagueDb& db_;
  bool ended_ = false;
};

}  // namespace ligora::league
