/*
 * Shows a DisplayGrid, held by value, in a read-only QTableView through a small table model, and
 * routes the buttons to printing, the htm, xml and pdf exports and the teams' calendar export. A
 * window comes in one of two ways. OpenGrid makes an empty, hidden window with the wait cursor on;
 * the caller fills it through PutCell and EndRow, then calls ShowGrid. ShowDisplay takes a grid
 * that is already filled and shows it at once. Each window keeps its own copy of the environment,
 * and after a successful export it moves that copy's exportFolder to the folder used, so the next
 * dialog in that window starts there.
 */
#include "reports/ui/Tgridform.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLinearGradient>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>
#include <cstring>
#include <filesystem>

#include "common/Cp1252.h"
#include "common/ui/FormScale.h"
#include "common/ui/QtText.h"
#include "config/LigoraIni.h"
#include "config/SettingsPaths.h"
#include "print/ReportWriter.h"
#include "print/ui/ReportPrint.h"
#include "reports/GridPrint.h"
#include "reports/TeamCalendar.h"
#include "reports/ui/TIcalDlg.h"
#include "textfile/ui/IxportDialogs.h"

namespace ligora::reports::ui {

// The cells of the grid as the table view asks for them. Row 0 and column 0 are the grid's
// fixed cells, painted in the fixed-cell colour.
class Tgridform::Model : public QAbstractTableModel {
 public:
  // Reads the window's grid_ through a reference, so cells added after construction appear only
  // once refresh() has reset the model.
  explicit Model(const DisplayGrid& g, QObject* parent) : QAbstractTableModel(parent), g_(g) {}
  int rowCount(const QModelIndex& = {}) const override { return g_.rowCount(); }
  int columnCount(const QModelIndex& = {}) const override { return g_.columnCount(); }
  QVariant data(const QModelIndex& i, int role) const override {
    // The grid is addressed column first, then row.
    if (role == Qt::DisplayRole) return qs(g_.cell(i.column(), i.row()));
    if (role == Qt::BackgroundRole && (i.row() == 0 || i.column() == 0))
      return QApplication::palette().brush(QPalette::Button);
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignLeft | Qt::AlignTop);
    return {};
  }
  // Header texts stay empty. The vertical header is hidden, and the horizontal one is only a thin
  // strip to drag column widths by.
  QVariant headerData(int, Qt::Orientation, int role) const override {
    return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
  }
  // A reset with nothing in between makes the view ask again for the row and column counts, which
  // PutCell and EndRow have changed.
  void refresh() {
    beginResetModel();
    endResetModel();
  }

 private:
  const DisplayGrid& g_;
};

namespace {

QPushButton* Button(QWidget* parent, const char* name, const QString& caption,
                    const QString& hint) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setToolTip(hint);
  return b;
}

}  // namespace

