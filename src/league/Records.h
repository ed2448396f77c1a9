#pragma once
// The four league records as they lie on disk, byte for byte. Each record owns its bytes and
// gives typed accessors named after the fields; getters return what is stored, setters write
// the field and leave every other byte alone. Texts are cp1252 short strings (a length byte,
// then the characters; a longer text is cut to the field's size).
//
// Conventions: packed, little-endian; SmallInt = int16, Integer = int32, Boolean = 1 byte.
// Every record starts with DataStatus (0 = in use; the store reuses these four bytes as the
// free-chain link of a deleted record) and ends with 512 reserved bytes, written as zeros.
//
// TAdress (115): five Strng22 lines at 0, 23, 46, 69, 92.
//
// Match slot (14), element of GameRec.G and KVRec.Encounter:
//   off  width     in G (play time)        in Encounter (team)
//     0  SmallInt  match number            match number
//     2  Integer   home team (team rec)    opponent team rec, negated when playing away
//     6  Integer   away team (team rec)    play-time rec
//    10  SmallInt  home score (10001 none) own score (10001 none)
//    12  SmallInt  away score (10001 none) opponent's score (10001 none)
//   Element 0 is a header: G[0] SmallInt at 0 = slots in use; Encounter[0] Integer at 2 =
//   encounters in use.
//
// Person (189), element of KVRec.Person:
//     0 TAdress  line 0 name, 1..3 address, 4 fifth line   115 string[40] e-mail
//   156 string[22] reserved (zeros)   179 SmallInt person number (0 leader, 1..22)
//   181 8 bytes reserved
//
// InfoRec (2233), competition, file "tabora", record number = competition number 1..10:
//      0 DataStatus Integer     4 Lnr Strng_2          7 Arr Strng40        48 Tvl Strng40
//     89 inmCount SmallInt     91 lagCount SmallInt   93 RoundCount SmallInt
//     95 GameCount0 SmallInt   97 gameCount SmallInt  99 Typ Strng30
//    130 Kontakt[1..4] TAdress (460)   590 Lottad Boolean   591 pgiromode byte
//    592 girotom Boolean      593 gemen Boolean      594 BackupPath 1025 bytes, zero-terminated
//   1619 PGiroNr Strng32     1652 BGiroNr Strng32   1685 BetMottagare Strng32
//   1718 giroavg SmallInt    1720 girodelad Boolean 1721 Reserv2 512
//
// KlassRec (562), class, file "klassNN", key Bet (KeyLen 23, duplicates):
//      0 DataStatus   4 Lnr Strng_2   7 Bet Strng22   30 SegrPoints SmallInt
//     32 SegrNdx Integer   36 startsnr   38 lagCount   40 RoundCount   42 GameCount0
//     44 gameCount   46 pointsforwin   48 pointsforsame (SmallInts)   50 Reserv 512
//
// KVRec (11665), team, file "kvNN", key Snr (KeyLen 5, duplicates):
//      0 DataStatus   4 Klubb string[30]   35 ClassNdx Integer   39 Snr Strng4
//     44 dNr   46 iSNr   48 Plats   50 nGames   52 nL   54 nV   56 nWon   58 nLost
//     60 nSame   62 nPoints   64 RNr (SmallInts)   66 Person[0..22] (4347)
//   4413 Encounter[0..480] (6734)   11147 bL   11149 bV   11151 bPoints   11153 Reserv 512
//
// GameRec (863), play time, file "gameNN", key DateTid (KeyLen 17, duplicates):
//      0 DataStatus   4 iNr SmallInt   6 DateTid Strng16   23 Arena Strng32
//     56 Chief Strng56   113 G[0..16] (238)   351 Reserv 512
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/Bytes.h"

