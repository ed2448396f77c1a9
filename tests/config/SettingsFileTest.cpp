/*
 * Exercises the binary settings file that Settings reads and writes, checking its bytes directly
 * at fixed offsets as well as through the accessors. The tests rely on a main record of 60352
 * bytes, then ten label records of 9776 bytes, then ten report records of 16016 bytes, for 318272
 * bytes in all. Each test gets its own temporary folder from the fixture. Open constructs and
 * reads a Settings, and the test then inspects the file, the ScriptedUserPort boxes and the
 * Messages text. A file of any other size is replaced by defaults, while one of the exact size is
 * read as it stands.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "common/Bytes.h"
#include "common/Cp1252.h"
#include "config/Settings.h"
#include "support/ScriptedUserPort.h"
#include "support/TempDir.h"

namespace ligora::config {
namespace {

using test::ReadFileBytes;
using test::WriteFileBytes;

// Start of label record i, for i from 1 to 10. kLabel(1) is 60352, just past the main record, and
// kLabel(11) would be 158112, exactly where the report records begin.
constexpr size_t kLabel(int i) {
  return 50576 + 9776 * static_cast<size_t>(i);
}
// Start of report record i, for i from 1 to 10. kReport(1) is 158112 and kReport(11) would be
// 318272, the full file size, so the report records end the file.
constexpr size_t kReport(int i) {
  return 142096 + 16016 * static_cast<size_t>(i);
}

// Gives each test a fresh temporary folder with settings paths under it. Member order matters: tmp
// is built before paths, which uses its path, and port is built before messages, which reports
// through it.
class SettingsFile : public ::testing::Test {
 protected:
  SettingsFile() : paths(SettingsPaths::Under(tmp.path())), messages(port) {}

  // Builds a new Settings and reads the file for kProgramIndex, as a program start would. Each
  // call gives an independent instance over the same file.
  std::unique_ptr<Settings> Open() {
    auto s = std::make_unique<Settings>(messages, paths);
    s->Read(kProgramIndex);
    return s;
  }
  // The whole file as it is on disk now, not the in-memory settings.
  std::string FileBytes() const { return ReadFileBytes(paths.file); }

  test::TempDir tmp;
  SettingsPaths paths;
  test::ScriptedUserPort port;
  Messages messages;
};

// Raw little-endian reads at absolute file offsets, independent of the accessors.
int32_t I32(const std::string& b, size_t off) {
  return getLE<int32_t>(reinterpret_cast<const unsigned char*>(b.data() + off));
}
int16_t I16(const std::string& b, size_t off) {
  return getLE<int16_t>(reinterpret_cast<const unsigned char*>(b.data() + off));
}
uint8_t U8(const std::string& b, size_t off) {
  return static_cast<uint8_t>(b[off]);
}
// Reads a length-prefixed string: the byte at off gives the count and the characters follow it.
// substr stops at the end of the buffer if the count runs past it.
std::string Short(const std::string& b, size_t off) {
  return b.substr(off + 1, U8(b, off));
}
// Reads a NUL-terminated string starting at off. std::string keeps a terminator past its last
// byte, so the read stops at the buffer's end at worst.
std::string CStr(const std::string& b, size_t off) {
  return std::string(b.c_str() + off);
}

// With no file present, Open must create both document folders and a default file of exactly the
// expected size, without raising any message box.
TEST_F(SettingsFile, MissingFileIsCreatedWithTheDefaultsAtTheirOffsets) {
  auto s = Open();
  EXPECT_TRUE(port.boxes.empty());
  EXPECT_TRUE(std::filesystem::is_directory(paths.textDir()));
  EXPECT_TRUE(std::filesystem::is_directory(paths.dataDir()));
  const std::string b = FileBytes();
  ASSERT_EQ(b.size(), 318272u);
  const std::string dataDir = PathToAnsi(paths.dataDir());

  // Main record.
  EXPECT_EQ(I32(b, 4), 0);
  // Byte 8 holds the current label number and byte 9 the current report number, as the switching
  // test confirms. Both start at 1.
  EXPECT_EQ(U8(b, 8), 1);
  EXPECT_EQ(U8(b, 9), 1);
  EXPECT_EQ(CStr(b, 10), "c:\\windows\\command\\system32");
  EXPECT_EQ(CStr(b, 2060), "*.*");
  // The computer name is filled in from the running machine, so the test checks only that it
  // matches the accessor and is not empty.
  EXPECT_EQ(Short(b, 3085), s->config().computerName());
  EXPECT_FALSE(Short(b, 3085).empty());
  EXPECT_EQ(CStr(b, 5167), dataDir);
  EXPECT_EQ(CStr(b, 6192), "");
  EXPECT_EQ(U8(b, 7217), 1);
  EXPECT_EQ(I32(b, 7220 + 4 * 6), 0);
  EXPECT_EQ(CStr(b, 7344 + 1025 * 6), dataDir);
  // Label names are 41-byte length-prefixed slots at 59359 + 41 * i. Slot 10 ends at 59769 + 41 =
  // 59810, where report slot 1 of the table based at 59769 begins.
  EXPECT_EQ(Short(b, 59359 + 41 * 1), "Laser 3x8");
  EXPECT_EQ(Short(b, 59359 + 41 * 10), "Giroblanketter");
  EXPECT_EQ(Short(b, 59769 + 41 * 1), ansi("arial.stående"));
  EXPECT_EQ(Short(b, 59769 + 41 * 7), "Proprinter.A3.40,36,16");
  EXPECT_EQ(Short(b, 59769 + 41 * 10), "vindelsoft");
  // 59769 + 41 * 11 is 60220, the first field past the report-name table.
  EXPECT_EQ(I32(b, 60220), 1);
  EXPECT_EQ(I16(b, 60224), 1);
  for (size_t off : {60228u, 60232u, 60236u, 60240u}) EXPECT_EQ(I32(b, off), 0) << off;
  // The rest of the main record, up to 60352 where label 1 begins, must be zero. ASSERT stops at
  // the first bad byte instead of flooding the output.
  for (size_t off = 60244; off < 60352; ++off) ASSERT_EQ(U8(b, off), 0) << off;

  EXPECT_FALSE(s->config().formScaleSet());  // 1 = let the main window compute its scale
  EXPECT_EQ(s->labelName(), "Laser 3x8");
  EXPECT_EQ(s->reportName(), ansi("arial.stående"));
}

// Checks each of the ten default label records against the table. Offsets are relative to
// kLabel(i), and the printer block inside each record starts 40 bytes in.
TEST_F(SettingsFile, DefaultLabelSettingsFollowTheTable) {
  Open();
  const std::string b = FileBytes();
  struct Row {
    const char* name;
    int32_t left;
    int16_t height, rowPitch, colPitch, width;
    int32_t top;
    int16_t cols, rows;
    bool sheet;
    int16_t paper;  // 0: the template's (A4)
    int16_t orientation;
    const char* font;  // font "stor"
    int32_t points[3];
  } rows[] = {
      // clang-format off
      {"Laser 3x8", -50, 320, 360, 703, 600, -20, 3, 8, true, 9, 1, "Courier New", {16, 12, 10}},
      {"Laser 6x8", 0, 370, 370, 349, 348, 0, 6, 8, true, 9, 1, "Courier New", {16, 12, 10}},
      {"Laser 2x8", -30, 300, 356, 1060, 900, -10, 2, 8, true, 9, 1, "Courier New", {16, 12, 10}},
      {"Löpande 2x12 I", -50, 230, 254, 1040, 900, 0, 2, 11, false, 40, 1, "Courier 5cpi", {15, 15, 15}},
      {"Löpande 2x12 II", -100, 230, 254, 930, 750, 0, 2, 11, false, 40, 1, "Courier 5cpi", {15, 15, 15}},
      {"Löpande 3x12", -100, 200, 254, 918, 800, 0, 3, 11, false, 40, 1, "Courier New", {16, 12, 10}},
      {"Löpande 1x8", 80, 300, 380, 1810, 1790, -30, 1, 8, false, 40, 1, "Courier New", {16, 12, 10}},
      {"Löpande 1x12 I", 190, 240, 254, 1800, 1750, -40, 1, 12, false, 40, 1, "Courier New", {16, 12, 10}},
      {"Löpande 1x12 II", 70, 220, 254, 1910, 1850, -30, 1, 12, false, 40, 1, "Courier New", {16, 12, 10}},
      {"Giroblanketter", 25, 1018, 1018, 1850, 1850, 10, 1, 1, false, 27, 2, "Courier New", {16, 14, 12}},
      // clang-format on
  };
  for (int i = 1; i <= 10; ++i) {
    const Row& r = rows[i - 1];
    const size_t o = kLabel(i);
    SCOPED_TRACE(r.name);
    EXPECT_EQ(Short(b, 59359 + 41 * i), ansi(r.name));
    EXPECT_EQ(I32(b, o + 0), r.left);
    EXPECT_EQ(I16(b, o + 4), r.height);
    EXPECT_EQ(I16(b, o + 6), r.rowPitch);
    EXPECT_EQ(I16(b, o + 8), r.colPitch);
    EXPECT_EQ(I16(b, o + 10), r.width);
    EXPECT_EQ(I32(b, o + 12), r.top);
    // Offset 16 is 30 for sheet labels and 0 for continuous ones. Byte 9644 carries the same
    // choice as 1 or 0.
    EXPECT_EQ(I16(b, o + 16), r.sheet ? 30 : 0);
    EXPECT_EQ(I16(b, o + 18), r.cols);
    EXPECT_EQ(I16(b, o + 20), r.rows);
    EXPECT_EQ(I32(b, o + 24), 10);
    EXPECT_EQ(I32(b, o + 28), 10);
    EXPECT_EQ(U8(b, o + 32), 0);
    // Offset 9640 is the copy count, 1 by default. Later tests read copies back from here.
    EXPECT_EQ(I32(b, o + 9640), 1);
    EXPECT_EQ(U8(b, o + 9644), r.sheet ? 1 : 0);
    // Inside the printer block, the device name is at 81, the valid flag at 544, the device mode
    // at 552, the three 100-byte font records at 244 and the page setup at 8968.
    const size_t pb = o + 40;
    EXPECT_EQ(Short(b, pb + 81), "PDF-fil");
    EXPECT_EQ(U8(b, pb + 544), 1);
    EXPECT_EQ(I16(b, pb + 552 + 76), r.orientation);
    EXPECT_EQ(I16(b, pb + 552 + 78), r.paper);
    // A font's point size lies 12 bytes into its record and its name 16 bytes in. Record 0 is
    // "stor" and record 2 is "liten".
    for (int k = 0; k < 3; ++k) EXPECT_EQ(I32(b, pb + 244 + 100 * k + 12), r.points[k]);
    EXPECT_EQ(Short(b, pb + 244 + 16), r.font);
    // Rows 4 and 5 are the two using Courier 5cpi. Only they get pitch byte 2 and a non-bold
    // "liten" font.
    const bool fixed = i == 4 || i == 5;
    EXPECT_EQ(U8(b, pb + 244 + 97), fixed ? 2 : 0);
    EXPECT_EQ(U8(b, pb + 244 + 98), 1);              // "stor" bold
    EXPECT_EQ(U8(b, pb + 444 + 98), fixed ? 0 : 1);  // "liten" regular on the old printers
    EXPECT_EQ(I32(b, pb + 8968 + 32) & 8, 8);        // hundredths of a millimetre
  }
}

// In each report record, the footer sits at 1026 and the printer block at 1096, with all three
// fonts bold. Five picture slots of 1032 bytes each start at 10720.
TEST_F(SettingsFile, DefaultReportSettingsFollowTheTable) {
  auto s = Open();
  const std::string b = FileBytes();
  struct Row {
    const char* name;
    int16_t orientation;
    const char* font;
    int32_t points[3];
  } rows[] = {
      {"arial.stående", 1, "Arial", {14, 11, 8}},
      {"arial.liggande", 2, "Arial", {14, 11, 8}},
      {"Courier.stående", 1, "Courier New", {16, 12, 8}},
      {"Courier.liggande", 2, "Courier New", {16, 14, 10}},
      {"Arial.stående", 1, "Arial", {14, 11, 8}},
      {"Arial.liggande", 2, "Arial", {14, 11, 8}},
      {"Proprinter.A3.40,36,16", 1, "Arial", {14, 11, 8}},
      {"vindelsoft", 1, "Arial", {14, 11, 8}},
      {"vindelsoft", 1, "Arial", {14, 11, 8}},
      {"vindelsoft", 1, "Arial", {14, 11, 8}},
  };
  for (int i = 1; i <= 10; ++i) {
    const Row& r = rows[i - 1];
    const size_t o = kReport(i);
    SCOPED_TRACE(r.name);
    EXPECT_EQ(Short(b, 59769 + 41 * i), ansi(r.name));
    EXPECT_EQ(U8(b, o + 0), 0);
    EXPECT_EQ(CStr(b, o + 1), "");
    EXPECT_EQ(Short(b, o + 1026), s->report().footer());
    const size_t pb = o + 1096;
    EXPECT_EQ(I16(b, pb + 552 + 76), r.orientation);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(Short(b, pb + 244 + 100 * k + 16), r.font);
      EXPECT_EQ(I32(b, pb + 244 + 100 * k + 12), r.points[k]);
      EXPECT_EQ(U8(b, pb + 244 + 100 * k + 98), 1);
    }
    // The default margins are 500, 500, 100 and 0 in hundredths of a millimetre, that is 5, 5, 1
    // and 0 mm, under flags 8 | 2.
    const int32_t margins[4] = {500, 500, 100, 0};
    for (int m = 0; m < 4; ++m) EXPECT_EQ(I32(b, pb + 8968 + 60 + 4 * m), margins[m]);
    EXPECT_EQ(I32(b, pb + 8968 + 32), 8 | 2);
    EXPECT_EQ(I32(b, pb + 9592), 1);
    // In picture slot k, the file name is at its start, the active byte at 1025 and the size at
    // 1028. Only slot 0 starts active.
    const int32_t sizes[5] = {6, 4, 5, 5, 5};
    for (int k = 0; k < 5; ++k) {
      EXPECT_EQ(CStr(b, o + 10720 + 1032 * k), "");
      EXPECT_EQ(U8(b, o + 11745 + 1032 * k), k == 0 ? 1 : 0);
      EXPECT_EQ(I32(b, o + 11748 + 1032 * k), sizes[k]);
    }
  }
  // The default footer is not empty, so the comparisons above were not just matching two empty
  // strings.
  EXPECT_FALSE(s->report().footer().empty());
}

// Every size other than 318272 counts as a version conflict, including empty, one byte either side
// and far larger. Each raises one Info box, writes a default file and keeps the old bytes beside
// it. The fixed seed makes the garbage the same on every run.
TEST_F(SettingsFile, AnyOtherSizeIsResetWithTheVersionConflictBox) {
  std::mt19937 rng(7);
  for (size_t size : {size_t{0}, size_t{1}, size_t{318271}, size_t{318273}, size_t{1000000}}) {
    SCOPED_TRACE(size);
    // Boxes are cleared on each pass so the count covers only this size's box.
    port.boxes.clear();
    std::filesystem::create_directories(paths.settingsDir);
    std::string garbage(size, '\0');
    for (auto& c : garbage) c = static_cast<char>(rng());
    WriteFileBytes(paths.file, garbage);

    auto s = Open();
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].kind, BoxKind::Info);
    // The first 40 characters are compared on their own so a long temporary path cannot hide a
    // wrong opening. The full text is then expected cut off at 160 characters.
    EXPECT_EQ(port.boxes[0].text.substr(0, 40), "Versionskonflikt av konfigurationsfilen ");
    const std::string expected = "Versionskonflikt av konfigurationsfilen \"" +
                                 PathToAnsi(paths.file) + "\" Nollst\xE4ller. ";
    EXPECT_EQ(port.boxes[0].text, expected.substr(0, 160));
    EXPECT_EQ(FileBytes().size(), 318272u);
    EXPECT_EQ(s->labelName(), "Laser 3x8");
    // What the user had is kept beside the new file.
    std::filesystem::path aside = paths.file;
    aside += ".old";
    EXPECT_EQ(ReadFileBytes(aside), garbage);
  }
}

// Size alone decides whether the file is read. Random bytes of the right length raise no box and
// are used as they are.
TEST_F(SettingsFile, AFileOfExactlyTheSizeIsReadEvenWhenItIsGarbage) {
  std::filesystem::create_directories(paths.settingsDir);
  std::mt19937 rng(11);
  std::string garbage(318272, '\0');
  for (auto& c : garbage) c = static_cast<char>(rng());
  // Bytes 4 to 7 form the little-endian competition number, here 7.
  garbage[4] = 7;  // competition 7
  garbage[5] = garbage[6] = garbage[7] = 0;
  WriteFileBytes(paths.file, garbage);

  auto s = Open();
  EXPECT_TRUE(port.boxes.empty());
  EXPECT_EQ(s->config().competition(), 7);
  // Byte 8 is random here, yet the current label number must still come out between 1 and 10.
  EXPECT_GE(s->labelNo(), 1);
  EXPECT_LE(s->labelNo(), 10);
  EXPECT_TRUE(s->Write());
  EXPECT_EQ(FileBytes().size(), 318272u);
}

// Changes made through the accessors must survive Write and a fresh read. The inner scope destroys
// the first Settings before the second one opens the file.
TEST_F(SettingsFile, RoundTripOfTheMainRecordAndTheCurrentSettings) {
  const std::filesystem::path data = tmp / "Tävling";
  std::filesystem::create_directories(data);
  {
    auto s = Open();
    ConfigRec& c = s->config();
    c.setCompetition(3);
    c.setProgramCompetition(6, 3);
    // The data folder is stored with a trailing slash, and its non-ASCII name is converted to
    // ANSI.
    c.setProgramDataDir(6, PathToAnsi(data) + "/");
    c.setComputerName(ansi("Klubbdatorn Åre"));
    c.setIxportDir(PathToAnsi(tmp.path()));
    c.setFormScale(150);
    c.setWindowLeft(10);
    c.setWindowTop(20);
    c.setWindowWidth(600);
    c.setWindowHeight(400);
    c.setDialogPage(2);
    c.setReportName(1, ansi("min rapport"));
    s->report().setFooter(ansi("Sidfot å ä ö"));
    s->report().setPictureFile(2, ansi("/bilder/logga.png"));
    s->label().setCopies(4);
    ASSERT_TRUE(s->Write());
  }
  auto s = Open();
  EXPECT_TRUE(port.boxes.empty());
  EXPECT_EQ(messages.myMsg(), "");
  const ConfigRec& c = s->config();
  EXPECT_EQ(c.competition(), 3);
  EXPECT_EQ(c.computerName(), ansi("Klubbdatorn Åre"));
  EXPECT_EQ(s->dataDirPath(), data);  // the trailing separator is dropped
  EXPECT_EQ(s->ixportDirPath(), tmp.path());
  EXPECT_EQ(c.formScale(), 150);
  EXPECT_TRUE(c.formScaleSet());
  // The four window values are checked through their sum: 10 + 20 + 600 + 400 = 1030.
  EXPECT_EQ(c.windowLeft() + c.windowTop() + c.windowWidth() + c.windowHeight(), 1030);
  EXPECT_EQ(c.dialogPage(), 2);
  EXPECT_EQ(s->reportName(), ansi("min rapport"));
  EXPECT_EQ(s->report().footer(), ansi("Sidfot å ä ö"));
  EXPECT_EQ(s->report().pictureFile(2), "/bilder/logga.png");
  EXPECT_EQ(s->label().copies(), 4);
}

// A write must leave every label and report record except the current ones exactly as they are on
// disk.
TEST_F(SettingsFile, OnlyTheCurrentLabelAndReportSettingAreWritten) {
  Open();
  // Another setting changed in the file by someone else must survive our write.
  std::string before = FileBytes();
  // Markers are placed in label 5 and report 9 behind Settings' back, before the file is read
  // again.
  before[kLabel(5) + 100] = 'X';
  before[kReport(9) + 2000] = 'Y';
  WriteFileBytes(paths.file, before);

  auto s = Open();
  ASSERT_TRUE(s->SwitchLabelSetting(3));
  ASSERT_TRUE(s->SwitchReportSetting(2));
  // The snapshot is taken after the switches, which write the records they leave, so the
  // comparison covers only the final Write's changes.
  before = FileBytes();
  s->label().setCopies(9);
  s->report().setFooter("ny");
  ASSERT_TRUE(s->Write());

  const std::string after = FileBytes();
  ASSERT_EQ(after.size(), before.size());
  // Any changed byte must lie in the main record, in label record 3 or in report record 2.
  for (size_t off = 0; off < after.size(); ++off) {
    if (after[off] == before[off]) continue;
    const bool inMain = off < 60352;
    const bool inLabel3 = off >= kLabel(3) && off < kLabel(4);
    const bool inReport2 = off >= kReport(2) && off < kReport(3);
    ASSERT_TRUE(inMain || inLabel3 || inReport2) << "byte " << off << " changed";
  }
  // The copy count lands at 9640 in label record 3, and bytes 8 and 9 now name label 3 and report
  // 2.
  EXPECT_EQ(I32(after, kLabel(3) + 9640), 9);
  EXPECT_EQ(after[kLabel(5) + 100], 'X');
  EXPECT_EQ(after[kReport(9) + 2000], 'Y');
  EXPECT_EQ(U8(after, 8), 3);
  EXPECT_EQ(U8(after, 9), 2);
}

// Switching writes the label setting being left before loading the new one. The copy count 5
// reaches label record 1 on disk and comes back when switching to it again.
TEST_F(SettingsFile, SwitchingWritesTheSettingLeftAndLoadsTheNewOne) {
  auto s = Open();
  s->label().setCopies(5);
  ASSERT_TRUE(s->SwitchLabelSetting(10));
  EXPECT_EQ(s->labelName(), "Giroblanketter");
  EXPECT_EQ(s->label().height(), 1018);
  EXPECT_EQ(I32(FileBytes(), kLabel(1) + 9640), 5);
  ASSERT_TRUE(s->SwitchLabelSetting(1));
  EXPECT_EQ(s->label().copies(), 5);
}

// If the file has vanished before a write, Write rebuilds it at full size with defaults for every
// other record. Label 7's default height of 300 shows this.
TEST_F(SettingsFile, AMissingFileAtWriteTimeIsMadeWhole) {
  auto s = Open();
  ASSERT_TRUE(s->SwitchLabelSetting(4));
  std::filesystem::remove(paths.file);
  s->label().setCopies(2);
  ASSERT_TRUE(s->Write());
  const std::string b = FileBytes();
  ASSERT_EQ(b.size(), 318272u);
  EXPECT_EQ(I32(b, kLabel(4) + 9640), 2);
  EXPECT_EQ(I16(b, kLabel(7) + 4), 300);  // the others are the defaults
}

// A data folder that cannot be entered is reported in Messages, with the code the case lists and
// without a box. This is checked for a missing path and for a path that is a plain file.
TEST_F(SettingsFile, DataDirectoryThatIsNotThereIsReported) {
  const std::filesystem::path file = tmp / "fil";
  WriteFileBytes(file, "x");
  struct Case {
    std::filesystem::path dir;
    const char* code;
  } cases[] = {{tmp / "saknas", "002"}, {file, "020"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dir);
    {
      auto s = Open();
      s->config().setProgramDataDir(kProgramIndex, PathToAnsi(c.dir));
      ASSERT_TRUE(s->Write());
    }
    // Cleared so the message checked comes from this read only.
    messages.clearMyMsg();
    auto s = Open();
    EXPECT_EQ(messages.myMsg(),
              "Kan ej byta till biblioteket \"" + PathToAnsi(c.dir) + "\" " + c.code);
    EXPECT_TRUE(port.boxes.empty());
  }
}

// Plain files placed where the settings and documents folders belong make both creations fail. The
// program still gets defaults, but Write fails and says so.
TEST_F(SettingsFile, ASettingsFolderThatCannotBeCreatedIsReportedAndTheProgramGoesOn) {
  WriteFileBytes(tmp / "config", "a file where the folder should be");
  WriteFileBytes(tmp / "documents", "and one where the documents should be");
  auto s = Open();
  ASSERT_EQ(port.boxes.size(), 2u);  // not one more for each sub-folder of the documents
  EXPECT_EQ(port.boxes[0].kind, BoxKind::Info);
  EXPECT_EQ(port.boxes[0].text, "kan inte skapa path \"" + PathToAnsi(paths.settingsDir) + "\" ");
  EXPECT_EQ(port.boxes[1].text, "kan inte skapa path \"" + PathToAnsi(paths.documentDir) + "\" ");
  EXPECT_EQ(s->labelName(), "Laser 3x8");
  EXPECT_FALSE(s->Write());
  EXPECT_NE(messages.myMsg().find("Kan ej skriva"), std::string::npos);
}

// Checks that FromEnvironment follows HOME, then a user-dirs.dirs file, then the XDG variables.
// The old values are saved and put back at the end. Only non-fatal EXPECTs run in between, so the
// restore is always reached.
TEST(SettingsPathsTest, FollowTheEnvironment) {
  test::TempDir home;
  auto keep = [](const char* n) {
    const char* v = std::getenv(n);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  const auto oldHome = keep("HOME"), oldConfig = keep("XDG_CONFIG_HOME"),
             oldDocs = keep("XDG_DOCUMENTS_DIR");
  setenv("HOME", home.str().c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_DOCUMENTS_DIR");

  SettingsPaths p = SettingsPaths::FromEnvironment();
  EXPECT_EQ(p.file, home / ".config/LigoRW64/LigoRW64.P64");
  EXPECT_EQ(p.dataDir(), home / "Documents/LigoRW64/data");

  std::filesystem::create_directories(home / ".config");
  // The file's $HOME must be expanded to the HOME variable, and the comment line must not disturb
  // the parsing.
  WriteFileBytes(home / ".config/user-dirs.dirs", "# x\nXDG_DOCUMENTS_DIR=\"$HOME/Dokument\"\n");
  EXPECT_EQ(SettingsPaths::FromEnvironment().documentDir, home / "Dokument/LigoRW64");

  // The user-dirs.dirs file from the previous step is still there, so these variables must take
  // precedence over it.
  setenv("XDG_CONFIG_HOME", (home.str() + "/cfg").c_str(), 1);
  setenv("XDG_DOCUMENTS_DIR", (home.str() + "/docs").c_str(), 1);
  p = SettingsPaths::FromEnvironment();
  EXPECT_EQ(p.file, home / "cfg/LigoRW64/LigoRW64.P64");
  EXPECT_EQ(p.textDir(), home / "docs/LigoRW64/text");

  auto restore = [](const char* n, const std::optional<std::string>& v) {
    if (v)
      setenv(n, v->c_str(), 1);
    else
      unsetenv(n);
  };
  restore("HOME", oldHome);
  restore("XDG_CONFIG_HOME", oldConfig);
  restore("XDG_DOCUMENTS_DIR", oldDocs);
}

}  // namespace
}  // namespace ligora::config
