// ligora-cli move: one match to another play time, as the match mover does it.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/LeagueSession.h"
#include "common/Cp1252.h"
#include "common/Progress.h"
#include "league/LeagueDb.h"
#include "scheduling/MoveMatch.h"
#include "scheduling/ScheduleFile.h"
#include "store/FileSystem.h"

namespace ligora::cli {
namespace {

// Accepts only one to five ASCII digits, so std::stoi cannot overflow and signs, spaces and empty
// text fail. Leading zeros are allowed: "007" gives 7. The range check is inclusive at both ends.
bool wholeNumber(const std::string& s, int32_t lo, int32_t hi, int32_t& out) {
  if (s.empty() || s.size() > 5 || s.find_first_not_of("0123456789") != std::string::npos)
    return false;
  out = std::stoi(s);
  return out >= lo && out <= hi;
}

// A play time's key as stored; 0, said on stderr, when none has it.
int32_t playTime(Context& ctx, league::LeagueDb& db, const std::string& utf8) {
  const std::string key = utf8ToCp1252(utf8);
  int32_t ref = 0;
  // The text goes to cp1252 and back, and it must come back unchanged. A character the code page
  // cannot hold is reported as a missing play time rather than searched under a changed key. An
  // empty key is never searched.
  if (!key.empty() && cp1252ToUtf8(key) == utf8 && db.FindGame(league::kFindKey, key, ref))
    return ref;
  ctx.err << "speltiden finns inte: " << utf8 << '\n';
  return 0;
}

// Takes N FROM SLOT TO, with an optional --mask FILE pair. Returns 2 for wrong usage and 1 when
// the competition, a play time or the mask cannot be found or read. It also returns 1 when the
// move is declined or refused. On success it prints the target time as typed and the slot that
// MoveMatch reports.
int moveCommand(Context& ctx, const std::vector<std::string>& given) {
  int32_t n = 0, slot = 0;
  std::vector<std::string> args = given;
  std::string maskFile;
  // --mask is accepted only as the fifth and sixth arguments. For "move 3 A 5 B --mask m" maskFile
  // becomes "m". A --mask anywhere else leaves six arguments, and the count check below rejects
  // them.
  if (args.size() == 6 && args[4] == "--mask" && !args[5].empty()) {
    maskFile = args[5];
    // Dropping the mask pair lets the check below require exactly four arguments in both forms.
    args.resize(4);
  }
  if (args.size() != 4 || !wholeNumber(args[0], 1, league::kMaxCompetitions, n) ||
      !wholeNumber(args[2], 1, league::kMaxGamesPerTime, slot)) {
    ctx.err << "användning: move N FRÅN_DATETID PLATS TILL_DATETID [--mask FIL] (PLATS 1..16)\n";
    return 2;
  }
  LeagueSession session(ctx);
  if (!session.openCompetition(n)) return 1;
  league::LeagueDb& db = session.db();
  const int32_t from = playTime(ctx, db, args[1]);
  // The target is looked up only when the source was found, so a missing source gives one message,
  // not two.
  const int32_t to = from ? playTime(ctx, db, args[3]) : 0;
  if (from == 0 || to == 0) return 1;
  Progress progress(ctx.messages);
  // A move that breaks a rule is a question: answered by --yes, else No.
  std::optional<scheduling::Mask> mask;
  if (!maskFile.empty()) {
    scheduling::IxportScheduleFiles files(store::RealFileSystem(), ctx.messages, progress,
                                          ctx.clock);
    // The mask is read before any clash check or change, so an unreadable file stops the command
    // with nothing moved.
    mask = scheduling::ReadMaskFile(files, maskFile);
    if (!mask) {
      ctx.err << "maskfilen kan inte läsas: " << maskFile << '\n';
      return 1;
    }
  }
  // A move CheckMove refuses asks nothing: MoveMatch says why.
  const std::vector<std::string> clashes = MoveClashes(db, from, slot, to, mask ? &*mask : nullptr);
  // When the move is declined, the command ends with exit 1 before MoveMatch runs.
  if (!ConfirmMove(ctx.messages, clashes)) {
    ctx.err << U8(kMoveDeclinedText) << '\n';
    return 1;
  }
  const MoveOutcome out = MoveMatch(db, ctx.messages, progress, from, slot, to);
  if (!out.ok) {
    ctx.err << U8(out.message) << '\n';
    return 1;
  }
  // Prints the target play time and out.toSlot, the slot that MoveMatch reports for the moved
  // match.
  ctx.out << args[3] << '\t' << out.toSlot << '\n';
  return 0;
}

// Register is called while the file's statics are initialized; the bool exists only so the call
// runs.
const bool registered = Register({"move", "N FRÅN_DATETID PLATS TILL_DATETID [--mask FIL]",
                                  "flyttar matchen på PLATS av speltiden FRÅN_DATETID till "
                                  "speltiden TILL_DATETID (skriver speltid och ny plats); en "
                                  "flytt till ett datum där ett av lagen redan spelar, eller som "
                                  "maskfilen FIL förbjuder, görs bara med --yes",
                                  moveCommand});

}  // namespace
}  // namespace ligora::cli
