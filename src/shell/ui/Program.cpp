/*
 * Ties the program together. Program owns the settings, the league store, messages, clock, random
 * source and the main window. start builds the window, reads the settings, applies the placement,
 * starts the store and registers every command. Commands are lambdas keyed by menu object names,
 * registered in the chain registerCommands, registerReportCommands, registerFormsCommands; the
 * window refreshes its state after each one runs. dataState and statusValues are the sources the
 * window pulls from on each refresh. shutdown runs once after a finished start and saves the
 * store's remembered state, the scale and the window geometry into the settings.
 */
#include "shell/ui/Program.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QStandardPaths>

#include "common/Cp1252.h"
#include "common/ui/QtText.h"
#include "config/PrinterMapping.h"
#include "config/ui/TEKonfigDlg.h"
#include "exchange/ui/ExchangeCommands.h"
#include "exchange/ui/ImportCommand.h"
#include "forms/LabelPrinter.h"
#include "league/Backup.h"
#include "league/Rebuild.h"
#include "league/ui/TInfoDlgForm.h"
#include "league/ui/Tedatadir.h"
#include "mail/ui/TFormSendEmail.h"
#include "print/SettingsPrintSetting.h"
#include "registers/ui/GameRegisters.h"
#include "registers/ui/Registers.h"
#include "results/ui/RepairCommand.h"
#include "results/ui/ResultForm.h"
#include "results/ui/StandingsRulesDlg.h"
#include "scheduling/DrawCommand.h"
#include "scheduling/ui/MoveGameForm.h"
#include "scheduling/ui/TLottnDlgForm.h"
#include "scheduling/ui/TUnplacedForm.h"
#include "shell/CompetitionCommands.h"
#include "shell/Launch.h"
#include "shell/MainState.h"
#include "shell/ui/TextEditorWindow.h"
#include "textfile/ui/IxportDialogs.h"
#include "website/ui/TPublishDlg.h"

