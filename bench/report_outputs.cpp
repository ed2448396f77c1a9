// Writes every league report (PDF) and display (grid cells and the HTML, XML and PDF exports) of
// a full-size league with results in the first half of the season into a folder, in several
// picks, with the PDF creation dates fixed: two builds' folders compare byte for byte
// (`cmp`/`diff -r`) when the reports are unchanged.
//
//   bench_report_outputs FOLDER     (FOLDER/data holds the league; reused when present)
#include <QGuiApplication>
#include <QPrinter>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FullLeague.h"
#include "QuietPort.h"
#include "common/Clock.h"
#include "common/Cp1252.h"
#include "common/Messages.h"
#include "common/Progress.h"
#include "common/UserPort.h"
#include "league/LeagueDb.h"
#include "print/PrinterSetup.h"
#include "reports/DisplayExport.h"
#include "reports/LeagueReports.h"
#include "store/Isam.h"

namespace {

using namespace ligora;
using bench::FullLeagueDie;

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Qt stamps a printed PDF with the moment it was written: that date becomes zeros.
void FixCreationDate(const std::filesystem::path& p) {
  std::string s = ReadAll(p);
  const std::string key = "/CreationDate (D:";
  for (size_t at = s.find(key); at != std::string::npos; at = s.find(key, at + 1))
    for (size_t i = at + key.size(); i < s.size() && s[i] != ')'; ++i)
      if (s[i] >= '0' && s[i] <= '9') s[i] = '0';
  std::ofstream(p, std::ios::binary | std::ios::trunc) << s;
}

std::string Tsv(const reports::DisplayGrid& g) {
  std::string out = cp1252ToUtf8(g.caption()) + "\n";
  for (int y = 0; y < g.rowCount(); ++y) {
    for (int x = 0; x < g.columnCount(); ++x) out += (x ? "\t" : "") + cp1252ToUtf8(g.cell(x, y));
    out += "\n";
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_report_outputs FOLDER\n");
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  int qargc = 1;
  QGuiApplication app(qargc, argv);
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir / "data");

  bench::QuietPort port;
  Messages messages(port);
  Progress progress(messages);
  FixedClock clock({2024, 4, 16, 19, 30, 5, 2});
  store::Isam isam;
  league::LeagueDb db(isam, messages, progress, clock);
  if (!db.StartUp((dir / "data").string(), 0)) FullLeagueDie("store");
  if (!db.SetDataDir((dir / "data").string())) FullLeagueDie("data directory");
  if (!std::filesystem::exists(dir / "data" / "tabora.DAT")) {
    bench::BuildFullLeague(db, messages,
                           {.playedTimes = 70, .rankingNumbers = true, .arenas = true});
  } else {
    db.CheckDataFiles();
    db.SelectCompetition(1);
  }

  reports::ReportPicks all;
  for (int32_t r = 1; r < db.FileLen(league::FileKind::Klass); ++r) all.classes.push_back(r);
  for (int32_t r = 1; r < db.FileLen(league::FileKind::KV); ++r) all.teams.push_back(r);
  for (int32_t r = 1; r < db.FileLen(league::FileKind::Game); ++r) all.times.push_back(r);
  // Three classes out of order, every third team and play time from the 50th on, backwards.
  reports::ReportPicks some{{7, 2, 5}, false, {}, {}};
  for (size_t i = 0; i < all.teams.size(); i += 3) some.teams.push_back(all.teams[i]);
  for (size_t i = all.times.size(); i-- > 50;) some.times.push_back(all.times[i]);

  reports::ReportContext ctx{db, messages};
  print::PrintSetting setting = print::DefaultPrintSetting();
  setting.deviceName = print::kPdfPrinterName;
  SeededRandom random(1);
  reports::PdfPageState pages;

  using reports::LeagueReport;
  const LeagueReport reportsAll[] = {LeagueReport::Haltmatcher, LeagueReport::Laglista,
                                     LeagueReport::Lagspelprogram, LeagueReport::Seriespelprogram,
                                     LeagueReport::Resultat};
  int files = 0;
  for (const auto& [pickName, picks] : {std::pair{"alla", all}, std::pair{"urval", some}}) {
    for (LeagueReport r : reportsAll) {
      const std::string base = std::string(reports::LeagueReportName(r)) + "-" + pickName;
      const auto path = dir / (base + ".pdf");
      {
        QPrinter printer(QPrinter::HighResolution);
        print::PreparePrinter(printer, setting);
        printer.setOutputFileName(QString::fromStdString(path.string()));
        print::ReportWriter writer(messages, clock);
        if (!reports::PrintLeagueReport(r, ctx, picks, writer, setting, &printer))
          FullLeagueDie("report failed: " + base);
      }
      FixCreationDate(path);
      ++files;
      // The results display shows one class: the first picked.
      const reports::DisplayGrid grid = reports::FillLeagueDisplay(r, ctx, picks, "2024-04-16");
      std::ofstream(dir / ("visa-" + base + ".tsv"), std::ios::binary) << Tsv(grid);
      reports::DisplayExportEnv env{messages, clock,   random,
                                    pages,    setting, "LigoRW64.2024 240416"};
      const std::pair<reports::ExportKind, const char*> kinds[] = {
          {reports::ExportKind::Html, ".htm"},
          {reports::ExportKind::Xml, ".xml"},
          {reports::ExportKind::Pdf, ".pdf"}};
      for (const auto& [kind, ext] : kinds) {
        if (!reports::ExportDisplay(grid, kind, (dir / ("visa-" + base + ext)).string(), env))
          FullLeagueDie("export failed: " + base);
        ++files;
      }
    }
  }
  if (!db.ShutDown()) FullLeagueDie("shut-down");
  std::printf("%d outputs in %s\n", files, dir.string().c_str());
  return 0;
}
