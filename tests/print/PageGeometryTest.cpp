/*
 * Checks the pure page arithmetic. RoundHalfEven does the rounding, and MarginToPixels turns a
 * margin in hundredths of a millimetre, or in thousandths of an inch, into device pixels at a
 * given resolution. ComputeGeometry combines these with a PrintSetting to lay out the margins, the
 * column gap and the column widths. Margins builds a setting with only the fields that the
 * geometry reads.
 */
#include <gtest/gtest.h>

#include "print/PageGeometry.h"

namespace ligora::print {
namespace {

TEST(PageGeometry, RoundsHalvesToEven) {
  struct Case {
    double in;
    int out;
  } cases[] = {{0.5, 0},    {1.5, 2},    {2.5, 2},   {3.5, 4},
               {2.4999, 2}, {2.5001, 3}, {-2.5, -2}, {-3.5, -4}};
  // Exact halves go to the even neighbour in both signs, while values just off a half go to the
  // nearest integer: 2.4999 gives 2 and 2.5001 gives 3.
  for (const auto& c : cases) EXPECT_EQ(print::RoundHalfEven(c.in), c.out) << c.in;
}

TEST(PageGeometry, MarginToPixels) {
  struct Case {
    int32_t margin;
    bool mm;
    double dpi;
    int pixels;
  } cases[] = {
      {2500, true, 600, 591},                           // 600 / 2540 * 2500 = 590.55
      {500, true, 600, 118},                            // the default left and top margins
      {100, true, 600, 24},   {1000, false, 600, 600},  // one inch
      {250, false, 300, 75},  {5, true, 254, 0},        // 0.5: to even
      {15, true, 254, 2},                               // 1.5
      {25, true, 254, 2},                               // 2.5
      {2500, true, 0, 0},                               // no resolution: no margin
      {2500, true, -4, 0},  // the platform's "high quality" code, not a resolution
  };
  // Without the millimetre flag the margin is in thousandths of an inch: 250 at 300 dpi is 250 *
  // 300 / 1000 = 75. With it, 15 at 254 dpi is 254 / 2540 * 15 = 1.5, which rounds to 2.
  for (const auto& c : cases)
    EXPECT_EQ(print::MarginToPixels(c.margin, c.mm, c.dpi), c.pixels)
        << c.margin << " at " << c.dpi;
}

// Quality defaults to 600 and the flag to hundredths of a millimetre; passing flags 0 makes the
// margins thousandths of an inch.
print::PrintSetting Margins(int32_t l, int32_t t, int32_t r, int32_t b, int columns,
                            int16_t quality = 600,
                            int32_t flags = print::PrintSetting::kMarginsInHundredthsOfMm) {
  print::PrintSetting s;
  s.marginLeft = l;
  s.marginTop = t;
  s.marginRight = r;
  s.marginBottom = b;
  s.columns = columns;
  s.printQuality = quality;
  s.pageSetupFlags = flags;
  return s;
}

TEST(PageGeometry, GeometryOfAnA4PageAt600Dpi) {
  constexpr int pw = 4961, ph = 7016;
  struct Case {
    const char* what;
    print::PrintSetting s;
    // The rows fit height = page height - top - bottom, gap = right / columns rounded, width =
    // page width - left - gap and columnWidth = width / columns. For two columns with no right
    // margin: right = 5% of 4961 - 118 = 242, gap = 121, width = 4961 - 118 - 121 = 4722 and
    // columnWidth = 4722 / 2 = 2361.
    print::PageGeometry g;  // left, top, right, bottom, gap, width, height, columns, columnWidth
  } cases[] = {
      {"defaults", Margins(500, 500, 100, 0, 1), {118, 118, 24, 0, 24, 4819, 6898, 1, 4819}},
      {"two columns share the right margin as gap",
       Margins(500, 500, 100, 0, 2),
       {118, 118, 24, 0, 12, 4831, 6898, 2, 2415}},
      {"columns without right margin: 5% of the rest",
       Margins(500, 500, 0, 0, 2),
       {118, 118, 242, 0, 121, 4722, 6898, 2, 2361}},
      {"one column without right margin keeps none",
       Margins(500, 500, 0, 0, 1),
       {118, 118, 0, 0, 0, 4843, 6898, 1, 4843}},
      {"print quality 0: no margins",
       Margins(2500, 2500, 2500, 2500, 1, 0),
       {0, 0, 0, 0, 0, 4961, 7016, 1, 4961}},
      {"print quality below 0, three columns",
       Margins(2500, 2500, 2500, 2500, 3, -3),
       {0, 0, 248, 0, 83, 4878, 7016, 3, 1626}},
      {"thousandths of an inch",
       Margins(1000, 500, 250, 1000, 1, 600, 0),
       {600, 300, 150, 600, 150, 4211, 6116, 1, 4211}},
      {"column count kept to 1..9", Margins(0, 0, 90, 0, 40), {0, 0, 21, 0, 2, 4959, 7016, 9, 551}},
      {"no columns is one column", Margins(0, 0, 0, 0, 0), {0, 0, 0, 0, 0, 4961, 7016, 1, 4961}},
      {"a margin off the paper is dropped",
       Margins(-500, 500, 100, 0, 1),
       {0, 118, 24, 0, 24, 4937, 6898, 1, 4937}},
      {"margins wider than the page are all dropped",
       Margins(22000, 500, 100, 0, 1),
       {0, 0, 0, 0, 0, 4961, 7016, 1, 4961}},
  };
  for (const auto& c : cases) {
    // Both resolutions are 600, so horizontal and vertical margins convert alike;
    // PageGeometry.VerticalMarginsUseTheVerticalResolution covers the case where they differ.
    print::PageGeometry g = print::ComputeGeometry(pw, ph, 600, 600, c.s);
    EXPECT_EQ(g.left, c.g.left) << c.what;
    EXPECT_EQ(g.top, c.g.top) << c.what;
    EXPECT_EQ(g.right, c.g.right) << c.what;
    EXPECT_EQ(g.bottom, c.g.bottom) << c.what;
    EXPECT_EQ(g.gap, c.g.gap) << c.what;
    EXPECT_EQ(g.width, c.g.width) << c.what;
    EXPECT_EQ(g.height, c.g.height) << c.what;
    EXPECT_EQ(g.columns, c.g.columns) << c.what;
    EXPECT_EQ(g.columnWidth, c.g.columnWidth) << c.what;
  }
}

TEST(PageGeometry, ColumnsStartAfterWidthAndGap) {
  print::PageGeometry g = print::ComputeGeometry(4961, 7016, 600, 600, Margins(500, 500, 0, 0, 2));
  // Column 1 starts at the left margin, and each next column starts one column width plus one gap
  // further on.
  EXPECT_EQ(g.columnLeft(1), 118);
  EXPECT_EQ(g.columnLeft(2), 118 + 2361 + 121);
}

TEST(PageGeometry, VerticalMarginsUseTheVerticalResolution) {
  print::PageGeometry g =
      print::ComputeGeometry(2480, 7016, 300, 600, Margins(2540, 2540, 0, 2540, 1));
  EXPECT_EQ(g.left, 300);
  EXPECT_EQ(g.top, 600);
  EXPECT_EQ(g.bottom, 600);
}

}  // namespace
}  // namespace ligora::print
