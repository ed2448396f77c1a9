/*
 * Builds the settings dialog, which has a report page and a label page, each with a bar of ten
 * setting tabs, and moves values between the widgets and the shared Settings object. Load*Tab
 * fills the widgets from the current setting, and Store*Tab copies them back into memory. Every
 * tab change, chooser button and close stores first and reloads afterwards, so typed edits survive
 * the refill. The three chooser windows are held as replaceable functions. Failures reported by
 * Settings appear in the status bar with a beep.
 */
#include "config/ui/TEKonfigDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/ui/FormScale.h"
#include "common/ui/QtText.h"
#include "config/PrinterMapping.h"
#include "config/Settings.h"

namespace ligora::config::ui {
namespace {

// Picture icon size at 100 percent; it is scaled by scale_, so a scale of 150 gives 72 pixels.
constexpr int kPictureSize = 48;
// Indexed by the FontKind value 0..2. The names build object names such as "RaStor" and
// "RaFontStor".
constexpr const char* kFontCaptions[3] = {"stor", "mellan", "liten"};
constexpr const char* kFontNames[3] = {"Stor", "Mellan", "Liten"};

QString U(const char* utf8) {
  return QString::fromUtf8(utf8);
}

QSpinBox* Spin(QWidget* parent, const char* name, int min, int max) {
  auto* s = new QSpinBox(parent);
  s->setObjectName(QString::fromLatin1(name));
  s->setRange(min, max);
  return s;
}

QLineEdit* Edit(QWidget* parent, const char* name, int maxLength) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  if (maxLength > 0) e->setMaxLength(maxLength);
  return e;
}

// Returns nullopt on cancel, so the caller leaves the font as it was.
std::optional<QFont> RunFontDialog(const QFont& current, QWidget* parent) {
  QFontDialog dlg(current, parent);
  dlg.setOption(QFontDialog::DontUseNativeDialog);
  dlg.setWindowTitle(U("välj typsnitt"));
  if (dlg.exec() != QDialog::Accepted) return std::nullopt;
  return dlg.selectedFont();
}

// The dialog edits the given printer in place. The result is true only when it is accepted. Page
// range, selection and current page are switched off.
bool RunPrinterDialog(QPrinter& printer, QWidget* parent) {
  QPrintDialog dlg(&printer, parent);
  dlg.setWindowTitle(U("skrivarinställning"));
  dlg.setOption(QAbstractPrintDialog::PrintToFile, true);
  dlg.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dlg.setOption(QAbstractPrintDialog::PrintSelection, false);
  dlg.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  // A set-up, not a print job: the accepting button says so.
  if (auto* box = dlg.findChild<QDialogButtonBox*>())
    for (QAbstractButton* b : box->buttons())
      if (box->buttonRole(b) == QDialogButtonBox::AcceptRole) b->setText(U("OK"));
  return dlg.exec() == QDialog::Accepted;
}

// An empty string means cancel, which PictureClicked treats as no change.
QString RunPictureDialog(const QString& current, QWidget* parent) {
  return QFileDialog::getOpenFileName(parent, U("välj bild"), current,
                                      U("Bilder (*.png *.jpg *.jpeg *.bmp *.gif);;Alla filer (*)"),
                                      nullptr, QFileDialog::DontUseNativeDialog);
}

}  // namespace

// Draws a light grey square with a dashed border. The border uses size-1 so that it lies inside
// the pixmap.
QPixmap PlaceholderPicture(int size) {
  QPixmap pm(size, size);
  pm.fill(QColor(0xee, 0xee, 0xee));
  QPainter p(&pm);
  p.setPen(QPen(QColor(0x99, 0x99, 0x99), 1, Qt::DashLine));
  p.drawRect(0, 0, size - 1, size - 1);
  // A small landscape: sun and hill, the usual sign for "a picture goes here".
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xcc, 0xcc, 0xcc));
  p.drawEllipse(QPointF(size * 0.7, size * 0.3), size * 0.1, size * 0.1);
  QPolygonF hill;
  hill << QPointF(size * 0.1, size * 0.85) << QPointF(size * 0.4, size * 0.45)
       << QPointF(size * 0.6, size * 0.65) << QPointF(size * 0.75, size * 0.55)
       << QPointF(size * 0.9, size * 0.85);
  p.drawPolygon(hill);
  return pm;
}

