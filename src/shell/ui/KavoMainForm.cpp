/*
 * Builds the framework part of the main window: four InfoBars, a button row with the scale spin
 * box, and a three-panel PanelBar fed by a StatusHistory. The constructor lays widgets out at base
 * size only. KavoFormCreate must run afterwards to apply the scale, the placement and the
 * background index that paintEvent uses. Status text flows from Messages through xMyMsgUpdate and
 * doStatusBar into the history, and the PanelBar redraws its panels when the history reports a
 * change.
 */
#include "shell/ui/KavoMainForm.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

#include "common/ui/Colour.h"
#include "common/ui/QtText.h"

namespace ligora::shell {

namespace {
constexpr int kBaseWidth = 545;
constexpr int kBaseHeight = 312;
// Shared by the palette's window colour and the start of the background gradient.
const QColor kFormColour = ColourFromNumber(kSkyBlue);
}  // namespace

// The label panel is fixed at 200 pixels here and rescaled later through setLabelWidth. The value
// panel takes the remaining width (stretch 1).
InfoBar::InfoBar(const QString& objectName, const QString& label, const QString& hint,
                 QWidget* parent)
    : QFrame(parent) {
  setObjectName(objectName);
  setToolTip(hint);
  setFrameShape(QFrame::StyledPanel);
  setFrameShadow(QFrame::Sunken);
  setAutoFillBackground(true);
  auto* l = new QHBoxLayout(this);
  l->setContentsMargins(2, 2, 2, 2);
  l->setSpacing(2);
  label_ = new QLabel(label, this);
  label_->setFrameShape(QFrame::Panel);
  label_->setFrameShadow(QFrame::Raised);
  label_->setAlignment(Qt::AlignCenter);
  label_->setFixedWidth(200);
  value_ = new QLabel(this);
  value_->setAlignment(Qt::AlignCenter);
  value_->setFrameShape(QFrame::Panel);
  value_->setFrameShadow(QFrame::Sunken);
  value_->setTextFormat(Qt::PlainText);
  l->addWidget(label_);
  l->addWidget(value_, 1);
}

PanelBar::PanelBar(QWidget* parent) : QFrame(parent) {
  setObjectName("emainstatusbar1");
  setFrameShape(QFrame::StyledPanel);
  // The minimum height follows the current font; KavoFormCreate sets it again after scaling the
  // font.
  setMinimumHeight(fontMetrics().height() + 8);
  for (size_t i = 0; i < panels_.size(); ++i) {
    auto* p = new QLabel(this);
    p->setObjectName(QStringLiteral("panel%1").arg(i));
    p->setFrameShape(QFrame::Panel);
    p->setFrameShadow(i == 1 ? QFrame::Sunken : QFrame::Raised);
    p->setTextFormat(Qt::PlainText);
    panels_[i] = p;
  }
  layoutPanels();
}

void PanelBar::layoutPanels() {
  const int w = width();
  const int h = height();
  const int c = static_cast<int>(panels_.size());
  // At design time the panels are 200, 200 and 50 wide; after the first message the newest
  // takes two shares of w div (c + 1) and the others one each.
  std::array<int, 3> widths{200, 200, 50};
  if (historyShown_) {
    // With w = 600 and three panels, share is 600 / 4 = 150, so the panels take 300 and 150, and
    // the last panel gets w - 450 = 150.
    const int share = w / (c + 1);
    widths = {2 * share, share, share};
  }
  int x = 0;
  for (size_t i = 0; i < panels_.size(); ++i) {
    // The last panel takes whatever width is left, which absorbs the rounding remainder; if x has
    // passed w, it gets width 0.
    panels_[i]->setGeometry(x, 0, i + 1 == panels_.size() ? std::max(w - x, 0) : widths[i], h);
    x += widths[i];
  }
}

void PanelBar::showHistory(const StatusHistory& h) {
  // From the first shown history on, the layout switches for good from design widths to width
  // shares.
  historyShown_ = true;
  for (size_t i = 0; i < panels_.size(); ++i) panels_[i]->setText(qs(h.panel(static_cast<int>(i))));
  // The tool tip holds the newest message in full, for when panel 0 cuts it off.
  setToolTip(qs(h.panel(0)));
  layoutPanels();
}

TKavoMainForm::TKavoMainForm(Messages& messages, Random& random, QWidget* parent)
    : QMainWindow(parent), messages_(messages), random_(random) {
  setObjectName("TKavoMainForm");
  auto* central = new QWidget(this);
  central->setObjectName("clientArea");
  auto* v = new QVBoxLayout(central);
  v->setContentsMargins(0, 8, 0, 0);
  v->setSpacing(8);

  datadirstatusbar = new InfoBar("datadirstatusbar", "databibliotek",
                                 QString::fromUtf8("databiblioteket för programmets filer och inställningar"), central);
  PrEnvStatusbar = new InfoBar("PrEnvStatusbar", QString::fromUtf8("rapportinställningar"),
                               QString::fromUtf8("aktuell inställning för rapporter till skrivaren mm"), central);
  etikettenvstatusbar = new InfoBar(
      "etikettenvstatusbar", QString::fromUtf8("etikettinställningar"),
      QString::fromUtf8("aktuella inställningar för utskrifter av etiketter och giroblanketter"), central);
  datastatusbar = new InfoBar("datastatusbar", "aktuella data", "aktuell datainformation", central);
  for (InfoBar* b : {datadirstatusbar, PrEnvStatusbar, etikettenvstatusbar, datastatusbar}) v->addWidget(b);
  v->addStretch(1);

  auto* row = new QHBoxLayout;
  row->setContentsMargins(16, 0, 16, 8);
  row->setSpacing(16);
  buttonDataLib = new QPushButton("datadir", central);
  buttonDataLib->setObjectName("buttonDataLib");
  buttonDataLib->setToolTip(QString::fromUtf8("byt till mappen där datafilerna ska skapas eller finns"));
  buttonKonfig = new QPushButton("konfig", central);
  buttonKonfig->setObjectName("buttonKonfig");
  buttonKonfig->setToolTip("konfigurera skrivare, fonter, etiketter mm");
  editbutton = new QPushButton("editor", central);
  editbutton->setObjectName("editbutton");
  editbutton->setToolTip("starta en enkel texteditor för export och importfiler");
  infobutton = new QPushButton("info", central);
  infobutton->setObjectName("infobutton");
  infobutton->setToolTip("lite information ");
  EditFormScale = new QSpinBox(central);
  EditFormScale->setObjectName("EditFormScale");
  // Scale runs from 100 to 300 percent in steps of 10. The value entered here is read back at exit
  // for the next start, not applied now.
  EditFormScale->setRange(100, 300);
  EditFormScale->setSingleStep(10);
  EditFormScale->setValue(100);
  EditFormScale->setToolTip(QString::fromUtf8(
      "skala för fönsterstorlek 100 är normalskalan, omstart krävs för ändringen att utföras"));
  quitbutton = new QPushButton("avsluta", central);
  quitbutton->setObjectName("quitbutton");
  quitbutton->setToolTip("avluta programmet");
  for (QWidget* w : std::initializer_list<QWidget*>{buttonDataLib, buttonKonfig, editbutton, infobutton, EditFormScale})
    row->addWidget(w);
  row->addStretch(1);
  row->addWidget(quitbutton);
  v->addLayout(row);

  emainstatusbar1 = new PanelBar(central);
  v->addWidget(emainstatusbar1);
  setCentralWidget(central);

  QPalette pal = palette();
  pal.setColor(QPalette::Window, kFormColour);
  setPalette(pal);
  setAutoFillBackground(true);
  // Closing the window is the only button action wired in this file; TMainForm connects the other
  // buttons.
  connect(quitbutton, &QPushButton::clicked, this, &QWidget::close);
}

void TKavoMainForm::KavoFormCreate(int left, int top, int width, int height, int formScale) {
  formScale_ = formScale;
  QFont f = font();
  // Example: a 9 pt font at scale 150 becomes 13.5 pt. Label widths, the minimum size and the
  // default size scale by the same integer percentage.
  f.setPointSizeF(f.pointSizeF() * formScale / 100.0);
  setFont(f);
  for (InfoBar* b : {datadirstatusbar, PrEnvStatusbar, etikettenvstatusbar, datastatusbar})
    b->setLabelWidth(200 * formScale / 100);
  emainstatusbar1->setMinimumHeight(QFontMetrics(f).height() + 8);
  // At scale 150 the minimum is 817 by 468, from 545*150/100 truncated and 312*150/100.
  setMinimumSize(kBaseWidth * formScale / 100, kBaseHeight * formScale / 100);
  // A stored width or height of zero or less falls back to the scaled base size.
  resize(width > 0 ? width : kBaseWidth * formScale / 100, height > 0 ? height : kBaseHeight * formScale / 100);
  // A stored position of exactly 0,0 leaves the placement to the window system.
  if (left != 0 || top != 0) move(left, top);
  EditFormScale->setValue(formScale);
  // Picks the gradient end colour that paintEvent uses for the rest of the run.
  background_ = static_cast<int>(random_.below(11));
}

void TKavoMainForm::paintEvent(QPaintEvent* e) {
  // One of eleven backgrounds, chosen at start: a soft gradient from the form colour.
  QPainter p(this);
  QLinearGradient g(0, 0, width(), height());
  QColor a = kFormColour;
  // The hue steps 14 degrees per index: index 0 gives 200 and index 10 gives 340. Low saturation
  // and high value keep the end colour pale.
  QColor b = QColor::fromHsv((200 + background_ * 14) % 360, 40, 250);
  g.setColorAt(0, a);
  g.setColorAt(1, b);
  p.fillRect(rect(), g);
  QMainWindow::paintEvent(e);
}

void TKavoMainForm::xMyMsgUpdate() {
  // Comparing with the last shown text keeps repeated refreshes from pushing the same message into
  // the history again.
  if (messages_.myMsg() != lastShown_) {
    lastShown_ = messages_.myMsg();
    doStatusBar(lastShown_);
  }
}

void TKavoMainForm::doStatusBar(const std::string& text) {
  // The panels are redrawn only when push returns true.
  if (history_.push(text)) emainstatusbar1->showHistory(history_);
}

}  // namespace ligora::shell
