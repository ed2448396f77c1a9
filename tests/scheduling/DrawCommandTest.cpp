// The command "spelfördela" on a league database: the counts and refusals before the dialog,
// the dialog's checks, the schedule file byte for byte, and what a failing file leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

#include "common/Cp1252.h"
#include "league/CompetitionEdit.h"
#include "league/LeagueEnv.h"
#include "scheduling/DrawCommand.h"
#include "scheduling/DrawSetup.h"
#include "scheduling/ScheduleFile.h"
#include "support/ScriptedUserPort.h"
#include "support/store/FaultFileSystem.h"
#include "support/store/MemFileSystem.h"

namespace ligora::scheduling {
namespace {

using test::LeagueEnv;

// Opens the fixture in binary mode so its CR LF pairs and CP1252 bytes reach the comparison
// unchanged. A fixture that cannot be opened yields an empty string, so the comparison fails
// instead of the test crashing.
std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(LIGORA_FIXTURES) + "/scheduling/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The dialog as a user fills it: the defaults, `edit` applied, then OK with its checks.
struct ScriptedDialog : DrawDialog {
  // Holds references to the fixture's messages and schedule files, so both must be built before
  // the dialog and must outlive it.
  ScriptedDialog(Messages& m, ScheduleFiles& f) : messages(m), files(f) {}
  // Records the settings before acting on a cancel, so a cancelled run still exposes what
  // initialisation computed. Otherwise it fills the form from the settings, applies `edit`, and
  // returns the verdict of the same check the real dialog's OK runs. A false return counts as the
  // dialog being refused.
  bool Run(DrawSettings& lrec) override {
    ++runs;
    shown = lrec;
    if (cancel) return false;
    DrawForm form = FormFromSettings(lrec);
    if (edit) edit(form);
    // `session` is a member, so an overwrite confirmation given in one `Run` holds for the next.
    // Tests set `session.lastConfirmedOut` so that an existing output file raises no question they
    // would have to script an answer for.
    const FormCheck check = CheckDrawForm(form, lrec, session, messages, files);
    // Keeps the check's message as UTF-8 so tests can compare it with plain string literals.
    error = cp1252ToUtf8(check.error);
    return check.ok;
  }
  Messages& messages;
  ScheduleFiles& files;
  std::function<void(DrawForm&)> edit;
  bool cancel = false;
  DrawSession session;
  DrawSettings shown;
  std::string error;
  int runs = 0;
};

// The optimiser's stopwatch: a second passes at every look.
struct TickingClock : Clock {
  LocalDateTime now() override { return {}; }
  // Adds a second before it returns, so successive calls yield 1000, 2000, 3000 ms. Any loop that
  // watches this clock sees time pass even though no real time does.
  int64_t steadyMillis() override { return millis += 1000; }
  int64_t millis = 0;
};

// Two separate in-memory file systems keep the league database apart from the output. A listing of
// "/out" then shows only the schedule file and anything a failed write left behind.
struct DrawCommandTest : ::testing::Test {
  TickingClock stopwatch;
  store::MemFileSystem storeFiles;  // the league database
  store::MemFileSystem outFiles;    // schedule and mask files
  // The data directory "/data" is also where the output file goes when no folder is remembered.
  LeagueEnv env{storeFiles, "/data"};
  league::LeagueDb& db = env.db;
  // Built after `env` because it borrows `env`'s messages, progress and clock. The dialog below
  // depends on it, so the order of these members matters.
  IxportScheduleFiles files{outFiles, env.messages, env.progress, env.clock};
  ScriptedDialog dialog{env.messages, files};
  // A fixed seed makes the draw repeat exactly, which is what lets the byte-for-byte fixture
  // comparisons pass.
  SeededRandom random{1};
  // Passed by reference to `Distribute`, which replaces it with the folder of the chosen output
  // file.
  std::string folder = "/out";

