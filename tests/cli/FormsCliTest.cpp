// ligora-cli: match protocols, labels and fee forms through "report", the label and giro
// registers ("labels", "giros") and the giro-number check ("luhn").
#include <gtest/gtest.h>

#include <QProcess>
#include <filesystem>
#include <functional>

#include "config/Settings.h"
#include "forms/FormFile.h"
#include "forms/FormRecords.h"
#include "forms/GiroRegister.h"
#include "forms/LabelRegister.h"
#include "league/LeagueEnv.h"
#include "registers/GameRegister.h"
#include "support/RunCli.h"

namespace ligora::test {
namespace {

// Scripted game editor: each Run first lets the test's `edits` callback set teams on the edit,
// then writes the play time into the fields. It returns 1 when `Ok` accepts those fields and 2
// otherwise.
struct Editor : registers::GameEditor {
  int Run(registers::GameEdit& e) override {
    edits(e);
    registers::GameFields f = e.Fields();
    // The play time is set after the callback, so every game the register creates gets this time.
    // ProtocolsOneSheetPerMatch passes the same value to `--times`.
    f.speltid = "2024-09-02 19:00";
    return e.Ok(f) ? 1 : 2;
  }
  std::function<void(registers::GameEdit&)> edits;
};

// The text of a PDF file with every run of white space, line breaks too, as one blank.
std::string PdfText(const std::string& path) {
  // Runs pdftotext with `-` as the output, so the text is read from stdout, and waits up to 60 s.
  // If the tool is missing or too slow, the result is empty, and the `find` expectations fail
  // instead of crashing.
  QProcess p;
  p.start("pdftotext", {"-layout", QString::fromStdString(path), "-"});
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput()).simplified().toStdString();
}

// Reads the page count from pdfinfo's "Pages:" line. It returns -1 when that line is absent, for
// example when pdfinfo could not run, so a page-count expectation fails with a visible value.
int PdfPages(const std::string& path) {
  QProcess p;
  p.start("pdfinfo", {QString::fromStdString(path)});
  p.waitForFinished(60000);
  const std::string out = p.readAllStandardOutput().toStdString();
  const size_t at = out.find("Pages:");
  // The offset 6 is the length of "Pages:". `stoi` skips the blanks that follow it.
  return at == std::string::npos ? -1 : std::stoi(out.substr(at + 6));
}

// Each test gets a fresh TempDir holding competition 1, its class, four teams, persons 0 to 2 with
// addresses, giro settings, two games, two labels and one postgiro record.
class FormsCli : public ::testing::Test {
 protected:
  void SetUp() override {
    LeagueEnv env(store::RealFileSystem(), dir.str());
    env.start();
    env.createDataFiles();
    // Every command in these tests names competition 1, so the new competition must get number 1.
    ASSERT_EQ(env.addCompetition("Tallby höst"), 1);
    const int32_t herr = env.addClass("Herrar");
    const int32_t a = env.addTeam(herr, "Alfa"), b = env.addTeam(herr, "Beta");
    const int32_t c = env.addTeam(herr, "Gamma"), d = env.addTeam(herr, "Delta");
    // Looks up the team record numbered by `a` so that the person edits below land in that record
    // before `UpdateKV` writes it.
    int32_t r = a;
    ASSERT_TRUE(env.db.FindKV(league::kByNumber, "", r));
    // Person 0 gets the leader name and persons 1 and 2 get member names. LabelsAndFeeForms relies
    // on this split: "alla" in the class-wise labels yields the two members only, and "ledare"
    // yields person 0.
    for (int i = 0; i <= 2; ++i) {
      league::TPerson p = env.db.kv().Person(i);
      p.adress.lines = {i == 0 ? "Lisa Ledare" : "Medlem " + std::to_string(i), "Gatan 1",
                        "123 45 Byn", "", ""};
      env.db.kv().setPerson(i, p);
    }
    ASSERT_TRUE(env.db.UpdateKV());
    league::InfoRec& info = env.db.info();
    // These fee settings feed the giro report. LabelsAndFeeForms checks the shared fee and the
    // total that result from them.
    info.setGiroavg(100);
    info.setGirotom(true);
    info.setGirodelad(true);
    info.setBetMottagare("Korpen");
    info.setPGiroNr("123456-6");
    // The competition is saved before the register adds games, which read and write the same open
    // database.
    ASSERT_TRUE(env.db.SaveCompetition(1));
    Editor editor;
    // Rows 1 and 2 of one edit pair Alfa with Beta and Gamma with Delta. One NewClick therefore
    // yields matches 1 and 2, which is why each protocol PDF has two pages, and the second page
    // names Gamma, printed as "0003".
    editor.edits = [&](registers::GameEdit& e) {
      ASSERT_TRUE(e.SetTeam(1, registers::GameEdit::kHomeCol, a));
      ASSERT_TRUE(e.SetTeam(1, registers::GameEdit::kAwayCol, b));
      ASSERT_TRUE(e.SetTeam(2, registers::GameEdit::kHomeCol, c));
      ASSERT_TRUE(e.SetTeam(2, registers::GameEdit::kAwayCol, d));
    };
    // `FillList` comes before `NewClick`. `NewClick` hands the edit to `editor.Run`.
    registers::GameRegister reg(env.db, env.messages, &editor);
    reg.FillList();
    reg.NewClick();

    // The label register is opened with its fixed record size. `Add` stores the record bytes under
    // the record's key and fills `n`.
    forms::FormFile labels(env.isam, env.messages, forms::LabelFilePath(dir.str()),
                           forms::TEtikettRec::kSize);
    ASSERT_TRUE(labels.Open());
    // Lines are separated by "\r\n". The labels command prints them tab-separated. It lists
    // "Arenan" before "Kansliet" although "Arenan" is added second, and shows the 0xE4 byte as
    // "ä".
    for (const char* text : {"Kansliet\r\nBox 1\r\n123 45 Byn", "Arenan\r\nIdrottsv\xE4gen 2"}) {
      forms::TEtikettRec e;
      e.setEtk(text);
      int32_t n = 0;
      ASSERT_TRUE(labels.Add(e.data(), e.key(), n));
    }
    // Only the postgiro register is made. RegistersAndLuhn checks that asking for the bankgiro
    // kind does not create giroB.DAT.
    forms::FormFile giros(env.isam, env.messages,
                          forms::GiroFilePath(dir.str(), forms::GiroKind::postgiro),
                          forms::TGiroRec::kSize);
    ASSERT_TRUE(giros.Open());
    forms::TGiroRec g;
    g.setTillG("123456-6");
    g.setMottagare("Korpen");
    g.setLnr("A");
    g.setAttBetala("150");
    g.setGtxt("Medlemsavgift");
    int32_t n = 0;
    ASSERT_TRUE(giros.Add(g.data(), g.key(), n));
    // The competition is closed so the command line can open its files. MaintenanceCli shows that
    // files held open make the CLI refuse with "används av en annan ligora".
    ASSERT_TRUE(env.db.CloseCompetition());
  }
  // The current label setting of the settings file the command line reads.
  static void UseLabelSetting(int n) {
    // The settings are read, switched and written back so the next Run, which reads the same
    // settings file, uses label setting `n`. It must therefore be called before that Run.
    ScriptedUserPort port;
    Messages messages(port);
    config::Settings settings(messages);
    settings.Read();
    ASSERT_TRUE(settings.SwitchLabelSetting(n));
    ASSERT_TRUE(settings.Write());
  }
  CliResult Run(std::vector<std::string> args) {
    // A fixed `--now` keeps every date the reports print the same from run to run.
    args.insert(args.begin(), {"--data", dir.str(), "--now", "2024-04-16 19:30:05"});
    return RunCli(LIGORA_CLI, args);
  }
  std::string File(const std::string& name) { return (dir / name).string(); }
  TempDir dir;
};

TEST_F(FormsCli, ProtocolsOneSheetPerMatch) {
  // Each of the three protocol layouts must give one page per match, two pages here, with the
  // second match's team shown by number and name.
  for (const char* layout : {"protokoll-individuellt", "protokoll-lag", "protokoll-klubb"}) {
    const std::string path = File(std::string(layout) + ".pdf");
    const CliResult r = Run({"report", layout, "1", "--times", "2024-09-02 19:00", "--pdf", path});
    ASSERT_EQ(r.status, 0) << layout << r.err;
    EXPECT_EQ(PdfPages(path), 2) << layout;
    const std::string text = PdfText(path);
    EXPECT_NE(text.find("Matchnr: 2"), std::string::npos) << layout;
    EXPECT_NE(text.find("\"0003\" Gamma"), std::string::npos) << layout;
  }
}

TEST_F(FormsCli, LabelsAndFeeForms) {
  UseLabelSetting(1);  // "Laser 3x8"
  std::string path = File("klassvis.pdf");
  // "alla" in the class-wise labels gives only the two members, a count of 2, and never the
  // leader.
  CliResult r = Run({"report", "etiketter-klassvis", "1", "--person", "alla", "--pdf", path});
  ASSERT_EQ(r.status, 0) << r.err;
  std::string text = PdfText(path);
  for (const char* t : {"klassvis alla", "Medlem 1", "Medlem 2", "etiketter: 2"})
    EXPECT_NE(text.find(t), std::string::npos) << t << text;
  EXPECT_EQ(text.find("Lisa Ledare"), std::string::npos);

  path = File("lagvis.pdf");
  // "ledare" picks person 0 only. `--copies 2` prints that one label twice, which the loop below
  // counts.
  r = Run({"report", "etiketter-lagvis", "1", "--teams", "1", "--person", "ledare", "--copies", "2",
           "--pdf", path});
  ASSERT_EQ(r.status, 0) << r.err;
  text = PdfText(path);
  size_t n = 0;
  // Each search starts one character past the last hit, so overlapping or repeated names are each
  // counted once.
  for (size_t at = text.find("Lisa Ledare"); at != std::string::npos;
       at = text.find("Lisa Ledare", at + 1))
    ++n;
  EXPECT_EQ(n, 2u);  // two copies of the one label

  UseLabelSetting(10);  // "Giroblanketter": a form a sheet
  path = File("giro.pdf");
  r = Run({"report", "giro", "1", "--teams", "1", "--person", "alla", "--pdf", path});
  ASSERT_EQ(r.status, 0) << r.err;
  // Four pages: a title page, one form for each of the two members, and a closing count page.
  EXPECT_EQ(PdfPages(path), 4);  // title, two members, count: one form a sheet
  text = PdfText(path);
  for (const char* t : {"PlusGiroblanketter: med betalningsuppgift!", "Delad avgift : 300.00",
                        "Utskrivna blanketter: 2", "Sammanlagda avgifter: 600.00"})
    EXPECT_NE(text.find(t), std::string::npos) << t << text;
}

TEST_F(FormsCli, RegistersAndLuhn) {
  // Labels come out one per line in key order, each stored line break turned into a tab.
  CliResult r = Run({"labels", "1"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Arenan\tIdrottsvägen 2\nKansliet\tBox 1\t123 45 Byn\n");
  r = Run({"giros", "1", "P"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The record's empty fields still get their tabs, so every line has the same number of columns.
  EXPECT_EQ(r.out, "123456-6\tKorpen\tA\t150\t\t\n");
  // An absent register is read as empty with status 0, and reading it must not create the file.
  r = Run({"giros", "1", "B"});  // no bankgiro register yet: empty, and none is created
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(std::filesystem::exists(dir / "giroB.DAT"));

  const std::string path = File("register.pdf");
  // Both listings reuse one PDF path. The second run overwrites the file, and each check reads the
  // file just written.
  r = Run({"giros", "1", "P", "--pdf", path, "--kind", "postgiro"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(PdfText(path).find("Medlemsavgift"), std::string::npos);
  r = Run({"labels", "1", "--pdf", path});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(PdfText(path).find("Kansliet"), std::string::npos);

  // Exit codes: 0 for a valid giro number, 1 for a failed check with the reason on stderr, and 2
  // for unusable arguments, such as the person range "2-22" or the giro kind "X".
  EXPECT_EQ(Run({"luhn", "123456-6"}).status, 0);
  r = Run({"luhn", "123456-7"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("fel på gironummer"), std::string::npos);
  EXPECT_EQ(Run({"report", "giro", "1", "--person", "2-22", "--pdf", path}).status, 2);
  EXPECT_EQ(Run({"giros", "1", "X"}).status, 2);
}

}  // namespace
}  // namespace ligora::test
