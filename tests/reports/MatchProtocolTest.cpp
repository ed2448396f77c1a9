// Match protocols: one sheet per match in each of the three layouts, read back from PDF.
#include <gtest/gtest.h>

#include <QPrinter>
#include <algorithm>

#include "common/Cp1252.h"
#include "registers/GameFixture.h"
#include "reports/MatchProtocol.h"
#include "support/TempDir.h"
#include "support/print/ReportTestSupport.h"

namespace ligora::reports {
namespace {

// ProtocolColumns gives four column positions for a line of the given width, and ProtocolResult
// gives the text of a score pair.
TEST(ProtocolLayout, ColumnsAndResultLine) {
  struct Case {
    ProtocolLayout layout;
    int chars;
    std::array<int, 4> want;
  };
  // At 75 characters, the Team positions come to 6, 42, 78 and 89 per hundred: 4.5, 31.5, 58.5 and
  // 66.75. Each half goes to the even neighbour.
  const Case cases[] = {
      {ProtocolLayout::Individual, 100, {6, 42, 78, 89}},
      {ProtocolLayout::Team, 75, {4, 32, 58, 67}},  // 4.5 -> 4, 31.5 -> 32, 58.5 -> 58
      {ProtocolLayout::Club, 100, {12, 45, 78, 89}},
  };
  for (const Case& c : cases) EXPECT_EQ(ProtocolColumns(c.layout, c.chars), c.want);
  // Each score is right-aligned in two places around " -- ".
  EXPECT_EQ(ProtocolResult(3, 1), " 3 --  1");
  // 10001 on both sides, or 9999 on the second side alone, gives only the dashes.
  EXPECT_EQ(ProtocolResult(10001, 10001), "   --");
  EXPECT_EQ(ProtocolResult(2, 9999), "   --");
  // Each layout's name maps back to the same layout.
  for (ProtocolLayout l : {ProtocolLayout::Individual, ProtocolLayout::Team, ProtocolLayout::Club})
    EXPECT_EQ(ProtocolByName(ProtocolName(l)), l);
}

// HERRAR ALFA, BETA, GAMMA, EPSILON; DAMER DELTA, ZETA. One play time with three matches, the first
// played 3-1; ALFA has members 1 and 2 (member 3 without a name).
struct MatchProtocolTest : registers::test::GameFixture {
  int32_t time = 0;
  test::TempDir dir;

  void SetUp() override {
    GameFixture::SetUp();
    // Persons 1 to 3 of ALFA get names, the third an empty one; names[0] is not read.
    SetEntries(alfa, [](league::KVRec& t) {
      const char* names[] = {"", "Anna Ek", "Bo Al", ""};
      for (int i = 1; i <= 3; ++i) {
        league::TPerson p = t.Person(i);
        p.adress.lines[0] = names[i];
        t.setPerson(i, p);
      }
    });
    // ZETA joins DAMER, so the third match has two teams.
    const int32_t zeta = env.addTeam(dam, "ZETA");
    ASSERT_TRUE(Add("2024-09-02 18:00", {{1, alfa, beta}, {2, gamma, epsilon}, {3, delta, zeta}}));
    time = GameRecOf("2024-09-02 18:00");
    GiveResult(time, 1, 3, 1);
    // The play time is looked up by its number, given its chief and stored again.
    int32_t r = time;
    ASSERT_TRUE(db.FindGame(league::kByNumber, "", r));
    db.game().setChief("Eva Domare");
    ASSERT_TRUE(db.UpdateGame());
  }

