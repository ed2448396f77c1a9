/*
 * Builds the league window's menus and tool bar on top of the framework form, and routes every
 * item through one dispatcher. Items are kept in actions_ under their object names, and a click
 * calls runCommand with that name. runCommand runs the function registered with setCommand, or
 * reports that the item is not yet available, and then always calls UpdateMainState.
 * UpdateMainState pulls a MainStateInput from the registered source, computes the view and applies
 * captions, enabled states and check marks. buildMenus must run before buildToolBar, because tool
 * buttons copy their icons onto menu items looked up by name.
 */
#include "shell/ui/MainForm.h"

#include <QApplication>
#include <QFont>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>

#include "common/Cp1252.h"
#include "common/ui/QtText.h"

namespace ligora::shell {

namespace {
QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// Tool-bar pictures: a coloured tile with a symbol, drawn rather than shipped.
QIcon tileIcon(const QColor& colour, const QString& symbol) {
  // Drawn at 32 by 32 pixels; Qt scales the icon down to the tool bar's icon size, which
  // applyPlacement sets from the form scale.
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
  // Example: "a|b long" gives the tool tip "a" and the status tip "b long". Only the first bar
  // splits the hint, so any later bar stays in the long part.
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
  // The framework buttons created by TKavoMainForm dispatch by object name just as menu items do,
  // so Program registers their commands the same way.
  for (auto [button, name] :
       {Framework{buttonDataLib, "buttonDataLib"}, Framework{buttonKonfig, "buttonKonfig"},
        Framework{editbutton, "editbutton"}, Framework{infobutton, "infobutton"}})
    connect(button, &QPushButton::clicked, this, [this, n = QString(name)] { runCommand(n); });

  // F10 takes the keyboard to the menu bar, as on other desktops: it opens the first menu.
  auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
  f10->setObjectName("menuBarKey");
  connect(f10, &QShortcut::activated, this, [this] {
    // The first visible, enabled top menu becomes active; if none qualifies, the key does nothing.
    for (QAction* a : menuBar()->actions())
      if (a->isVisible() && a->isEnabled()) {
        menuBar()->setActiveAction(a);
        return;
      }
  });
}

QAction* TMainForm::addItem(QMenu* menu, const char* name, const QString& caption) {
  QAction* a = menu->addAction(caption);
  a->setObjectName(name);
  // A later item with the same name overwrites the earlier one in actions_. Each object name must
  // be unique for action() and runCommand to find the right item.
  actions_[name] = a;
  connect(a, &QAction::triggered, this, [this, n = QString(name)] { runCommand(n); });
  return a;
}

QMenu* TMainForm::addTopMenu(const char* name, const QString& caption) {
  QMenu* m = menuBar()->addMenu(caption);
  m->setObjectName(name);
  // Top menus are stored by their menu action, so UpdateMainState can enable or disable a whole
  // menu by name.
  actions_[name] = m->menuAction();
  return m;
}

QMenu* TMainForm::addSubmenu(QMenu* parent, const char* name, const QString& caption) {
  QMenu* m = parent->addMenu(caption);
  m->setObjectName(name);
  // Unlike top menus, the submenu's action also carries the name.
  m->menuAction()->setObjectName(name);
  actions_[name] = m->menuAction();
  return m;
}

void TMainForm::buildMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName("mainwmenu");