// Out-of-range scales fall back to 100, so 90 and 350 both give 100. The choosers start as the
// real dialogs.
TEKonfigDlg::TEKonfigDlg(Settings& settings, int formScale, QWidget* parent)
    : QDialog(parent),
      settings_(settings),
      scale_(formScale >= 100 && formScale <= 300 ? formScale : 100),
      chooseFont_(RunFontDialog),
      choosePrinter_(RunPrinterDialog),
      choosePicture_(RunPictureDialog) {
  setObjectName("EKonfigDlg");
  setWindowTitle(U("inställningar"));
  ApplyFormScale(this, scale_);

  auto* layout = new QVBoxLayout(this);
  pageControl_ = new QTabWidget(this);
  pageControl_->setObjectName("PageControl1");
  pageControl_->addTab(BuildReportPage(), U("rapporter"));
  pageControl_->addTab(BuildLabelPage(), U("etiketter"));
  layout->addWidget(pageControl_);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(new QLabel(U("datornamn"), this));
  // 31 matches the length of the computer-name string in the main record.
  datornamn_ = Edit(this, "datornamn", 31);
  datornamn_->setText(qs(settings_.config().computerName()));
  bottom->addWidget(datornamn_, 1);
  auto* ok = new QPushButton(U("OK"), this);
  ok->setObjectName("okButton");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &TEKonfigDlg::accept);
  bottom->addWidget(ok);
  layout->addLayout(bottom);
  statusBar_ = new QStatusBar(this);
  statusBar_->setObjectName("StatusBar1");
  statusBar_->setSizeGripEnabled(false);
  layout->addWidget(statusBar_);

  {
    // Stored setting numbers 1..10 map to tab indexes 0..9.
    QSignalBlocker b1(raTabs_), b2(etTabs_);
    raTabs_->setCurrentIndex(settings_.reportNo() - 1);
    etTabs_->setCurrentIndex(settings_.labelNo() - 1);
  }
  // Dialog page 2 opens the label tab (index 1). Any other value opens the report tab.
  pageControl_->setCurrentIndex(settings_.config().dialogPage() == 2 ? 1 : 0);
  RefreshTabCaptions();
  LoadReportTab();
  LoadLabelTab();
  // The handlers are connected only after the first load, so positioning the tabs cannot store the
  // still-empty widgets into a setting.
  connect(raTabs_, &QTabBar::currentChanged, this, &TEKonfigDlg::ReportTabChanged);
  connect(etTabs_, &QTabBar::currentChanged, this, &TEKonfigDlg::LabelTabChanged);
  resize(sizeHint());
}

// Creates ten tabs with empty captions, which RefreshTabCaptions fills.
QTabBar* TEKonfigDlg::SettingTabs(Page page) {
  auto* tabs = new QTabBar;
  tabs->setObjectName(page == Page::Report ? "RaTabControl" : "EtTabControl");
  tabs->setExpanding(false);
  tabs->setUsesScrollButtons(true);
  for (int i = 0; i < layout::kSettingCount; ++i) tabs->addTab(QString());
  return tabs;
}

// Records the read-only edit in raFonts_ or etFonts_ at the FontKind index, where the Load methods
// find it.
QWidget* TEKonfigDlg::FontRow(Page page, FontKind kind) {
  const int k = static_cast<int>(kind);
  const QString prefix = page == Page::Report ? "Ra" : "Et";
  auto* row = new QWidget;
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 0, 0);
  auto* button = new QPushButton(U(kFontCaptions[k]), row);
  button->setObjectName(prefix + kFontNames[k]);
  connect(button, &QPushButton::clicked, this, [this, page, kind] { FontClicked(page, kind); });
  auto* edit = new QLineEdit(row);
  edit->setObjectName(prefix + "Font" + kFontNames[k]);
  edit->setReadOnly(true);
  h->addWidget(button);
  h->addWidget(edit, 1);
  (page == Page::Report ? raFonts_ : etFonts_)[static_cast<size_t>(k)] = edit;
  return row;
}

