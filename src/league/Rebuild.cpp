/*
 * Rebuilds the three files of one competition with dense record numbers and fresh indexes, and
 * finishes or undoes rebuilds that were cut short. Rebuilder reads the live records, renumbers
 * them, rewrites every cross-reference, recounts the counters and writes new files under
 * "filetmp-ny-" names. A small commit record "filetmp-NN.klar" holding the competition totals then
 * marks the point after which the rebuild only goes forward. goForward swaps the new files in,
 * writes the totals into the competition file, removes the old files and last the commit record.
 * It can be repeated, so RecoverRebuilds runs it for each commit record it finds and deletes build
 * files that have none. RebuildIndexes closes the competition around all this and selects it again
 * afterwards.
 */
#include "league/Rebuild.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

#include "common/Cp1252.h"
#include "common/MessageTable.h"
#include "common/TextUtils.h"
#include "league/Recount.h"

namespace ligora::league {
namespace {

constexpr char q = '"';
// Each file block is handled as three files with these extensions, and each one is moved, checked
// and removed on its own.
constexpr const char* kExts[] = {"DAT", "IX", "DIA"};
// The order in which the three files are read, built and swapped.
constexpr FileKind kOrder[] = {FileKind::Klass, FileKind::Game, FileKind::KV};
// First line of every commit record; decode refuses any text that does not start with it.
constexpr const char* kCommitTag = "ligora indexbygge";

std::string nn(int32_t n) {
  return IntToStrZ(n, 2);
}
// Names used: the built copy of klass07 is "filetmp-ny-klass07" and the old one moved aside is
// "filetmp-klass07". Competition 7's commit record is "filetmp-07.klar", written first as
// "filetmp-07.skriv".
std::string builtName(const std::string& file) {
  return "filetmp-ny-" + file;
}
std::string asideName(const std::string& file) {
  return "filetmp-" + file;
}
std::string commitName(int32_t n) {
  return "filetmp-" + nn(n) + ".klar";
}
std::string commitTmpName(int32_t n) {
  return "filetmp-" + nn(n) + ".skriv";
}
std::string withExt(const std::string& name, const char* ext) {
  return name + "." + ext;
}

// The counters are 16-bit fields: 40000 is stored as 32767 and -3 as 0.
int16_t clamp16(int32_t v) {
  return static_cast<int16_t>(std::clamp<int32_t>(v, 0, 32767));
}

bool isDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "filetmp-NN.klar" / "filetmp-NN.skriv": NN, else 0.
int32_t commitNumber(const std::string& name, const std::string& suffix) {
  // The length check keeps the number to exactly two characters. "filetmp-07.klar" gives 7, while
  // "filetmp-7.klar" and "filetmp-xy.klar" give 0. "filetmp-00.klar" also gives 0, which callers
  // treat as no match.
  const std::string head = "filetmp-";
  if (name.size() != head.size() + 2 + suffix.size() || name.compare(0, head.size(), head) != 0 ||
      name.compare(head.size() + 2, std::string::npos, suffix) != 0)
    return 0;
  const std::string digits = name.substr(head.size(), 2);
  return isDigits(digits) ? std::stoi(digits) : 0;
}

// "filetmp-ny-klassNN.DAT" and the like: NN, else 0.
int32_t builtNumber(const std::string& name) {
  // Compares the name with every name a rebuild can build (each competition, kind and extension),
  // matching exactly, letter case included.
  for (int32_t n = 1; n <= kMaxCompetitions; ++n)
    for (FileKind k : kOrder)
      for (const char* ext : kExts)
        if (name == withExt(builtName(LeagueDb::fileName(k, n)), ext)) return n;
  return 0;
}

// ---------------------------------------------------------------- whole small files

int writeWholeFile(store::FileSystem& fs, const std::string& path, const std::string& bytes) {
  // Returns 0 or the first error. A short write counts as ENOSPC, the data is synced before the
  // close, and a close error is returned only when nothing failed before it.
  std::unique_ptr<store::File> f;
  if (int e = fs.Open(path, store::OpenMode::CreateAlways, f)) return e;
  size_t written = 0;
  int e = f->Write(0, bytes.data(), bytes.size(), written);
  if (!e && written < bytes.size()) e = ENOSPC;
  if (!e) e = f->Sync();
  if (int c = f->Close(); !e) e = c;
  return e;
}

bool readWholeFile(store::FileSystem& fs, const std::string& path, std::string& bytes) {
  std::unique_ptr<store::File> f;
  int64_t size = 0;
  // A failed open short-circuits before f is used. Files over 4096 bytes are refused, as is a
  // short read.
  if (fs.Open(path, store::OpenMode::Existing, f) || f->Size(size) || size < 0 || size > 4096)
    return false;
  bytes.assign(static_cast<size_t>(size), '\0');
  size_t got = 0;
  return f->Read(0, bytes.data(), bytes.size(), got) == 0 && got == bytes.size();
}

// ---------------------------------------------------------------- the commit record

struct Commit {
  int32_t competition = 0;
  ClassCounters total;
};

// Five newline-terminated lines: the tag, then for example "competition 07", "lagCount 24",
// "GameCount0 276" and "gameCount 201".
std::string encode(const Commit& c) {
  return std::string(kCommitTag) + "\ncompetition " + nn(c.competition) + "\nlagCount " +
         std::to_string(c.total.lagCount) + "\nGameCount0 " + std::to_string(c.total.gameCount0) +
         "\ngameCount " + std::to_string(c.total.gameCount) + "\n";
}

bool decode(const std::string& text, Commit& c) {
  std::vector<std::string> lines;
  size_t start = 0;
  // After the loop, `start` is one past the last newline, so start != text.size() means trailing
  // text without a newline, and that is refused.
  for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
    lines.push_back(text.substr(start, nl - start));
  if (lines.size() != 5 || lines[0] != kCommitTag || start != text.size()) return false;
  const char* const fields[] = {"competition ", "lagCount ", "GameCount0 ", "gameCount "};
  int32_t values[4] = {};
  for (int i = 0; i < 4; ++i) {
    const std::string head = fields[i];
    const std::string& line = lines[static_cast<size_t>(i) + 1];
    if (line.compare(0, head.size(), head) != 0) return false;
    const std::string digits = line.substr(head.size());
    // Only plain digits, at most five, so there is no sign and stoi cannot overflow. The counters
    // are brought into 16-bit range only when they are written.
    if (!isDigits(digits) || digits.size() > 5) return false;
    values[i] = std::stoi(digits);
  }
  c = {values[0], {values[1], values[2], values[3]}};
  return c.competition >= 1 && c.competition <= kMaxCompetitions;
}

// ---------------------------------------------------------------- forward

std::string renameFailure(const std::string& file) {
  return GetMessageText(518) + "/" + file + GetMessageText(519);
}

bool writeCounters(store::Isam& isam, const std::string& dir, const Commit& c,
                   std::string& failure) {
  // Works on the store alone, without a LeagueDb, so the recovery can use it as well as the
  // rebuild.
  store::FileBlock* b = isam.OpenFileBlock(DataFilePath(dir, "tabora"));
  if (!b) {
    failure = GetMessageText(isam.IsamError());
    return false;
  }
  bool ok = isam.RecordLength(b) == InfoRec::kSize;
  // Record n exists only when n < FileLen, since records count from 1. A number past the end
  // writes nothing and still returns true. The counters are absolute values, so writing them again
  // on a repeated goForward gives the same record.
  if (ok && c.competition < isam.FileLen(b)) {
    InfoRec r;
    isam.GetRec(b, c.competition, r.data());
    ok = isam.IsamSucceeded();
    // A competition deleted meanwhile keeps its slot as the store left it.
    if (ok && r.inUse()) {
      r.setLagCount(clamp16(c.total.lagCount));
      r.setGameCount0(clamp16(c.total.gameCount0));
      r.setGameCount(clamp16(c.total.gameCount));
      isam.PutRec(b, c.competition, r.data());
      ok = isam.IsamSucceeded();
    }
    if (!ok) failure = GetMessageText(isam.IsamError());
  }
  // With no store text, the only cause of failure is the record length check.
  if (!ok && failure.empty()) failure = ansi("tävlingsfilen har fel postlängd");
  isam.CloseFileBlock(b);
  return ok;
}

// Steps 3 and 4 of the rebuild, also run by the recovery. Idempotent.
bool goForward(store::Isam& isam, const std::string& dir, int32_t n, std::string& failure) {
  store::FileSystem& fs = isam.fileSystem();
  const std::string commitPath = DataFilePath(dir, commitName(n));
  std::string text;
  Commit c;
  // Nothing moves unless the commit record reads back whole and names n. That record is removed
  // last, so a stop at any step leaves it there for the recovery to run this again.
  if (!readWholeFile(fs, commitPath, text) || !decode(text, c) || c.competition != n) {
    failure = q + commitPath + q + ansi(" kan inte läsas");
    return false;
  }
  for (FileKind k : kOrder) {
    const std::string file = LeagueDb::fileName(k, n);
    for (const char* ext : kExts) {
      const std::string built = DataFilePath(dir, withExt(builtName(file), ext));
      // A built file that an earlier run already moved in is gone, so it is skipped; this is what
      // makes a repeat harmless.
      if (!fs.Exists(built)) continue;
      const std::string own = DataFilePath(dir, withExt(file, ext));
      const std::string old = store::ResolveExisting(fs, own);
      // The old file goes aside first, then the built one takes its name. A run that stopped
      // between the two finds no old file the next time and only moves the built one.
      if ((fs.Exists(old) &&
           fs.Rename(old, DataFilePath(dir, withExt(asideName(file), ext)), true)) ||
          fs.Rename(built, own, true)) {
        failure = renameFailure(file);
        return false;
      }
    }
  }
  // The renames are made durable before the counters are written and before anything old is
  // deleted.
  if (fs.SyncDir(dir)) {
    failure = renameFailure(LeagueDb::fileName(FileKind::Klass, n));
    return false;
  }
  if (!writeCounters(isam, dir, c, failure)) return false;
  for (FileKind k : kOrder) {
    const std::string file = LeagueDb::fileName(k, n);
    for (const char* ext : kExts) {
      const std::string aside = DataFilePath(dir, withExt(asideName(file), ext));
      if (fs.Exists(aside) && fs.Remove(aside)) {
        failure = renameFailure(file);
        return false;
      }
    }
  }
  // Sync, remove the commit record, sync again: the record goes away only after the removal of the
  // aside files is durable.
  if (fs.SyncDir(dir) || fs.Remove(commitPath) || fs.SyncDir(dir)) {
    failure = q + commitPath + q + ansi(" kan inte tas bort");
    return false;
  }
  return true;
}

// Removes the new files of competition n; true when none is left.
bool removeBuilt(store::FileSystem& fs, const std::string& dir, int32_t n) {
  // Also drops an unfinished .skriv record. A failed removal makes the result false, but the other
  // files are still tried.
  bool ok = true;
  for (FileKind k : kOrder)
    for (const char* ext : kExts) {
      const std::string p = DataFilePath(dir, withExt(builtName(LeagueDb::fileName(k, n)), ext));
      if (fs.Exists(p) && fs.Remove(p)) ok = false;
    }
  const std::string tmp = DataFilePath(dir, commitTmpName(n));
  if (fs.Exists(tmp) && fs.Remove(tmp)) ok = false;
  return fs.SyncDir(dir) == 0 && ok;
}

// Whether a build file is held open (by a rebuild running in another program).
bool inUse(store::FileSystem& fs, const std::string& path) {
  // A file that opens but cannot be locked counts as held; one that cannot be opened counts as
  // free.
  std::unique_ptr<store::File> f;
  return fs.Open(path, store::OpenMode::Existing, f) == 0 && f->Lock() != 0;
}

// ---------------------------------------------------------------- the rebuild

template <typename R>
using Records = std::map<int32_t, R>;  // live records by number
using Renumbering = std::map<int32_t, int32_t>;

// Old numbers in ascending order become 1, 2, 3 and so on: live records 2, 5 and 9 become 1, 2 and
// 3.
template <typename R>
Renumbering dense(const Records<R>& recs) {
  Renumbering m;
  int32_t next = 0;
  for (const auto& [old, r] : recs) m[old] = ++next;
  return m;
}

// A reference that is not in the map (a deleted record, or 0) becomes 0. The clamp keeps a wide
// value from wrapping in the cast. With the map above, 9 gives 3 and 4 gives 0.
int32_t mapped(const Renumbering& m, int64_t old) {
  auto it = m.find(static_cast<int32_t>(std::clamp<int64_t>(old, INT32_MIN, INT32_MAX)));
  return it == m.end() ? 0 : it->second;
}

class Rebuilder {
 public:
  Rebuilder(LeagueDb& db, int32_t n)
      : db_(db),
        isam_(db.isam()),
        fs_(db.isam().fileSystem()),
        progress_(db.progress()),
        dir_(db.dataDir()),
        n_(n) {}

