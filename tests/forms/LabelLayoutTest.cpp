// Label places as numbers: the place of a row and column for the default sheet formats, and
// the order in which a job fills places (copies, the eight-column limit, new sheets, places
// beyond the printable area).
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "forms/LabelLayout.h"

namespace ligora::forms {
namespace {

LabelGeometry Geometry(int32_t left, int32_t top, int32_t width, int32_t height, int32_t colPitch,
                       int32_t rowPitch, int32_t columns, int32_t rows) {
  return {left, top, width, height, colPitch, rowPitch, columns, rows};
}

const LabelGeometry kLaser3x8 = Geometry(-50, -20, 600, 320, 703, 360, 3, 8);
const LabelGeometry kLaser2x8 = Geometry(-30, -10, 900, 300, 1060, 356, 2, 8);
const LabelGeometry kGiro = Geometry(25, 10, 1850, 1018, 1850, 1018, 1, 1);

TEST(LabelPlace, CentredInItsPitchCellAndRoundedHalfToEven) {
  struct Case {
    const char* what;
    LabelGeometry g;
    int row, col;
    LabelRect want;
  };
  const Case cases[] = {
      // (703 - 600) / 2 = 51.5: -50 + 51.5 = 1.5 -> 2, 653 - 51.5 = 601.5 -> 602.
      {"3x8 first", kLaser3x8, 1, 1, {2, 0, 602, 320}},
      {"3x8 row 2 col 3", kLaser3x8, 2, 3, {1408, 360, 2008, 680}},
      {"3x8 last", kLaser3x8, 8, 3, {1408, 2520, 2008, 2840}},
      {"2x8 first", kLaser2x8, 1, 1, {50, 18, 950, 318}},
      {"2x8 last", kLaser2x8, 8, 2, {1110, 2510, 2010, 2810}},
      {"giro form", kGiro, 1, 1, {25, 10, 1875, 1028}},
  };
  for (const Case& c : cases) EXPECT_EQ(LabelPlace(c.g, c.row, c.col), c.want) << c.what;
}

// (sheet, row, col) of the next n places of a fresh job.
std::vector<std::array<int, 3>> Places(const LabelGeometry& g, int n, int32_t width = 2100,
                                       int32_t height = 2970) {
  LabelCursor cursor(g, width, height);
  std::vector<std::array<int, 3>> out;
  for (int i = 0; i < n; ++i) {
    const LabelSlot s = cursor.Next();
    EXPECT_EQ(s.rect, LabelPlace(g, s.row, s.col));
    out.push_back({s.sheet, s.row, s.col});
  }
  return out;
}

using P = std::vector<std::array<int, 3>>;

TEST(LabelCursor, ThreeCopiesOnATwoColumnSheetThenTheNextLabel) {
  // Copies are consecutive places: the first label takes (1,1), (1,2), (2,1), the next
  // label's first copy continues at (2,2).
  EXPECT_EQ(Places(kLaser2x8, 4), (P{{1, 1, 1}, {1, 1, 2}, {1, 2, 1}, {1, 2, 2}}));
}

TEST(LabelCursor, NineColumnsAreUsedAsEight) {
  const LabelGeometry nine = Geometry(0, 0, 200, 300, 230, 370, 9, 8);
  const P places = Places(nine, 10, 99999, 99999);
  EXPECT_EQ(places[7], (std::array<int, 3>{1, 1, 8}));
  EXPECT_EQ(places[8], (std::array<int, 3>{1, 2, 1}));
}

TEST(LabelCursor, AFullSheetContinuesOnTheNext) {
  const P places = Places(kLaser3x8, 26);
  EXPECT_EQ(places[23], (std::array<int, 3>{1, 8, 3}));
  EXPECT_EQ(places[24], (std::array<int, 3>{2, 1, 1}));
  EXPECT_EQ(places[25], (std::array<int, 3>{2, 1, 2}));
}

TEST(LabelCursor, APlaceBelowThePrintableAreaStartsANewSheet) {
  // Printable height 1000: rows 1..3 start at 0, 360, 720; row 4 (1080) is off the page.
  const P places = Places(kLaser3x8, 10, 2100, 1000);
  EXPECT_EQ(places[8], (std::array<int, 3>{1, 3, 3}));
  EXPECT_EQ(places[9], (std::array<int, 3>{2, 1, 1}));
  // A column whose left edge lies beyond the printable width is skipped the same way.
  const P narrow = Places(kLaser3x8, 3, 1000, 2970);
  EXPECT_EQ(narrow, (P{{1, 1, 1}, {1, 1, 2}, {2, 1, 1}}));
}

TEST(LabelCursor, PeekTakesNothingAndNewSheetStartsOne) {
  LabelCursor c(kLaser3x8, 2100, 2970);
  c.NewSheet();  // nothing placed yet: the first place stays the first of sheet 1
  EXPECT_EQ(c.Peek(), c.Peek());
  EXPECT_EQ(c.Peek(), (LabelSlot{1, 1, 1, LabelPlace(kLaser3x8, 1, 1)}));
  EXPECT_EQ(c.Next(), (LabelSlot{1, 1, 1, LabelPlace(kLaser3x8, 1, 1)}));
  EXPECT_EQ(c.Next().col, 2);
  c.NewSheet();
  EXPECT_EQ(c.Peek(), (LabelSlot{2, 1, 1, LabelPlace(kLaser3x8, 1, 1)}));
  EXPECT_EQ(c.Next(), (LabelSlot{2, 1, 1, LabelPlace(kLaser3x8, 1, 1)}));
  EXPECT_EQ(c.Next(), (LabelSlot{2, 1, 2, LabelPlace(kLaser3x8, 1, 2)}));  // and on as usual

  EXPECT_TRUE(c.Inside({0, 0, 2100, 2970}));
  EXPECT_FALSE(c.Inside({0, 2600, 900, 3100}));  // below the foot
  EXPECT_FALSE(c.Inside({1500, 0, 2200, 300}));  // past the right edge
  EXPECT_FALSE(c.Inside({-5, 0, 500, 300}));
}

TEST(LabelCursor, ASettingThatLeavesNoRoomStillEnds) {
  // Even the first place lies below the page: each label gets a sheet of its own.
  const LabelGeometry off = Geometry(0, 5000, 600, 320, 703, 360, 3, 8);
  EXPECT_EQ(Places(off, 3), (P{{1, 1, 1}, {2, 1, 1}, {3, 1, 1}}));
}

}  // namespace
}  // namespace ligora::forms
