/*
 * Writes one kind of the open competition's data as comma-separated record lines under a tag line,
 * in the form the import reads back. WriteLeagueExport writes the comment lines and the tag, then
 * hands over to an Exporter, which reads the competition record or walks one register through
 * LeagueDb and writes each record, with its "*#" person or "*!" match lines, to the IxportFile.
 * Every text written as a field passes through field(), which turns a comma into a blank and
 * remembers the record once. Finish reports those records after the file is closed.
 * RunLeagueExport opens the file through a save dialog and ExportLeagueToFile by a given path, and
 * both end in Finish.
 */
#include "exchange/LeagueExport.h"

#include <algorithm>
#include <optional>
#include <string>

#include "common/Cp1252.h"
#include "common/TextUtils.h"

namespace ligora::exchange {
namespace {

using league::FileKind;
using league::LeagueDb;

// Class names are padded with blanks on the right to this width. The import cuts a class name to
// the same 22 characters.
constexpr int kClassNameWidth = 22;

// Width 0 gives a number with no zero padding, unlike the four-digit team and start numbers
// written with IntToStrZ(…, 4).
std::string N(int64_t v) {
  return IntToStrZ(v, 0);
}

// Gives the two-letter code written as field 5 of the third "*Bas" line. The import looks for each
// code as a substring of that field, trying PL, PN, PG, BG and BN in that order.
const char* GiroCode(league::Tgirotyp t) {
  switch (t) {
    case league::Tgirotyp::plusgiro:
      return "PL";
    case league::Tgirotyp::postgiro:
      return "PN";
    case league::Tgirotyp::postgiro1:
      return "PG";
    case league::Tgirotyp::bankgiro:
      return "BN";
    case league::Tgirotyp::bankgiro1:
      return "BG";
  }
  return "";  // a kind the import does not know: it keeps its default
}

// A team number as four digits; a stored number that is not one is written as it stands.
std::string FourDigits(const std::string& snr) {
  // Trailing blanks are dropped only for the check, so "12  " gives "0012". An empty value,
  // "12345" or "A1" comes back exactly as stored, blanks included.
  const std::string t = TrimRight(snr);
  if (t.empty() || t.size() > 4 || t.find_first_not_of("0123456789") != std::string::npos)
    return snr;
  return IntToStrZ(std::stoi(t), 4);
}

class Exporter {
 public:
  // gemen is read once here, so every name in one export gets the same printed form.
  Exporter(LeagueDb& db, textfile::IxportFile& f) : db_(db), f_(f), gemen_(db.info().gemen()) {}

  // Writes the seven "*Bas" lines, and each one counts toward a progress total of 7. The && chain
  // and the loop's `ok` mean no line follows a failed write. Texts with a comma are recorded under
  // "tävling <Tvl>".
  bool Competition() {
    const league::InfoRec& i = db_.info();
    const std::string rec = ansi("tävling ") + i.Tvl();
    auto f = [&](const std::string& text) { return field(text, rec); };
    int total = 7;
    bool ok = line(f(i.Arr()) + "," + f(i.Typ()), i.Arr() + " " + i.Tvl(), total) &&
              line(f(i.Tvl()) + "," + N(i.RoundCount()), i.Tvl(), total) &&
              line(f(i.BetMottagare()) + "," + f(i.PGiroNr()) + "," + f(i.BGiroNr()) + "," +
                       RealToStrZ(i.giroavg(), 0) + "," + GiroCode(i.pgiromode()) +
                       (i.girotom() ? ",X" : ""),
                   i.BetMottagare(), total);
    // Writes contacts 1 to 4 as their four address lines plus a trailing comma, so each line has
    // five fields and the last one is empty.
    for (int k = 1; ok && k <= 4; ++k) {
      const league::TAdress a = i.Kontakt(k);
      ok = line(
          f(a.lines[0]) + "," + f(a.lines[1]) + "," + f(a.lines[2]) + "," + f(a.lines[3]) + ",",
          a.lines[0], total);
    }
    return ok;
  }

  // Walks the class index from its start (ResetWalk, then FindKlass with kNextKey until it fails),
  // so classes come in key order. The used-record count is only the progress total. Returns false
  // after a failed write or when Cancel is seen after a class.
  bool Classes() {
    const int total = db_.UsedRecs(FileKind::Klass);
    int32_t ref = 0;
    db_.ResetWalk(league::FileKind::Klass);
    while (db_.FindKlass(league::kNextKey, "", ref)) {
      const league::KlassRec& k = db_.klass();
      if (!line(PadRight(classField(k.Bet()), ' ', kClassNameWidth) + "," + N(k.RoundCount()) +
                    "," + N(k.pointsforwin()) + "," + N(k.pointsforsame()) + "," +
                    IntToStrZ(k.startsnr(), 4),
                k.Bet(), total) ||
          f_.Cancelled())
        return false;
    }
    return true;
  }