  enum Result { Unchanged, Done, Pending };

  // Until the commit record is durable, every failure removes the built files and leaves the
  // originals untouched (Unchanged). After that the rebuild only goes forward: a goForward failure
  // leaves the commit record for the recovery (Pending).
  Result Run(std::string& outcome) {
    if (!refuseLeftovers(outcome)) return Unchanged;
    if (!read(FileKind::Klass, classes_, outcome) || !read(FileKind::Game, games_, outcome) ||
        !read(FileKind::KV, teams_, outcome))
      return Unchanged;
    renumber();
    if (!build(FileKind::Klass, classes_, outcome) || !build(FileKind::Game, games_, outcome) ||
        !build(FileKind::KV, teams_, outcome) || !complete(outcome) || !commit(outcome)) {
      removeBuilt(fs_, dir_, n_);
      outcome += ansi("; filerna är som förut");
      return Unchanged;
    }
    std::string failure;
    if (!goForward(isam_, dir_, n_, failure)) {
      outcome = failure + ansi("; bygget slutförs när tävlingen öppnas");
      return Pending;
    }
    outcome = done();
    return Done;
  }

  std::string done() const {
    return "indexbygger " + nn(n_) + ": " + std::to_string(classes_.size()) + " klasser, " +
           std::to_string(teams_.size()) + " lag, " + std::to_string(games_.size()) + " speltider" +
           GetMessageText(521);
  }