  // Every test starts from a stored competition with its two name fields set, so the file header
  // has text to print. `clearMyMsg` empties the status line so later checks see only the draw's
  // own message.
  void SetUp() override {
    env.start();
    env.createDataFiles();
    auto edit = league::CompetitionEdit::Begin(db, true);
    ASSERT_TRUE(edit);
    league::CompetitionForm f = edit->form();
    f.arr = ansi("Korpen Tallby");
    f.tvl = ansi("Höstserien");
    ASSERT_TRUE(edit->Confirm(f).stored);
    env.messages.clearMyMsg();
  }
  // A class of `teams` teams (numbered in the order added).
  int32_t Class(const char* name, int teams, int rounds) {
    // Teams are named after their class with a running suffix: `Class("Herrar", 4, 1)` adds
    // Herrar1 to Herrar4.
    const int32_t c = env.addClass(name, rounds);
    for (int k = 0; k < teams; ++k) env.addTeam(c, name + std::to_string(k + 1));
    return c;
  }
  void PlayTime(const char* dateTid, const char* chief = "") {
    env.addPlayTime(dateTid);
    // `addPlayTime` leaves the new record current, so the leader is set on that record and then
    // stored. Without `UpdateGame` the leader would never reach the database.
    db.game().setChief(ansi(chief));
    ASSERT_TRUE(db.UpdateGame());
  }
  // By default the fixture's files and seed are used; a test can pass other file routing, such as
  // a faulty or real file system, or a fresh seed. Boxes and the status line are cleared first, so
  // what a test inspects belongs to this run alone.
  DrawOutcome Run(ScheduleFiles* through = nullptr, Random* seeded = nullptr) {
    DrawContext ctx{db,
                    env.messages,
                    env.progress,
                    env.clock,
                    seeded ? *seeded : random,
                    through ? *through : files};
    // Gives the draw the ticking stopwatch instead of `env.clock`.
    ctx.stopwatch = &stopwatch;
    env.port.boxes.clear();
    env.messages.clearMyMsg();
    return Distribute(ctx, dialog, folder);
  }
  std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    // Box texts are stored in CP1252 and converted to UTF-8 for comparison.
    for (const auto& b : env.port.boxes) out.push_back(cp1252ToUtf8(b.text));
    return out;
  }
};

TEST_F(DrawCommandTest, WritesTheScheduleFileByteForByte) {
  // Four teams in one round make 6 matches, and each team plays 3 of them. With one match a team
  // per date, each of the two dates holds 2 matches. So 4 matches are placed and 2 wait in one
  // placeholder, giving 3 play times in all.
  Class("Herrar", 4, 1);
  PlayTime("2024-09-02 19:00", "Anna Öberg");
  PlayTime("2024-09-09 19:00");
  const DrawOutcome r = Run();
  ASSERT_TRUE(r.written) << ::testing::PrintToString(Boxes());
  EXPECT_EQ(outFiles.Contents("/out/SPELDAG.LOT"), Fixture("speldag_fyra_lag.lot"));
  EXPECT_EQ(r.counts.playTimes, 3);
  EXPECT_EQ(r.counts.placeholders, 1);
  EXPECT_EQ(r.counts.placeholderMatches, 2);
  EXPECT_EQ(env.myMsg(), "Lottningsarbete tid (mmm:ss)   0:00");
  EXPECT_TRUE(Boxes().empty());
  // A folder without a trailing slash is kept unchanged.
  EXPECT_EQ(folder, "/out");

  // The progress window names the file and the stages.
  std::vector<std::string> shown;
  // Progress texts are collected from every bar, and the order of the stages is not checked.
  for (const auto& [bar, text] : env.port.progressBars) shown.push_back(cp1252ToUtf8(text));
  for (const char* line :
       {"Initierar variabler!", "Antal 1 [1]", "Spelfördelar till \"/out/SPELDAG.LOT\"",
        "Klasser antal:  1 [  1]", "Sprider klassernas matcher",
        "Fördelar matcherna på speltiderna", "Försöker fixa ändrtider"})
    EXPECT_NE(std::find(shown.begin(), shown.end(), line), shown.end()) << line;
}

TEST_F(DrawCommandTest, ListsTheUnplacedMatchesOnlyWhenAskedAndWritesTheSameFile) {
  Class("Herrar", 4, 1);
  PlayTime("2024-09-02 19:00", "Anna Öberg");
  PlayTime("2024-09-09 19:00");
  // A competition that keeps lower-case names: the list shows them as the reports print them.
  db.info().setGemen(true);
  // The competition is stored with lower-case names kept, and team record 1 then gets the club
  // "tallby if". The expected reason text shows that club, in the casing the reports use, in place
  // of the team's own name.
  ASSERT_TRUE(db.SaveCompetition(1));
  int32_t r = 1;
  ASSERT_TRUE(db.FindKV(league::kByNumber, "", r));
  db.kv().setKlubb("tallby if");
  ASSERT_TRUE(db.UpdateKV());

  // Without `listUnplaced` the outcome carries no list at all, not even an empty one.
  EXPECT_FALSE(Run().unplaced);
  // The seed is reset so that the second run repeats the first draw. Its file must then equal the
  // fixture, showing that asking for the list leaves the written schedule unchanged.
  random = SeededRandom{1};
  dialog.edit = [](DrawForm& f) { f.listUnplaced = true; };
  const DrawOutcome outcome = Run();
  ASSERT_TRUE(outcome.written);
  EXPECT_EQ(outFiles.Contents("/out/SPELDAG.LOT"), Fixture("speldag_fyra_lag.lot"));
  ASSERT_TRUE(outcome.unplaced);
  std::vector<std::string> lines;
  for (const UnplacedMatch& m : *outcome.unplaced)
    lines.push_back(cp1252ToUtf8(m.className + " " + m.playTime + ": " + ReasonText(m)));
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Herrar Ändrtid003: Lag 1 Tallby IF och lag 4 Herrar4 har inget ledigt "
                       "datum kvar",
                       "Herrar Ändrtid003: Lag 2 Herrar2 och lag 3 Herrar3 har inget ledigt datum "
                       "kvar"}));
}

