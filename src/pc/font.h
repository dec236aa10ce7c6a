// VGA-style 8-pixel-wide fonts for the 256 characters of code page 437.
//
// The graphics modes draw text from the BIOS character fonts: 8x14 cells in
// the 640x350 mode, 8x16 in the 640x480 mode (and the VGA draws its text
// screen from the 8x16 one). The glyphs are the host's to give (FontSource):
// the machine has no font files of its own, as a PC's fonts were in its
// video BIOS and not on any disk.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace pc {

class Font {
 public:
  Font() = default;
  // A blank font: text draws as blank cells.
  explicit Font(int height) : height_(height) {}
  // 256 glyphs of `height` bytes each (one byte a pixel row, the leftmost
  // pixel in the high bit), in code page 437 order. Glyphs of another size
  // than that give a blank font.
  Font(int height, std::span<const std::uint8_t> glyphs);

  int height() const { return height_; }
  bool loaded() const { return loaded_; }
  // Row bits of one glyph, the leftmost pixel in the high bit.
  std::uint8_t row(std::uint8_t ch, int y) const { return glyphs_[ch][static_cast<std::size_t>(y)]; }

 private:
  int height_ = 16;
  bool loaded_ = false;
  std::array<std::array<std::uint8_t, 16>, 256> glyphs_{};
};

// Where the machine's fonts come from: the host, asked for each font once,
// when it is first drawn from. `height` is 16 (the VGA's 8x16 font) or 14
// (the EGA's 8x14 font); the answer is the font's glyphs as Font takes them,
// or nothing when the host has none (its text then draws as blank cells).
using FontSource = std::function<std::vector<std::uint8_t>(int height)>;

// The font of `height` from the source; blank when there is no source or it
// has no such font.
Font fontFrom(const FontSource& source, int height);

}  // namespace pc