  QMenu* arkiv = addTopMenu("arkiv", "&arkiv");
  arkiv->setToolTipsVisible(true);
  arkiv->menuAction()->setToolTip(u("databiblioteket för programmets filer och inställningar"));
  selectMenu = addSubmenu(arkiv, "select", u("välj"));
  // Ten slots, v00 to v09. UpdateMainState addresses them by position 0 to 9, so no other item may
  // come before them in this submenu.
  for (int k = 0; k < 10; ++k) {
    // Example: k = 3 gives the name "v03" and the placeholder caption "03", until UpdateMainState
    // writes in the competition name.
    QAction* a =
        addItem(selectMenu, QStringLiteral("v%1").arg(k, 2, 10, QChar('0')).toLatin1().constData(),
                QStringLiteral("%1").arg(k, 2, 10, QChar('0')));
    a->setCheckable(true);
  }
  addItem(arkiv, "new", "&ny");
  addItem(arkiv, "change", u("&ändra"));
  addItem(arkiv, "tabellregler1", "tabellregler");
  QMenu* imp = addSubmenu(arkiv, "importera1", "importera");
  addItem(imp, "importera", "&importera");
  addItem(imp, "raderaallamedl", "&radera alla lag");
  QMenu* exp = addSubmenu(arkiv, "exportera1", "exportera");
  addItem(exp, "freningen1", u("tävling"));
  addItem(exp, "medlemmar1", "klasser");
  addItem(exp, "tvlingar1", u("spelmöten"));
  addItem(exp, "resultat3", "resultat");
  addItem(exp, "lag1", "lag");
  addItem(arkiv, "spelfrdela1", u("spelfördela"))->setCheckable(true);
  QMenu* filvard = addSubmenu(arkiv, "filvrd1", u("filvård"));
  addItem(filvard, "kopiera1", u("säkerhetskopiera"));
  addItem(filvard, "indexbygg1", "indexbygg");
  addItem(filvard, "reparera1", "reparera");
  addItem(filvard, "skapanya1", "skapa nya");
  // Same layout as the select menu, with names r00 to r09.
  deleteMenu = addSubmenu(arkiv, "delete", "&radera");
  for (int k = 0; k < 10; ++k) {
    QAction* a =
        addItem(deleteMenu, QStringLiteral("r%1").arg(k, 2, 10, QChar('0')).toLatin1().constData(),
                QStringLiteral("%1").arg(k, 2, 10, QChar('0')));
    a->setCheckable(true);
  }
  arkiv->addSeparator();
  // Quit is added directly instead of through addItem, so it closes the window without going
  // through runCommand or UpdateMainState.
  QAction* quit = arkiv->addAction("avsluta");
  quit->setObjectName("avsluta");
  actions_["avsluta"] = quit;
  connect(quit, &QAction::triggered, this, &QWidget::close);

  QMenu* reg = addTopMenu("register1", "&register");
  addItem(reg, "mnuMedlReg", "klasser");
  addItem(reg, "mnuTavlingar", "lag");
  addItem(reg, "spelmten1", u("spelmöten"));
  addItem(reg, "flyttamatcher1", "flytta matcher");
  addItem(reg, "resultat4", "resultat");

  QMenu* rap = addTopMenu("rapporter1", "ra&pporter");
  addItem(addSubmenu(rap, "medlemmar3", u("arrangör")), "haltmatcher", "haltmatcher");
  QMenu* start = addSubmenu(rap, "tvlingar3", "startlistor");
  addItem(start, "laglista", "laglista");
  addItem(start, "lagspelpgm", "lagspelprogram");
  addItem(start, "seriespelpgm", "seriespelprogram");
  QMenu* prot = addSubmenu(rap, "resultatbrs1", "matchprotokoll");
  addItem(prot, "matchprotokollI", "individuellt");
  addItem(prot, "matchprotokollL", "lag");
  addItem(prot, "matchprotokollTallby", "tallby badminton");
  addItem(rap, "resultat1", "resultat");
  QMenu* etik = addSubmenu(rap, "etiketter2", "etiketter");
  // Both label submenus use the same captions. Index i pairs kKlassvis[i] and kLagvis[i] with one
  // caption, and Program binds these names to selections 1 to 4.
  static const char* const kLabelCaptions[] = {"lagledare", "alla lagmedlemmar", "lag 1..1", "lag 2..22"};
  QMenu* klassvis = addSubmenu(etik, "klassvis1", "klassvis");
  QMenu* lagvis = addSubmenu(etik, "lagvis1", "lagvis");
  static const char* const kKlassvis[] = {"klassvisLedare", "klassvisAlla", "klassvisLag1", "klassvisLag2"};
  static const char* const kLagvis[] = {"lagvisLedare", "lagvisAlla", "lagvisLag1", "lagvisLag2"};
  for (int i = 0; i < 4; ++i) {
    addItem(klassvis, kKlassvis[i], kLabelCaptions[i]);
    addItem(lagvis, kLagvis[i], kLabelCaptions[i]);
  }
  QMenu* giro = addSubmenu(rap, "giro1", "giro");
  addItem(giro, "giroLedare", "lagledare");
  addItem(giro, "giroAlla", "alla lagmedlemmar");
  addItem(giro, "giroMedlem1", "lagmedlem 1");
  addItem(rap, "email1", "email");

  QMenu* vis = addTopMenu("visningar1", "&visningar");
  addItem(addSubmenu(vis, "arrangr1", u("arrangör")), "haltmatcher1", "haltmatcher");
  QMenu* vstart = addSubmenu(vis, "startlistor1", "startlistor");
  addItem(vstart, "laglista1", "laglista");
  addItem(vstart, "lagspelprogram1", "lagspelprogram");
  addItem(vstart, "seriespelprogram1", "seriespelprogram");
  addItem(vis, "resultat2", "resultat");
  vis->addSeparator();
  addItem(vis, "publicera1", "publicera webbplats");

