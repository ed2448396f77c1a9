// "tabellregler" driven as a user would: a rule added and moved up, one removed, the preview
// following each step, "klar" storing the rules and the places, "avbryt" storing nothing.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "common/Cp1252.h"
#include "league/StandingsRulesFile.h"
#include "results/ResultFixture.h"
#include "results/ui/StandingsRulesDlg.h"

namespace ligora::ui {
namespace {

struct StandingsRulesDlgTest : test::ResultFixture {
  // ALFA-BETA 1-0, GAMMA-EPSILON 0-1, BETA-GAMMA 5-0: ALFA, BETA and EPSILON 2 points, GAMMA 0.
  // Difference BETA +4, ALFA +1, EPSILON +1, GAMMA -6.
  void SetUp() override {
    ResultFixture::SetUp();
    ASSERT_TRUE(Enter(kP1, 1, "1", "0")) << error;
    ASSERT_TRUE(Enter(kP1, 2, "0", "1")) << error;
    ASSERT_TRUE(Enter(kP2, 1, "5", "0")) << error;
  }
  static void Shoot(QWidget* w, const char* name) {
    if (const char* dir = std::getenv("LIGORA_SCREENSHOTS"))
      w->grab().save(QString::fromUtf8(dir) + "/" + name + ".png");
  }
  // The preview as "place name" per row, the team number left out.
  static std::string Table(const TStandingsRulesDlg& d) {
    std::string s;
    for (int r = 0; r < d.sgTabell->rowCount(); ++r) {
      const QString name = d.sgTabell->item(r, 1)->text();
      s += (s.empty() ? "" : ", ") + d.sgTabell->item(r, 0)->text().toStdString() + " " +
           name.mid(name.indexOf(' ') + 1).toStdString();
    }
    return s;
  }
  std::string RulesFile() {
    return league::DataFilePath(env.dataDir,
                                league::StandingsRulesFileName(db.CurrentCompetition()));
  }
  static void Choose(TStandingsRulesDlg& d, const char* words) {
    d.cbNyRegel->setCurrentIndex(d.cbNyRegel->findText(QString::fromUtf8(words)));
    QTest::mouseClick(d.btnLaggTill, Qt::LeftButton);
  }
};

TEST_F(StandingsRulesDlgTest, RulesChosenPreviewedAndStored) {
  TStandingsRulesDlg d(nullptr, db, env.messages, 100);
  d.show();
  EXPECT_EQ(d.windowTitle(), "tabellregler");
  ASSERT_EQ(d.lbRegler->count(), 1);
  EXPECT_EQ(d.lbRegler->item(0)->text(), QString::fromUtf8("1. målskillnad"));
  EXPECT_EQ(d.cbNyRegel->count(), 6);
  EXPECT_EQ(d.cbKlass->currentText(), "HERRAR");
  // Default: BETA on difference; ALFA and EPSILON equal share 2nd.
  EXPECT_EQ(Table(d), "1 BETA, 2 ALFA, 2 EPSILON, 4 GAMMA");
  EXPECT_EQ(d.lblRegler->text(), QString::fromUtf8("Tabellregler: poäng, målskillnad."));

  // Head to head first: among ALFA, BETA, EPSILON only ALFA-BETA was played, ALFA won; BETA
  // and EPSILON then by difference (+4, +1).
  Choose(d, "inbördes poäng");
  EXPECT_EQ(d.lbRegler->currentRow(), 1);
  EXPECT_EQ(d.lblForklaring->text(),
            QString::fromUtf8("Poäng i matcherna mellan lagen som står lika."));
  QTest::mouseClick(d.btnUpp, Qt::LeftButton);
  EXPECT_EQ(d.lbRegler->item(0)->text(), QString::fromUtf8("1. inbördes poäng"));
  EXPECT_EQ(d.lbRegler->currentRow(), 0);
  EXPECT_FALSE(d.btnUpp->isEnabled());
  EXPECT_EQ(Table(d), "1 ALFA, 2 BETA, 3 EPSILON, 4 GAMMA");
  EXPECT_EQ(d.lblRegler->text(),
            QString::fromUtf8("Tabellregler: poäng, inbördes poäng, målskillnad."));
  Shoot(&d, "tabellregler");

  // Without the difference BETA and EPSILON (0 head-to-head points each) share 2nd.
  d.lbRegler->setCurrentRow(1);
  QTest::mouseClick(d.btnTaBort, Qt::LeftButton);
  EXPECT_EQ(d.lbRegler->count(), 1);
  EXPECT_EQ(Table(d), "1 ALFA, 2 BETA, 2 EPSILON, 4 GAMMA");
  EXPECT_FALSE(mem.Exists(RulesFile()));  // nothing stored before "klar"

  QTest::mouseClick(d.okButton, Qt::LeftButton);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(mem.Contents(RulesFile()), "ligora-tabellregler 1\ninbordes-poang\n");
  EXPECT_EQ(StoredTeam(alfa).Plats(), 1);
  EXPECT_EQ(StoredTeam(beta).Plats(), 2);
  EXPECT_EQ(StoredTeam(epsilon).Plats(), 2);
  EXPECT_EQ(StoredTeam(gamma).Plats(), 4);
  EXPECT_EQ(StoredClass(herr).SegrNdx(), alfa);

  // Opened again, the dialog shows what was stored.
  TStandingsRulesDlg again(nullptr, db, env.messages, 100);
  ASSERT_EQ(again.lbRegler->count(), 1);
  EXPECT_EQ(again.lbRegler->item(0)->text(), QString::fromUtf8("1. inbördes poäng"));
  EXPECT_EQ(Table(again), "1 ALFA, 2 BETA, 2 EPSILON, 4 GAMMA");
}

TEST_F(StandingsRulesDlgTest, AvbrytStoresNothingAndADamagedFileIsSaid) {
  mem.SetContents(RulesFile(), "trasig\n");
  TStandingsRulesDlg d(nullptr, db, env.messages, 100);
  EXPECT_EQ(d.lblForklaring->text(),
            QString::fromUtf8("Filen tabellregler01.txt är skadad; tabellen ordnas efter poäng "
                              "och målskillnad"));
  EXPECT_EQ(Table(d), "1 BETA, 2 ALFA, 2 EPSILON, 4 GAMMA");  // the default
  Choose(d, "vinster");
  EXPECT_EQ(d.lbRegler->count(), 2);
  QTest::mouseClick(d.cancelButton, Qt::LeftButton);
  EXPECT_EQ(d.result(), QDialog::Rejected);
  EXPECT_EQ(mem.Contents(RulesFile()), "trasig\n");
}

}  // namespace
}  // namespace ligora::ui
