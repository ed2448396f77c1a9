// The five league reports on paper and as displays with their HTML, XML and PDF exports, compared
// byte for byte with the files the reports wrote before they were built from one model (their
// SHA-256 in tests/fixtures/reports/league_reports.sha256; Qt's PDF creation date zeroed).
// LIGORA_WRITE_GOLDEN=1 writes that file anew instead: only when an output is meant to change.
#include <QCryptographicHash>
#include <cstdlib>
#include <fstream>
#include <map>

#include "common/Clock.h"
#include "reports/DisplayExport.h"
#include "reports/LeagueReportsFixture.h"
#include "results/StandingsRules.h"

namespace ligora::reports {
namespace {

const std::string kGolden = std::string(LIGORA_FIXTURES) + "/reports/league_reports.sha256";

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Qt stamps a printed PDF with the moment it was written.
std::string WithoutCreationDate(std::string s) {
  const std::string key = "/CreationDate (D:";
  for (size_t at = s.find(key); at != std::string::npos; at = s.find(key, at + 1))
    for (size_t i = at + key.size(); i < s.size() && s[i] != ')'; ++i)
      if (s[i] >= '0' && s[i] <= '9') s[i] = '0';
  return s;
}

std::string Sha256(const std::string& bytes) {
  return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256)
      .toHex()
      .toStdString();
}

struct ReportOutputsTest : LeagueReportsTest {
  std::map<std::string, std::string> hashes;  // file name -> "size sha256"
  print::PrintSetting setting = [] {
    print::PrintSetting s = print::DefaultPrintSetting();
    s.pictures[0].active = false;
    return s;
  }();

  void Keep(const std::string& name, const std::string& bytes) {
    hashes[name] = std::to_string(bytes.size()) + " " + Sha256(bytes);
  }

  void Write(const std::string& name, LeagueReport r, const ReportPicks& picks) {
    const std::filesystem::path pdf = dir / (name + ".pdf");
    {
      auto printer = test::PdfPrinter(pdf.string());
      print::ReportWriter w(env.messages, env.clock);
      ReportContext ctx = Ctx();
      EXPECT_TRUE(PrintLeagueReport(r, ctx, picks, w, setting, printer.get()));
    }
    Keep(name + ".pdf", WithoutCreationDate(ReadAll(pdf)));

    ReportContext ctx = Ctx();
    const DisplayGrid g = FillLeagueDisplay(r, ctx, picks, "2024-04-16");
    SeededRandom random{3};
    PdfPageState pages;
    DisplayExportEnv exportEnv{env.messages, env.clock, random, pages, setting, "LigoRW64"};
    for (const auto& [kind, ext] : {std::pair{ExportKind::Html, ".htm"},
                                    std::pair{ExportKind::Xml, ".xml"},
                                    std::pair{ExportKind::Pdf, ".pdf"}}) {
      const std::filesystem::path path = dir / ("visa-" + name + ext);
      ASSERT_TRUE(ExportDisplay(g, kind, path.string(), exportEnv));
      Keep(path.filename().string(), ReadAll(path));
    }
    Keep("visa-" + name + ".xsl", ReadAll(dir / ("visa-" + name + ".xsl")));
  }
};

TEST_F(ReportOutputsTest, EveryReportAndDisplayAsBefore) {
  const ReportPicks damer{{dam}, false, {zeta, delta}, {t3, t1, t2}};
  for (LeagueReport r : {LeagueReport::Haltmatcher, LeagueReport::Laglista,
                         LeagueReport::Lagspelprogram, LeagueReport::Seriespelprogram,
                         LeagueReport::Resultat}) {
    Write(std::string(LeagueReportName(r)) + "-alla", r, All());
    Write(std::string(LeagueReportName(r)) + "-damer", r, damer);
  }
  // Lower-case names shown capitalised, and the line of other standings rules.
  db.info().setGemen(true);
  ASSERT_EQ(SaveStandingsRules(db.isam().fileSystem(), env.dataDir, db.CurrentCompetition(),
                               {TieBreaker::Wins}),
            0);
  Write("resultat-regler", LeagueReport::Resultat, {{herr, dam}, true, {}, {t1, t2, t3}});
  Write("laglista-gemen", LeagueReport::Laglista, All());

  std::string lines;
  for (const auto& [name, hash] : hashes) lines += name + " " + hash + "\n";
  if (getenv("LIGORA_WRITE_GOLDEN")) {
    std::filesystem::create_directories(std::filesystem::path(kGolden).parent_path());
    std::ofstream(kGolden, std::ios::binary | std::ios::trunc) << lines;
    GTEST_SKIP() << "wrote " << kGolden;
  }
  EXPECT_EQ(lines, ReadAll(kGolden));
}

}  // namespace
}  // namespace ligora::reports