Tgridform::Tgridform(QWidget* owner, DisplayGrid grid, const GridWindowEnv& env)
    : QWidget(owner, Qt::Window), grid_(std::move(grid)), env_(env) {
  setObjectName("Tgridform");
  // Closing the window deletes it, so a caller must not use the returned pointer after the window
  // has been closed.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(qs(grid_.caption()));

  estringgrid = new QTableView(this);
  estringgrid->setObjectName("estringgrid");
  // grid_ is set up in the initializer list before the body runs, so the model's reference points
  // at the filled member and not at the moved-from argument.
  model_ = new Model(grid_, this);
  estringgrid->setModel(model_);
  estringgrid->setFont(DisplayGrid::Font());
  estringgrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
  estringgrid->setSelectionBehavior(QAbstractItemView::SelectItems);
  estringgrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  estringgrid->setShowGrid(true);
  estringgrid->verticalHeader()->hide();
  // A thin header row to drag column widths by.
  estringgrid->horizontalHeader()->setFixedHeight(6);
  estringgrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  // Row height is the font height scaled by the grid's percent, plus 6 pixels, with integer
  // division. For example, a 16-pixel font at scale 125 gives 16*125/100+6 = 26.
  estringgrid->verticalHeader()->setDefaultSectionSize(
      QFontMetrics(DisplayGrid::Font()).height() * grid_.scale() / 100 + 6);

  BitBtn1 = Button(this, "BitBtn1", QString::fromUtf8("stäng"), {});
  BitBtn1->setDefault(true);
  auto* box = new QGroupBox("export", this);
  box->setObjectName("GroupBox1");
  printBtn = Button(box, "printBtn", "skriv", "utskrift med windows utskriftsrutiner");
  bnHtm = Button(box, "bnHtm", "htm",
                 QString::fromUtf8("exportera till htm-fil för publicering på weben"));
  bnXml =
      Button(box, "bnXml", "xml/xslt",
             QString::fromUtf8("exportera till xml/xsl filer för publicering på weben och/eller "
                               "för att hantera i xml applikationer"));
  bnPdf =
      Button(box, "bnPdf", "pdf",
             QString::fromUtf8("exportera till acrobat reader pdf filer för publicering på weben"));
  bnIcal = Button(box, "bnIcal", "ical",
                  QString::fromUtf8("exportera lagens spelprogram som kalenderfiler (ics), en per "
                                    "lag, för kalenderprogram och telefoner"));
  // Only the team schedule display brings calendar data and chosen teams; every other grid hides
  // "ical".
  bnIcal->setVisible(env_.calendarData && !env_.calendarTeams.empty());
  bnJpg = Button(box, "bnJpg", "jpg", {});
  auto* boxRow = new QHBoxLayout(box);
  for (QPushButton* b : {printBtn, bnHtm, bnXml, bnPdf, bnIcal, bnJpg}) boxRow->addWidget(b);
  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName("StatusBar1");
  StatusBar1->setSizeGripEnabled(false);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(box);
  bottom->addStretch();
  bottom->addWidget(BitBtn1, 0, Qt::AlignBottom);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(estringgrid, 1);
  layout->addLayout(bottom);
  layout->addWidget(StatusBar1);

  connect(BitBtn1, &QPushButton::clicked, this, &QWidget::close);
  connect(printBtn, &QPushButton::clicked, this, [this] { printBtnClick(); });
  connect(bnHtm, &QPushButton::clicked, this, [this] { exportClick(ExportKind::Html); });
  connect(bnXml, &QPushButton::clicked, this, [this] { exportClick(ExportKind::Xml); });
  connect(bnPdf, &QPushButton::clicked, this, [this] { exportClick(ExportKind::Pdf); });
  connect(bnIcal, &QPushButton::clicked, this, [this] { bnIcalClick(); });
  connect(bnJpg, &QPushButton::clicked, this,
          [this] { StatusBar1->showMessage(QString::fromUtf8("ännu ej implementerat")); });

  setMinimumSize(625, 526);
  resize(617 + 8, 492 + 34);
  ApplyFormScale(this, grid_.scale());
  // The default chooser opens the framework's file dialog at the program's form scale. Tests
  // assign their own chooseFile.
  chooseFile = [this](const textfile::FileDialogRequest& r) {
    return textfile::ui::QtFileChooser(this, env_.formScale).Choose(r);
  };
}

Tgridform* Tgridform::OpenGrid(QWidget* owner, const std::string& caption,
                               const GridWindowEnv& env) {
  // The window's scale comes from the form scale through DisplayGrid::WindowScale, and the window
  // is not shown yet.
  auto* w =
      new Tgridform(owner, DisplayGrid(caption, DisplayGrid::WindowScale(env.formScale)), env);
  // The override cursor is pushed once and marked, so that ShowGrid pops exactly this push and a
  // second ShowGrid pops nothing.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  w->cursorSet_ = true;
  return w;
}

// Sets no wait cursor, so the ShowGrid below has nothing to restore.
Tgridform* Tgridform::ShowDisplay(QWidget* owner, DisplayGrid grid, const GridWindowEnv& env) {
  auto* w = new Tgridform(owner, std::move(grid), env);
  w->ShowGrid();
  return w;
}

void Tgridform::ShowGrid() {
  if (cursorSet_) {
    QApplication::restoreOverrideCursor();
    cursorSet_ = false;
  }
  // The model is reset before the widths are set, so the view already knows every column it is
  // given a width for.
  model_->refresh();
  for (int c = 0; c < grid_.columnCount(); ++c)
    estringgrid->setColumnWidth(c, grid_.columnWidth(c));
  // Centres the window on its owner's frame. For example, an owner centred at (500,400) and a
  // 625×526 window, whose rect centre is (312,262), put the top-left corner at (188,138).
  if (QWidget* owner = parentWidget()) {
    const QRect o = owner->frameGeometry();
    move(o.center() - rect().center());
  }
  // Shown without exec, so the main window and other grid windows stay usable.
  show();
  raise();
}

void Tgridform::paintEvent(QPaintEvent*) {
  // The window's background picture: a soft diagonal light.
  QPainter p(this);
  // The gradient runs from the top-left to the bottom-right corner; the table and buttons are
  // drawn over it.
  QLinearGradient g(0, 0, width(), height());
  g.setColorAt(0, QColor(0xf4, 0xf8, 0xfc));
  g.setColorAt(1, QColor(0xd9, 0xe6, 0xf2));
  p.fillRect(rect(), g);
}

void Tgridform::showMessage() {
  // Shows the last text of the shared Messages, which the print or export just run may have set;
  // without a Messages object the status bar keeps its text.
  if (env_.messages) StatusBar1->showMessage(qs(env_.messages->myMsg()));
}

void Tgridform::printBtnClick() {
  // Without a writer, or while the writer is already open, the click does nothing.
  if (!env_.writer || env_.writer->IsOpen()) return;
  print::ui::PrintReport(
      this, env_.setting,
      [this](QPrinter& printer, print::ReportProgress* progress) {
        // The callback draws this window's grid under the current report setting on whatever
        // printer the print dialog yields.
        PrintGrid(*env_.writer, grid_, env_.setting, &printer, progress);
      },
      false, env_.formScale);
  showMessage();
}

