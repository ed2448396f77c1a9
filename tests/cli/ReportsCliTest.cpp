// ligora-cli report and display on a league with a result, written as result entry writes it.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <functional>

#include "league/LeagueEnv.h"
#include "registers/Encounters.h"
#include "registers/GameRegister.h"
#include "support/RunCli.h"

namespace ligora::test {
namespace {

// Answers the register's edit step inside the test: it runs the `edits` callback on the open edit,
// then submits the edit's fields with `speltid` as the play time, returning 1 when `Ok` accepts
// them and 2 when it does not.
struct Editor : registers::GameEditor {
  int Run(registers::GameEdit& e) override {
    edits(e);
    // The fields are read after `edits` has run, so the play time is laid over whatever the
    // callback changed.
    registers::GameFields f = e.Fields();
    f.speltid = speltid;
    return e.Ok(f) ? 1 : 2;
  }
  std::function<void(registers::GameEdit&)> edits;
  std::string speltid;
};

// Starts `program`, waits at most 60 seconds, stores the exit code through `status` when one is
// given, and returns standard output followed by standard error. A check that the result is empty
// therefore needs both streams to be silent.
std::string Tool(const QString& program, const QStringList& args, int* status = nullptr) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(60000);
  if (status) *status = p.exitCode();
  return p.readAllStandardOutput().toStdString() + p.readAllStandardError().toStdString();
}

class ReportsCli : public ::testing::Test {
 protected:
  // Builds competition 1 with Herrar (Alfa, Beta & Co) and Damer (Gamma, Delta), makes one game
  // with a pairing in slot 1 and one in slot 2, then gives slot 1 a 3-1 score.
  void SetUp() override {
    LeagueEnv env(store::RealFileSystem(), dir.str());
    env.start();
    env.createDataFiles();
    ASSERT_EQ(env.addCompetition("Tallby höst"), 1);
    const int32_t herr = env.addClass("Herrar"), dam = env.addClass("Damer");
    const int32_t a = env.addTeam(herr, "Alfa"), b = env.addTeam(herr, "Beta & Co");
    const int32_t c = env.addTeam(dam, "Gamma"), d = env.addTeam(dam, "Delta");
    Editor editor;
    registers::GameRegister reg(env.db, env.messages, &editor);
    reg.FillList();
    using registers::GameEdit;
    editor.speltid = "2024-09-02 19:00";
    editor.edits = [&](GameEdit& e) {
      EXPECT_TRUE(e.SetTeam(1, GameEdit::kHomeCol, a));
      EXPECT_TRUE(e.SetTeam(1, GameEdit::kAwayCol, b));
      EXPECT_TRUE(e.SetTeam(2, GameEdit::kHomeCol, c));
      EXPECT_TRUE(e.SetTeam(2, GameEdit::kAwayCol, d));
    };
    reg.NewClick();
    // In a competition that has no other games, the first list line is the game `NewClick` just
    // made.
    int32_t game = reg.Lines()[0].therec.rec;
    ASSERT_TRUE(env.db.FindGame(league::kByNumber, "", game));
    // `before` is a copy of the game as saved, taken before the score is changed. `BringInStep`
    // needs the old and the new record so it can work out what changed.
    const league::GameRec before = env.db.game();
    // `s` is a local copy of slot 1. It must be written back with `setG`, or the record keeps no
    // score.
    league::TMatchSlot s = before.G(1);
    s.score1 = 3;
    s.score2 = 1;
    env.db.game().setG(1, s);
    // The step is brought in before `UpdateGame` saves the record, so the game and the team
    // figures are written from the same change.
    ASSERT_TRUE(registers::BringInStep(env.db, env.messages, before, env.db.game(), game).ok);
    ASSERT_TRUE(env.db.UpdateGame());
    // The competition is closed before any CLI process opens the same data folder.
    EXPECT_TRUE(env.db.CloseCompetition());
  }
  CliResult Run(std::vector<std::string> args) {
    // Every run gets the data folder and a fixed clock ahead of the command's own arguments, so
    // time-stamped output is the same on every run.
    args.insert(args.begin(), {"--data", dir.str(), "--now", "2024-04-16 19:30:05"});
    return RunCli(LIGORA_CLI, args);
  }
  std::string File(const std::string& name) { return (dir / name).string(); }
  TempDir dir;
};

TEST_F(ReportsCli, DisplayCellsAndExports) {
  // The class pick "herrar" is lower case and still selects Herrar. Gamma, a Damer team, must not
  // appear in the output.
  CliResult r = Run({"display", "resultat", "1", "--classes", "herrar", "--tsv"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\tHerrar\t\t  2\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\t0001\tAlfa\t<->\t0002\tBeta & Co\t3-1\n"), std::string::npos) << r.out;
  // Alfa's table row after its 3-1 win: one game, one win, goals 3-1 and 2 points.
  EXPECT_NE(r.out.find("  1\tAlfa\t 1\t 1\t 0\t 0\t  3-  1\t 2\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Gamma"), std::string::npos);

  for (const char* kind : {"--html", "--xml", "--pdf"}) {
    // `kind + 2` skips the leading "--", so the exports go to visahtml, visaxml and visapdf.
    const std::string path = File(std::string("visa") + (kind + 2));
    r = Run({"display", "seriespelprogram", "1", kind, path});
    ASSERT_EQ(r.status, 0) << kind << r.err;
    // A second export of the same kind goes to a ".2" file. Comparing the two files byte for byte
    // shows the output depends on nothing but the data and `--now`.
    const std::string again = path + ".2";
    ASSERT_EQ(Run({"display", "seriespelprogram", "1", kind, again}).status, 0);
    EXPECT_EQ(ReadFileBytes(path), ReadFileBytes(again)) << kind;  // --now fixes every byte
  }
  int status = -1;
  // With `--noout`, xmllint prints nothing and exits 0 when the HTML export parses.
  std::string out =
      Tool("xmllint", {"--html", "--noout", QString::fromStdString(File("visahtml"))}, &status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(out.empty()) << out;
  // The stylesheet visaxml.xsl comes only from the XML export run above. The transformed output
  // must carry the team name with its ampersand escaped.
  out = Tool("xsltproc",
             {QString::fromStdString(File("visaxml.xsl")), QString::fromStdString(File("visaxml"))},
             &status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(out.find("Beta &amp; Co"), std::string::npos) << out;
  // qpdf exits 0 only when the PDF's structure checks out.
  Tool("qpdf", {"--check", QString::fromStdString(File("visapdf"))}, &status);
  EXPECT_EQ(status, 0);
  // Made at the time --now gives, as a reader shows it.
  out = Tool("pdfinfo", {"-isodates", QString::fromStdString(File("visapdf"))});
  EXPECT_TRUE(QString::fromStdString(out).contains(
      QRegularExpression("CreationDate:\\s+2024-04-16T19:30:05[-+Z]")))
      << out;
  // pdftotext writes the text to standard output ("-"), so the page footer and the team name can
  // be searched for.
  out = Tool("pdftotext", {"-layout", QString::fromStdString(File("visapdf")), "-"});
  EXPECT_NE(out.find("Sida 1"), std::string::npos);
  EXPECT_NE(out.find("Beta & Co"), std::string::npos);
}

TEST_F(ReportsCli, ReportOfSeveralJobsGoesIntoOneFile) {
  const std::string path = File("lag.pdf");
  // Three team picks produce one PDF with one page per team. Delta, team 4, is not picked.
  CliResult r = Run({"report", "lagspelprogram", "1", "--teams", "1,2,3", "--pdf", path});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string info = Tool("pdfinfo", {QString::fromStdString(path)});
  EXPECT_NE(QString::fromStdString(info).contains(QRegularExpression("Pages:\\s+3\\n")), false)
      << info;
  const std::string text = Tool("pdftotext", {"-layout", QString::fromStdString(path), "-"});
  for (const char* team : {"spelpgm: \"Alfa\"", "spelpgm: \"Beta & Co\"", "spelpgm: \"Gamma\""})
    EXPECT_NE(text.find(team), std::string::npos) << team;
  EXPECT_EQ(text.find("Delta\""), std::string::npos);
}

// Status 1 covers picks that name nothing or cannot be encoded. Status 2 covers usage errors.
// "Här€" can be encoded in cp1252 but names no class; "Ωmega" has no cp1252 form at all.
// Competition 11 lies outside 1..10.
TEST_F(ReportsCli, WrongPicksAndUsage) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* err;
  };
  const Case cases[] = {
      {{"report", "laglista", "1", "--classes", "Junior", "--pdf", "x.pdf"},
       1,
       "finns inte: Junior"},
      {{"report", "laglista", "1", "--classes", "Här€", "--pdf", "x.pdf"}, 1, "finns inte"},
      {{"report", "laglista", "1", "--classes", "Ωmega", "--pdf", "x.pdf"}, 1, "cp1252"},
      {{"report", "lagspelprogram", "1", "--teams", "9", "--pdf", "x.pdf"}, 1, "finns inte: 9"},
      {{"report", "nosuch", "1", "--pdf", "x.pdf"}, 2, "användning"},
      {{"report", "laglista", "1"}, 2, "användning"},
      {{"display", "laglista", "1", "--tsv", "--pdf", "x.pdf"}, 2, "användning"},
      {{"display", "resultat", "1", "--classes", "Herrar,Damer", "--tsv"}, 2, "en enda"},
      {{"report", "laglista", "11", "--pdf", "x.pdf"}, 2, "1..10"},
  };
  for (const Case& c : cases) {
    const CliResult r = Run(c.args);
    EXPECT_EQ(r.status, c.status) << c.args[0] << " " << c.args[1] << " " << r.err;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  }
  // "x.pdf" is relative to the test's working folder. No refused run may have created it.
  EXPECT_FALSE(std::filesystem::exists("x.pdf"));
}

}  // namespace
}  // namespace ligora::test
