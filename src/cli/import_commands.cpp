// The league import from the command line: the files in the order the file-list dialog gives
// them, the questions answered by --yes, the log listing on standard output or in a PDF.
#include <QGuiApplication>
#include <QPdfWriter>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/LeagueSession.h"
#include "common/Cp1252.h"
#include "common/Progress.h"
#include "exchange/LeagueImport.h"
#include "print/LogListPrinter.h"
#include "print/ReportText.h"
#include "shell/MainState.h"
#include "store/FileSystem.h"

namespace ligora::cli {
namespace {

// The command-line port with each question's answer printed after it.
class AnsweringPort : public UserPort {
 public:
  AnsweringPort(UserPort& inner, std::ostream& err) : inner_(inner), err_(err) {}
  Answer showBox(BoxKind kind, const std::string& caption, const std::string& text) override {
    const Answer a = inner_.showBox(kind, caption, text);
    if (kind == BoxKind::Question) err_ << (a == Answer::Yes ? "-> ja" : "-> nej") << '\n';
    return a;
  }
  Answer askDefaultNo(const std::string& caption, const std::string& text) override {
    const Answer a = inner_.askDefaultNo(caption, text);
    err_ << (a == Answer::Yes ? "-> ja" : "-> nej") << '\n';
    return a;
  }
  bool askNumber(const std::string& prompt, int& value) override {
    return inner_.askNumber(prompt, value);
  }
  void beep() override { inner_.beep(); }
  std::unique_ptr<ProgressView> openProgress(const std::string& caption, int bars, bool cancellable,
                                             bool first) override {
    return inner_.openProgress(caption, bars, cancellable, first);
  }

 private:
  UserPort& inner_;
  std::ostream& err_;
};

int runImport(Context& ctx, const std::vector<std::string>& args);

int importCommand(Context& outer, const std::vector<std::string>& args) {
  AnsweringPort port(outer.messages.port(), outer.err);
  Messages messages(port);
  Context ctx{outer.dataDir, outer.assumeYes, outer.out, outer.err, messages, outer.clock};
  return runImport(ctx, args);
}

int runImport(Context& ctx, const std::vector<std::string>& args) {
  int32_t competition = 0;
  std::string logPdf;
  std::vector<std::string> files;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--competition" && i + 1 < args.size()) {
      if (!ParseCompetition({args[++i]}, ctx, competition)) return 2;
    } else if (args[i] == "--log" && i + 1 < args.size()) {
      logPdf = args[++i];
    } else if (args[i].rfind("--", 0) == 0) {
      ctx.err << "okänd flagga: " << args[i] << '\n';
      return 2;
    } else {
      files.push_back(args[i]);
    }
  }
  if (files.empty()) return 2;

  store::FileSystem& fs = store::RealFileSystem();
  std::vector<std::string> refused;
  const std::vector<std::string> order = exchange::ImportOrder(fs, files, refused);
  for (const std::string& r : refused) ctx.err << U8(r) << "\n";

  LeagueSession s(ctx);
  if (!s.start()) return 1;
  league::LeagueDb& db = s.db();
  if (!db.CheckDataFiles()) {
    // An empty data directory gets its competition file, as "skapa nya" makes it.
    if (!db.CreateDataFiles() || !db.CheckDataFiles()) {
      ctx.err << U8(ctx.messages.myMsg()) << '\n';
      return 1;
    }
    ctx.out << "datafiler skapade i " << db.dataDir() << '\n';
  }
  // The competition to import into: the one chosen, else the one the program remembers (as
  // the window has it open), so a schedule file goes where the last run left off.
  if (competition != 0 ? !s.open(competition) : !s.openRemembered()) return 1;

  Progress progress(ctx.messages);
  const textfile::IxportEnv env{fs,        ctx.messages, progress,
                                ctx.clock, nullptr,      shell::kMainWindowCaption};
  exchange::LinesLog log;
  exchange::LeagueImport import(db, env, log);
  bool complete = refused.empty();
  for (size_t i = 0; i < order.size(); ++i) {
    ctx.messages.clearMyMsg();
    if (!import.ImportFile(order[i], static_cast<int>(i + 1), static_cast<int>(order.size()))) {
      complete = false;
      ctx.err << order[i] << ": " << U8(import.endReason()) << '\n';
    }
  }
  if (logPdf.empty()) {
    for (const std::string& line : log.lines) ctx.out << U8(line) << '\n';
  } else {
    static int argc = 1;
    static char name[] = "ligora-cli";
    static char* argv[] = {name, nullptr};
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::unique_ptr<QGuiApplication> app;
    if (!QCoreApplication::instance()) app = std::make_unique<QGuiApplication>(argc, argv);
    QPdfWriter pdf(QString::fromUtf8(logPdf.c_str()));
    pdf.setTitle("importlogg");
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setResolution(300);
    if (!print::PaintLogList(pdf, log.lines)) {
      ctx.err << "kan ej skriva " << logPdf << '\n';
      return 1;
    }
    ctx.out << logPdf << '\n';
  }
  if (db.CompetitionOpen()) ctx.out << "tävling " << db.CurrentCompetition() << " öppen\n";
  // The next run, and the window, go on with the competition this one ended in.
  if (!s.rememberOpen()) return 1;
  return complete ? 0 : 1;
}

const bool registered[] = {
    Register({"import", "[--competition N] [--log FIL.pdf] FIL...",
              "importerar filerna som arkiv > importera gör, i filistans ordning (*Bas, *Klasser, "
              "*Lag, *Lottad, *Speldag), i tävling N eller den som programmet minns; frågor "
              "besvaras med --yes; logglistan till stdout eller PDF; status 1 när en fil slutade "
              "i förtid",
              importCommand}),
};

}  // namespace
}  // namespace ligora::cli
