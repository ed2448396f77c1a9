// The report model of each league report on the small league, and the two sinks on a model
// built by hand.
#include "reports/ReportModel.h"

#include "reports/LeagueReportsFixture.h"
#include "reports/ReportSinks.h"

namespace ligora::reports {
namespace {

// Formats a score as "home-away" only when the match is played and as "-" otherwise. For example,
// played 3 and 1 gives "3-1". This keeps an unplayed match apart from a played 0-0 in the expected
// rows.
std::string Result(bool played, int home, int away) {
  return played ? std::to_string(home) + "-" + std::to_string(away) : "-";
}

// A team the model found shows as its number text and name, such as "0001 ALFA". A team not found
// shows only its record number in parentheses, so a lookup that missed can still be seen in the
// expected rows.
std::string TeamText(const ModelTeam& t) {
  return t.found ? t.numberText + " " + t.name : "(" + std::to_string(t.rec) + ")";
}

// One line per part and row with the row's values, UTF-8.
std::vector<std::string> Describe(const ReportModel& m) {
  std::vector<std::string> out;
  // Each line goes through cp1252ToUtf8, so the expected rows below can be written as plain UTF-8
  // literals.
  auto add = [&](std::string s) { out.push_back(cp1252ToUtf8(s)); };
  for (const ReportPart& p : m.parts) {
    // A part with neither class nor team prints "part |". The all-class reports and the series
    // schedule expect this.
    add("part " + p.cls.name + "|" + p.team.name);
    for (const ReportRow& r : p.rows) {
      // There is no default branch, so a row kind missing here adds no line at all. A test would
      // then show that kind only as a missing row.
      switch (r.kind) {
        case RowKind::ClassList: {
          std::string s = "classes";
          for (const std::string& n : r.classNames) s += " " + n;
          add(s);
          break;
        }
        case RowKind::ClassHeading:
          // Prints class number, name and teamCount, for example "class 01 HERRAR 4".
          add("class " + r.cls.number + " " + r.cls.name + " " + std::to_string(r.cls.teamCount));
          break;
        case RowKind::TeamListHeading:
          add("team list " + r.cls.name);
          break;
        case RowKind::TeamHeading:
          // Prints the team's number, then TeamText, class, ranking number and count of persons.
          // For example, "team 1 0001 ALFA HERRAR rnr 7 persons 2".
          add("team " + std::to_string(r.team.number) + " " + TeamText(r.team) + " " +
              r.team.className + " rnr " + std::to_string(r.team.rankingNumber) + " persons " +
              std::to_string(r.team.persons.size()));
          break;
        case RowKind::ScheduleHeading:
          // Among the cases below, only the team schedule (Lagspelprogram) sets withResult.
          add("schedule of " + r.team.name + (r.withResult ? " with result" : ""));
          break;
        case RowKind::ScheduleRow: {
          const ScheduleRow& s = r.schedule;
          // Prints match number, side() ("H" or "B" in the cases), play time, opponent number and
          // name, chief and Result.
          add("  " + std::to_string(s.matchNr) + " " + s.side() + " " + s.dateTid + " " +
              s.opponentSnr + " " + s.opponentName + " " + s.chief + " " +
              Result(s.played, s.homeScore, s.awayScore));
          break;
        }
        case RowKind::Counts:
          add("counts " + r.team.name + " " + std::to_string(r.counts.matches) + " " +
              std::to_string(r.counts.played) + " " + std::to_string(r.counts.unplayed));
          break;
        case RowKind::ClassEnd:
          add("end " + r.cls.name);
          break;
        case RowKind::Totals:
          add("totals " + std::to_string(r.counts.played) + " " +
              std::to_string(r.counts.unplayed));
          break;
        case RowKind::PlayTime:
          // Prints date|time and chief, then "changed" when dayChanged and "shown" when
          // showHeading, then matchCount. "time 2024-09-09|18:00 Eva changed shown 0" is therefore
          // a heading kept although no match falls under it.
          add("time " + r.time.date + "|" + r.time.time + " " + r.time.chief +
              (r.dayChanged ? " changed" : "") + (r.showHeading ? " shown" : "") + " " +
              std::to_string(r.matchCount));
          break;
        case RowKind::Match: {
          const ModelMatch& x = r.match;
          // The class column comes from the home team's className only.
          add("  " + std::to_string(x.number) + " " + x.home.className + " " + TeamText(x.home) +
              " - " + TeamText(x.away) + " " + Result(x.played, x.homeGoals, x.awayGoals));
          break;
        }
        case RowKind::PlayTimeEnd:
          add("time end");
          break;
        case RowKind::PlayedHeading:
          add("played " + r.cls.name);
          break;
        case RowKind::StandingsHeading:
          add("standings " + r.cls.name);
          break;
        case RowKind::Standing: {
          const ModelStanding& s = r.standing;
          // Prints place, team, played, won, drawn, lost, goals for-against and points. For
          // example, "1 0001 ALFA 2 2 0 0 7-1 4".
          add("  " + std::to_string(s.place) + " " + TeamText(s.team) + " " +
              std::to_string(s.played) + " " + std::to_string(s.won) + " " +
              std::to_string(s.drawn) + " " + std::to_string(s.lost) + " " +
              std::to_string(s.goalsFor) + "-" + std::to_string(s.goalsAgainst) + " " +
              std::to_string(s.points));
          break;
        }
        case RowKind::RulesLine:
          add("rules " + r.text);
          break;
        case RowKind::UnplayedHeading:
          add("unplayed " + r.cls.name);
          break;
      }
    }
  }
  return out;
}

struct ReportModelTest : LeagueReportsTest {
  ReportModel Build(LeagueReport r, const ReportPicks& picks) {
    // Takes the context from the league fixture and builds the model of report r under the given
    // picks.
    ReportContext ctx = Ctx();
    return BuildLeagueReport(r, ctx, picks);
  }
};

// Which classes, teams, play times and matches take part, in which order, with which values.
// EPSILON has played all: no block in the matches left. 2024-09-09 holds no DAMER match but
// is another day: its heading stays in the series schedule of DAMER. The results list the
// play times in pick order and leave out those without a match of the class.
TEST_F(ReportModelTest, EachReport) {
  // Picks the DAMER class with teams ZETA then EPSILON. EPSILON plays in HERRAR, so the team
  // schedule gives one part per picked team in pick order, each under that team's own class. The
  // series schedule keeps only DAMER.
  const ReportPicks damer{{dam}, false, {zeta, epsilon}, {t1, t2, t3}};
  struct Case {
    LeagueReport report;
    ReportPicks picks;
    std::vector<std::string> rows;
  };
  // In the unplayed-matches report, "counts ALFA 3 2 1" is matches, played and unplayed, while
  // only unplayed rows are listed. The totals "8 6" add the listed teams' unplayed counts
  // (1+1+2+1+1=6). The played count is 2+1+1+1+1 from the listed teams plus EPSILON's 2, so the
  // totals also count a team left out of the listing. In the results case, ALFA's two wins (3-1,
  // 4-0) give 7-1 and 4 points. GAMMA's draw gives 1 point and ranks above EPSILON's 1 point on
  // goal difference (0 against -4).
  const Case cases[] = {
      {LeagueReport::Laglista, All(),
       {"part |",
        "class 01 HERRAR 4",
        "team list HERRAR",
        "team 1 0001 ALFA HERRAR rnr 7 persons 2",
        "team 2 0002 BETA HERRAR rnr 0 persons 0",
        "team 3 0003 GAMMA HERRAR rnr 0 persons 0",
        "team 5 0005 EPSILON HERRAR rnr 0 persons 0",
        "end HERRAR",
        "class 02 DAMER 2",
        "team list DAMER",
        "team 4 0004 DELTA DAMER rnr 0 persons 0",
        "team 6 0006 ZETA DAMER rnr 0 persons 0",
        "end DAMER"}},
      {LeagueReport::Haltmatcher, All(),
       {"part |",
        "class 01 HERRAR 4",
        "team list HERRAR",
        "team 1 0001 ALFA HERRAR rnr 7 persons 2",
        "schedule of ALFA",
        "  6 H 2024-09-16 19:30 0003 GAMMA Olle -",
        "counts ALFA 3 2 1",
        "team 2 0002 BETA HERRAR rnr 0 persons 0",
        "schedule of BETA",
        "  4 H 2024-09-09 18:00 0003 GAMMA Eva -",
        "counts BETA 2 1 1",
        "team 3 0003 GAMMA HERRAR rnr 0 persons 0",
        "schedule of GAMMA",
        "  4 B 2024-09-09 18:00 0002 BETA Eva -",
        "  6 B 2024-09-16 19:30 0001 ALFA Olle -",
        "counts GAMMA 3 1 2",
        "end HERRAR",
        "class 02 DAMER 2",
        "team list DAMER",
        "team 4 0004 DELTA DAMER rnr 0 persons 0",
        "schedule of DELTA",
        "  7 B 2024-09-16 19:30 0006 ZETA Olle -",
        "counts DELTA 2 1 1",
        "team 6 0006 ZETA DAMER rnr 0 persons 0",
        "schedule of ZETA",
        "  7 H 2024-09-16 19:30 0004 DELTA Olle -",
        "counts ZETA 2 1 1",
        "end DAMER",
        "totals 8 6"}},
      {LeagueReport::Lagspelprogram, damer,
       {"part DAMER|ZETA",
        "class 02 DAMER 2",
        "team 6 0006 ZETA DAMER rnr 0 persons 0",
        "schedule of ZETA with result",
        "  3 B 2024-09-02 18:00 0004 DELTA Eva 1-0",
        "  7 H 2024-09-16 19:30 0004 DELTA Olle -",
        "counts ZETA 2 1 1",
        "part HERRAR|EPSILON",
        "class 01 HERRAR 4",
        "team 5 0005 EPSILON HERRAR rnr 0 persons 0",
        "schedule of EPSILON with result",
        "  2 B 2024-09-02 18:00 0003 GAMMA Eva 2-2",
        "  5 H 2024-09-09 18:00 0001 ALFA Eva 0-4",
        "counts EPSILON 2 2 0"}},
      {LeagueReport::Seriespelprogram, damer,
       {"part |",
        "classes DAMER",
        "time 2024-09-02|18:00 Eva changed shown 1",
        "  3 DAMER 0004 DELTA - 0006 ZETA 1-0",
        "time end",
        "time 2024-09-09|18:00 Eva changed shown 0",
        "time end",
        "time 2024-09-16|19:30 Olle changed shown 1",
        "  7 DAMER 0006 ZETA - 0004 DELTA -",
        "time end"}},
      {LeagueReport::Resultat, {{herr}, false, {}, {t3, t1, t2}},
       {"part HERRAR|",
        "class 01 HERRAR 4",
        "played HERRAR",
        "time 2024-09-02|18:00 Eva shown 2",
        "  1 HERRAR 0001 ALFA - 0002 BETA 3-1",
        "  2 HERRAR 0003 GAMMA - 0005 EPSILON 2-2",
        "time end",
        "time 2024-09-09|18:00 Eva shown 1",
        "  5 HERRAR 0005 EPSILON - 0001 ALFA 0-4",
        "time end",
        "standings HERRAR",
        "  1 0001 ALFA 2 2 0 0 7-1 4",
        "  2 0003 GAMMA 1 0 1 0 2-2 1",
        "  3 0005 EPSILON 2 0 1 1 2-6 1",
        "  4 0002 BETA 1 0 0 1 1-3 0",
        "unplayed HERRAR",
        "time 2024-09-16|19:30 Olle shown 1",
        "  6 HERRAR 0001 ALFA - 0003 GAMMA -",
        "time end",
        "time 2024-09-09|18:00 Eva shown 1",
        "  4 HERRAR 0002 BETA - 0003 GAMMA -",
        "time end"}},
  };
  // Every report of the fixture league must carry the same organiser, competition and single
  // contact, whatever the picks.
  for (const Case& c : cases) {
    // Names the report in any failure message, since all cases share one test.
    SCOPED_TRACE(LeagueReportName(c.report));
    const ReportModel m = Build(c.report, c.picks);
    EXPECT_EQ(m.report, c.report);
    EXPECT_EQ(m.organiser, "Korpen Byn");
    EXPECT_EQ(m.competition, "Korpen");
    ASSERT_EQ(m.contacts.size(), 1u);
    EXPECT_EQ(m.contacts[0].name, "Kim Kansli");
    EXPECT_EQ(Describe(m), c.rows);
  }
}

// A results model by hand: two classes, a played and an unplayed match, a team without place.
ReportModel HandModel() {
  ReportModel m;
  m.report = LeagueReport::Resultat;
  m.organiser = "Arr";
  m.competition = "Serien";
  // Each contact is a name and a phone text; the sinks print the phone after "Tfn: ".
  m.contacts = {{"Kim", "08-1"}};
  auto team = [](const std::string& nr, const std::string& name) {
    ModelTeam t;
    t.found = true;
    t.numberText = nr;
    // Name and storedName get the same text here.
    t.name = t.storedName = name;
    return t;
  };
  auto row = [](RowKind kind) {
    ReportRow r;
    r.kind = kind;
    return r;
  };
  auto time = [&](const std::string& dateTid) {
    ReportRow r = row(RowKind::PlayTime);
    r.time.dateTid = dateTid;
    r.showHeading = true;
    r.matchCount = 1;
    return r;
  };
  auto match = [&](int nr, const ModelTeam& home, const ModelTeam& away, int h, int a) {
    ReportRow r = row(RowKind::Match);
    r.match.number = nr;
    r.match.home = home;
    r.match.away = away;
    // Any negative home score makes an unplayed match; the goal fields keep -1 without being
    // shown.
    r.match.played = h >= 0;
    r.match.homeGoals = h;
    r.match.awayGoals = a;
    return r;
  };
  auto standing = [&](int place, const ModelTeam& t, int won, int lost, int gf, int ga, int pts) {
    ReportRow r = row(RowKind::Standing);
    // Every standing gets played 1 and drawn 0. Only won, lost, goals and points vary.
    r.standing = {place, t, 1, won, 0, lost, gf, ga, pts};
    return r;
  };
  const ModelTeam alfa = team("0001", "ALFA"), beta = team("0002", "BETA"),
                  gamma = team("0003", ansi("GÄDDA"));
  for (const char* name : {"HERRAR", "DAMER"}) {
    ReportPart p;
    // Both parts share class number "01" and teamCount 4; only the name differs.
    p.cls = {1, "01", name, 4};
    // Only the class and played headings receive the class; the standings heading stays without
    // one.
    for (RowKind k : {RowKind::ClassHeading, RowKind::PlayedHeading}) {
      p.rows.push_back(row(k));
      p.rows.back().cls = p.cls;
    }
    p.rows.push_back(time("2024-09-02 18:00"));
    p.rows.push_back(match(1, alfa, beta, 3, 1));
    p.rows.push_back(row(RowKind::PlayTimeEnd));
    p.rows.push_back(row(RowKind::StandingsHeading));
    p.rows.push_back(standing(1, alfa, 1, 0, 3, 1, 3));
    // BETA has place 0. The grid leaves its place cell empty, and the paper line starts at the
    // name.
    p.rows.push_back(standing(0, beta, 0, 1, 1, 3, 0));
    p.rows.push_back(row(RowKind::RulesLine));
    p.rows.back().text = ansi("Tabellregler: poäng, vinster.");
    p.rows.push_back(row(RowKind::UnplayedHeading));
    p.rows.back().cls = p.cls;
    p.rows.push_back(time("2024-09-16 19:30"));
    p.rows.push_back(match(6, alfa, gamma, -1, -1));
    p.rows.push_back(row(RowKind::PlayTimeEnd));
    m.parts.push_back(std::move(p));
  }
  return m;
}

TEST_F(ReportModelTest, GridSink) {
  ReportModel m = HandModel();
  // Keeps only the HERRAR part, so the grid shows one class.
  m.parts.resize(1);
  const DisplayGrid g = DisplayOfReportModel(m, "LigoRW64", "2024-04-16");
  // The caption is built from program name, report title, class, competition and date.
  EXPECT_EQ(cp1252ToUtf8(g.caption()), "LigoRW64: resultattabell: HERRAR: Serien 2024-04-16");
  const std::vector<Cells> want = {
      {"", "HERRAR", "", "  4"},
      {"HERRAR", "Spelade matcher..."},
      {"2024-09-02 18:00"},
      {"", "0001", "ALFA", "<->", "0002", "BETA", "3-1"},
      {"--"},
      {"", "Lagnamn", "Spe", "Vun", "Oav", "För", "Differ.", "Poäng"},
      {"  1", "ALFA", " 1", " 1", " 0", " 0", "  3-  1", " 3"},
      {"", "BETA", " 1", " 0", " 0", " 1", "  1-  3", " 0"},
      {"", "Tabellregler: poäng, vinster."},
      {"--", "HERRAR", "Kvarvarande matcher..."},
      {"2024-09-16 19:30"},
      {"", "0001", "ALFA", "<->", "0003", "GÄDDA"},
      {"--"},
      {"", "Arr", "", "Serien"},
      {"Kim", "", "Tfn: 08-1"},
  };
  const std::vector<Cells> rows = RowsOf(g);
  // Rows past the expected ones must be empty cells, so extra trailing content fails at its row.
  ASSERT_GE(rows.size(), want.size());
  for (size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(rows[i], i < want.size() ? want[i] : Cells{}) << "row " << i;
}

TEST_F(ReportModelTest, PaperSink) {
  const std::string path = (dir / "hand.pdf").string();
  print::ReportWriter w(env.messages, env.clock);
  print::PrintSetting s = print::DefaultPrintSetting();
  s.pictures[0].active = false;
  {
    auto printer = test::PdfPrinter(path);
    EXPECT_FALSE(PrintReportModel({}, w, s, printer.get()));  // no part: nothing opened
    // The document is begun only after the empty call, which checks that an empty model prints
    // nothing even without a begun document.
    w.BeginDocument(printer.get());
    EXPECT_TRUE(PrintReportModel(HandModel(), w, s, printer.get()));
    EXPECT_TRUE(w.EndDocument());
  }
  ASSERT_EQ(test::PdfPages(path), 2);  // one report per part
  std::vector<std::string> lines;
  for (int p = 1; p <= 2; ++p)
    for (std::string& l : test::PdfPageLinesNormalised(path, p)) lines.push_back(std::move(l));
  // Setting DUMP prints the extracted lines for inspection when a search fails.
  if (getenv("DUMP"))
    for (auto& l : lines) std::cerr << l << "\n";
  // Each text is searched from just after the previous match, so the texts must appear in this
  // order. The second "Resultattabell.." can therefore only match the heading of the second page.
  int at = 0;
  // In order, as the results always printed.
  for (const char* text : {"Resultattabell..", "Arr", "Serien", "HERRAR Anmälda: 4",
                           "Spelade matcher...", "2024-09-02 18:00",
                           "0001 ALFA <-> 0002 BETA . . . . . . . . . . . . . 3- 1",
                           "Lagnamn Spe Vun Oav För Differ. Poäng", "ALFA 1 1 0 0 3- 1 3",
                           "BETA 1 0 0 1 1- 3 0", "Tabellregler: poäng, vinster.",
                           "Kommande/kvarvarande matcher...", "2024-09-16 19:30",
                           "0001 ALFA <-> 0003 GÄDDA . . . . . . . . . . . . .", "Arr Serien", "Kim Tfn: 08-1",
                           "Resultattabell..", "DAMER Anmälda: 4"}) {
    const int found = Find(lines, text, at);
    // Fails when the text is missing, which is a negative result and so below at.
    EXPECT_GE(found, at) << text;
    if (found >= 0) at = found + 1;
  }
}

}  // namespace
}  // namespace ligora::reports
