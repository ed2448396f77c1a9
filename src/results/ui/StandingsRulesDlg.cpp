/*
 * Edits the competition's ordered tie-breakers in rules_, a copy loaded when the dialog opens.
 * Each change made through add, removeChosen or move alters rules_ and then calls refresh. refresh
 * rebuilds the chosen list, offers only the tie-breakers not yet chosen, resets the row buttons
 * and the rules in words, and redraws the preview. preview ranks the class picked in cbKlass under
 * rules_ without writing anything. Only okClick passes rules_ to ApplyStandingsRules; cancelling
 * drops the copy.
 */
#include "results/ui/StandingsRulesDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "common/Cp1252.h"
#include "common/TextUtils.h"
#include "common/ui/FormScale.h"
#include "common/ui/QtText.h"
#include "results/LeagueTeamSource.h"
#include "results/StandingsOrder.h"

namespace ligora::ui {
namespace {

QString u(const char* utf8) {
  return QString::fromUtf8(utf8);
}

}  // namespace

TStandingsRulesDlg::TStandingsRulesDlg(QWidget* owner, league::LeagueDb& db, Messages& messages,
                                       int formScale)
    : QDialog(owner), db_(db), messages_(messages) {
  setObjectName("TStandingsRulesDlg");
  setWindowTitle("tabellregler");
  // A load problem does not stop the dialog: rules_ takes whatever load.rules holds, and the
  // problem text is shown at the end of the constructor.
  const StandingsRulesLoad load =
      LoadStandingsRules(db.isam().fileSystem(), db.dataDir(), db.CurrentCompetition());
  rules_ = load.rules;

  auto* top = new QVBoxLayout(this);
  auto* chosenLabel = new QLabel(u("Efter poäng, i denna ordning:"), this);
  top->addWidget(chosenLabel);
  auto* middle = new QHBoxLayout;
  lbRegler = new QListWidget(this);
  lbRegler->setObjectName("lbRegler");
  lbRegler->setMaximumHeight(lbRegler->fontMetrics().height() * 9);  // seven rules at most
  middle->addWidget(lbRegler, 1);
  auto* side = new QVBoxLayout;
  cbNyRegel = new QComboBox(this);
  cbNyRegel->setObjectName("cbNyRegel");
  side->addWidget(cbNyRegel);
  // None of the side buttons is auto-default, so none of them takes over Enter as the dialog's
  // default button.
  auto button = [&](const char* name, const char* caption) {
    auto* b = new QPushButton(u(caption), this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    side->addWidget(b);
    return b;
  };
  btnLaggTill = button("btnLaggTill", "lägg till");
  btnTaBort = button("btnTaBort", "ta bort");
  btnUpp = button("btnUpp", "upp");
  btnNed = button("btnNed", "ned");
  side->addStretch();
  middle->addLayout(side);
  top->addLayout(middle);
  lblForklaring = new QLabel(this);
  lblForklaring->setObjectName("lblForklaring");
  lblForklaring->setWordWrap(true);
  lblForklaring->setMinimumHeight(lblForklaring->fontMetrics().height() * 2);
  top->addWidget(lblForklaring);

  auto* classRow = new QHBoxLayout;
  classRow->addWidget(new QLabel(u("Förhandsvisning, klass:"), this));
  cbKlass = new QComboBox(this);
  cbKlass->setObjectName("cbKlass");
  classRow->addWidget(cbKlass, 1);
  top->addLayout(classRow);
  sgTabell = new QTableWidget(0, 4, this);
  sgTabell->setObjectName("sgTabell");
  sgTabell->setHorizontalHeaderLabels({"Plats", "Lag", u("Poäng"), u("Mål")});
  sgTabell->verticalHeader()->hide();
  sgTabell->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sgTabell->setSelectionMode(QAbstractItemView::NoSelection);
  sgTabell->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  top->addWidget(sgTabell, 1);
  lblRegler = new QLabel(this);
  lblRegler->setObjectName("lblRegler");
  lblRegler->setWordWrap(true);
  top->addWidget(lblRegler);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  okButton = new QPushButton("klar", this);
  okButton->setObjectName("okButton");
  cancelButton = new QPushButton("avbryt", this);
  cancelButton->setObjectName("cancelButton");
  cancelButton->setAutoDefault(false);
  buttons->addWidget(okButton);
  buttons->addWidget(cancelButton);
  top->addLayout(buttons);

  {
    LeagueTeamSource source(db_);
    // Class records are read from 1 up to FileLen - 1, and a record without a name is left out.
    // The item data holds the record number that preview passes on.
    const int32_t last = db_.FileLen(league::FileKind::Klass) - 1;
    for (int32_t rec = 1; rec <= last; ++rec)
      if (auto name = source.readClassName(rec)) cbKlass->addItem(qs(*name), rec);
  }

  connect(btnLaggTill, &QPushButton::clicked, this, [this] { add(); });
  connect(btnTaBort, &QPushButton::clicked, this, [this] { removeChosen(); });
  connect(btnUpp, &QPushButton::clicked, this, [this] { move(-1); });
  connect(btnNed, &QPushButton::clicked, this, [this] { move(1); });
  // Keeps the buttons in step with the chosen row: up needs a row above, down needs one below, and
  // row -1 disables all three. The explanation changes only for a valid row.
  connect(lbRegler, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0 && row < static_cast<int>(rules_.size()))
      lblForklaring->setText(qs(TieBreakerExplanation(rules_[static_cast<size_t>(row)])));
    btnTaBort->setEnabled(row >= 0);
    btnUpp->setEnabled(row > 0);
    btnNed->setEnabled(row >= 0 && row + 1 < static_cast<int>(rules_.size()));
  });
  // activated fires only on the user's choice, so rebuilding cbNyRegel in refresh does not change
  // the explanation.
  connect(cbNyRegel, &QComboBox::activated, this, [this](int index) {
    if (index >= 0)
      lblForklaring->setText(
          qs(TieBreakerExplanation(static_cast<TieBreaker>(cbNyRegel->itemData(index).toInt()))));
  });
  // This is connected after the classes are filled, so filling runs no preview; refresh below
  // draws the first one.
  connect(cbKlass, &QComboBox::currentIndexChanged, this, [this] { preview(); });
  connect(okButton, &QPushButton::clicked, this, [this] { okClick(); });
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