TEST_F(DrawCommandTest, TeamsArePairedInTheOrderOfTheirNumbers) {
  // Three teams make 3 matches, one at each pairing position.
  Class("Herrar", 3, 1);
  // The teams' numbers 1, 2, 3 become 30, 10, 20: the pairing positions follow the numbers.
  for (auto [rec, number] : {std::pair{1, 30}, {2, 10}, {3, 20}}) {
    int32_t r = rec;
    ASSERT_TRUE(db.FindKV(league::kByNumber, "", r));
    db.kv().setISNr(static_cast<int16_t>(number));
    ASSERT_TRUE(db.UpdateKV());
  }
  PlayTime("2024-09-02 19:00");
  // Refinement is turned off, so the file shows the plain placement. The first match fills the
  // only real play time, and each later one gets its own placeholder, numbered 002 and 003 after
  // that play time's place 001.
  dialog.edit = [](DrawForm& f) { f.refineSteps = "0"; };
  ASSERT_TRUE(Run().written);
  const std::string file = outFiles.Contents("/out/SPELDAG.LOT");
  // n = 3: 1-2, 1-3, 2-3 in positions; one play time of 3 matches, one match a date.
  EXPECT_NE(file.find("2024-09-02 19:00,\r\n*!10-20,\r\n" + ansi("Ändrtid002,Ändraledare002") +
                      "\r\n*!10-30,\r\n" + ansi("Ändrtid003,Ändraledare003") + "\r\n*!20-30,\r\n"),
            std::string::npos)
      << file;
}

TEST_F(DrawCommandTest, InitialisationCountsTheCompetition) {
  Class("Herrar", 4, 2);  // 12 matches
  Class("Damer", 3, 1);   // 3
  dialog.cancel = true;
  for (const char* d :
       {"2024-09-02 19:00", "2024-09-03 19:00", "2024-09-04 19:00", "2024-09-05 19:00"})
    PlayTime(d);
  // The trailing slash of the folder must not double up in the output path, and it is dropped from
  // the folder that is remembered.
  folder = "/exports/";
  Run();
  const DrawSettings& s = dialog.shown;
  EXPECT_EQ(s.classCount, 2);
  EXPECT_EQ(s.teamCount, 7);
  EXPECT_EQ(s.gameCount, 15);
  EXPECT_EQ(s.registeredTimes, 4);
  EXPECT_EQ(s.timeCount, 4);
  EXPECT_EQ(s.gamesPerTime, 4);  // 15 / 4 rounded up
  EXPECT_EQ(s.outFile, "/exports/SPELDAG.LOT");
  // No mask file is proposed by default.
  EXPECT_EQ(s.maskFile, "");
  EXPECT_EQ((std::array{s.roundOrder, s.homeAway, s.onePerDate, s.refineSteps}),
            (std::array{1, 1, 1, 2}));
  EXPECT_EQ((std::array{s.maxClasses, s.maxTeams, s.maxTimes, s.maxGamesPerTime}),
            (std::array{10, 160, 4800, 16}));
  // Class entries are indexed from 1, matching the class numbers.
  EXPECT_EQ(s.classes[1].games + s.classes[2].games, 15);
  // Cancelled: nothing written; the folder of the output is remembered.
  EXPECT_FALSE(outFiles.Exists("/exports/SPELDAG.LOT"));
  EXPECT_EQ(folder, "/exports");
}

// After an import the placeholders of the file are play-time records ("Ändrtid003"). A new
// draw neither counts them nor fills them as play times: its own placeholders follow the real
// play times, as in the first draw.
TEST_F(DrawCommandTest, ASecondDrawLeavesTheImportedPlaceholdersOut) {
  Class("Herrar", 4, 1);  // 6 matches, a team plays once a date: 2 a date
  // Two records are real dates and two carry placeholder names left by an import. Only the real
  // dates count as registered play times.
  PlayTime("2024-09-02 19:00");
  PlayTime("2024-09-09 19:00");
  PlayTime("\xC4ndrtid003");
  PlayTime("\xC4ndrtid004");
  // Two matches a play time fills each real date with the 2 matches that four teams can play on
  // it.
  dialog.edit = [](DrawForm& f) { f.gamesPerTime = "2"; };
  const DrawOutcome r = Run();
  ASSERT_TRUE(r.written) << ::testing::PrintToString(Boxes());
  EXPECT_EQ(dialog.shown.registeredTimes, 2);
  EXPECT_EQ(dialog.shown.timeCount, 2);
  EXPECT_EQ(r.counts.matches, 6);
  EXPECT_GE(r.counts.placeholderMatches, 2);  // 2 dates hold 4 of the 6
  EXPECT_EQ(r.counts.playTimes - r.counts.placeholders, 2);
  // In the file every "Ändrtid" line is a placeholder of this draw, with its own leader.
  const std::string file = outFiles.Contents("/out/SPELDAG.LOT");
  // Steps one byte past each hit, so every occurrence of the placeholder prefix is visited once.
  for (size_t at = file.find("\xC4ndrtid"); at != std::string::npos;
       at = file.find("\xC4ndrtid", at + 1)) {
    // The three digits that follow the prefix, which must repeat in the leader field of the same
    // line.
    const std::string number = file.substr(at + 7, 3);
    EXPECT_EQ(file.substr(at, file.find("\r\n", at) - at),
              "\xC4ndrtid" + number + ",\xC4ndraledare" + number)
        << file;
  }
}

