#include "shell/ui/MainForm.h"

#include <QApplication>
#include <QFont>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

#include "common/Cp1252.h"
#include "common/ui/QtText.h"

namespace ligora::shell {

namespace {
QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// Tool-bar pictures: a coloured tile with a symbol, drawn rather than shipped.
QIcon tileIcon(const QColor& colour, const QString& symbol) {
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(colour);
  p.setPen(QPen(colour.darker(160), 1.5));
  p.drawRoundedRect(QRectF(2, 2, 28, 28), 6, 6);
  QFont f;
  f.setBold(true);
  f.setPixelSize(16);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, symbol);
  return QIcon(pm);
}
// A hint "short|long" (one text for both without the bar): the short part is the tool tip,
// the long part the status tip.
void setHint(QAction* a, const QString& hint) {
  const qsizetype bar = hint.indexOf('|');
  a->setToolTip(bar < 0 ? hint : hint.left(bar));
  a->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}
}  // namespace

TMainForm::TMainForm(Messages& messages, Random& random, QWidget* parent)
    : TKavoMainForm(messages, random, parent) {
  setObjectName("TMainForm");
  setWindowTitle(kMainWindowCaption);
  setWindowIcon(QIcon(":/icons/ligora.png"));
  buildMenus();
  buildToolBar();

  struct Framework {
    QPushButton* button;
    const char* name;
  };
  for (auto [button, name] : {Framework{buttonDataLib, "buttonDataLib"}, Framework{buttonKonfig, "buttonKonfig"},
                              Framework{editbutton, "editbutton"}, Framework{infobutton, "infobutton"}}) {
    after_[name] = After::Message;
    connect(button, &QPushButton::clicked, this, [this, n = QString(name)] { runCommand(n); });
  }
  after_["buttonDataLib"] = After::Refresh;
}

QAction* TMainForm::addItem(QMenu* menu, const char* name, const QString& caption, After after) {
  QAction* a = menu->addAction(caption);
  a->setObjectName(name);
  actions_[name] = a;
  after_[name] = after;
  connect(a, &QAction::triggered, this, [this, n = QString(name)] { runCommand(n); });
  return a;
}

QMenu* TMainForm::addTopMenu(const char* name, const QString& caption) {
  QMenu* m = menuBar()->addMenu(caption);
  m->setObjectName(name);
  actions_[name] = m->menuAction();
  return m;
}

QMenu* TMainForm::addSubmenu(QMenu* parent, const char* name, const QString& caption) {
  QMenu* m = parent->addMenu(caption);
  m->setObjectName(name);
  m->menuAction()->setObjectName(name);
  actions_[name] = m->menuAction();
  return m;
}

