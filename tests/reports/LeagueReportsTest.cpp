// The reports and displays on a small league with results, written through the league database
// as result entry writes them.
#include "reports/LeagueReportsFixture.h"
#include "results/StandingsRules.h"

namespace ligora::reports {
namespace {

// The display comes first, then the printed report; the cells keep the blanks inside them, which
// is why numbers read "   1" or "  4".
TEST_F(LeagueReportsTest, Laglista) {
  const auto rows = Display(LeagueReport::Laglista, All());
  EXPECT_EQ(caption, "LigoRW64: laglista klassvis: Korpen 2024-04-16");
  // Classes in pick order, teams by number, members first and the leader last.
  const int herrRow = FindRow(rows, {"", "HERRAR", "", "  4"});
  // The class row carries the count of HERRAR's four teams, ALFA, BETA, GAMMA and EPSILON, in its
  // fourth cell.
  ASSERT_GE(herrRow, 0);
  EXPECT_EQ(rows[static_cast<size_t>(herrRow) + 1], (Cells{"LgNr", "Lagnamn"}));
  EXPECT_EQ(rows[static_cast<size_t>(herrRow) + 2],
            (Cells{"Nr", "Namn", "Adress", "AdrOrt", "Telefon"}));
  // ALFA's third cell is the 7 that the fixture stores with setRNr.
  EXPECT_EQ(rows[static_cast<size_t>(herrRow) + 3], (Cells{"   1", "ALFA", "  7"}));
  // Person 2 is numbered by its index. Its empty address cells stay because the phone number
  // follows them, and RowsOf drops only trailing blanks.
  EXPECT_EQ(rows[static_cast<size_t>(herrRow) + 4],
            (Cells{" 2", "Mats Medlem", "", "", "070-222"}));
  // Person 0 prints as "LL" and comes after the members.
  EXPECT_EQ(rows[static_cast<size_t>(herrRow) + 5],
            (Cells{"LL", "lisa ledare", "Storgatan 1", "123 45 Byn", "070-111"}));
  const int b = FindRow(rows, {"   2", "BETA"}), g = FindRow(rows, {"   3", "GAMMA"}),
            e = FindRow(rows, {"   5", "EPSILON"}), d = FindRow(rows, {"", "DAMER", "", "  2"});
  EXPECT_TRUE(herrRow < b && b < g && g < e && e < d) << b << " " << g << " " << e << " " << d;
  // The first "--" at or after EPSILON's row lies exactly three rows below it.
  EXPECT_EQ(FindRow(rows, {"--"}, e), e + 3);
  // Contact 2 of the league info is listed with its phone number behind "Tfn: ".
  EXPECT_GE(FindRow(rows, {"Kim Kansli", "", "Tfn: 08-123 45"}), 0);

  const auto text = Print(LeagueReport::Laglista, All());
  // Find drops all blanks from both the line and the pattern, so column spacing on paper does not
  // matter. Starting from the title or class line keeps each hit after it.
  const int title = Find(text, "Laglista..");
  const int herr = Find(text, "HERRAR Lag: 4");
  ASSERT_GE(title, 0);
  EXPECT_GT(herr, title);
  EXPECT_GT(Find(text, "1 ALFA 7", herr), herr);
  // On paper too, the member comes before the leader.
  EXPECT_LT(Find(text, "2 Mats Medlem 070-222"),
            Find(text, "LL lisa ledare Storgatan 1 123 45 Byn 070-111"));
  EXPECT_LT(Find(text, "5 EPSILON"), Find(text, "DAMER Lag: 2"));
  EXPECT_GE(Find(text, "Kim Kansli Tfn: 08-123 45"), 0);
}

TEST_F(LeagueReportsTest, LowerCaseNamesAreShownCapitalised) {
  db.info().setGemen(true);
  // Only HERRAR is picked, with no teams or play times, and the list still reaches ALFA's leader.
  // With setGemen(true), the stored "lisa ledare" comes out as "Lisa Ledare".
  const auto rows = Display(LeagueReport::Laglista, {{herr}, false, {}, {}});
  EXPECT_GE(FindRow(rows, {"LL", "Lisa Ledare", "Storgatan 1", "123 45 Byn", "070-111"}), 0);
}

TEST_F(LeagueReportsTest, Lagspelprogram) {
  // Only ALFA and BETA are picked, with no classes or play times. Each team gets its own schedule,
  // headed by its name, capitalised and quoted.
  const ReportPicks picks{{}, true, {alfa, beta}, {}};
  const auto rows = Display(LeagueReport::Lagspelprogram, picks);
  EXPECT_EQ(caption, "LigoRW64: spelprogram: Korpen 2024-04-16");
  const int a = FindRow(rows, {"\"Alfa\""});
  const int b = FindRow(rows, {"\"Beta\""});
  ASSERT_TRUE(a >= 0 && b > a);
  EXPECT_EQ(rows[static_cast<size_t>(a) + 2],
            (Cells{"mNr.", "Speldatumtid", "LgNr", "Lagnamn", "Ansv.ledare", "ev.resultat"}));
  // The home score first in both teams' schedules.
  EXPECT_EQ(rows[static_cast<size_t>(a) + 3],
            (Cells{"  1 H", "2024-09-02 18:00", "0002", "BETA", "Eva", "3-1"}));
  // Match numbers run on across play times. The first time holds matches 1 to 3, so EPSILON-ALFA,
  // slot 2 of the second time, is 3 + 2 = 5. ALFA plays away (B) there, and the 0-4 keeps
  // EPSILON's score first.
  EXPECT_EQ(rows[static_cast<size_t>(a) + 4],
            (Cells{"  5 B", "2024-09-09 18:00", "0005", "EPSILON", "Eva", "0-4"}));
  // Match 6 has no result, so its row ends after the chief; RowsOf has dropped the empty result
  // cell.
  EXPECT_EQ(rows[static_cast<size_t>(a) + 5],
            (Cells{"  6 H", "2024-09-16 19:30", "0003", "GAMMA", "Olle"}));
  // ALFA has 3 matches; 1 and 5 have results, which leaves 1.
  EXPECT_EQ(rows[static_cast<size_t>(a) + 6],
            (Cells{"Antal matcher:  3", "spelade:  2", "kvar:  1"}));
  // In BETA's schedule match 1 is away, against 0001, and still reads 3-1.
  EXPECT_EQ(rows[static_cast<size_t>(b) + 3],
            (Cells{"  1 B", "2024-09-02 18:00", "0001", "ALFA", "Eva", "3-1"}));

  int pages = 0;
  const auto text = Print(LeagueReport::Lagspelprogram, picks, &pages);
  EXPECT_EQ(pages, 2);  // one report per team, in one document
  const int ta = Find(text, "spelpgm: \"Alfa\"");
  const int tb = Find(text, "spelpgm: \"Beta\"");
  ASSERT_TRUE(ta >= 0 && tb > ta);
  // Searching from each title keeps ALFA's lines inside ALFA's report.
  EXPECT_GT(Find(text, "1 H 2024-09-02 18:00 0002 BETA Eva 3- 1", ta), ta);
  EXPECT_GT(Find(text, "5 B 2024-09-09 18:00 0005 EPSILON Eva 0- 4", ta), ta);
  EXPECT_GT(Find(text, "Antal matcher: 3 spelade: 2 kvar: 1", ta), ta);
  EXPECT_GT(Find(text, "1 B 2024-09-02 18:00 0001 ALFA Eva 3- 1", tb), tb);
}

TEST_F(LeagueReportsTest, HaltmatcherCountsScoresBelow10001AsPlayed) {
  // ZETA-DELTA stored with 9999 on both sides in the teams' lists: played for the list of
  // matches left to play, not for the schedules.
  for (int32_t team : {zeta, delta})
    SetEntries(team, [&](league::KVRec& t) {
      // For each of ZETA and DELTA, only the encounter that points at the third play time changes,
      // so match 7 is the one given 9999.
      for (int i = 1; i <= t.encounterCount(); ++i) {
        league::TMatchSlot e = t.Encounter(i);
        if (e.second == t3) {
          e.score1 = e.score2 = 9999;
          t.setEncounter(i, e);
        }
      }
    });
  // With 9999 counted as played, DELTA and ZETA have nothing left. EPSILON has played both its
  // matches, so none of these three teams is listed.
  const auto rows = Display(LeagueReport::Haltmatcher, All());
  EXPECT_EQ(caption, "LigoRW64: \"kvar-att-spela\": Korpen 2024-04-16");
  const int alfaRow = FindRow(rows, {"   1", "ALFA", "  7"});
  ASSERT_GE(alfaRow, 0);
  // ALFA's only unplayed match is 6, at home against GAMMA.
  EXPECT_EQ(rows[static_cast<size_t>(alfaRow) + 3],
            (Cells{"mNr.", "Speldatumtid", "LgNr", "Lagnamn", "Ansv.ledare"}));
  EXPECT_EQ(rows[static_cast<size_t>(alfaRow) + 4],
            (Cells{"  6 H", "2024-09-16 19:30", "0003", "GAMMA", "Olle"}));
  EXPECT_EQ(rows[static_cast<size_t>(alfaRow) + 5],
            (Cells{"", "Antal matcher:  3", "spelade:  2", "kvar:  1"}));
  EXPECT_EQ(FindRow(rows, {"   5", "EPSILON"}), -1);  // all played
  // Per team, HERRAR has played ALFA 2, BETA 1, GAMMA 1 and EPSILON 2, which makes 6. It has left
  // ALFA 1, BETA 1 and GAMMA 2, which makes 4. DAMER's 2 + 2 played bring the total to 10.
  EXPECT_EQ(FindRow(rows, {"   4", "DELTA"}), -1);
  // HERRAR 6 played and 4 left, counted per team; DAMER all 4 played.
  EXPECT_GE(FindRow(rows, {"Antal spelade:  10", " kvar:   4"}), 0);

  const auto text = Print(LeagueReport::Haltmatcher, All());
  EXPECT_GE(Find(text, "\"Kvar att spela\""), 0);
  const int g = Find(text, "3 GAMMA");
  ASSERT_GE(g, 0);
  // GAMMA is away in both of its open matches, 4 against BETA and 6 against ALFA; of its three
  // matches only the 2-2 is played.
  EXPECT_GT(Find(text, "4 B 2024-09-09 18:00 0002 BETA Eva", g), g);
  EXPECT_GT(Find(text, "6 B 2024-09-16 19:30 0001 ALFA Olle", g), g);
  EXPECT_GT(Find(text, "Antal matcher: 3 spelade: 1 kvar: 2", g), g);
  EXPECT_EQ(Find(text, "5 EPSILON"), -1);
  EXPECT_GE(Find(text, "Antal spelade: 10 kvar: 4"), 0);

  // The schedules take 9999 for "no result".
  const auto schedule = Display(LeagueReport::Lagspelprogram, {{}, true, {zeta}, {}});
  // The schedule counts ZETA's match 7, stored as 9999, as not played: 2 matches, 1 played (match
  // 3), 1 left.
  EXPECT_GE(FindRow(schedule, {"Antal matcher:  2", "spelade:  1", "kvar:  1"}), 0);
}

TEST_F(LeagueReportsTest, SeriespelprogramAllClassesAndASubset) {
  // With all classes picked, each play time opens with a row of date, time and chief, then its
  // matches, then an empty row.
  const auto all = Display(LeagueReport::Seriespelprogram, All());
  EXPECT_EQ(all[0], (Cells{"2024-09-02 18:00", "Eva"}));
  EXPECT_EQ(all[1], (Cells{"   1", "HERRAR", "ALFA", " - ", "BETA", "3-1"}));
  EXPECT_EQ(all[3], (Cells{"   3", "DAMER", "DELTA", " - ", "ZETA", "1-0"}));
  EXPECT_EQ(all[4], Cells{});
  EXPECT_EQ(all[5], (Cells{"2024-09-09 18:00", "Eva"}));

  // DAMER only: the class named first; a date row only where the day or chief changes.
  const ReportPicks damer{{dam}, false, {}, {t1, t2, t3}};
  // When picked by class only, the date rows lose their time and the match rows keep their class
  // cell.
  const auto some = Display(LeagueReport::Seriespelprogram, damer);
  EXPECT_EQ(some[0], Cells{"DAMER"});
  EXPECT_EQ(some[1], (Cells{"2024-09-02", "Eva"}));
  EXPECT_EQ(some[2], (Cells{"   3", "DAMER", "DELTA", " - ", "ZETA", "1-0"}));
  EXPECT_EQ(some[4], (Cells{"2024-09-09", "Eva"}));  // another day, though no DAMER match
  EXPECT_EQ(some[6], (Cells{"2024-09-16", "Olle"}));
  // Match 7 has no result, so its row ends after the away team.
  EXPECT_EQ(some[7], (Cells{"   7", "DAMER", "ZETA", " - ", "DELTA"}));

  auto text = Print(LeagueReport::Seriespelprogram, All());
  EXPECT_GE(Find(text, "spelschema.."), 0);
  // With all classes picked, no line lists the class names. On paper " - " becomes "<->" and a
  // result prints as "3- 1".
  EXPECT_EQ(Find(text, "HERRAR DAMER"), -1);
  EXPECT_GE(Find(text, "2024-09-02 18:00 Eva"), 0);
  EXPECT_GE(Find(text, "HERRAR 1 ALFA <-> BETA 3- 1"), 0);
  EXPECT_GE(Find(text, "HERRAR 4 BETA <-> GAMMA"), 0);
  text = Print(LeagueReport::Seriespelprogram, damer);
  EXPECT_GE(Find(text, "DAMER"), 0);
  // With a single class, the time moves into each match line.
  EXPECT_GE(Find(text, "DAMER 18:00 3 DELTA <-> ZETA 1- 0"), 0);
  EXPECT_EQ(Find(text, "HERRAR"), -1);
}

TEST_F(LeagueReportsTest, Resultat) {
  // HERRAR only, over all three play times.
  const ReportPicks picks{{herr}, false, {}, {t1, t2, t3}};
  const auto rows = Display(LeagueReport::Resultat, picks);
  EXPECT_EQ(caption, "LigoRW64: resultattabell: HERRAR: Korpen 2024-04-16");
  EXPECT_EQ(rows[0], (Cells{"", "HERRAR", "", "  4"}));
  EXPECT_EQ(rows[1], (Cells{"HERRAR", "Spelade matcher..."}));
  EXPECT_EQ(rows[2], Cells{"2024-09-02 18:00"});
  // Only HERRAR's matches from the first play time are listed; DELTA-ZETA is left out.
  EXPECT_EQ(rows[3], (Cells{"", "0001", "ALFA", "<->", "0002", "BETA", "3-1"}));
  EXPECT_EQ(rows[4], (Cells{"", "0003", "GAMMA", "<->", "0005", "EPSILON", "2-2"}));
  const int table = FindRow(rows, {"", "Lagnamn", "Spe", "Vun", "Oav", "För", "Differ.", "Poäng"});
  ASSERT_GT(table, 4);
  EXPECT_EQ(rows[static_cast<size_t>(table) - 1], Cells{"--"});
  // A win is worth 2 and a draw 1. ALFA won 3-1 and 4-0: 2 played, 2 won, goals 7-1, 4 points.
  // GAMMA drew 2-2 for 1 point. EPSILON drew 2-2 and lost 0-4, for 1 point and 2-6. BETA lost 1-3.
  EXPECT_EQ(rows[static_cast<size_t>(table) + 1],
            (Cells{"  1", "ALFA", " 2", " 2", " 0", " 0", "  7-  1", " 4"}));
  // GAMMA and EPSILON tie on points; under the default rules GAMMA's difference of 0 beats
  // EPSILON's -4.
  EXPECT_EQ(rows[static_cast<size_t>(table) + 2],
            (Cells{"  2", "GAMMA", " 1", " 0", " 1", " 0", "  2-  2", " 1"}));
  EXPECT_EQ(rows[static_cast<size_t>(table) + 3],
            (Cells{"  3", "EPSILON", " 2", " 0", " 1", " 1", "  2-  6", " 1"}));
  EXPECT_EQ(rows[static_cast<size_t>(table) + 4],
            (Cells{"  4", "BETA", " 1", " 0", " 0", " 1", "  1-  3", " 0"}));
  EXPECT_EQ(rows[static_cast<size_t>(table) + 5],
            (Cells{"--", "HERRAR", "Kvarvarande matcher..."}));
  // Match 4, BETA-GAMMA, has no result, so it is listed among the remaining matches.
  EXPECT_EQ(rows[static_cast<size_t>(table) + 7],
            (Cells{"", "0002", "BETA", "<->", "0003", "GAMMA"}));
  // After the report, the class record's SegrNdx holds ALFA, the team on top.
  EXPECT_EQ(StoredClass(herr).SegrNdx(), alfa);

  // Played matches outside the chosen play times: an empty block and the whole table.
  const auto late = Print(LeagueReport::Resultat, {{herr, dam}, true, {}, {t3}});
  const int h = Find(late, "Resultattabell..");
  const int d = Find(late, "Resultattabell..", h + 1);
  ASSERT_TRUE(h >= 0 && d > h);
  EXPECT_GE(Find(late, "HERRAR Anmälda: 4"), h);
  // No played match falls in the picked time, so the table header comes right after the block's
  // heading. The table still counts the results of the first two play times.
  EXPECT_EQ(Find(late, "Spelade matcher...", h) + 1,
            Find(late, "Lagnamn Spe Vun Oav För Differ. Poäng", h));
  EXPECT_GT(Find(late, "ALFA 2 2 0 0 7- 1 4", h), h);
  EXPECT_GT(Find(late, "BETA 1 0 0 1 1- 3 0", h), Find(late, "EPSILON 2 0 1 1 2- 6 1", h));
  // ALFA-GAMMA belongs to the picked time and is listed under the heading for coming matches.
  EXPECT_GT(Find(late, "0001 ALFA <-> 0003 GAMMA", h),
            Find(late, "Kommande/kvarvarande matcher...", h));
  // DAMER gets its own report, with its own title.
  EXPECT_GT(Find(late, "DAMER Anmälda: 2", d), d);

  const auto text = Print(LeagueReport::Resultat, picks);
  EXPECT_GE(Find(text, "2024-09-02 18:00"), 0);
  // The printed match line is filled with dots up to the result, which stands on the same line.
  const int line = Find(text, "0001 ALFA <-> 0002 BETA . . . .");
  EXPECT_GE(line, 0);
  EXPECT_EQ(Find(text, ". . . 3- 1"), line);
}

// Under other rules than the default the table follows them and says so in one line, on
// screen and on paper. GAMMA and EPSILON both have 1 point and no win: on wins they share 2nd
// (by default GAMMA's 2-2 beats EPSILON's 2-6).
TEST_F(LeagueReportsTest, ResultatUnderOtherRules) {
  // Wins is saved as the tie-breaker for the current competition, and 0 is expected back.
  ASSERT_EQ(SaveStandingsRules(db.isam().fileSystem(), env.dataDir, db.CurrentCompetition(),
                               {TieBreaker::Wins}),
            0);
  const ReportPicks picks{{herr}, false, {}, {t1, t2, t3}};
  const auto rows = Display(LeagueReport::Resultat, picks);
  const int table = FindRow(rows, {"", "Lagnamn", "Spe", "Vun", "Oav", "För", "Differ.", "Poäng"});
  ASSERT_GT(table, 4);
  const auto row = [&](int i) { return rows[static_cast<size_t>(table + i)]; };
  EXPECT_EQ(row(1), (Cells{"  1", "ALFA", " 2", " 2", " 0", " 0", "  7-  1", " 4"}));
  EXPECT_EQ(row(2), (Cells{"  2", "GAMMA", " 1", " 0", " 1", " 0", "  2-  2", " 1"}));
  // On wins GAMMA and EPSILON, with 0 each, share place 2, and BETA takes place 4, not 3.
  EXPECT_EQ(row(3), (Cells{"  2", "EPSILON", " 2", " 0", " 1", " 1", "  2-  6", " 1"}));
  EXPECT_EQ(row(4), (Cells{"  4", "BETA", " 1", " 0", " 0", " 1", "  1-  3", " 0"}));
  // The rules in force are named in the row below the table.
  EXPECT_EQ(row(5), (Cells{"", "Tabellregler: poäng, vinster."}));
  EXPECT_EQ(row(6), (Cells{"--", "HERRAR", "Kvarvarande matcher..."}));
  // The shared place is also written to EPSILON's team record.
  EXPECT_EQ(StoredTeam(epsilon).Plats(), 2);

  const auto text = Print(LeagueReport::Resultat, picks);
  const int beta = Find(text, "BETA 1 0 0 1 1- 3 0");
  ASSERT_GE(beta, 0);
  // On paper the rules line comes straight after the table's last team.
  EXPECT_EQ(Find(text, "Tabellregler: poäng, vinster."), beta + 1);
}

}  // namespace
}  // namespace ligora::reports
