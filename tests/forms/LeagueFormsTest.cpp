// The league's labels and fee forms: the fee arithmetic as a table, and the first, last and
// person labels and forms of a run on a small league.
#include <gtest/gtest.h>

#include <QPageLayout>
#include <set>

#include "FormsTestSupport.h"
#include "common/Cp1252.h"
#include "forms/LeagueForms.h"
#include "registers/LeagueFixture.h"
#include "support/TempDir.h"

namespace ligora::forms {
namespace {

TEST(FeeArithmetic, MatchesTeamFeeAndShares) {
  struct Case {
    const char* what;
    int teams, rounds, giroavg;
    bool perMatch;
    int persons;
    TeamFee want;
  };
  const Case cases[] = {
      {"5 teams, 2 rounds, per match", 5, 2, 100, true, 4, {8, 800, 4, 20000}},
      {"the same, one fee per team", 5, 2, 100, false, 4, {8, 100, 4, 2500}},
      {"nobody named: the team pays", 5, 2, 100, true, 0, {8, 800, 0, 80000}},
      // 16 teams, 4 rounds: 60 matches of 9999 is far beyond 16 bits.
      {"largest fee", 16, 4, 9999, true, 1, {60, 599940, 1, 59994000}},
      {"thirds round to the nearest hundredth", 2, 1, 100, false, 3, {1, 100, 3, 3333}},
      {"two thirds", 2, 2, 100, true, 3, {2, 200, 3, 6667}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ComputeTeamFee(c.teams, c.rounds, c.giroavg, c.perMatch, c.persons), c.want)
        << c.what;
  for (const auto& [cents, text] :
       std::vector<std::pair<int64_t, std::string>>{{80000, "   800.00"},
                                                    {2500, "    25.00"},
                                                    {59994000, "599940.00"},
                                                    {3333, "    33.33"},
                                                    {0, "     0.00"}})
    EXPECT_EQ(AmountText(cents), text);
}

TEST(PersonRanges, OfLabelsAndFeeForms) {
  EXPECT_EQ(LabelPersons(1), (PersonSpan{0, 0}));
  EXPECT_EQ(LabelPersons(2), (PersonSpan{1, 22}));
  EXPECT_EQ(LabelPersons(3), (PersonSpan{1, 1}));
  EXPECT_EQ(LabelPersons(4), (PersonSpan{2, 22}));
  EXPECT_EQ(FeePersons(1), (PersonSpan{0, 0}));
  EXPECT_EQ(FeePersons(2), (PersonSpan{1, 22}));
  EXPECT_EQ(FeePersons(3), (PersonSpan{1, 1}));  // "lagmedlem 1"
  EXPECT_EQ(FeePersons(0), (PersonSpan{0, 22}));
}

// HERRAR: five teams (ALFA, BETA, GAMMA, DELTA, EPSILON) meeting twice; ALFA has a leader and
// members 1..4, GAMMA only member 2 with an address but no name.
struct LeagueFormsTest : registers::test::LeagueFixture {
  int32_t herr = 0, alfa = 0, beta = 0, gamma = 0;

  void AddLeague() {
    herr = env.addClass("HERRAR", 2);
    alfa = env.addTeam(herr, "alfa if");
    beta = env.addTeam(herr, "BETA");
    gamma = env.addTeam(herr, "GAMMA");
    env.addTeam(herr, "DELTA");
    env.addTeam(herr, "EPSILON");
    Edit(alfa, [](league::KVRec& t) {
      const char* names[] = {"lisa ledare", "Anna", "Bo", "Cilla", "Dan"};
      for (int i = 0; i <= 4; ++i) {
        league::TPerson p = t.Person(i);
        p.adress.lines = {names[i], "Gata " + std::to_string(i), "123 45 Byn", "", ""};
        t.setPerson(i, p);
      }
    });
    Edit(gamma, [](league::KVRec& t) {
      league::TPerson p = t.Person(2);
      p.adress.lines = {"", ansi("Vägen 9"), "", "", ""};
      t.setPerson(2, p);
    });
    league::InfoRec& info = db.info();
    info.setArr("Korpen Byn");
    info.setGiroavg(100);
    info.setGirodelad(true);
    info.setGirotom(true);
    info.setBetMottagare("Korpen");
    info.setPGiroNr("123456-6");
    info.setGemen(true);
    ASSERT_TRUE(db.SaveCompetition(db.CurrentCompetition()));
  }
  void Edit(int32_t team, const std::function<void(league::KVRec&)>& edit) {
    int32_t r = team;
    ASSERT_TRUE(db.FindKV(league::kByNumber, "", r));
    edit(db.kv());
    ASSERT_TRUE(db.UpdateKV());
  }
  reports::ReportContext Ctx() { return {db, env.messages}; }
  std::vector<RunForm> Forms(int selection, const std::vector<int32_t>& teams) {
    reports::ReportContext ctx = Ctx();
    const std::optional<FeeRun> run = StartFeeRun(ctx);
    if (!run) return {};
    return FeeForms(*run, selection, reports::LeagueData::Load(db), teams);
  }
};

TEST_F(LeagueFormsTest, FeeFormsOfAllMembersWithTheirShares) {
  AddLeague();
  const std::vector<RunForm> forms = Forms(2, {alfa, beta});
  ASSERT_EQ(forms.size(), 1u + 4 + 1 + 1);  // title, ALFA's four members, BETA, count
  EXPECT_EQ(forms.front().rec.gtxt(),
            "PlusGiroblanketter: med betalningsuppgift!\r\nKorpen Byn\r\nKorpen\r\n"
            "Avgift/match:   100.00\r\n==========\r\n");
  EXPECT_EQ(forms.front().rec.TillG(), "");
  EXPECT_EQ(forms.front().rec.Mottagare(), "");

  // Each member's form: only that member below the team name; 8 matches, 800, 200 each.
  const TGiroRec& bo = forms[2].rec;
  EXPECT_EQ(bo.gtxt(),
            "Alfa IF\r\nBo\r\nAntal matcher :   8\r\nAvgift        :   100.00\r\n"
            "Lagavgift     :   800.00\r\nDelad avgift  :   200.00\r\n");
  EXPECT_EQ(bo.gadrtxt(), "Bo\r\nGata 2\r\n123 45 Byn\r\n");
  EXPECT_EQ(bo.AttBetala(), "   200.00");
  EXPECT_EQ(bo.TillG(), "123456-6");
  EXPECT_EQ(bo.Mottagare(), "Korpen");
  EXPECT_EQ(forms[2].group, 0);

  // BETA has nobody named: one form for member 22, the team paying the whole fee.
  const TGiroRec& b = forms[5].rec;
  EXPECT_EQ(b.gtxt(),
            "Beta\r\nNamnuppgift saknas!\r\nAntal matcher :   8\r\nAvgift        :   100.00\r\n"
            "Lagavgift     :   800.00\r\n");
  EXPECT_EQ(b.AttBetala(), "   800.00");
  EXPECT_EQ(forms.back().rec.gtxt(),
            "Utskrivna blanketter:  5\r\nSammanlagda avgifter:  1600.00\r\n");
}

TEST_F(LeagueFormsTest, LagmedlemOneAndTheAmountMode) {
  AddLeague();
  // "lagmedlem 1": member 1 alone carries the team fee.
  std::vector<RunForm> forms = Forms(3, {alfa});
  ASSERT_EQ(forms.size(), 3u);
  EXPECT_NE(forms[1].rec.gtxt().find("Anna\r\n"), std::string::npos);
  EXPECT_EQ(forms[1].rec.AttBetala(), "   800.00");

  // Without "att betala" ifyllt: no amounts, the totals still add up.
  db.info().setGirotom(false);
  db.info().setGirodelad(false);
  forms = Forms(1, {alfa});
  ASSERT_EQ(forms.size(), 3u);
  EXPECT_EQ(forms[0].rec.gtxt().substr(0, 43), "PlusGiroblanketter: utan betalningsuppgift!");
  EXPECT_EQ(forms[1].rec.AttBetala(), "");
  EXPECT_NE(forms[1].rec.gtxt().find("Delad avgift  :   100.00"), std::string::npos);
  EXPECT_NE(forms[2].rec.gtxt().find("Sammanlagda avgifter:   100.00"), std::string::npos);
}

TEST_F(LeagueFormsTest, KindAndGiroNumberFollowTheCompetition) {
  AddLeague();
  league::InfoRec& info = db.info();
  info.setBGiroNr("5555-5555");
  struct Case {
    league::Tgirotyp mode;
    GiroKind kind;
    const char* title;
    const char* number;
  };
  const Case cases[] = {
      {league::Tgirotyp::plusgiro, GiroKind::plusgiro, "PlusGiroblanketter: ", "123456-6"},
      {league::Tgirotyp::postgiro, GiroKind::postgiro, "PostGiroblanketter: ", "123456-6"},
      {league::Tgirotyp::postgiro1, GiroKind::postgiro1, "PostGiroblanketter: ", "123456-6"},
      {league::Tgirotyp::bankgiro, GiroKind::bankgiro, "BankGiroblanketter: ", "5555-5555"},
      {league::Tgirotyp::bankgiro1, GiroKind::bankgiro1, "BankGiroblanketter: ", "5555-5555"},
  };
  for (const Case& c : cases) {
    info.setPgiromode(c.mode);
    const FeeRun run = FeeRunOf(info);
    EXPECT_EQ(run.kind, c.kind);
    EXPECT_EQ(run.title, std::string(c.title) + "med betalningsuppgift!");
    EXPECT_EQ(run.TillG, c.number);
  }
}

// The count form closing a run is read in full: on a setting with several places a sheet it
// goes to a fresh sheet when, at the next place, its lines would leave the page or fall on a
// form printed before it; where there is room it follows on the same sheet.
TEST_F(LeagueFormsTest, TheCountFormIsInsideThePageAndClearOfTheForms) {
  AddLeague();
  struct Case {
    const char* what;
    LabelGeometry geometry;
    int16_t paper, orientation;
    std::vector<int32_t> teams;
    int forms;  // of the teams' persons, each 800.00 in all
    int pages;  // the count form is on the last one
  };
  const Case cases[] = {
      // Title and ALFA's four fill (1,1)..(2,2); (2,3) lies on the form at (2,2).
      {"Laser 3x8", {-50, -20, 600, 320, 703, 360, 3, 8}, 9, 1, {alfa}, 4, 2},
      // One form a sheet, as the setting "Giroblanketter" has it.
      {"one form a sheet", {25, 10, 1850, 1018, 1850, 1018, 1, 1}, 27, 2, {alfa}, 4, 6},
      // Three forms a sheet with room for each: the count form follows on sheet 2, row 3.
      {"three a sheet", {25, 10, 1850, 990, 1850, 990, 1, 3}, 9, 1, {alfa}, 4, 2},
      // Row 3 starts on the page (at 280 mm), but the lines would run off its foot.
      {"row 3 near the foot", {25, 800, 1850, 1000, 1850, 1000, 1, 3}, 9, 1, {beta}, 1, 2},
      // At 250 mm the two lines still fit above the foot, the message area would not.
      {"row 3 above the foot", {25, 500, 1850, 1000, 1850, 1000, 1, 3}, 9, 1, {beta}, 1, 1},
  };
  for (const Case& c : cases) {
    ligora::test::TempDir dir;
    const std::string pdf = (dir / "giro.pdf").string();
    test::PdfLabels out(pdf, test::PdfJob(c.geometry, 1, c.paper, c.orientation));
    reports::ReportContext ctx = Ctx();
    const std::optional<FeeRun> run = StartFeeRun(ctx);
    ASSERT_TRUE(run);
    ASSERT_TRUE(PrintFeeForms(*run, 2, ctx, c.teams, out.labels, out.job, out.printer.get()))
        << c.what;
    ASSERT_EQ(ligora::test::PdfPages(pdf), c.pages) << c.what;
    const double pageHeight =
        out.printer->pageLayout().fullRect(QPageLayout::Millimeter).height() * 10;
    const std::vector<test::Word> words = test::Words(pdf, c.pages);
    const auto count = test::WordsNamed(words, "Utskrivna");
    const auto total = test::WordsNamed(words, "Sammanlagda");
    ASSERT_EQ(count.size(), 1u) << c.what;
    ASSERT_EQ(total.size(), 1u) << c.what;
    EXPECT_LT(total[0].bottom, pageHeight) << c.what;
    // No word of another form within the two lines (70 mm of them, the font the lines fit).
    const std::set<std::string> own = {"Utskrivna",   "blanketter:", std::to_string(c.forms),
                                       "Sammanlagda", "avgifter:",   "800.00"};
    const double left = count[0].left, top = count[0].top, bottom = total[0].bottom;
    for (const test::Word& w : words)
      if (w.left < left + 700 && w.right > left && w.top < bottom && w.bottom > top) {
        EXPECT_TRUE(own.count(w.text)) << c.what << ": " << w.text;
      }
  }
}

TEST_F(LeagueFormsTest, NoTeamsOrNoReceiverStopsTheRun) {
  reports::ReportContext ctx = Ctx();
  EXPECT_FALSE(StartFeeRun(ctx));
  EXPECT_EQ(env.messages.myMsg(), "Inga deltagande lag!");
  AddLeague();
  db.info().setBetMottagare("");
  env.port.answers = {Answer::Yes};
  EXPECT_FALSE(StartFeeRun(ctx));
  ASSERT_EQ(env.port.boxes.size(), 1u);
  EXPECT_EQ(env.port.boxes[0].text, "Betalningsmottagare/GiroNr ej angivna. Avbryta ");
  env.port.answers = {Answer::No};
  EXPECT_TRUE(StartFeeRun(ctx));
}

TEST_F(LeagueFormsTest, LabelsClassByClassAndTeamByTeam) {
  AddLeague();
  reports::ReportContext ctx = Ctx();
  std::vector<RunLabel> labels = LeagueLabels(LabelRun::Klassvis, 2, ctx, {herr});
  ASSERT_EQ(labels.size(), 1u + 4 + 1 + 1);  // title, ALFA 1..4, GAMMA's addressed member, count
  EXPECT_EQ(labels.front().text, "etiketter\r\nKorpen Byn\r\nKorpen\r\nklassvis alla lagmedlemmar");
  EXPECT_EQ(labels[1].text, "Alfa IF\r\nAnna\r\nGata 1\r\n123 45 Byn");
  EXPECT_EQ(cp1252ToUtf8(labels[5].text), "Gamma\r\n\r\nVägen 9\r\n");
  EXPECT_EQ(labels[5].status, "Klass:HERRAR antal:    3 [   5]");
  EXPECT_EQ(labels.back().text, "Utskrivna etiketter:  5");

  labels = LeagueLabels(LabelRun::Lagvis, 4, ctx, {alfa});
  ASSERT_EQ(labels.size(), 1u + 3 + 1);  // members 2..4
  EXPECT_EQ(labels.front().text, "etiketter\r\nKorpen Byn\r\nKorpen\r\nlagvis lagmedlemmar 2..22");
  EXPECT_EQ(labels[1].text, "Alfa IF\r\nBo\r\nGata 2\r\n123 45 Byn");
  EXPECT_EQ(labels[1].status, "\"alfa if\"");
  EXPECT_EQ(labels.back().text, "Utskrivna etiketter:  3");

  labels = LeagueLabels(LabelRun::Lagvis, 1, ctx, {alfa, beta});
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_EQ(labels[1].text, "Alfa IF\r\nLisa Ledare\r\nGata 0\r\n123 45 Byn");
}

}  // namespace
}  // namespace ligora::forms
