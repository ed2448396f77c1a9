// Export followed by import: a league exported kind by kind and imported into an empty data
// directory comes back field by field. What legitimately differs: record and match numbers
// (compared through team numbers and play-time keys here), and what the format does not carry
// (gemen, girodelad, BackupPath; a fifth address line other than the e-mail address in
// capitals, as the team form keeps it); besides, a fee that is not a whole number of kronor
// cannot be stored at all, RoundCount 0 comes back as 1 and giro texts are cut to 30
// characters. Members' e-mail addresses come back: the mailings need them next season.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

#include "common/TextUtils.h"
#include "exchange/ImportEnv.h"
#include "exchange/LeagueExport.h"
#include "league/MatchSlots.h"
#include "support/store/MemFileSystem.h"

namespace ligora::exchange::test {
namespace {

using league::FileKind;

constexpr char kSource[] =
    "*Lag\n1,Tallby IF,DIV 1,3,2,5,7\n*#0,Anna Lind,Byv. 2,Tallby,0611-123,Anna.Lind@Example.se\n"
    "*#4,Bo Ek\n*#5,,,,,Bara.Epost@Example.se\n"
    "2,IFK Öster,DIV 1\n3,Bolaget,DIV 1\n101,Damlaget,DAMER,1\n102,Tjejerna,DAMER\n"
    "*Speldag\n2024-10-01 19:00,Anna Lind,Tallbyhallen\n*!1-2=3-1,101-102=0-0\n"
    "2024-10-08 19:00,,Sporthallen\n*!2-3,3-1=2-2\n2024-10-15 19:00,Bo\n*!2-1\n*Lottad\n";

// A team's matches with record numbers replaced by team numbers and play-time keys.
using Match = std::tuple<int, std::string, int, int>;  // opponent (negative away), time, scores
std::multiset<Match> Matches(ImportEnv& im, const league::KVRec& t) {
  const auto teams = league::LiveRecords<league::KVRec>(im.league.db, FileKind::KV);
  const auto games = league::LiveRecords<league::GameRec>(im.league.db, FileKind::Game);
  std::multiset<Match> out;
  for (int i = 1; i <= t.encounterCount(); ++i) {
    const league::TMatchSlot e = t.Encounter(i);
    const int opp = teams.at(std::abs(e.first)).iSNr();
    out.insert({e.first < 0 ? -opp : opp, games.at(e.second).DateTid(), e.score1, e.score2});
  }
  return out;
}

std::string ClassName(ImportEnv& im, const league::KVRec& t) {
  return league::LiveRecords<league::KlassRec>(im.league.db, FileKind::Klass)
      .at(t.ClassNdx())
      .Bet();
}

// A slot with team numbers in place of record numbers.
std::tuple<int, int, int, int> SlotOf(ImportEnv& im, const league::TMatchSlot& s) {
  const auto teams = league::LiveRecords<league::KVRec>(im.league.db, FileKind::KV);
  return {teams.at(s.first).iSNr(), teams.at(s.second).iSNr(), s.score1, s.score2};
}

TEST(ImportRoundTrip, ExportThenImportKeepsTheLeague) {
  store::MemFileSystem mem;
  ImportEnv a(mem, "/a");
  a.start();
  ASSERT_TRUE(a.Import(std::string(kBaseLeague) + kSource)) << a.reason;
  league::InfoRec& i = a.league.db.info();
  i.setGiroavg(650);
  i.setGirotom(true);
  i.setPgiromode(league::Tgirotyp::bankgiro1);
  i.setPGiroNr("12 34 56-6");
  i.setTyp("badminton");
  league::TAdress k;
  k.lines = {ansi("Åsa Berg"), "Storgatan 1", "123 45 Tallby", "070-111", ""};
  i.setKontakt(2, k);
  i.setRoundCount(3);
  ASSERT_TRUE(a.league.db.SaveCompetition(1));
  // An address typed in the team form: its case kept, in capitals as the fifth line.
  {
    int32_t r = 0;
    ASSERT_TRUE(a.league.db.FindKV(league::kFindKey, "0002", r));
    league::TPerson p = a.league.db.kv().Person(0);
    p.adress.lines[0] = ansi("ÖRJAN ÖST");
    p.email = "Orjan.Ost@Example.se";
    p.adress.lines[4] = "ORJAN.OST@EXAMPLE.SE";
    a.league.db.kv().setPerson(0, p);
    ASSERT_TRUE(a.league.db.UpdateKV());
  }
  ASSERT_EQ(a.Breaches(), std::vector<std::string>{});

  const textfile::IxportEnv env = a.env();
  std::vector<std::string> files;
  for (const ExportCommand& c : kExportCommands) {
    if (c.kind == ExportKind::Spelmoten) continue;  // "resultat" carries the same and more
    files.push_back(std::string("/exp/") + c.name + ".kvw");
    ASSERT_TRUE(ExportLeagueToFile(a.league.db, env, c.kind, files.back()));
  }

  ImportEnv b(mem, "/b");
  b.start();
  std::vector<std::string> refused;
  const auto order = ImportOrder(mem, files, refused);
  ASSERT_TRUE(refused.empty());
  LeagueImport imp(b.league.db, b.env(), b.log);
  for (size_t f = 0; f < order.size(); ++f)
    ASSERT_TRUE(imp.ImportFile(order[f], int(f + 1), int(order.size())))
        << order[f] << imp.endReason();
  ASSERT_EQ(b.Breaches(), std::vector<std::string>{});

  const league::InfoRec& x = a.league.db.info();
  const league::InfoRec& y = b.league.db.info();
  EXPECT_EQ(y.Arr(), x.Arr());
  EXPECT_EQ(y.Tvl(), x.Tvl());
  EXPECT_EQ(y.Typ(), x.Typ());
  EXPECT_EQ(y.RoundCount(), 3);
  EXPECT_EQ(y.giroavg(), 650);
  EXPECT_TRUE(y.girotom());
  EXPECT_EQ(y.pgiromode(), league::Tgirotyp::bankgiro1);
  EXPECT_EQ(y.PGiroNr(), x.PGiroNr());
  EXPECT_EQ(y.BGiroNr(), x.BGiroNr());
  EXPECT_EQ(y.BetMottagare(), x.BetMottagare());
  for (int c = 1; c <= 4; ++c) EXPECT_EQ(y.Kontakt(c), x.Kontakt(c)) << c;
  EXPECT_EQ(y.Lottad(), x.Lottad());
  EXPECT_EQ(y.lagCount(), x.lagCount());
  EXPECT_EQ(y.GameCount0(), x.GameCount0());
  EXPECT_EQ(y.gameCount(), x.gameCount());
  EXPECT_EQ(y.inmCount(), x.inmCount());

  for (const char* name : {"DIV 1", "DAMER"}) {
    SCOPED_TRACE(name);
    auto fields = [](const league::KlassRec& k) {
      return std::make_tuple(k.RoundCount(), k.pointsforwin(), k.pointsforsame(), k.startsnr(),
                             k.lagCount(), k.GameCount0(), k.gameCount(), k.SegrPoints());
    };
    EXPECT_EQ(fields(b.Class(name)), fields(a.Class(name)));
  }
  const auto teamsA = league::LiveRecords<league::KVRec>(a.league.db, FileKind::KV);
  ASSERT_EQ(teamsA.size(), 5u);
  for (const auto& [ref, t] : teamsA) {
    SCOPED_TRACE(t.iSNr());
    const league::KVRec u = b.Team(t.iSNr());
    EXPECT_EQ(u.Klubb(), t.Klubb());
    EXPECT_EQ(ClassName(b, u), ClassName(a, t));
    for (int p = 0; p <= league::kMaxPersons; ++p) EXPECT_EQ(u.Person(p), t.Person(p)) << p;
    if (t.iSNr() <= 2) {
      EXPECT_FALSE(u.Person(0).email.empty());
    }
    EXPECT_EQ(std::make_tuple(u.RNr(), u.bPoints(), u.bL(), u.bV(), u.nGames(), u.nWon(), u.nLost(),
                              u.nSame(), u.nV(), u.nL(), u.nPoints()),
              std::make_tuple(t.RNr(), t.bPoints(), t.bL(), t.bV(), t.nGames(), t.nWon(), t.nLost(),
                              t.nSame(), t.nV(), t.nL(), t.nPoints()));
    EXPECT_EQ(Matches(b, u), Matches(a, t));
  }
  const auto gamesA = league::LiveRecords<league::GameRec>(a.league.db, FileKind::Game);
  for (const auto& [ref, g] : gamesA) {
    SCOPED_TRACE(g.DateTid());
    const league::GameRec h = b.Time(g.DateTid());
    EXPECT_EQ(h.Chief(), g.Chief());
    EXPECT_EQ(h.Arena(), g.Arena());
    ASSERT_EQ(h.gCount(), g.gCount());
    for (int s = 1; s <= g.gCount(); ++s) {
      EXPECT_EQ(SlotOf(b, h.G(s)), SlotOf(a, g.G(s))) << s;
    }
  }
}

// A team name stored with a comma (before the team form refused one) was exported as
// "0005,Ränna, Tå & Co,HERRAR A,..." and read back as the team "Ränna" in the class " Tå & Co".
// Written with a blank, it comes back as one team in its own class.
TEST(ImportRoundTrip, ACommaInAStoredNameComesBackAsOneTeam) {
  store::MemFileSystem mem;
  ImportEnv a(mem, "/a");
  a.start();
  ASSERT_TRUE(a.Import(std::string(kBaseLeague) + "*Klasser\nHERRAR A\n*Lag\n5,X,HERRAR A\n"));
  int32_t r = 0;
  ASSERT_TRUE(a.league.db.FindKV(league::kFindKey, "0005", r));
  a.league.db.kv().setKlubb(ansi("RÄNNA, TÅ & CO"));
  league::TPerson leader = a.league.db.kv().Person(0);
  leader.adress.lines[0] = ansi("Åke, Ledare");
  leader.email = "ake@ranna.se";
  a.league.db.kv().setPerson(0, leader);
  ASSERT_TRUE(a.league.db.UpdateKV());

  const textfile::IxportEnv env = a.env();
  ASSERT_TRUE(ExportLeagueToFile(a.league.db, env, ExportKind::Klasser, "/exp/klasser.kvw"));
  ASSERT_TRUE(ExportLeagueToFile(a.league.db, env, ExportKind::Lag, "/exp/lag.kvw"));
  EXPECT_EQ(cp1252ToUtf8(a.league.messages.myMsg()).substr(34),
            ", kommatecken skrivna som blanksteg i: lag 0005 Ränna, Tå & Co");  // as printed

  ImportEnv b(mem, "/b");
  b.start();
  ASSERT_TRUE(b.ImportAll({kBaseLeague})) << b.reason;
  LeagueImport imp(b.league.db, b.env(), b.log);
  ASSERT_TRUE(imp.ImportFile("/exp/klasser.kvw", 1, 2)) << imp.endReason();
  ASSERT_TRUE(imp.ImportFile("/exp/lag.kvw", 2, 2)) << imp.endReason();
  ASSERT_EQ(b.Breaches(), std::vector<std::string>{});
  EXPECT_EQ(b.league.db.UsedRecs(FileKind::KV), 1);
  EXPECT_EQ(b.league.db.UsedRecs(FileKind::Klass), 3);  // DIV 1, DAMER, HERRAR A
  const league::KVRec t = b.Team(5);
  EXPECT_EQ(t.Klubb(), ansi("RÄNNA  TÅ & CO"));
  EXPECT_EQ(ClassName(b, t), "HERRAR A");
  EXPECT_EQ(t.Person(0).adress.lines[0], ansi("ÅKE  LEDARE"));
  EXPECT_EQ(t.Person(0).email, "ake@ranna.se");
}

}  // namespace
}  // namespace ligora::exchange::test