 private:
  std::string path(const std::string& name) const { return DataFilePath(dir_, name); }

  // A name left by an earlier rebuild that the recovery did not clear is never overwritten.
  bool refuseLeftovers(std::string& outcome) {
    // Sorting makes the reported name the alphabetically first of them. OR-ing 0x20 lowercases
    // ASCII letters, so the prefix is found in any letter case; a name shorter than seven
    // characters never equals it.
    std::vector<std::string> names;
    if (fs_.List(dir_, names) != 0) {
      outcome = ansi("Databiblioteket kan inte läsas");
      return false;
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
      std::string head = name.substr(0, 7);
      std::transform(head.begin(), head.end(), head.begin(), [](char c) { return c | 0x20; });
      if (head != "filetmp") continue;
      outcome = ansi("Indexbygget görs inte, kvar från ett tidigare indexbygge: ") + q +
                utf8ToCp1252(path(name)) + q;
      return false;
    }
    return true;
  }

  template <typename R>
  bool read(FileKind k, Records<R>& out, std::string& outcome) {
    const std::string file = LeagueDb::fileName(k, n_);
    progress_.setLine(2, utf8ToCp1252(path(file)));
    store::FileBlock* b = isam_.OpenFileBlock(path(file));
    // A block that will not open, or a record length other than the type's size, stops the read.
    // Records 1..FileLen-1 are read, and only those in use are kept, converted and under their old
    // numbers.
    bool ok = b != nullptr && isam_.RecordLength(b) == static_cast<int32_t>(R::kSize);
    const int32_t count = ok ? isam_.FileLen(b) - 1 : 0;
    db_.messages().ShowMessageText(
        0, GetMessageText(520) + "/" + file + ".Dat Recs:" + IntToStrZ(count, 4));
    R r;
    for (int32_t i = 1; ok && i <= count; ++i) {
      isam_.GetRec(b, i, r.data());
      ok = isam_.IsamSucceeded();
      if (!ok || !r.inUse()) continue;
      r.ConvertAfterRead();
      out.emplace(i, r);
    }
    if (!ok)
      outcome =
          ansi("Indexbygget avbrutet, ") + q + "/" + file + q + ansi(" kan inte läsas: ") +
          (isam_.IsamError() != 0 ? GetMessageText(isam_.IsamError()) : ansi("fel postlängd"));
    if (b) isam_.CloseFileBlock(b);
    return ok;
  }

