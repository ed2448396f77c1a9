// The league reports and displays on a full-size league: 9 classes of 16 teams (144 teams), two
// rounds (2 160 matches), every match with a result, 135 play times of 16 matches, each team
// with a leader and five members. Prints the time of each report to PDF and of each display
// with its three exports, and the size of what each wrote.
//
//   bench_league_reports [FOLDER]     (default: a new folder in /tmp, removed afterwards; a
//                                      FOLDER that holds the league already is reused)
#include <QGuiApplication>
#include <QPrinter>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "FullLeague.h"
#include "QuietPort.h"
#include "common/Clock.h"
#include "common/Cp1252.h"
#include "common/Messages.h"
#include "common/Progress.h"
#include "common/TextUtils.h"
#include "common/UserPort.h"
#include "league/CompetitionEdit.h"
#include "league/LeagueDb.h"
#include "print/PrinterSetup.h"
#include "registers/Encounters.h"
#include "reports/DisplayExport.h"
#include "reports/LeagueData.h"
#include "reports/LeagueReports.h"
#include "store/Isam.h"

namespace {

using namespace ligora;
using Steady = std::chrono::steady_clock;

// Returns the wall time in milliseconds since from.
double Ms(Steady::time_point from) {
  return std::chrono::duration<double, std::milli>(Steady::now() - from).count();
}

// CPU time of the process: on a shared machine the wall time also holds the waits for a core.
double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  // Converts seconds and nanoseconds to milliseconds; the return code of clock_gettime is not
  // checked.
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Pages of a PDF file written by Qt: its page objects.
int PdfPages(const std::string& path) {
  // A file that cannot be opened reads as empty, so its page count is 0.
  const std::string bytes = [&] {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::string s;
    if (!f) return s;
    char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, n);
    std::fclose(f);
    return s;
  }();
  int n = 0;
  for (size_t p = bytes.find("/Type /Page"); p != std::string::npos;
       p = bytes.find("/Type /Page", p + 1))
    n += bytes.compare(p, 12, "/Type /Pages") != 0;
  return n;
}