namespace ligora::league {

// "No result" in a score field; any score above 9998 counts as none.
constexpr int16_t kNoScore = 10001;
inline bool IsNoResult(int score) { return score > 9998; }

constexpr int kMaxCompetitions = 10;
constexpr int kMaxTeamsPerClass = 16;
constexpr int kMaxTeamsTotal = 160;
constexpr int kMaxPersons = 22;      // members; the leader is element 0
constexpr int kMaxEncounters = 480;
constexpr int kMaxGamesPerTime = 16;

// The example account shown in a new competition (a valid Luhn check digit).
inline constexpr std::string_view kExamplePlusgiro = "12 34 56-6";

// Payment form in use (InfoRec.pgiromode).
enum class Tgirotyp : uint8_t { plusgiro = 0, postgiro = 1, postgiro1 = 2, bankgiro = 3, bankgiro1 = 4 };

struct TAdress {
  static constexpr size_t kSize = 115;
  static constexpr size_t kLineLen = 22;
  std::array<std::string, 5> lines;

  bool operator==(const TAdress&) const = default;
};

struct TMatchSlot {
  static constexpr size_t kSize = 14;
  int16_t nr = 0;
  int32_t first = 0;   // G: home team; Encounter: opponent (negative = away)
  int32_t second = 0;  // G: away team; Encounter: play time
  int16_t score1 = kNoScore;  // G: home; Encounter: own
  int16_t score2 = kNoScore;  // G: away; Encounter: opponent's

  bool operator==(const TMatchSlot&) const = default;
};

struct TPerson {
  static constexpr size_t kSize = 189;
  TAdress adress;
  std::string email;  // at most 40
  int16_t nr = 0;     // 0 leader, 1..22 members

  bool operator==(const TPerson&) const = default;
};

// The bytes of one record and the accessors every record shares.
template <size_t N>
class RecordBytes {
 public:
  static constexpr size_t kSize = N;
  static constexpr size_t kReservedSize = 512;

  unsigned char* data() { return bytes_.data(); }
  const unsigned char* data() const { return bytes_.data(); }
  static constexpr size_t size() { return N; }
  void clear() { bytes_.fill(0); }

  int32_t DataStatus() const { return get<int32_t>(0); }
  void setDataStatus(int32_t v) { set<int32_t>(0, v); }
  bool inUse() const { return DataStatus() == 0; }

  bool operator==(const RecordBytes&) const = default;

 protected:
  ByteRecord rec() { return ByteRecord(bytes_.data(), N); }
  ByteRecord view() const { return ByteRecord(const_cast<unsigned char*>(bytes_.data()), N); }

  template <typename T>
  T get(size_t off) const { return view().template get<T>(off); }
  template <typename T>
  void set(size_t off, T v) { rec().template set<T>(off, v); }
  bool getBool(size_t off) const { return bytes_[off] != 0; }
  void setBool(size_t off, bool v) { bytes_[off] = v ? 1 : 0; }
  std::string str(size_t off, size_t maxLen) const { return view().getStr(off, maxLen); }
  void setStr(size_t off, size_t maxLen, std::string_view s) { rec().setStr(off, maxLen, s); }

  TAdress adressAt(size_t off) const;
  void setAdressAt(size_t off, const TAdress& a);
  TMatchSlot slotAt(size_t off) const;
  void setSlotAt(size_t off, const TMatchSlot& s);

  std::array<unsigned char, N> bytes_{};
};

// Competition record.
class InfoRec : public RecordBytes<2233> {
 public:
  static constexpr size_t oLnr = 4, oArr = 7, oTvl = 48, oInmCount = 89, oLagCount = 91,
                          oRoundCount = 93, oGameCount0 = 95, oGameCount = 97, oTyp = 99,
                          oKontakt = 130, oLottad = 590, oPgiromode = 591, oGirotom = 592,
                          oGemen = 593, oBackupPath = 594, oPGiroNr = 1619, oBGiroNr = 1652,
                          oBetMottagare = 1685, oGiroavg = 1718, oGirodelad = 1720, oReserv2 = 1721;
  static constexpr size_t kBackupPathLen = 1025;

  // Zeros, then the defaults of a new competition with this number.
  void SetDefaults(int32_t number);