namespace {

// The framework's dialogs, shown through the window's replaceable chooseFile.
struct WindowChooser : textfile::FileChooser {
  // Adapts the window's chooseFile to the FileChooser interface the export expects. An empty
  // chooseFile behaves as a cancelled dialog.
  explicit WindowChooser(Tgridform& w) : w_(w) {}
  std::optional<std::string> Choose(const textfile::FileDialogRequest& r) override {
    return w_.chooseFile ? w_.chooseFile(r) : std::nullopt;
  }
  Tgridform& w_;
};

}  // namespace

void Tgridform::exportClick(ExportKind kind) {
  // The export needs all four shared objects; if any is missing, the click does nothing.
  if (!env_.messages || !env_.clock || !env_.random || !env_.pdfPages) return;
  WindowChooser chooser(*this);
  DisplayExportEnv e{*env_.messages, *env_.clock,  *env_.random,
                     *env_.pdfPages, env_.setting, env_.creator};
  // A working copy, which the export may move to the folder the user picked. It is kept only when
  // the export reports success.
  std::string folder = env_.exportFolder;
  if (ExportDisplayByDialog(grid_, kind, chooser, folder, e)) {
    // The next export starts where this one went.
    env_.exportFolder = folder;
    if (env_.exportFolderChosen) env_.exportFolderChosen(folder);
  }
  showMessage();
}

void Tgridform::bnIcalClick() {
  if (!env_.calendarData) return;
  // The ini file is read afresh on every click, so the dialog offers the length most recently
  // stored, even by another window.
  const auto iniFile = config::LigoraIni::PathIn(config::SettingsPaths::FromEnvironment());
  config::LigoraIni ini = config::LigoraIni::Load(iniFile);
  TIcalDlg dlg(this, env_.exportFolder, ini.calendarMinutes(), env_.formScale);
  if (dlg.exec() != QDialog::Accepted) return;
  const std::string folder = dlg.folder();
  std::error_code ec;
  // The error_code overload makes a filesystem error count as a missing folder instead of
  // throwing. In that case nothing is exported and nothing is stored.
  if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
    QApplication::beep();
    StatusBar1->showMessage(QString::fromUtf8("katalogen finns inte: ") +
                            QString::fromStdString(folder));
    return;
  }
  QString note;
  // The ini file is written only when the length changed. A failed save yields an errno, and that
  // reason is added to the summary, but the export still runs with the new length.
  if (dlg.minutes() != ini.calendarMinutes()) {
    ini.setCalendarMinutes(dlg.minutes());
    if (const int e = ini.Save(iniFile))
      note = QString::fromUtf8(" (längden kunde inte sparas: %1)")
                 .arg(QString::fromLocal8Bit(std::strerror(e)));
  }
  // Without a clock, the default-constructed time is passed on.
  LocalDateTime now;
  if (env_.clock) now = env_.clock->now();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const CalendarExport result = ExportTeamCalendars(*env_.calendarData, env_.calendarTeams, folder,
                                                    {env_.competition, dlg.minutes(), now});
  QApplication::restoreOverrideCursor();
  // The folder is remembered only when at least one calendar file was written.
  if (!result.files.empty()) {
    // The next export starts where this one went.
    env_.exportFolder = folder;
    if (env_.exportFolderChosen) env_.exportFolderChosen(folder);
  }
  // For example: "ical: 3 kalenderfiler, 42 matcher till D:/cal", followed by any note about the
  // save.
  const QString summary = QString::fromUtf8("ical: %1 kalenderfiler, %2 matcher till %3")
                              .arg(result.files.size())
                              .arg(result.events)
                              .arg(QString::fromStdString(folder)) +
                          note;
  StatusBar1->showMessage(summary);
  // The status bar alone suffices when no match was left out, no file failed and every team had
  // matches.
  if (result.leftOut.empty() && result.failed.empty() && result.empty.empty()) return;
  QStringList lines;
  for (const std::string& f : result.failed)
    lines << QString::fromUtf8("kan inte skriva ") + QString::fromStdString(f);
  if (!result.leftOut.empty())
    lines << QString::fromUtf8("Utelämnade matcher (ingen tid att visa i kalendern):");
  for (const LeftOutMatch& m : result.leftOut) lines << qs(LeftOutText(m));
  if (!result.empty.empty()) lines << QString::fromUtf8("Utan matcher att visa (ingen fil):");
  for (const std::string& team : result.empty) lines << qs(team);
  // The warning icon is used only when some file could not be written; left-out matches or teams
  // without matches give an information box.
  QMessageBox box(result.failed.empty() ? QMessageBox::Information : QMessageBox::Warning, "ical",
                  summary + "\n\n" + lines.join("\n"), QMessageBox::Ok, this);
  box.exec();
}

}  // namespace ligora::reports::ui
