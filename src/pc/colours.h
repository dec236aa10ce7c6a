// The sixteen colours of the EGA and VGA, by the number that the palette, the
// pixels of the graphics screens and the two halves of a text attribute all
// count them by. The names are BASIC's: 7 is "white", 15 "bright white".
// Also the attribute byte made of two of them, and what each looks like.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace pc {

struct RGB {
  std::uint8_t r, g, b;
};

namespace colour {

inline constexpr int kBlack = 0;
inline constexpr int kBlue = 1;
inline constexpr int kGreen = 2;
inline constexpr int kCyan = 3;
inline constexpr int kRed = 4;
inline constexpr int kMagenta = 5;
inline constexpr int kBrown = 6;
inline constexpr int kWhite = 7;
inline constexpr int kGrey = 8;
inline constexpr int kLightBlue = 9;
inline constexpr int kLightGreen = 10;
inline constexpr int kLightCyan = 11;
inline constexpr int kLightRed = 12;
inline constexpr int kLightMagenta = 13;
inline constexpr int kYellow = 14;
inline constexpr int kBrightWhite = 15;

inline constexpr int kCount = 16;

// A text attribute: the background in the high four bits (bit 7 blinks
// instead where blinking is on), the foreground in the low four.
constexpr std::uint8_t attribute(int foreground, int background) {
  return static_cast<std::uint8_t>(background << 4 | foreground);
}

// The attribute of a cleared text screen, and of text written without one.
inline constexpr std::uint8_t kPlainText = attribute(kWhite, kBlack);

// The default palette of the EGA and VGA, by colour number.
inline constexpr std::array<RGB, kCount> kDefaultPalette = {{
    {0x00, 0x00, 0x00},  // black
    {0x00, 0x00, 0xAA},  // blue
    {0x00, 0xAA, 0x00},  // green
    {0x00, 0xAA, 0xAA},  // cyan
    {0xAA, 0x00, 0x00},  // red
    {0xAA, 0x00, 0xAA},  // magenta
    {0xAA, 0x55, 0x00},  // brown
    {0xAA, 0xAA, 0xAA},  // white (light grey)
    {0x55, 0x55, 0x55},  // grey (dark grey)
    {0x55, 0x55, 0xFF},  // light blue
    {0x55, 0xFF, 0x55},  // light green
    {0x55, 0xFF, 0xFF},  // light cyan
    {0xFF, 0x55, 0x55},  // light red
    {0xFF, 0x55, 0xFF},  // light magenta
    {0xFF, 0xFF, 0x55},  // yellow
    {0xFF, 0xFF, 0xFF},  // bright white
}};

}  // namespace colour

// What a palette number looks like in the default palette (its low four
// bits count).
inline const RGB& paletteColour(int index) { return colour::kDefaultPalette[static_cast<std::size_t>(index & 15)]; }

}  // namespace pc