QWidget* TEKonfigDlg::BuildReportPage() {
  auto* page = new QWidget;
  auto* v = new QVBoxLayout(page);
  raTabs_ = SettingTabs(Page::Report);
  v->addWidget(raTabs_);

  auto* form = new QFormLayout;
  rapportnamn_ = Edit(page, "rapportnamn", 40);
  form->addRow(U("namn"), rapportnamn_);
  fottext_ = Edit(page, "fottext", 64);
  form->addRow(U("fottext"), fottext_);
  auto* printerRow = new QHBoxLayout;
  raSkrivarval_ = Edit(page, "RaSkrivarval", 0);
  raSkrivarval_->setReadOnly(true);
  auto* printerButton = new QPushButton(U("skrivare"), page);
  printerButton->setObjectName("RaSkrivare");
  connect(printerButton, &QPushButton::clicked, this, [this] { PrinterClicked(Page::Report); });
  auto* pageSetup = new QPushButton(U("utskriftsformat"), page);
  pageSetup->setObjectName("RaUtskriftsformat");
  pageSetup->setEnabled(false);
  printerRow->addWidget(raSkrivarval_, 1);
  printerRow->addWidget(printerButton);
  printerRow->addWidget(pageSetup);
  form->addRow(U("skrivare"), printerRow);
  v->addLayout(form);

  for (FontKind k : {FontKind::Stor, FontKind::Mellan, FontKind::Liten})
    v->addWidget(FontRow(Page::Report, k));

  auto* columns = new QHBoxLayout;
  columns->addWidget(new QLabel(U("kolumner"), page));
  raKolumnEdit_ = Spin(page, "RaKolumnEdit", 1, 9);
  columns->addWidget(raKolumnEdit_);
  columns->addStretch(1);
  v->addLayout(columns);

  auto* pictures = new QGroupBox(U("bilder"), page);
  auto* grid = new QGridLayout(pictures);
  // The picture icon size follows the dialog scale, as it does in ShowPicture.
  const int px = kPictureSize * scale_ / 100;
  for (int k = 0; k < layout::report::kPictures; ++k) {
    const QString n = QString::number(k);
    auto* b = new QToolButton(pictures);
    b->setObjectName("PrBild" + n);
    b->setIconSize(QSize(px, px));
    b->setToolTip(U("klicka för att välja bild"));
    connect(b, &QToolButton::clicked, this, [this, k] { PictureClicked(k); });
    prBild_[static_cast<size_t>(k)] = b;
    auto* active = new QCheckBox(U("aktiv"), pictures);
    active->setObjectName("cbAktiv" + n);
    cbAktiv_[static_cast<size_t>(k)] = active;
    auto* size = Spin(pictures, "", 1, 9);
    size->setObjectName("PrBildSize" + n);
    size->setToolTip(U("bildens bredd som 1/n av rapportens bredd"));
    prBildSize_[static_cast<size_t>(k)] = size;
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(new QLabel(U("storlek"), pictures));
    sizeRow->addWidget(size);
    grid->addWidget(b, 0, k, Qt::AlignCenter);
    grid->addWidget(active, 1, k);
    grid->addLayout(sizeRow, 2, k);
  }
  v->addWidget(pictures);
  v->addStretch(1);
  return page;
}