namespace ligora::shell {

namespace {
constexpr int kProgramIndex = config::kProgramIndex;
}

// A port supplied by the caller takes precedence; otherwise the built-in Qt port is used. The
// random source is seeded from the clock, so backgrounds and info boxes vary between runs.
Program::Program(config::SettingsPaths paths, UserPort* port)
    : port_(port ? *port : qtPort_),
      random_(MakeClockSeededRandom(clock_)),
      settings_(messages_, std::move(paths)) {}

// shutdown guards itself, so this does nothing after an explicit earlier call or when start never
// finished.
Program::~Program() { shutdown(); }

TMainForm* Program::start() {
  timeStamp_.refresh(clock_);
  form_ = std::make_unique<TMainForm>(messages_, *random_);
  qtPort_.setOwner(form_.get());
  // These sources are called on every UpdateMainState and refreshStatusValues, and they read the
  // store and settings as they are at that moment.
  form_->setDataStateSource([this] { return dataState(); });
  form_->setStatusValuesSource([this] { return statusValues(); });

  // ProgramInit: banner, settings, placement.
  messages_.setMyMsg(ansi("ligora w64 - seriespel för klubbar och korpföreningar"));
  settings_.setPrinterCapture(&config::CaptureDefaultPrinter);
  settings_.Read(kProgramIndex);
  config::ConfigRec& cfg = settings_.config();
  // The placement needs the settings just read; the scale it settles on is then handed to the
  // port.
  form_->applyPlacement(cfg.windowLeft(), cfg.windowTop(), cfg.windowWidth(), cfg.windowHeight(),
                        cfg.formScale());
  qtPort_.setFormScale(form_->formScale());
  // Shows the banner set above in the status bar before any data is loaded.
  form_->xMyMsgUpdate();
  form_->refreshStatusValues();

  // The league data: store, data directory, the competition open at the last exit.
  // "/NET" on the command line selects the store's network mode.
  std::vector<std::string> args;
  // Skips the first argument, the program path.
  for (const QString& a : QApplication::arguments().mid(1)) args.push_back(a.toStdString());
  // A store that would not start has said so: the window opens without data.
  if (league_.StartUp(settings_.dataDirPath().string(), cfg.programCompetition(kProgramIndex),
                      args)) {
    league_.CheckDataFiles();
    league_.ReopenRemembered();
  }

  // Commands are registered only once the store is up; UpdateMainState then enables the menus to
  // match the data.
  registerCommands();
  form_->UpdateMainState();
  // started_ lets shutdown skip everything when start never finished.
  started_ = true;
  return form_.get();
}

void Program::shutdown() {
  // Runs at most once: an explicit call and the destructor both end here.
  if (shutDown_ || !started_) return;
  shutDown_ = true;
  // A competition record that could not be saved has had its box; the settings are kept anyway.
  static_cast<void>(league_.ShutDown());
  config::ConfigRec& cfg = settings_.config();
  // The store's data directory may have changed during the run, so it is written both to the
  // settings path and to the program's record.
  settings_.setDataDirPath(league_.dataDir());
  cfg.setProgramDataDir(kProgramIndex, cfg.dataDir());
  cfg.setProgramCompetition(kProgramIndex, league_.rememberedCompetition());
  // The remembered competition is stored under the program index and also as the general
  // competition.
  cfg.setCompetition(league_.rememberedCompetition());
  // ProgramExit: the scale entered takes effect at the next start; the placement is kept.
  cfg.setFormScale(static_cast<int16_t>(form_->scaleForNextStart()));
  // The frame's corner, where move() puts it at the next start (the client area would drift
  // down by the title bar at every run).
  const QRect g = form_->geometry();
  cfg.setWindowLeft(form_->x());
  cfg.setWindowTop(form_->y());
  cfg.setWindowWidth(g.width());
  cfg.setWindowHeight(g.height());
  settings_.Write();
}

MainStateInput Program::dataState() {
  MainStateInput in;
  in.dataFilesExist = league_.DataFilesExist();
  in.competitionOpen = league_.CompetitionOpen();
  in.teamsUsed = league_.TeamsUsed();
  // Each slot's caption, enabled flag and checked flag pass through unchanged to the select and
  // delete menus.
  auto menuSlots = league_.RebuildCompetitionSlots();
  for (size_t i = 0; i < menuSlots.size(); ++i)
    in.competitionSlots[i] = {menuSlots[i].caption, menuSlots[i].enabled, menuSlots[i].checked};
  // The name and the draw flag are filled only when a competition is open; otherwise they keep
  // their defaults.
  if (in.competitionOpen) {
    in.competitionName = league_.info().Tvl();
    in.lottad = league_.info().Lottad();
  }
  return in;
}

std::array<std::string, 3> Program::statusValues() {
  // The store's directory takes precedence; until the store has one, the directory from the
  // settings is shown.
  return {config::PathToAnsi(league_.dataDir().empty() ? settings_.dataDirPath()
                                                        : std::filesystem::path(league_.dataDir())),
          settings_.reportName(), settings_.labelName()};
}

void Program::registerCommands() {
  TMainForm* f = form_.get();
  f->setCommand("infobutton", [this] { showInfo(); });
  f->setCommand("editbutton", [this] { startEditor(); });
  f->setCommand("buttonDataLib", [this] { changeDataDir(); });
  f->setCommand("buttonKonfig", [this] { runSettingsDialog(); });
  // Menu slots count from 0 but competitions count from 1: v03 selects competition 4, and r03
  // deletes competition 4.
  for (int k = 0; k < 10; ++k) {
    f->setCommand(QStringLiteral("v%1").arg(k, 2, 10, QChar('0')),
                  [this, k] { MenuSelectCompetition(league_, k + 1); });
    f->setCommand(QStringLiteral("r%1").arg(k, 2, 10, QChar('0')),
                  [this, k] { MenuDeleteCompetition(league_, messages_, k + 1); });
  }
  f->setCommand("skapanya1", [this] { MenuCreateDataFiles(league_, messages_); });
  f->setCommand("new", [this] { competitionDialog(true); });
  f->setCommand("change", [this] { competitionDialog(false); });
  f->setCommand("tabellregler1", [this] {
    ui::OpenStandingsRulesDlg(form_.get(), league_, messages_, form_->formScale());
  });
  // One lambda serves both the menu item and its tool button, so the two always do the same thing.
  const auto classes = [this] {
    registers::ui::OpenClassRegister(form_.get(), league_, messages_, form_->formScale(), registerPrinting());
  };
  const auto teams = [this] {
    registers::ui::OpenTeamRegister(form_.get(), league_, messages_, form_->formScale(), registerPrinting());
  };
  f->setCommand("mnuMedlReg", classes);
  f->setCommand("tbKlass", classes);
  f->setCommand("mnuTavlingar", teams);
  f->setCommand("tbLag", teams);
  const auto games = [this] {
    registers::ui::OpenGameRegister(form_.get(), league_, messages_, form_->formScale(), registerPrinting());
  };
  f->setCommand("spelmten1", games);
  f->setCommand("tbGame", games);
  // These operations tell the user how they went (status line or box); the main window then
  // shows what is there, whichever way it went.
  f->setCommand("raderaallamedl",
                [this] { static_cast<void>(MenuDeleteAllTeams(league_, messages_)); });
  f->setCommand("importera", [this] {
    exchange::ui::RunImportCommand(form_.get(), form_->formScale(), league_, messages_, progress_,
                                   clock_, settings_);
  });
  // The export menu items come from a table, each one bound to its export kind.
  for (const exchange::ExportCommand& c : exchange::kExportCommands)
    f->setCommand(c.menuItem, [this, kind = c.kind] {
      exchange::ui::RunExportCommand(kind, form_.get(), form_->formScale(), league_, messages_, progress_,
                                     clock_, settings_);
    });
  f->setCommand("email1", [this] {
    mail::ui::SendEmailOptions o;
    o.db = &league_;
    o.fromMenu = true;
    o.formScale = form_->formScale();
    o.port = &port_;
    // The e-mail dialog keeps its own ini file in the settings folder.
    o.iniFile = settings_.paths().settingsDir / "sendemail.ini";
    mail::ui::TFormSendEmail dlg(form_.get(), o);
    // The dialog is modal: the command returns, and the state refresh runs, only after the dialog
    // closes.
    dlg.exec();
  });
  const auto results = [this] {
    ui::OpenResultForm(form_.get(), league_, messages_, form_->formScale());
  };
  f->setCommand("resultat4", results);
  f->setCommand("tbResultat", results);
  f->setCommand("flyttamatcher1", [this] {
    // The move form receives the mask file remembered from the last draw in this session.
    ui::OpenMoveGameForm(form_.get(), league_, messages_, form_->formScale(),
                         drawSession_.lastMaskFile);
  });
  f->setCommand("reparera1", [this] { ui::RunRepair(form_.get(), league_, messages_); });
  const auto backup = [this] {
    static_cast<void>(league::BackupCompetition(
        league_, [this](const std::string& caption, const std::string& start) {
          // The backup asks for its target folder through the same folder dialog as the
          // data-directory command.
          return league::ui::Tedatadir::Run(QString::fromStdString(caption),
                                            QString::fromStdString(start), form_->formScale(),
                                            form_.get())
              .toStdString();
        }));
  };
  f->setCommand("kopiera1", backup);
  f->setCommand("tbKopiera", backup);
  f->setCommand("indexbygg1", [this] { static_cast<void>(league::RebuildIndexes(league_)); });
  f->setCommand("spelfrdela1", [this] { distribute(); });
  // Registration continues in registerReportCommands, and from there in registerFormsCommands.
  registerReportCommands();
}

void Program::registerReportCommands() {
  using reports::LeagueReport;
  // The report menus receive callbacks rather than values, so the print settings, start folder and
  // scale are read fresh at each use; only the title is copied once, here.
  reportMenus_ =
      std::make_unique<reports::ui::LeagueReportMenus>(reports::ui::LeagueReportMenus::Env{
          form_.get(), league_, messages_, progress_, clock_, *random_, writer_,
          [this] { return print::PrintSettingFrom(settings_.report()); },
          [this] { return exchange::ui::IxportStartFolder(settings_); },
          [this] { return form_->formScale(); }, cp(form_->windowTitle()),
          [this](const std::string& folder) { settings_.setIxportDirPath(folder); }});
  // Each pair names the print item (rapporter) and the show item (visningar) of one report, in the
  // same order as the reports array below.
  const std::pair<const char*, const char*> items[] = {{"haltmatcher", "haltmatcher1"},
                                                       {"laglista", "laglista1"},
                                                       {"lagspelpgm", "lagspelprogram1"},
                                                       {"seriespelpgm", "seriespelprogram1"},
                                                       {"resultat1", "resultat2"}};
  const LeagueReport reports[] = {LeagueReport::Haltmatcher, LeagueReport::Laglista,
                                  LeagueReport::Lagspelprogram, LeagueReport::Seriespelprogram,
                                  LeagueReport::Resultat};
  // Example: i = 4 binds resultat1 to Print(Resultat) and resultat2 to Show(Resultat).
  for (size_t i = 0; i < std::size(reports); ++i) {
    const LeagueReport r = reports[i];
    form_->setCommand(items[i].first, [this, r] { reportMenus_->Print(r); });
    form_->setCommand(items[i].second, [this, r] { reportMenus_->Show(r); });
  }
  form_->setCommand("publicera1", [this] {
    website::ui::RunPublishCommand(form_.get(), league_, messages_, progress_, clock_,
                                   form_->formScale());
  });
  using reports::ProtocolLayout;
  form_->setCommand("matchprotokollI", [this] { reportMenus_->PrintProtocols(ProtocolLayout::Individual); });
  form_->setCommand("matchprotokollL", [this] { reportMenus_->PrintProtocols(ProtocolLayout::Team); });
  form_->setCommand("matchprotokollTallby", [this] { reportMenus_->PrintProtocols(ProtocolLayout::Club); });
  registerFormsCommands();
}

void Program::registerFormsCommands() {
  using forms::GiroKind;
  using forms::LabelRun;
  formsMenus_ = std::make_unique<forms::ui::FormsMenus>(forms::ui::FormsMenus::Env{
      form_.get(), league_, messages_,
      forms::ui::LabelPrinting{&writer_, [this] { return forms::LabelJobFrom(settings_.label()); }},
      [this] { return form_->formScale(); }, [this] { return registerPrinting(); }});
  static const char* const kKlassvis[] = {"klassvisLedare", "klassvisAlla", "klassvisLag1", "klassvisLag2"};
  static const char* const kLagvis[] = {"lagvisLedare", "lagvisAlla", "lagvisLag1", "lagvisLag2"};
  // Selections 1 to 4 follow the caption order in buildMenus: lagledare, alla lagmedlemmar, lag
  // 1..1, lag 2..22.
  for (int selection = 1; selection <= 4; ++selection) {
    form_->setCommand(kKlassvis[selection - 1],
                      [this, selection] { formsMenus_->PrintLabels(LabelRun::Klassvis, selection); });
    form_->setCommand(kLagvis[selection - 1],
                      [this, selection] { formsMenus_->PrintLabels(LabelRun::Lagvis, selection); });
  }
  // "lagmedlem 1" prints member 1 only, as its caption says (selection 3).
  const std::pair<const char*, int> fees[] = {{"giroLedare", 1}, {"giroAlla", 2}, {"giroMedlem1", 3}};
  // selection = selection copies the structured binding, which a C++17 lambda cannot capture
  // directly.
  for (const auto& [item, selection] : fees)
    form_->setCommand(item, [this, selection = selection] { formsMenus_->PrintFees(selection); });
  const std::pair<const char*, GiroKind> registers[] = {
      {"plusgiro", GiroKind::plusgiro}, {"postgiro", GiroKind::postgiro}, {"bankgiro", GiroKind::bankgiro}};
  for (const auto& [item, kind] : registers)
    form_->setCommand(item, [this, kind = kind] { formsMenus_->GiroRegister(kind); });
  form_->setCommand("etikettregister", [this] { formsMenus_->LabelRegister(); });
}

void Program::distribute() {
  // The import/export folder: the default output's folder, the file dialogs' start, and
  // afterwards the output's folder.
  std::string folder =
      settings_.config().ixportDir().empty() ? std::string() : settings_.ixportDirPath().string();
  // folder starts empty when no import/export folder is configured; a non-empty folder after the
  // draw is saved through remember.
  const auto remember = [this](const std::string& f) { settings_.setIxportDirPath(f); };
  scheduling::IxportScheduleFiles files(store::RealFileSystem(), messages_, progress_, clock_);
  textfile::ui::QtFileChooser chooser(form_.get(), form_->formScale());
  scheduling::ui::QtDrawDialog dialog(form_.get(), drawSession_, messages_, files, chooser,
                                      remember, form_->formScale());
  // The draw gets its own clock-seeded source, separate from the one used for backgrounds and the
  // info box.
  const std::unique_ptr<Random> random = MakeClockSeededRandom(clock_);
  scheduling::DrawContext ctx{league_, messages_, progress_, clock_, *random, files};
  const scheduling::DrawOutcome outcome = scheduling::Distribute(ctx, dialog, folder);
  if (!folder.empty()) remember(folder);
  // The outcome is kept in drawSession_, where the move-games command later reads its mask file.
  scheduling::RememberDraw(drawSession_, outcome);
  scheduling::ui::ShowUnplacedList(form_.get(), outcome, league_, clock_, writer_,
                                   print::PrintSettingFrom(settings_.report()), form_->formScale());
  // The file fills the play times only once imported: offered at once, as the menu imports it.
  if (scheduling::OfferImport(port_, outcome) &&
      exchange::ui::ImportFiles(form_.get(), league_, messages_, progress_, clock_,
                                {outcome.outFile}))
    messages_.setMyMsg(scheduling::DrawTimeText(outcome.millis));
  form_->UpdateMainState();  // the menu item's check mark says whether a schedule is imported
}

void Program::showInfo() {
  // Two about boxes, one at random.
  const bool first = random_->below(2) == 0;
  QMessageBox box(form_.get());
  box.setWindowTitle("info");
  box.setIconPixmap(QIcon(":/icons/ligora.png").pixmap(64, 64));
  box.setText(first ? QString::fromUtf8("<b>ligora</b> w64<br>LigoRW64.2024 240416<br><br>"
                                        "Seriespel för klubbar och korpföreningar:<br>"
                                        "lag, spelprogram, resultat och tabeller.")
                    : QString::fromUtf8("<b>ligora</b><br>Badminton, bordtennis och andra lagserier.<br><br>"
                                        "Klasser, lag, spelmöten och resultat<br>"
                                        "i programmets egna registerfiler."));
  box.exec();
  // After the box closes, the status line shows the record sizes.
  messages_.setMyMsg(RecordSizesText());
}

void Program::startEditor() {
  // A companion editor "editkavo" on the PATH is preferred; otherwise the program's own.
  const QString companion = QStandardPaths::findExecutable("editkavo");
  if (!companion.isEmpty()) {
    const std::string program = companion.toStdString();
    // A non-zero error beeps and writes the failure straight to the status bar, without going
    // through Messages.
    if (const int err = StartDetached(program)) {
      port_.beep();
      form_->doStatusBar(EditorStartFailedText(StartFailureCode(err, program)));
    }
    // Once a companion is found, the built-in editor is not opened, even when starting the
    // companion fails.
    return;
  }
  const QString folder = QString::fromStdString(settings_.paths().textDir().string());
  // Parented to the main window, so Qt deletes it along with the window; the Window flag shows it
  // as a separate top-level window.
  auto* w = new TextEditorWindow(folder, form_.get());
  w->setWindowFlag(Qt::Window);
  w->show();
}

void Program::changeDataDir() {
  const bool closed = league_.ChangeDataDirBegin();
  // The store may have set a message while closing; it is shown before the folder dialog opens.
  form_->xMyMsgUpdate();
  if (!closed) return;  // the open competition's record could not be saved (told)
  const QString chosen = league::ui::Tedatadir::Run(QString::fromUtf8("Välj bibliotek"),
                                                     QString::fromStdString(league_.dataDir()),
                                                     form_->formScale(), form_.get());
  // ChangeDataDirEnd runs even for an empty choice, closing the change begun above.
  league_.ChangeDataDirEnd(chosen.toStdString());
  // Only a real choice is saved, and the settings take the store's directory rather than the raw
  // text.
  if (!chosen.isEmpty()) settings_.setDataDirPath(league_.dataDir());
  form_->refreshStatusValues();
}

void Program::competitionDialog(bool add) {
  // The addresses show in the medium font of the current label setting, as they print.
  const QFont addressFont = config::ToQFont(settings_.label().printer().font(config::FontKind::Mellan));
  // InputInfo receives a callback that opens the dialog with its own adding flag.
  InputInfo(league_, messages_, add, [&](bool adding) {
    return league::ui::RunCompetitionDialog(league_, adding, form_->formScale(), form_.get(), &addressFont);
  });
}

registers::ui::RegisterPrinting Program::registerPrinting() {
  // Built fresh on each call, so a changed report setting takes effect at the next register
  // opened.
  return {&writer_, print::PrintSettingFrom(settings_.report()), cp(form_->windowTitle())};
}

void Program::runSettingsDialog() {
  config::ui::TEKonfigDlg dlg(settings_, form_->formScale(), form_.get());
  dlg.exec();
  // The dialog may change the data folder or the report and label settings, so the bars are
  // refreshed after it closes.
  form_->refreshStatusValues();
}

}  // namespace ligora::shell
