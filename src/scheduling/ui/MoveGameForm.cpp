/*
 * Builds the match-mover dialog and hands every user action to MoveEdit, which holds the state;
 * the form only redraws. Each side has a combo of play times and a slot grid. Picking a play time
 * calls Choose, a double click calls Move, and then the grids are refilled from edit_.
 * OpenMoveGameForm sets up file access, reads the mask and runs the dialog modally. The mask and
 * MoveEdit live on its stack, so they outlast the dialog.
 */
#include "scheduling/ui/MoveGameForm.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/Progress.h"
#include "common/ui/FormParts.h"
#include "common/ui/FormScale.h"
#include "common/ui/QtText.h"
#include "results/ui/SlotGrid.h"
#include "scheduling/ScheduleFile.h"

namespace ligora::ui {

using ligora::MakeStatusBar;
using ligora::SetHint;

namespace {
constexpr const char* kHint = "flytta match från vänster speltid till höger speltid";
}

TMoveGameForm::TMoveGameForm(QWidget* owner, MoveEdit& edit, int formScale)
    : QDialog(owner), edit_(edit) {
  setObjectName("MoveGameForm");
  setWindowTitle("matchflyttare");
  SetHint(this, kHint);

  struct Side {
    const char* group;
    const char* combo;
    const char* comboHint;
    const char* grid;
    const char* gridHint;
  };
  const Side sides[2] = {
      {"speltid 1", "cbSpeltider1", "välj speltid där matchen för flyttning finns", "sgMatcher1",
       "dubbelklicka på match för att flytta till speltiden till höger"},
      {"speltid 2", "cbSpeltider2", "speltid för att flytta matchen till ", "sgMatcher2",
       "dubbelklicka på match för att flytta tillbaka till speltiden till vänster"},
  };
  auto* row = new QHBoxLayout;
  // One loop builds both sides, and `s` is captured in each lambda so every signal knows its side.
  for (int s = 0; s < 2; ++s) {
    auto* group = new QGroupBox(QString::fromUtf8(sides[s].group), this);
    auto* combo = new QComboBox(group);
    combo->setObjectName(sides[s].combo);
    SetHint(combo, sides[s].comboHint);
    combo->setMinimumContentsLength(16);
    // Both combos get the same items in the same order, with item.rec as data, so an index means
    // the same play time on either side.
    for (const PlayTimeItem& item : edit_.Items()) combo->addItem(qs(item.text), item.rec);
    combo->setCurrentIndex(-1);  // nothing chosen yet
    QTableWidget* grid = MakeSlotGrid(group, sides[s].grid, sides[s].gridHint);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto* box = new QVBoxLayout(group);
    box->addWidget(combo, 0, Qt::AlignLeft);
    box->addWidget(grid, 1);
    row->addWidget(group, 1);
    combo_[s] = combo;
    grid_[s] = grid;
    // The connection is made after setCurrentIndex(-1), so that initial change never reaches
    // speltiderChange.
    connect(combo, &QComboBox::currentIndexChanged, this,
            [this, s](int i) { speltiderChange(s, i); });
    connect(grid, &QTableWidget::cellDoubleClicked, this,
            [this, s](int r, int) { matcherDblClick(s, r); });
  }
  // These public names point at the same widgets as combo_ and grid_.
  cbSpeltider1 = combo_[0];
  cbSpeltider2 = combo_[1];
  sgMatcher1 = grid_[0];
  sgMatcher2 = grid_[1];

  okButton = new QPushButton("klar", this);
  okButton->setObjectName("okButton");
  okButton->setDefault(true);
  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
  StatusBar1 = MakeStatusBar(this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(okButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row, 1);
  layout->addLayout(buttons);
  layout->addWidget(StatusBar1);
  layout->setContentsMargins(9, 9, 9, 0);

  ApplyFormScale(this, formScale);
  // Both grids are filled at once from edit_, before any play time is chosen.
  fillGrid(0);
  fillGrid(1);
  StatusBar1->showMessage(QString::fromUtf8(kHint));
}

void TMoveGameForm::fillGrid(int side) {
  // Cell text and whether a row holds a match both come from edit_ for this side.
  FillSlotGrid(grid_[side], {[this, side](int r, int c) { return edit_.Cell(side, r, c); },
                             [this, side](int r) { return edit_.HasMatch(side, r); },
                             [](int, int) { return true; }, nullptr});
}

void TMoveGameForm::speltiderChange(int side, int index) {
  // When Choose refuses, the grid is left as it was.
  if (!edit_.Choose(side, index)) return;
  fillGrid(side);
  if (side == 0) grid_[0]->setCurrentCell(-1, -1);  // the chosen slot is cleared
}

void TMoveGameForm::matcherDblClick(int side, int row) {
  // Both grids are refilled after every attempt, because a move changes both sides.
  const bool moved = edit_.Move(side, row);
  // A move clears the status bar; a refusal shows edit_'s message.
  StatusBar1->showMessage(moved ? QString() : qs(edit_.Message()));
  fillGrid(0);
  fillGrid(1);
  if (moved) {
    grid_[side]->setCurrentCell(-1, -1);
    // The moved match is selected in the other grid, at the row MovedTo reports.
    grid_[1 - side]->setCurrentCell(edit_.MovedTo(), 0);
  } else if (!edit_.HasMatch(side, row)) {
    grid_[side]->setCurrentCell(-1, -1);  // "Ingen match registrerad": the choice is cleared
  }
}

bool TMoveGameForm::event(QEvent* e) {
  // Status tips are shown in the form's own status bar before normal event handling.
  if (ligora::ShowStatusTip(e, StatusBar1, QString())) return true;
  return QDialog::event(e);
}

void OpenMoveGameForm(QWidget* owner, league::LeagueDb& db, Messages& messages, int formScale,
                      const std::string& maskFile) {
  if (!db.CompetitionOpen()) return;
  Progress progress(messages);
  SystemClock clock;
  scheduling::IxportScheduleFiles files(store::RealFileSystem(), messages, progress, clock);
  // An empty or missing mask file gives nullopt, and MoveEdit then gets nullptr.
  const std::optional<scheduling::Mask> mask = scheduling::ReadMaskFile(files, maskFile);
  // &*mask points into the local optional, which lives until exec returns.
  MoveEdit edit(db, messages, progress, mask ? &*mask : nullptr);
  TMoveGameForm form(owner, edit, formScale);
  form.exec();
}

}  // namespace ligora::ui