  std::string Lnr() const { return str(oLnr, 2); }
  void setLnr(std::string_view v) { setStr(oLnr, 2, v); }
  std::string Arr() const { return str(oArr, 40); }
  void setArr(std::string_view v) { setStr(oArr, 40, v); }
  std::string Tvl() const { return str(oTvl, 40); }
  void setTvl(std::string_view v) { setStr(oTvl, 40, v); }
  int16_t inmCount() const { return get<int16_t>(oInmCount); }
  void setInmCount(int16_t v) { set(oInmCount, v); }
  int16_t lagCount() const { return get<int16_t>(oLagCount); }
  void setLagCount(int16_t v) { set(oLagCount, v); }
  int16_t RoundCount() const { return get<int16_t>(oRoundCount); }
  void setRoundCount(int16_t v) { set(oRoundCount, v); }
  int16_t GameCount0() const { return get<int16_t>(oGameCount0); }
  void setGameCount0(int16_t v) { set(oGameCount0, v); }
  int16_t gameCount() const { return get<int16_t>(oGameCount); }
  void setGameCount(int16_t v) { set(oGameCount, v); }
  std::string Typ() const { return str(oTyp, 30); }
  void setTyp(std::string_view v) { setStr(oTyp, 30, v); }
  // k = 1..4
  TAdress Kontakt(int k) const { return adressAt(kontaktOff(k)); }
  void setKontakt(int k, const TAdress& a) { setAdressAt(kontaktOff(k), a); }
  bool Lottad() const { return getBool(oLottad); }
  void setLottad(bool v) { setBool(oLottad, v); }
  Tgirotyp pgiromode() const { return static_cast<Tgirotyp>(bytes_[oPgiromode]); }
  void setPgiromode(Tgirotyp v) { bytes_[oPgiromode] = static_cast<unsigned char>(v); }
  bool girotom() const { return getBool(oGirotom); }
  void setGirotom(bool v) { setBool(oGirotom, v); }
  bool gemen() const { return getBool(oGemen); }
  void setGemen(bool v) { setBool(oGemen, v); }
  std::string BackupPath() const { return view().getCStr(oBackupPath, kBackupPathLen); }
  void setBackupPath(std::string_view v) { rec().setCStr(oBackupPath, kBackupPathLen, v); }
  std::string PGiroNr() const { return str(oPGiroNr, 32); }
  void setPGiroNr(std::string_view v) { setStr(oPGiroNr, 32, v); }
  std::string BGiroNr() const { return str(oBGiroNr, 32); }
  void setBGiroNr(std::string_view v) { setStr(oBGiroNr, 32, v); }
  std::string BetMottagare() const { return str(oBetMottagare, 32); }
  void setBetMottagare(std::string_view v) { setStr(oBetMottagare, 32, v); }
  int16_t giroavg() const { return get<int16_t>(oGiroavg); }
  void setGiroavg(int16_t v) { set(oGiroavg, v); }
  bool girodelad() const { return getBool(oGirodelad); }
  void setGirodelad(bool v) { setBool(oGirodelad, v); }

  // Texts marked "converted": OEM to ANSI after a read, ANSI to OEM (when enabled) before a write.
  void ConvertAfterRead();
  void ConvertBeforeWrite();

 private:
  static size_t kontaktOff(int k);
  template <typename F>
  void mapTexts(F f);
};

// Class record.
class KlassRec : public RecordBytes<562> {
 public:
  static constexpr size_t oLnr = 4, oBet = 7, oSegrPoints = 30, oSegrNdx = 32, oStartsnr = 36,
                          oLagCount = 38, oRoundCount = 40, oGameCount0 = 42, oGameCount = 44,
                          oPointsforwin = 46, oPointsforsame = 48, oReserv = 50;
  static constexpr int kKeyLen = 23;

  // Zeros, then the defaults of a new class: Lnr from the class file's FileLen, rounds from
  // the competition.
  void SetDefaults(int32_t classFileLen, int16_t roundCount);