  QMenu* x = addTopMenu("xregister", "&xregister");
  x->setToolTipsVisible(true);
  // The form each register fills in: short hint | long hint, the short one as the tool tip.
  setHint(addItem(x, "plusgiro", "plusgiro"), u("blankett 2021.02|blankett 2021.2"));
  // postgiro has no bar, so one text serves as both tool tip and status tip.
  setHint(addItem(x, "postgiro", "postgiro"), u("blankett 2021.01"));
  addItem(x, "bankgiro", "bankgiro");
  addItem(x, "etikettregister", "etikettregister");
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
    // A separator sets the backup tool apart from the register tools.
    if (QString(t.name) == "tbKopiera") ToolBar1->addSeparator();
    QIcon icon = tileIcon(t.colour, t.symbol);
    QAction* a = ToolBar1->addAction(icon, u(t.caption));
    a->setObjectName(t.name);
    a->setToolTip(u(t.hint));
    actions_[t.name] = a;
    // The menu items already exist, so the twin is found by name; a name with no twin is skipped.
    if (QAction* twin = action(t.menuTwin)) twin->setIcon(icon);
    // Tool buttons dispatch by their own names, so Program registers them separately from their
    // menu twins.
    connect(a, &QAction::triggered, this, [this, n = QString(t.name)] { runCommand(n); });
  }
}

QAction* TMainForm::action(const QString& objectName) const {
  auto it = actions_.find(objectName);
  // An unknown name gives nullptr.
  return it == actions_.end() ? nullptr : it->second;
}

// Registering a name again replaces the earlier command.
void TMainForm::setCommand(const QString& objectName, Command c) { commands_[objectName] = std::move(c); }

void TMainForm::runCommand(const QString& objectName) {
  auto it = commands_.find(objectName);
  // An empty function counts as unregistered.
  if (it != commands_.end() && it->second) {
    it->second();
  } else {
    QAction* a = action(objectName);
    QString caption = a ? a->text().remove('&') : objectName;
    // The message names the item by its caption with the '&' mnemonic markers removed. A name with
    // no action is shown as given.
    messages_.setMyMsg(cp(QString::fromUtf8("\"%1\" finns inte ännu i denna version").arg(caption)));
  }
  // Any command may have changed the data (a register, an import, the draw, results, a move):
  // the menus, tool buttons and data panel are worked out again after each one. This also
  // puts back a checkable item's mark, which Qt flips at every click.
  UpdateMainState();
}

void TMainForm::UpdateMainState() {
  // Without a registered source, a default-constructed input is computed.
  MainStateInput in = dataState_ ? dataState_() : MainStateInput{};
  MainStateView v = ComputeMainState(in);
  for (int k = 0; k < 10; ++k) {
    const CompetitionSlot& s = v.competitionSlots[static_cast<size_t>(k)];
    for (QMenu* menu : {selectMenu, deleteMenu}) {
      // Positions 0 to 9 are the ten slots added in buildMenus.
      QAction* a = menu->actions().at(k);
      // A name such as "Ränna & Co" is shown as typed; a single '&' would mark a shortcut.
      a->setText(qs(s.caption).replace('&', QStringLiteral("&&")));
      a->setEnabled(s.enabled);
      a->setChecked(s.checked);
    }
  }
  // Names with no matching action are skipped.
  for (const auto& [name, enabled] : v.enabled)
    if (QAction* a = action(QString::fromStdString(name))) a->setEnabled(enabled);
  action("spelfrdela1")->setChecked(v.spelfrdelaChecked);
  datastatusbar->setValue(qs(v.dataStatusText));
  // Runs last, so a message set by the command that just ran reaches the status bar.
  xMyMsgUpdate();
}

void TMainForm::refreshStatusValues() {
  // Without a registered source, the three bars keep their current values.
  if (!statusValues_) return;
  auto values = statusValues_();
  datadirstatusbar->setValue(qs(values[0]));
  PrEnvStatusbar->setValue(qs(values[1]));
  etikettenvstatusbar->setValue(qs(values[2]));
}

void TMainForm::applyPlacement(int left, int top, int width, int height, int storedScale) {
  // 1920 by 1080 is assumed when there is no primary screen.
  QSize screen(1920, 1080);
  if (QScreen* s = QApplication::primaryScreen()) screen = s->size();
  // The stored scale goes through ChooseFormScale, together with the screen size, before the form
  // applies it.
  KavoFormCreate(left, top, width, height, ChooseFormScale(storedScale, screen.width(), screen.height()));
  // Example: at scale 150 the icons become 24*150/100 = 36 pixels square.
  ToolBar1->setIconSize(QSize(24, 24) * formScale_ / 100);
}

}  // namespace ligora::shell
