/*
 * Implements the record accessors that need more than one field. Every array element's offset goes
 * through elementOff, and the address and slot helpers return an empty value, or skip the write,
 * when an index is out of range. Each record's ConvertAfterRead and ConvertBeforeWrite share one
 * mapTexts, which runs a code-page conversion over the record's text fields. The name and memo
 * helpers reshape text for printing and editing, and the explicit instantiations at the end
 * compile RecordBytes for the four record sizes.
 */
#include "league/Records.h"

#include "common/Cp1252.h"
#include "common/TextUtils.h"

namespace ligora::league {
namespace {

// Sentinel offset; no real offset reaches it, since the largest record is 11665 bytes.
constexpr size_t kNoOffset = static_cast<size_t>(-1);

// Offset of element i of an array at base, or kNoOffset when i is outside first..last: an
// index taken from a damaged record must never reach a neighbouring field.
size_t elementOff(size_t base, size_t width, int i, int first, int last) {
  if (i < first || i > last) return kNoOffset;
  // Example: kontaktOff(2) gives 130 + (2 - 1) * 115 = 245.
  return base + static_cast<size_t>(i - first) * width;
}

constexpr std::string_view kClubAbbreviations[] = {
    "OK", "GOIF", "IF", "IS", "IK", "AIS", "SOK", "SOIK", "AIF", "SOIK", "AIK", "BK", "SF", "OC",
    "GIF", "IFK", "SK", "FK", "OLG", "OL", "IL", "OLV", "OS", "OF", "KFUM", "IBK", "IBF"};

bool isWordSeparator(char c) { return c == ' ' || c == ',' || c == '-' || c == '.' || c == '/'; }

}  // namespace

template <size_t N>
TAdress RecordBytes<N>::adressAt(size_t off) const {
  TAdress a;
  // An out-of-range index reads as five empty lines rather than failing.
  if (off == kNoOffset) return a;
  // Line i starts at off + i * 23, a 22-character text plus its length byte.
  for (size_t i = 0; i < 5; ++i) a.lines[i] = str(off + i * 23, TAdress::kLineLen);
  return a;
}

template <size_t N>
void RecordBytes<N>::setAdressAt(size_t off, const TAdress& a) {
  if (off == kNoOffset) return;
  for (size_t i = 0; i < 5; ++i) setStr(off + i * 23, TAdress::kLineLen, a.lines[i]);
}

template <size_t N>
TMatchSlot RecordBytes<N>::slotAt(size_t off) const {
  TMatchSlot s;
  if (off == kNoOffset) return s;
  // Field offsets 0, 2, 6, 10 and 12 follow the 14-byte match-slot layout.
  s.nr = get<int16_t>(off);
  s.first = get<int32_t>(off + 2);
  s.second = get<int32_t>(off + 6);
  s.score1 = get<int16_t>(off + 10);
  s.score2 = get<int16_t>(off + 12);
  return s;
}

template <size_t N>
void RecordBytes<N>::setSlotAt(size_t off, const TMatchSlot& s) {
  if (off == kNoOffset) return;
  set(off, s.nr);
  set(off + 2, s.first);
  set(off + 6, s.second);
  set(off + 10, s.score1);
  set(off + 12, s.score2);
}

// ---- InfoRec

size_t InfoRec::kontaktOff(int k) { return elementOff(oKontakt, TAdress::kSize, k, 1, 4); }

void InfoRec::SetDefaults(int32_t number) {
  clear();
  setLnr(IntToStrZ(number, 2));
  setRoundCount(2);
  setGemen(true);
  setPGiroNr(kExamplePlusgiro);
  setBetMottagare("Tallby-Korpen");
  setGiroavg(600);
}

template <typename F>
void InfoRec::mapTexts(F f) {
  setArr(f(Arr()));
  setTvl(f(Tvl()));
  setTyp(f(Typ()));
  // k runs over 1..4, the range kontaktOff accepts.
  for (int k = 1; k <= 4; ++k) {
    TAdress a = Kontakt(k);
    for (auto& line : a.lines) line = f(line);
    setKontakt(k, a);
  }
}

void InfoRec::ConvertAfterRead() { mapTexts([](const std::string& s) { return OemToAnsiIfNeeded(s); }); }
void InfoRec::ConvertBeforeWrite() { mapTexts([](const std::string& s) { return AnsiToOemIfEnabled(s); }); }

// ---- KlassRec

void KlassRec::SetDefaults(int32_t classFileLen, int16_t roundCount) {
  clear();
  setLnr(IntToStrZ(classFileLen, 2));
  setBet("XXX");
  setSegrPoints(9999);
  setStartsnr(1);
  setRoundCount(roundCount);
  setPointsforwin(2);
  setPointsforsame(1);
}

void KlassRec::ConvertAfterRead() { setBet(OemToAnsiIfNeeded(Bet())); }
void KlassRec::ConvertBeforeWrite() { setBet(AnsiToOemIfEnabled(Bet())); }

// ---- KVRec

size_t KVRec::personOff(int i) { return elementOff(oPerson, TPerson::kSize, i, 0, kMaxPersons); }
size_t KVRec::encounterOff(int i) {
  return elementOff(oEncounter, TMatchSlot::kSize, i, 0, kMaxEncounters);
}

void KVRec::SetDefaults(int32_t teamFileLen, int16_t startsnr) {
  clear();
  setKlubb("\x99\x99\x99");  // OEM "ÖÖÖ": read back converted
  // The team number counts on from the class's first number. Example: teamFileLen 3 and startsnr
  // 101 give 103, stored both as iSNr and as the four-character key Snr.
  int32_t number = teamFileLen + startsnr - 1;
  setISNr(static_cast<int16_t>(number));
  setSnr(IntToStrZ(number, 4));
  setNPoints(kNoScore);
  // Only each person's number at offset 179 is set, 0 for the leader up to 22, and the rest of the
  // element stays zero.
  for (int i = 0; i <= kMaxPersons; ++i) set(personOff(i) + 179, static_cast<int16_t>(i));
  // Element 0 is cleared as well, so the header's encounter count starts at 0. Every real slot
  // starts with both scores at kNoScore.
  for (int i = 0; i <= kMaxEncounters; ++i) setEncounter(i, TMatchSlot{});
}

TPerson KVRec::Person(int i) const {
  TPerson p;
  size_t off = personOff(i);
  if (off == kNoOffset) return p;
  p.adress = adressAt(off);
  // The e-mail follows the 115-byte address. The reserved bytes after it are neither read nor
  // written.
  p.email = str(off + 115, 40);
  p.nr = get<int16_t>(off + 179);
  return p;
}

void KVRec::setPerson(int i, const TPerson& p) {
  size_t off = personOff(i);
  if (off == kNoOffset) return;
  setAdressAt(off, p.adress);
  setStr(off + 115, 40, p.email);
  set(off + 179, p.nr);
}

template <typename F>
void KVRec::mapTexts(F f) {
  setKlubb(f(Klubb()));
  setSnr(f(Snr()));
  // Only the address lines are converted; e-mail and person number pass through unchanged.
  for (int i = 0; i <= kMaxPersons; ++i) {
    size_t off = personOff(i);
    TAdress a = adressAt(off);
    for (auto& line : a.lines) line = f(line);
    setAdressAt(off, a);
  }
}

void KVRec::ConvertAfterRead() { mapTexts([](const std::string& s) { return OemToAnsiIfNeeded(s); }); }
void KVRec::ConvertBeforeWrite() { mapTexts([](const std::string& s) { return AnsiToOemIfEnabled(s); }); }

// ---- GameRec

size_t GameRec::gOff(int i) { return elementOff(oG, TMatchSlot::kSize, i, 0, kMaxGamesPerTime); }

void GameRec::SetDefaults(int32_t gameFileLen, std::string_view dateTime) {
  clear();
  setINr(static_cast<int16_t>(gameFileLen));
  // The text is cut to 16 before it is stored, matching the 16-character DateTid field.
  setDateTid(dateTime.substr(0, 16));
  for (int i = 0; i <= kMaxGamesPerTime; ++i) setG(i, TMatchSlot{});
}

template <typename F>
void GameRec::mapTexts(F f) {
  setDateTid(f(DateTid()));
  setArena(f(Arena()));
  setChief(f(Chief()));
}

void GameRec::ConvertAfterRead() { mapTexts([](const std::string& s) { return OemToAnsiIfNeeded(s); }); }
void GameRec::ConvertBeforeWrite() { mapTexts([](const std::string& s) { return AnsiToOemIfEnabled(s); }); }

// ---- Names and addresses

bool IsPlaceholderTime(std::string_view dateTid) {
  // Both sides are upper-cased, so the marker is found in any casing and at any position.
  return UpperSwe(dateTid).find(ansi("ÄNDRTID")) != std::string::npos;
}

std::string GemenName(std::string_view name) {
  std::string upper = UpperSwe(name);
  std::string out;
  out.reserve(upper.size() + 2);
  bool wordStart = true;
  // The first letter after a space, comma, hyphen, dot or slash stays upper case, and the other
  // letters are lowered.
  for (char c : upper) {
    if (isWordSeparator(c)) {
      out += c;
      wordStart = true;
    } else if (wordStart) {
      out += c;
      wordStart = false;
    } else {
      out += LowerSwe(std::string_view(&c, 1));
    }
  }
  // Padding with spaces lets an abbreviation at the start or end match as a whole word. Example:
  // "tallby if" becomes " Tallby If ", where " IF " is found at 7 and written back in capitals.
  out = " " + out + " ";
  const std::string folded = UpperSwe(out);
  for (std::string_view abbr : kClubAbbreviations) {
    const std::string word = " " + std::string(abbr) + " ";
    // Each replacement has the same length as the text it replaces, so the positions found in
    // folded stay valid in out.
    for (size_t pos = folded.find(word); pos != std::string::npos; pos = folded.find(word, pos + 1))
      out.replace(pos, word.size(), word);
  }
  return out.substr(1, out.size() - 2);
}

std::string AdressToMemo(const TAdress& a) {
  size_t used = a.lines.size();
  while (used > 0 && a.lines[used - 1].empty()) --used;
  std::string memo;
  for (size_t i = 0; i < used; ++i) {
    if (i) memo += '\n';
    memo += a.lines[i];
  }
  return memo;
}

TAdress MemoToAdress(std::string_view memo) {
  while (!memo.empty() && (memo.back() == '\n' || memo.back() == '\r')) memo.remove_suffix(1);
  TAdress a;
  size_t line = 0;
  size_t start = 0;
  // start may equal memo.size(), so text ending in '\n' after the strip still yields its last
  // line. Lines beyond the fifth are ignored.
  while (line < a.lines.size() && start <= memo.size()) {
    size_t end = memo.find('\n', start);
    std::string_view text = memo.substr(start, end == std::string_view::npos ? memo.size() - start : end - start);
    // Handles CRLF line ends inside the memo.
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    a.lines[line++] = Cut(text, TAdress::kLineLen);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return a;
}

// The template members are defined only in this file, so each record size is instantiated here.
template class RecordBytes<InfoRec::kSize>;
template class RecordBytes<KlassRec::kSize>;
template class RecordBytes<KVRec::kSize>;
template class RecordBytes<GameRec::kSize>;

}  // namespace ligora::league
