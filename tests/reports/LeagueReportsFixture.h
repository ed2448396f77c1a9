#pragma once
// A small league with results for the report tests, written through the league database as
// result entry writes them, and helpers that read a display's cells and a printed report's text.
#include <gtest/gtest.h>

#include <QPrinter>
#include <algorithm>
#include <iostream>

#include "common/Cp1252.h"
#include "registers/GameFixture.h"
#include "reports/LeagueReports.h"
#include "support/TempDir.h"
#include "support/print/ReportTestSupport.h"

namespace ligora::reports {

using Cells = std::vector<std::string>;

// HERRAR: ALFA 1, BETA 2, GAMMA 3, EPSILON 5; DAMER: DELTA 4, ZETA 6.
//   2024-09-02 18:00  ALFA-BETA 3-1, GAMMA-EPSILON 2-2, DELTA-ZETA 1-0   (chief Eva)
//   2024-09-09 18:00  BETA-GAMMA, EPSILON-ALFA 0-4                       (chief Eva)
//   2024-09-16 19:30  ALFA-GAMMA, ZETA-DELTA                              (chief Olle)
struct LeagueReportsTest : registers::test::GameFixture {
  int32_t zeta = 0, t1 = 0, t2 = 0, t3 = 0;
  test::TempDir dir;

  void SetUp() override {
    GameFixture::SetUp();
    zeta = env.addTeam(dam, "ZETA");
    SetEntries(alfa, [](league::KVRec& t) {
      league::TPerson leader = t.Person(0);
      leader.adress.lines = {"lisa ledare", "Storgatan 1", "123 45 Byn", "070-111", ""};
      t.setPerson(0, leader);
      league::TPerson member = t.Person(2);
      member.adress.lines = {"Mats Medlem", "", "", "070-222", ""};
      t.setPerson(2, member);
      t.setRNr(7);
    });
    ASSERT_TRUE(Add("2024-09-02 18:00", {{1, alfa, beta}, {2, gamma, epsilon}, {3, delta, zeta}}));
    ASSERT_TRUE(Add("2024-09-09 18:00", {{1, beta, gamma}, {2, epsilon, alfa}}));
    ASSERT_TRUE(Add("2024-09-16 19:30", {{1, alfa, gamma}, {2, zeta, delta}}));
    t1 = GameRecOf("2024-09-02 18:00");
    t2 = GameRecOf("2024-09-09 18:00");
    t3 = GameRecOf("2024-09-16 19:30");
    GiveResult(t1, 1, 3, 1);
    GiveResult(t1, 2, 2, 2);
    GiveResult(t1, 3, 1, 0);
    GiveResult(t2, 2, 0, 4);
    for (auto [game, chief] : {std::pair{t1, "Eva"}, {t2, "Eva"}, {t3, "Olle"}}) {
      int32_t r = game;
      ASSERT_TRUE(db.FindGame(league::kByNumber, "", r));
      db.game().setChief(chief);
      ASSERT_TRUE(db.UpdateGame());
    }
    db.info().setArr("Korpen Byn");
    db.info().setGemen(false);
    league::TAdress contact;
    contact.lines = {"Kim Kansli", "", "", "08-123 45", ""};
    db.info().setKontakt(2, contact);
  }

  ReportPicks All() {
    return {{herr, dam}, true, {alfa, beta, gamma, delta, epsilon, zeta}, {t1, t2, t3}};
  }
  ReportContext Ctx() { return {db, env.messages}; }

  // The rows of a display, cells as the caller wrote them (padding taken off), UTF-8.
  std::vector<Cells> Display(LeagueReport r, const ReportPicks& picks) {
    ReportContext ctx = Ctx();
    const DisplayGrid g = FillLeagueDisplay(r, ctx, picks, "2024-04-16");
    caption = cp1252ToUtf8(g.caption());
    return RowsOf(g);
  }
  static std::vector<Cells> RowsOf(const DisplayGrid& g) {
    std::vector<Cells> rows;
    for (int y = 0; y < g.rowCount(); ++y) {
      Cells row;
      for (int x = 0; x < g.columnCount(); ++x) {
        const std::string& c = g.cell(x, y);
        row.push_back(c.size() >= 4 ? cp1252ToUtf8(c.substr(1, c.size() - 4)) : std::string());
      }
      while (!row.empty() && row.back().empty()) row.pop_back();
      rows.push_back(row);
    }
    return rows;
  }
  // Text of a printed report, all pages, lines normalised.
  std::vector<std::string> Print(LeagueReport r, const ReportPicks& picks, int* pages = nullptr) {
    const std::string path = (dir / (std::string(LeagueReportName(r)) + ".pdf")).string();
    {
      auto printer = test::PdfPrinter(path);
      print::ReportWriter w(env.messages, env.clock);
      ReportContext ctx = Ctx();
      print::PrintSetting s = print::DefaultPrintSetting();
      s.pictures[0].active = false;
      EXPECT_TRUE(PrintLeagueReport(r, ctx, picks, w, s, printer.get()));
    }
    EXPECT_TRUE(test::QpdfAccepts(path));
    const int n = test::PdfPages(path);
    if (pages) *pages = n;
    std::vector<std::string> lines;
    for (int p = 1; p <= n; ++p)
      for (std::string& l : test::PdfPageLinesNormalised(path, p)) lines.push_back(std::move(l));
    if (getenv("DUMP"))
      for (auto& l : lines) std::cerr << l << "\n";
    return lines;
  }
  // The line holding `text`, blanks not counted: the PDF's text tool may merge a narrow gap.
  static int Find(const std::vector<std::string>& lines, const std::string& text, int from = 0) {
    auto squeeze = [](std::string s) {
      std::erase(s, ' ');
      return s;
    };
    for (int i = std::max(from, 0); i < static_cast<int>(lines.size()); ++i)
      if (squeeze(lines[static_cast<size_t>(i)]).find(squeeze(text)) != std::string::npos) return i;
    return -1;
  }
  static int FindRow(const std::vector<Cells>& rows, const Cells& want, int from = 0) {
    for (int i = from; i < static_cast<int>(rows.size()); ++i)
      if (rows[static_cast<size_t>(i)] == want) return i;
    return -1;
  }
  std::string caption;
};

}  // namespace ligora::reports
