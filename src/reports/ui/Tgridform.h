#pragma once
// The display grid window: a display's table of cells, shown without blocking the main window
// (several may be open), with printing through the report writer and the exports "htm",
// "xml/xslt" and "pdf" (and, for the team schedule display, "ical": the teams' calendars). The rows
// live in a DisplayGrid, which the window shows and the exports read; the window itself decides
// nothing.
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "common/Clock.h"
#include "common/Messages.h"
#include "print/PrintSetting.h"
#include "reports/DisplayExport.h"
#include "reports/DisplayGrid.h"
#include "reports/GridExports.h"
#include "reports/LeagueData.h"
#include "textfile/IxportFile.h"

class QGroupBox;
class QPushButton;
class QStatusBar;
class QTableView;

namespace ligora::print {
class ReportWriter;
}

namespace ligora::reports::ui {

// What the grid windows share with the program for their printing and exports.
struct GridWindowEnv {
  Messages* messages = nullptr;
  Clock* clock = nullptr;
  Random* random = nullptr;
  PdfPageState* pdfPages = nullptr;  // lives as long as the program run
  print::ReportWriter* writer = nullptr;  // without one, "skriv" does nothing
  print::PrintSetting setting;            // the current report setting
  std::string creator;               // the main window's caption (cp1252)
  std::string exportFolder;          // where the save dialogs start (UTF-8)
  int formScale = 100;
  // Told the folder of each file an export wrote (UTF-8), to store it; may be empty.
  std::function<void(const std::string&)> exportFolderChosen;
  // The team schedule display's "ical": the league as it was shown, the teams chosen (record
  // numbers) and the competition's number. Without teams the window has no "ical" button.
  std::shared_ptr<const LeagueData> calendarData;
  std::vector<int32_t> calendarTeams;
  int32_t competition = 0;
};

class Tgridform : public QWidget {
  Q_OBJECT
 public:
  // OpenGrid: a new window titled `caption` (cp1252), empty, with the hourglass cursor on
  // until ShowGrid. The window deletes itself when closed.
  static Tgridform* OpenGrid(QWidget* owner, const std::string& caption, const GridWindowEnv& env);
  // A window on a display that is already filled, shown at once.
  static Tgridform* ShowDisplay(QWidget* owner, DisplayGrid grid, const GridWindowEnv& env);

  void PutCell(const std::string& text) { grid_.PutCell(text); }
  void EndRow(const std::string& text = {}) { grid_.EndRow(text); }
  // Restores the cursor and shows the window without blocking.
  void ShowGrid();

  const DisplayGrid& grid() const { return grid_; }
  // The framework's save dialog of an export; tests replace it. Returns a UTF-8 path, nothing
  // on cancel.
  std::function<std::optional<std::string>(const textfile::FileDialogRequest&)> chooseFile;

  QTableView* estringgrid = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* printBtn = nullptr;
  QPushButton* bnHtm = nullptr;
  QPushButton* bnXml = nullptr;
  QPushButton* bnPdf = nullptr;
  QPushButton* bnIcal = nullptr;
  QPushButton* bnJpg = nullptr;
  QStatusBar* StatusBar1 = nullptr;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  Tgridform(QWidget* owner, DisplayGrid grid, const GridWindowEnv& env);
  void printBtnClick();
  void exportClick(ExportKind kind);
  void bnIcalClick();
  void showMessage();

  DisplayGrid grid_;
  GridWindowEnv env_;
  class Model;
  Model* model_ = nullptr;
  bool cursorSet_ = false;
};

}  // namespace ligora::reports::ui