QWidget* TEKonfigDlg::BuildLabelPage() {
  auto* page = new QWidget;
  auto* v = new QVBoxLayout(page);
  etTabs_ = SettingTabs(Page::Label);
  v->addWidget(etTabs_);

  auto* form = new QFormLayout;
  etikettnamn_ = Edit(page, "etikettnamn", 40);
  form->addRow(U("namn"), etikettnamn_);
  auto* printerRow = new QHBoxLayout;
  etSkrivarval_ = Edit(page, "EtSkrivarval", 0);
  etSkrivarval_->setReadOnly(true);
  auto* printerButton = new QPushButton(U("skrivare"), page);
  printerButton->setObjectName("EtSkrivare");
  connect(printerButton, &QPushButton::clicked, this, [this] { PrinterClicked(Page::Label); });
  auto* pageSetup = new QPushButton(U("utskriftsformat"), page);
  pageSetup->setObjectName("EtUtskriftsformat");
  pageSetup->setEnabled(false);
  printerRow->addWidget(etSkrivarval_, 1);
  printerRow->addWidget(printerButton);
  printerRow->addWidget(pageSetup);
  form->addRow(U("skrivare"), printerRow);
  v->addLayout(form);

  for (FontKind k : {FontKind::Stor, FontKind::Mellan, FontKind::Liten})
    v->addWidget(FontRow(Page::Label, k));

  // Lengths in tenths of a millimetre.
  auto* geometry = new QGroupBox(U("etikettmått (tiondels mm)"), page);
  auto* grid = new QGridLayout(geometry);
  // Each entry holds the member to fill, its object name, caption and range. Two fields share a
  // grid row: entry i goes to row i/2, with its label in column (i%2)*2 and its spin box in the
  // next column. For example, i=3 lands in row 1, columns 2 and 3.
  struct Field {
    QSpinBox** spin;
    const char* name;
    const char* caption;
    int min, max;
  } fields[] = {
      {&etXmarg_, "EtXmarg", "vänstermarg", -32768, 32767},
      {&etYmarg_, "EtYmarg", "topmarginal", -32768, 32767},
      {&etXw_, "EtXw", "etikettbredd", 0, 32767},
      {&etYh_, "EtYh", "etiketthöjd", 0, 32767},
      {&etXdeln_, "EtXdeln", "kolumndeln", 0, 32767},
      {&etYdeln_, "EtYdeln", "raddelning", 0, 32767},
      {&etXn_, "EtXn", "antal kolumn", 1, 9},
      {&etYn_, "EtYn", "antal rader", 1, 99},
      {&etcopies_, "Etcopies", "antal kopior", 1, 99},
  };
  int i = 0;
  for (const Field& f : fields) {
    *f.spin = Spin(geometry, f.name, f.min, f.max);
    grid->addWidget(new QLabel(U(f.caption), geometry), i / 2, (i % 2) * 2);
    grid->addWidget(*f.spin, i / 2, (i % 2) * 2 + 1);
    ++i;
  }
  v->addWidget(geometry);
  v->addStretch(1);
  return page;
}

// Setting i is shown at tab i-1. The colour pass runs after the captions, so the red highlight
// follows the current index.
void TEKonfigDlg::RefreshTabCaptions() {
  const ConfigRec& c = settings_.config();
  for (int i = 0; i < layout::kSettingCount; ++i) {
    raTabs_->setTabText(i, qs(c.reportName(i + 1)));
    etTabs_->setTabText(i, qs(c.labelName(i + 1)));
  }
  // The selected tab is drawn in red.
  for (QTabBar* tabs : {raTabs_, etTabs_}) {
    const QColor normal = tabs->palette().color(QPalette::WindowText);
    for (int i = 0; i < tabs->count(); ++i)
      tabs->setTabTextColor(i, i == tabs->currentIndex() ? QColor(Qt::red) : normal);
  }
}

// Point sizes are scaled with the dialog, so 10 pt at scale 150 shows as 15 pt. Fonts sized in
// pixels report a point size of -1 and are left unscaled.
void TEKonfigDlg::ShowFont(QLineEdit* edit, const FontRec& font) {
  edit->setText(qs(font.Describe()));
  QFont f = ToQFont(font);
  if (f.pointSize() > 0) f.setPointSizeF(f.pointSizeF() * scale_ / 100.0);
  edit->setFont(f);
}

