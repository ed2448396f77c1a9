#pragma once
// Colour numbers as the Windows toolkit keeps them: 0x00BBGGRR, red in the low byte.
#include <QColor>
#include <cstdint>

namespace ligora {

inline QColor ColourFromNumber(uint32_t bgr) {
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF));
}

constexpr uint32_t kPaleColour = 16776176;  // splash and progress windows
constexpr uint32_t kSkyBlue = 0xF0CAA6;     // the main window

}  // namespace ligora
