#pragma once
// The window "ej placerade matcher" after a draw that asked for the list: the matches left in
// placeholder play times per class, with their teams and reasons, and a button that prints the
// list through the report writer on the current report setting.
#include <QDialog>

#include "common/Clock.h"
#include "league/LeagueDb.h"
#include "print/ReportWriter.h"
#include "scheduling/DrawCommand.h"
#include "scheduling/UnplacedReport.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace ligora::scheduling::ui {

class TUnplacedForm : public QDialog {
  Q_OBJECT
 public:
  TUnplacedForm(QWidget* owner, UnplacedReport report, print::ReportWriter& writer,
                print::PrintSetting setting, int formScale);

  QLabel* lblSummary = nullptr;
  QTreeWidget* tvMatches = nullptr;  // a class per item, its matches below it
  QPushButton* printButton = nullptr;
  QPushButton* closeButton = nullptr;

 private:
  void printButtonClick();

  UnplacedReport report_;
  print::ReportWriter& writer_;
  print::PrintSetting setting_;
  int formScale_;
};

// After "spelfördela": the window on the draw's list, when the dialog asked for one and the
// schedule file was written; the competition and the date head the printout.
void ShowUnplacedList(QWidget* owner, const DrawOutcome& outcome, league::LeagueDb& db,
                      Clock& clock, print::ReportWriter& writer, const print::PrintSetting& setting,
                      int formScale);

}  // namespace ligora::scheduling::ui
