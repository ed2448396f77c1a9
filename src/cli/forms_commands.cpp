// The label register, the giro registers and the giro-number check from the command line.
#include <QPrinter>
#include <filesystem>
#include <ostream>

#include "cli/Cli.h"
#include "cli/GuiApplication.h"
#include "cli/LeagueSession.h"
#include "common/TextUtils.h"
#include "config/Settings.h"
#include "forms/GiroLayout.h"
#include "forms/GiroRegister.h"
#include "forms/LabelRegister.h"
#include "print/PrinterSetup.h"
#include "print/ReportWriter.h"
#include "store/Isam.h"

namespace ligora::cli {
namespace {

// A register file that does not exist yet is an empty register: listing creates nothing.
bool FileExists(const std::string& blockPath) {
  // Checks for the data file the store would use for this block path without opening it, so
  // listing creates no file.
  return std::filesystem::exists(
      store::ResolveExisting(store::RealFileSystem(), store::BlockFileNames(blockPath).data));
}

// The lines of a multi-line text joined by tabs.
std::string Tabbed(const std::string& crlfText) {
  std::string out;
  // Each newline left after FromCrLf becomes a tab, which keeps a multi-line label on one output
  // line.
  for (char c : forms::FromCrLf(crlfText)) out += c == '\n' ? '\t' : c;
  return out;
}

// Options after N: --pdf FILE, and for the giro registers --kind KIND.
struct RegisterOptions {
  int32_t competition = 0;
  std::string pdf;
  // Empty when --kind was not given; girosCommand then chooses the kind from P or B.
  std::optional<forms::GiroKind> kind;
};

std::optional<forms::GiroKind> KindByName(const std::string& name) {
  const char* const names[] = {"plusgiro", "postgiro", "postgiro1", "bankgiro", "bankgiro1"};
  // A name's position in the list is its GiroKind value, so the list must follow the enum's order:
  // "bankgiro" gives 3.
  for (int k = 0; k < 5; ++k)
    if (name == names[k]) return static_cast<forms::GiroKind>(k);
  return std::nullopt;
}

bool ParseRegisterOptions(Context& ctx, const std::vector<std::string>& args, size_t from,
                          bool giro, RegisterOptions& o) {
  // args[0] is always the competition; the options start at from (1 for labels, 2 for giros after
  // P|B) and come in pairs.
  if (args.empty() || !ParseCompetition({args[0]}, ctx, o.competition)) return false;
  for (size_t i = from; i < args.size(); i += 2) {
    // An option with no value, an unknown option, or --kind outside giros fails, and the callers
    // turn that into status 2.
    if (i + 1 >= args.size()) return false;
    if (args[i] == "--pdf") {
      o.pdf = args[i + 1];
    } else if (args[i] == "--kind" && giro) {
      o.kind = KindByName(args[i + 1]);
      if (!o.kind) return false;
    } else {
      return false;
    }
  }
  return true;
}

// An empty register lists nothing and prints nothing.
int EmptyRegister(Context& ctx, const RegisterOptions& o) {
  // Listing an empty register succeeds with no output; asking for a PDF of one fails because there
  // is nothing to print.
  if (o.pdf.empty()) return 0;
  ctx.err << "registret är tomt\n";
  return 1;
}

// Prints every form or label of a register to a PDF file as one label job.
template <class PrintAll>
int PrintRegister(Context& ctx, const std::string& pdf, PrintAll printAll) {
  // The application must exist before QPrinter and painting; when one exists already, app is null
  // and the existing one is used.
  auto app = MakeGuiApplication();
  config::Settings settings(ctx.messages);
  settings.Read(config::kProgramIndex);
  forms::LabelJob job = forms::LabelJobFrom(settings.label());
  // The printer is always the PDF one, and at least one copy is made, whatever the saved label
  // settings hold.
  job.printer.deviceName = print::kPdfPrinterName;
  if (job.copies <= 0) job.copies = 1;
  QPrinter printer(QPrinter::HighResolution);
  print::PreparePrinter(printer, job.printer);
  printer.setOutputFileName(QString::fromUtf8(pdf.c_str()));
  print::ReportWriter writer(ctx.messages, ctx.clock);
  forms::LabelPrinter labels(writer, ctx.messages);
  forms::DeviceLabelHost host(labels, job, &printer, nullptr);
  // The PDF path goes to stdout only when printAll reports success.
  if (!printAll(host)) {
    ctx.err << "kan ej skriva " << pdf << '\n';
    return 1;
  }
  ctx.out << pdf << '\n';
  return 0;
}

int labelsCommand(Context& ctx, const std::vector<std::string>& args) {
  RegisterOptions o;
  if (!ParseRegisterOptions(ctx, args, 1, false, o)) return 2;
  LeagueSession session(ctx);
  if (!session.openCompetition(o.competition)) return 1;
  league::LeagueDb& db = session.db();
  const std::string path = forms::LabelFilePath(db.dataDir());
  if (!FileExists(path)) return EmptyRegister(ctx, o);
  forms::FormFile file(db.isam(), ctx.messages, path, forms::TEtikettRec::kSize);
  if (!file.Open()) {
    ctx.err << forms::LabelFilesErrorText() << '\n';
    return 1;
  }
  // FillList loads the register's lines, which both printing and listing need.
  forms::TEEtikettRegister reg(file, ctx.messages);
  reg.FillList();
  if (!o.pdf.empty()) {
    if (reg.Count() == 0) return EmptyRegister(ctx, o);
    return PrintRegister(ctx, o.pdf, [&](forms::LabelHost& host) {
      // Every line is selected, so PrintClick prints the whole register through host.
      for (int i = 0; i < reg.Count(); ++i) reg.SetSelected(i, true);
      reg.SetLabelHost(&host);
      reg.PrintClick();
      return true;
    });
  }
  for (const registers::RegLine& line : reg.Lines()) {
    int32_t rc = line.therec.rec;
    bool exst = false, end = false;
    // FixtSelect loads the line's record into current(); when exst stays false, no record was
    // loaded and the line is skipped.
    reg.FixtSelect(registers::RcRtn, line.text, rc, exst, end);
    if (exst) ctx.out << U8(Tabbed(reg.current().Etk())) << '\n';
  }
  return 0;
}

int girosCommand(Context& ctx, const std::vector<std::string>& args) {
  RegisterOptions o;
  // The second argument must be P or B, so the options start at index 2.
  if (args.size() < 2 || (args[1] != "P" && args[1] != "B") ||
      !ParseRegisterOptions(ctx, args, 2, true, o))
    return 2;
  // Without --kind, P prints as plusgiro and B as bankgiro; --kind can choose another layout for
  // the same register.
  const forms::GiroKind kind =
      o.kind.value_or(args[1] == "P" ? forms::GiroKind::plusgiro : forms::GiroKind::bankgiro);
  LeagueSession session(ctx);
  if (!session.openCompetition(o.competition)) return 1;
  league::LeagueDb& db = session.db();
  // The register of P holds the plusgiro and postgiro forms, B the bankgiro forms.
  const forms::GiroKind fileKind =
      args[1] == "P" ? forms::GiroKind::plusgiro : forms::GiroKind::bankgiro;
  const std::string path = forms::GiroFilePath(db.dataDir(), fileKind);
  if (!FileExists(path)) return EmptyRegister(ctx, o);
  forms::FormFile file(db.isam(), ctx.messages, path, forms::TGiroRec::kSize);
  if (!file.Open()) {
    ctx.err << forms::GiroFilesErrorText() << '\n';
    return 1;
  }
  forms::TEGiroRegister reg(file, ctx.messages, kind);
  reg.FillList();
  // The forms are copied out first, so the same list serves both the PDF and the listing.
  std::vector<forms::TGiroRec> forms;
  for (const registers::RegLine& line : reg.Lines()) {
    int32_t rc = line.therec.rec;
    bool exst = false, end = false;
    reg.FixtSelect(registers::RcRtn, line.text, rc, exst, end);
    if (exst) forms.push_back(reg.current());
  }
  if (!o.pdf.empty()) {
    if (forms.empty()) return EmptyRegister(ctx, o);
    return PrintRegister(ctx, o.pdf, [&](forms::LabelHost& host) {
      // All forms go into one labels job; a null printer means the job could not open, and the run
      // fails.
      forms::LabelPrinter* p = host.OpenLabels("giroblanketter");
      if (!p) return false;
      for (const forms::TGiroRec& f : forms) forms::PrintGiroForm(*p, kind, f);
      host.CloseLabels();
      return true;
    });
  }
  // One form per line: six tab-separated fields, each converted to UTF-8.
  for (const forms::TGiroRec& f : forms)
    ctx.out << U8(f.TillG()) << '\t' << U8(f.Mottagare()) << '\t' << U8(f.Lnr()) << '\t'
            << U8(f.AttBetala()) << '\t' << U8(f.EgetKonto()) << '\t' << U8(f.Referens()) << '\n';
  return 0;
}

int luhnCommand(Context& ctx, const std::vector<std::string>& args) {
  if (args.size() != 1) return 2;
  // Status 0 for a valid number, 1 with the giro-number error on stderr, and 2 for a wrong
  // argument count.
  if (LuhnOk(args[0])) {
    ctx.out << "ok\n";
    return 0;
  }
  ctx.err << U8(kGiroNumberError) << '\n';
  return 1;
}

// Each Register call runs during static initialization; the bools exist only to hold the calls.
const bool registered = Register(
    {"labels", "N [--pdf FIL]",
     "listar etikettregistret (en etikett per rad, raderna tabbseparerade) eller skriver alla "
     "etiketter till en PDF-fil",
     labelsCommand});
const bool registeredGiros = Register(
    {"giros", "N P|B [--pdf FIL [--kind plusgiro|postgiro|postgiro1|bankgiro|bankgiro1]]",
     "listar giroregistret P (plusgiro, postgiro) eller B (bankgiro): tillgiro, mottagare, "
     "littera, belopp, eget konto, referens; eller skriver alla blanketter till en PDF-fil",
     girosCommand});
const bool registeredLuhn =
    Register({"luhn", "NUMMER", "kontrollerar ett gironummer (modulus 10); status 0 giltigt, 1 fel",
              luhnCommand});

}  // namespace
}  // namespace ligora::cli
