/*
 * Adds the print-test, report and display commands, which print a demo page, a league report or a
 * filled display to files without a user. ParseOptions checks the arguments into Options.
 * ReportRun then reads the program settings and creates the GUI application, and LeagueSession
 * opens the competition. Picks then runs each pick list with NamedPicks instead of a person,
 * choosing the lines that --classes, --teams and --times name, or all of them. Match protocols,
 * labels and fee forms then go through formReport to one PDF. A league report is printed to PDF,
 * while a display is filled into a grid and exported as HTML, XML or PDF, or written as
 * tab-separated cells.
 */
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrinter>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <set>

#include "cli/Cli.h"
#include "cli/GuiApplication.h"
#include "cli/LeagueSession.h"
#include "common/Clock.h"
#include "common/Cp1252.h"
#include "common/TextUtils.h"
#include "config/Settings.h"
#include "forms/LeagueForms.h"
#include "print/DemoReport.h"
#include "print/PrinterSetup.h"
#include "print/SettingsPrintSetting.h"
#include "registers/LeaguePicks.h"
#include "reports/DisplayExport.h"
#include "reports/LeagueReports.h"
#include "reports/MatchProtocol.h"
#include "shell/MainState.h"

namespace ligora::cli {
namespace {

// Takes one argument, the output file; anything else returns 2 without a message. The GUI
// application is held in app for the whole command while the demo setting is printed into the PDF.
// On success the file name and the writer's page number are printed.
int printTestCommand(Context& ctx, const std::vector<std::string>& args) {
  if (args.size() != 1 || args[0].empty()) return 2;
  auto app = MakeGuiApplication();
  print::PrintSetting setting = print::DemoPrintSetting();
  QPrinter printer(QPrinter::HighResolution);
  print::PreparePrinter(printer, setting);
  printer.setOutputFileName(QString::fromStdString(args[0]));
  print::ReportWriter writer(ctx.messages, ctx.clock);
  if (!print::PrintDemoReport(writer, setting, &printer)) {
    // On failure the writer's message is printed only when one was set.
    if (!ctx.messages.myMsg().empty()) ctx.err << U8(ctx.messages.myMsg()) << '\n';
    return 1;
  }
  ctx.out << args[0] << '\t' << writer.pageNumber() << '\n';
  return 0;
}

const bool registered = Register(
    {"print-test", "FIL.pdf",
     "skriver ett utskriftsprov på flera sidor i två spalter till en PDF-fil", printTestCommand});

// ---- report and display

using reports::LeagueReport;
using reports::PickKind;

// The printed runs besides the league reports: match protocols, labels and fee forms.
enum class FormReport { None, Protocol, LabelsKlassvis, LabelsLagvis, Giro };

struct Options {
  // Used only when form stays None; ParseOptions sets one or the other from the report name.
  LeagueReport report = LeagueReport::Laglista;
  FormReport form = FormReport::None;
  reports::ProtocolLayout protocol = reports::ProtocolLayout::Individual;
  std::string person = "ledare";  // --person: ledare, alla, 1, 2-22
  int copies = 0;                  // --copies: 0 keeps the label setting's
  // Filled from the second argument by ParseCompetition.
  int32_t competition = 0;
  std::vector<std::string> classes, teams, times;  // cp1252
  // Each flag is true once its option was seen, even if the list came out empty. This is what
  // separates "all lines" from "these lines": "--classes ''" sets haveClasses with one empty name.
  bool haveClasses = false, haveTeams = false, haveTimes = false;
  // Output paths. ParseOptions requires exactly one output among these and --tsv.
  std::string pdf, html, xml;
  bool tsv = false;
};

// Splits at every comma and keeps empty pieces: "a,,b" gives {"a", "", "b"}, "a," gives {"a", ""}
// and "" gives {""}.
std::vector<std::string> SplitList(const std::string& s) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t comma = s.find(',', start);
    out.push_back(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

// UTF-8 from the command line as cp1252; false for a character the code page cannot hold.
bool ToCp1252(Context& ctx, const std::string& utf8, std::string& out) {
  out = utf8ToCp1252(utf8);
  // A round trip that changes the text means a character was lost, so the name is refused rather
  // than matched under a changed spelling.
  if (cp1252ToUtf8(out) == utf8) return true;
  ctx.err << "tecknet kan inte lagras (cp1252): " << utf8 << '\n';
  return false;
}

// Parses NAME N [--classes ..] [--teams ..] [--times ..] and the output options. 2: wrong usage.
int ParseOptions(Context& ctx, const std::vector<std::string>& args, bool display, Options& o) {
  // Prints the report or display form of the usage and returns 2, so each failing check can simply
  // return usage().
  auto usage = [&] {
    ctx.err << "användning: " << (display ? "display" : "report")
            << " NAMN N [--classes A,B] [--teams X,Y] [--times T1,T2] "
            << (display ? "(--html FIL | --xml FIL | --pdf FIL | --tsv)" : "--pdf FIL")
            << "\n  NAMN: haltmatcher, laglista, lagspelprogram, seriespelprogram, resultat"
            << (display ? ""
                        : ", protokoll-individuellt, protokoll-lag, protokoll-klubb,\n"
                          "        etiketter-klassvis, etiketter-lagvis, giro"
                          " [--person ledare|alla|1|2-22] [--copies N]")
            << "\n";
    return 2;
  };
  if (args.size() < 2) return usage();
  // League report names work for both commands. Protocol, label and giro names are taken only for
  // report, so with display they fall through to usage.
  const auto r = reports::LeagueReportByName(args[0]);
  if (r) {
    o.report = *r;
  } else if (const auto l = reports::ProtocolByName(args[0]); l && !display) {
    o.form = FormReport::Protocol;
    o.protocol = *l;
  } else if (args[0] == "etiketter-klassvis" && !display) {
    o.form = FormReport::LabelsKlassvis;
  } else if (args[0] == "etiketter-lagvis" && !display) {
    o.form = FormReport::LabelsLagvis;
  } else if (args[0] == "giro" && !display) {
    o.form = FormReport::Giro;
  } else {
    return usage();
  }
  // The competition is parsed on a one-element vector holding only the second argument.
  if (!ParseCompetition({args[1]}, ctx, o.competition)) return usage();
  int outputs = 0;
  // --tsv is the only option without a value. Every other option takes the next argument through
  // ++i, and an option in last place returns usage.
  for (size_t i = 2; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--tsv" && display) {
      o.tsv = true;
      ++outputs;
      continue;
    }
    if (i + 1 >= args.size()) return usage();
    const std::string& v = args[++i];
    // The have flag is set before splitting. The first name that cp1252 cannot hold ends parsing
    // with 1, not 2, after ToCp1252 has printed it. A repeated option appends to the same list.
    auto list = [&](std::vector<std::string>& to, bool& have) {
      have = true;
      for (const std::string& item : SplitList(v)) {
        std::string c;
        if (!ToCp1252(ctx, item, c)) return false;
        to.push_back(c);
      }
      return true;
    };
    if (a == "--classes") {
      if (!list(o.classes, o.haveClasses)) return 1;
    } else if (a == "--teams") {
      if (!list(o.teams, o.haveTeams)) return 1;
    } else if (a == "--times") {
      if (!list(o.times, o.haveTimes)) return 1;
    } else if (a == "--person" && (o.form == FormReport::LabelsKlassvis ||
                                   o.form == FormReport::LabelsLagvis || o.form == FormReport::Giro)) {
      const bool labels = o.form != FormReport::Giro;
      if (v != "ledare" && v != "alla" && v != "1" && !(labels && v == "2-22")) return usage();
      o.person = v;
    } else if (a == "--copies" && o.form != FormReport::None && o.form != FormReport::Protocol) {
      if (!ParseWhole(v, o.copies, 1, 999)) return usage();
    } else if (a == "--pdf") {
      o.pdf = v;
      ++outputs;
    } else if (a == "--html" && display) {
      o.html = v;
      ++outputs;
    } else if (a == "--xml" && display) {
      o.xml = v;
      ++outputs;
    } else {
      return usage();
    }
  }
  // Counts every output option, repeats included, so "--pdf a --pdf b" or "--pdf a --tsv" is
  // rejected. report therefore needs exactly one --pdf.
  if (outputs != 1) return usage();
  return 0;
}

// Chooses the lines that the command line names, all of them when it names none, and says
// which names it could not find.
class NamedPicks : public registers::PickRunner {
 public:
  using Key = std::function<std::string(const std::string& text)>;
  // Names are keyed with the same key function as the lines. Names with equal keys keep the first
  // spelling, so teams "3,003" give one entry, key "3" and name "3".
  NamedPicks(const std::vector<std::string>& wanted, bool given, Key key)
      : given_(given), key_(std::move(key)) {
    for (const std::string& w : wanted) wanted_.emplace(key_(w), w);
  }