TEST(AfterDraw, TheBoxSaysBothNumbersAndOffersTheImport) {
  struct Case {
    // Initialised positionally. The first line's count of placed matches is the third value minus
    // the fourth, and the count waiting is the fourth: 40 − 2 gives 38 and 2, and 1 − 0 gives the
    // singular "1 match".
    Draw::Counts counts;
    const char* first;  // the first line (UTF-8)
  } const cases[] = {
      {{12, 2, 40, 2}, "38 matcher fick en speltid, 2 väntar i ändrtider (\"Ändrtid…\")."},
      {{3, 0, 1, 0}, "1 match fick en speltid, 0 väntar i ändrtider (\"Ändrtid…\")."},
      {{5, 5, 7, 7}, "0 matcher fick en speltid, 7 väntar i ändrtider (\"Ändrtid…\")."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        cp1252ToUtf8(AfterDrawText(c.counts)),
        std::string(c.first) + "\nSpeltiderna visar matcherna först när filen är importerad.");
  }

  // A scripted port stands in for the user, answering questions from the `answers` queue in order.
  test::ScriptedUserPort port;
  DrawOutcome outcome;
  outcome.counts = cases[0].counts;
  outcome.outFile = "/ut/SPELDAG.LOT";
  // An unwritten outcome returns false without showing any box.
  EXPECT_FALSE(OfferImport(port, outcome));  // not written: nothing to offer
  EXPECT_TRUE(port.boxes.empty());
  outcome.written = true;
  // The two queued answers are consumed one per call. Yes makes `OfferImport` return true and No
  // makes it return false, and both calls show the question.
  port.answers = {Answer::Yes, Answer::No};
  EXPECT_TRUE(OfferImport(port, outcome));
  EXPECT_FALSE(OfferImport(port, outcome));
  ASSERT_EQ(port.boxes.size(), 2u);
  EXPECT_EQ(port.boxes[0].kind, BoxKind::Question);
  EXPECT_EQ(cp1252ToUtf8(port.boxes[0].caption), "spelfördelning");
  // The question repeats the after-draw text, then names the file, then asks.
  EXPECT_EQ(cp1252ToUtf8(port.boxes[0].text),
            std::string(cases[0].first) +
                "\nSpeltiderna visar matcherna först när filen är importerad.\n\n"
                "Filen: \"/ut/SPELDAG.LOT\"\n\nImportera filen nu?");
}

TEST_F(DrawCommandTest, WithoutPlayTimesEveryMatchHasAPlayTimeOfItsOwn) {
  // With no play times registered, the proposed play-time count equals the match count, here 6 for
  // four teams. That leaves one match a play time.
  Class("Herrar", 4, 1);
  dialog.cancel = true;
  // An empty folder sends the proposed output file to the data directory.
  folder.clear();  // none remembered: the data directory
  Run();
  EXPECT_EQ(dialog.shown.timeCount, 6);
  EXPECT_EQ(dialog.shown.gamesPerTime, 1);
  EXPECT_EQ(dialog.shown.outFile, "/data/SPELDAG.LOT");
}

// Two teams meet once a round, so the match count equals `rounds`: 0 gives no match and 4801 gives
// 4801.
void ClassOfTwo(LeagueEnv& e, const std::string& name, int rounds) {
  const int32_t c = e.addClass(name, rounds);
  e.addTeam(c, "Alfa");
  e.addTeam(c, "Beta");
}

// Each case builds a fresh league in its own file system. Every refusal must come before the
// dialog opens, so `runs` stays at 0, and exactly one box may be shown, carrying the shared
// suffix.
TEST(DrawInit, RefusesWithOneBoxAndNoDialog) {
  struct Case {
    const char* name;
    std::function<void(LeagueEnv&)> build;
    const char* box;
  } const cases[] = {
      {"no team", [](LeagueEnv& e) { e.addClass("Herrar"); }, "Inga deltagande lag finns"},
      {"no class",
       [](LeagueEnv& e) {
         // A class removed behind the register's back leaves its team without one.
         int32_t c = e.addClass("Herrar");
         e.addTeam(c, "Alfa");
         ASSERT_TRUE(e.db.FindKlass(league::kByNumber, "", c));
         // The class's team count is zeroed and stored before the class record is deleted. The
         // team added above stays behind with no class.
         e.db.klass().setLagCount(0);
         ASSERT_TRUE(e.db.UpdateKlass());
         ASSERT_TRUE(e.db.DeleteKlass(league::kByNumber, "", c, true));
       },
       "Inga klasser finns"},
      {"no match", [](LeagueEnv& e) { ClassOfTwo(e, "Herrar", 0); }, "Antal matcher mindre än en"},
      {"17 teams",
       [](LeagueEnv& e) {
         // Seventeen teams in one class, one more than the limit shown in the box. Identical team
         // names do not matter to this check.
         const int32_t c = e.addClass("Herrar", 1);
         for (int k = 0; k < 17; ++k) e.addTeam(c, "Lag");
       },
       "maxantalet  17 [ 16] i klassen \"Herrar\" överskridet"},
      {"11 classes",
       [](LeagueEnv& e) {
         // Eleven classes of one match each, one more than the limit of ten.
         for (int k = 0; k < 11; ++k) ClassOfTwo(e, "Klass" + std::to_string(k), 1);
       },
       "maxantalet  11 [ 10] klasser överskridet"},
      {"more than 4800 matches", [](LeagueEnv& e) { ClassOfTwo(e, "Herrar", 4801); },
       "maxantalet 4801 [4800] matcher överskridet"},
  };
  for (const Case& c : cases) {
    store::MemFileSystem fs;
    LeagueEnv env(fs, "/data");
    env.start();
    env.createDataFiles();
    // The first competition stored gets number 1.
    ASSERT_EQ(env.addCompetition("Korpen"), 1);
    c.build(env);
    IxportScheduleFiles files(fs, env.messages, env.progress, env.clock);
    ScriptedDialog dialog(env.messages, files);
    SeededRandom random(1);
    // No stopwatch is set, since every case ends before any placement work.
    DrawContext ctx{env.db, env.messages, env.progress, env.clock, random, files};
    std::string folder = "/data";
    env.port.boxes.clear();
    EXPECT_FALSE(Distribute(ctx, dialog, folder).written) << c.name;
    EXPECT_EQ(dialog.runs, 0) << c.name;
    ASSERT_EQ(env.port.boxes.size(), 1u) << c.name;
    EXPECT_EQ(env.port.lastBoxUtf8(), std::string(c.box) + ". Ingen spelfördelning möjlig!")
        << c.name;
  }
}

