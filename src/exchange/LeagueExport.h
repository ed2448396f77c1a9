#pragma once
// The five league exports of the main window ("tävling", "klasser", "lag", "spelmöten",
// "resultat"), each writing one kind of data of the open competition in the tagged text format
// the import reads. The menu and ligora-cli write the same bytes through the same code.
//
// A file, line by line (cp1252, CR LF; numbers in decimal without padding unless said):
//   "; " + main window caption                       (the framework's first line)
//   "; " + Tvl + " " + date and time (code 21)       (when a competition is open)
//   "; vindelsoft, ligora, " + date (code 19)
//   the tag line, then the records:
//   *Bas       Arr,Typ / Tvl,RoundCount / BetMottagare,PGiroNr,BGiroNr,giroavg (2 decimals),
//              giro kind (PL PN PG BN BG)[,X when girotom] / the first four lines of each of
//              the four contacts, each followed by ",". Each line only when the one before was
//              written.
//   *Klasser   Bet padded with blanks to 22,RoundCount,pointsforwin,pointsforsame,startsnr (4)
//              per class in index order
//   *Lag       Snr (4 digits),name,class Bet,RNr,bPoints,bL,bV per team in record order, each
//              followed by "*#" + number,name,street,city,telephone[,e-mail] for every person
//              entry 0..22 with any of those five filled; the e-mail field only when there is an
//              address (the import reads fields 1-5 by number, so a reader that knows only five
//              never asks for a sixth)
//   *Speldag   DateTid,Chief,Arena per play time in index order, each followed by
//              "*!" + home Snr + "-" + away Snr per slot whose two teams are read, with
//              "=" + home score + "-" + away score in "resultat" when both scores lie in 0..9998;
//              "*Lottad" after the last play time when the schedule is drawn
// Names (teams and persons) are written in their printed form when the competition's `gemen`
// is set. The loop stops at the first failed write or when Cancel is pressed.
//
// Commas: the dialogs refuse a comma in every text written here as a field, but a record stored
// before they did may hold one. It would split its field, so it is written as a blank; the
// closing text adds kCommaNoteText and the records ("tävling <Tvl>", "klass <Bet>",
// "lag <Snr> <name>", "speltid <DateTid>") joined by "; ", and an information box lists them
// under kCommaBoxText, one a line. A person's texts count as the team's.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Clock.h"
#include "league/LeagueDb.h"
#include "textfile/IxportFile.h"

namespace ligora::exchange {

enum class ExportKind { Tavling, Klasser, Lag, Spelmoten, Resultat };

struct ExportCommand {
  ExportKind kind;
  const char* menuItem;  // the main window's item
  const char* name;      // ligora-cli's word, also the file name the save dialog suggests
};
inline constexpr ExportCommand kExportCommands[] = {
    {ExportKind::Tavling, "freningen1", "tavling"},
    {ExportKind::Klasser, "medlemmar1", "klasser"},
    {ExportKind::Lag, "lag1", "lag"},
    {ExportKind::Spelmoten, "tvlingar1", "spelmoten"},
    {ExportKind::Resultat, "resultat3", "resultat"},
};
std::optional<ExportKind> ExportKindNamed(std::string_view name);

inline constexpr char kExportExtraFilter[] = ";*.kvw";
inline constexpr char kExportDefaultExt[] = "kvw";
inline constexpr int kExportProgressLines = 3;

inline constexpr char kCommaNoteText[] = ", kommatecken skrivna som blanksteg i: ";
inline constexpr char kCommaBoxText[] = "Kommatecken skrivna som blanksteg i:";

// Writes the export into a file the framework has opened for writing (after its first line).
// True when every record was written; false after a failed write or Cancel. `blanked` gets the
// records whose commas were written as blanks.
[[nodiscard]] bool WriteLeagueExport(league::LeagueDb& db, textfile::IxportFile& file,
                                     ExportKind kind, const TimeStamp& stamp,
                                     std::vector<std::string>& blanked);

// The menu command: the save dialog from `folder`, the export, the closing status text.
// True when the file was written; `folder` then holds the folder chosen.
[[nodiscard]] bool RunLeagueExport(league::LeagueDb& db, const textfile::IxportEnv& env,
                                   ExportKind kind, std::string& folder);

// The command-line form: the same bytes into the named file.
[[nodiscard]] bool ExportLeagueToFile(league::LeagueDb& db, const textfile::IxportEnv& env,
                                      ExportKind kind, const std::string& path);

}  // namespace ligora::exchange
