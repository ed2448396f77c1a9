/*
 * Drives LeagueDb through LeagueEnv, on a real temporary folder or on files in memory, and checks
 * what each call leaves in the files, the buffers and the message port. The competition file holds
 * one record per competition, and each competition has its own class, team and play-time files;
 * the tests create, select, delete and reopen those and check the ten menu slots. Puts, updates
 * and deletes of classes, teams and play times must keep the class and competition counters in
 * step, and CheckCompetition is used as the judge of that. Reads and stores by value, write faults
 * during team edits, and the CompetitionEdit dialog's checks complete it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <vector>

#include "common/TextUtils.h"
#include "league/Check.h"
#include "league/LeagueEnv.h"
#include "league/Transaction.h"
#include "shell/CompetitionCommands.h"
#include "support/store/FaultFileSystem.h"
#include "support/store/MemFileSystem.h"

namespace ligora::league {
namespace {

namespace fs = std::filesystem;
using test::LeagueEnv;

// Turns the ten slot captions from cp1252 into UTF-8, so the expected names can be written with å,
// ä and ö as they stand.
std::vector<std::string> Captions(const std::array<CompetitionSlot, 10>& slots) {
  std::vector<std::string> out;
  for (const auto& s : slots) out.push_back(cp1252ToUtf8(s.caption));
  return out;
}

// The same conversion for a list of texts, used for the breach lines CheckCompetition returns.
std::vector<std::string> Utf8(const std::vector<std::string>& texts) {
  std::vector<std::string> out;
  for (const auto& t : texts) out.push_back(cp1252ToUtf8(t));
  return out;
}

// Every name the index returns, in key order.
std::vector<std::string> Walk(LeagueDb& db, FileKind kind) {
  std::vector<std::string> names;
  int32_t ref = 0;
  // Chooses the find of the walked file; any kind other than Klass and KV walks the play-time
  // file.
  auto find = [&](int mode) {
    switch (kind) {
      case FileKind::Klass:
        return db.FindKlass(mode, "", ref);
      case FileKind::KV:
        return db.FindKV(mode, "", ref);
      default:
        return db.FindGame(mode, "", ref);
    }
  };
  // Resets the walk before the loop, so the kNextKey finds start at the first key and not where an
  // earlier find in the test left off.
  db.ResetWalk(kind);
  while (find(kNextKey)) {
    switch (kind) {
      case FileKind::Klass:
        names.push_back(cp1252ToUtf8(db.klass().Bet()));
        break;
      case FileKind::KV:
        // A team is shown as its start number, a space and its club, the form the expectations
        // use, such as "0001 Tallby IF".
        names.push_back(db.kv().Snr() + " " + cp1252ToUtf8(db.kv().Klubb()));
        break;
      default:
        names.push_back(db.game().DateTid());
        break;
    }
  }
  return names;
}

TEST(LeagueDb, WithoutDataFilesEverySlotIsVacant) {
  LeagueEnv env;
  // With no competition file in the folder, start fails, and the message line says so without a
  // box.
  EXPECT_FALSE(env.start());
  EXPECT_FALSE(env.db.DataFilesExist());
  EXPECT_EQ(env.myMsg(), "Datafiler saknas/ ej i aktuellt bibliotek");
  auto slots = env.db.RebuildCompetitionSlots();
  for (const auto& s : slots) {
    EXPECT_EQ(s.caption, "vakant");
    EXPECT_FALSE(s.enabled);
    EXPECT_FALSE(s.checked);
  }
  EXPECT_TRUE(env.port.boxes.empty());  // a missing file is no error
  // Nothing can be opened or added.
  shell::MenuSelectCompetition(env.db, 1);
  EXPECT_FALSE(env.db.CompetitionOpen());
  // Begin with add set is refused too, since there is no competition file to add a record to.
  EXPECT_FALSE(CompetitionEdit::Begin(env.db, true).has_value());
  EXPECT_EQ(env.db.CurrentCompetition(), 0);
}

TEST(LeagueDb, CreateAddReopenRoundTrip) {
  LeagueEnv env;
  env.start();
  env.createDataFiles();
  ASSERT_TRUE(env.db.DataFilesExist());
  EXPECT_EQ(env.myMsg(), "Filerna öppna....");
  EXPECT_TRUE(fs::exists(env.temp / "tabora.DAT"));
  EXPECT_TRUE(env.port.boxes.empty());  // no competitions: no question

  // The first competition takes number 1 and the suffix "01", which names its six working files
  // checked above.
  ASSERT_EQ(env.addCompetition("Tallby höst"), 1);
  EXPECT_TRUE(env.db.CompetitionOpen());
  for (const char* f :
       {"klass01.DAT", "klass01.IX", "kv01.DAT", "kv01.IX", "game01.DAT", "game01.IX"})
    EXPECT_TRUE(fs::exists(env.temp / f)) << f;
  EXPECT_EQ(env.db.info().Lnr(), "01");
  const int32_t herr = env.addClass("Herrar");
  env.addTeam(herr, "Tallby IF");
  env.addPlayTime("2024-05-01 18:00");

  // Adding a competition opens it, so the second slot is the checked one and the first is not.
  ASSERT_EQ(env.addCompetition("Vår"), 2);
  auto slots = env.db.RebuildCompetitionSlots();
  EXPECT_EQ(Captions(slots)[0], "Tallby höst");
  EXPECT_EQ(Captions(slots)[1], "Vår");
  EXPECT_TRUE(slots[1].checked);
  EXPECT_FALSE(slots[0].checked);
  EXPECT_EQ(env.db.CompetitionsUsed(), 2);

  shell::MenuSelectCompetition(env.db, 1);
  ASSERT_TRUE(env.db.CompetitionOpen());
  EXPECT_EQ(cp1252ToUtf8(env.db.info().Tvl()), "Tallby höst");
  EXPECT_EQ(env.db.info().lagCount(), 1);
  // ShutDown stores the open competition's number, which the next run's start(1) and
  // ReopenRemembered use.
  EXPECT_TRUE(env.db.ShutDown());
  EXPECT_EQ(env.db.rememberedCompetition(), 1);

  // A new run on the same directory finds it all again.
  LeagueEnv again(store::RealFileSystem(), env.dataDir);
  // A second environment on the same real folder shows that the data was written to the files and
  // not only held in the first object's buffers.
  ASSERT_TRUE(again.start(1));
  again.db.ReopenRemembered();
  ASSERT_TRUE(again.db.CompetitionOpen());
  EXPECT_EQ(again.db.CurrentCompetition(), 1);
  EXPECT_EQ(cp1252ToUtf8(again.db.info().Tvl()), "Tallby höst");
  EXPECT_EQ(Walk(again.db, FileKind::Klass), std::vector<std::string>{"Herrar"});
  EXPECT_EQ(Walk(again.db, FileKind::KV), std::vector<std::string>{"0001 Tallby IF"});
  EXPECT_EQ(Walk(again.db, FileKind::Game), std::vector<std::string>{"2024-05-01 18:00"});
  EXPECT_EQ(again.db.TeamsUsed(), 1);
  EXPECT_TRUE(CheckCompetition(again.db).empty());
}

TEST(LeagueDb, SlotsShowNamesDeletedAndVacant) {
  LeagueEnv env;
  env.start();
  env.createDataFiles();
  env.addCompetition("Ett");
  env.addCompetition("Två");
  env.addCompetition("Tre");
  env.port.answers = {Answer::Yes};
  // The answer Yes lets the menu delete competition 2; the box shows the question with the
  // competition's name.
  shell::MenuDeleteCompetition(env.db, env.messages, 2);
  EXPECT_EQ(cp1252ToUtf8(env.port.boxes.back().text), "KVDataBas: Två raderas ");
  auto slots = env.db.RebuildCompetitionSlots();
  std::vector<std::string> expected = {"Ett", "raderad", "Tre"};
  expected.resize(10, "vakant");
  EXPECT_EQ(Captions(slots), expected);
  const bool enabled[10] = {true, false, true};
  for (size_t k = 0; k < 10; ++k) EXPECT_EQ(slots[k].enabled, enabled[k]) << k;
  // The open competition (3) survived the deletion of another and stays checked.
  EXPECT_TRUE(env.db.CompetitionOpen());
  EXPECT_EQ(env.db.CurrentCompetition(), 3);
  EXPECT_TRUE(slots[2].checked);
  // The file length stays 4 after the deletion: three competitions were added, and one more slot
  // is counted, as FileLen(KV) is 1 for a team file with no teams.
  EXPECT_EQ(env.db.CompetitionFileLen(), 4);
  EXPECT_EQ(env.db.CompetitionsUsed(), 2);
}

// Deleting a competition takes its standings rules along, and only its own.
TEST(LeagueDb, DeleteCompetitionRemovesItsStandingsRules) {
  LeagueEnv env;
  env.start();
  env.createDataFiles();
  for (const char* n : {"A", "B"}) env.addCompetition(n);
  for (const char* f : {"tabellregler01.txt", "tabellregler02.txt"}) {
    std::ofstream(env.temp / f) << "ligora-tabellregler 1\nvinster\n";
  }
  env.port.answers = {Answer::Yes};
  shell::MenuDeleteCompetition(env.db, env.messages, 1);
  // The message lists each removed block, and the rules file of competition 1 is among them; that
  // of competition 2 stays on disk.
  EXPECT_EQ(env.myMsg(), "\"klass01\" \"kv01\" \"game01\" \"tabellregler01.txt\"");
  EXPECT_FALSE(fs::exists(env.temp / "tabellregler01.txt"));
  EXPECT_TRUE(fs::exists(env.temp / "tabellregler02.txt"));
}

TEST(LeagueDb, DeleteCompetitionThreeOfFive) {
  LeagueEnv env;
  env.start();
  env.createDataFiles();
  for (const char* n : {"A", "B", "C", "D", "E"}) env.addCompetition(n);
  shell::MenuSelectCompetition(env.db, 3);
  ASSERT_TRUE(env.db.CompetitionOpen());

  // With no answer queued, the port gives the default, so this first call must change nothing.
  shell::MenuDeleteCompetition(env.db, env.messages, 3);  // nothing answered: the default, Nej
  EXPECT_TRUE(env.db.CompetitionOpen()) << "declining keeps the competition selected";
  EXPECT_TRUE(fs::exists(env.temp / "kv03.DAT"));

  env.port.answers = {Answer::Yes};
  shell::MenuDeleteCompetition(env.db, env.messages, 3);
  // Deleting the open competition closes it and clears both the current and the remembered number,
  // so a restart reopens nothing.
  EXPECT_FALSE(env.db.CompetitionOpen());
  EXPECT_EQ(env.db.CurrentCompetition(), 0);
  EXPECT_EQ(env.db.rememberedCompetition(), 0);
  EXPECT_EQ(env.myMsg(), "\"klass03\" \"kv03\" \"game03\"");
  for (const char* f : {"klass03.DAT", "klass03.IX", "kv03.DAT", "game03.DIA"})
    EXPECT_FALSE(fs::exists(env.temp / f)) << f;
  EXPECT_TRUE(fs::exists(env.temp / "kv04.DAT"));
  auto slots = env.db.RebuildCompetitionSlots();
  EXPECT_EQ(Captions(slots), (std::vector<std::string>{"A", "B", "raderad", "D", "E", "vakant",
                                                       "vakant", "vakant", "vakant", "vakant"}));
  for (const auto& s : slots) EXPECT_FALSE(s.checked);

  // Deleting it again is not possible; a deleted slot cannot be selected.
  const size_t boxes = env.port.boxes.size();
  // A second deletion of the same slot fails without a box.
  EXPECT_FALSE(env.db.DeleteCompetition(3));
  EXPECT_EQ(env.port.boxes.size(), boxes);
  shell::MenuSelectCompetition(env.db, 3);
  EXPECT_FALSE(env.db.CompetitionOpen());
  EXPECT_EQ(env.db.CurrentCompetition(), 0);

  // The freed slot is reused by the next competition.
  EXPECT_EQ(env.addCompetition("F"), 3);
  // The slot freed by the deletion is the one the next new competition takes, ahead of slot 6.
  EXPECT_EQ(Captions(env.db.RebuildCompetitionSlots())[2], "F");
}

// A team edit whose write fails is rolled back whole: its record, its key and the counters stay
// as they were, and the buffers the windows show hold the stored records again, not the edit.
TEST(LeagueDb, ARolledBackEditLeavesTheBuffersAsStored) {
  store::MemFileSystem mem;
  store::FaultFileSystem fault(mem);
  LeagueEnv env(fault, "/data");
  env.start();
  env.createDataFiles();
  ASSERT_EQ(env.addCompetition("A"), 1);
  const int32_t herrar = env.addClass("HERRAR");
  const int32_t team = env.addTeam(herrar, "ALFA");
  ASSERT_GT(team, 0);
  const int16_t teamsBefore = env.db.info().lagCount();
  // The edit as the register makes it: the key out, the record changed, put back.
  for (long write = 1; write <= 3; ++write) {
    // Each round fails one of the first three writes of the put, so the rollback is checked at
    // several points of it.
    SCOPED_TRACE("write " + std::to_string(write));
    int32_t r = team;
    {
      league::Transaction tx(env.db);
      // Without the delete flag only the team's key goes, as in the register's edit; the record
      // then stays for the put.
      ASSERT_TRUE(env.db.DeleteKV(kByNumber, "", r, false));
      env.db.kv().setKlubb(ansi("BETA"));
      fault.Clear();
      fault.FailNth(store::FaultFileSystem::Write, write);
      // Finish is given the put's false result, so the transaction undoes the key deletion as the
      // scope closes.
      EXPECT_FALSE(tx.Finish(env.db.PutKV(false)));
      fault.Clear();
    }
    // After the rollback the team buffer again holds the stored club, the count is as before, and
    // the key finds the same record.
    EXPECT_EQ(env.db.kv().Klubb(), "ALFA");
    EXPECT_EQ(env.db.info().lagCount(), teamsBefore);
    int32_t found = 0;
    EXPECT_TRUE(env.db.FindKV(league::kFindKey, env.db.kv().Snr(), found));
    EXPECT_EQ(found, team);
    EXPECT_EQ(league::CheckCompetition(env.db), std::vector<std::string>{});
  }
}

TEST(LeagueDb, FailedFileDeletionIsReportedAndTheRecordStillGoes) {
  store::MemFileSystem mem;
  store::FaultFileSystem fault(mem);
  LeagueEnv env(fault, "/data");
  env.start();
  env.createDataFiles();
  ASSERT_EQ(env.addCompetition("A"), 1);
  ASSERT_TRUE(env.db.CloseCompetition());
  // Each block's files go data file first; the team block is the second of three.
  fault.Clear();
  // Each block's files are deleted three at a time; the class block takes deletions 1 to 3, so the
  // 4th fails on the team block's data file.
  fault.FailNth(store::FaultFileSystem::Delete, 4);
  // The competition is gone with its record; the file left behind is told.
  EXPECT_TRUE(env.db.DeleteCompetition(1));
  // The blocks that went are named first, then the one that could not be deleted, after "Filerna".
  EXPECT_EQ(env.myMsg(), "\"klass01\" \"game01\" Filerna \"kv01\" kunde inta raderas!");
  EXPECT_EQ(Captions(env.db.RebuildCompetitionSlots())[0], "raderad");
}

TEST(LeagueDb, DeletingACompetitionWithoutFilesDeletesItsRecord) {
  LeagueEnv env;
  env.start();
  env.createDataFiles();
  ASSERT_EQ(env.addCompetition("A"), 1);
  ASSERT_TRUE(env.db.CloseCompetition());
  // Removing the team files beforehand shows that a missing block does not stop the deletion or
  // show up in the message.
  for (const char* f : {"kv01.DAT", "kv01.IX", "kv01.DIA"}) fs::remove(env.temp / f);
  EXPECT_TRUE(env.db.DeleteCompetition(1));
  EXPECT_EQ(env.myMsg(), "\"klass01\" \"kv01\" \"game01\"");
  EXPECT_EQ(Captions(env.db.RebuildCompetitionSlots())[0], "raderad");
}

TEST(LeagueDb, CompetitionNumbersOutsideTheFileReadNothing) {
  LeagueEnv env;
  env.start();
  env.createDataFiles();
  env.addCompetition("A");
  EXPECT_TRUE(env.db.CloseCompetition());
  const InfoRec before = env.db.info();
  // Numbers below 1, past the one competition or past the ten slots read nothing, leave the buffer
  // equal to before, and cannot be selected or deleted.
  for (int32_t n : {-1, 0, 2, 10, 11, 99}) {
    EXPECT_EQ(env.db.ReadCompetition(kByNumber, "", n), 0) << n;
    EXPECT_EQ(env.db.info(), before) << n;
    shell::MenuSelectCompetition(env.db, n);
    EXPECT_FALSE(env.db.CompetitionOpen()) << n;
    EXPECT_FALSE(env.db.DeleteCompetition(n)) << n;
  }
  // kFindKey looks a competition up by its two-digit suffix and returns its number; a key that
  // matches none returns 0.
  EXPECT_EQ(env.db.ReadCompetition(kFindKey, "01", 0), 1);
  EXPECT_EQ(env.db.ReadCompetition(kFindKey, "x1", 0), 0);
  EXPECT_TRUE(env.port.boxes.empty());
}

TEST(LeagueDb, SkapaNyaAsksWhenCompetitionsExist) {
  LeagueEnv env;
  env.start();
  env.createDataFiles();
  env.addCompetition("A");

  // With competitions present the menu asks first, and the default answer keeps the open
  // competition and its record.
  shell::MenuCreateDataFiles(env.db, env.messages);  // nothing answered: the default, Nej
  EXPECT_EQ(env.port.lastBoxUtf8(), "Befintliga datafiler kommer att förstöras. OK?");
  EXPECT_TRUE(env.db.CompetitionOpen());
  EXPECT_EQ(env.db.CompetitionsUsed(), 1);

  env.port.answers = {Answer::Yes};
  shell::MenuCreateDataFiles(env.db, env.messages);
  EXPECT_FALSE(env.db.CompetitionOpen());
  EXPECT_TRUE(env.db.DataFilesExist());
  EXPECT_EQ(env.db.CompetitionsUsed(), 0);
  EXPECT_EQ(env.db.CurrentCompetition(), 0);
  for (const auto& s : env.db.RebuildCompetitionSlots()) EXPECT_EQ(s.caption, "vakant");
  // The new competition 1 gets fresh files, not the old ones.
  ASSERT_EQ(env.addCompetition("B"), 1);
  // A new competition 1 after the files were recreated has no classes, so the old klass01 files
  // were not reused.
  EXPECT_EQ(env.db.UsedRecs(FileKind::Klass), 0);
}

TEST(LeagueDb, ChangingTheDataDirectory) {
  LeagueEnv env;
  env.start();
  env.createDataFiles();
  env.addCompetition("A");

  // Cancelled: same directory, but the competition is closed.
  EXPECT_TRUE(env.db.ChangeDataDirBegin());
  // An empty folder from the chooser keeps the old folder but leaves the competition closed.
  env.db.ChangeDataDirEnd("");
  EXPECT_FALSE(env.db.CompetitionOpen());
  EXPECT_TRUE(env.db.DataFilesExist());
  EXPECT_EQ(env.db.dataDir(), env.dataDir);

  test::TempDir other;
  EXPECT_TRUE(env.db.ChangeDataDirBegin());
  // A trailing slash is dropped, so dataDir equals the folder without it; the new folder has no
  // data files, so nothing is current or remembered.
  env.db.ChangeDataDirEnd(other.str() + "/");
  EXPECT_EQ(env.db.dataDir(), other.str());
  EXPECT_FALSE(env.db.DataFilesExist());
  EXPECT_EQ(env.db.CurrentCompetition(), 0);
  EXPECT_EQ(env.db.rememberedCompetition(), 0);
  for (const auto& s : env.db.RebuildCompetitionSlots()) EXPECT_FALSE(s.checked);

  EXPECT_TRUE(env.db.ChangeDataDirBegin());
  env.db.ChangeDataDirEnd(env.dataDir);
  EXPECT_TRUE(env.db.DataFilesExist());
  EXPECT_TRUE(env.db.ChangeDataDirBegin());
  // A path of over 1100 characters is refused and the old folder stays, with its competition still
  // selectable.
  env.db.ChangeDataDirEnd(env.dataDir + "/" + std::string(1100, 'x'));
  EXPECT_EQ(env.db.dataDir(), env.dataDir);  // too long to keep: not taken
  EXPECT_TRUE(env.db.DataFilesExist());
  shell::MenuSelectCompetition(env.db, 1);
  EXPECT_TRUE(env.db.CompetitionOpen());
}

TEST(LeagueDb, UnusableDataDirectoriesLeaveTheObjectUsable) {
  {
    LeagueEnv env(store::RealFileSystem(), "/nonexistent/ligora/data");
    EXPECT_FALSE(env.start());
    // A folder that does not exist: creating data files fails with the store's message, and the
    // object can still be used.
    shell::MenuCreateDataFiles(env.db, env.messages);
    EXPECT_FALSE(env.db.DataFilesExist());
    EXPECT_EQ(env.port.lastBoxUtf8(), "Btree: Filvägen finns inte!");
  }
  {
    test::TempDir dir;
    // A folder name with ";" is refused before anything is written, so the folder stays empty.
    fs::create_directory(dir / "a;b");
    LeagueEnv env(store::RealFileSystem(), (dir / "a;b").string());
    EXPECT_FALSE(env.start());
    shell::MenuCreateDataFiles(env.db, env.messages);
    EXPECT_FALSE(env.db.DataFilesExist());
    EXPECT_NE(env.port.lastBoxUtf8().find("får inte innehålla \";\""), std::string::npos);
    EXPECT_TRUE(fs::is_empty(dir / "a;b"));
    EXPECT_TRUE(fs::is_empty(dir.path()) == false);
  }
  {
    // A file of another program under the competition file's name is not opened.
    LeagueEnv env;
    env.isam.InitIsam();
    // A block with record length 100 stands under the competition file's name, so start rejects it
    // by record length.
    env.isam.CreateFileBlock(env.dataDir + "/tabora", 100, {});
    env.isam.ExitIsam();
    EXPECT_FALSE(env.start());
    EXPECT_NE(env.port.lastBoxUtf8().find("har fel postlängd"), std::string::npos);
    env.db.RebuildCompetitionSlots();
    // The rejected file still holds its 100 bytes: start did not rewrite it.
    EXPECT_EQ(test::ReadFileBytes(env.temp / "tabora.DAT").size(), 100u);
  }
}

// ---------------------------------------------------------------- records and counters

// On files in memory: these tests are about records, not the disk.
struct Competition : ::testing::Test {
  void SetUp() override {
    env.start();
    env.createDataFiles();
    ASSERT_EQ(env.addCompetition("Serien"), 1);
  }
  store::MemFileSystem mem;
  // The environment is on an in-memory file system; mem is declared first, so it exists when env
  // is built from it.
  LeagueEnv env{mem, "/data"};
  LeagueDb& db = env.db;
};

TEST_F(Competition, FindModes) {
  const int32_t b = env.addClass("B-klass");
  const int32_t a = env.addClass("A-klass");
  env.addClass("C-klass");
  EXPECT_EQ(Walk(db, FileKind::Klass), (std::vector<std::string>{"A-klass", "B-klass", "C-klass"}));

  int32_t ref = 0;
  // kFindKey needs the whole key and sets the class ref; "B" alone fails, while kSearchKey takes
  // the first key that begins with it.
  EXPECT_TRUE(db.FindKlass(kFindKey, "B-klass", ref));
  EXPECT_EQ(ref, b);
  EXPECT_EQ(db.ref(FileKind::Klass), b);
  EXPECT_FALSE(db.FindKlass(kFindKey, "B", ref));
  ref = 0;
  EXPECT_TRUE(db.FindKlass(kSearchKey, "B", ref));
  EXPECT_EQ(db.klass().Bet(), "B-klass");
  EXPECT_FALSE(db.FindKlass(kSearchKey, "D", ref));
  ref = a;
  EXPECT_TRUE(db.FindKlass(kByNumber, "", ref));
  EXPECT_EQ(db.klass().Bet(), "A-klass");
  // A-klass was the second class added, so its suffix is "02" while it sorts first by key.
  EXPECT_EQ(db.klass().Lnr(), "02");
  // Numbers below 1 or past the three classes fail, and the class buffer keeps the last record
  // read.
  for (int32_t bad : {-1, 0, 4, 1000}) {
    ref = bad;
    EXPECT_FALSE(db.FindKlass(kByNumber, "", ref)) << bad;
  }
  EXPECT_EQ(db.klass().Bet(), "A-klass");  // buffer untouched by failed reads

  // The team find brings its class along.
  const int32_t t = env.addTeam(b, "Lag");
  ref = a;
  EXPECT_TRUE(db.FindKlass(kByNumber, "", ref));
  ref = t;
  ASSERT_TRUE(db.FindKV(kByNumber, "", ref));
  EXPECT_EQ(db.klass().Bet(), "B-klass");
  EXPECT_EQ(db.ref(FileKind::Klass), b);
  EXPECT_TRUE(env.port.boxes.empty());
}

TEST_F(Competition, NewRecordsGetTheirNumbers) {
  const int32_t k = env.addClass("");
  EXPECT_EQ(db.klass().Bet(), "XXX");  // an empty class name is stored as XXX
  EXPECT_EQ(Walk(db, FileKind::Klass), std::vector<std::string>{"XXX"});
  int32_t ref = k;
  EXPECT_TRUE(db.FindKlass(kByNumber, "", ref));
  // The class's start number 101 gives the first team "0101" and the next "0102", while dNr counts
  // the class's teams as 1 and 2.
  db.klass().setStartsnr(101);
  EXPECT_TRUE(db.UpdateKlass());
  env.addTeam(k, "X");
  EXPECT_EQ(db.kv().iSNr(), 101);
  EXPECT_EQ(db.kv().Snr(), "0101");
  EXPECT_EQ(db.kv().dNr(), 1);
  env.addTeam(k, "Y");
  EXPECT_EQ(db.kv().Snr(), "0102");
  EXPECT_EQ(db.kv().dNr(), 2);

  // SetGameDefaults fills the play-time buffer with the dates shown, number 1 and empty match
  // slots, whose scores hold kNoScore.
  db.SetGameDefaults();
  EXPECT_EQ(db.game().DateTid(), "2024-04-16 19:30");
  EXPECT_EQ(db.game().iNr(), 1);
  ASSERT_TRUE(db.PutGame(true));
  EXPECT_EQ(db.game().iNr(), 1);
  EXPECT_EQ(db.game().G(3).score1, kNoScore);
}

TEST_F(Competition, TeamCountersFollowEveryPutAndDelete) {
  const int32_t k = env.addClass("Herr", 2);
  const int32_t d = env.addClass("Dam", 1);
  struct Step {
    const char* what;
    std::function<void()> run;
    // Expected after each step: Herr's team count, its match total and matches left, then the same
    // three sums for the whole competition.
    int16_t herr, herrGames0, herrGames, infoTeams, infoGames0, infoGames;
  };
  int32_t t1 = 0, t2 = 0, t3 = 0;
  // A class with n teams and r rounds has n(n-1)/2·r matches: Herr with two rounds goes 0, 2, 6,
  // later 12 for four teams; Dam with one round has 1 for two teams, so the competition has 6+1=7.
  std::vector<Step> steps = {
      {"first team", [&] { t1 = env.addTeam(k, "A"); }, 1, 0, 0, 1, 0, 0},
      {"second", [&] { t2 = env.addTeam(k, "B"); }, 2, 2, 2, 2, 2, 2},
      {"third", [&] { t3 = env.addTeam(k, "C"); }, 3, 6, 6, 3, 6, 6},
      {"dam team",
       [&] {
         env.addTeam(d, "D1");
         env.addTeam(d, "D2");
       },
       3, 6, 6, 5, 7, 7},
      {"a match of Herr played: counted from the play time",
       [&] {
         // One Herr match gets a result (teams t1 and t2, 3–1); RecountGamesLeft then lowers the
         // matches left to 5 for Herr and 6 for the competition, while the totals stay.
         env.addPlayTime("2024-09-02 19:00");
         db.game().setG(1, {1, t1, t2, 3, 1});
         db.game().setGCount(1);
         EXPECT_TRUE(db.UpdateGame());
         EXPECT_TRUE(db.RecountGamesLeft());
       },
       3, 6, 5, 5, 7, 6},
      // Neither reset to the total nor kept: the played match stays played.
      {"team added to a class with a played match", [&] { env.addTeam(k, "E", 4); }, 4, 12, 11, 6,
       13, 12},
      {"team without results deleted", [&] { EXPECT_TRUE(db.DeleteKV(kByNumber, "", t3, true)); },
       3, 6, 5, 5, 7, 6},
      {"key only removed", [&] { EXPECT_TRUE(db.DeleteKV(kFindKey, "0002", 0, false)); }, 2, 2, 1,
       4, 3, 2},
      {"put again with a new number",
       [&] {
         // The team whose key alone was removed is put again under a new start number, and the
         // counters return to three Herr teams.
         int32_t r = t2;
         EXPECT_TRUE(db.FindKV(kByNumber, "", r));
         db.kv().setSnr("0042");
         EXPECT_TRUE(db.PutKV(false));
       },
       3, 6, 5, 5, 7, 6},
      {"update keeps counters",
       [&] {
         // An update rewrites the record in place, so the counters stay.
         db.kv().setKlubb("Bee");
         EXPECT_TRUE(db.UpdateKV());
       },
       3, 6, 5, 5, 7, 6},
  };
  for (const auto& s : steps) {
    s.run();
    int32_t r = k;
    ASSERT_TRUE(db.FindKlass(kByNumber, "", r)) << s.what;
    EXPECT_EQ(db.klass().lagCount(), s.herr) << s.what;
    EXPECT_EQ(db.klass().GameCount0(), s.herrGames0) << s.what;
    EXPECT_EQ(db.klass().gameCount(), s.herrGames) << s.what;
    EXPECT_EQ(db.info().lagCount(), s.infoTeams) << s.what;
    EXPECT_EQ(db.info().GameCount0(), s.infoGames0) << s.what;
    EXPECT_EQ(db.info().gameCount(), s.infoGames) << s.what;
  }
  // The walk goes by start number: C is deleted, and B now stands as "0042 Bee".
  EXPECT_EQ(Walk(db, FileKind::KV),
            (std::vector<std::string>{"0001 A", "0004 D1", "0005 D2", "0006 E", "0042 Bee"}));
  (void)t1;

  // The competition's sums are on disk already, without closing.
  InfoRec disk;
  {
    // A second Isam opens the competition file and reads record 1 after the close, to see the sums
    // as stored.
    store::Isam other(mem);
    EXPECT_TRUE(db.CloseCompetition());
    other.InitIsam();
    auto* b = other.OpenFileBlock(env.dataDir + "/tabora");
    ASSERT_NE(b, nullptr);
    other.GetRec(b, 1, disk.data());
    other.CloseFileBlock(b);
  }
  EXPECT_EQ(disk.lagCount(), 5);
  EXPECT_EQ(disk.GameCount0(), 7);
}

TEST_F(Competition, TeamWarnings) {
  const int32_t k = env.addClass("Stor");
  // Fifteen teams in a class bring no warning; the 16th is the first to add a text to the message
  // line.
  for (int i = 1; i <= 15; ++i) env.addTeam(k, "L" + std::to_string(i));
  EXPECT_EQ(env.myMsg(), "Filerna öppna....");  // nothing said yet
  env.addTeam(k, "L16");
  EXPECT_EQ(env.myMsg(),
            "Antalet i klassen [016] \"Stor\" för många för programmet (dags att dela klassen)");

  // Near the competition's limit (the other classes' teams stand in for a full competition).
  const int32_t other = env.addClass("Annan");
  // The competition's team count is raised in the buffer, so the next team sets off the
  // competition's warning without adding 155 teams.
  db.info().setLagCount(155);
  env.messages.clearMyMsg();
  env.addTeam(other, "N1");
  EXPECT_EQ(
      env.myMsg(),
      "Antalet lag i tävlingen [0160]  snart för många för programmet (dags att dela tävlingen)");
  env.messages.clearMyMsg();
  EXPECT_TRUE(
      db.DeleteKV(kByNumber, "", db.ref(FileKind::KV), true));  // deleting warns about nothing
  EXPECT_EQ(env.myMsg(), "StNummer \"0017\", raderad...");
  // The 16th team of a class at the same time: the competition text without " snart".
  EXPECT_TRUE(db.DeleteKV(kFindKey, "0016", 0, true));
  db.info().setLagCount(155);
  env.addTeam(k, "L16b");
  EXPECT_EQ(env.myMsg(),
            "Antalet lag i tävlingen [0160]  för många för programmet (dags att dela tävlingen)");
  // With the count set to 160, a team in the other class gives no text at all.
  db.info().setLagCount(160);
  env.messages.clearMyMsg();
  env.addTeam(other, "N2");
  EXPECT_EQ(env.myMsg(), "");
}

TEST_F(Competition, DeleteRefusalsAndMessages) {
  const int32_t k = env.addClass("Full");
  const int32_t empty = env.addClass("Tom");
  env.addTeam(k, "A");
  const int32_t busy = env.addPlayTime("2024-05-01 18:00", 2);
  const int32_t free = env.addPlayTime("2024-05-02 18:00", 0);

  struct Case {
    const char* what;
    std::function<bool()> run;
    bool deleted;
    const char* msg;
  } cases[] = {
      {"class with teams", [&] { return db.DeleteKlass(kFindKey, "Full", 0, true); }, false,
       "Klassen \"Full\" är inte utan deltagare!"},
      {"play time with matches", [&] { return db.DeleteGame(kByNumber, "", busy, true); }, false,
       "Speldagen \"2024-05-01 18:00\" är inte utan spelmöten!"},
      {"number 0", [&] { return db.DeleteKlass(kByNumber, "", 0, true); }, false, ""},
      {"number past the file", [&] { return db.DeleteGame(kByNumber, "", 3, true); }, false, ""},
      {"unknown key", [&] { return db.DeleteKlass(kFindKey, "Ingen", 0, true); }, false, ""},
      {"empty class", [&] { return db.DeleteKlass(kByNumber, "", empty, true); }, true,
       "KlassRecord \"Tom\", raderad..."},
      {"deleted class again", [&] { return db.DeleteKlass(kByNumber, "", empty, true); }, false,
       ""},
      {"free play time", [&] { return db.DeleteGame(kFindKey, "2024-05-02 18:00", 0, true); }, true,
       "Speltiden\"2024-05-02 18:00\", raderad..."},
  };
  // For each case the message line is cleared and the class file's first-record flag is set to
  // false before the call.
  for (const auto& c : cases) {
    env.messages.clearMyMsg();
    db.setFirstRecord(FileKind::Klass, false);
    EXPECT_EQ(c.run(), c.deleted) << c.what;
    EXPECT_EQ(env.myMsg(), c.msg) << c.what;
  }
  // After the free play time is deleted the play-time walk starts over: first-record set and ref
  // 0.
  EXPECT_TRUE(db.firstRecord(FileKind::Game));
  EXPECT_EQ(db.ref(FileKind::Game), 0);
  EXPECT_EQ(Walk(db, FileKind::Klass), std::vector<std::string>{"Full"});
  EXPECT_EQ(Walk(db, FileKind::Game), std::vector<std::string>{"2024-05-01 18:00"});
  // UsedRecs counts stored records: one class and one play time are left of two each.
  EXPECT_EQ(db.UsedRecs(FileKind::Klass), 1);
  EXPECT_EQ(db.UsedRecs(FileKind::Game), 1);
  (void)free;

  // Without the flag only the key goes: the class with teams may lose its key.
  EXPECT_TRUE(db.DeleteKlass(kByNumber, "", k, false));
  EXPECT_TRUE(Walk(db, FileKind::Klass).empty());
  EXPECT_EQ(db.UsedRecs(FileKind::Klass), 1);
  EXPECT_TRUE(env.port.boxes.empty());
}

TEST_F(Competition, UpdateNeverWritesIntoAFreeSlot) {
  const int32_t k = env.addClass("A");
  env.addClass("B");
  // Deleting puts the slot on the store's free chain; the buffer still holds the class.
  EXPECT_TRUE(db.DeleteKlass(kByNumber, "", k, true));
  // The buffer still holds the deleted class; a change of it must not reach the file.
  db.klass().setBet("Z");
  EXPECT_FALSE(db.UpdateKlass());
  EXPECT_FALSE(db.PutKlass(false));
  // The next class takes the freed number k, which shows the refused update and put left the free
  // chain as it was.
  EXPECT_EQ(env.addClass("C"), k);  // the free chain is intact: the slot is reused
  EXPECT_TRUE(CheckCompetition(db).empty());
}

TEST_F(Competition, RaderaAllaLag) {
  const int32_t k = env.addClass("Herr");
  const int32_t d = env.addClass("Dam");
  env.addTeam(k, "A");
  env.addTeam(k, "B");
  env.addTeam(d, "C");
  const int32_t g = env.addPlayTime("2024-05-01 18:00", 1);
  TMatchSlot match;
  match.nr = 1;
  match.first = 1;
  match.second = 2;
  db.game().setG(1, match);
  ASSERT_TRUE(db.UpdateGame());
  db.info().setLottad(true);

  // With no answer queued the default declines, and all three teams stay.
  EXPECT_FALSE(shell::MenuDeleteAllTeams(db, env.messages));  // nothing answered: the default, Nej
  EXPECT_EQ(env.port.lastBoxUtf8(), "Alla LagData kommer att raderas Ok!");
  EXPECT_EQ(db.UsedRecs(FileKind::KV), 3);

  env.port.answers = {Answer::Yes};
  EXPECT_TRUE(shell::MenuDeleteAllTeams(db, env.messages));
  // One progress window with one bar; classes come in key order, Dam before Herr.
  EXPECT_EQ(env.port.progressCaptions, std::vector<std::string>{"Skapar nya personfiler"});
  EXPECT_EQ(env.port.progressBarCounts, std::vector<int>{1});
  ASSERT_EQ(env.port.progressBars.size(), 2u);
  EXPECT_EQ(env.port.progressBars[0], (std::pair<int, std::string>{1, "Dam"}));
  EXPECT_EQ(env.port.progressBars[1], (std::pair<int, std::string>{1, "Herr"}));
  EXPECT_EQ(env.port.stacksEmptied, 1);

  EXPECT_TRUE(db.CompetitionOpen());
  EXPECT_EQ(db.UsedRecs(FileKind::KV), 0);
  // The team file is emptied to length 1, the length of a team file with no teams, and every team
  // counter is zero.
  EXPECT_EQ(db.FileLen(FileKind::KV), 1);
  EXPECT_EQ(db.info().lagCount(), 0);
  EXPECT_EQ(db.info().GameCount0(), 0);
  EXPECT_EQ(db.info().gameCount(), 0);
  // The drawn flag is cleared, since no teams are left to draw.
  EXPECT_FALSE(db.info().Lottad());
  for (int32_t ref : {k, d}) {
    ASSERT_TRUE(db.FindKlass(kByNumber, "", ref));
    EXPECT_EQ(db.klass().lagCount(), 0);
    EXPECT_EQ(db.klass().GameCount0(), 0);
    EXPECT_EQ(db.klass().SegrPoints(), kNoScore);
  }
  // The play time stays, but its match count and slots are cleared.
  EXPECT_EQ(db.UsedRecs(FileKind::Game), 1);  // play times stay, without their matches
  int32_t ref = g;
  ASSERT_TRUE(db.FindGame(kByNumber, "", ref));
  EXPECT_EQ(db.game().gCount(), 0);
  EXPECT_EQ(db.game().G(1), TMatchSlot{});
  EXPECT_TRUE(CheckCompetition(db).empty());

  // Nothing to delete: no question.
  const size_t boxes = env.port.boxes.size();
  // With no teams left the menu returns false without asking.
  EXPECT_FALSE(shell::MenuDeleteAllTeams(db, env.messages));
  EXPECT_EQ(env.port.boxes.size(), boxes);
}

TEST_F(Competition, CheckFindsBrokenCounters) {
  const int32_t k = env.addClass("Herr");
  env.addTeam(k, "A");
  env.addTeam(k, "B");
  EXPECT_TRUE(CheckCompetition(db).empty());

  int32_t ref = k;
  EXPECT_TRUE(db.FindKlass(kByNumber, "", ref));
  // The class claims five teams while it has two; with two rounds five teams would make 5·4/2·2 =
  // 20 matches, not the stored 2.
  db.klass().setLagCount(5);
  EXPECT_TRUE(db.UpdateKlass());
  // The competition's gameCount is set only in the buffer, and the check reports it against the
  // class sum 2.
  db.info().setGameCount(40);
  auto breaches = Utf8(CheckCompetition(db));
  EXPECT_EQ(breaches, (std::vector<std::string>{
                          "klass \"Herr\": lagCount 5 men 2 lag",
                          "klass \"Herr\": GameCount0 2 men lagCount och RoundCount ger 20",
                          "tävlingen: lagCount 2 men klassernas summa är 5",
                          "tävlingen: gameCount 40 men klassernas summa är 2",
                      }));
}

// ---------------------------------------------------------------- records by value

// A league with a class, two teams and a play time, on a file system that counts its writes.
struct ByValue : ::testing::Test {
  void SetUp() override {
    env.start();
    env.createDataFiles();
    ASSERT_EQ(env.addCompetition("Serien"), 1);
    klass = env.addClass("Herr");
    one = env.addTeam(klass, "Ett");
    two = env.addTeam(klass, "Två");
    time = env.addPlayTime("2024-05-01 18:00");
    ASSERT_TRUE(klass > 0 && one > 0 && two > 0 && time > 0);
  }
  store::MemFileSystem mem;
  // Writes go through the fault layer, so a test can count them or make one fail.
  store::FaultFileSystem fault{mem};
  LeagueEnv env{fault, "/data"};
  LeagueDb& db = env.db;
  int32_t klass = 0, one = 0, two = 0, time = 0;
};

TEST_F(ByValue, ReadsTheRecordAndLeavesTheBuffersAlone) {
  ASSERT_TRUE(db.FindKV(kByNumber, "", one));
  // Resetting the class buffer means a read by value that reloaded the team's class would show up
  // as a change.
  db.SetKlassDefaults();  // the class buffer no longer holds the team's class
  const KVRec kv = db.kv();
  const KlassRec kl = db.klass();
  const GameRec game = db.game();
  const int32_t refs[] = {db.ref(FileKind::Klass), db.ref(FileKind::KV), db.ref(FileKind::Game)};

  // Team, Klass and Game return copies by number; the buffers and refs checked below must be as
  // before.
  const std::optional<KVRec> t = db.Team(two);
  ASSERT_TRUE(t.has_value());
  EXPECT_EQ(cp1252ToUtf8(t->Klubb()), "Två");
  EXPECT_EQ(t->ClassNdx(), klass);
  const std::optional<KlassRec> k = db.Klass(klass);
  ASSERT_TRUE(k.has_value());
  EXPECT_EQ(k->Bet(), "Herr");
  EXPECT_EQ(k->lagCount(), 2);
  const std::optional<GameRec> g = db.Game(time);
  ASSERT_TRUE(g.has_value());
  EXPECT_EQ(g->DateTid(), "2024-05-01 18:00");

  EXPECT_EQ(db.kv(), kv);
  EXPECT_EQ(db.klass(), kl);
  EXPECT_EQ(db.game(), game);
  EXPECT_EQ(db.ref(FileKind::Klass), refs[0]);
  EXPECT_EQ(db.ref(FileKind::KV), refs[1]);
  EXPECT_EQ(db.ref(FileKind::Game), refs[2]);
}

// A store by value writes the bytes the buffer's update writes, in the same place.
TEST_F(ByValue, StoreWritesWhatUpdateWrites) {
  KVRec team = *db.Team(two);
  team.setKlubb(ansi("Tvåan"));
  team.setNPoints(7);
  KlassRec cls = *db.Klass(klass);
  cls.setStartsnr(21);
  GameRec game = *db.Game(time);
  game.setArena(ansi("Hallen"));
  struct Case {
    int32_t ref;
    std::function<bool(LeagueDb&, int32_t)> byValue, byBuffer;
  };
  const Case cases[] = {
      {two, [&](LeagueDb& d, int32_t r) { return d.StoreTeam(r, team); },
       [&](LeagueDb& d, int32_t r) {
         if (!d.FindKV(kByNumber, "", r)) return false;
         d.kv() = team;
         return d.UpdateKV();
       }},
      {klass, [&](LeagueDb& d, int32_t r) { return d.StoreKlass(r, cls); },
       [&](LeagueDb& d, int32_t r) {
         if (!d.FindKlass(kByNumber, "", r)) return false;
         d.klass() = cls;
         return d.UpdateKlass();
       }},
      {time, [&](LeagueDb& d, int32_t r) { return d.StoreGame(r, game); },
       [&](LeagueDb& d, int32_t r) {
         if (!d.FindGame(kByNumber, "", r)) return false;
         d.game() = game;
         return d.UpdateGame();
       }},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(db.CloseCompetition());
    // The twin folder starts from a snapshot of the closed files, so both runs begin from the same
    // bytes.
    store::MemFileSystem twinFiles;
    twinFiles.Restore(mem.Snapshot());
    LeagueEnv twin(twinFiles, "/data");
    ASSERT_TRUE(twin.start());
    twin.db.SelectCompetition(1);
    // The twin gets the change through find, buffer and update and is shut down, so its files hold
    // the result.
    ASSERT_TRUE(c.byBuffer(twin.db, c.ref)) << c.ref;
    ASSERT_TRUE(twin.db.ShutDown());

    db.SelectCompetition(1);
    ASSERT_TRUE(db.CompetitionOpen());
    const store::MemFileSystem::Image unchanged = mem.Snapshot();
    ASSERT_TRUE(c.byValue(db, c.ref)) << c.ref;
    ASSERT_TRUE(db.CloseCompetition());
    // The store must change the files, and the result must match the twin's files byte for byte.
    EXPECT_NE(mem.Snapshot(), unchanged) << c.ref;
    EXPECT_EQ(mem.Snapshot(), twinFiles.Snapshot()) << c.ref;
    db.SelectCompetition(1);
  }
  // Read back as stored; the counters were not touched.
  EXPECT_EQ(cp1252ToUtf8(db.Team(two)->Klubb()), "Tvåan");
  EXPECT_EQ(db.Klass(klass)->startsnr(), 21);
  EXPECT_EQ(db.Klass(klass)->lagCount(), 2);
  EXPECT_EQ(cp1252ToUtf8(db.Game(time)->Arena()), "Hallen");
  EXPECT_TRUE(CheckCompetition(db).empty());
}

TEST_F(ByValue, ABadNumberIsAFailureAndWritesNothing) {
  ASSERT_TRUE(db.DeleteKV(kByNumber, "", one, true));
  const KVRec team = *db.Team(two);
  const KlassRec cls = *db.Klass(klass);
  const GameRec game = *db.Game(time);
  const store::MemFileSystem::Image before = mem.Snapshot();
  const long writes = fault.Count(store::FaultFileSystem::Write);
  const size_t boxes = env.port.boxes.size();
  // `one` is deleted: its slot holds the store's free chain.
  for (int32_t n : {-1, 0, one, db.FileLen(FileKind::KV), 99}) {
    EXPECT_FALSE(db.Team(n).has_value()) << n;
    EXPECT_FALSE(db.StoreTeam(n, team)) << n;
  }
  for (int32_t n : {-1, 0, db.FileLen(FileKind::Klass), 99}) {
    EXPECT_FALSE(db.Klass(n).has_value()) << n;
    EXPECT_FALSE(db.StoreKlass(n, cls)) << n;
  }
  for (int32_t n : {-1, 0, db.FileLen(FileKind::Game), 99}) {
    EXPECT_FALSE(db.Game(n).has_value()) << n;
    EXPECT_FALSE(db.StoreGame(n, game)) << n;
  }
  // No write is done for any refused number, and no box is shown.
  EXPECT_EQ(fault.Count(store::FaultFileSystem::Write), writes);
  EXPECT_EQ(env.port.boxes.size(), boxes);  // no record there is no error of the store
  EXPECT_TRUE(db.CloseCompetition());
  // Nothing can be read or stored without an open competition.
  EXPECT_FALSE(db.Team(two).has_value());
  EXPECT_FALSE(db.StoreTeam(two, team));
  EXPECT_FALSE(db.Klass(klass).has_value());
  EXPECT_FALSE(db.Game(time).has_value());
  EXPECT_EQ(mem.Snapshot(), before);
}

// A result's count goes to the class and the competition on disk; the buffers stay the
// dialog's.
TEST_F(ByValue, ResultCountsStoreTheClassAndTheCompetition) {
  db.SetKlassDefaults();
  const KlassRec buffer = db.klass();
  const int16_t classBefore = db.Klass(klass)->gameCount();
  const int16_t infoBefore = db.info().gameCount();
  // ResultAdded lowers the class's matches left and the competition's by one; ResultRemoved raises
  // both again.
  ASSERT_TRUE(db.ResultAdded(klass));
  EXPECT_EQ(db.Klass(klass)->gameCount(), classBefore - 1);
  EXPECT_EQ(db.info().gameCount(), infoBefore - 1);
  EXPECT_EQ(db.klass(), buffer);
  ASSERT_TRUE(db.ResultRemoved(klass));
  EXPECT_EQ(db.Klass(klass)->gameCount(), classBefore);
  EXPECT_EQ(db.info().gameCount(), infoBefore);
  // The competition record on disk holds the count at once (read back over the buffer).
  ASSERT_TRUE(db.ResultAdded(klass));
  // Zeroing the buffer and reading competition 1 again shows the lowered count came from the file.
  db.info().setGameCount(0);
  ASSERT_EQ(db.ReadCompetition(kByNumber, "", 1), 1);
  EXPECT_EQ(db.info().gameCount(), infoBefore - 1);
  // A class that is not there counts nothing.
  EXPECT_FALSE(db.ResultAdded(99));
  EXPECT_EQ(db.info().gameCount(), infoBefore - 1);
}

TEST_F(ByValue, AFailedStoreIsTold) {
  KVRec team = *db.Team(two);
  team.setKlubb("Ny");
  const size_t boxes = env.port.boxes.size();
  fault.Clear();
  // Failing the first write makes the store fail; a box is shown and the stored club stays "Två".
  fault.FailNth(store::FaultFileSystem::Write, 1);
  EXPECT_FALSE(db.StoreTeam(two, team));
  EXPECT_GT(fault.Count(store::FaultFileSystem::Write), 0);  // the store was asked to write
  fault.Clear();
  EXPECT_GT(env.port.boxes.size(), boxes);
  EXPECT_EQ(cp1252ToUtf8(db.Team(two)->Klubb()), "Två");
}

TEST_F(Competition, OemTextsOnDiskAreShownConverted) {
  // The title is set with a byte outside ASCII; closing writes it, and the slot caption is
  // expected to read "Tallby möte".
  db.info().setTvl("Tallby m\x94te");  // as an old DOS installation wrote it
  EXPECT_TRUE(db.CloseCompetition());
  auto slots = db.RebuildCompetitionSlots();
  EXPECT_EQ(cp1252ToUtf8(slots[0].caption), "Tallby möte");
}

TEST_F(Competition, OldOemKeysAreDeletedToo) {
  const int32_t k = env.addClass("");
  int32_t ref = k;
  EXPECT_TRUE(db.FindKlass(kByNumber, "", ref));
  EXPECT_TRUE(db.DeleteKlass(kByNumber, "", k, false));
  // The key is stored with a non-ASCII byte in the name; the full delete must find and remove that
  // key too, so the walk ends empty.
  db.klass().setBet("Herr\x94");  // an OEM text, as an old installation stored it with its key
  ASSERT_TRUE(db.PutKlass(false));
  EXPECT_EQ(cp1252ToUtf8(db.klass().Bet()), "Herrö");
  EXPECT_TRUE(db.DeleteKlass(kByNumber, "", k, true));
  EXPECT_TRUE(Walk(db, FileKind::Klass).empty());
  EXPECT_TRUE(CheckCompetition(db).empty());
}

// Every write of adding or deleting a team may fail: a failed operation is reported and
// leaves the team file, its index and the counters as they were.
TEST(LeagueDbFaults, FailedTeamWritesChangeNothing) {
  // Adding a team, then deleting one, each rebuilt from scratch for each n, with the n-th write of
  // the operation failing.
  for (bool deleting : {false, true}) {
    for (long n = 1;; ++n) {
      store::MemFileSystem mem;
      store::FaultFileSystem fault(mem);
      LeagueEnv env(fault, "/data");
      env.start();
      env.createDataFiles();
      ASSERT_EQ(env.addCompetition("A"), 1);
      const int32_t k = env.addClass("Herr");
      env.addTeam(k, "Ett");
      const int32_t two = deleting ? env.addTeam(k, "Tva") : 0;
      const auto teamsBefore = Walk(env.db, FileKind::KV);
      const int16_t before = env.db.info().lagCount();
      const size_t boxes = env.port.boxes.size();

      fault.FailNth(store::FaultFileSystem::Write, n);
      const long writesBefore = fault.Count(store::FaultFileSystem::Write);
      const bool ok =
          deleting ? env.db.DeleteKV(kByNumber, "", two, true) : env.addTeam(k, "Ny") != 0;
      // The fault hit only if the operation made at least n writes; once it makes fewer, every
      // write has been tried, and the run must succeed.
      const bool hit = fault.Count(store::FaultFileSystem::Write) - writesBefore >= n;
      fault.Clear();
      if (!hit) {
        EXPECT_TRUE(ok);
        EXPECT_TRUE(CheckCompetition(env.db).empty());
        break;
      }
      EXPECT_GT(env.port.boxes.size(), boxes) << "write " << n << " failed silently";
      // A failed operation leaves the keys, the record count and the team count as before; one
      // that still succeeded needs only the box checked above.
      if (!ok) {
        EXPECT_EQ(Walk(env.db, FileKind::KV), teamsBefore) << n;
        EXPECT_EQ(env.db.UsedRecs(FileKind::KV), static_cast<int32_t>(teamsBefore.size())) << n;
        EXPECT_EQ(env.db.info().lagCount(), before) << n;
        EXPECT_TRUE(CheckCompetition(env.db).empty()) << n;
      }
      // Bounds the loop, so an operation that always reaches the failing write cannot run on
      // forever.
      ASSERT_LT(n, 100);
    }
  }
}

// ---------------------------------------------------------------- the competition dialog

TEST(CompetitionEditTest, NumberChecks) {
  LeagueEnv env;
  env.start();
  env.createDataFiles();
  ASSERT_EQ(env.addCompetition("A"), 1);
  struct Case {
    const char* omg;
    const char* avgift;
    bool close;
    CompetitionEdit::Field focus;
    int16_t rounds, fee;
  } cases[] = {
      {"", "  600", true, CompetitionEdit::Field::None, 0, 600},
      {"3", "0", true, CompetitionEdit::Field::None, 3, 0},
      {" 4", "9999", true, CompetitionEdit::Field::None, 4, 9999},
      {"x", "1", false, CompetitionEdit::Field::Omg, 0, 0},
      {"5", "1", false, CompetitionEdit::Field::Omg, 0, 0},
      {"-1", "1", false, CompetitionEdit::Field::Omg, 0, 0},
      {"2", "12a", false, CompetitionEdit::Field::Avgift, 2, 0},
      {"2", "99999", false, CompetitionEdit::Field::Avgift, 2, 0},
      {"2", "", true, CompetitionEdit::Field::None, 2, 0},
  };
  int i = 0;
  for (const auto& c : cases) {
    // Each case opens a new edit of competition 1, with the title field changed so the refusal's
    // effect on the buffer is visible.
    auto edit = CompetitionEdit::Begin(env.db, false);
    ASSERT_TRUE(edit);
    const std::string before = env.db.info().Arr();
    CompetitionForm f = edit->form();
    f.arr = "Arr" + std::to_string(++i);
    f.omg = c.omg;
    f.avgift = c.avgift;
    auto r = edit->Confirm(f);
    EXPECT_EQ(r.close, c.close) << c.omg << "/" << c.avgift;
    EXPECT_EQ(r.focus, c.focus) << c.omg << "/" << c.avgift;
    if (!r.close) {
      // Refused input leaves the dialog open, with the focus on the bad field: rounds over 4 or
      // below 0, or a fee with letters or over 9999.
      EXPECT_EQ(cp1252ToUtf8(r.status), "fel vid inmatning, endast numerer tillåtna");
      // The title is already in the buffer when the number is refused; Cancel then restores it.
      EXPECT_EQ(env.db.info().Arr(), f.arr);  // already taken into the buffer
      if (c.focus == CompetitionEdit::Field::Avgift) {
        // When the fee is refused the rounds, read first, are already taken.
        EXPECT_EQ(env.db.info().RoundCount(), c.rounds);
      }
      edit->Cancel();
      EXPECT_EQ(env.db.info().Arr(), before);
    } else {
      EXPECT_EQ(env.db.info().RoundCount(), c.rounds);
      // Accepted: leading spaces are read past and an empty fee stores 0.
      EXPECT_EQ(env.db.info().giroavg(), c.fee);
    }
  }
}

// The giro numbers pass the registers' modulus 10 check before anything is written.
TEST(CompetitionEditTest, GiroNumbersAreChecked) {
  LeagueEnv env;
  env.start();
  env.createDataFiles();
  ASSERT_EQ(env.addCompetition("A"), 1);
  struct Case {
    const char* postgiro;
    const char* bankgiro;
    CompetitionEdit::Field focus;  // None: accepted
  } const cases[] = {
      {"123456-6", "5050-1055", CompetitionEdit::Field::None},
      {"", "", CompetitionEdit::Field::None},
      {"123456-7", "5050-1055", CompetitionEdit::Field::Postgiro},
      {"123456-6", "5050-1056", CompetitionEdit::Field::Bankgiro},
      {"12 34 56-7", "", CompetitionEdit::Field::Postgiro},
      // Only the 32 stored characters count: the digit after them is cut away.
      {"000000000000000000000000000000001", "", CompetitionEdit::Field::None},
  };
  for (const auto& c : cases) {
    auto edit = CompetitionEdit::Begin(env.db, false);
    ASSERT_TRUE(edit);
    const InfoRec stored = env.db.info();
    CompetitionForm f = edit->form();
    f.postgiro = c.postgiro;
    f.bankgiro = c.bankgiro;
    f.betMottagare = "Ny mottagare";
    // A bad plusgiro or bankgiro number keeps the dialog open with the focus on that field, and
    // nothing is stored.
    const auto r = edit->Confirm(f);
    EXPECT_EQ(r.focus, c.focus) << c.postgiro << " / " << c.bankgiro;
    if (c.focus == CompetitionEdit::Field::None) {
      EXPECT_TRUE(r.close && r.stored) << c.postgiro << " / " << c.bankgiro;
      EXPECT_EQ(env.db.info().BetMottagare(), "Ny mottagare");
      continue;
    }
    EXPECT_FALSE(r.close);
    EXPECT_FALSE(r.stored);
    EXPECT_EQ(cp1252ToUtf8(r.status), "fel på gironummer");
    EXPECT_EQ(r.status, kGiroNumberError) << "the registers' text";
    edit->Cancel();
    // Nothing reached the file: the record read back is the one before the dialog.
    shell::MenuSelectCompetition(env.db, 1);
    EXPECT_EQ(env.db.info().PGiroNr(), stored.PGiroNr()) << c.postgiro;
    EXPECT_EQ(env.db.info().BGiroNr(), stored.BGiroNr()) << c.bankgiro;
    EXPECT_EQ(env.db.info().BetMottagare(), stored.BetMottagare());
  }
}

TEST(CompetitionEditTest, GiroButtons) {
  LeagueEnv env;
  env.start();
  env.createDataFiles();
  env.addCompetition("A");
  struct Case {
    Tgirotyp stored;
    bool pg, bg;
    bool clickPG, clickBG;  // what the user leaves checked
    Tgirotyp result;
  } cases[] = {
      {Tgirotyp::postgiro, true, false, true, false, Tgirotyp::plusgiro},
      {Tgirotyp::postgiro1, true, false, true, false, Tgirotyp::plusgiro},
      {Tgirotyp::bankgiro1, false, true, false, true, Tgirotyp::bankgiro},
      {Tgirotyp::plusgiro, true, false, false, true, Tgirotyp::bankgiro},
      {Tgirotyp::bankgiro1, false, true, false, false, Tgirotyp::bankgiro1},
  };
  for (const auto& c : cases) {
    // The stored giro kind decides which box starts checked: both postgiro kinds show PG,
    // bankgiro1 shows BG.
    env.db.info().setPgiromode(c.stored);
    auto edit = CompetitionEdit::Begin(env.db, false);
    CompetitionForm f = edit->form();
    EXPECT_EQ(f.usePG, c.pg);
    EXPECT_EQ(f.useBG, c.bg);
    f.usePG = c.clickPG;
    f.useBG = c.clickBG;
    ASSERT_TRUE(edit->Confirm(f).stored);
    // Leaving PG checked stores plusgiro and BG stores bankgiro; with neither, the stored
    // bankgiro1 stays.
    EXPECT_EQ(env.db.info().pgiromode(), c.result);
  }
  auto edit = CompetitionEdit::Begin(env.db, false);
  CompetitionForm f = edit->form();
  // A new competition's form starts with fee "  600", two rounds, the example plusgiro and the
  // default receiver.
  EXPECT_EQ(f.avgift, "  600");
  EXPECT_EQ(f.omg, "2");
  EXPECT_EQ(f.postgiro, kExamplePlusgiro);
  EXPECT_EQ(f.betMottagare, "Tallby-Korpen");
}

TEST(CompetitionEditTest, AddingAndCancelling) {
  LeagueEnv env;
  env.start();
  env.createDataFiles();
  env.addCompetition("A");
  env.addCompetition("B");
  shell::MenuSelectCompetition(env.db, 1);
  const int32_t k = env.addClass("Herr");
  (void)k;

  // "&ny" cancelled: the competition that was open comes back.
  auto edit = CompetitionEdit::Begin(env.db, true);
  ASSERT_TRUE(edit);
  EXPECT_FALSE(env.db.CompetitionOpen());
  EXPECT_EQ(env.db.info().Tvl(), "");
  TAdress a;
  a.lines[0] = "Anna";
  // Setting a contact during the add returns an empty text and is dropped by the Cancel.
  EXPECT_EQ(edit->setContact(2, a), "");
  edit->Cancel();
  EXPECT_TRUE(env.db.CompetitionOpen());
  EXPECT_EQ(env.db.CurrentCompetition(), 1);
  EXPECT_EQ(env.db.info().Tvl(), "A");
  EXPECT_EQ(Walk(env.db, FileKind::Klass), std::vector<std::string>{"Herr"});

  // "&ändra": contacts and texts are written; cancel restores the whole record.
  edit = CompetitionEdit::Begin(env.db, false);
  EXPECT_EQ(edit->setContact(2, a), "");
  CompetitionForm f = edit->form();
  f.tvl = ansi("Ändrad");
  f.typ = std::string(40, 't');
  f.attBetala = true;
  ASSERT_TRUE(edit->Confirm(f).stored);
  // The type field keeps 30 of the 40 characters given.
  EXPECT_EQ(env.db.info().Typ(), std::string(30, 't'));
  edit = CompetitionEdit::Begin(env.db, false);
  // Clearing the contact is written, but Cancel puts the whole record back, so "Anna" is read
  // again after the reselect.
  EXPECT_EQ(edit->setContact(2, TAdress{}), "");
  edit->Cancel();
  EXPECT_EQ(env.db.info().Kontakt(2).lines[0], "Anna");
  shell::MenuSelectCompetition(env.db, 2);
  shell::MenuSelectCompetition(env.db, 1);
  EXPECT_EQ(cp1252ToUtf8(env.db.info().Tvl()), "Ändrad");
  EXPECT_TRUE(env.db.info().girotom());
  EXPECT_EQ(env.db.info().Kontakt(2).lines[0], "Anna");
}

TEST(CompetitionEditTest, TenCompetitionsAtMost) {
  store::MemFileSystem mem;
  LeagueEnv env(mem, "/data");
  env.start();
  env.createDataFiles();
  for (int i = 1; i <= 10; ++i) ASSERT_EQ(env.addCompetition("T" + std::to_string(i)), i);
  env.messages.clearMyMsg();
  bool ran = false;
  // With ten competitions an add is refused before the callback runs, with a message and one beep.
  shell::InputInfo(env.db, env.messages, true, [&](bool) { return ran = true; });
  EXPECT_FALSE(ran);
  EXPECT_EQ(env.myMsg(), "Max antal tävlingar uppnått!");
  EXPECT_EQ(env.port.beeps, 1);
  // Begin refuses the add too, with its own longer text, and the open competition stays.
  EXPECT_FALSE(CompetitionEdit::Begin(env.db, true).has_value());
  EXPECT_EQ(env.myMsg(), "Max antal tävlingar uppnått, kan ej addera fler!");
  EXPECT_TRUE(env.db.CompetitionOpen()) << "the refused add leaves the open competition alone";
  // An edit (add false) is still allowed, and the callback runs.
  shell::InputInfo(env.db, env.messages, false, [&](bool add) { return ran = !add; });
  EXPECT_TRUE(ran);

  // After a deletion there is room again, in the freed slot.
  env.port.answers = {Answer::Yes};
  // Deleting competition 4 frees its slot, which the next add takes.
  shell::MenuDeleteCompetition(env.db, env.messages, 4);
  EXPECT_EQ(env.addCompetition("Ny"), 4);
}

}  // namespace
}  // namespace ligora::league