void TMainForm::buildMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName("mainwmenu");
  const After R = After::Refresh, M = After::Message;

  QMenu* arkiv = addTopMenu("arkiv", "arkiv");
  arkiv->setToolTipsVisible(true);
  arkiv->menuAction()->setToolTip(u("databiblioteket för programmets filer och inställningar"));
  selectMenu = addSubmenu(arkiv, "select", u("välj"));
  for (int k = 0; k < 10; ++k) {
    QAction* a = addItem(selectMenu, QStringLiteral("v%1").arg(k, 2, 10, QChar('0')).toLatin1().constData(),
                         QStringLiteral("%1").arg(k, 2, 10, QChar('0')), R);
    a->setCheckable(true);
  }
  addItem(arkiv, "new", "&ny", R);
  addItem(arkiv, "change", u("&ändra"), R);
  QMenu* imp = addSubmenu(arkiv, "importera1", "importera");
  addItem(imp, "importera", "&importera", R);
  addItem(imp, "raderaallamedl", "&radera alla lag", R);
  QMenu* exp = addSubmenu(arkiv, "exportera1", "exportera");
  addItem(exp, "freningen1", u("tävling"), M);
  addItem(exp, "medlemmar1", "klasser", M);
  addItem(exp, "tvlingar1", u("spelmöten"), M);
  addItem(exp, "resultat3", "resultat", M);
  addItem(exp, "lag1", "lag", M);
  addItem(arkiv, "spelfrdela1", u("spelfördela"), M)->setCheckable(true);
  QMenu* filvard = addSubmenu(arkiv, "filvrd1", u("filvård"));
  addItem(filvard, "kopiera1", u("säkerhetskopiera"), M);
  addItem(filvard, "indexbygg1", "indexbygg", M);
  addItem(filvard, "reparera1", "reparera", R);
  addItem(filvard, "skapanya1", "skapa nya", R);
  deleteMenu = addSubmenu(arkiv, "delete", "&radera");
  for (int k = 0; k < 10; ++k) {
    QAction* a = addItem(deleteMenu, QStringLiteral("r%1").arg(k, 2, 10, QChar('0')).toLatin1().constData(),
                         QStringLiteral("%1").arg(k, 2, 10, QChar('0')), R);
    a->setCheckable(true);
  }
  arkiv->addSeparator();
  QAction* quit = arkiv->addAction("avsluta");
  quit->setObjectName("avsluta");
  actions_["avsluta"] = quit;
  connect(quit, &QAction::triggered, this, &QWidget::close);

  QMenu* reg = addTopMenu("register1", "register");
  addItem(reg, "mnuMedlReg", "klasser", M);
  addItem(reg, "mnuTavlingar", "lag", M);
  addItem(reg, "spelmten1", u("spelmöten"), M);
  addItem(reg, "flyttamatcher1", "flytta matcher", M);
  addItem(reg, "resultat4", "resultat", M);

  QMenu* rap = addTopMenu("rapporter1", "rapporter");
  addItem(addSubmenu(rap, "medlemmar3", u("arrangör")), "haltmatcher", "haltmatcher", M);
  QMenu* start = addSubmenu(rap, "tvlingar3", "startlistor");
  addItem(start, "laglista", "laglista", M);
  addItem(start, "lagspelpgm", "lagspelprogram", M);
  addItem(start, "seriespelpgm", "seriespelprogram", M);
  QMenu* prot = addSubmenu(rap, "resultatbrs1", "matchprotokoll");
  addItem(prot, "matchprotokollI", "individuellt", M);
  addItem(prot, "matchprotokollL", "lag", M);
  addItem(prot, "matchprotokollTallby", "tallby badminton", M);
  addItem(rap, "resultat1", "resultat", M);
  QMenu* etik = addSubmenu(rap, "etiketter2", "etiketter");
  static const char* const kLabelCaptions[] = {"lagledare", "alla lagmedlemmar", "lag 1..1", "lag 2..22"};
  QMenu* klassvis = addSubmenu(etik, "klassvis1", "klassvis");
  QMenu* lagvis = addSubmenu(etik, "lagvis1", "lagvis");
  static const char* const kKlassvis[] = {"klassvisLedare", "klassvisAlla", "klassvisLag1", "klassvisLag2"};
  static const char* const kLagvis[] = {"lagvisLedare", "lagvisAlla", "lagvisLag1", "lagvisLag2"};
  for (int i = 0; i < 4; ++i) {
    addItem(klassvis, kKlassvis[i], kLabelCaptions[i], M);
    addItem(lagvis, kLagvis[i], kLabelCaptions[i], M);
  }
  QMenu* giro = addSubmenu(rap, "giro1", "giro");
  addItem(giro, "giroLedare", "lagledare", M);
  addItem(giro, "giroAlla", "alla lagmedlemmar", M);
  addItem(giro, "giroMedlem1", "lagmedlem 1", M);
  addItem(rap, "email1", "email", M);

  QMenu* vis = addTopMenu("visningar1", "visningar");
  addItem(addSubmenu(vis, "arrangr1", u("arrangör")), "haltmatcher1", "haltmatcher", M);
  QMenu* vstart = addSubmenu(vis, "startlistor1", "startlistor");
  addItem(vstart, "laglista1", "laglista", M);
  addItem(vstart, "lagspelprogram1", "lagspelprogram", M);
  addItem(vstart, "seriespelprogram1", "seriespelprogram", M);
  addItem(vis, "resultat2", "resultat", M);

  QMenu* x = addTopMenu("xregister", "xregister");
  x->setToolTipsVisible(true);
  // The form each register fills in: short hint | long hint, the short one as the tool tip.
  setHint(addItem(x, "plusgiro", "plusgiro", M), u("blankett 2021.02|blankett 2021.2"));
  setHint(addItem(x, "postgiro", "postgiro", M), u("blankett 2021.01"));
  addItem(x, "bankgiro", "bankgiro", M);
  addItem(x, "etikettregister", "etikettregister", M);
}