// A missing or unset file quietly gets the placeholder. A file that exists but cannot be decoded
// also reports a message in the status bar. Loaded images are turned upright by auto-transform and
// fitted into the px square with their aspect ratio kept.
void TEKonfigDlg::ShowPicture(int k) {
  const std::string file = settings_.report().pictureFile(k);
  const int px = kPictureSize * scale_ / 100;
  QPixmap pm;
  const QString name = qs(file);
  if (!file.empty() && QFileInfo::exists(name)) {
    QImageReader reader(name);
    reader.setAutoTransform(true);
    const QImage img = reader.read();
    if (img.isNull()) {
      settings_.messages().setMyMsg("kan ej ladda filen \"" + file + "\"");
      statusBar_->showMessage(qs(settings_.messages().myMsg()));
    } else {
      pm = QPixmap::fromImage(img.scaled(px, px, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
  }
  if (pm.isNull()) pm = PlaceholderPicture(px);
  QToolButton* b = prBild_[static_cast<size_t>(k)];
  b->setIcon(QIcon(pm));
  b->setToolTip(file.empty() ? U("klicka för att välja bild") : name);
}

// Fills the report widgets from the current report setting. The name comes from the main record
// through settings_, not from the report setting itself.
void TEKonfigDlg::LoadReportTab() {
  const ReportSetting& r = settings_.report();
  const PrinterBlock p = r.printer();
  fottext_->setText(qs(r.footer()));
  rapportnamn_->setText(qs(settings_.reportName()));
  raSkrivarval_->setText(qs(p.device()));
  for (int k = 0; k < 3; ++k)
    ShowFont(raFonts_[static_cast<size_t>(k)], p.font(static_cast<FontKind>(k)));
  raKolumnEdit_->setValue(p.columns());
  for (int k = 0; k < layout::report::kPictures; ++k) {
    ShowPicture(k);
    cbAktiv_[static_cast<size_t>(k)]->setChecked(r.pictureActive(k));
    prBildSize_[static_cast<size_t>(k)]->setValue(r.pictureSize(k));
  }
}

// Copies the footer, name, columns and picture flags and sizes into memory. The name is stored in
// the main record under the current report number. The tab caption is updated directly, so no full
// refresh is needed.
void TEKonfigDlg::StoreReportTab() {
  ReportSetting& r = settings_.report();
  r.setFooter(cp(fottext_->text()));
  settings_.config().setReportName(settings_.reportNo(), cp(rapportnamn_->text()));
  r.setColumns(raKolumnEdit_->value());
  for (int k = 0; k < layout::report::kPictures; ++k) {
    r.setPictureActive(k, cbAktiv_[static_cast<size_t>(k)]->isChecked());
    r.setPictureSize(k, prBildSize_[static_cast<size_t>(k)]->value());
  }
  raTabs_->setTabText(settings_.reportNo() - 1, rapportnamn_->text());
}

void TEKonfigDlg::LoadLabelTab() {
  const LabelSetting& l = settings_.label();
  const PrinterBlock p = l.printer();
  etikettnamn_->setText(qs(settings_.labelName()));
  etSkrivarval_->setText(qs(p.device()));
  for (int k = 0; k < 3; ++k)
    ShowFont(etFonts_[static_cast<size_t>(k)], p.font(static_cast<FontKind>(k)));
  etXmarg_->setValue(l.left());
  etYh_->setValue(l.height());
  etYdeln_->setValue(l.rowPitch());
  etXdeln_->setValue(l.colPitch());
  etXw_->setValue(l.width());
  etYmarg_->setValue(l.top());
  etXn_->setValue(l.columns());
  etYn_->setValue(l.rows());
  etcopies_->setValue(l.copies());
}

// The spin box ranges keep every value cast to int16_t within 0..32767, so the casts cannot wrap.
// The left and top margins go to 32-bit setters.
void TEKonfigDlg::StoreLabelTab() {
  LabelSetting& l = settings_.label();
  settings_.config().setLabelName(settings_.labelNo(), cp(etikettnamn_->text()));
  l.setLeft(etXmarg_->value());
  l.setHeight(static_cast<int16_t>(etYh_->value()));
  l.setRowPitch(static_cast<int16_t>(etYdeln_->value()));
  l.setColPitch(static_cast<int16_t>(etXdeln_->value()));
  l.setWidth(static_cast<int16_t>(etXw_->value()));
  l.setTop(etYmarg_->value());
  l.setColumns(static_cast<int16_t>(etXn_->value()));
  l.setRows(static_cast<int16_t>(etYn_->value()));
  l.setCopies(etcopies_->value());
  etTabs_->setTabText(settings_.labelNo() - 1, etikettnamn_->text());
}

// Shows the last message that Settings recorded and beeps.
void TEKonfigDlg::Failed() {
  statusBar_->showMessage(qs(settings_.messages().myMsg()));
  settings_.messages().beep();
}

// Index 0..9 becomes setting number 1..10. On failure the tab is moved back to reportNo() with
// signals blocked, so this handler does not run again. For example, on setting 2 a failed switch
// to index 3 returns the bar to index 1.
void TEKonfigDlg::ReportTabChanged(int index) {
  StoreReportTab();
  if (!settings_.SwitchReportSetting(index + 1)) {
    QSignalBlocker block(raTabs_);
    raTabs_->setCurrentIndex(settings_.reportNo() - 1);
    Failed();
    return;
  }
  // The refresh moves the red highlight to the new tab before the new setting is loaded.
  RefreshTabCaptions();
  LoadReportTab();
}

void TEKonfigDlg::LabelTabChanged(int index) {
  StoreLabelTab();
  if (!settings_.SwitchLabelSetting(index + 1)) {
    QSignalBlocker block(etTabs_);
    etTabs_->setCurrentIndex(settings_.labelNo() - 1);
    Failed();
    return;
  }
  RefreshTabCaptions();
  LoadLabelTab();
}

// Stores first so that the reload at the end does not discard unsaved typing. A cancelled chooser
// still reloads, which leaves the widgets as they were.
void TEKonfigDlg::FontClicked(Page page, FontKind kind) {
  const bool report = page == Page::Report;
  report ? StoreReportTab() : StoreLabelTab();
  FontRec font =
      report ? settings_.report().printer().font(kind) : settings_.label().printer().font(kind);
  if (std::optional<QFont> chosen = chooseFont_(ToQFont(font), this)) FromQFont(*chosen, font);
  report ? LoadReportTab() : LoadLabelTab();
}

// The printer is prepared from the stored block, so the dialog opens on the saved selection. Only
// an accepted dialog is captured back into the block.
void TEKonfigDlg::PrinterClicked(Page page) {
  const bool report = page == Page::Report;
  report ? StoreReportTab() : StoreLabelTab();
  PrinterBlock block = report ? settings_.report().printer() : settings_.label().printer();
  QPrinter printer(QPrinter::HighResolution);
  ApplyPrinterBlock(block, printer);
  if (choosePrinter_(printer, this)) CapturePrinter(printer, block);
  report ? LoadReportTab() : LoadLabelTab();
}

// An empty result from the chooser keeps the previous file.
void TEKonfigDlg::PictureClicked(int k) {
  StoreReportTab();
  const QString chosen = choosePicture_(qs(settings_.report().pictureFile(k)), this);
  if (!chosen.isEmpty()) settings_.report().setPictureFile(k, cp(chosen));
  LoadReportTab();
}

// The current page index maps to 1 for rapporter and 2 for etiketter. The writes run in order and
// stop at the first failure, so later records are not written then.
bool TEKonfigDlg::StoreAll() {
  StoreReportTab();
  StoreLabelTab();
  ConfigRec& c = settings_.config();
  c.setComputerName(cp(datornamn_->text()));
  c.setDialogPage(pageControl_->currentIndex() == 1 ? 2 : 1);
  // The names live in the main record: written now too, so they do not wait for the exit.
  return settings_.WriteReportSetting() && settings_.WriteLabelSetting() &&
         settings_.WriteConfigRec();
}

// On failure the dialog stays open and shows the message.
void TEKonfigDlg::accept() {
  if (!StoreAll()) {
    Failed();
    return;
  }
  QDialog::accept();
}

// The write result is ignored, and the dialog ends as Accepted even on Escape.
void TEKonfigDlg::reject() {
  // What was entered is kept in memory either way and written at exit.
  StoreAll();
  QDialog::accept();
}

}  // namespace ligora::config::ui
