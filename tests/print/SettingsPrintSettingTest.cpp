/*
 * Checks that PrintSettingFrom maps the stored report settings onto the writer's PrintSetting. For
 * reports 1, 2 and 4 it checks the margins, columns, fonts, pictures and orientation of the
 * defaults, and it checks that damaged column and picture values are clamped into range.
 */
#include <gtest/gtest.h>

#include "config/Defaults.h"
#include "print/SettingsPrintSetting.h"

namespace ligora::print {
namespace {

TEST(SettingsPrintSetting, DefaultReportSettingsMapOntoTheWriter) {
  config::PrinterBlockBuffer printer;  // no printer captured
  for (int i : {1, 2, 4}) {
    config::ReportSetting r;
    config::DefaultReportSetting(i, printer.block(), r);
    // The defaults are built from an empty printer block, so none of the values come from a real
    // printer.
    print::PrintSetting s = print::PrintSettingFrom(r);
    EXPECT_EQ(s.pageSetupFlags & print::PrintSetting::kMarginsInHundredthsOfMm,
              print::PrintSetting::kMarginsInHundredthsOfMm);
    EXPECT_EQ(s.marginLeft, 500);
    EXPECT_EQ(s.marginTop, 500);
    EXPECT_EQ(s.marginRight, 100);
    EXPECT_EQ(s.marginBottom, 0);
    EXPECT_EQ(s.columns, 1);
    EXPECT_TRUE(s.large.bold);
    EXPECT_TRUE(s.pictures[0].active);
    EXPECT_EQ(s.pictures[0].sizeDivisor, 6);
    EXPECT_FALSE(s.pictures[1].active);
    // Report 1 has orientation 1, and the other two have 2.
    EXPECT_EQ(s.orientation, i == 1 ? 1 : 2);
  }
  config::ReportSetting r4;
  config::DefaultReportSetting(4, printer.block(), r4);
  // Report 4 defaults to one fixed-width font at its own sizes.
  print::PrintSetting courier = print::PrintSettingFrom(r4);
  EXPECT_EQ(courier.large.name, "Courier New");
  EXPECT_EQ(courier.large.pointSize, 16);
  EXPECT_EQ(courier.medium.pointSize, 14);
  EXPECT_EQ(courier.small.pointSize, 10);
}

TEST(SettingsPrintSetting, DamagedColumnsAndSizesStayInRange) {
  config::PrinterBlockBuffer printer;
  config::ReportSetting r;
  config::DefaultReportSetting(1, printer.block(), r);
  r.setColumns(0);
  r.setPictureSize(2, 40);
  print::PrintSetting s = print::PrintSettingFrom(r);
  EXPECT_EQ(s.columns, 1);
  // A column count of 0 becomes 1, and a picture size of 40 becomes 9.
  EXPECT_EQ(s.pictures[2].sizeDivisor, 9);
}

}  // namespace
}  // namespace ligora::print
