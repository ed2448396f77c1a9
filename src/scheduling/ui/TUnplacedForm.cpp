/*
 * Shows the matches a draw left unplaced as a two-level list: a bold row for each class with that
 * class's matches beneath it. Each match row shows its play time, home and away teams, and reason.
 * The print button hands the kept report to PrintReport, whose callback draws it with
 * PrintUnplaced through the report writer. ShowUnplacedList builds the report from the draw
 * outcome, the league info and the clock, then runs the window modally. It does so only when the
 * schedule file was written and an unplaced list exists.
 */
#include "scheduling/ui/TUnplacedForm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <filesystem>

#include "common/ui/FormScale.h"
#include "common/ui/QtText.h"
#include "config/SettingsPaths.h"
#include "print/ui/ReportPrint.h"

namespace ligora::scheduling::ui {

TUnplacedForm::TUnplacedForm(QWidget* owner, UnplacedReport report, print::ReportWriter& writer,
                             print::PrintSetting setting, int formScale)
    : QDialog(owner),
      report_(std::move(report)),
      writer_(writer),
      setting_(std::move(setting)),
      formScale_(formScale) {
  setObjectName("UnplacedForm");
  setWindowTitle(QString::fromUtf8("ej placerade matcher"));

  // The summary is built from the match count even when that count is zero.
  lblSummary = new QLabel(qs(UnplacedSummary(report_.matches.size())), this);
  lblSummary->setObjectName("lblSummary");

  tvMatches = new QTreeWidget(this);
  tvMatches->setObjectName("tvMatches");
  tvMatches->setColumnCount(4);
  tvMatches->setHeaderLabels({QString::fromUtf8("ändrtid"), "hemmalag", "bortalag", "orsak"});
  tvMatches->setRootIsDecorated(false);
  tvMatches->setAlternatingRowColors(true);
  tvMatches->setSelectionMode(QAbstractItemView::NoSelection);
  QTreeWidgetItem* klass = nullptr;
  // A class row is opened only when the class differs from the previous match's. The matches must
  // therefore arrive grouped by class: for classes A, A, B, A, a second A row would appear after
  // B.
  for (size_t i = 0; i < report_.matches.size(); ++i) {
    const UnplacedMatch& m = report_.matches[i];
    if (i == 0 || m.klass != report_.matches[i - 1].klass) {
      klass = new QTreeWidgetItem(tvMatches);
      // An empty class name is shown as "(utan klass)".
      klass->setText(0, m.className.empty() ? QString::fromUtf8("(utan klass)") : qs(m.className));
      klass->setFirstColumnSpanned(true);
      QFont bold = klass->font(0);
      bold.setBold(true);
      klass->setFont(0, bold);
    }
    new QTreeWidgetItem(
        klass, {qs(m.playTime), qs(TeamText(m.home)), qs(TeamText(m.away)), qs(ReasonText(m))});
  }
  tvMatches->expandAll();
  // Only the first three columns are sized to their contents. The reason column is left to the
  // header's own sizing.
  for (int c = 0; c < 3; ++c) tvMatches->resizeColumnToContents(c);
  // An empty list hides the tree and disables printing, and only a non-empty list enlarges the
  // window to 860×420.
  tvMatches->setVisible(!report_.matches.empty());

  printButton = new QPushButton(QString::fromUtf8("skriv ut"), this);
  printButton->setObjectName("printButton");
  printButton->setAutoDefault(false);
  printButton->setEnabled(!report_.matches.empty());
  closeButton = new QPushButton(QString::fromUtf8("stäng"), this);
  closeButton->setObjectName("closeButton");
  closeButton->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(printButton);
  buttons->addWidget(closeButton);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblSummary);
  layout->addWidget(tvMatches, 1);
  layout->addLayout(buttons);
  if (!report_.matches.empty()) resize(860, 420);

  connect(printButton, &QPushButton::clicked, this, [this] { printButtonClick(); });
  connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
  ApplyFormScale(this, formScale);
}

void TUnplacedForm::printButtonClick() {
  print::ui::PrintReport(
      this, setting_,
      [this](QPrinter& printer, print::ReportProgress* progress) {
        PrintUnplaced(writer_, setting_, &printer, progress, report_);
      },
      false, formScale_);
}

void ShowUnplacedList(QWidget* owner, const DrawOutcome& outcome, league::LeagueDb& db,
                      Clock& clock, print::ReportWriter& writer, const print::PrintSetting& setting,
                      int formScale) {
  // With no written schedule file or no unplaced list, no window is shown.
  if (!outcome.written || !outcome.unplaced) return;
  TimeStamp now;
  now.refresh(clock);
  // The printout's heading holds the competition's Arr and Tvl, the out file as converted by
  // PathToAnsi, and a time stamp read from the clock now.
  UnplacedReport report{db.info().Arr(), db.info().Tvl(),
                        config::PathToAnsi(std::filesystem::path(outcome.outFile)),
                        now.dateTimeText(19) + " " + now.dateTimeText(5), *outcome.unplaced};
  TUnplacedForm form(owner, std::move(report), writer, setting, formScale);
  form.exec();
}

}  // namespace ligora::scheduling::ui
