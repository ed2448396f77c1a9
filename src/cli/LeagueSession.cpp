#include "cli/LeagueSession.h"

#include <ostream>

#include "config/Settings.h"

namespace ligora::cli {

LeagueSession::LeagueSession(Context& ctx)
    : ctx_(ctx), progress_(ctx.messages), db_(isam_, ctx.messages, progress_, ctx.clock) {}

LeagueSession::~LeagueSession() { db_.ShutDown(); }

bool LeagueSession::start() {
  std::string dir;
  if (ctx_.dataDir) {
    dir = *ctx_.dataDir;
  } else {
    config::Settings settings(ctx_.messages);
    settings.Read(config::kProgramIndex);
    dir = settings.dataDirPath().string();
  }
  ctx_.messages.clearMyMsg();
  if (db_.StartUp(dir, 0)) return true;
  ctx_.err << U8(ctx_.messages.myMsg()) << '\n';
  return false;
}

bool LeagueSession::dataFiles() {
  if (db_.CheckDataFiles()) return true;
  ctx_.err << U8(ctx_.messages.myMsg()) << " (" << db_.dataDir() << ")\n";
  return false;
}

bool LeagueSession::open(int32_t n) {
  db_.SelectCompetition(n);
  if (db_.CompetitionOpen()) return true;
  ctx_.err << "tävling " << n << " finns inte i " << db_.dataDir() << '\n';
  return false;
}

bool ParseCompetition(const std::vector<std::string>& args, Context& ctx, int32_t& n) {
  if (args.size() != 1 || args[0].empty() || args[0].size() > 2 ||
      args[0].find_first_not_of("0123456789") != std::string::npos || std::stoi(args[0]) < 1 ||
      std::stoi(args[0]) > league::kMaxCompetitions) {
    ctx.err << "tävlingsnummer 1..10 saknas\n";
    return false;
  }
  n = std::stoi(args[0]);
  return true;
}

}  // namespace ligora::cli