  // The pages of a run as normalised lines.
  std::vector<std::vector<std::string>> Print(ProtocolLayout layout, const std::string& name) {
    const std::string pdf = (dir / name).string();
    auto printer = test::PdfPrinter(pdf);
    test::RecordingProgress progress;
    print::ReportWriter w(env.messages, env.clock);
    ReportContext ctx{db, env.messages};
    EXPECT_TRUE(PrintMatchProtocols(layout, ctx, {time}, w, print::DefaultPrintSetting(),
                                    printer.get(), &progress));
    // The printer is released before qpdf and the page reader open the file.
    printer.reset();
    EXPECT_TRUE(test::QpdfAccepts(pdf));
    std::vector<std::vector<std::string>> pages;
    for (int p = 1; p <= test::PdfPages(pdf); ++p) {
      std::vector<std::string> lines;
      for (const std::string& l : test::PdfPageLinesNormalised(pdf, p))
        lines.push_back(cp1252ToUtf8(utf8ToCp1252(l)));
      pages.push_back(lines);
    }
    // statuses holds only the progress messages of the latest run.
    statuses = progress.status;
    return pages;
  }
  static bool Has(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
  static int Count(const std::vector<std::string>& lines, const std::string& text) {
    int n = 0;
    for (const std::string& l : lines)
      for (size_t at = l.find(text); at != std::string::npos; at = l.find(text, at + 1)) ++n;
    return n;
  }
  std::vector<std::pair<int, std::string>> statuses;
};

TEST_F(MatchProtocolTest, EveryLayoutPrintsOneSheetPerMatch) {
  struct Case {
    ProtocolLayout layout;
    const char* file;
    std::vector<std::string> texts;  // on the first sheet
  };
  const Case cases[] = {
      {ProtocolLayout::Individual, "individuellt.pdf", {"1 --", "2 --", "5 --"}},
      {ProtocolLayout::Team, "lag.pdf", {"1 --"}},
      {ProtocolLayout::Club, "klubb.pdf", {"Dubbel", "Singel"}},
  };
  for (const Case& c : cases) {
    const auto pages = Print(c.layout, c.file);
    // Three matches in the play time give three sheets, one per match.
    ASSERT_EQ(pages.size(), 3u) << c.file;
    const auto& first = pages[0];
    for (const char* common : {"..spelprotokoll..", "Korpen", "2024-09-02 18:00", "Eva Domare",
                               "HERRAR Matchnr: 1", "\"0001\" Alfa", "\"0002\" Beta", "Delresultat",
                               "Resultat 3 -- 1", "01 Anna Ek", "02 Bo Al"})
      EXPECT_TRUE(Has(first, common)) << c.file << ": " << common;
    for (const std::string& t : c.texts) EXPECT_TRUE(Has(first, t)) << c.file << ": " << t;
    EXPECT_FALSE(Has(first, "03 ")) << c.file;  // a member without a name is left out
    EXPECT_TRUE(Has(pages[1], "HERRAR Matchnr: 2")) << c.file;
    // Match 2 has no result, so only the dashes follow "Resultat".
    EXPECT_TRUE(Has(pages[1], "Resultat --")) << c.file;
  }
}

TEST_F(MatchProtocolTest, MembersPrintInTheNamedBlocksOnly) {
  // Individual: blocks 1..4 carry the members, block 5 its number and score place only.
  auto pages = Print(ProtocolLayout::Individual, "individuellt.pdf");
  EXPECT_EQ(Count(pages[0], "01 Anna Ek"), 4);
  pages = Print(ProtocolLayout::Club, "klubb.pdf");
  // The Club sheet also shows Anna Ek four times, and it has two "Singel" blocks.
  EXPECT_EQ(Count(pages[0], "01 Anna Ek"), 4);
  EXPECT_EQ(Count(pages[0], "Singel"), 2);
  pages = Print(ProtocolLayout::Team, "lag.pdf");
  // The Team sheet lists each member once.
  EXPECT_EQ(Count(pages[0], "01 Anna Ek"), 1);
  // statuses now holds the Team run's messages; the first one carries 1 and names the play time.
  EXPECT_EQ(statuses.front(), (std::pair<int, std::string>{1, "spelprotokoll: 2024-09-02 18:00"}));
}

TEST_F(MatchProtocolTest, ATeamThatCannotBeReadIsNamedAsSuch) {
  // The file loses GAMMA behind the play time's back.
  db.isam().DeleteRec(db.block(league::FileKind::KV), gamma);
  // The delete itself must succeed, so the sheets show a missing record rather than a failed
  // delete.
  ASSERT_TRUE(db.isam().IsamSucceeded());
  const auto pages = Print(ProtocolLayout::Individual, "saknas.pdf");
  // GAMMA's match still gets its sheet, so there are still three.
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_TRUE(Has(pages[1], "Felifilenkanejfinnaklubb")) << ::testing::PrintToString(pages[1]);
  EXPECT_FALSE(Has(pages[1], "Matchnr")) << "the match line has only the number";
  // The third match, DELTA against ZETA, prints as usual and without the error text.
  EXPECT_TRUE(Has(pages[2], "DAMER Matchnr: 3"));
  EXPECT_FALSE(Has(pages[2], "Felifilenkanejfinnaklubb"));
}

}  // namespace
}  // namespace ligora::reports