void TMainForm::buildToolBar() {
  ToolBar1 = addToolBar("verktyg");
  ToolBar1->setObjectName("ToolBar1");
  ToolBar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  ToolBar1->setMovable(false);
  QFont bold = ToolBar1->font();
  bold.setBold(true);
  ToolBar1->setFont(bold);
  struct Tool {
    const char* name;
    const char* caption;
    const char* hint;
    QColor colour;
    const char* symbol;
    const char* menuTwin;  // the menu item showing the same picture
  };
  const Tool tools[] = {
      {"tbKlass", "klass", "medlemsregister", QColor(40, 110, 180), "K", "mnuMedlReg"},
      {"tbLag", "lag", "tävlingsregister", QColor(46, 139, 87), "L", "mnuTavlingar"},
      {"tbGame", "möte", "register spelmöte/match", QColor(205, 133, 63), "M", "spelmten1"},
      {"tbResultat", "resultat", "", QColor(178, 34, 34), "R", "resultat4"},
      {"tbKopiera", "kopi", "säkerhetskopia", QColor(105, 105, 105), "S", "kopiera1"},
  };
  for (const Tool& t : tools) {
    if (QString(t.name) == "tbKopiera") ToolBar1->addSeparator();
    QIcon icon = tileIcon(t.colour, t.symbol);
    QAction* a = ToolBar1->addAction(icon, u(t.caption));
    a->setObjectName(t.name);
    a->setToolTip(u(t.hint));
    actions_[t.name] = a;
    after_[t.name] = After::Message;
    if (QAction* twin = action(t.menuTwin)) twin->setIcon(icon);
    connect(a, &QAction::triggered, this, [this, n = QString(t.name)] { runCommand(n); });
  }
}

QAction* TMainForm::action(const QString& objectName) const {
  auto it = actions_.find(objectName);
  return it == actions_.end() ? nullptr : it->second;
}

void TMainForm::setCommand(const QString& objectName, Command c) { commands_[objectName] = std::move(c); }

void TMainForm::runCommand(const QString& objectName) {
  auto it = commands_.find(objectName);
  if (it != commands_.end() && it->second) {
    it->second();
  } else {
    QAction* a = action(objectName);
    QString caption = a ? a->text().remove('&') : objectName;
    messages_.setMyMsg(cp(QString::fromUtf8("\"%1\" finns inte ännu i denna version").arg(caption)));
  }
  auto af = after_.find(objectName);
  if (af != after_.end() && af->second == After::Refresh) {
    UpdateMainState();
    return;
  }
  // Qt flips a checkable item's mark at every click; the mark shows the data, not the click.
  if (objectName == "spelfrdela1") refreshSpelfordelaMark();
  xMyMsgUpdate();
}

void TMainForm::refreshSpelfordelaMark() {
  const MainStateInput in = dataState_ ? dataState_() : MainStateInput{};
  action("spelfrdela1")->setChecked(ComputeMainState(in).spelfrdelaChecked);
}

void TMainForm::UpdateMainState() {
  MainStateInput in = dataState_ ? dataState_() : MainStateInput{};
  MainStateView v = ComputeMainState(in);
  for (int k = 0; k < 10; ++k) {
    const CompetitionSlot& s = v.competitionSlots[static_cast<size_t>(k)];
    for (QMenu* menu : {selectMenu, deleteMenu}) {
      QAction* a = menu->actions().at(k);
      // A name such as "Ränna & Co" is shown as typed; a single '&' would mark a shortcut.
      a->setText(qs(s.caption).replace('&', QStringLiteral("&&")));
      a->setEnabled(s.enabled);
      a->setChecked(s.checked);
    }
  }
  for (const auto& [name, enabled] : v.enabled)
    if (QAction* a = action(QString::fromStdString(name))) a->setEnabled(enabled);
  action("spelfrdela1")->setChecked(v.spelfrdelaChecked);
  datastatusbar->setValue(qs(v.dataStatusText));
  xMyMsgUpdate();
}

void TMainForm::refreshStatusValues() {
  if (!statusValues_) return;
  auto values = statusValues_();
  datadirstatusbar->setValue(qs(values[0]));
  PrEnvStatusbar->setValue(qs(values[1]));
  etikettenvstatusbar->setValue(qs(values[2]));
}

void TMainForm::applyPlacement(int left, int top, int width, int height, int storedScale) {
  QSize screen(1920, 1080);
  if (QScreen* s = QApplication::primaryScreen()) screen = s->size();
  KavoFormCreate(left, top, width, height, ChooseFormScale(storedScale, screen.width(), screen.height()));
  ToolBar1->setIconSize(QSize(24, 24) * formScale_ / 100);
}

}  // namespace ligora::shell
