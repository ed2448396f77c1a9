/*
 * Tests the fixed byte layout of the four record types and the helpers that go with them. Each
 * field is checked by a probe. CheckProbes sets the field in a zeroed record, asserts that exactly
 * the probe's byte range became non-zero, and reads the value back. CheckTiling asserts that the
 * probes follow one another without gaps from byte 4 to a 512-byte reserve that ends the record.
 * The probe values have no zero byte, so every byte of a field must change. Further tests cover
 * out-of-range element setters, defaults, the no-score sentinel, text conversion on read, name
 * capitalization, placeholder times and address memos.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "common/Cp1252.h"
#include "league/Records.h"

namespace ligora::league {
namespace {

// One probe: a setter that must change exactly the bytes off..off+width-1 of a zeroed record,
// and a getter that must read the value back.
template <class R>
struct Probe {
  const char* name;
  // First byte of the range that the setter must own.
  size_t off;
  // Length of that range. For string fields it is the characters plus one more byte, which the
  // setter also makes non-zero.
  size_t width;
  // May be null for a probe that only CheckTiling uses.
  std::function<void(R&)> set;
  std::function<bool(const R&)> get;
};

template <class R>
void CheckProbes(const std::vector<Probe<R>>& probes) {
  // Each probe gets a freshly cleared record, so a stray write anywhere outside the range shows as
  // a non-zero byte.
  for (const auto& p : probes) {
    R r;
    r.clear();
    p.set(r);
    for (size_t i = 0; i < R::kSize; ++i) {
      const bool inField = i >= p.off && i < p.off + p.width;
      ASSERT_EQ(r.data()[i] != 0, inField) << p.name << " byte " << i;
    }
    EXPECT_TRUE(p.get(r)) << p.name;
  }
}

// The probes of the scalar fields also tile the record: consecutive, then the 512-byte reserve.
template <class R>
void CheckTiling(const std::vector<Probe<R>>& probes, size_t reserveOff) {
  // Byte 0 holds the 4-byte DataStatus, which is probed on its own and not counted in the tiling.
  size_t next = 4;  // after DataStatus
  for (const auto& p : probes) {
    EXPECT_EQ(p.off, next) << p.name;
    next = p.off + p.width;
  }
  // For example, KlassRec's last field ends at 50, and 50 + 512 = 562, its size.
  EXPECT_EQ(next, reserveOff);
  EXPECT_EQ(reserveOff + 512, R::kSize);
}

// String probes write 80 'A's, more than any STR field holds, so the getter also checks that the
// text is cut to n characters.
const std::string kText40(40, 'A');

// Both bytes of 0x1234 are non-zero. Likewise all four bytes of 0x12345678, true and 'A' are
// non-zero.
#define I16(R, get, Set, off) \
  Probe<R> { #get, off, 2, [](R& r) { r.set##Set(0x1234); }, [](const R& r) { return r.get() == 0x1234; } }
#define I32(R, get, Set, off)                                                     \
  Probe<R> {                                                                      \
    #get, off, 4, [](R& r) { r.set##Set(0x12345678); },                           \
        [](const R& r) { return r.get() == 0x12345678; }                          \
  }
#define BOOL(R, get, Set, off) \
  Probe<R> { #get, off, 1, [](R& r) { r.set##Set(true); }, [](const R& r) { return r.get(); } }
#define STR(R, get, Set, off, n)                                                         \
  Probe<R> {                                                                             \
    #get, off, (n) + 1, [](R& r) { r.set##Set(kText40 + kText40); },                     \
        [](const R& r) { return r.get() == std::string(n, 'A'); }                         \
  }

// Each line gets 30 'B's, but a line keeps 22 characters. That is why IsFullAdress expects 22, and
// why a TAdress is 5 × 23 = 115 bytes.
TAdress FullAdress() {
  TAdress a;
  for (auto& l : a.lines) l = std::string(30, 'B');
  return a;
}
bool IsFullAdress(const TAdress& a) {
  for (const auto& l : a.lines)
    if (l != std::string(22, 'B')) return false;
  return true;
}
// The five fields take 2+4+4+2+2 = 14 bytes, and none of those bytes is zero, the negative away
// value included.
const TMatchSlot kSlot{0x0102, 0x03040506, -0x0708090A, 0x0B0C, 0x0D0E};

// TPerson's 189 bytes hold the 115-byte address at 0, the email at 115 (41 bytes) and nr at 179;
// bytes 156..178 and 181..188 are reserved.
TEST(Records, Sizes) {
  EXPECT_EQ(InfoRec::kSize, 2233u);
  EXPECT_EQ(KlassRec::kSize, 562u);
  EXPECT_EQ(KVRec::kSize, 11665u);
  EXPECT_EQ(GameRec::kSize, 863u);
  EXPECT_EQ(TAdress::kSize, 115u);
  EXPECT_EQ(TMatchSlot::kSize, 14u);
  EXPECT_EQ(TPerson::kSize, 189u);
}

TEST(Records, InfoRecLayout) {
  using R = InfoRec;
  // Kontakt[1..4] spans 4 × 115 = 460 bytes from 130. BackupPath spans 594..1618, so PGiroNr
  // starts at 1619.
  std::vector<Probe<R>> fields = {
      STR(R, Lnr, Lnr, 4, 2),
      STR(R, Arr, Arr, 7, 40),
      STR(R, Tvl, Tvl, 48, 40),
      I16(R, inmCount, InmCount, 89),
      I16(R, lagCount, LagCount, 91),
      I16(R, RoundCount, RoundCount, 93),
      I16(R, GameCount0, GameCount0, 95),
      I16(R, gameCount, GameCount, 97),
      STR(R, Typ, Typ, 99, 30),
      {"Kontakt[1..4]", 130, 460,
       [](R& r) {
         for (int k = 1; k <= 4; ++k) r.setKontakt(k, FullAdress());
       },
       [](const R& r) { return IsFullAdress(r.Kontakt(1)) && IsFullAdress(r.Kontakt(4)); }},
      BOOL(R, Lottad, Lottad, 590),
      {"pgiromode", 591, 1, [](R& r) { r.setPgiromode(Tgirotyp::bankgiro1); },
       [](const R& r) { return r.pgiromode() == Tgirotyp::bankgiro1; }},
      BOOL(R, girotom, Girotom, 592),
      BOOL(R, gemen, Gemen, 593),
      {"BackupPath", 594, 1025, [](R& r) { r.setBackupPath(std::string(1024, 'p')); },
       [](const R& r) { return r.BackupPath() == std::string(1024, 'p'); }},
      STR(R, PGiroNr, PGiroNr, 1619, 32),
      STR(R, BGiroNr, BGiroNr, 1652, 32),
      STR(R, BetMottagare, BetMottagare, 1685, 32),
      I16(R, giroavg, Giroavg, 1718),
      BOOL(R, girodelad, Girodelad, 1720),
  };
  // BackupPath's terminator stays zero: probe its text part only.
  fields[14].width = 1024;
  CheckProbes(fields);
  fields[14].width = 1025;
  CheckTiling(fields, 1721);
  // Kontakt(k) starts at 130 + (k − 1) × 115; for k = 2 that is 245.
  CheckProbes<R>({I32(R, DataStatus, DataStatus, 0),
                  {"Kontakt[2]", 245, 115, [](R& r) { r.setKontakt(2, FullAdress()); },
                   [](const R& r) { return IsFullAdress(r.Kontakt(2)); }}});
}

TEST(Records, KlassRecLayout) {
  using R = KlassRec;
  std::vector<Probe<R>> fields = {
      STR(R, Lnr, Lnr, 4, 2),
      STR(R, Bet, Bet, 7, 22),
      I16(R, SegrPoints, SegrPoints, 30),
      I32(R, SegrNdx, SegrNdx, 32),
      I16(R, startsnr, Startsnr, 36),
      I16(R, lagCount, LagCount, 38),
      I16(R, RoundCount, RoundCount, 40),
      I16(R, GameCount0, GameCount0, 42),
      I16(R, gameCount, GameCount, 44),
      I16(R, pointsforwin, Pointsforwin, 46),
      I16(R, pointsforsame, Pointsforsame, 48),
  };
  CheckProbes(fields);
  CheckTiling(fields, 50);
}

TEST(Records, KVRecLayout) {
  using R = KVRec;
  // Person has 23 elements of 189 bytes (4347 from 66) and Encounter has 481 elements of 14 bytes
  // (6734 from 4413), which ends at 11147.
  std::vector<Probe<R>> fields = {
      STR(R, Klubb, Klubb, 4, 30),
      I32(R, ClassNdx, ClassNdx, 35),
      STR(R, Snr, Snr, 39, 4),
      I16(R, dNr, DNr, 44),
      I16(R, iSNr, ISNr, 46),
      I16(R, Plats, Plats, 48),
      I16(R, nGames, NGames, 50),
      I16(R, nL, NL, 52),
      I16(R, nV, NV, 54),
      I16(R, nWon, NWon, 56),
      I16(R, nLost, NLost, 58),
      I16(R, nSame, NSame, 60),
      I16(R, nPoints, NPoints, 62),
      I16(R, RNr, RNr, 64),
      {"Person[0..22]", 66, 4347, nullptr, nullptr},
      {"Encounter[0..480]", 4413, 6734,
       [](R& r) {
         for (int i = 0; i <= 480; ++i) r.setEncounter(i, kSlot);
       },
       [](const R& r) { return r.Encounter(0) == kSlot && r.Encounter(480) == kSlot; }},
      I16(R, bL, BL, 11147),
      I16(R, bV, BV, 11149),
      I16(R, bPoints, BPoints, 11151),
  };
  // The Person probe has no setter and is used for tiling only; it is removed before CheckProbes.
  // Its reserved bytes stay zero, so it could not pass as one range anyway.
  CheckTiling(fields, 11153);
  fields.erase(fields.begin() + 14);
  CheckProbes(fields);

  // Person elements: address, e-mail and number; the reserved parts stay untouched.
  TPerson p{FullAdress(), std::string(50, 'e'), 0x1122};
  for (int i : {0, 1, 22}) {
    // Element i starts at 66 + 189 × i; for i = 22 that is 4224.
    const size_t base = 66 + 189 * static_cast<size_t>(i);
    CheckProbes<R>({
        {"Person.adress", base, 115,
         [&](R& r) { r.setPerson(i, {FullAdress(), "", 0}); },
         [&](const R& r) { return IsFullAdress(r.Person(i).adress); }},
        {"Person.email", base + 115, 41, [&](R& r) { r.setPerson(i, {{}, p.email, 0}); },
         [&](const R& r) { return r.Person(i).email == std::string(40, 'e'); }},
        {"Person.nr", base + 179, 2, [&](R& r) { r.setPerson(i, {{}, "", 0x1122}); },
         [&](const R& r) { return r.Person(i).nr == 0x1122; }},
    });
  }
  // The encounter count is stored in element 0's home field, at 4413 + 2, and is read back through
  // Encounter(0).first. Element 480 starts at 4413 + 6720 = 11133.
  CheckProbes<R>({{"Encounter header count", 4415, 4, [](R& r) { r.setEncounterCount(0x01020304); },
                   [](const R& r) { return r.Encounter(0).first == 0x01020304; }},
                  {"Encounter[480]", 4413 + 480 * 14, 14, [](R& r) { r.setEncounter(480, kSlot); },
                   [](const R& r) { return r.Encounter(480) == kSlot; }}});
}

TEST(Records, GameRecLayout) {
  using R = GameRec;
  // Widths: DateTid 6 + 17 = 23, Arena 23 + 33 = 56, Chief 56 + 57 = 113, and 17 slots × 14 = 238,
  // ending at 351.
  std::vector<Probe<R>> fields = {
      I16(R, iNr, INr, 4),
      STR(R, DateTid, DateTid, 6, 16),
      STR(R, Arena, Arena, 23, 32),
      STR(R, Chief, Chief, 56, 56),
      {"G[0..16]", 113, 238,
       [](R& r) {
         for (int i = 0; i <= 16; ++i) r.setG(i, kSlot);
       },
       [](const R& r) { return r.G(0) == kSlot && r.G(16) == kSlot; }},
  };
  // Chief is longer than the 80-character probe text; give it its own.
  fields[3] = {"Chief", 56, 57, [](R& r) { r.setChief(std::string(60, 'C')); },
               [](const R& r) { return r.Chief() == std::string(56, 'C'); }};
  CheckProbes(fields);
  CheckTiling(fields, 351);
  // The slot count is element 0's nr field at 113. Slot 1 starts at 113 + 14 = 127.
  CheckProbes<R>({{"G header count", 113, 2, [](R& r) { r.setGCount(0x0102); },
                   [](const R& r) { return r.G(0).nr == 0x0102; }},
                  {"G[1] match slot fields", 127, 14, [](R& r) { r.setG(1, kSlot); },
                   [](const R& r) {
                     // With kSlot, nr 0x0102 gives bytes 02 01, the home value's low byte 06 is at
                     // b[2] and its high byte 03 at b[5], and the away score's high byte 0D is at
                     // b[13].
                     const unsigned char* b = r.data() + 127;
                     // nr, home, away, home score, away score, little-endian.
                     return b[0] == 0x02 && b[1] == 0x01 && b[2] == 0x06 && b[5] == 0x03 &&
                            r.G(1).second == -0x0708090A && b[10] == 0x0C && b[13] == 0x0D;
                   }}});
}

// Person 23, Encounter −1 and 481, and Kontakt 0 and 5 are all outside their ranges. The setters
// must write nothing, and the getters return empty values.
TEST(Records, OutOfRangeElementsNeverTouchNeighbours) {
  KVRec r;
  r.clear();
  r.setPerson(23, {FullAdress(), "x", 1});
  r.setEncounter(-1, kSlot);
  r.setEncounter(481, kSlot);
  InfoRec info;
  info.clear();
  info.setKontakt(0, FullAdress());
  info.setKontakt(5, FullAdress());
  for (size_t i = 0; i < KVRec::kSize; ++i) ASSERT_EQ(r.data()[i], 0) << i;
  for (size_t i = 0; i < InfoRec::kSize; ++i) ASSERT_EQ(info.data()[i], 0) << i;
  EXPECT_EQ(r.Person(23), TPerson{});
  EXPECT_EQ(info.Kontakt(5), TAdress{});
}

TEST(Records, DefaultsOfNewRecords) {
  InfoRec info;
  info.data()[2000] = 0xFF;  // defaults start from zeros
  info.SetDefaults(3);
  EXPECT_EQ(info.DataStatus(), 0);
  EXPECT_EQ(info.Lnr(), "03");
  EXPECT_EQ(info.RoundCount(), 2);
  EXPECT_TRUE(info.gemen());
  EXPECT_FALSE(info.Lottad());
  EXPECT_EQ(info.pgiromode(), Tgirotyp::plusgiro);
  EXPECT_EQ(info.PGiroNr(), kExamplePlusgiro);
  EXPECT_EQ(info.BGiroNr(), "");
  EXPECT_EQ(info.BetMottagare(), "Tallby-Korpen");
  EXPECT_EQ(info.giroavg(), 600);
  for (size_t i = InfoRec::oReserv2; i < InfoRec::kSize; ++i) ASSERT_EQ(info.data()[i], 0);

  KlassRec k;
  // Record number 4 becomes Lnr "04", and 3 is the round count.
  k.SetDefaults(4, 3);
  EXPECT_EQ(k.Lnr(), "04");
  EXPECT_EQ(k.Bet(), "XXX");
  EXPECT_EQ(k.SegrPoints(), 9999);
  EXPECT_EQ(k.startsnr(), 1);
  EXPECT_EQ(k.RoundCount(), 3);
  EXPECT_EQ(k.pointsforwin(), 2);
  EXPECT_EQ(k.pointsforsame(), 1);
  EXPECT_EQ(k.lagCount(), 0);

  KVRec t;
  t.SetDefaults(1, 1);  // empty team file, class starting at 1
  EXPECT_EQ(t.iSNr(), 1);
  EXPECT_EQ(t.Snr(), "0001");
  // The default holds three 0x99 bytes, which the read conversion below turns into "ÖÖÖ".
  EXPECT_EQ(t.Klubb(), "\x99\x99\x99");
  EXPECT_EQ(t.nPoints(), kNoScore);
  for (int i = 0; i <= 22; ++i) ASSERT_EQ(t.Person(i).nr, i);
  for (int i = 0; i <= 480; ++i) ASSERT_EQ(t.Encounter(i), (TMatchSlot{0, 0, 0, kNoScore, kNoScore}));
  // iSNr is first + second − 1: 1 + 1 − 1 = 1 and 12 + 101 − 1 = 112. Snr is that number as four
  // zero-padded digits.
  t.SetDefaults(12, 101);
  EXPECT_EQ(t.iSNr(), 112);
  EXPECT_EQ(t.Snr(), "0112");
  t.ConvertAfterRead();
  EXPECT_EQ(cp1252ToUtf8(t.Klubb()), "ÖÖÖ");

  GameRec g;
  // The time is cut to 16 characters, which drops the seconds.
  g.SetDefaults(7, "2024-04-16 19:30:12");
  EXPECT_EQ(g.iNr(), 7);
  EXPECT_EQ(g.DateTid(), "2024-04-16 19:30");
  EXPECT_EQ(g.gCount(), 0);
  for (int i = 0; i <= 16; ++i) ASSERT_EQ(g.G(i), (TMatchSlot{0, 0, 0, kNoScore, kNoScore}));
  for (size_t i = GameRec::oReserv; i < GameRec::kSize; ++i) ASSERT_EQ(g.data()[i], 0);
}

// Both kNoScore and 9999 count as no result, while real scores such as 9998 and 0 do not.
TEST(Records, ScoreSentinel) {
  EXPECT_TRUE(IsNoResult(kNoScore));
  EXPECT_TRUE(IsNoResult(9999));
  EXPECT_FALSE(IsNoResult(9998));
  EXPECT_FALSE(IsNoResult(0));
}

TEST(Records, OemTextsAreConvertedOnRead) {
  const std::string oemO = "\x94";  // cp850 ö
  InfoRec info;
  info.SetDefaults(1);
  info.setTvl("Tallby m" + oemO + "te");
  info.setArr(ansi("Åkers IF"));
  TAdress a;
  a.lines[2] = "V" + std::string("\x84") + "gen 1";  // cp850 ä
  info.setKontakt(3, a);
  info.ConvertAfterRead();
  EXPECT_EQ(cp1252ToUtf8(info.Tvl()), "Tallby möte");
  EXPECT_EQ(cp1252ToUtf8(info.Arr()), "Åkers IF");  // only ANSI letters: unchanged
  EXPECT_EQ(cp1252ToUtf8(info.Kontakt(3).lines[2]), "Vägen 1");

  KlassRec k;
  k.SetDefaults(1, 2);
  k.setBet("Herr" + oemO);
  k.ConvertAfterRead();
  EXPECT_EQ(cp1252ToUtf8(k.Bet()), "Herrö");

  KVRec t;
  t.SetDefaults(1, 1);
  TPerson p = t.Person(22);
  p.adress.lines[0] = "Str" + oemO + "m";
  t.setPerson(22, p);
  t.ConvertAfterRead();
  EXPECT_EQ(cp1252ToUtf8(t.Person(22).adress.lines[0]), "Ström");

  GameRec g;
  g.SetDefaults(1, "2024-01-01 10:00");
  g.setArena("Hall " + oemO);
  g.setChief(oemO);
  g.ConvertAfterRead();
  EXPECT_EQ(cp1252ToUtf8(g.Arena()), "Hall ö");
  EXPECT_EQ(cp1252ToUtf8(g.Chief()), "ö");

  // The storage conversion is off: writing leaves the texts as they are.
  InfoRec before = info;
  info.ConvertBeforeWrite();
  EXPECT_EQ(info, before);
}

// Each word gets an initial capital and lower case after it. A letter after '-', '/' or '.' also
// starts a word. Words that match an abbreviation are written in capitals, and runs of blanks are
// kept.
TEST(Records, GemenName) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"tallby if", "Tallby IF"},
      {"TALLBY IF", "Tallby IF"},
      {"ifk göteborg", "IFK Göteborg"},
      {"åkers bk-2/lag.a", "Åkers Bk-2/Lag.A"},
      {"sk sk if", "SK SK IF"},
      {"kfum-is, ok", "Kfum-Is, OK"},  // abbreviations count between blanks only
      {"tallby iff", "Tallby Iff"},
      {"", ""},
      {"  if  ", "  IF  "},
  };
  for (const auto& c : cases) EXPECT_EQ(cp1252ToUtf8(GemenName(ansi(c.in))), c.out) << c.in;
  // With false, PrintedName returns the name unchanged.
  EXPECT_EQ(PrintedName("tallby if", false), "tallby if");
}

// A time counts as a placeholder if it starts with "Ändrtid" in any case; digits after it are
// optional.
TEST(Records, PlaceholderTimesOfTheDraw) {
  EXPECT_TRUE(IsPlaceholderTime(ansi("Ändrtid007")));
  EXPECT_TRUE(IsPlaceholderTime(ansi("ÄNDRTID007")));
  EXPECT_TRUE(IsPlaceholderTime(ansi("ändrtid")));
  EXPECT_FALSE(IsPlaceholderTime("2024-09-02 19:00"));
  EXPECT_FALSE(IsPlaceholderTime(""));
}

// AdressToMemo joins the lines up to the last non-empty one with "\n". MemoToAdress drops '\r',
// keeps the first five lines and cuts each to 22 characters.
TEST(Records, AddressMemo) {
  TAdress a;
  a.lines = {"Anna", "Gatan 1", "", "", ""};
  EXPECT_EQ(AdressToMemo(a), "Anna\nGatan 1");
  a.lines = {"", "", "", "", "x"};
  EXPECT_EQ(AdressToMemo(a), "\n\n\n\nx");
  EXPECT_EQ(AdressToMemo(TAdress{}), "");

  TAdress b = MemoToAdress("Anna\r\nGatan 1\n\n");
  EXPECT_EQ(b.lines, (std::array<std::string, 5>{"Anna", "Gatan 1", "", "", ""}));
  b = MemoToAdress("1\n2\n3\n4\n5\n6\n" + std::string(30, 'z'));
  EXPECT_EQ(b.lines, (std::array<std::string, 5>{"1", "2", "3", "4", "5"}));
  b = MemoToAdress(std::string(30, 'z') + "\n\nc");
  EXPECT_EQ(b.lines, (std::array<std::string, 5>{std::string(22, 'z'), "", "c", "", ""}));
  EXPECT_EQ(MemoToAdress(""), TAdress{});
}

}  // namespace
}  // namespace ligora::league