// Worked cases: 45 games over 4 times gives ceil(45/4) = 12 a time. Asking 16 a time gives
// ceil(45/16) = 3 times, then ceil(45/3) = 15 a time. For 4320 games in 1 time, the cap of 16 a
// time forces 4320/16 = 270 times. A time count above the game count falls back to one game a
// time. A games-per-time value of 0 is treated like 1.
TEST(DrawDialog, PlayTimesAndMatchesPerPlayTimeFollowEachOther) {
  struct Case {
    int32_t games;
    bool fromTimes;  // Edit8 changed, else Edit10
    int32_t value;
    TimesAndGames expected;
  } const cases[] = {
      {45, true, 4, {4, 12}},        {45, false, 16, {3, 15}}, {45, true, 45, {45, 1}},
      {4320, true, 1, {270, 16}},  // 4320 in one play time: 16 is the most a play time holds
      {4320, true, 9999, {4320, 1}}, {1, false, 16, {1, 1}},   {45, false, 0, {45, 1}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.fromTimes ? CoupleFromTimes(c.games, c.value) : CoupleFromGames(c.games, c.value),
              c.expected)
        << c.games << (c.fromTimes ? " times " : " games ") << c.value;
}

// The cases run from several failures down to none. When several fields are wrong, the first
// listed error wins: too many matches a time beats too many times, which beats an empty file name.
// Every refusal beeps exactly once, while success beeps not at all and leaves the error empty with
// no focus.
TEST(DrawDialog, OkChecksInOrderWithFocusAndBeep) {
  struct Case {
    std::function<void(DrawForm&)> edit;
    const char* error;
    DrawControl focus;
  } const cases[] = {
      {[](DrawForm& f) { f.gamesPerTime = "17", f.timeCount = "9999", f.outFile = ""; },
       "Antal matcher per speltid är för stort. Flera speltider!", DrawControl::Edit8},
      {[](DrawForm& f) { f.timeCount = "4801", f.outFile = ""; },
       "Antal speltider är för stort. Minska matcher/speltid", DrawControl::Edit10},
      {[](DrawForm& f) { f.gamesPerTime = "0"; }, "Antal matcher per speltid måste vara minst 1.",
       DrawControl::Edit10},
      {[](DrawForm& f) { f.gamesPerTime = "x"; }, "Antal matcher per speltid måste vara minst 1.",
       DrawControl::Edit10},
      {[](DrawForm& f) { f.timeCount = ""; }, "Antal speltider måste vara minst 1.",
       DrawControl::Edit8},
      {[](DrawForm& f) { f.outFile = ""; }, "Filnamn för import/exportfil måste anges.",
       DrawControl::BnUtfil},
      {[](DrawForm&) {}, "", DrawControl::None},
  };
  store::MemFileSystem fs;
  test::ScriptedUserPort port;
  Messages messages(port);
  Progress progress(messages);
  FixedClock clock{LocalDateTime{2024, 4, 16, 19, 30, 5, 2}};
  IxportScheduleFiles files(fs, messages, progress, clock);
  for (const Case& c : cases) {
    // The baseline settings pass every check: 10 times of 5 is within the limits, and the output
    // file does not exist in `fs`, so no overwrite question arises.
    DrawSettings lrec;
    lrec.timeCount = 10;
    lrec.gamesPerTime = 5;
    lrec.refineSteps = 2;
    lrec.outFile = "/out/SPELDAG.LOT";
    DrawForm form = FormFromSettings(lrec);
    c.edit(form);
    DrawSession session;
    const int beeps = port.beeps;
    // `session` is new for each case, so no earlier confirmation affects the outcome.
    const FormCheck check = CheckDrawForm(form, lrec, session, messages, files);
    EXPECT_EQ(check.ok, c.focus == DrawControl::None) << c.error;
    EXPECT_EQ(cp1252ToUtf8(check.error), c.error);
    EXPECT_EQ(check.focus, c.focus) << c.error;
    EXPECT_EQ(port.beeps - beeps, check.ok ? 0 : 1) << c.error;
  }
}

TEST(DrawDialog, TheOverwriteQuestionIsAskedOncePerName) {
  store::MemFileSystem fs;
  // Both names exist before the dialog, so choosing either of them can raise the overwrite
  // question.
  fs.SetContents("/out/SPELDAG.LOT", "gammal");
  fs.SetContents("/out/B.LOT", "gammal");
  test::ScriptedUserPort port;
  Messages messages(port);
  Progress progress(messages);
  FixedClock clock{LocalDateTime{2024, 4, 16, 19, 30, 5, 2}};
  IxportScheduleFiles files(fs, messages, progress, clock);
  DrawSession session;
  // Queues the scripted answer only when a question is expected. It returns whether OK passed and
  // how many boxes this single check showed, and a refusal must carry the rename message.
  auto ok = [&](const char* out, std::optional<Answer> answer) {
    port.boxes.clear();
    if (answer) port.answers.push_back(*answer);
    DrawSettings lrec;
    // One time of one game keeps every other check satisfied, so only the file name decides the
    // outcome.
    lrec.timeCount = lrec.gamesPerTime = 1;
    DrawForm form = FormFromSettings(lrec);
    form.outFile = out;
    const FormCheck check = CheckDrawForm(form, lrec, session, messages, files);
    if (!check.ok) {
      EXPECT_EQ(cp1252ToUtf8(check.error), "Ändra filnamnet för import/exportfil.");
    }
    return std::pair{check.ok, port.boxes.size()};
  };
  // Answering No refuses OK and records no confirmation, so the next check of the same name asks
  // again.
  EXPECT_EQ(ok("/out/SPELDAG.LOT", Answer::No), std::pair(false, size_t{1}));
  EXPECT_EQ(ok("/out/SPELDAG.LOT", Answer::Yes), std::pair(true, size_t{1}));
  EXPECT_EQ(cp1252ToUtf8(port.boxes.at(0).text), "Filnamnet existerar redan. Skriva över");
  EXPECT_EQ(ok("/out/SPELDAG.LOT", std::nullopt), std::pair(true, size_t{0}));  // confirmed already
  EXPECT_EQ(ok("/out/NY.LOT", std::nullopt), std::pair(true, size_t{0}));       // does not exist
  // Confirming another existing name replaces the remembered one, which is why the original name
  // is asked about again afterwards.
  EXPECT_EQ(ok("/out/B.LOT", Answer::Yes), std::pair(true, size_t{1}));
  EXPECT_EQ(ok("/out/SPELDAG.LOT", Answer::Yes),
            std::pair(true, size_t{1}));  // another name came between
}

TEST_F(DrawCommandTest, AFileThatCannotBeCreatedStopsTheDrawBeforeItBegins) {
  Class("Herrar", 4, 1);
  // The "saknas" directory is never created inside the temporary directory, so the real file
  // system cannot create the file there.
  test::TempDir tmp;
  IxportScheduleFiles real(store::RealFileSystem(), env.messages, env.progress, env.clock);
  const std::string out = tmp.str() + "/saknas/SPELDAG.LOT";
  dialog.edit = [&](DrawForm& f) { f.outFile = out; };
  EXPECT_FALSE(Run(&real).written);
  EXPECT_EQ(Boxes(),
            std::vector<std::string>{"Kan inte öppna filen \"" + out + "\" för skrivning"});
  // No draw-time message means the draw never started; the failed open stopped the command first.
  EXPECT_EQ(env.myMsg().find("Lottningsarbete"), std::string::npos);  // nothing was drawn
}

TEST_F(DrawCommandTest, AFailedWriteKeepsTheOldFileAndSaysSo) {
  Class("Herrar", 4, 1);
  PlayTime("2024-09-02 19:00");
  // Each pass makes the first write, or the first sync, of the output fail. The old contents are
  // put back at the start of each pass.
  for (auto op : {store::FaultFileSystem::Write, store::FaultFileSystem::Sync}) {
    outFiles.SetContents("/out/SPELDAG.LOT", "den gamla lottningen\r\n");
    store::FaultFileSystem faulty(outFiles);
    IxportScheduleFiles through(faulty, env.messages, env.progress, env.clock);
    faulty.FailNth(op, 1);
    // Confirming the name in advance keeps the overwrite question, which has no scripted answer,
    // from appearing.
    dialog.session.lastConfirmedOut = "/out/SPELDAG.LOT";
    EXPECT_FALSE(Run(&through).written);
    // Both kinds of fault end in the same closing-error box.
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Fel vid stänging av filen \"/out/SPELDAG.LOT\""});
    EXPECT_EQ(outFiles.Contents("/out/SPELDAG.LOT"), "den gamla lottningen\r\n");
    std::vector<std::string> names;
    outFiles.List("/out", names);
    // The listing must show only the original name, so whatever the failed write created has been
    // removed.
    EXPECT_EQ(names, std::vector<std::string>{"SPELDAG.LOT"}) << "no temporary left";
  }
}

