/*
 * Builds the competition dialog's controls in code and moves data between them and a
 * CompetitionEdit, which holds the values and does the checks. The constructor fills the controls
 * from edit_.form(). OK passes a readForm() snapshot to Confirm, which either closes the dialog or
 * shows its refusal in the status bar and focuses the field it names; cancelling calls Cancel on
 * the edit. Contacts bypass the form: each contact button opens the address editor and writes
 * straight to the edit through setContact, and the read-only edits show only each contact's first
 * line.
 */
#include "league/ui/TInfoDlgForm.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/ui/FormScale.h"
#include "common/ui/QtText.h"
#include "common/ui/TypedTextGuard.h"
#include "league/ui/TadressDlg.h"

namespace ligora::league::ui {
namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Arrows beside a number edit: step the edit's number within min..max (also with the arrow
// keys in the edit).
class UpDown : public QWidget {
 public:
  // The buttons auto-repeat while held and take no focus, so the caret stays in the buddy edit;
  // clicks and the Up/Down keys both go through stepBy.
  UpDown(QLineEdit* buddy, int min, int max, int step, QWidget* parent)
      : QWidget(parent), buddy_(buddy), min_(min), max_(max), step_(step) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int dir : {+1, -1}) {
      auto* b = new QToolButton(this);
      b->setObjectName(dir > 0 ? "up" : "down");
      b->setArrowType(dir > 0 ? Qt::UpArrow : Qt::DownArrow);
      b->setAutoRepeat(true);
      b->setFocusPolicy(Qt::NoFocus);
      b->setFixedSize(16, 11);
      connect(b, &QToolButton::clicked, this, [this, dir] { stepBy(dir); });
      layout->addWidget(b);
    }
    // Filtering the buddy's events lets the arrow keys step the number without subclassing the
    // edit.
    buddy_->installEventFilter(this);
  }

  void stepBy(int dir) {
    bool ok = false;
    int v = buddy_->text().trimmed().toInt(&ok);
    // Empty or non-numeric text starts from min_: with min 0 and step 10, an empty fee edit
    // becomes 10 after one up step.
    if (!ok) v = min_;
    // Clamping keeps the result in range, so a fee of 9995 stepped up by 10 gives 9999.
    v = std::clamp(v + dir * step_, min_, max_);
    buddy_->setText(QString::number(v));
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == buddy_ && e->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(e)->key();
      if (key == Qt::Key_Up || key == Qt::Key_Down) {
        stepBy(key == Qt::Key_Up ? +1 : -1);
        // Returning true keeps the key from reaching the edit itself.
        return true;
      }
    }
    return QWidget::eventFilter(watched, e);
  }

 private:
  QLineEdit* buddy_;
  int min_, max_, step_;
};

// Shared by the text fields: maxLength caps what can be typed, and hint, when given, becomes the
// tooltip.
QLineEdit* makeEdit(QWidget* parent, const char* name, int maxLength, const char* hint = nullptr) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setMaxLength(maxLength);
  if (hint) e->setToolTip(U(hint));
  return e;
}

}  // namespace

