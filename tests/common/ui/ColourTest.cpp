/*
 * Checks that ColourFromNumber takes red from the low byte, green from the middle byte and blue
 * from the high byte of a stored colour number.
 */
#include <gtest/gtest.h>

#include "common/ui/Colour.h"

namespace ligora {
namespace {

TEST(Colour, NumbersAreBlueGreenRedFromTheHighByteDown) {
  struct Case {
    uint32_t number;
    int r, g, b;
  } cases[] = {
      {16776176, 240, 251, 255},  // 0xFFFBF0
      {0xF0CAA6, 166, 202, 240},  // sky blue
      {0x0000FF, 255, 0, 0},     {0xFF0000, 0, 0, 255},
      {0x000000, 0, 0, 0},       {0xFFFFFF, 255, 255, 255},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ColourFromNumber(c.number), QColor(c.r, c.g, c.b)) << c.number;
}

}  // namespace
}  // namespace ligora