TEST_F(DrawCommandTest, AvbrytBetweenStagesWritesNothing) {
  Class("Herrar", 4, 1);
  Class("Damer", 4, 1);
  PlayTime("2024-09-02 19:00");
  outFiles.SetContents("/out/SPELDAG.LOT", "den gamla lottningen\r\n");
  dialog.session.lastConfirmedOut = "/out/SPELDAG.LOT";
  // The user aborts at the first, second, third or fourth poll, and each of them must leave the
  // old file and the same status message. The name was confirmed once beforehand and stays
  // confirmed across these runs.
  for (int polls : {0, 1, 2, 3}) {
    env.port.abortAfterPolls = polls;
    EXPECT_FALSE(Run().written) << polls;
    std::vector<std::string> names;
    outFiles.List("/out", names);
    EXPECT_EQ(names, std::vector<std::string>{"SPELDAG.LOT"}) << polls;  // no temporary left
    EXPECT_EQ(outFiles.Contents("/out/SPELDAG.LOT"), "den gamla lottningen\r\n") << polls;
    EXPECT_EQ(env.myMsg(), "Spelfördelningen avbröts. Ingen fil skriven.") << polls;
  }
}

TEST_F(DrawCommandTest, TheMaskIsReadFromItsFileAndCopiedIntoTheTrailer) {
  Class("Herrar", 2, 1);
  PlayTime("2016-09-05 19:00");
  PlayTime("2016-10-03 19:00");
  // The mask's heading line is followed by one rule that forbids team 1 on every September 2016
  // date. Its only match must then go to the October date.
  outFiles.SetContents("/out/lag.msk", "lagnummer,datum\r\n1,2016-09-??\r\n");
  for (const char* mask : {"/out/lag.msk", "/out/saknas.msk"}) {
    // Captures the loop variable by reference, which is sound because `Run` finishes within the
    // same pass.
    dialog.edit = [&](DrawForm& f) { f.maskFile = mask; };
    dialog.session.lastConfirmedOut = "/out/SPELDAG.LOT";
    // A mask file that does not exist does not stop the draw. The schedule is then written without
    // the moved match and without the mask trailer.
    ASSERT_TRUE(Run().written);
    const std::string file = outFiles.Contents("/out/SPELDAG.LOT");
    const bool used = std::string(mask) == "/out/lag.msk";
    EXPECT_EQ(file.find("2016-10-03 19:00,\r\n*!1-2,") != std::string::npos, used) << file;
    EXPECT_EQ(file.find("; lagens ej spelbara speltillf\xE4llen\r\n; lagnummer,datum\r\n; "
                        "1,2016-09-??\r\n\r\n") != std::string::npos,
              used)
        << file;
  }
}