  // Visits KV records by number, from 1 up to FileLen - 1, and skips any that Team cannot return.
  // A team whose class cannot be read gets an empty class field. Only the team line moves
  // progress; person lines are written directly.
  bool Teams() {
    const int total = db_.UsedRecs(FileKind::KV);
    const int32_t len = db_.FileLen(FileKind::KV);
    for (int32_t r = 1; r < len; ++r) {
      const std::optional<league::KVRec> read = db_.Team(r);
      if (!read) continue;  // deleted or unreadable
      const league::KVRec& t = *read;
      const std::optional<league::KlassRec> cls = db_.Klass(t.ClassNdx());
      const std::string klass = cls ? cls->Bet() : "";
      const std::string name = league::PrintedName(t.Klubb(), gemen_);
      const std::string rec = "lag " + FourDigits(t.Snr()) + " " + name;
      auto f = [&](const std::string& text) { return field(text, rec); };
      if (!line(f(FourDigits(t.Snr())) + "," + f(name) + "," + classField(klass) + "," +
                    N(t.RNr()) + "," + N(t.bPoints()) + "," + N(t.bL()) + "," + N(t.bV()),
                name, total))
        return false;
      // Covers entries 0 to kMaxPersons inclusive. An entry with four empty address lines and no
      // e-mail is skipped. Its first line is written as a printed name.
      for (int p = 0; p <= league::kMaxPersons; ++p) {
        const league::TPerson person = t.Person(p);
        const auto& l = person.adress.lines;
        const std::string email = TrimRight(person.email);
        if (l[0].empty() && l[1].empty() && l[2].empty() && l[3].empty() && email.empty()) continue;
        // The e-mail address is a sixth field, only when there is one: a reader that knows
        // five fields never asks for it.
        if (!f_.WriteIxportLine("*#" + N(person.nr) + "," + f(league::PrintedName(l[0], gemen_)) +
                                "," + f(l[1]) + "," + f(l[2]) + "," + f(l[3]) +
                                (email.empty() ? "" : "," + f(email))))
          return false;
      }
      // Cancel is checked once per team, after all its person lines.
      if (f_.Cancelled()) return false;
    }
    return true;
  }

  // Walks the game index in key order and writes each play time, then its slots 1..gCount, with
  // gCount clamped to 0..kMaxGamesPerTime. A slot with an unreadable team is left out. With
  // `results`, scores are added when both are readable, e.g. "*!0003-0007=2-1".
  bool PlayTimes(bool results) {
    const int total = db_.UsedRecs(FileKind::Game);
    int32_t ref = 0;
    db_.ResetWalk(league::FileKind::Game);
    while (db_.FindGame(league::kNextKey, "", ref)) {
      const league::GameRec g = db_.game();
      const std::string rec = "speltid " + g.DateTid();
      if (!line(field(g.DateTid(), rec) + "," + field(g.Chief(), rec) + "," + field(g.Arena(), rec),
                g.DateTid() + " " + g.Chief(), total))
        return false;
      const int slots = std::clamp<int>(g.gCount(), 0, league::kMaxGamesPerTime);
      for (int s = 1; s <= slots; ++s) {
        const league::TMatchSlot m = g.G(s);
        std::string home, away;
        if (!teamNumber(m.first, home) || !teamNumber(m.second, away)) continue;
        std::string text = "*!" + home + "-" + away;
        if (results && hasScore(m.score1) && hasScore(m.score2))
          text += "=" + N(m.score1) + "-" + N(m.score2);
        if (!f_.WriteIxportLine(text)) return false;
      }
      if (f_.Cancelled()) return false;
    }
    // "*Lottad" comes only after every play time was written, and only when the schedule is marked
    // drawn. Without a drawn schedule the result is true.
    return !db_.info().Lottad() || f_.WriteIxportLine("*Lottad");
  }

  // The records whose texts held a comma, in the order met.
  const std::vector<std::string>& blanked() const { return blanked_; }

 private:
  // A text written as a field. A comma in it (stored before the dialogs refused one) would
  // split the field, so it is written as a blank and the record is named once.
  std::string field(const std::string& text, const std::string& record) {
    // For example, "Nord,Syd" is written as "Nord Syd" and its record is noted.
    if (!HasComma(text)) return text;
    // A record is listed once, however many of its fields held a comma.
    if (std::find(blanked_.begin(), blanked_.end(), record) == blanked_.end())
      blanked_.push_back(record);
    std::string out = text;
    std::replace(out.begin(), out.end(), ',', ' ');
    return out;
  }
  // A class name belongs to its class record, also on a team line.
  std::string classField(const std::string& bet) { return field(bet, "klass " + bet); }

  // A record line, counted and shown.
  bool line(const std::string& text, const std::string& description, int total) {
    if (!f_.WriteIxportLine(text)) return false;
    // Each record line adds 1 to the progress count against `total`.
    f_.ExportProgress(description, 1, total);
    return true;
  }

  // Gives a slot's team as its four-digit number. It returns false when the record cannot be read,
  // and the caller then drops the whole slot.
  bool teamNumber(int32_t rec, std::string& snr) {
    const std::optional<league::KVRec> t = db_.Team(rec);
    if (!t) return false;
    snr = FourDigits(t->Snr());
    return true;
  }