[[noreturn]] void Die(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  // Overwrite flag 0 keeps a platform already set in the environment; offscreen lets Qt run
  // without a display.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Qt is given only the program name, so a folder argument is not passed to it; qargc must
  // outlive app.
  int qargc = 1;
  QGuiApplication app(qargc, argv);
  // With no folder given, the program makes its own folder and removes it at the end.
  const bool own = argc < 2;
  std::filesystem::path dir = own ? std::filesystem::temp_directory_path() /
                                        ("ligora-bench-reports-" + std::to_string(getpid()))
                                  : std::filesystem::path(argv[1]);
  std::filesystem::create_directories(dir);

  bench::QuietPort port;
  Messages messages(port);
  Progress progress(messages);
  FixedClock clock({2024, 4, 16, 19, 30, 5, 2});
  store::Isam isam;
  league::LeagueDb db(isam, messages, progress, clock);
  if (!db.StartUp((dir / "data").string(), 0)) Die("store");
  std::filesystem::create_directories(dir / "data");
  if (!db.SetDataDir((dir / "data").string())) Die("data directory");
  auto t0 = Steady::now();
  // An existing tabora.DAT means the league is reused: its files are checked and competition 1 is
  // selected instead of building anew.
  if (!std::filesystem::exists(dir / "data" / "tabora.DAT")) {
    bench::BuildFullLeague(db, messages);
  } else {
    db.CheckDataFiles();
    db.SelectCompetition(1);
  }
  int played = 0;
  {
    const reports::LeagueData d = reports::LeagueData::Load(db);
    for (int32_t g = 1; g <= d.lastGame(); ++g)
      if (const league::GameRec* rec = d.game(g))
        for (int s = 1; s <= league::kMaxGamesPerTime; ++s)
          played += rec->G(s).first != 0 && !league::IsNoResult(rec->G(s).score1);
  }
  std::printf(
      "league: %d classes, %d teams, %d play times, %d matches with results (ready in %.0f ms)\n",
      bench::kFullClasses, db.UsedRecs(league::FileKind::KV), db.UsedRecs(league::FileKind::Game),
      played, Ms(t0));

  reports::ReportPicks picks;
  // Record numbers from 1 up to FileLen − 1 are picked in each file, so every report covers all
  // classes, teams and play times.
  for (int32_t r = 1; r < db.FileLen(league::FileKind::Klass); ++r) picks.classes.push_back(r);
  for (int32_t r = 1; r < db.FileLen(league::FileKind::KV); ++r) picks.teams.push_back(r);
  for (int32_t r = 1; r < db.FileLen(league::FileKind::Game); ++r) picks.times.push_back(r);
  reports::ReportContext ctx{db, messages};
  print::PrintSetting setting = print::DefaultPrintSetting();
  setting.deviceName = print::kPdfPrinterName;
  // The random seed and FixedClock stay the same on every run; pages is shared by every export
  // below.
  SeededRandom random(1);
  reports::PdfPageState pages;

  using reports::LeagueReport;
  const LeagueReport all[] = {LeagueReport::Haltmatcher, LeagueReport::Laglista,
                              LeagueReport::Lagspelprogram, LeagueReport::Seriespelprogram,
                              LeagueReport::Resultat};
  std::printf("\n%-18s %8s %8s %8s\n", "report to PDF", "wall ms", "cpu ms", "pages");
  for (LeagueReport r : all) {
    const std::string path = (dir / (std::string(reports::LeagueReportName(r)) + ".pdf")).string();
    // A new printer for each report, so each writes its own PDF file.
    QPrinter printer(QPrinter::HighResolution);
    print::PreparePrinter(printer, setting);
    printer.setOutputFileName(QString::fromStdString(path));
    print::ReportWriter writer(messages, clock);
    auto t = Steady::now();
    const double cpu = CpuMs();
    if (!reports::PrintLeagueReport(r, ctx, picks, writer, setting, &printer)) Die("report failed");
    const double wall = Ms(t), used = CpuMs() - cpu;
    std::printf("%-18s %8.0f %8.0f %8d\n", reports::LeagueReportName(r), wall, used,
                PdfPages(path));
  }

  std::printf("\n%-18s %6s %14s %14s %14s %14s %10s\n", "display (wall/cpu ms)", "rows", "fill",
              "htm", "xml+xsl", "pdf", "pdf bytes");
  for (LeagueReport r : all) {
    reports::ReportPicks p = picks;
    // The results display is given only the first class.
    if (r == LeagueReport::Resultat) p.classes.resize(1);
    auto t = Steady::now();
    double cpu = CpuMs();
    const reports::DisplayGrid grid = reports::FillLeagueDisplay(r, ctx, p, "2024-04-16");
    const double fill = Ms(t), fillCpu = CpuMs() - cpu;
    reports::DisplayExportEnv env{messages, clock, random, pages, setting, "LigoRW64.2024 240416"};
    double ms[3], cpuMs[3];
    const reports::ExportKind kinds[] = {reports::ExportKind::Html, reports::ExportKind::Xml,
                                         reports::ExportKind::Pdf};
    const char* ext[] = {".htm", ".xml", ".pdf"};
    std::string pdfPath;
    // pdfPath keeps the last path written, the ".pdf" export, for the byte column.
    for (int k = 0; k < 3; ++k) {
      const std::string path =
          (dir / (std::string("visa-") + reports::LeagueReportName(r) + ext[k])).string();
      t = Steady::now();
      cpu = CpuMs();
      if (!reports::ExportDisplay(grid, kinds[k], path, env)) Die("export failed");
      ms[k] = Ms(t);
      cpuMs[k] = CpuMs() - cpu;
      pdfPath = path;
    }
    // Formats as "wall/cpu"; for example, 12.4 and 9.6 become "    12/10    ".
    auto pair = [](double w, double c) {
      char b[32];
      std::snprintf(b, sizeof b, "%6.0f/%-6.0f", w, c);
      return std::string(b);
    };
    std::printf("%-21s %6d %14s %14s %14s %14s %10ju\n", reports::LeagueReportName(r),
                grid.currentRow(), pair(fill, fillCpu).c_str(), pair(ms[0], cpuMs[0]).c_str(),
                pair(ms[1], cpuMs[1]).c_str(), pair(ms[2], cpuMs[2]).c_str(),
                static_cast<uintmax_t>(std::filesystem::file_size(pdfPath)));
  }
  if (!db.ShutDown()) Die("shut-down");
  if (own) std::filesystem::remove_all(dir);
  return 0;
}