  // New numbers are dense in the old order; every reference goes through the maps.
  void renumber() {
    // All three maps are built from the old numbers before any reference is rewritten.
    const Renumbering classMap = dense(classes_), teamMap = dense(teams_), gameMap = dense(games_);
    Records<KlassRec> classes;
    for (const auto& [old, k] : classes_) {
      KlassRec r = k;
      const int32_t n = classMap.at(old);
      r.setLnr(IntToStrZ(n, 2));
      r.setSegrNdx(mapped(teamMap, k.SegrNdx()));
      classes.emplace(n, r);
    }
    Records<GameRec> games;
    for (const auto& [old, g] : games_) {
      GameRec r = g;
      const int32_t n = gameMap.at(old);
      r.setINr(static_cast<int16_t>(n));
      for (int i = 1; i <= kMaxGamesPerTime; ++i) {
        TMatchSlot s = r.G(i);
        // Empty slots stay as they are. A team that no longer exists becomes 0 in the slot.
        if (s.first == 0 && s.second == 0) continue;
        s.first = mapped(teamMap, s.first);
        s.second = mapped(teamMap, s.second);
        r.setG(i, s);
      }
      games.emplace(n, r);
    }
    Records<KVRec> teams;
    for (const auto& [old, t] : teams_) {
      KVRec r = t;
      const int32_t n = teamMap.at(old);
      r.setClassNdx(mapped(classMap, t.ClassNdx()));
      r.setDNr(static_cast<int16_t>(n));
      // The team's key text is rewritten as iSNr in four digits.
      r.setSnr(IntToStrZ(r.iSNr(), 4));
      for (int i = 1, end = std::clamp<int32_t>(r.encounterCount(), 0, kMaxEncounters); i <= end;
           ++i) {
        TMatchSlot e = r.Encounter(i);
        if (e.first == 0 && e.second == 0) continue;
        // The sign of the opponent is kept and only its size is mapped: -9, with 9 mapped to 3,
        // becomes -3. llabs works on the int64 copy, so INT32_MIN does not overflow. e.second is
        // the play time, mapped through the game map.
        const int64_t opponent = e.first;
        e.first = (opponent < 0 ? -1 : 1) * mapped(teamMap, std::llabs(opponent));
        e.second = mapped(gameMap, e.second);
        r.setEncounter(i, e);
      }
      teams.emplace(n, r);
    }

    // Recounted from the renumbered records. The class counters go into the class records now; the
    // competition totals wait in total_ for the commit record, because the competition file is
    // written only by goForward.
    const Recounted counts = RecountCounters(classes, teams, games);
    for (auto& [n, k] : classes) {
      const ClassCounters& c = counts.classes.at(n);
      k.setLagCount(clamp16(c.lagCount));
      k.setGameCount0(clamp16(c.gameCount0));
      k.setGameCount(clamp16(c.gameCount));
    }
    total_ = counts.total;
    classes_ = std::move(classes);
    games_ = std::move(games);
    teams_ = std::move(teams);
  }