TEST_F(DrawCommandTest, TheOptimisedFileSaysSoInOneMoreTrailerLine) {
  Class("Herrar", 4, 1);
  PlayTime("2024-09-02 19:00", "Anna Öberg");
  PlayTime("2024-09-09 19:00");
  dialog.edit = [](DrawForm& f) { f.optimise = true; };
  const DrawOutcome r = Run();
  ASSERT_TRUE(r.written) << ::testing::PrintToString(Boxes());
  // Two dates for three matches a team: two must wait whatever the placement, as drawn.
  const std::string plain = Fixture("speldag_fyra_lag.lot");
  // The fixture's final empty line is cut off, one trailer line is added, and the empty last line
  // is put back. Everything else in the file must be unchanged by optimising.
  EXPECT_EQ(outFiles.Contents("/out/SPELDAG.LOT"),
            plain.substr(0, plain.size() - 2) +
                "; optimerad placering: 2 matcher i \xE4ndrtider\r\n\r\n");
  ASSERT_TRUE(r.optimised);
  // Here the plain placement already reaches the bound of 2, so optimising has nothing to gain.
  EXPECT_EQ((std::array{r.optimised->before, r.optimised->after, r.optimised->lowerBound}),
            (std::array{2, 2, 2}));
}

TEST_F(DrawCommandTest, AvbrytWhileOptimisingKeepsTheBestAndWritesIt) {
  // 40 matches, 5 dates of 2 play times of 4: a class of five plays at most 2 matches a date,
  // so 20 wait, while the cheap bound says 15; the stopwatch ends the search at 10 s.
  Class("Herrar", 5, 2);
  Class("Damer", 5, 2);
  for (const char* date : {"2024-09-02", "2024-09-09", "2024-09-16", "2024-09-23", "2024-09-30"})
    for (const char* time : {" 18:00", " 19:00"}) PlayTime((std::string(date) + time).c_str());
  dialog.edit = [](DrawForm& f) { f.optimise = true; };
  dialog.session.lastConfirmedOut = "/out/SPELDAG.LOT";
  const std::string file = "/out/SPELDAG.LOT";
  // Builds the optimised trailer line together with the empty last line, so `endsWith` checks the
  // very end of the file.
  auto trailer = [&](int left) {
    return "; optimerad placering: " + std::to_string(left) + " matcher i \xE4ndrtider\r\n\r\n";
  };
  auto endsWith = [](const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
  };

  // The first run is never aborted and sets the reference figures. The optimiser reaches 20 but
  // cannot prove it best, because the bound is only 15.
  SeededRandom first{1};
  DrawOutcome r = Run(nullptr, &first);
  ASSERT_TRUE(r.written && r.optimised);
  // The waiting count of the plain draw from this seed. The aborted runs below reuse the same
  // seed, so they reproduce it.
  const int32_t plain = r.optimised->before;
  EXPECT_GE(plain, 20);
  EXPECT_EQ(r.optimised->after, 20);
  EXPECT_EQ(r.optimised->lowerBound, 15);
  EXPECT_FALSE(r.optimised->cancelled);
  EXPECT_TRUE(endsWith(outFiles.Contents(file), trailer(20)));

  // Polls: four stages, then the optimiser's first report. "avbryt" before the optimiser
  // writes nothing; in it, the best found so far is written.
  for (const int polls : {3, 4}) {
    // A fresh generator with the same seed makes each aborted run draw exactly the same plain
    // placement as the first.
    SeededRandom same{1};
    outFiles.SetContents(file, "den gamla lottningen\r\n");
    env.port.abortAfterPolls = polls;
    r = Run(nullptr, &same);
    EXPECT_EQ(r.written, polls == 4) << polls;
    if (polls == 3) {
      EXPECT_EQ(outFiles.Contents(file), "den gamla lottningen\r\n");
      EXPECT_EQ(env.myMsg(), "Spelfördelningen avbröts. Ingen fil skriven.");
    } else {
      ASSERT_TRUE(r.optimised);
      EXPECT_TRUE(r.optimised->cancelled);
      // An abort at the optimiser's first report leaves no improvement found, so the plain count
      // is what gets written and reported.
      EXPECT_EQ(r.optimised->after, plain);
      EXPECT_EQ(r.counts.placeholderMatches, plain);
      EXPECT_TRUE(endsWith(outFiles.Contents(file), trailer(plain))) << outFiles.Contents(file);
      EXPECT_EQ(env.myMsg(), "Lottningsarbete tid (mmm:ss)   0:00");
    }
  }
  // The window showed the stage and the best count.
  std::vector<std::string> shown;
  // `Run` clears boxes but not progress bars, so these texts come from all three runs.
  for (const auto& [bar, text] : env.port.progressBars) shown.push_back(cp1252ToUtf8(text));
  for (const std::string& line :
       {std::string("Optimerar placeringen"),
        "bästa hittills: " + std::to_string(plain) + " matcher i ändrtider (minst 15)"})
    EXPECT_NE(std::find(shown.begin(), shown.end(), line), shown.end()) << line;
}

