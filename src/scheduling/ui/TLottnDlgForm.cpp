/*
 * Builds the "spelfördelning" dialog from a DrawSettings record, checks it on OK, and offers it to
 * the draw command through QtDrawDialog. The constructor fills every control from the record and
 * only afterwards connects the handlers. Edit8 (play times) and Edit10 (matches per play time) are
 * coupled: a finished change to one rewrites both from the record's game count. The updating_ flag
 * stops those rewrites from starting a new coupling. form() gathers the controls into a DrawForm
 * for CheckDrawForm. Run makes a fresh dialog for each call and reports whether the user left it
 * through a passing OK.
 */
#include "scheduling/ui/TLottnDlgForm.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <array>
#include <filesystem>

#include "common/ui/FormParts.h"
#include "common/ui/FormScale.h"
#include "common/ui/QtText.h"

namespace ligora::scheduling::ui {
namespace {

using ligora::TUpDown;
using ligora::WithUpDown;

// Every label here is a UTF-8 literal, so each goes through fromUtf8 to keep characters such as
// "ä" and "ö" intact.
QString u(const char* utf8) {
  return QString::fromUtf8(utf8);
}

// A right-aligned numeric field, 70 pixels wide at most by default. Edit9 asks for 40.
QLineEdit* edit(QWidget* parent, const char* name, bool readOnly, int width = 70) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setReadOnly(readOnly);
  e->setMaximumWidth(width);
  e->setAlignment(Qt::AlignRight);
  return e;
}

QGroupBox* group(QWidget* parent, const char* title, QLayout* layout) {
  auto* g = new QGroupBox(u(title), parent);
  g->setLayout(layout);
  return g;
}

// An edit with its arrows, no taller than the edit.
QWidget* withArrows(QWidget* parent, QLineEdit* e, TUpDown*& ud, const char* name, int min,
                    int max) {
  QWidget* box = WithUpDown(parent, e, ud, name, min, max);
  box->setMaximumHeight(e->sizeHint().height());
  return box;
}

// An empty, non-numeric or overflowing text gives nullopt, and the change handlers then leave both
// coupled fields alone. For example " 12 " gives 12, and "1a" gives nothing.
std::optional<int> number(const QLineEdit* e) {
  bool ok = false;
  const int v = e->text().trimmed().toInt(&ok);
  return ok ? std::optional<int>(v) : std::nullopt;
}

}  // namespace