  // A score the import reads back: "no result" (above 9998) and negative values are left out.
  static bool hasScore(int16_t s) { return s >= 0 && s < 9999; }

  LeagueDb& db_;
  textfile::IxportFile& f_;
  bool gemen_;
  std::vector<std::string> blanked_;
};

// Both play-time exports share "*Speldag"; "resultat" differs only by the scores after "=".
const char* Tag(ExportKind kind) {
  switch (kind) {
    case ExportKind::Tavling:
      return "*Bas";
    case ExportKind::Klasser:
      return "*Klasser";
    case ExportKind::Lag:
      return "*Lag";
    default:
      return "*Speldag";
  }
}

}  // namespace

// Compares the exact name against each entry of kExportCommands; an unknown name gives nullopt.
std::optional<ExportKind> ExportKindNamed(std::string_view name) {
  for (const ExportCommand& c : kExportCommands)
    if (name == c.name) return c.kind;
  return std::nullopt;
}

// `blanked` is cleared first, so it is empty after an early failure. Without an open competition
// the file gets its comment lines and tag only, and the result is true.
bool WriteLeagueExport(LeagueDb& db, textfile::IxportFile& file, ExportKind kind,
                       const TimeStamp& stamp, std::vector<std::string>& blanked) {
  blanked.clear();
  if (db.CompetitionOpen() &&
      !file.WriteIxportLine("; " + db.info().Tvl() + " " + stamp.dateTimeText(21)))
    return false;
  if (!file.WriteIxportLine("; vindelsoft, ligora, " + stamp.dateTimeText(19))) return false;
  if (!file.WriteIxportLine(Tag(kind))) return false;
  if (!db.CompetitionOpen()) return true;
  Exporter e(db, file);
  bool ok = false;
  switch (kind) {
    case ExportKind::Tavling:
      ok = e.Competition();
      break;
    case ExportKind::Klasser:
      ok = e.Classes();
      break;
    case ExportKind::Lag:
      ok = e.Teams();
      break;
    case ExportKind::Spelmoten:
      ok = e.PlayTimes(false);
      break;
    case ExportKind::Resultat:
      ok = e.PlayTimes(true);
      break;
  }
  // Copied also when writing failed, so commas in the lines already written are still reported.
  blanked = e.blanked();
  return ok;
}

namespace {

// Takes the stamp from env.clock, writes, and closes the file whatever the write gave. A failed
// close returns false with no comma report. Otherwise the write's own result is returned.
bool Finish(LeagueDb& db, const textfile::IxportEnv& env, textfile::IxportFile& file,
            ExportKind kind) {
  TimeStamp stamp;
  stamp.refresh(env.clock);
  std::vector<std::string> blanked;
  const bool written = WriteLeagueExport(db, file, kind, stamp, blanked);
  if (!file.CloseIxportFile().ok) return false;
  // The file stands (also after Cancel, with what was written): say which records lost a comma.
  if (!blanked.empty()) {
    // `list` joins the records with "; " for the status text, e.g. "klass A; lag 0001 B". `lines`
    // puts each record on its own line for the box.
    std::string list, lines;
    for (const std::string& r : blanked) {
      list += (list.empty() ? "" : "; ") + r;
      lines += "\n" + r;
    }
    env.messages.setMyMsg(env.messages.myMsg() + kCommaNoteText + list);
    env.messages.port().showBox(BoxKind::Info, "info", kCommaBoxText + lines);
  }
  return written;
}

// Returns an empty string for a kind missing from kExportCommands, which would make the suggested
// name just "." plus the extension.
const char* NameOf(ExportKind kind) {
  for (const ExportCommand& c : kExportCommands)
    if (c.kind == kind) return c.name;
  return "";
}

}  // namespace

// For example, folder "C:/exp" and kind Lag suggest "C:/exp/lag.kvw"; an empty folder suggests
// "lag.kvw".
bool RunLeagueExport(LeagueDb& db, const textfile::IxportEnv& env, ExportKind kind,
                     std::string& folder) {
  textfile::IxportFile file(env);
  // The dialog suggests a name after the kind of data in the import/export folder.
  std::string start = folder.empty() ? std::string() : folder + "/";
  start += std::string(NameOf(kind)) + "." + kExportDefaultExt;
  if (!file.OpenIxportFile(';', textfile::Mode::Create, kExportProgressLines, kExportExtraFilter,
                           kExportDefaultExt, start))
    return false;
  // Set once the file is open and before anything is written, so `folder` changes even when the
  // export then fails.
  folder = start;
  return Finish(db, env, file, kind);
}

// Opens the file by `path` with no dialog, then writes and closes it through the same Finish as
// the menu command.
bool ExportLeagueToFile(LeagueDb& db, const textfile::IxportEnv& env, ExportKind kind,
                        const std::string& path) {
  textfile::IxportFile file(env);
  if (!file.OpenIxportFileByName(';', textfile::Mode::Create, path, kExportProgressLines))
    return false;
  return Finish(db, env, file, kind);
}

}  // namespace ligora::exchange