  std::string Lnr() const { return str(oLnr, 2); }
  void setLnr(std::string_view v) { setStr(oLnr, 2, v); }
  std::string Bet() const { return str(oBet, 22); }
  void setBet(std::string_view v) { setStr(oBet, 22, v); }
  int16_t SegrPoints() const { return get<int16_t>(oSegrPoints); }
  void setSegrPoints(int16_t v) { set(oSegrPoints, v); }
  int32_t SegrNdx() const { return get<int32_t>(oSegrNdx); }
  void setSegrNdx(int32_t v) { set(oSegrNdx, v); }
  int16_t startsnr() const { return get<int16_t>(oStartsnr); }
  void setStartsnr(int16_t v) { set(oStartsnr, v); }
  int16_t lagCount() const { return get<int16_t>(oLagCount); }
  void setLagCount(int16_t v) { set(oLagCount, v); }
  int16_t RoundCount() const { return get<int16_t>(oRoundCount); }
  void setRoundCount(int16_t v) { set(oRoundCount, v); }
  int16_t GameCount0() const { return get<int16_t>(oGameCount0); }
  void setGameCount0(int16_t v) { set(oGameCount0, v); }
  int16_t gameCount() const { return get<int16_t>(oGameCount); }
  void setGameCount(int16_t v) { set(oGameCount, v); }
  int16_t pointsforwin() const { return get<int16_t>(oPointsforwin); }
  void setPointsforwin(int16_t v) { set(oPointsforwin, v); }
  int16_t pointsforsame() const { return get<int16_t>(oPointsforsame); }
  void setPointsforsame(int16_t v) { set(oPointsforsame, v); }

  std::string key() const { return Bet(); }
  void ConvertAfterRead();
  void ConvertBeforeWrite();
};

// Team record.
class KVRec : public RecordBytes<11665> {
 public:
  static constexpr size_t oKlubb = 4, oClassNdx = 35, oSnr = 39, oDNr = 44, oISNr = 46,
                          oPlats = 48, oNGames = 50, oNL = 52, oNV = 54, oNWon = 56, oNLost = 58,
                          oNSame = 60, oNPoints = 62, oRNr = 64, oPerson = 66, oEncounter = 4413,
                          oBL = 11147, oBV = 11149, oBPoints = 11151, oReserv = 11153;
  static constexpr int kKeyLen = 5;

  // Zeros, then the defaults of a new team: its number follows the team file's FileLen from
  // the class's first team number.
  void SetDefaults(int32_t teamFileLen, int16_t startsnr);

  std::string Klubb() const { return str(oKlubb, 30); }
  void setKlubb(std::string_view v) { setStr(oKlubb, 30, v); }
  int32_t ClassNdx() const { return get<int32_t>(oClassNdx); }
  void setClassNdx(int32_t v) { set(oClassNdx, v); }
  std::string Snr() const { return str(oSnr, 4); }
  void setSnr(std::string_view v) { setStr(oSnr, 4, v); }
  int16_t dNr() const { return get<int16_t>(oDNr); }
  void setDNr(int16_t v) { set(oDNr, v); }
  int16_t iSNr() const { return get<int16_t>(oISNr); }
  void setISNr(int16_t v) { set(oISNr, v); }
  int16_t Plats() const { return get<int16_t>(oPlats); }
  void setPlats(int16_t v) { set(oPlats, v); }
  int16_t nGames() const { return get<int16_t>(oNGames); }
  void setNGames(int16_t v) { set(oNGames, v); }
  int16_t nL() const { return get<int16_t>(oNL); }
  void setNL(int16_t v) { set(oNL, v); }
  int16_t nV() const { return get<int16_t>(oNV); }
  void setNV(int16_t v) { set(oNV, v); }
  int16_t nWon() const { return get<int16_t>(oNWon); }
  void setNWon(int16_t v) { set(oNWon, v); }
  int16_t nLost() const { return get<int16_t>(oNLost); }
  void setNLost(int16_t v) { set(oNLost, v); }
  int16_t nSame() const { return get<int16_t>(oNSame); }
  void setNSame(int16_t v) { set(oNSame, v); }
  int16_t nPoints() const { return get<int16_t>(oNPoints); }
  void setNPoints(int16_t v) { set(oNPoints, v); }
  int16_t RNr() const { return get<int16_t>(oRNr); }
  void setRNr(int16_t v) { set(oRNr, v); }
  // i = 0 (leader) .. 22
  TPerson Person(int i) const;
  void setPerson(int i, const TPerson& p);
  // i = 0 (header) .. 480
  TMatchSlot Encounter(int i) const { return slotAt(encounterOff(i)); }
  void setEncounter(int i, const TMatchSlot& s) { setSlotAt(encounterOff(i), s); }
  // Encounters in use: the header's Integer at offset 2.
  int32_t encounterCount() const { return get<int32_t>(oEncounter + 2); }
  void setEncounterCount(int32_t n) { set(oEncounter + 2, n); }
  int16_t bL() const { return get<int16_t>(oBL); }
  void setBL(int16_t v) { set(oBL, v); }
  int16_t bV() const { return get<int16_t>(oBV); }
  void setBV(int16_t v) { set(oBV, v); }
  int16_t bPoints() const { return get<int16_t>(oBPoints); }
  void setBPoints(int16_t v) { set(oBPoints, v); }

