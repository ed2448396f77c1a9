#include <gtest/gtest.h>

#include <cmath>

#include "common/Bytes.h"
#include "common/Cp1252.h"
#include "config/Defaults.h"
#include "config/Records.h"

namespace ligora::config {
namespace {

TEST(PageSetupMargins, ConvertBetweenTheRecordsUnitsAndMillimetres) {
  struct Case {
    uint32_t flags;
    int32_t raw;
    double mm;
  } cases[] = {
      {8 | 2, 500, 5.0},                       // hundredths of a millimetre
      {8, 1, 0.01},      {4 | 2, 1000, 25.4},  // thousandths of an inch
      {0, 500, 12.7},                          // no unit named: thousandths of an inch
      {4, -250, -6.35},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.raw);
    unsigned char bytes[128] = {};
    PageSetup ps(bytes);
    ps.setFlags(c.flags);
    for (int i = 0; i < 4; ++i) ps.setMargin(i, c.raw * (i + 1));
    MarginsMm m = ps.marginsMm();
    EXPECT_NEAR(m.left, c.mm, 1e-9);
    EXPECT_NEAR(m.bottom, 4 * c.mm, 1e-9);

    // Back in the record's own unit (hundredths of a millimetre when it names none), the
    // margins marked as given.
    ps.setMarginsMm(m);
    EXPECT_TRUE(ps.flags() & 2);
    EXPECT_EQ(ps.marginsMm(), m);
    const int32_t raw = (c.flags & 12) ? c.raw : static_cast<int32_t>(std::lround(c.mm * 100));
    EXPECT_EQ(ps.flags() & 12, (c.flags & 12) ? c.flags & 12 : 8u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ps.margin(i), raw * (i + 1));
    EXPECT_EQ(getLE<int32_t>(bytes + 60), raw);
    EXPECT_EQ(getLE<int32_t>(bytes + 72), 4 * raw);
  }
}

TEST(PageSetupMargins, ARecordWithoutUnitTakesHundredthsOfAMillimetreWhenWritten) {
  unsigned char bytes[128] = {};
  PageSetup ps(bytes);
  ps.setMarginsMm({3.3, 0, 0, 10});
  EXPECT_EQ(ps.flags(), 8u | 2u);
  EXPECT_EQ(ps.margin(0), 330);
  EXPECT_EQ(ps.margin(3), 1000);
  // In thousandths of an inch a value rounds to the nearest unit.
  ps.setFlags(4);
  ps.setMarginsMm({3.3, 0, 0, 0});
  EXPECT_EQ(ps.margin(0), 130);
}

TEST(PrinterBlockTest, FieldsSitAtTheirOffsets) {
  std::vector<unsigned char> bytes(9600, 0);
  PrinterBlock p(bytes.data());
  p.setDriver("drv");
  p.setDevice(ansi("Skrivare på kansliet"));
  p.setPort("LPT1:");
  p.font(FontKind::Mellan).Set("Arial", 11, kBold | kItalic, kPitchVariable);
  p.setValid(true);
  p.devMode().setOrientation(2);
  p.devMode().setPaperSize(27);
  p.devMode().setPrintQuality(-4);
  p.devMode().setYResolution(300);
  p.devMode().setDeviceName(u"Skrivare");
  p.pageSetup().setFlags(8);
  p.pageSetup().setMargin(2, 123);
  p.setColumns(3);

  EXPECT_EQ(bytes[0], 3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&bytes[82]), bytes[81]),
            ansi("Skrivare på kansliet"));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&bytes[163]), 5), "LPT1:");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&bytes[344 + 17]), 5), "Arial");
  EXPECT_EQ(getLE<int32_t>(&bytes[344 + 12]), 11);
  EXPECT_EQ(getLE<int32_t>(&bytes[344 + 8]), -15);  // 11 points at 96 pixels per inch
  EXPECT_EQ(bytes[344 + 97], 1);
  EXPECT_EQ(bytes[344 + 98], 3);
  EXPECT_EQ(bytes[544], 1);
  EXPECT_EQ(getLE<int16_t>(&bytes[552 + 76]), 2);
  EXPECT_EQ(getLE<int16_t>(&bytes[552 + 78]), 27);
  EXPECT_EQ(getLE<int16_t>(&bytes[552 + 90]), -4);
  EXPECT_EQ(getLE<int16_t>(&bytes[552 + 96]), 300);
  EXPECT_EQ(getLE<uint16_t>(&bytes[552 + 2]), u'k');
  EXPECT_EQ(getLE<int32_t>(&bytes[8968 + 32]), 8);
  EXPECT_EQ(getLE<int32_t>(&bytes[8968 + 68]), 123);
  EXPECT_EQ(getLE<int32_t>(&bytes[9592]), 3);
  EXPECT_EQ(p.font(FontKind::Mellan).Describe(), "(11) \"Arial\"");
}

TEST(PrinterBlockTest, DriverExtraBytesFollowTheCountAndNeverExceedTheField) {
  std::vector<unsigned char> bytes(9600, 0);
  PrinterBlock p(bytes.data());
  p.setDriverExtra({1, 2, 3});
  EXPECT_EQ(getLE<uint16_t>(&bytes[552 + 70]), 3);
  EXPECT_EQ(p.driverExtra(), (std::vector<unsigned char>{1, 2, 3}));
  EXPECT_EQ(bytes[772 + 2], 3);

  // Too many bytes: stored without them.
  p.setDriverExtra(std::vector<unsigned char>(8194, 7));
  EXPECT_EQ(p.devMode().driverExtra(), 0);
  EXPECT_TRUE(p.driverExtra().empty());
  // A damaged count reads no further than the field.
  p.devMode().setDriverExtra(60000);
  EXPECT_EQ(p.driverExtra().size(), 8193u);
}

TEST(ConfigRecTest, DamagedNumbersAndIndexesAreHarmless) {
  ConfigRec c;
  putLE<uint8_t>(c.data() + 8, 0);
  putLE<uint8_t>(c.data() + 9, 200);
  EXPECT_EQ(c.labelNo(), 1);
  EXPECT_EQ(c.reportNo(), 1);
  putLE<int32_t>(c.data() + 60220, 77);
  EXPECT_EQ(c.dialogPage(), 1);
  EXPECT_EQ(c.labelName(0), "");
  EXPECT_EQ(c.reportName(11), "");
  EXPECT_EQ(c.programDataDir(31), "");
  c.setProgramDataDir(-1, "x");  // ignored
  c.setProgramDataDir(30, "sista");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(c.data() + 7344 + 1025 * 30)), "sista");
  // A short text with a length byte above its size reads as the longest text it can hold.
  putLE<uint8_t>(c.data() + 3085, 255);
  EXPECT_EQ(c.computerName().size(), 31u);
}

}  // namespace
}  // namespace ligora::config
