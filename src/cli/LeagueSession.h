#pragma once
// The league database as the command line opens it: on the data directory of --data, else on
// the one the settings file remembers.
#include <cstdint>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "common/Clock.h"
#include "common/Progress.h"
#include "league/LeagueDb.h"
#include "store/Isam.h"

namespace ligora::cli {

class LeagueSession {
 public:
  explicit LeagueSession(Context& ctx);
  ~LeagueSession();

  // Starts the store; false (and said why on stderr) when it cannot. When the data directory is
  // the one the settings keep (no --data, or --data naming it), the competition they remember
  // is taken as the window takes it at start (openRemembered).
  bool start();
  // The data files must exist; otherwise the status text goes to stderr.
  bool dataFiles();
  // Opens competition n.
  bool open(int32_t n);
  // All three in turn.
  bool openCompetition(int32_t n) { return start() && dataFiles() && open(n); }
  // The competition the settings remember, as the window opens it at start; nothing when they
  // remember none for this data directory. False (said why) only when it is there but would
  // not open.
  bool openRemembered();
  // Keeps the open competition as the one the settings remember (the window does so at exit),
  // when the data directory is theirs. False (said why) when the settings cannot be written.
  bool rememberOpen();

  league::LeagueDb& db() { return db_; }

 private:
  Context& ctx_;
  bool settingsDir_ = false;  // the data directory is the settings' one
  store::Isam isam_;
  Progress progress_;
  league::LeagueDb db_;
};

// A competition number 1..10 as the only argument; false after saying what is wrong.
bool ParseCompetition(const std::vector<std::string>& args, Context& ctx, int32_t& n);

// The teams of a "--teams X,Y" list (team numbers, leading zeros or not; all teams when the
// option was not given), in the team file's order. False after saying which is missing.
bool PickTeamNumbers(Context& ctx, league::LeagueDb& db, const std::string& list, bool given,
                     std::vector<int32_t>& picked);

}  // namespace ligora::cli