// The match mover asks about the mask of the schedule written last, and of no other.
TEST(AfterDraw, TheMaskOfTheLastWrittenDrawIsRemembered) {
  DrawSession session;
  DrawOutcome masked;
  masked.written = true;
  masked.maskFile = "/ut/hall.msk";
  // A written outcome carrying a mask makes that mask the one remembered.
  RememberDraw(session, masked);
  EXPECT_EQ(session.lastMaskFile, "/ut/hall.msk");
  DrawOutcome cancelled;  // wrote nothing: the schedule of the mask still stands
  RememberDraw(session, cancelled);
  EXPECT_EQ(session.lastMaskFile, "/ut/hall.msk");
  DrawOutcome unmasked;
  unmasked.written = true;
  // A written outcome without a mask clears the remembered mask.
  RememberDraw(session, unmasked);
  EXPECT_EQ(session.lastMaskFile, "");
}

TEST(DrawTimeText, MinutesAndSeconds) {
  // The argument is in milliseconds and seconds are truncated. 61999 ms is 61 s, shown as 1:01,
  // and 6000000 ms is 6000 s, shown as 100:00. Minutes are padded to three places.
  EXPECT_EQ(DrawTimeText(0), "Lottningsarbete tid (mmm:ss)   0:00");
  EXPECT_EQ(DrawTimeText(61999), "Lottningsarbete tid (mmm:ss)   1:01");
  EXPECT_EQ(DrawTimeText(6000000), "Lottningsarbete tid (mmm:ss) 100:00");
}

// A comma stored in a leader before the dialogs refused one must not spill the rest of the
// name into the arena field when the file is imported.
TEST(ScheduleFileLines, ACommaInALeaderIsWrittenAsABlank) {
  SpelTid t;
  t.dateTid = "2024-09-02 19:00";
  t.chief = "Anna, Bo";
  // One play time, no matches (`n` of 0), default settings and no mask. The comma in the leader
  // becomes a blank, and the space after it is kept, which gives the double space.
  const auto lines = ScheduleLines({"Korpen", "Serie", "240416"}, {t}, 0, DrawSettings{}, nullptr);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "2024-09-02 19:00,Anna  Bo"), lines.end());
}

}  // namespace
}  // namespace ligora::scheduling
