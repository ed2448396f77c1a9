/*
 * Opens the league store for one command-line command and shuts it down in the destructor. start
 * chooses the data directory from --data or the settings file and passes the remembered
 * competition only when that folder is the settings' own; dataFiles and open follow in that order.
 * Errors go to stderr in UTF-8, either as the pending messages text or as a fixed line, except
 * when another program holds the folder, which the store has already reported. Free helpers parse
 * a competition number and turn a team-number list into record numbers.
 */
#include "cli/LeagueSession.h"

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <sstream>

#include "common/Cp1252.h"
#include "config/Settings.h"

namespace ligora::cli {

// progress_ and db_ are built from members declared before them (isam_, then progress_), which the
// header's member order guarantees.
LeagueSession::LeagueSession(Context& ctx)
    : ctx_(ctx), progress_(ctx.messages), db_(isam_, ctx.messages, progress_, ctx.clock) {}

LeagueSession::~LeagueSession() {
  // The store's text has gone to stderr; this names what it was about.
  if (!db_.ShutDown()) ctx_.err << "tävlingens uppgifter kunde inte sparas\n";
}

namespace {

// Both paths are resolved as far as they exist, so "data/" and "./data" compare equal; an error in
// resolving either one counts as a different folder.
bool SameFolder(const std::string& a, const std::string& b) {
  std::error_code ea, eb;
  const std::filesystem::path pa = std::filesystem::weakly_canonical(a, ea);
  const std::filesystem::path pb = std::filesystem::weakly_canonical(b, eb);
  return !ea && !eb && pa == pb;
}

}  // namespace

bool LeagueSession::start() {
  std::string dir;
  int32_t remembered = 0;
  const config::SettingsPaths paths = config::SettingsPaths::FromEnvironment();
  // With --data the settings are only looked at, never made.
  std::error_code ec;
  if (!ctx_.dataDir || std::filesystem::exists(paths.file, ec)) {
    config::Settings settings(ctx_.messages, paths);
    settings.Read(config::kProgramIndex);
    const std::string kept = settings.dataDirPath().string();
    dir = ctx_.dataDir ? *ctx_.dataDir : kept;
    // remembered stays 0 unless the data directory is the settings' own, so another folder never
    // opens a competition remembered for a different one.
    settingsDir_ = !ctx_.dataDir || SameFolder(dir, kept);
    if (settingsDir_) remembered = settings.config().programCompetition(config::kProgramIndex);
  } else {
    dir = *ctx_.dataDir;
  }
  // Cleared first, so the text printed on failure comes from StartUp alone.
  ctx_.messages.clearMyMsg();
  if (db_.StartUp(dir, remembered)) return true;
  ctx_.err << U8(ctx_.messages.myMsg()) << '\n';
  return false;
}

bool LeagueSession::dataFiles() {
  if (db_.CheckDataFiles()) return true;
  // A folder held by another program has been named in the program's own box.
  if (!db_.HeldElsewhere()) ctx_.err << U8(ctx_.messages.myMsg()) << " (" << db_.dataDir() << ")\n";
  return false;
}

bool LeagueSession::open(int32_t n) {
  db_.SelectCompetition(n);
  if (db_.CompetitionOpen()) return true;
  if (!db_.HeldElsewhere())
    ctx_.err << "tävling " << n << " finns inte i " << db_.dataDir() << '\n';
  return false;
}

bool LeagueSession::openRemembered() {
  db_.ReopenRemembered();
  // False only when nothing opened and the folder is held elsewhere; a remembered competition that
  // does not exist is not an error.
  return db_.CompetitionOpen() || !db_.HeldElsewhere();
}

bool LeagueSession::rememberOpen() {
  if (!settingsDir_ || !db_.CompetitionOpen()) return true;
  config::Settings settings(ctx_.messages);
  settings.Read(config::kProgramIndex);
  config::ConfigRec& cfg = settings.config();
  const int32_t n = db_.CurrentCompetition();
  // When both stored numbers already name n, nothing is written, so the settings file is left
  // untouched.
  if (cfg.programCompetition(config::kProgramIndex) == n && cfg.competition() == n) return true;
  cfg.setProgramCompetition(config::kProgramIndex, n);
  cfg.setCompetition(n);
  ctx_.messages.clearMyMsg();
  if (settings.WriteConfigRec()) return true;
  ctx_.err << U8(ctx_.messages.myMsg()) << '\n';
  return false;
}

bool ParseCompetition(const std::vector<std::string>& args, Context& ctx, int32_t& n) {
  // Only one or two digits pass the first checks, so std::stoi cannot throw here; "07" gives 7,
  // while "011" is refused for its length.
  if (args.size() != 1 || args[0].empty() || args[0].size() > 2 ||
      args[0].find_first_not_of("0123456789") != std::string::npos || std::stoi(args[0]) < 1 ||
      std::stoi(args[0]) > league::kMaxCompetitions) {
    ctx.err << "tävlingsnummer 1..10 saknas\n";
    return false;
  }
  n = std::stoi(args[0]);
  return true;
}

bool PickTeamNumbers(Context& ctx, league::LeagueDb& db, const std::string& list, bool given,
                     std::vector<int32_t>& picked) {
  const auto trim = [](const std::string& t) {
    const size_t a = t.find_first_not_of(" \t");
    return a == std::string::npos ? std::string() : t.substr(a, t.find_last_not_of(" \t") - a + 1);
  };
  std::vector<std::string> wanted;
  std::stringstream ss(list);
  // Empty and blank pieces are dropped: " 3, ,12" gives {"3", "12"}.
  for (std::string t; std::getline(ss, t, ',');)
    if (!trim(t).empty()) wanted.push_back(trim(t));
  if (given && wanted.empty()) {
    ctx.err << "--teams kräver lagnummer\n";
    return false;
  }
  // Equal after trimming, or both whole decimal numbers with the same value, so "007" matches "7"
  // while "7a" matches only itself.
  const auto same = [&](const std::string& stored, const std::string& want) {
    const std::string s = trim(stored);
    if (s == want) return true;
    char* e1 = nullptr;
    char* e2 = nullptr;
    const long a = std::strtol(s.c_str(), &e1, 10), b = std::strtol(want.c_str(), &e2, 10);
    return !s.empty() && !want.empty() && *e1 == 0 && *e2 == 0 && a == b;
  };
  std::vector<bool> found(wanted.size(), false);
  int32_t ref = 0;
  db.ResetWalk(league::FileKind::KV);
  while (db.FindKV(league::kNextKey, "", ref)) {
    bool take = wanted.empty();
    for (size_t i = 0; i < wanted.size(); ++i)
      if (same(db.kv().Snr(), utf8ToCp1252(wanted[i]))) take = found[i] = true;
    if (take) picked.push_back(ref);
  }
  // An entry that matched no team fails the whole pick, and the first such entry is named.
  for (size_t i = 0; i < wanted.size(); ++i)
    if (!found[i]) {
      ctx.err << "lag " << wanted[i] << " finns inte\n";
      return false;
    }
  return true;
}

}  // namespace ligora::cli