  // Selects every line when no names were given, else only the lines whose key is wanted. Each
  // selected key goes into found_. It always returns true.
  bool Run(registers::PickForm& form) override {
    for (int i = 0; i < form.Count(); ++i) {
      const std::string k = key_(form.Lines()[static_cast<size_t>(i)].text);
      const bool on = !given_ || wanted_.count(k);
      if (on) found_.insert(k);
      form.SetSelected(i, on);
    }
    return true;
  }
  // The names as given on the command line.
  std::vector<std::string> missing() const {
    // The names come from the map, so they are ordered by key, not by command-line order.
    std::vector<std::string> out;
    for (const auto& [key, name] : wanted_)
      if (!found_.count(key)) out.push_back(name);
    return out;
  }

 private:
  std::map<std::string, std::string> wanted_;
  std::set<std::string> found_;
  // False when the option was not given; every line is then selected.
  bool given_;
  Key key_;
};

// The picks of the report, as its pick lists would give them. 1 when a name was not found or
// nothing could be chosen.
int Picks(Context& ctx, league::LeagueDb& db, const Options& o,
          const std::vector<reports::PickStep>& steps, reports::ReportPicks& picks) {
  // The steps run in the order given, and each step builds the pick form of its kind over the open
  // database.
  for (const reports::PickStep& step : steps) {
    std::unique_ptr<registers::TEPick> pick;
    std::vector<std::string> wanted;
    bool given = false;
    NamedPicks::Key key;
    switch (step.kind) {
      case PickKind::Classes:
        pick = std::make_unique<registers::TKlassPick>(db);
        wanted = o.classes;
        given = o.haveClasses;
        key = [](const std::string& text) { return UpperSwe(text); };
        break;
      case PickKind::Teams:
        pick = std::make_unique<registers::TClubPick>(db);
        wanted = o.teams;
        given = o.haveTeams;
        // A line reads "0003 GAMMA": teams are named by number, leading zeros or not.
        key = [](const std::string& text) {
          // The number is the text up to the first space, turned into an int only when it is one
          // to five digits: "0003 GAMMA" gives "3". Anything else is kept as text.
          const std::string nr = text.substr(0, text.find(' '));
          return !nr.empty() && nr.size() < 6 &&
                         nr.find_first_not_of("0123456789") == std::string::npos
                     ? std::to_string(std::stoi(nr))
                     : nr;
        };
        break;
      case PickKind::Times:
        pick = std::make_unique<registers::TGamePick>(db);
        wanted = o.times;
        given = o.haveTimes;
        // Play times are matched by the whole line as shown.
        key = [](const std::string& text) { return text; };
        break;
    }
    // A single-choice step given names must get exactly one name. It returns 2, as wrong usage
    // does.
    if (!step.multi && given && wanted.size() != 1) {
      ctx.err << U8(step.caption) << ": en enda\n";
      return 2;
    }
    NamedPicks runner(wanted, given, key);
    pick->Init(&runner, step.caption, 0, step.multi, false);
    // Every name not found is printed before the step fails with 1.
    for (const std::string& m : runner.missing()) ctx.err << "finns inte: " << U8(m) << '\n';
    if (!runner.missing().empty()) return 1;
    // Reports a step that ends with nothing chosen as having nothing to choose.
    if (!pick->OkExec()) {
      ctx.err << U8(step.caption) << ": inget att välja\n";
      return 1;
    }
    std::vector<int32_t> recs;
    // The chosen record numbers are taken from eitems in their order.
    for (const registers::PickItem& item : pick->eitems) recs.push_back(item.rec);
    switch (step.kind) {
      case PickKind::Classes:
        picks.classes = recs;
        picks.allClasses = pick->Alla();
        // The display of one class shows the first when none is named.
        if (!step.multi && picks.classes.size() > 1) picks.classes.resize(1);
        break;
      case PickKind::Teams:
        picks.teams = recs;
        break;
      case PickKind::Times:
        picks.times = recs;
        break;
    }
  }
  // Steps not in the list leave their part of picks unchanged.
  return 0;
}

// Members are initialized in declaration order, so ctx is bound before settings uses ctx.messages.
// The settings are read for kProgramIndex, and the GUI application lives as long as the run.
struct ReportRun {
  Context& ctx;
  config::Settings settings{ctx.messages};
  std::unique_ptr<QGuiApplication> app = MakeGuiApplication();
  explicit ReportRun(Context& c) : ctx(c) { settings.Read(config::kProgramIndex); }
};

// The selection a menu item passes for a --person value.
int Selection(const std::string& person) {
  if (person == "alla") return 2;
  if (person == "1") return 3;
  if (person == "2-22") return 4;
  return 1;
}

// Match protocols, labels and fee forms to one PDF file, each run as its menu prints it.
int formReport(Context& ctx, const Options& o, ReportRun& run, LeagueSession& session) {
  league::LeagueDb& db = session.db();
  reports::ReportContext rc{db, ctx.messages};
  std::optional<forms::FeeRun> fee;
  std::vector<reports::PickStep> steps;
  switch (o.form) {
    case FormReport::Protocol: steps = reports::ProtocolPickSteps(); break;
    case FormReport::LabelsKlassvis: steps = forms::LabelPickSteps(forms::LabelRun::Klassvis); break;
    case FormReport::LabelsLagvis: steps = forms::LabelPickSteps(forms::LabelRun::Lagvis); break;
    case FormReport::Giro:
      // Cleared so that a failure prints only the message StartFeeRun left.
      ctx.messages.clearMyMsg();
      fee = forms::StartFeeRun(rc);
      if (!fee) {
        if (!ctx.messages.myMsg().empty()) ctx.err << U8(ctx.messages.myMsg()) << '\n';
        return 1;
      }
      steps = forms::FeePickSteps();
      break;
    // leagueCommand calls this only for a form, so None returns 2 as wrong usage.
    case FormReport::None: return 2;
  }
  reports::ReportPicks picks;
  // A non-zero result from Picks, 1 or 2, is passed on as the exit code.
  if (int r = Picks(ctx, db, o, steps, picks)) return r;
  // Cleared so that the message printed on failure comes from this print.
  ctx.messages.clearMyMsg();
  QPrinter printer(QPrinter::HighResolution);
  print::ReportWriter writer(ctx.messages, ctx.clock);
  bool ok = false;
  if (o.form == FormReport::Protocol) {
    print::PrintSetting setting = print::PrintSettingFrom(run.settings.report());
    // Protocols use the report print setting but always print to the PDF device.
    setting.deviceName = print::kPdfPrinterName;
    print::PreparePrinter(printer, setting);
    printer.setOutputFileName(QString::fromUtf8(o.pdf.c_str()));
    ok = reports::PrintMatchProtocols(o.protocol, rc, picks.times, writer, setting, &printer);
  } else {
    forms::LabelJob job = forms::LabelJobFrom(run.settings.label());
    job.printer.deviceName = print::kPdfPrinterName;
    // Labels and fee forms use the label setting, and --copies replaces its copy count when given.
    if (o.copies > 0) job.copies = o.copies;
    print::PreparePrinter(printer, job.printer);
    printer.setOutputFileName(QString::fromUtf8(o.pdf.c_str()));
    forms::LabelPrinter labels(writer, ctx.messages);
    const int selection = Selection(o.person);
    if (o.form == FormReport::Giro)
      ok = forms::PrintFeeForms(*fee, selection, rc, picks.teams, labels, job, &printer);
    else if (o.form == FormReport::LabelsKlassvis)
      ok = forms::PrintLeagueLabels(forms::LabelRun::Klassvis, selection, rc, picks.classes, labels,
                                    job, &printer);
    else
      ok = forms::PrintLeagueLabels(forms::LabelRun::Lagvis, selection, rc, picks.teams, labels,
                                    job, &printer);
    // A failed print with no positive copy count, e.g. a label setting of 0 and no --copies, also
    // prints the hint to give --copies.
    if (!ok && job.copies <= 0) ctx.err << "Antal kopior: ange --copies N\n";
  }
  if (!ok) {
    if (!ctx.messages.myMsg().empty()) ctx.err << U8(ctx.messages.myMsg()) << '\n';
    return 1;
  }
  ctx.out << o.pdf << '\n';
  return 0;
}

// The options are parsed before the settings are read or the competition is opened. A usage error
// therefore returns 2 without touching either.
int leagueCommand(Context& ctx, const std::vector<std::string>& args, bool display) {
  Options o;
  if (int rc = ParseOptions(ctx, args, display, o)) return rc;
  ReportRun run(ctx);
  LeagueSession session(ctx);
  if (!session.openCompetition(o.competition)) return 1;
  if (o.form != FormReport::None) return formReport(ctx, o, run, session);
  reports::ReportPicks picks;
  // The pick steps depend on both the report and whether it is shown as a display.
  if (int rc = Picks(ctx, session.db(), o, reports::PickSteps(o.report, display), picks)) return rc;
  reports::ReportContext rc{session.db(), ctx.messages};
  print::PrintSetting setting = print::PrintSettingFrom(run.settings.report());
  ctx.messages.clearMyMsg();
  if (!display) {
    setting.deviceName = print::kPdfPrinterName;
    QPrinter printer(QPrinter::HighResolution);
    print::PreparePrinter(printer, setting);
    printer.setOutputFileName(QString::fromUtf8(o.pdf.c_str()));
    print::ReportWriter writer(ctx.messages, ctx.clock);
    if (!reports::PrintLeagueReport(o.report, rc, picks, writer, setting, &printer)) {
      if (!ctx.messages.myMsg().empty()) ctx.err << U8(ctx.messages.myMsg()) << '\n';
      return 1;
    }
    ctx.out << o.pdf << '\n';
    return 0;
  }
  TimeStamp stamp;
  stamp.refresh(ctx.clock);
  const int16_t formScale = run.settings.config().formScale();
  const int scale =
      reports::DisplayGrid::WindowScale(formScale >= 100 && formScale <= 300 ? formScale : 100);
  const reports::DisplayGrid grid =
      reports::FillLeagueDisplay(o.report, rc, picks, stamp.dateTimeText(19), scale);
  if (o.tsv) {
    for (int r = 0; r < grid.currentRow(); ++r) {
      std::vector<std::string> cells;
      for (int c = 0; c < grid.columnCount(); ++c) {
        const std::string& cell = grid.cell(c, r);
        // Each cell loses its first character and its last three. Cells shorter than four
        // characters print empty; a ten-character cell prints its characters 1 to 6.
        cells.push_back(cell.size() >= 4 ? cell.substr(1, cell.size() - 4) : std::string());
      }
      while (!cells.empty() && cells.back().empty()) cells.pop_back();
      for (size_t c = 0; c < cells.size(); ++c) ctx.out << (c ? "\t" : "") << U8(cells[c]);
      ctx.out << '\n';
    }
    return 0;
  }
  // The export gets a random source seeded from the clock, along with the page state and the print
  // setting.
  std::unique_ptr<Random> random = MakeClockSeededRandom(ctx.clock);
  reports::PdfPageState pages;
  reports::DisplayExportEnv env{ctx.messages, ctx.clock, *random,
                                pages,        setting,   shell::kMainWindowCaption};
  // HTML is chosen before XML and XML before PDF; ParseOptions leaves only one set.
  const reports::ExportKind kind = !o.html.empty()  ? reports::ExportKind::Html
                                   : !o.xml.empty() ? reports::ExportKind::Xml
                                                    : reports::ExportKind::Pdf;
  const std::string& path = !o.html.empty() ? o.html : !o.xml.empty() ? o.xml : o.pdf;
  if (!reports::ExportDisplay(grid, kind, path, env)) {
    // The message is printed even when it is empty.
    ctx.err << U8(ctx.messages.myMsg()) << '\n';
    return 1;
  }
  ctx.out << path << '\n';
  return 0;
}

int reportCommand(Context& ctx, const std::vector<std::string>& args) {
  return leagueCommand(ctx, args, false);
}
int displayCommand(Context& ctx, const std::vector<std::string>& args) {
  return leagueCommand(ctx, args, true);
}

// Both commands share leagueCommand and differ only in the display flag.
const bool registeredReport =
    Register({"report",
              "NAMN N [--classes A,B] [--teams X,Y] [--times T1,T2] [--person P] --pdf FIL",
              "skriver en rapport (haltmatcher, laglista, lagspelprogram, seriespelprogram, "
              "resultat, protokoll-individuellt, protokoll-lag, protokoll-klubb, "
              "etiketter-klassvis, etiketter-lagvis, giro) till en PDF-fil",
              reportCommand});
const bool registeredDisplay = Register(
    {"display",
     "NAMN N [--classes ..] [--teams ..] [--times ..] (--html FIL | --xml FIL | --pdf FIL | --tsv)",
     "fyller en visning och exporterar den (htm, xml med xsl, pdf) eller skriver cellerna",
     displayCommand});

}  // namespace
}  // namespace ligora::cli