// The dialog keeps references to lrec, session, messages, files and chooser, so the caller's
// objects must outlive it.
TLottnDlgForm::TLottnDlgForm(QWidget* owner, DrawSettings& lrec, DrawSession& session,
                             Messages& messages, ScheduleFiles& files,
                             textfile::FileChooser& chooser,
                             std::function<void(const std::string&)> rememberFolder, int formScale)
    : QDialog(owner),
      lrec_(lrec),
      session_(session),
      messages_(messages),
      files_(files),
      chooser_(chooser),
      rememberFolder_(std::move(rememberFolder)) {
  setObjectName("LottnDlgForm");
  setWindowTitle(u("spelfördelning"));

  // FormCreate: every control from Lrec.
  // The counts of the competition and the limits, each a column of five read-only numbers.
  auto counts = [this](std::array<QLineEdit**, 5> edits, int firstNumber) {
    auto* form = new QFormLayout;
    const char* labels[] = {"antal klasser", "antal lag", "antal speltider", "antal matcher",
                            "antal matcher/speltid"};
    for (int i = 0; i < 5; ++i) {
      *edits[static_cast<size_t>(i)] =
          edit(this, QStringLiteral("Edit%1").arg(firstNumber + i).toLatin1().constData(), true);
      form->addRow(u(labels[i]), *edits[static_cast<size_t>(i)]);
    }
    return form;
  };
  QFormLayout* current = counts({&Edit1, &Edit2, &Edit3, &Edit4, &Edit5}, 1);

  Edit8 = edit(this, "Edit8", false);
  Edit10 = edit(this, "Edit10", false);
  auto* wanted = new QFormLayout;
  // The arrows keep the wanted number of play times within 1..kMaxTimes.
  wanted->addRow(u("antal speltider"), withArrows(this, Edit8, UpDown8, "UpDown8", 1, kMaxTimes));
  wanted->addRow(u("antal matcher/speltid"),
                 withArrows(this, Edit10, UpDown10, "UpDown10", 1, kMaxGamesPerTime));

  QFormLayout* allowed = counts({&Edit11, &Edit12, &Edit13, &Edit14, &Edit15}, 11);

  CheckBox1 = new QCheckBox(u("endast en match/dag och lag"), this);
  CheckBox1->setObjectName("CheckBox1");
  Edit9 = edit(this, "Edit9", false, 40);
  auto* sorting = new QFormLayout;
  sorting->addRow(CheckBox1);
  // The range starts at 0, so zero refinement steps can be chosen.
  sorting->addRow(u("antal steg att  försöka förfina"),
                  withArrows(this, Edit9, UpDown1, "UpDown1", 0, kMaxRefineSteps));

  // The buttons are named "<name>_0" and "<name>_1". Index 1 is choice II, which form() stores as
  // 2.
  auto radios = [this](QRadioButton*(&buttons)[2], const char* name, const char* first,
                       const char* second) {
    auto* box = new QVBoxLayout;
    buttons[0] = new QRadioButton(u(first), this);
    buttons[1] = new QRadioButton(u(second), this);
    for (int i = 0; i < 2; ++i) {
      buttons[i]->setObjectName(QStringLiteral("%1_%2").arg(name).arg(i));
      box->addWidget(buttons[i]);
    }
    return box;
  };
  QLayout* rounds = radios(RadioGroup1, "RadioGroup1", " I. 1,2,3 .... nn .... 3,2,1 omvänd",
                           "II. 1,2,3 .... nn .... 1,2,3 upprepad");
  QLayout* homeAway =
      radios(RadioGroup2, "RadioGroup2", " I. växla hemma/borta", "II. växla inte hmma/borta");

  bnMaskfil = new QPushButton(u("maskfil"), this);
  bnMaskfil->setObjectName("bnMaskfil");
  // With autoDefault off, a focused file button does not take over Enter from the dialog's default
  // button.
  bnMaskfil->setAutoDefault(false);
  Edit7 = new QLineEdit(this);
  Edit7->setObjectName("Edit7");
  bnUtfil = new QPushButton(u("utfil"), this);
  bnUtfil->setObjectName("bnUtfil");
  bnUtfil->setAutoDefault(false);
  Edit6 = new QLineEdit(this);
  Edit6->setObjectName("Edit6");
  auto* fileRows = new QGridLayout;
  fileRows->addWidget(bnMaskfil, 0, 0);
  fileRows->addWidget(Edit7, 0, 1);
  fileRows->addWidget(bnUtfil, 1, 0);
  fileRows->addWidget(Edit6, 1, 1);

  auto* groups = new QGridLayout;
  groups->addWidget(group(this, "aktuella värden", current), 0, 0);
  groups->addWidget(group(this, "önskade", wanted), 0, 1);
  groups->addWidget(group(this, "tillåtna", allowed), 0, 2);
  groups->addWidget(group(this, "sorteringar", sorting), 1, 0);
  groups->addWidget(group(this, "spelomgångar", rounds), 1, 1);
  groups->addWidget(group(this, "hemma/borta matcher", homeAway), 1, 2);
  auto* fields = new QVBoxLayout;
  fields->addLayout(groups);
  fields->addLayout(fileRows);
  CheckBoxOptimise = new QCheckBox(u("optimera placeringen"), this);
  CheckBoxOptimise->setObjectName("CheckBoxOptimise");
  fields->addWidget(CheckBoxOptimise);
  CheckBoxUnplaced = new QCheckBox(u("lista ej placerade matcher"), this);
  CheckBoxUnplaced->setObjectName("CheckBoxUnplaced");
  fields->addWidget(CheckBoxUnplaced);

  QHBoxLayout* buttons =
      ligora::OkCancelRow(this, okButton, "okButton", cancelButton, "cancelButton");
  StatusBar1 = ligora::MakeStatusBar(this);
  ligora::LayOutForm(this, fields, nullptr, buttons, StatusBar1);

  const auto n = [](int32_t v) { return QString::number(v); };
  Edit1->setText(n(lrec.classCount));
  Edit2->setText(n(lrec.teamCount));
  Edit3->setText(n(lrec.registeredTimes));
  Edit4->setText(n(lrec.gameCount));
  Edit5->setText(n(lrec.gamesPerTime));
  Edit11->setText(n(lrec.maxClasses));
  Edit12->setText(n(lrec.maxTeams));
  Edit13->setText(n(lrec.maxTimes));
  Edit14->setText(n(lrec.maxTimes));
  Edit15->setText(n(lrec.maxGamesPerTime));
  // FormFromSettings supplies the editable values as text. The current and allowed counts above
  // come straight from the record's numbers.
  const DrawForm f = FormFromSettings(lrec);
  Edit8->setText(QString::fromStdString(f.timeCount));
  Edit10->setText(QString::fromStdString(f.gamesPerTime));
  CheckBox1->setChecked(f.onePerDate);
  Edit9->setText(QString::fromStdString(f.refineSteps));
  // A stored 2 checks choice II, and any other value checks choice I. form() writes back only 1 or
  // 2.
  RadioGroup1[f.roundOrder == 2 ? 1 : 0]->setChecked(true);
  RadioGroup2[f.homeAway == 2 ? 1 : 0]->setChecked(true);
  Edit7->setText(QString::fromStdString(f.maskFile));
  Edit6->setText(QString::fromStdString(f.outFile));
  CheckBoxOptimise->setChecked(f.optimise);
  CheckBoxUnplaced->setChecked(f.listUnplaced);
  Edit6->setMinimumWidth(360);
  // For example, an out file of "/data/x/out.txt" gives folder "/data/x". A bare name gives an
  // empty folder, and pathIn then leaves typed names as they are.
  folder_ = std::filesystem::path(f.outFile).parent_path().string();
  Edit8->setFocus();

  // This runs after the fields are filled, so the setText calls above never trigger a coupling.
  couple(Edit8, &TLottnDlgForm::Edit8Change);
  couple(Edit10, &TLottnDlgForm::Edit10Change);
  connect(bnUtfil, &QPushButton::clicked, this, [this] { bnUtfilClick(); });
  connect(bnMaskfil, &QPushButton::clicked, this, [this] { bnMaskfilClick(); });
  connect(okButton, &QPushButton::clicked, this, [this] { okButtonClick(); });

  ApplyFormScale(this, formScale);
}