TInfoDlgForm::TInfoDlgForm(CompetitionEdit& edit, int formScale, QWidget* parent)
    : QDialog(parent), edit_(edit), formScale_(formScale) {
  setObjectName("InfoDlgForm");
  setWindowTitle(U("tävling/turnering"));
  // The lambda reads addressFont_ only when a contact button is pressed, so a font set after
  // construction, as RunCompetitionDialog does, still reaches the address dialog.
  editAddress_ = [this](const TAdress& a, QWidget* p) {
    return TadressDlg::Run(a, formScale_, addressFont_ ? &*addressFont_ : nullptr, p);
  };

  auto* outer = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  outer->addLayout(grid);
  int row = 0;
  // row is captured by reference, so each label lands in column 0 of the current row; the caller
  // advances row after placing its own widget.
  auto label = [&](const char* text, QWidget* buddy) {
    auto* l = new QLabel(U(text), this);
    l->setBuddy(buddy);
    grid->addWidget(l, row, 0);
  };

  edArr_ = makeEdit(this, "edArr", 40, "tävlingens/turneringens arrangör");
  label("arrangör", edArr_);
  grid->addWidget(edArr_, row++, 1, 1, 3);
  edTvl_ = makeEdit(this, "edTvl", 40, "tävlingens namn");
  label("tävling", edTvl_);
  grid->addWidget(edTvl_, row++, 1, 1, 3);
  edTyp_ = makeEdit(
      this, "edTyp", 30,
      "tävlingstyp, (badminton, bowling, fotboll, basket, volleyball, ishockey, handboll etc)");
  label("tävlingstyp", edTyp_);
  grid->addWidget(edTyp_, row++, 1, 1, 3);

  edOmg_ = makeEdit(this, "edOmg", 2, "antal default spelomgångar som lagen möts");
  AcceptDigitsOnly(edOmg_, qs(CompetitionEdit::kNumberError));
  label("omgångar", edOmg_);
  {
    auto* box = new QHBoxLayout;
    box->addWidget(edOmg_);
    // The arrows never go past 0..4, though typing is limited only to two digits.
    auto* ud = new UpDown(edOmg_, 0, 4, 1, this);
    ud->setObjectName("updownOmg");
    box->addWidget(ud);
    box->addStretch();
    grid->addLayout(box, row++, 1);
  }

  // The group makes the two radio buttons exclusive, so checking one unchecks the other.
  auto* giroGroup = new QButtonGroup(this);
  edPostgiro_ = makeEdit(this, "edPostgiro", 32);
  label("postgironummer", edPostgiro_);
  grid->addWidget(edPostgiro_, row, 1, 1, 2);
  rbUsePG_ = new QRadioButton(U("använd"), this);
  rbUsePG_->setObjectName("rbUsePG");
  giroGroup->addButton(rbUsePG_);
  grid->addWidget(rbUsePG_, row++, 3);
  edBankgiro_ = makeEdit(this, "edBankgiro", 32);
  label("bankgironummer", edBankgiro_);
  grid->addWidget(edBankgiro_, row, 1, 1, 2);
  rbUseBG_ = new QRadioButton(U("använd"), this);
  rbUseBG_->setObjectName("rbUseBG");
  giroGroup->addButton(rbUseBG_);
  grid->addWidget(rbUseBG_, row++, 3);
  edBetMottagare_ = makeEdit(this, "edBetMottagare", 32);
  label("betalningsmottagare", edBetMottagare_);
  grid->addWidget(edBetMottagare_, row++, 1, 1, 2);

  edAvgift_ = makeEdit(this, "edAvgift", 5);
  AcceptDigitsOnly(edAvgift_, qs(CompetitionEdit::kNumberError));
  edAvgift_->setAlignment(Qt::AlignRight);
  label("avgift", edAvgift_);
  {
    auto* box = new QHBoxLayout;
    box->addWidget(edAvgift_);
    auto* ud = new UpDown(edAvgift_, 0, 9999, 10, this);
    ud->setObjectName("updownAvgift");
    box->addWidget(ud);
    box->addStretch();
    grid->addLayout(box, row, 1);
  }
  cbAttbetala_ = new QCheckBox(U("\"att betala\" ifyllt"), this);
  cbAttbetala_->setObjectName("cbAttbetala");
  cbAttbetala_->setToolTip(U("används för skidklubbar mm där medllemmarna har tävlingslicens"));
  // The checkbox shares the fee's row in columns 2 and 3, and row advances only here.
  grid->addWidget(cbAttbetala_, row++, 2, 1, 2);

  auto* contacts = new QGroupBox(U("kontakter"), this);
  contacts->setObjectName("gbKontakter");
  auto* cgrid = new QGridLayout(contacts);
  for (int k = 1; k <= 4; ++k) {
    auto* b = new QPushButton(QString(" %1 ").arg(k), contacts);
    b->setObjectName(QString("btnKontakt%1").arg(k));
    // Contact buttons are not auto-default, so Return still goes to OK rather than to the last
    // focused contact button.
    b->setAutoDefault(false);
    auto* e = new QLineEdit(contacts);
    e->setObjectName(QString("edKontakt%1").arg(k));
    e->setReadOnly(true);
    e->setMaxLength(23);
    // Slot k-1 holds contact k, the same numbering that CompetitionEdit::contact uses.
    edKontakt_[static_cast<size_t>(k - 1)] = e;
    cgrid->addWidget(b, k - 1, 0);
    cgrid->addWidget(e, k - 1, 1);
    connect(b, &QPushButton::clicked, this, [this, k] { editContact(k); });
  }
  outer->addWidget(contacts);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
  ok->setObjectName("okButton");
  ok->setDefault(true);
  QPushButton* cancel = buttons->addButton("Avbryt", QDialogButtonBox::RejectRole);
  cancel->setObjectName("cancelButton");
  cancel->setAutoDefault(false);
  connect(buttons, &QDialogButtonBox::accepted, this, &TInfoDlgForm::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TInfoDlgForm::reject);
  outer->addWidget(buttons);

  statusBar_ = new QStatusBar(this);
  statusBar_->setObjectName("StatusBar1");
  statusBar_->setSizeGripEnabled(false);
  outer->addWidget(statusBar_);

  showForm(edit_.form());
  ApplyFormScale(this, formScale);
}