  refresh();
  if (lbRegler->count() > 0) lbRegler->setCurrentRow(0);  // its explanation shows
  // This comes after setCurrentRow(0), so the problem text replaces the first rule's explanation
  // instead of being overwritten by it.
  if (!load.problem.empty()) lblForklaring->setText(qs(load.problem));
  resize(440, 520);
  ApplyFormScale(this, formScale);
}

// The two lists and the preview from rules_; the chosen row stays where it was.
void TStandingsRulesDlg::refresh() {
  // The row is read before the list is cleared.
  const int row = lbRegler->currentRow();
  {
    // Blocked so that clearing and refilling do not run the row handler on passing rows.
    const QSignalBlocker block(lbRegler);
    lbRegler->clear();
    for (size_t i = 0; i < rules_.size(); ++i)
      lbRegler->addItem(QString::number(i + 1) + ". " + qs(TieBreakerWords(rules_[i])));
  }
  cbNyRegel->clear();
  for (TieBreaker r : AllTieBreakers())
    if (std::find(rules_.begin(), rules_.end(), r) == rules_.end())
      cbNyRegel->addItem(qs(TieBreakerWords(r)), static_cast<int>(r));
  btnLaggTill->setEnabled(cbNyRegel->count() > 0);
  // The old row is clamped to the new count. For example, with 3 rules and row 2 removed, 2 rules
  // remain and the row becomes min(2, 1) = 1, the rule above.
  lbRegler->setCurrentRow(std::min(row, lbRegler->count() - 1));
  // An empty list leaves no row chosen, so the three row buttons are turned off here directly.
  if (lbRegler->currentRow() < 0) {
    btnTaBort->setEnabled(false);
    btnUpp->setEnabled(false);
    btnNed->setEnabled(false);
  }
  lblRegler->setText(qs(StandingsRulesWords(rules_)));
  preview();
}