// The coupling follows a finished edit (Enter or leaving the field) or a step of the arrows,
// not every key: typing "12" would otherwise be coupled at "1".
void TLottnDlgForm::couple(QLineEdit* e, void (TLottnDlgForm::*change)()) {
  // The flag is shared through a shared_ptr by the three connections that use it, so it lives as
  // long as they do. textEdited sets it only for user edits. While it is set, textChanged does
  // nothing, and editingFinished clears it and couples once. A text change not made by typing
  // couples at once unless showCoupled is writing.
  auto typing = std::make_shared<bool>(false);
  connect(e, &QLineEdit::textEdited, this, [typing] { *typing = true; });
  connect(e, &QLineEdit::textChanged, this, [this, typing, change] {
    if (!*typing && !updating_) (this->*change)();
  });
  connect(e, &QLineEdit::editingFinished, this, [this, typing, change] {
    if (!*typing) return;
    *typing = false;
    (this->*change)();
  });
}

// Both fields are rewritten under updating_. Without the flag, their textChanged signals would
// call the change handlers again and loop back here.
void TLottnDlgForm::showCoupled(TimesAndGames tg) {
  updating_ = true;
  Edit8->setText(QString::number(tg.timeCount));
  Edit10->setText(QString::number(tg.gamesPerTime));
  updating_ = false;
}