  std::string key() const { return Snr(); }
  void ConvertAfterRead();
  void ConvertBeforeWrite();

 private:
  static size_t personOff(int i);
  static size_t encounterOff(int i);
  template <typename F>
  void mapTexts(F f);
};

// Play-time record.
class GameRec : public RecordBytes<863> {
 public:
  static constexpr size_t oINr = 4, oDateTid = 6, oArena = 23, oChief = 56, oG = 113, oReserv = 351;
  static constexpr int kKeyLen = 17;

  // Zeros, then the defaults of a new play time: number from the play-time file's FileLen,
  // date and time as "YYYY-MM-DD hh:mm" (cut to 16).
  void SetDefaults(int32_t gameFileLen, std::string_view dateTime);

  int16_t iNr() const { return get<int16_t>(oINr); }
  void setINr(int16_t v) { set(oINr, v); }
  std::string DateTid() const { return str(oDateTid, 16); }
  void setDateTid(std::string_view v) { setStr(oDateTid, 16, v); }
  std::string Arena() const { return str(oArena, 32); }
  void setArena(std::string_view v) { setStr(oArena, 32, v); }
  std::string Chief() const { return str(oChief, 56); }
  void setChief(std::string_view v) { setStr(oChief, 56, v); }
  // i = 0 (header) .. 16
  TMatchSlot G(int i) const { return slotAt(gOff(i)); }
  void setG(int i, const TMatchSlot& s) { setSlotAt(gOff(i), s); }
  // Match slots in use: the header's SmallInt at offset 0.
  int16_t gCount() const { return get<int16_t>(oG); }
  void setGCount(int16_t n) { set(oG, n); }

  std::string key() const { return DateTid(); }
  void ConvertAfterRead();
  void ConvertBeforeWrite();

 private:
  static size_t gOff(int i);
  template <typename F>
  void mapTexts(F f);
};

// Whether a play time is a placeholder of the draw ("Ändrtid..."): a slot for matches that found
// no real play time, never a date.
bool IsPlaceholderTime(std::string_view dateTid);

// A name as printed when InfoRec.gemen is set: words capitalised, club abbreviations
// ("IF", "IFK", "KFUM", ...) in capitals. "tallby if" -> "Tallby IF".
std::string GemenName(std::string_view name);
inline std::string PrintedName(std::string_view name, bool gemen) {
  return gemen ? GemenName(name) : std::string(name);
}

// The address as the address memo shows it: lines joined by '\n', trailing empty lines left
// out; and back: trailing line breaks dropped, at most five lines, each cut to 22.
std::string AdressToMemo(const TAdress& a);
TAdress MemoToAdress(std::string_view memo);

}  // namespace ligora::league
