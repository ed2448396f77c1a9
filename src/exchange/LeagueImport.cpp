/*
 * Reads files in the tagged text format the export writes and stores their records in the league
 * database, with each file as one transaction. ImportFile opens a file, runs a FileImport over it
 * and commits or rolls back by its outcome. FileImport::groups reads lines, gathers data lines
 * into groups of the size kSections gives the current tag, and passes each full group to the
 * routine for its section. Tag lines change the section, while "*#" member and "*!" match lines
 * are handled as they come, against the team or play time stored last. A bad record is mostly
 * logged and passed over; limits, failed writes and a declined question stop the file, so none of
 * it is kept.
 */
#include "exchange/LeagueImport.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include "common/Cp1252.h"
#include "common/TextUtils.h"
#include "league/MatchSlots.h"
#include "league/Recount.h"
#include "league/Transaction.h"
#include "registers/GameRegister.h"
#include "results/TeamStats.h"
#include "textfile/FileList.h"

namespace ligora::exchange {

using league::FileKind;
using league::GameRec;
using league::InfoRec;
using league::KlassRec;
using league::KVRec;
using league::TMatchSlot;

// Leading and trailing blanks are skipped and one sign is allowed, then only digits must follow. "
// -42 " gives -42, while "", "+", "1a" and "1 2" give false and leave `value` unchanged.
bool ReadImportNumber(std::string_view text, long long& value) {
  size_t i = 0, end = text.size();
  while (i < end && text[i] == ' ') ++i;
  while (end > i && text[end - 1] == ' ') --end;
  bool negative = false;
  if (i < end && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (i == end) return false;
  long long v = 0;
  for (; i < end; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    // Refuses any value whose next digit might overflow, so a number just below the long long
    // maximum is refused too.
    if (v > (std::numeric_limits<long long>::max() - 9) / 10) return false;
    v = v * 10 + (text[i] - '0');
  }
  value = negative ? -v : v;
  return true;
}

// The results sentence is added only when results exist: 1 gives the singular form, and 3 gives "3
// inmatade resultat går förlorade." after a line break.
std::string ReplaceScheduleQuestion(int32_t results) {
  std::string text = ansi("Filen innehåller spelfördelning. Den gamla lottningen förstörs. OK?");
  if (results > 0)
    text += "\n" + std::to_string(results) +
            ansi(results == 1 ? " inmatat resultat går förlorat."
                              : " inmatade resultat går förlorade.");
  return text;
}

namespace {

constexpr char q = '"';

// Indexes into kSections. tagAction and dataRoutine switch on these values, so the enum and the
// table must stay in the same order.
enum Section : int {
  kBas = 0,
  kZz1 = 1,
  kKlasser = 2,
  kLag = 3,
  kZz2 = 4,
  kLottad = 5,
  kMember = 6,
  kSpeldag = 7,
  kMatch = 8,
};

// `lines` is how many data lines make one record group. "*Bas" needs 7, and every other tag needs
// 1.
struct SectionEntry {
  const char* name;
  int lines;  // data lines per record group
};
// In this order: a tag belongs to the first entry whose name occurs in its first field.
constexpr std::array<SectionEntry, 9> kSections = {{{"*Bas", 7},
                                                    {"zz", 1},
                                                    {"*Klasser", 1},
                                                    {"*Lag", 1},
                                                    {"zz", 1},
                                                    {"*Lottad", 1},
                                                    {"*#", 1},
                                                    {"*Speldag", 1},
                                                    {"*!", 1}}};

constexpr int kClassLimit = 8;        // a class is added while the file holds at most this many
constexpr int kTeamLimit = 159;       // no team is added once the file holds this many
constexpr int kMatchLimit = 4799;     // no match line is read once inmCount reaches this
constexpr int kMaxTeamNumber = 9999;  // Snr holds four digits

// Upper-cases the first field and returns the first table entry whose name occurs anywhere in it.
// "*!0001-0002" gives kMatch and "*lag" gives kLag. Because "zz" comes before the real tags, any
// first field containing ZZ counts as that placeholder. No match gives -1.
int SectionOf(const std::string& line) {
  const std::string first = UpperSwe(textfile::GetField(line, ',', 1));
  for (size_t e = 0; e < kSections.size(); ++e)
    if (first.find(UpperSwe(kSections[e].name)) != std::string::npos) return static_cast<int>(e);
  return -1;
}

std::string Quoted(std::string_view s) {
  return std::string(1, q) + std::string(s) + q;
}

// A string no longer than n comes back unchanged.
std::string Cut(std::string s, size_t n) {
  if (s.size() > n) s.resize(n);
  return s;
}

// A text as stored: cut to its field, and taken from the OEM code page when what is left would
// be read back so (a cut can drop the letter that showed the line was not OEM), so the record
// reads back as written and its key stays the one in the index.
std::string Text(const std::string& field, size_t n) {
  return OemToAnsiIfNeeded(Cut(field, n));
}

// The same in capitals. Upper-casing can take away the one letter that kept the text from being
// read as OEM (à becomes A), so it is taken from the OEM code page again until it reads back so.
std::string UpperText(const std::string& field, size_t n) {
  // Stops at the first round where the text reads back unchanged, or after four rounds.
  std::string s = UpperSwe(Text(field, n));
  for (int round = 0; round < 4; ++round) {
    std::string read = OemToAnsiIfNeeded(s);
    if (read == s) break;
    s = UpperSwe(read);
  }
  return s;
}

// A number field that must fit [lo, hi]; empty gives `empty`.
std::optional<long long> FieldNumber(const std::string& field, long long lo, long long hi,
                                     long long empty) {
  // An empty field gives `empty` without a range check. Otherwise the field must parse and lie in
  // [lo, hi], or the result is nullopt.
  if (field.empty()) return empty;
  long long v = 0;
  if (!ReadImportNumber(field, v) || v < lo || v > hi) return std::nullopt;
  return v;
}

// Counts played slots 1..kMaxGamesPerTime in every live play time. The count only feeds the
// replace question.
int32_t EnteredResults(league::LeagueDb& db) {
  int32_t n = 0;
  for (const auto& entry : league::LiveRecords<GameRec>(db, FileKind::Game))
    for (int i = 1; i <= league::kMaxGamesPerTime; ++i)
      if (league::IsPlayed(entry.second.G(i))) ++n;
  return n;
}

// Keeps a stored count outside 0..kMaxEncounters from indexing past the encounter entries.
int32_t EncounterCount(const KVRec& t) {
  return std::clamp<int32_t>(t.encounterCount(), 0, league::kMaxEncounters);
}

// One file's import.
class FileImport {
 public:
  FileImport(league::LeagueDb& db, textfile::IxportFile& file, ImportLog& log, Messages& messages,
             Progress& progress)
      : db_(db), file_(file), log_(log), messages_(messages), progress_(progress) {}

  // The record groups, then the closing work. False when the file ended early.
  bool Run();
  bool cancelled() const { return cancelled_; }
  const std::string& reason() const { return reason_; }

 private:
  bool groups();
  bool tagAction(int section, const std::string& line);
  void dataRoutine(int section, const std::vector<std::string>& lines);
  void competitionGroup(const std::vector<std::string>& lines);
  void classLine(const std::string& line);
  void teamLine(const std::string& line);
  void memberLine(const std::string& line);
  void playTimeLine(const std::string& line);
  [[nodiscard]] bool matchLine(const std::string& line);
  void matchText(const std::string& text);
  [[nodiscard]] bool resetSchedule();

  void log(const std::string& text) { log_.LogListLine(text); }
  // A line that could not be used: the progress window, the status line and the log.
  void lineError(const std::string& progressText, const std::string& error,
                 const std::string& what);
  // Ends the file early: the reason is shown in the status line unless `shown`.
  [[nodiscard]] bool end(const std::string& reason) {
    reason_ = reason;
    return false;
  }
  void stop(const std::string& reason) {
    stop_ = true;
    if (reason_.empty()) reason_ = reason;
  }
  [[nodiscard]] bool saveCompetition() { return db_.SaveCompetition(db_.CurrentCompetition()); }

  league::LeagueDb& db_;
  textfile::IxportFile& file_;
  ImportLog& log_;
  Messages& messages_;
  Progress& progress_;

  // Starts at kLag so data lines before the first tag are read one at a time. They are dropped,
  // because mayRun_ is still false.
  int section_ = kLag;
  // Set by the first tag that passes the data-file check. Until then no group is dispatched.
  bool mayRun_ = false;
  // Member lines go to currentTeam_ only while teamCurrent_ is set. A "*Lag" tag or a refused team
  // line clears it.
  bool teamCurrent_ = false;
  int32_t currentTeam_ = 0;
  // Match lines need a stored play time: a refused play time or a "*Speldag" tag clears this.
  bool timeCurrent_ = false;
  int32_t currentTime_ = 0;
  // The replace question is asked only for the first match line of a file.
  bool ask_ = true;
  // Ends the group loop. stop() keeps the first reason given.
  bool stop_ = false;
  bool cancelled_ = false;
  bool sawTag_ = false;
  // A "*Bas" tag closed this competition; it is opened again when no new one takes its place.
  int32_t closedByBas_ = 0;
  // Set when the "*Bas" group created a competition, so Run does not reopen the closed one.
  bool basAdded_ = false;
  std::string reason_;
};

// Recounts the open competition after the groups, also when the file ended early. A failed recount
// stops the file with the current status text, and ImportFile then rolls it back.
bool FileImport::Run() {
  const bool complete = groups();
  // A "*Bas" tag whose group did not come leaves the competition it closed open again.
  if (closedByBas_ != 0 && !basAdded_ && !db_.CompetitionOpen())
    db_.SelectCompetition(closedByBas_);
  if (db_.CompetitionOpen() && !db_.RecountGamesLeft()) {
    stop(messages_.myMsg());
    return false;
  }
  return complete;
}

// Returns true only when the file was read to its end without a stop or Cancel.
bool FileImport::groups() {
  bool atEnd = false;
  std::string line;
  while (!atEnd && !stop_ && !cancelled_) {
    int group = section_;
    std::vector<std::string> lines;
    // Collects data lines until the group has as many as its tag needs, or a tag changes the
    // section, or the file ends.
    while (static_cast<int>(lines.size()) < kSections[group].lines && section_ == group && !stop_) {
      if (!file_.ReadIxportLine(line)) {
        atEnd = true;
        break;
      }
      if (line.empty()) continue;
      // Comment lines, such as the export's header, are logged and shown as the status text and
      // are never data.
      if (line[0] == ';') {
        log(line);
        messages_.setMyMsg(line);
        continue;
      }
      if (line[0] != '*') {
        lines.push_back(line);
        continue;
      }
      const int s = SectionOf(line);
      if (s < 0) {
        const std::string text =
            ansi("Okänd identifierare! Rad:") + IntToStrS(file_.IxportLineCount(), 5);
        messages_.ShowMessageText(200, text);
        log(text);
        // An unknown tag ends the file at once; the reason carries the line count.
        return end(text);
      }
      // Member and match lines come once per record, so only real section tags are logged.
      if (line.rfind("*!", 0) != 0 && line.rfind("*#", 0) != 0)
        log("importerar " + Quoted(kSections[s].name));
      section_ = s;
      if (!tagAction(s, line)) return false;
      // The first tag's group is filled in the same pass that read the tag.
      if (!sawTag_) {
        sawTag_ = true;
        group = section_;
      }
    }
    // A partial group is dropped. For example, "*Bas" followed by five lines and then "*Klasser"
    // stores no competition.
    if (static_cast<int>(lines.size()) == kSections[group].lines && section_ == group && mayRun_ &&
        !stop_)
      dataRoutine(group, lines);
    // Cancel is checked once per group.
    if (file_.Cancelled()) cancelled_ = true;
  }
  return !stop_ && !cancelled_;
}

// Returns false only to end the file. Without data files, and without an open competition except
// for "*Bas" and the placeholder, it ends with message 39.
bool FileImport::tagAction(int section, const std::string& line) {
  if (!db_.DataFilesExist()) {
    messages_.ShowMessageNo(39);
    return end(messages_.myMsg());
  }
  mayRun_ = true;
  const bool open = db_.CompetitionOpen();
  if (!open && section != kBas && section != kZz1) {
    messages_.ShowMessageNo(39);
    return end(messages_.myMsg());
  }
  switch (section) {
    case kBas:
      if (open) {
        // Remembers only the first competition a "*Bas" closes in this file, so Run or a refused
        // group can reopen it.
        if (closedByBas_ == 0) closedByBas_ = db_.CurrentCompetition();
        if (!db_.CloseCompetition()) return end(messages_.myMsg());
      }
      basAdded_ = false;
      break;
    case kKlasser:
      db_.SetKlassDefaults();
      break;
    case kLag:
    case kZz2:
      teamCurrent_ = false;
      break;
    case kLottad:
      // Marked drawn and saved at once; the "*Lottad" tag needs no data line.
      db_.info().setLottad(true);
      if (!saveCompetition()) return end(messages_.myMsg());
      break;
    case kMember:
      // The "*#" line is itself the data. Setting the section back to kLag keeps the team group in
      // progress from ending.
      if (teamCurrent_ && currentTeam_ > 0) memberLine(line);
      section_ = kLag;
      break;
    case kSpeldag:
      timeCurrent_ = false;
      break;
    case kMatch:
      section_ = kSpeldag;
      // Handled at once like a member line. The section returns to kSpeldag so the next play-time
      // line still counts.
      return matchLine(line);
    default:
      break;
  }
  return true;
}

// Called only with a full group, so lines[0] always exists.
void FileImport::dataRoutine(int section, const std::vector<std::string>& lines) {
  switch (section) {
    case kBas:
      competitionGroup(lines);
      break;
    case kKlasser:
      classLine(lines[0]);
      break;
    case kLag:
      teamLine(lines[0]);
      break;
    case kSpeldag:
      playTimeLine(lines[0]);
      break;
    default:
      break;  // placeholders and "*Lottad": read and dropped
  }
}

// The offending text is converted from OEM when needed before it is quoted in the status line and
// the log.
void FileImport::lineError(const std::string& progressText, const std::string& error,
                           const std::string& what) {
  file_.ImportProgress(progressText);
  const std::string text = error + " " + Quoted(OemToAnsiIfNeeded(what));
  messages_.setMyMsg(text);
  log("        " + text);
}

// ---------------------------------------------------------------- competition group

void FileImport::competitionGroup(const std::vector<std::string>& lines) {
  // Reopens the competition a "*Bas" tag closed when this group is refused, so a stopped file
  // still leaves a competition selected.
  const int32_t previous = closedByBas_;
  auto refuse = [&](const std::string& text, bool box) {
    if (box)
      messages_.ShowMessageText(200, text);
    else
      messages_.setMyMsg(text);
    log("        " + text);
    stop(text);
    if (previous != 0 && !db_.CompetitionOpen()) db_.SelectCompetition(previous);
  };
  db_.RebuildCompetitionSlots();
  // The limit is checked after the slots are rebuilt, so freed competition slots count as free.
  if (db_.CompetitionsUsed() >= league::kMaxCompetitions) {
    refuse(ansi("Max antal tävlingar uppnått kan ej addera!"), true);
    return;
  }
  db_.SetInfoDefaults();
  InfoRec& i = db_.info();
  i.setArr(Text(textfile::GetField(lines[0], ',', 1), 40));
  i.setTyp(Text(textfile::GetField(lines[0], ',', 2), 30));
  i.setTvl(Text(textfile::GetField(lines[1], ',', 1), 40));
  long long rounds = 0;
  ReadImportNumber(textfile::GetField(lines[1], ',', 2), rounds);
  // An unreadable round count leaves 0, which becomes 1. "9" becomes 4.
  i.setRoundCount(static_cast<int16_t>(std::clamp<long long>(rounds, 1, 4)));

  const std::string& l3 = lines[2];
  i.setBetMottagare(Text(textfile::GetField(l3, ',', 1), 30));
  i.setPGiroNr(Text(textfile::GetField(l3, ',', 2), 30));
  i.setBGiroNr(Text(textfile::GetField(l3, ',', 3), 30));
  // The fee: a whole number of kronor, also when written with zero decimals ("600.00").
  std::string fee = textfile::GetField(l3, ',', 4);
  // Drops decimals that are all zeros: "600.00" gives "600". "600.50" and "600." stay as they are,
  // fail to parse, and leave the default fee.
  if (const size_t dot = fee.find('.'); dot != std::string::npos &&
                                        fee.find_first_not_of('0', dot + 1) == std::string::npos &&
                                        dot + 1 < fee.size())
    fee.resize(dot);
  long long feeValue = 0;
  if (ReadImportNumber(fee, feeValue)) {
    // A fee outside 0..9999 is logged and the default is kept; the line is still used.
    if (feeValue >= 0 && feeValue <= 9999)
      i.setGiroavg(static_cast<int16_t>(feeValue));
    else
      log("        " + ansi("Avgiften ") + Quoted(fee) +
          ansi(" ligger utanför 0..9999, ej använd"));
  }
  const std::string kind = UpperSwe(textfile::GetField(l3, ',', 5));
  const std::pair<const char*, league::Tgirotyp> kinds[] = {{"PL", league::Tgirotyp::plusgiro},
                                                            {"PN", league::Tgirotyp::postgiro},
                                                            {"PG", league::Tgirotyp::postgiro1},
                                                            {"BG", league::Tgirotyp::bankgiro1},
                                                            {"BN", league::Tgirotyp::bankgiro}};
  // The first code found as a substring wins, so the order of `kinds` decides mixed fields.
  for (const auto& [code, mode] : kinds)
    if (kind.find(code) != std::string::npos) {
      i.setPgiromode(mode);
      break;
    }
  i.setGirotom(UpperSwe(textfile::GetField(l3, ',', 6)) == "X");
  for (int k = 1; k <= 4; ++k) {
    league::TAdress a;
    for (int f = 0; f < 4; ++f) a.lines[f] = Text(textfile::GetField(lines[2 + k], ',', f + 1), 22);
    i.setKontakt(k, a);
  }
  file_.ImportProgress(i.Arr() + " " + i.Tvl(), 1);

  int32_t n = 0;
  if (!db_.CreateCompetition(n)) {
    refuse(messages_.myMsg(), false);
    return;
  }
  basAdded_ = true;
  // Clearing this means Run and later refusals in the same file no longer reopen the competition
  // closed before.
  closedByBas_ = 0;
}

// ---------------------------------------------------------------- classes

void FileImport::classLine(const std::string& line) {
  // An empty name is searched as "XXX". When none is found, the new class is stored with the empty
  // name.
  const std::string name = UpperText(textfile::GetField(line, ',', 1), 22);
  int32_t ref = 0;
  const bool found = db_.FindKlass(league::kFindKey, name.empty() ? "XXX" : name, ref);
  if (!found) {
    // New classes are refused once more than 8 exist, so a file can raise the count to at most 9.
    if (db_.UsedRecs(FileKind::Klass) > kClassLimit) {
      const std::string text = ansi("Max antal klasser uppnått kan ej addera!");
      messages_.setMyMsg(text);
      log("        " + text);
      stop(text);
      return;
    }
    db_.SetKlassDefaults();
    db_.klass().setBet(name);
  }
  KlassRec& k = db_.klass();
  const int16_t roundsBefore = k.RoundCount();
  struct Limits {
    long long below, lo, hi;
  };
  // An empty field keeps the current value. An unreadable or non-positive value gives `below`, and
  // anything above `hi` is cut to it. For example, rounds "7" becomes 4 and "-2" becomes 1.
  auto take = [&](int field, const Limits& l, auto set) {
    const std::string f = textfile::GetField(line, ',', field);
    if (f.empty()) return;
    long long v = 0;
    if (!ReadImportNumber(f, v)) v = 0;
    set(static_cast<int16_t>(v <= 0 ? l.below : std::min(v, l.hi)));
  };
  take(2, {1, 1, 4}, [&](int16_t v) { k.setRoundCount(v); });
  take(3, {0, 0, 99}, [&](int16_t v) { k.setPointsforwin(v); });
  take(4, {0, 0, 99}, [&](int16_t v) { k.setPointsforsame(v); });
  take(5, {1, 1, 9901}, [&](int16_t v) { k.setStartsnr(v); });
  // New rounds change the class's matches; the competition's sums follow.
  const bool ok = !found                           ? db_.PutKlass(true)
                  : k.RoundCount() != roundsBefore ? league::RecountClassGames(db_)
                                                   : db_.UpdateKlass();
  // A new class is added. A change in rounds recounts the class's matches and the competition's
  // sums; otherwise the record is only updated. A failure stops the file.
  if (!ok) {
    lineError("felaktig", messages_.myMsg(), line);
    stop(messages_.myMsg());
    return;
  }
  // The progress counts go to added for a new class and to modified for one found.
  file_.ImportProgress("Klass^: " + k.Bet() + " Record:" + IntToStrS(db_.ref(FileKind::Klass), 4),
                       found ? 0 : 1, found ? 1 : 0);
}

// ---------------------------------------------------------------- teams and members

void FileImport::teamLine(const std::string& line) {
  // The limit stops the file at 159 stored teams, though the message names kMaxTeamsTotal.
  if (db_.UsedRecs(FileKind::KV) >= kTeamLimit) {
    const std::string text = "Max antal [" + IntToStrS(league::kMaxTeamsTotal, 4) +
                             ansi("] namn uppnått kan ej addera!");
    messages_.setMyMsg(text);
    log("        " + text);
    stop(text);
    return;
  }
  const std::string klubb = UpperText(textfile::GetField(line, ',', 2), 30);
  const std::string className = UpperText(textfile::GetField(line, ',', 3), 22);

  bool classCase = false, declined = false, numberTaken = false, badNumber = false;
  int32_t classRef = 0;
  // An unknown class is added only if message 101 is answered yes and the class limit allows.
  // Otherwise the team is refused, and the reason is logged.
  if (!db_.FindKlass(league::kFindKey, className.empty() ? "XXX" : className, classRef)) {
    classCase = true;
    messages_.setMyMsg(ansi("Klassen ej definierad...") + className + " Addera person.");
    if (!messages_.ShowMessageNo(101)) {
      declined = true;
    } else if (db_.UsedRecs(FileKind::Klass) > kClassLimit) {
      // The class limit holds for a class the question adds as for a class line.
      declined = true;
      messages_.setMyMsg(ansi("Max antal klasser uppnått kan ej addera!"));
      log("        " + messages_.myMsg());
    } else {
      db_.SetKlassDefaults();
      db_.klass().setBet(className);
      if (db_.PutKlass(true))
        classRef = db_.ref(FileKind::Klass);
      else
        declined = true;
    }
  }
  // The class found or added is in the buffer too: the team's defaults take its start number.
  KlassRec klass;
  // The class record supplies the start number below and the points used for TeamStats.
  if (classRef > 0) {
    if (const std::optional<KlassRec> read = db_.Klass(classRef))
      klass = *read;
    else
      declined = true;
  }

  db_.SetKVDefaults();
  KVRec team = db_.kv();
  team.setKlubb(klubb);
  team.setClassNdx(classRef);

  // The team number: field 1, or the first free of ten candidates after the file's length.
  long long number = 0;
  const std::string f1 = textfile::GetField(line, ',', 1);
  auto free = [&](long long n) {
    int32_t r = 0;
    return !db_.FindKV(league::kFindKey, IntToStrZ(n, 4), r);
  };
  // A given number must be 0..9999 and free. With no number, candidates start at FileLen plus the
  // class's start number minus 1. For example, FileLen 5 and start number 101 try 105 to 114, and
  // the first free one is taken. None free leaves 0 and refuses the team.
  if (!f1.empty()) {
    if (!ReadImportNumber(f1, number) || number < 0 || number > kMaxTeamNumber)
      badNumber = true;
    else
      numberTaken = !free(number);
  } else {
    const long long base = db_.FileLen(FileKind::KV) + (classRef > 0 ? klass.startsnr() : 1) - 1;
    numberTaken = true;
    for (long long k = 0; k < 10 && base + k <= kMaxTeamNumber; ++k)
      if (free(base + k)) {
        number = base + k;
        numberTaken = false;
        break;
      }
  }
  team.setSnr(IntToStrZ(number, 4));
  team.setISNr(static_cast<int16_t>(number));

  // RNr and the starting values: 16-bit fields.
  std::array<int16_t, 4> values{};
  bool badValue = false;
  // Fields 4 to 7 give RNr, bPoints, bL and bV; an empty field gives 0, and a value outside 16
  // bits refuses the team.
  for (int f = 0; f < 4; ++f) {
    const auto v = FieldNumber(textfile::GetField(line, ',', 4 + f), -32768, 32767, 0);
    if (v)
      values[f] = static_cast<int16_t>(*v);
    else
      badValue = true;
  }
  team.setRNr(values[0]);
  team.setBPoints(values[1]);
  team.setBL(values[2]);
  team.setBV(values[3]);

  const std::string shown = league::PrintedName(klubb, db_.info().gemen());
  const std::string description = shown + " " + className + " " + IntToStrS(team.RNr(), 3);
  const bool refused = declined || numberTaken || badNumber || badValue;
  bool added = false;
  if (!refused) {
    // Sums are worked out from the class only when the team brings starting values.
    if (team.bL() + team.bV() + team.bPoints() != 0) TeamStats(team, klass);
    db_.kv() = team;
    added = db_.PutKV(true);
  }
  // Only a stored team takes member lines; a refused one clears currentTeam_, so its "*#" lines
  // are dropped.
  if (added) {
    currentTeam_ = db_.ref(FileKind::KV);
    file_.ImportProgress(description, 1);
  } else {
    currentTeam_ = 0;
    file_.ImportProgress(description);
  }
  teamCurrent_ = added;
  // One log line names every fault found, and ".added" or ".passed" shows whether the team was
  // still stored.
  if (classCase || numberTaken || badNumber || badValue || (!refused && !added)) {
    std::string text = std::string(8, ' ') + (added ? ".added  " : ".passed ") + "Felaktig";
    if (classCase) text += " Klass^";
    if (numberTaken) text += " startnummer finns";
    if (badNumber) text += ansi(" startnummer ej 0..9999");
    if (badValue) text += ansi(" tal utanför fältet");
    if (!refused && !added) text += " ej lagrat";
    text += ": " + className + " dNr:" + IntToStrS(number, 4) + "  " + shown + "  " +
            IntToStrS(team.RNr(), 3);
    log(text);
  }
}

// "*#" must be followed by 0..32767, and the current team must be readable, or the line is logged
// and passed over.
void FileImport::memberLine(const std::string& line) {
  const std::string f1 = textfile::GetField(line, ',', 1);
  long long m = 0;
  std::optional<KVRec> read;
  if (f1.rfind("*#", 0) != 0 || !ReadImportNumber(f1.substr(2), m) || m < 0 || m > 32767 ||
      !(read = db_.Team(currentTeam_))) {
    lineError("felaktig", "felaktig adderad ", line);
    return;
  }
  KVRec& team = *read;
  int entry = -1;
  // Number 0 is always entry 0. Any other number first takes an entry with an empty name line and
  // the same number, then the highest empty entry; a person already named with that number is not
  // replaced.
  if (m == 0) {
    entry = 0;
  } else {
    for (int i = 1; i <= league::kMaxPersons && entry < 0; ++i) {
      const league::TPerson p = team.Person(i);
      if (p.adress.lines[0].empty() && p.nr == m) entry = i;
    }
    for (int i = league::kMaxPersons; i >= 1 && entry < 0; --i)
      if (team.Person(i).adress.lines[0].empty()) entry = i;
  }
  if (entry < 0) {
    lineError("felaktig", ansi("för många i lag "), line);
    return;
  }
  league::TPerson p = team.Person(entry);
  p.nr = static_cast<int16_t>(m);
  p.adress.lines[0] = UpperText(textfile::GetField(line, ',', 2), 22);
  for (int f = 1; f <= 3; ++f) p.adress.lines[f] = Text(textfile::GetField(line, ',', 2 + f), 22);
  // The e-mail address, when the line has one, as the team form stores it: as written, and in
  // capitals as the fifth line.
  if (const std::string email = textfile::GetField(line, ',', 6); !TrimRight(email).empty()) {
    // The e-mail is kept as written, cut to 40, and also upper-cased into the fifth address line,
    // cut to 22.
    p.email = Text(email, 40);
    p.adress.lines[4] = UpperText(email, 22);
  }
  team.setPerson(entry, p);
  // A failed write stops the file.
  if (!db_.StoreTeam(currentTeam_, team)) {
    lineError("felaktig", messages_.myMsg(), line);
    stop(messages_.myMsg());
    return;
  }
  const league::TPerson s = team.Person(entry);
  file_.ImportProgress(team.Klubb() + "," + IntToStrS(m, 2) + "," + s.adress.lines[0] + "," +
                           s.adress.lines[1] + "," + s.adress.lines[2] + "," + s.adress.lines[3],
                       1);
}

// ---------------------------------------------------------------- play times

void FileImport::playTimeLine(const std::string& line) {
  // The key is cut to 16 characters. An empty key is never looked up, and PlayTimeKeyOk decides
  // whether it may be added.
  const std::string key = Text(textfile::GetField(line, ',', 1), 16);
  // The matches after a refused play time have none to go to and are not read.
  timeCurrent_ = false;
  int32_t ref = 0;
  const bool found = !key.empty() && db_.FindGame(league::kFindKey, key, ref);
  // A new play time must be a date and time that exist. One already stored is taken as it is
  // (an older data directory's, named again by the draw's schedule file), so its matches come.
  if (!found && !registers::PlayTimeKeyOk(key)) {
    lineError("felaktig", registers::kPlayTimeRefusedText, line);
    return;
  }
  // For a play time already stored, an empty chief or arena field keeps the stored text.
  if (!found) db_.SetGameDefaults();
  GameRec& g = db_.game();
  g.setDateTid(key);
  if (const std::string chief = textfile::GetField(line, ',', 2); !chief.empty())
    g.setChief(Text(chief, 56));
  if (const std::string arena = textfile::GetField(line, ',', 3); !arena.empty())
    g.setArena(Text(arena, 32));
  // A failed store leaves timeCurrent_ false and stops the file.
  timeCurrent_ = found ? db_.UpdateGame() : db_.PutGame(true);
  if (!timeCurrent_) {
    lineError("felaktig", messages_.myMsg(), line);
    stop(messages_.myMsg());
    return;
  }
  // The match lines that follow are placed in this play time.
  currentTime_ = db_.ref(FileKind::Game);
  file_.ImportProgress(g.DateTid() + " " + g.Chief(), found ? 0 : 1, found ? 1 : 0);
}

// ---------------------------------------------------------------- matches

bool FileImport::matchLine(const std::string& line) {
  // Matches after a refused play time are skipped silently.
  if (!timeCurrent_) return true;
  if (ask_) {
    // With a drawn schedule, any answer but Yes ends the file, which is then rolled back; Yes
    // clears the whole schedule first.
    if (db_.info().Lottad()) {
      // Replacing destroys the schedule and every result entered: No is the default.
      if (messages_.port().askDefaultNo("??", ReplaceScheduleQuestion(EnteredResults(db_))) !=
          Answer::Yes) {
        const std::string kept = ansi(kScheduleKeptText);
        messages_.setMyMsg(kept);
        log("        " + kept);
        return end(kept);
      }
      ask_ = false;
      if (!resetSchedule()) return end(messages_.myMsg());
    }
    ask_ = false;
  }
  // The limit stops the file but returns true; the stop flag ends the group loop.
  if (db_.info().inmCount() >= kMatchLimit) {
    const std::string text =
        "Max antal [" + IntToStrS(4800, 4) + ansi("] matcher uppnått kan ej addera!");
    messages_.setMyMsg(text);
    log("        " + text);
    stop(text);
    return true;
  }
  // One line can hold several matches: the first field after "*!", then each next field until a
  // blank one. "*!0001-0002,0003-0004" gives two matches.
  std::string text = textfile::GetField(line, ',', 1).substr(2);
  for (int f = 2; !stop_; ++f) {
    if (text.find_first_not_of(' ') != std::string::npos) matchText(text);
    text = textfile::GetField(line, ',', f);
    if (text.find_first_not_of(' ') == std::string::npos) break;
  }
  return true;
}

// Clears slots 0..kMaxGamesPerTime of every play time and every team encounter, then recomputes
// the team sums. It resets each class's and the competition's game counts to their GameCount0
// values and the entered-match count to 0, and saves. Any failed write returns false.
bool FileImport::resetSchedule() {
  InfoRec& info = db_.info();
  progress_.setLine(3, "nollställer");
  const auto games = league::LiveRecords<GameRec>(db_, FileKind::Game);
  for (const auto& [n, g] : games) {
    progress_.setLine(2, "Spel:" + IntToStrS(n, 4));
    GameRec cleared = g;
    for (int i = 0; i <= league::kMaxGamesPerTime; ++i) cleared.setG(i, TMatchSlot{});
    if (!db_.StoreGame(n, cleared)) return false;
  }
  const auto classes = league::LiveRecords<KlassRec>(db_, FileKind::Klass);
  const auto teams = league::LiveRecords<KVRec>(db_, FileKind::KV);
  for (const auto& [n, t] : teams) {
    progress_.setLine(2, "Lag:" + IntToStrS(n, 4));
    KVRec cleared = t;
    for (int i = 0; i <= league::kMaxEncounters; ++i) cleared.setEncounter(i, TMatchSlot{});
    const auto k = classes.find(t.ClassNdx());
    TeamStats(cleared, k != classes.end() ? k->second : KlassRec{});
    if (!db_.StoreTeam(n, cleared)) return false;
  }
  for (const auto& entry : classes) {
    std::optional<KlassRec> k = db_.Klass(entry.first);
    if (!k) return false;
    k->setGameCount(k->GameCount0());
    if (!db_.StoreKlass(entry.first, *k)) return false;
  }
  info.setGameCount(info.GameCount0());
  info.setInmCount(0);
  if (!saveCompetition()) return false;
  // The cleared teams were stored again, so no team stays current for member lines.
  currentTeam_ = 0;
  teamCurrent_ = false;
  return true;
}

// Each refusal is logged through lineError and the text is passed over; only a failed write stops
// the file.
void FileImport::matchText(const std::string& text) {
  auto refuse = [&](const char* error) { lineError("felaktig " + text, ansi(error), text); };

  // The result, after the first '='.
  bool hasResult = false;
  long long h = 0, a = 0;
  // A bad result is logged, but the match is still placed without a result.
  const size_t eq = text.find('=');
  if (eq != std::string::npos) {
    const std::string result = text.substr(eq + 1);
    const size_t dash = result.find('-');
    if (dash == std::string::npos)
      refuse("Syntaxfel (resultat)! (-)");
    else if (!ReadImportNumber(result.substr(0, dash), h) ||
             !ReadImportNumber(result.substr(dash + 1), a))
      refuse("Otillåtna tecken (resultat), numerer!");
    else if (h < 0 || h > 9998 || a < 0 || a > 9998)
      refuse("Resultat utanför 0..9998!");
    else
      hasResult = true;
  }
  // Without '=', eq is npos and the whole text holds the two team numbers.
  const std::string teams = text.substr(0, eq);
  const size_t dash = teams.find('-');
  if (dash == std::string::npos) return refuse("Syntaxfel (lagnummer)! (-)");
  long long homeNr = 0, awayNr = 0;
  if (!ReadImportNumber(teams.substr(0, dash), homeNr) ||
      !ReadImportNumber(teams.substr(dash + 1), awayNr))
    return refuse("Otillåtna tecken (lagnummer), numerer!");

  int32_t homeRef = 0, awayRef = 0;
  // Teams are found by their four-digit number key, so "3" finds "0003".
  auto find = [&](long long nr, int32_t& ref) {
    return nr >= 0 && nr <= kMaxTeamNumber && db_.FindKV(league::kFindKey, IntToStrZ(nr, 4), ref);
  };
  if (!find(homeNr, homeRef) || !find(awayNr, awayRef))
    return refuse("Hittar ej lag enligt nummer!");
  if (homeRef == awayRef) return refuse("Lag inte spela mot sig själv!");
  const std::optional<KVRec> homeRead = db_.Team(homeRef), awayRead = db_.Team(awayRef);
  if (!homeRead || !awayRead) return refuse("Hittar ej lag enligt nummer!");
  KVRec home = *homeRead, away = *awayRead;
  if (home.ClassNdx() != away.ClassNdx()) return refuse("Olika klasser!");
  const std::optional<KlassRec> classRead = db_.Klass(home.ClassNdx());
  const KlassRec klass = classRead.value_or(KlassRec{});
  // Rounds limit how often two teams may meet; a class that cannot be read allows one meeting.
  const int rounds = classRead ? klass.RoundCount() : 1;

  const int32_t timeRef = currentTime_;
  const std::optional<GameRec> timeRead = db_.Game(timeRef);
  if (!timeRead) return refuse("Hittar ej speltiden!");
  GameRec game = *timeRead;
  const int used = std::clamp<int>(game.gCount(), 0, league::kMaxGamesPerTime);
  int slot = 0;
  // A slot already holding the same home and away teams is reused; reversed teams make a new slot.
  for (int i = 1; i <= used && slot == 0; ++i)
    if (game.G(i).first == homeRef && game.G(i).second == awayRef) slot = i;
  const bool reused = slot != 0;
  if (!reused) {
    if (used >= league::kMaxGamesPerTime) return refuse("Speltiden har redan 16 matcher!");
    slot = used + 1;
  }
  const TMatchSlot before = game.G(slot);
  // A new match gets the next entered-match number, and a reused slot keeps its own.
  const int16_t nr = reused ? before.nr : static_cast<int16_t>(db_.info().inmCount() + 1);

  // Each team's entry: the one of this match, or a new one after the last.
  auto entryOf = [&](const KVRec& t, int32_t opponent, int& entry) -> const char* {
    const int count = EncounterCount(t);
    entry = 0;
    if (reused)
      for (int i = 1; i <= count && entry == 0; ++i)
        if (t.Encounter(i).nr == nr) entry = i;
    if (entry != 0) return nullptr;
    if (count == 0) {
      entry = 1;
      return nullptr;
    }
    // The home team stores the opponent as +ref and the away team as -ref, so both count. With 2
    // rounds and encounters +7 and -7, a third meeting with team 7 is refused.
    int against = 0;
    for (int i = 1; i <= count; ++i)
      if (t.Encounter(i).first == opponent || t.Encounter(i).first == -opponent) ++against;
    if (against >= rounds) return "Alla borta- och hemmamatcher förekommer redan!";
    if (count >= league::kMaxEncounters) return "Får ej plats med fler matcher!";
    entry = count + 1;
    return nullptr;
  };
  int homeEntry = 0, awayEntry = 0;
  if (const char* e = entryOf(home, awayRef, homeEntry)) return refuse(e);
  if (const char* e = entryOf(away, homeRef, awayEntry)) return refuse(e);

  TMatchSlot s{nr, homeRef, awayRef, league::kNoScore, league::kNoScore};
  // A reused slot keeps its stored result unless the text brings a new one.
  if (reused && league::IsResultScore(before.score1) && league::IsResultScore(before.score2)) {
    s.score1 = before.score1;
    s.score2 = before.score2;
  }
  // ResultAdded below is called only when a result arrives for a match that had none.
  const bool hadResult = reused && league::IsPlayed(before);
  if (hasResult) {
    s.score1 = static_cast<int16_t>(h);
    s.score2 = static_cast<int16_t>(a);
  }
  const KVRec homeBefore = home, awayBefore = away;
  // Both teams get the same number and play time, with the scores mirrored for the away team.
  home.setEncounter(homeEntry, {nr, awayRef, timeRef, s.score1, s.score2});
  away.setEncounter(awayEntry, {nr, -homeRef, timeRef, s.score2, s.score1});
  if (homeEntry > EncounterCount(homeBefore)) home.setEncounterCount(homeEntry);
  if (awayEntry > EncounterCount(awayBefore)) away.setEncounterCount(awayEntry);
  TeamStats(home, klass);
  TeamStats(away, klass);
  game.setG(slot, s);
  if (!reused) game.setGCount(static_cast<int16_t>(slot));

  // A failed write stops the file, which is then rolled back whole.
  const std::string statusBefore = messages_.myMsg();
  // Uses the status text set by the failing write, or "Skrivfel" when none changed it, and stops
  // the file.
  auto failed = [&] {
    std::string why = messages_.myMsg();
    if (why.empty() || why == statusBefore) why = ansi("Skrivfel");
    lineError("felaktig " + text, why, text);
    stop(why);
  };
  if (!reused) {
    // The entered-match count is saved before the teams and the play time.
    db_.info().setInmCount(nr);
    if (!saveCompetition()) return failed();
  }
  if (!db_.StoreTeam(homeRef, home) || !db_.StoreTeam(awayRef, away) ||
      !db_.StoreGame(timeRef, game))
    return failed();
  if (hasResult && !hadResult && classRead && !db_.ResultAdded(home.ClassNdx())) return failed();
  // Progress counts a new match as added and a reused one as modified.
  file_.ImportProgress(text, reused ? 0 : 1, reused ? 1 : 0);
}

}  // namespace

// ---------------------------------------------------------------- the routine per file

LeagueImport::LeagueImport(league::LeagueDb& db, const textfile::IxportEnv& env, ImportLog& log)
    : db_(db), env_(env), log_(log) {}

// `position` and `count` give the file's place in a batch. The log starts at the first file and
// ends at the last or on Cancel. After a Cancel, each later file returns false at once.
bool LeagueImport::ImportFile(const std::string& path, int position, int count) {
  endReason_.clear();
  if (cancelled_) {
    endReason_ = "<< avbrutet >>";
    return false;
  }
  if (position == 1) {
    log_.StartLogList("importlogg");
    log_.LogListLine("LOGGLISTA IMPORT");
    log_.LogListLine("");
  }
  auto finishLog = [&] {
    if (position == count || cancelled_) {
      log_.LogListLine("IMPORT KLAR!");
      log_.EndLogList();
    }
  };
  textfile::IxportFile file(env_);
  if (!file.OpenIxportFileByName(';', textfile::Mode::Open, path, kImportProgressLines)) {
    endReason_ = env_.messages.myMsg();
    log_.LogListLine("        " + endReason_);
    finishLog();
    return false;
  }
  log_.LogListLine(std::string(28, '='));
  log_.LogListLine("importerar " + std::string(1, q) + ansi(path) + q);
  log_.LogListLine("");

  // The file is one transaction: stored whole, or (stopped by an error or cancelled) not at all.
  const int32_t openBefore = db_.CompetitionOpen() ? db_.CurrentCompetition() : 0;
  // Finish(complete) keeps the file's changes only when complete is true.
  league::Transaction tx(db_);
  FileImport work(db_, file, log_, env_.messages, env_.progress);
  bool complete = work.Run();
  const bool stored = tx.Finish(complete);
  // A rolled-back file that leaves no competition open reopens the one open before.
  if (!stored && !db_.CompetitionOpen() && openBefore != 0) db_.SelectCompetition(openBefore);
  cancelled_ = work.cancelled();
  endReason_ = work.reason();
  // The run was complete but the commit failed, so the file counts as failed with the commit's
  // message.
  if (complete && !stored) {  // the commit failed (told)
    complete = false;
    endReason_ = env_.messages.myMsg();
  }
  if (cancelled_) {
    log_.LogListLine("");
    log_.LogListLine("<< avbrutet >>");
    log_.LogListLine("");
    endReason_ = "<< avbrutet >>";
  }
  // Saved before closing, so a failed file's message replaces the close's status text.
  const std::string pending = env_.messages.myMsg();
  const textfile::IxportCounts c = file.CloseIxportFile();
  // A message of the import outranks the framework's closing text.
  if (!complete && !endReason_.empty()) env_.messages.setMyMsg(pending);
  log_.LogListLine("Adderade: " + IntToStrS(c.added, 3) + " Modifierade: " +
                   IntToStrS(c.modified, 3) + " Rader: " + IntToStrS(c.lines, 3));
  if (!stored) log_.LogListLine("Inget ur " + std::string(1, q) + ansi(path) + q + " sparades");
  log_.LogListLine("");
  finishLog();
  return complete;
}

// Each path that FileList refuses is added to `refused` with the list's refusal text. The others
// come back in the order the list keeps them.
std::vector<std::string> ImportOrder(store::FileSystem& fs, const std::vector<std::string>& paths,
                                     std::vector<std::string>& refused) {
  textfile::FileList list{std::string(textfile::kImportNotAllowed),
                          std::string(textfile::kImportSorter)};
  for (const std::string& p : paths)
    if (list.AddFile(fs, p) < 0)
      refused.push_back(ansi(p) + ": " + textfile::FileList::RefusalText());
  std::vector<std::string> out;
  for (const textfile::FileListEntry& e : list.entries()) out.push_back(e.path);
  return out;
}

}  // namespace ligora::exchange