void TInfoDlgForm::showForm(const CompetitionForm& f) {
  edArr_->setText(qs(f.arr));
  edTvl_->setText(qs(f.tvl));
  edTyp_->setText(qs(f.typ));
  edOmg_->setText(qs(f.omg));
  edPostgiro_->setText(qs(f.postgiro));
  edBankgiro_->setText(qs(f.bankgiro));
  edBetMottagare_->setText(qs(f.betMottagare));
  rbUsePG_->setChecked(f.usePG);
  rbUseBG_->setChecked(f.useBG);
  edAvgift_->setText(qs(f.avgift));
  cbAttbetala_->setChecked(f.attBetala);
  // Only each contact's first line fits the one-line edit.
  for (int k = 1; k <= 4; ++k)
    edKontakt_[static_cast<size_t>(k - 1)]->setText(qs(edit_.contact(k).lines[0]));
}

// Contacts are not read here, because setContact has already put them into the edit.
CompetitionForm TInfoDlgForm::readForm() const {
  CompetitionForm f;
  f.arr = cp(edArr_->text());
  f.tvl = cp(edTvl_->text());
  f.typ = cp(edTyp_->text());
  f.omg = cp(edOmg_->text());
  f.postgiro = cp(edPostgiro_->text());
  f.bankgiro = cp(edBankgiro_->text());
  f.betMottagare = cp(edBetMottagare_->text());
  f.usePG = rbUsePG_->isChecked();
  f.useBG = rbUseBG_->isChecked();
  f.avgift = cp(edAvgift_->text());
  f.attBetala = cbAttbetala_->isChecked();
  return f;
}

// A cancelled address dialog gives no value, so nothing is set; a refusal text from setContact is
// shown with a beep.
void TInfoDlgForm::editContact(int k) {
  if (auto a = editAddress_(edit_.contact(k), this)) {
    if (const std::string refused = edit_.setContact(k, *a); !refused.empty()) {
      statusBar_->showMessage(qs(refused));
      QApplication::beep();
    }
  }
  // The edit is redrawn in every case, so it shows what the CompetitionEdit holds, also after a
  // refusal.
  edKontakt_[static_cast<size_t>(k - 1)]->setText(qs(edit_.contact(k).lines[0]));
}

QLineEdit* TInfoDlgForm::edit(CompetitionEdit::Field f) const {
  using F = CompetitionEdit::Field;
  switch (f) {
    case F::Avgift:
      return edAvgift_;
    case F::Arr:
      return edArr_;
    case F::Tvl:
      return edTvl_;
    case F::Typ:
      return edTyp_;
    case F::Postgiro:
      return edPostgiro_;
    case F::Bankgiro:
      return edBankgiro_;
    case F::BetMottagare:
      return edBetMottagare_;
    case F::Kontakt1:
    case F::Kontakt2:
    case F::Kontakt3:
    case F::Kontakt4:
      // Kontakt1..Kontakt4 map to slots 0..3, for example Kontakt3 - Kontakt1 = 2, which needs the
      // four enumerators to be consecutive.
      return edKontakt_[static_cast<size_t>(static_cast<int>(f) - static_cast<int>(F::Kontakt1))];
    // Any other field, rounds included, points at the rounds edit.
    default:
      return edOmg_;
  }
}

void TInfoDlgForm::accept() {
  const CompetitionEdit::Result r = edit_.Confirm(readForm());
  // On a refusal the dialog stays open, and the field named by r.focus gets focus with its text
  // selected for retyping.
  if (!r.close) {
    statusBar_->showMessage(qs(r.status));
    QApplication::beep();
    QLineEdit* field = edit(r.focus);
    field->setFocus();
    field->selectAll();
    return;
  }
  QDialog::accept();
}

void TInfoDlgForm::reject() {
  // Qt routes the close box through reject too, so Cancel runs for every way of closing without
  // OK.
  edit_.Cancel();
  QDialog::reject();
}

bool RunCompetitionDialog(LeagueDb& db, bool add, int formScale, QWidget* parent, const QFont* addressFont) {
  auto edit = CompetitionEdit::Begin(db, add);
  // Begin gives nothing when its checks refuse, and then the dialog is never shown.
  if (!edit) return false;
  TInfoDlgForm dlg(*edit, formScale, parent);
  // edit outlives dlg, which holds a reference to it: both are locals, and dlg is destroyed first.
  if (addressFont) dlg.setAddressFont(*addressFont);
  return dlg.exec() == QDialog::Accepted;
}

}  // namespace ligora::league::ui