  static std::string label(const KlassRec& r) { return r.Bet(); }
  static std::string label(const GameRec& r) { return IntToStrZ(r.iNr(), 4); }
  static std::string label(const KVRec& r) { return r.Snr(); }

  template <typename R>
  bool build(FileKind k, const Records<R>& recs, std::string& outcome) {
    const std::string file = LeagueDb::fileName(k, n_);
    const std::string name = path(builtName(file));
    progress_.setLine(2, utf8ToCp1252(path(file)));
    // A fresh block under the built name, with one index of the type's key length.
    isam_.CreateFileBlock(name, R::kSize, {{R::kKeyLen, true}});
    store::FileBlock* b = isam_.IsamSucceeded() ? isam_.OpenFileBlock(name) : nullptr;
    bool ok = b != nullptr;
    for (auto it = recs.begin(); ok && it != recs.end(); ++it) {
      const auto& [n, rec] = *it;
      R out = rec;
      out.ConvertBeforeWrite();
      const int32_t got = isam_.AddRec(b, out.data());
      // In a new file, records land at 1, 2, 3 and so on, so AddRec must return exactly the dense
      // new number; anything else stops the build.
      ok = isam_.IsamSucceeded() && got == n;
      // The key is taken from the record before ConvertBeforeWrite, passed through
      // AnsiToOemIfEnabled and cut to 30 characters.
      if (ok) isam_.AddKey(b, 1, n, Cut(AnsiToOemIfEnabled(rec.key()), 30));
      ok = ok && isam_.IsamSucceeded();
      progress_.setLine(2, "Rec:" + IntToStrS(n, 4) + " " + label(rec));
      // The user can abort between records; that sets its own text and takes the failure path.
      if (ok && progress_.aborted()) {
        outcome = ansi("Indexbygget avbrutet");
        ok = false;
      }
    }
    if (!ok && outcome.empty())
      outcome =
          ansi("Indexbygget avbrutet vid ") + q + "/" + file + q + ": " +
          (isam_.IsamError() != 0 ? GetMessageText(isam_.IsamError()) : ansi("fel postnummer"));
    if (b) {
      isam_.CloseFileBlock(b);
      // An error reported by the close also stops the build.
      if (ok && !isam_.IsamSucceeded()) {
        outcome = ansi("Indexbygget avbrutet vid ") + q + "/" + file + q + ": " +
                  GetMessageText(isam_.IsamError());
        ok = false;
      }
    }
    return ok;
  }

