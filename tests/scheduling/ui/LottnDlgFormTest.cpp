// The dialog "spelfördelning" driven as a user would: its controls, the coupling of play times
// and matches per play time, OK's refusals with focus and beep, and the file buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>

#include "common/ui/FormParts.h"
#include "common/ui/QtText.h"
#include "scheduling/ui/TLottnDlgForm.h"
#include "support/ScriptedUserPort.h"
#include "support/store/MemFileSystem.h"
#include "textfile/TextFileEnv.h"

namespace ligora::scheduling::ui {
namespace {

struct LottnDlgFormTest : ::testing::Test {
  test::ScriptedUserPort port;
  Messages messages{port};
  Progress progress{messages};
  FixedClock clock{LocalDateTime{2024, 4, 16, 19, 30, 5, 2}};
  store::MemFileSystem fs;
  IxportScheduleFiles files{fs, messages, progress, clock};
  textfile::test::ScriptedChooser chooser;
  DrawSession session;
  DrawSettings lrec;
  std::string remembered;

  LottnDlgFormTest() {
    lrec.classCount = 3;
    lrec.teamCount = 14;
    lrec.registeredTimes = lrec.timeCount = 2;
    lrec.gameCount = 45;
    lrec.gamesPerTime = 23;  // 45 matches in 2 play times: more than a play time holds
    lrec.maxClasses = 10;
    lrec.maxTeams = 160;
    lrec.maxTimes = 4800;
    lrec.maxGamesPerTime = 16;
    lrec.roundOrder = lrec.homeAway = lrec.onePerDate = 1;
    lrec.refineSteps = 2;
    lrec.outFile = "/ut/SPELDAG.LOT";
  }
  std::unique_ptr<TLottnDlgForm> Open() {
    auto dlg = std::make_unique<TLottnDlgForm>(
        nullptr, lrec, session, messages, files, chooser,
        [this](const std::string& f) { remembered = f; }, 100);
    dlg->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    return dlg;
  }
  // Types into an edit and leaves it, as a user does.
  static void Type(QLineEdit* e, const char* text, QWidget* next) {
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
    next->setFocus();
  }
};

TEST_F(LottnDlgFormTest, ShowsTheCountsTheLimitsAndTheDefaults) {
  auto d = Open();
  EXPECT_EQ(d->windowTitle(), QString::fromUtf8("spelfördelning"));
  const std::vector<std::pair<QLineEdit*, const char*>> shown = {
      {d->Edit1, "3"},     {d->Edit2, "14"},    {d->Edit3, "2"},
      {d->Edit4, "45"},    {d->Edit5, "23"},    {d->Edit8, "2"},
      {d->Edit10, "23"},   {d->Edit11, "10"},   {d->Edit12, "160"},
      {d->Edit13, "4800"}, {d->Edit14, "4800"}, {d->Edit15, "16"},
      {d->Edit9, "2"},     {d->Edit7, ""},      {d->Edit6, "/ut/SPELDAG.LOT"}};
  for (const auto& [e, text] : shown) EXPECT_EQ(e->text(), text) << e->objectName().toStdString();
  for (QLineEdit* e : {d->Edit1, d->Edit2, d->Edit3, d->Edit4, d->Edit5, d->Edit11, d->Edit12,
                       d->Edit13, d->Edit14, d->Edit15})
    EXPECT_TRUE(e->isReadOnly()) << e->objectName().toStdString();
  EXPECT_TRUE(d->CheckBox1->isChecked());
  EXPECT_TRUE(d->RadioGroup1[0]->isChecked());
  EXPECT_TRUE(d->RadioGroup2[0]->isChecked());
  EXPECT_EQ(d->RadioGroup1[1]->text(), "II. 1,2,3 .... nn .... 1,2,3 upprepad");
  EXPECT_EQ(d->RadioGroup2[1]->text(), QString::fromUtf8("II. växla inte hmma/borta"));
  EXPECT_EQ((std::pair{d->UpDown8->min(), d->UpDown8->max()}), (std::pair{1, 4800}));
  EXPECT_EQ((std::pair{d->UpDown10->min(), d->UpDown10->max()}), (std::pair{1, 16}));
  EXPECT_EQ((std::pair{d->UpDown1->min(), d->UpDown1->max()}), (std::pair{0, 10}));
}

TEST_F(LottnDlgFormTest, PlayTimesAndMatchesPerPlayTimeFollowEachOther) {
  auto d = Open();
  Type(d->Edit8, "4", d->Edit9);
  EXPECT_EQ(d->Edit8->text(), "4");
  EXPECT_EQ(d->Edit10->text(), "12");
  Type(d->Edit10, "16", d->Edit9);
  EXPECT_EQ(d->Edit8->text(), "3");
  EXPECT_EQ(d->Edit10->text(), "15");
  d->UpDown8->step(1);  // 4 play times: 12 a play time
  EXPECT_EQ(d->Edit8->text(), "4");
  EXPECT_EQ(d->Edit10->text(), "12");
}

TEST_F(LottnDlgFormTest, OkRefusesWithTheTextFocusAndABeep) {
  auto d = Open();
  // 23 matches a play time as counted: more play times are needed.
  QTest::mouseClick(d->okButton, Qt::LeftButton);
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(d->StatusBar1->currentMessage(),
            QString::fromUtf8("Antal matcher per speltid är för stort. Flera speltider!"));
  EXPECT_EQ(QApplication::focusWidget(), d->Edit8);
  EXPECT_EQ(port.beeps, 1);

  Type(d->Edit8, "5", d->Edit9);
  d->Edit6->clear();
  QTest::mouseClick(d->okButton, Qt::LeftButton);
  EXPECT_EQ(d->StatusBar1->currentMessage(),
            QString::fromUtf8("Filnamn för import/exportfil måste anges."));
  EXPECT_EQ(QApplication::focusWidget(), d->bnUtfil);
  EXPECT_EQ(port.beeps, 2);

  d->Edit6->setText("V1.LOT");  // a bare name: in the folder offered
  d->CheckBox1->setChecked(false);
  d->RadioGroup1[1]->setChecked(true);
  d->Edit9->setText("7");
  QTest::mouseClick(d->okButton, Qt::LeftButton);
  EXPECT_EQ(d->result(), QDialog::Accepted);
  EXPECT_EQ((std::array{lrec.timeCount, lrec.gamesPerTime, lrec.onePerDate, lrec.roundOrder,
                        lrec.homeAway, lrec.refineSteps}),
            (std::array{5, 9, 0, 2, 1, 7}));
  EXPECT_EQ(lrec.outFile, "/ut/V1.LOT");
}

TEST_F(LottnDlgFormTest, OptimeraPlaceringenIsOffUntilTicked) {
  for (const bool tick : {false, true}) {
    lrec.optimise = !tick;  // whatever came before, the box shows it and OK stores the box
    auto d = Open();
    EXPECT_EQ(d->CheckBoxOptimise->text(), QString::fromUtf8("optimera placeringen"));
    EXPECT_EQ(d->CheckBoxOptimise->isChecked(), !tick);
    // A click on the box itself (the widget is as wide as the dialog).
    if (tick)
      QTest::mouseClick(d->CheckBoxOptimise, Qt::LeftButton, {},
                        QPoint(6, d->CheckBoxOptimise->height() / 2));
    else
      d->CheckBoxOptimise->setChecked(false);
    Type(d->Edit8, "5", d->Edit9);
    QTest::mouseClick(d->okButton, Qt::LeftButton);
    ASSERT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(lrec.optimise, tick);
  }
  EXPECT_FALSE(DrawSettings{}.optimise);
}

TEST_F(LottnDlgFormTest, FileButtonsOpenTheirDialogsOnTheEditsText) {
  auto d = Open();
  chooser.answers.push_back("/hem/lottning/V2.LOT");
  QTest::mouseClick(d->bnUtfil, Qt::LeftButton);
  ASSERT_EQ(chooser.requests.size(), 1u);
  const textfile::FileDialogRequest& out = chooser.requests[0];
  EXPECT_EQ(out.mode, textfile::Mode::Create);  // no question of its own: OK asks, once per name
  EXPECT_EQ((std::array{out.folder, out.fileName, out.filter, out.defaultExt}),
            (std::array<std::string, 4>{"/ut", "SPELDAG.LOT", "export|*.*|", "lot"}));
  EXPECT_EQ(d->Edit6->text(), "/hem/lottning/V2.LOT");
  EXPECT_EQ(remembered, "/hem/lottning");

  // Cancelled: the edit keeps its text. A bare name starts in the folder the dialog offered.
  d->Edit7->setText("lag.msk");
  QTest::mouseClick(d->bnMaskfil, Qt::LeftButton);
  ASSERT_EQ(chooser.requests.size(), 2u);
  const textfile::FileDialogRequest& mask = chooser.requests[1];
  EXPECT_EQ(mask.mode, textfile::Mode::Open);
  EXPECT_EQ((std::array{mask.folder, mask.fileName, mask.filter, mask.defaultExt}),
            (std::array<std::string, 4>{"/ut", "lag.msk", "alla|*.*|", "msk"}));
  EXPECT_EQ(d->Edit7->text(), "lag.msk");
}

}  // namespace
}  // namespace ligora::scheduling::ui