void TLottnDlgForm::Edit8Change() {
  // The typed count is combined with the record's game count. The result may replace the number
  // just typed as well as Edit10.
  if (const auto p = number(Edit8)) showCoupled(CoupleFromTimes(lrec_.gameCount, *p));
}

void TLottnDlgForm::Edit10Change() {
  if (const auto g = number(Edit10)) showCoupled(CoupleFromGames(lrec_.gameCount, *g));
}

// The current path, resolved by pathIn, is passed as the dialog's starting point. If no path comes
// back, the edit is left unchanged. A chosen path is stored in full and its folder is handed to
// rememberFolder_ when one was given.
void TLottnDlgForm::chooseFile(bool output, QLineEdit* e) {
  if (auto path = chooser_.Choose(files_.DialogRequest(output, pathIn(e)))) {
    e->setText(QString::fromStdString(*path));
    if (rememberFolder_) rememberFolder_(textfile::FolderOf(*path));
  }
}

void TLottnDlgForm::bnUtfilClick() {
  chooseFile(true, Edit6);
}

void TLottnDlgForm::bnMaskfilClick() {
  chooseFile(false, Edit7);
}

// For example, with folder_ "/data/x", "out.txt" becomes "/data/x/out.txt". "/tmp/a.txt" is
// returned unchanged because it is absolute, and an empty text stays empty.
std::string TLottnDlgForm::pathIn(const QLineEdit* e) const {
  const std::string text = e->text().trimmed().toStdString();
  if (text.empty() || std::filesystem::path(text).is_absolute() || folder_.empty()) return text;
  return (std::filesystem::path(folder_) / text).string();
}

DrawForm TLottnDlgForm::form() const {
  DrawForm f;
  f.timeCount = cp(Edit8->text());
  f.gamesPerTime = cp(Edit10->text());
  f.onePerDate = CheckBox1->isChecked();
  f.refineSteps = cp(Edit9->text());
  // The second radio button maps to 2 and the first to 1, matching how the constructor reads these
  // values.
  f.roundOrder = RadioGroup1[1]->isChecked() ? 2 : 1;
  f.homeAway = RadioGroup2[1]->isChecked() ? 2 : 1;
  f.maskFile = pathIn(Edit7);
  f.outFile = pathIn(Edit6);
  f.optimise = CheckBoxOptimise->isChecked();
  f.listUnplaced = CheckBoxUnplaced->isChecked();
  return f;
}

// On success, accept() closes the dialog as Accepted, which Run reports as true. Otherwise the
// error goes to the status bar and the dialog stays open.
void TLottnDlgForm::okButtonClick() {
  const FormCheck check = CheckDrawForm(form(), lrec_, session_, messages_, files_);
  if (check.ok) {
    accept();
    return;
  }
  StatusBar1->showMessage(qs(check.error));
  QWidget* focus = nullptr;
  // Focus moves to the control that CheckDrawForm named. DrawControl::None leaves focus where it
  // is.
  switch (check.focus) {
    case DrawControl::Edit8:
      focus = Edit8;
      break;
    case DrawControl::Edit10:
      focus = Edit10;
      break;
    case DrawControl::BnUtfil:
      focus = bnUtfil;
      break;
    case DrawControl::None:
      break;
  }
  if (focus) focus->setFocus();
}

QtDrawDialog::QtDrawDialog(QWidget* owner, DrawSession& session, Messages& messages,
                           ScheduleFiles& files, textfile::FileChooser& chooser,
                           std::function<void(const std::string&)> rememberFolder, int formScale)
    : owner_(owner),
      session_(session),
      messages_(messages),
      files_(files),
      chooser_(chooser),
      rememberFolder_(std::move(rememberFolder)),
      formScale_(formScale) {}

// A new dialog is built for each call, so its fields always start from the given record. Cancel or
// closing the window returns false.
bool QtDrawDialog::Run(DrawSettings& lrec) {
  TLottnDlgForm dlg(owner_, lrec, session_, messages_, files_, chooser_, rememberFolder_,
                    formScale_);
  return dlg.exec() == QDialog::Accepted;
}

}  // namespace ligora::scheduling::ui