  // Every new file there and the folder synced (step 1).
  bool complete(std::string& outcome) {
    // Step 1: all nine built files must exist and the folder must be synced before the commit
    // record is written.
    for (FileKind k : kOrder)
      for (const char* ext : kExts)
        if (!fs_.Exists(path(withExt(builtName(LeagueDb::fileName(k, n_)), ext)))) {
          outcome = ansi("Indexbygget avbrutet, ") + q +
                    withExt(builtName(LeagueDb::fileName(k, n_)), ext) + q + ansi(" saknas");
          return false;
        }
    if (fs_.SyncDir(dir_) == 0) return true;
    outcome = ansi("Indexbygget avbrutet, databiblioteket kan inte synkas");
    return false;
  }

  // Step 2.
  bool commit(std::string& outcome) {
    const std::string tmp = path(commitTmpName(n_)), done = path(commitName(n_));
    // Written under the .skriv name and then renamed, so a .klar name only ever holds a whole
    // record; the recovery treats a lone .skriv as an unfinished build.
    if (writeWholeFile(fs_, tmp, encode({n_, total_})) == 0 && fs_.Rename(tmp, done, true) == 0) {
      if (fs_.SyncDir(dir_) == 0) return true;
      // Not known to be durable: the rebuild does not go forward on it.
      fs_.Remove(done);
    }
    outcome = ansi("Indexbygget avbrutet, ") + q + commitName(n_) + q + ansi(" kan inte skrivas");
    return false;
  }