void TStandingsRulesDlg::preview() {
  // The table is emptied first, so with no class chosen it stays empty.
  sgTabell->setRowCount(0);
  if (cbKlass->currentIndex() < 0) return;
  std::vector<StandingsRow> rows;
  {
    LeagueTeamSource source(db_);
    rows = PreviewStandings(source, cbKlass->currentData().toInt(), rules_);
  }
  sgTabell->setRowCount(static_cast<int>(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    const StandingsRow& r = rows[i];
    // A place of 0, or of kPlaceUnranked and above, shows no place, and points above kMaxPoints
    // show an empty cell.
    const bool ranked = r.place > 0 && r.place < kPlaceUnranked;
    const QString cells[] = {ranked ? QString::number(r.place) : QString(),
                             QString::number(r.number) + " " + qs(r.name),
                             r.points <= kMaxPoints ? QString::number(r.points) : QString(),
                             QString::number(r.scored) + "-" + QString::number(r.conceded)};
    for (int c = 0; c < 4; ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      if (c != 1) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      sgTabell->setItem(static_cast<int>(i), c, item);
    }
  }
  sgTabell->resizeColumnToContents(0);
}

void TStandingsRulesDlg::add() {
  if (cbNyRegel->currentIndex() < 0) return;
  rules_.push_back(static_cast<TieBreaker>(cbNyRegel->currentData().toInt()));
  // Setting -1 first makes refresh keep no row (min(-1, n - 1) = -1). The new rule, last in
  // rules_, is then chosen and its explanation shows.
  lbRegler->setCurrentRow(-1);
  refresh();
  lbRegler->setCurrentRow(static_cast<int>(rules_.size()) - 1);
}

void TStandingsRulesDlg::removeChosen() {
  const int row = lbRegler->currentRow();
  // With no valid row chosen, nothing is removed.
  if (row < 0 || row >= static_cast<int>(rules_.size())) return;
  rules_.erase(rules_.begin() + row);
  refresh();
}

void TStandingsRulesDlg::move(int by) {
  const int row = lbRegler->currentRow();
  // `by` is -1 for up and +1 for down. For example, row 0 with by = -1 gives to = -1 and nothing
  // happens. After refresh the choice follows the moved rule to `to`.
  const int to = row + by;
  if (row < 0 || to < 0 || to >= static_cast<int>(rules_.size())) return;
  std::swap(rules_[static_cast<size_t>(row)], rules_[static_cast<size_t>(to)]);
  refresh();
  lbRegler->setCurrentRow(to);
}

void TStandingsRulesDlg::okClick() {
  const RulesApplied applied = ApplyStandingsRules(db_, messages_, rules_);
  // A save error keeps the dialog open with the system's error text, so the user can try again or
  // cancel.
  if (applied.saveError != 0) {
    messages_.ShowMessageText(
        201, ansi("Tabellreglerna kunde inte sparas: ") + std::strerror(applied.saveError));
    return;
  }
  // The rules are stored even when the places could not be written, so the dialog still closes,
  // with a status message.
  if (!applied.placesWritten)
    messages_.setMyMsg(ansi("Tabellreglerna sparade, men placeringarna kunde inte skrivas"));
  accept();
}

void OpenStandingsRulesDlg(QWidget* owner, league::LeagueDb& db, Messages& messages,
                           int formScale) {
  // Without an open competition the command does nothing.
  if (!db.CompetitionOpen()) return;
  TStandingsRulesDlg dlg(owner, db, messages, formScale);
  dlg.exec();
}

}  // namespace ligora::ui
