#pragma once
// The league program's main window: menus, tool bar and the refresh step UpdateMainState.
// The window edits no data: every command is a function registered by the program.
#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <functional>
#include <map>

#include "shell/ui/KavoMainForm.h"

namespace ligora::shell {

class TMainForm : public TKavoMainForm {
  Q_OBJECT
 public:
  TMainForm(Messages& messages, Random& random, QWidget* parent = nullptr);

  using Command = std::function<void()>;
  // Registers what a menu item, tool button or framework button does.
  void setCommand(const QString& objectName, Command c);
  // Runs the command of an item, then UpdateMainState.
  void runCommand(const QString& objectName);

  // Where UpdateMainState gets the data state from, and the three setting names from.
  void setDataStateSource(std::function<MainStateInput()> f) { dataState_ = std::move(f); }
  void setStatusValuesSource(std::function<std::array<std::string, 3>()> f) { statusValues_ = std::move(f); }

  void UpdateMainState();
  void refreshStatusValues();
  // Placement and scale from the settings; scale 0 or out of range lets the screen decide.
  void applyPlacement(int left, int top, int width, int height, int storedScale);
  int formScale() const { return formScale_; }
  int scaleForNextStart() const { return EditFormScale->value(); }

  QAction* action(const QString& objectName) const;
  QToolBar* ToolBar1 = nullptr;
  QMenu* selectMenu = nullptr;
  QMenu* deleteMenu = nullptr;

 private:
  QAction* addItem(QMenu* menu, const char* name, const QString& caption);
  QMenu* addTopMenu(const char* name, const QString& caption);
  QMenu* addSubmenu(QMenu* parent, const char* name, const QString& caption);
  void buildMenus();
  void buildToolBar();

  std::map<QString, Command> commands_;
  std::map<QString, QAction*> actions_;
  std::function<MainStateInput()> dataState_;
  std::function<std::array<std::string, 3>()> statusValues_;
};

}  // namespace ligora::shell