  LeagueDb& db_;
  store::Isam& isam_;
  store::FileSystem& fs_;
  Progress& progress_;
  std::string dir_;
  int32_t n_;
  Records<KlassRec> classes_;
  Records<GameRec> games_;
  Records<KVRec> teams_;
  ClassCounters total_;
};

}  // namespace

bool RebuildPending(store::FileSystem& fs, const std::string& dataDir, int32_t n) {
  return n >= 1 && n <= kMaxCompetitions && fs.Exists(DataFilePath(dataDir, commitName(n)));
}

std::vector<int32_t> RecoverRebuilds(store::Isam& isam, Messages& messages,
                                     const std::string& dataDir, bool reportPending) {
  store::FileSystem& fs = isam.fileSystem();
  std::vector<std::string> names;
  // Nothing is done or returned when the folder cannot be listed.
  if (fs.List(dataDir, names)) return {};
  std::set<int32_t> committed, undone;
  for (const std::string& name : names)
    if (int32_t n = commitNumber(name, ".klar")) committed.insert(n);

  std::vector<int32_t> pending;
  // Committed rebuilds are finished first. One that fails stays in the returned list and, with
  // reportPending, its reason is shown.
  for (int32_t n : committed) {
    std::string failure;
    if (goForward(isam, dataDir, n, failure)) {
      messages.ShowMessageText(
          201, ansi("Indexbygget av tävling ") + nn(n) + ansi(" avbröts och har nu slutförts."));
    } else {
      pending.push_back(n);
      if (reportPending)
        messages.ShowMessageText(
            201, ansi("Indexbygget av tävling ") + nn(n) + ansi(" är inte slutfört: ") + failure);
    }
  }
  // Without a commit record the old files never moved: the new ones are simply dropped.
  for (const std::string& name : names) {
    // A built file or .skriv of competition n with no .klar means the old files never moved. Its
    // files are dropped unless another program holds them, and each competition is reported once,
    // after its files are all gone.
    const int32_t n = std::max(builtNumber(name), commitNumber(name, ".skriv"));
    if (n == 0 || committed.count(n) || undone.count(n) || inUse(fs, DataFilePath(dataDir, name)))
      continue;
    if (removeBuilt(fs, dataDir, n)) undone.insert(n);
  }
  for (int32_t n : undone)
    messages.ShowMessageText(201,
                             ansi("Ett avbrutet indexbygge av tävling ") + nn(n) +
                                 ansi(" har tagits bort; tävlingens filer är som före bygget."));
  return pending;
}

bool RebuildIndexes(LeagueDb& db) {
  Messages& messages = db.messages();
  if (!db.DataFilesExist()) {
    messages.ShowMessageText(0, GetMessageText(330));
    return false;
  }
  ProgressScope window(db.progress(), "indexbygger", 3, true);
  // 0 when no competition is open; this number is selected again at the end.
  const int32_t n = db.CompetitionOpen() ? db.CurrentCompetition() : 0;
  // A record that cannot be saved now (told) stops the rebuild before it starts.
  if (!db.CloseCompetition()) {
    // The competition that was open is selected again even though closing it failed.
    db.SelectCompetition(n);
    return false;
  }
  // The data files are closed so that the rebuild and its renames work on files this program does
  // not hold open.
  db.CloseDataFiles();
  std::string outcome;
  auto result = Rebuilder::Unchanged;
  if (n == 0) {
    outcome = GetMessageText(522);
    db.CheckDataFiles();
  } else {
    Rebuilder rebuilder(db, n);
    result = rebuilder.Run(outcome);
    // Checking the data files runs the recovery, which may finish what failed just now.
    db.CheckDataFiles();
    // Pending becomes Done when the recovery run by CheckDataFiles carried the rebuild through and
    // removed its commit record.
    if (result == Rebuilder::Pending && !RebuildPending(db.isam().fileSystem(), db.dataDir(), n)) {
      result = Rebuilder::Done;
      outcome = rebuilder.done();
    }
    db.SelectCompetition(n);
  }
  messages.ShowMessageText(0, outcome);
  // Only a rebuild carried all the way through counts as success.
  return result == Rebuilder::Done;
}

}  // namespace ligora::league
