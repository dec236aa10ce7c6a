// VGA-style 8-pixel-wide fonts for the 256 characters of code page 437.
//
// The graphics modes draw text from the BIOS character fonts: 8x14 cells in
// the 640x350 mode, 8x16 in the 640x480 mode. We read Debian's console fonts
// (package console-data) at run time: default8x16 holds all 256 glyphs in
// code page 437 order; the EGA font cp865-8x14 differs from code page 437 only
// at 9Bh, 9Dh and AFh, whose glyphs the Latin-1 font iso01.f14 supplies.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace pc {

class Font {
 public:
  Font() = default;
  explicit Font(int height) : height_(height) {}

  int height() const { return height_; }
  bool loaded() const { return loaded_; }
  // Row bits of one glyph, the leftmost pixel in the high bit.
  std::uint8_t row(std::uint8_t ch, int y) const { return glyphs_[ch][static_cast<std::size_t>(y)]; }

  // The 8x16 and 8x14 fonts from a console font folder. A missing or damaged
  // file (or no zlib to read it with) gives an empty font (loaded() false):
  // text then draws as blank cells.
  static Font vga8x16(const std::filesystem::path& dir);
  static Font ega8x14(const std::filesystem::path& dir);
  static std::filesystem::path defaultDirectory();

 private:
  int height_ = 16;
  bool loaded_ = false;
  std::array<std::array<std::uint8_t, 16>, 256> glyphs_{};
};

}  // namespace pc
