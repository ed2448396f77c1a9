#pragma once
// Byte layout of the settings file LigoRW64.P64 and of the records in it. Little-endian,
// packed; every byte not named here is written as zero by the defaults and kept as read.
//
//   file offset                 length  content
//   0                           60352   ConfigRec, the main settings record
//   50576 + 9776 * i, i=1..10    9776   label setting i   (60352 .. 158111)
//   142096 + 16016 * i, i=1..10 16016   report setting i  (158112 .. 318271)
//   total                      318272
#include <cstddef>
#include <cstdint>

namespace ligora::config::layout {

constexpr size_t kFileSize = 318272;
constexpr int kSettingCount = 10;

constexpr size_t kConfigRecSize = 60352;
constexpr size_t kLabelSettingSize = 9776;
constexpr size_t kReportSettingSize = 16016;
constexpr size_t LabelSettingOffset(int i) {
  return 50576 + kLabelSettingSize * static_cast<size_t>(i);
}
constexpr size_t ReportSettingOffset(int i) {
  return 142096 + kReportSettingSize * static_cast<size_t>(i);
}
static_assert(LabelSettingOffset(1) == kConfigRecSize);
static_assert(ReportSettingOffset(1) == LabelSettingOffset(10) + kLabelSettingSize);
static_assert(ReportSettingOffset(10) + kReportSettingSize == kFileSize);

// Zero-terminated path fields hold 1024 characters plus the terminator.
constexpr size_t kPathField = 1025;

// ConfigRec
//   offset  type           field
//   4       int32          current competition number
//   8       uint8          current label setting 1..10
//   9       uint8          current report setting 1..10
//   10      char[1025]     a path (unused, kept with its Windows default)
//   2060    char[1025]     a file mask (unused)
//   3085    string[31]     computer name
//   5167    char[1025]     current data directory
//   6192    char[1025]     import/export folder
//   7217    uint8          a flag (unused, 1)
//   7220+4k int32          competition number of framework program k
//   7344+1025k char[1025]  data directory of framework program k
//   59359+41i string[40]   name of label setting i (i = 1..10)
//   59769+41i string[40]   name of report setting i
//   60220   int32          dialog page: 1 "rapporter", 2 "etiketter"
//   60224   int16          FormScale; below 100 = not set
//   60228   int32 x 4      main window left, top, width, height
namespace cfg {
constexpr size_t kCompetition = 4;
constexpr size_t kLabelNo = 8;
constexpr size_t kReportNo = 9;
constexpr size_t kPath = 10;
constexpr size_t kMask = 2060;
constexpr size_t kComputerName = 3085;
constexpr size_t kComputerNameLen = 31;
constexpr size_t kDataDir = 5167;
constexpr size_t kIxportDir = 6192;
constexpr size_t kFlag = 7217;
constexpr size_t ProgramCompetition(int k) {
  return 7220 + 4 * static_cast<size_t>(k);
}
constexpr size_t ProgramDataDir(int k) {
  return 7344 + kPathField * static_cast<size_t>(k);
}
// The competition numbers end where the directories begin: 31 program entries.
constexpr int kProgramEntries = 31;
static_assert(ProgramCompetition(kProgramEntries) == ProgramDataDir(0));
constexpr size_t kSettingNameLen = 40;
constexpr size_t LabelName(int i) {
  return 59359 + 41 * static_cast<size_t>(i);
}
constexpr size_t ReportName(int i) {
  return 59769 + 41 * static_cast<size_t>(i);
}
static_assert(ProgramDataDir(kProgramEntries - 1) + kPathField <= LabelName(1));
static_assert(LabelName(10) + 41 == ReportName(1));
constexpr size_t kDialogPage = 60220;
static_assert(ReportName(10) + 41 == kDialogPage);
constexpr size_t kFormScale = 60224;
constexpr size_t kWindowLeft = 60228;
constexpr size_t kWindowTop = 60232;
constexpr size_t kWindowWidth = 60236;
constexpr size_t kWindowHeight = 60240;
}  // namespace cfg

// Font record (100 bytes)
//   0 int32 character set, 4 int32 colour, 8 int32 height, 12 int32 size in points,
//   16 string[80] name, 97 uint8 pitch (0 default, 1 variable, 2 fixed),
//   98 uint8 style (bit 0 bold, 1 italic, 2 underline, 3 strike-out)
namespace font {
constexpr size_t kSize = 100;
constexpr size_t kCharset = 0;
constexpr size_t kColor = 4;
constexpr size_t kHeight = 8;
constexpr size_t kPoints = 12;
constexpr size_t kName = 16;
constexpr size_t kNameLen = 80;
constexpr size_t kPitch = 97;
constexpr size_t kStyle = 98;
}  // namespace font

// Printer block (9600 bytes)
//   0 string[80] driver, 81 string[80] device, 162 string[80] port,
//   244 / 344 / 444 font records "stor", "mellan", "liten",
//   544 bool selection valid, 552 device-mode block (220), 772 driver extra (up to 8193),
//   8968 page-setup record (128), 9096 printer names from the page setup (496 bytes),
//   9592 int32 columns
namespace printer {
constexpr size_t kSize = 9600;
constexpr size_t kNameLen = 80;
constexpr size_t kDriver = 0;
constexpr size_t kDevice = 81;
constexpr size_t kPort = 162;
constexpr size_t kFonts = 244;  // + 100 * kind
constexpr size_t kValid = 544;
constexpr size_t kDevMode = 552;
constexpr size_t kDriverExtra = 772;
constexpr size_t kDriverExtraMax = 8193;
constexpr size_t kPageSetup = 8968;
static_assert(kDriverExtra + kDriverExtraMax <= kPageSetup);
constexpr size_t kDevNames = 9096;
constexpr size_t kDevNamesLen = 496;
constexpr size_t kColumns = 9592;
static_assert(kDevNames + kDevNamesLen == kColumns);
}  // namespace printer

// Device-mode block (220 bytes, the platform's wide form)
//   0 char16[32] device name, 64 structure version, 66 driver version, 68 size,
//   70 driver-extra count (16-bit), 72 fields (32-bit), 76 orientation (1 portrait,
//   2 landscape), 78 paper size code, 80 paper length, 82 paper width (tenths of mm),
//   84 scale, 86 copies, 88 default source, 90 print quality (dpi, signed),
//   92 colour (1 mono, 2 colour), 94 duplex (1 none, 2 long edge, 3 short edge),
//   96 Y resolution, 98 TrueType option, 100 collate, 102 char16[32] form name
namespace devmode {
constexpr size_t kSize = 220;
constexpr size_t kDeviceName = 0;
constexpr size_t kNameUnits = 32;
constexpr size_t kSpecVersion = 64;
constexpr size_t kDriverVersion = 66;
constexpr size_t kStructSize = 68;
constexpr size_t kDriverExtra = 70;
constexpr size_t kFields = 72;
constexpr size_t kOrientation = 76;
constexpr size_t kPaperSize = 78;
constexpr size_t kPaperLength = 80;
constexpr size_t kPaperWidth = 82;
constexpr size_t kScale = 84;
constexpr size_t kCopies = 86;
constexpr size_t kDefaultSource = 88;
constexpr size_t kPrintQuality = 90;
constexpr size_t kColor = 92;
constexpr size_t kDuplex = 94;
constexpr size_t kYResolution = 96;
constexpr size_t kTTOption = 98;
constexpr size_t kCollate = 100;
constexpr size_t kFormName = 102;

// Bits of the fields word: which members are set.
constexpr uint32_t kFieldOrientation = 0x1;
constexpr uint32_t kFieldPaperSize = 0x2;
constexpr uint32_t kFieldPaperLength = 0x4;
constexpr uint32_t kFieldPaperWidth = 0x8;
constexpr uint32_t kFieldScale = 0x10;
constexpr uint32_t kFieldCopies = 0x100;
constexpr uint32_t kFieldPrintQuality = 0x400;
constexpr uint32_t kFieldColor = 0x800;
constexpr uint32_t kFieldDuplex = 0x1000;
constexpr uint32_t kFieldYResolution = 0x2000;
constexpr uint32_t kFieldCollate = 0x8000;
constexpr uint32_t kFieldFormName = 0x10000;
}  // namespace devmode

// Page-setup record (128 bytes)
//   0 int32 structure size (128), 32 int32 flags, 36 int32 x 2 paper size,
//   44 int32 x 4 minimum margins, 60 int32 x 4 margins (left, top, right, bottom)
namespace pagesetup {
constexpr size_t kSize = 128;
constexpr size_t kStructSize = 0;
constexpr size_t kFlags = 32;
constexpr size_t kPaperSize = 36;
constexpr size_t kMinMargins = 44;
constexpr size_t kMargins = 60;
constexpr uint32_t kFlagMargins = 0x2;  // margins are given
constexpr uint32_t kFlagThousandthsOfInch = 0x4;
constexpr uint32_t kFlagHundredthsOfMm = 0x8;
}  // namespace pagesetup

// Label setting (9776 bytes); lengths in tenths of a millimetre
//   0 int32 left margin, 4 int16 height, 6 int16 row pitch, 8 int16 column pitch,
//   10 int16 width, 12 int32 top margin, 16 int16 sheet mark (30 sheet, 0 continuous),
//   18 int16 columns, 20 int16 rows, 24 int32 10, 28 int32 10, 32 uint8 0,
//   40 printer block, 9640 int32 copies, 9644 bool sheet labels
namespace label {
constexpr size_t kLeft = 0;
constexpr size_t kHeight = 4;
constexpr size_t kRowPitch = 6;
constexpr size_t kColPitch = 8;
constexpr size_t kWidth = 10;
constexpr size_t kTop = 12;
constexpr size_t kSheetMark = 16;
constexpr size_t kColumns = 18;
constexpr size_t kRows = 20;
constexpr size_t kUnknown24 = 24;
constexpr size_t kUnknown28 = 28;
constexpr size_t kUnknown32 = 32;
constexpr size_t kPrinter = 40;
constexpr size_t kCopies = 9640;
static_assert(kPrinter + printer::kSize == kCopies);
constexpr size_t kSheet = 9644;
}  // namespace label

// Report setting (16016 bytes)
//   0 uint8 0 (the first byte of a 32-bit zero whose upper bytes the path below overlays),
//   1 char[1025] a path (unused), 1026 string[64] footer, 1096 printer block,
//   10720+1032k char[1025] picture file k, 11745+1032k bool picture active,
//   11748+1032k int32 picture width as 1/n of the report width (k = 0..4)
namespace report {
constexpr size_t kZero = 0;
constexpr size_t kPath = 1;
constexpr size_t kFooter = 1026;
constexpr size_t kFooterLen = 64;
constexpr size_t kPrinter = 1096;
constexpr int kPictures = 5;
constexpr size_t PictureFile(int k) {
  return 10720 + 1032 * static_cast<size_t>(k);
}
constexpr size_t PictureActive(int k) {
  return 11745 + 1032 * static_cast<size_t>(k);
}
constexpr size_t PictureSize(int k) {
  return 11748 + 1032 * static_cast<size_t>(k);
}
static_assert(kPrinter + printer::kSize <= PictureFile(0));
static_assert(PictureSize(4) + 4 <= kReportSettingSize);
}  // namespace report

}  // namespace ligora::config::layout
